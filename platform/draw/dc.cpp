// The GDI-style device context: its object table, selections and drawing through the surface.
#include "platform/draw/dc.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace platform::draw {

namespace {

std::uint32_t next_table_number() {
  // Tables are told apart by a number in their handles, so a handle of one is refused by
  // another; numbers start at 1, so no handle is 0.
  static std::atomic<std::uint32_t> counter{0};
  return ++counter;
}

}  // namespace

GdiObjects::GdiObjects() : table_(next_table_number()) {
  auto stock = [&](StockObject which, std::variant<Pen, Brush, FontObject, Bitmap> object) {
    stock_[static_cast<int>(which)] = add(Entry{std::move(object), 0, true});
  };
  stock(StockObject::WhiteBrush, Brush{false, colorref(255, 255, 255)});
  stock(StockObject::BlackBrush, Brush{false, colorref(0, 0, 0)});
  stock(StockObject::NullBrush, Brush{true, colorref(0, 0, 0)});
  stock(StockObject::BlackPen, Pen{PenStyle::Solid, 1, colorref(0, 0, 0)});
  const LogFont system{16, 700, 1, "System"};
  stock(StockObject::SystemFont, FontObject{system, Font{system.face, 10, false, system.height, system.weight}});
  default_bitmap_ = add(Entry{Bitmap{std::make_unique<Surface>(1, 1)}, 0, true});
}

GdiObjects::~GdiObjects() = default;

GdiHandle GdiObjects::add(Entry entry) {
  const std::uint32_t number = ++next_;
  entries_.emplace(number, std::move(entry));
  return GdiHandle{(std::uint64_t{table_} << 32) | number};
}

GdiObjects::Entry* GdiObjects::find(GdiHandle handle) {
  if ((handle.value >> 32) != table_) return nullptr;
  const auto it = entries_.find(static_cast<std::uint32_t>(handle.value));
  return it == entries_.end() ? nullptr : &it->second;
}

GdiHandle GdiObjects::create_pen(PenStyle style, int width, ColorRef colour) {
  return add(Entry{Pen{style, std::max(1, width), colour & 0xFFFFFFu}});
}

GdiHandle GdiObjects::create_solid_brush(ColorRef colour) { return add(Entry{Brush{false, colour & 0xFFFFFFu}}); }

GdiHandle GdiObjects::create_font(const LogFont& font) {
  return add(Entry{FontObject{font, Font{font.face, 10, false, font.height, font.weight}}});
}

GdiHandle GdiObjects::create_compatible_bitmap(int width, int height) {
  return add(Entry{Bitmap{std::make_unique<Surface>(std::max(1, width), std::max(1, height))}});
}

GdiHandle GdiObjects::stock_object(StockObject which) const { return stock_[static_cast<int>(which)]; }

bool GdiObjects::delete_object(GdiHandle handle) {
  const Entry* e = find(handle);
  if (!e || e->stock || e->selections > 0) return false;
  entries_.erase(static_cast<std::uint32_t>(handle.value));
  return true;
}

std::size_t GdiObjects::live_objects() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [](const auto& e) { return !e.second.stock; }));
}

Surface* GdiObjects::bitmap(GdiHandle handle) {
  Entry* e = find(handle);
  if (!e) return nullptr;
  auto* b = std::get_if<Bitmap>(&e->object);
  return b ? b->surface.get() : nullptr;
}

Dc::Dc(GdiObjects& objects, Surface* surface, bool memory) : objects_(&objects), target_(surface), memory_(memory) {
  select_object(objects.stock_object(StockObject::BlackPen));
  select_object(objects.stock_object(StockObject::WhiteBrush));
  select_object(objects.stock_object(StockObject::SystemFont));
  if (memory) select_object(objects.default_bitmap_);
}

Dc::Dc(Surface& surface, GdiObjects& objects) : Dc(objects, &surface, false) {}

Dc Dc::create_compatible(Dc& like) { return Dc(*like.objects_, nullptr, true); }

Dc::Dc(Dc&& other) noexcept
    : objects_(std::exchange(other.objects_, nullptr)),
      target_(other.target_),
      memory_(other.memory_),
      pen_(std::exchange(other.pen_, {})),
      brush_(std::exchange(other.brush_, {})),
      font_(std::exchange(other.font_, {})),
      bitmap_(std::exchange(other.bitmap_, {})),
      pen_object_(other.pen_object_),
      brush_object_(other.brush_object_),
      font_object_(other.font_object_),
      text_colour_(other.text_colour_),
      bk_colour_(other.bk_colour_),
      bk_mode_(other.bk_mode_),
      position_(other.position_),
      marks_(other.marks_) {}

Dc::~Dc() {
  if (!objects_) return;
  release(pen_);
  release(brush_);
  release(font_);
  release(bitmap_);
}

void Dc::release(GdiHandle& slot) {
  if (auto* e = objects_->find(slot)) --e->selections;
  slot = {};
}

GdiHandle Dc::select_object(GdiHandle handle) {
  GdiObjects::Entry* e = objects_->find(handle);
  if (!e) return {};
  GdiHandle* slot = nullptr;
  if (auto* pen = std::get_if<GdiObjects::Pen>(&e->object)) {
    slot = &pen_;
    pen_object_ = pen;
  } else if (auto* brush = std::get_if<GdiObjects::Brush>(&e->object)) {
    slot = &brush_;
    brush_object_ = brush;
  } else if (auto* font = std::get_if<GdiObjects::FontObject>(&e->object)) {
    slot = &font_;
    font_object_ = font;
  } else {
    // A bitmap goes into a memory context only, and into one context at a time.
    if (!memory_ || (!e->stock && e->selections > 0 && handle != bitmap_)) return {};
    slot = &bitmap_;
    target_ = std::get<GdiObjects::Bitmap>(e->object).surface.get();
  }
  ++e->selections;
  const GdiHandle replaced = *slot;
  release(*slot);
  *slot = handle;
  return replaced;
}

ColorRef Dc::set_text_color(ColorRef colour) { return std::exchange(text_colour_, colour & 0xFFFFFFu); }
ColorRef Dc::set_bk_color(ColorRef colour) { return std::exchange(bk_colour_, colour & 0xFFFFFFu); }
BkMode Dc::set_bk_mode(BkMode mode) { return std::exchange(bk_mode_, mode); }

PixelPoint Dc::move_to(int x, int y) { return std::exchange(position_, PixelPoint{x, y}); }

void Dc::apply_pen_and_brush(bool filled_figure) const {
  Surface& s = *target_;
  s.set_fore_colour(colour_of(pen_object_->colour));
  s.set_pen_width(pen_object_->width);
  s.set_pen_style(pen_object_->style);
  s.set_transparent(bk_mode_ == BkMode::Transparent);
  s.set_text_background(colour_of(bk_colour_));
  if (filled_figure) s.set_fill_colour(colour_of(brush_object_->colour));
}

void Dc::apply_text() const {
  Surface& s = *target_;
  s.set_font(font_object_->font);
  s.set_fore_colour(colour_of(text_colour_));
  s.set_transparent(bk_mode_ == BkMode::Transparent);
  s.set_text_background(colour_of(bk_colour_));
}

bool Dc::line_to(int x, int y) {
  ++marks_;
  apply_pen_and_brush(false);
  target_->draw_line(position_.x, position_.y, x, y);
  position_ = PixelPoint{x, y};
  return true;
}

bool Dc::rectangle(int left, int top, int right, int bottom) {
  ++marks_;
  apply_pen_and_brush(true);
  target_->draw_rectangle(Rect::from_edges(left, top, right, bottom), !brush_object_->hollow);
  return true;
}

bool Dc::ellipse(int left, int top, int right, int bottom) {
  ++marks_;
  apply_pen_and_brush(true);
  target_->draw_ellipse(Rect::from_edges(left, top, right, bottom), !brush_object_->hollow);
  return true;
}

bool Dc::arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  ++marks_;
  apply_pen_and_brush(false);
  target_->draw_arc(Rect::from_edges(left, top, right, bottom), PixelPoint{xs, ys}, PixelPoint{xe, ye});
  return true;
}

bool Dc::polygon(std::span<const PixelPoint> points) {
  ++marks_;
  if (points.size() < 2) return false;
  apply_pen_and_brush(true);
  target_->draw_polygon(points, !brush_object_->hollow);
  return true;
}

bool Dc::poly_bezier(std::span<const PixelPoint> points) {
  ++marks_;
  if (points.size() % 3 != 1) return false;
  apply_pen_and_brush(false);
  return target_->draw_polybezier(points);
}

bool Dc::text_out(int x, int y, std::string_view text) {
  ++marks_;
  apply_text();
  target_->draw_text(x, y, text);
  return true;
}

TextSize Dc::text_extent(std::string_view text) const { return target_->measure_text(font_object_->font, text); }

bool Dc::bit_blt(int x, int y, int width, int height, Dc& source, int sx, int sy) {
  ++marks_;
  if (width <= 0 || height <= 0) return false;
  // Only the part of the source rectangle that lies on the source is copied, to the same
  // place in the destination rectangle.
  const Rect on_source = source.surface().rect();
  const int left = std::max(sx, on_source.left), top = std::max(sy, on_source.top);
  const Rect from =
      Rect::from_edges(left, top, std::min(sx + width, on_source.right()), std::min(sy + height, on_source.bottom()));
  if (from.empty()) return true;
  const Rect to = Rect{x + (left - sx), y + (top - sy), from.width, from.height};
  if (&source.surface() != target_) {
    target_->stretch_from(source.surface(), from, to);
    return true;
  }
  // A copy within one surface goes through a copy of the source rectangle, so overlapping
  // rectangles copy what was there before.
  Surface part(from.width, from.height);
  part.stretch_from(*target_, from, part.rect());
  target_->stretch_from(part, part.rect(), to);
  return true;
}

}  // namespace platform::draw
