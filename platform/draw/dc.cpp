// The GDI-style device context: its object table, selections and drawing through the surface.
#include "platform/draw/dc.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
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
      marks_(other.marks_),
      keeping_(other.keeping_),
      kept_(std::move(other.kept_)),
      kept_points_(std::move(other.kept_points_)),
      kept_text_(std::move(other.kept_text_)),
      kept_fonts_(std::move(other.kept_fonts_)) {}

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
    draw_kept();  // on the bitmap they were kept for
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

namespace {

// A kept picture this long is drawn, so that keeping never holds more than this many calls.
constexpr std::size_t kMostKept = 1 << 16;
// Calls left over by a box before they are drawn.
constexpr std::size_t kMostLeft = 64;

}  // namespace

// The selections and modes a call is drawn with: for lines and figures the pen, the brush
// (filled figures) and the background; for texts the font, the text colour and the background.
Dc::Call Dc::call(Call::Kind kind, bool filled_figure) const {
  Call c{};
  c.kind = kind;
  c.filled = filled_figure && !brush_object_->hollow;
  c.transparent = bk_mode_ == BkMode::Transparent;
  c.back = bk_colour_;
  c.target = target_;
  if (kind == Call::Kind::Text) {
    c.fore = text_colour_;
  } else {
    c.pen_style = pen_object_->style;
    c.pen_width = pen_object_->width;
    c.fore = pen_object_->colour;
    c.fill = brush_object_->colour;
  }
  return c;
}

bool Dc::draw_call(const Call& c, std::span<const PixelPoint> points, std::string_view text, const Font* font) {
  Surface& s = *c.target;
  if (c.kind == Call::Kind::Text) {
    s.set_font(*font);
    s.set_fore_colour(colour_of(c.fore));
    s.set_transparent(c.transparent);
    s.set_text_background(colour_of(c.back));
    s.draw_text(c.x1, c.y1, text);
    return true;
  }
  s.set_fore_colour(colour_of(c.fore));
  s.set_pen_width(c.pen_width);
  s.set_pen_style(c.pen_style);
  s.set_transparent(c.transparent);
  s.set_text_background(colour_of(c.back));
  const bool figure =
      c.kind == Call::Kind::Rectangle || c.kind == Call::Kind::Ellipse || c.kind == Call::Kind::Polygon;
  if (figure) s.set_fill_colour(colour_of(c.fill));
  switch (c.kind) {
    case Call::Kind::Line: s.draw_line(c.x1, c.y1, c.x2, c.y2); return true;
    case Call::Kind::Rectangle: s.draw_rectangle(Rect::from_edges(c.x1, c.y1, c.x2, c.y2), c.filled); return true;
    case Call::Kind::Ellipse: s.draw_ellipse(Rect::from_edges(c.x1, c.y1, c.x2, c.y2), c.filled); return true;
    case Call::Kind::Arc: s.draw_arc(Rect::from_edges(c.x1, c.y1, c.x2, c.y2), c.start, c.end); return true;
    case Call::Kind::Polygon: s.draw_polygon(points, c.filled); return true;
    case Call::Kind::Bezier: return s.draw_polybezier(points);
    case Call::Kind::Text: break;
  }
  return true;
}

namespace {

// The pixels whose centres can lie in [lo, hi] on one axis: the rasteriser fills a pixel when
// its centre is inside the figure (one on the edge counts, to be safe).
std::pair<int, int> pixels_between(double lo, double hi) {
  return {static_cast<int>(std::ceil(lo - 0.5)), static_cast<int>(std::floor(hi - 0.5))};
}

Rect pixels_in(double left, double top, double right, double bottom) {
  const auto [x0, x1] = pixels_between(left, right);
  const auto [y0, y1] = pixels_between(top, bottom);
  return Rect::from_edges(x0, y0, x1 + 1, y1 + 1);
}

}  // namespace

// The pixels a kept call can touch, by the surface's own rules: a text's measured box (its
// glyphs are clipped to it); a figure's box (the pen is inside it); a line as the pen strokes
// it, or pixel by pixel without its end point when thin; polygons and Bezier chains their
// points widened by the pen's mitred corners.
Rect Dc::reach(const Call& c) const {
  const double w = c.pen_width;
  switch (c.kind) {
    case Call::Kind::Text: {
      const TextSize size =
          c.target->measure_text(kept_fonts_[c.font], std::string_view(kept_text_).substr(c.first, c.count));
      return Rect{c.x1, c.y1, size.width, size.height};
    }
    case Call::Kind::Rectangle:
    case Call::Kind::Ellipse:
    case Call::Kind::Arc:
      return Rect::from_edges(std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2), std::max(c.y1, c.y2));
    case Call::Kind::Line: {
      const int left = std::min(c.x1, c.x2), right = std::max(c.x1, c.x2);
      const int top = std::min(c.y1, c.y2), bottom = std::max(c.y1, c.y2);
      if (c.pen_width == 1 && c.pen_style == PenStyle::Solid) {
        // Plotted from the start up to, not including, the end point (or stroked as below,
        // which stays inside the same pixels).
        if (c.y1 == c.y2) return Rect::from_edges(c.x1 < c.x2 ? c.x1 : c.x2 + 1, top, c.x1 < c.x2 ? c.x2 : c.x1 + 1, top + 1);
        if (c.x1 == c.x2) return Rect::from_edges(left, c.y1 < c.y2 ? c.y1 : c.y2 + 1, left + 1, c.y1 < c.y2 ? c.y2 : c.y1 + 1);
        return Rect::from_edges(left, top, right + 1, bottom + 1);
      }
      // Stroked with butt ends: along a level or upright line only between its ends.
      const double off = c.pen_width % 2 == 1 ? 0.5 : 0.0;
      if (c.y1 == c.y2) return pixels_in(left, top + off - w / 2, right, top + off + w / 2);
      if (c.x1 == c.x2) return pixels_in(left + off - w / 2, top, left + off + w / 2, bottom);
      return pixels_in(left + off - w / 2, top + off - w / 2, right + off + w / 2, bottom + off + w / 2);
    }
    case Call::Kind::Polygon:
    case Call::Kind::Bezier: {
      const auto points = std::span<const PixelPoint>(kept_points_).subspan(c.first, c.count);
      double left = points[0].x, top = points[0].y, right = left, bottom = top;
      for (const PixelPoint& p : points) {
        left = std::min(left, double(p.x));
        top = std::min(top, double(p.y));
        right = std::max(right, double(p.x));
        bottom = std::max(bottom, double(p.y));
      }
      // Mitred corners reach out up to ten half pens; square ends less.
      const double off = c.pen_width % 2 == 1 ? 0.5 : 0.0, spread = 5 * w + 1;
      return pixels_in(left + off - spread, top + off - spread, right + off + spread, bottom + off + spread);
    }
  }
  return Rect{};
}

bool Dc::same_call(const Call& a, const Call& b) const {
  if (a.kind != b.kind || a.filled != b.filled || a.transparent != b.transparent || a.pen_style != b.pen_style ||
      a.pen_width != b.pen_width || a.fore != b.fore || a.fill != b.fill || a.back != b.back || a.x1 != b.x1 ||
      a.y1 != b.y1 || a.x2 != b.x2 || a.y2 != b.y2 || !(a.start == b.start) || !(a.end == b.end) ||
      a.count != b.count || a.target != b.target)
    return false;
  if (a.kind == Call::Kind::Text) {
    const std::string_view text(kept_text_);
    return text.substr(a.first, a.count) == text.substr(b.first, b.count) && kept_fonts_[a.font] == kept_fonts_[b.font];
  }
  const auto points = std::span<const PixelPoint>(kept_points_);
  const auto pa = points.subspan(a.first, a.count), pb = points.subspan(b.first, b.count);
  return std::equal(pa.begin(), pa.end(), pb.begin(), pb.end());
}

std::size_t Dc::call_hash(const Call& c) const {
  std::size_t h = static_cast<std::size_t>(c.kind) * 1000003u;
  auto mix = [&h](std::size_t v) { h = (h ^ v) * 1099511628211u; };
  for (int v : {c.x1, c.y1, c.x2, c.y2, c.start.x, c.start.y, c.end.x, c.end.y, c.pen_width})
    mix(static_cast<std::size_t>(static_cast<unsigned>(v)));
  mix(c.fore);
  mix(c.fill);
  mix(c.back);
  if (c.kind == Call::Kind::Text) {
    mix(std::hash<std::string_view>{}(std::string_view(kept_text_).substr(c.first, c.count)));
  } else {
    for (const PixelPoint& p : std::span<const PixelPoint>(kept_points_).subspan(c.first, c.count))
      mix(static_cast<std::size_t>(static_cast<unsigned>(p.x)) << 32 | static_cast<unsigned>(p.y));
  }
  return h;
}

// Called for a filled rectangle with a solid pen, which paints every pixel of its box. Kept
// calls that touch no pixel of the surface outside the box are dropped. So is a kept call that
// is made again later: a line, a figure or an opaque text sets its pixels whatever was under
// them, so the later one leaves them as both would (a transparent text blends into what is
// under it and stays). The pools keep only what the calls left use.
void Dc::drop_kept_under(Rect box) {
  const Rect whole = target_->rect();
  std::vector<bool> dead(kept_.size(), false);
  std::unordered_map<std::size_t, std::size_t> later;  // a call's hash: its last index
  for (std::size_t i = kept_.size(); i-- > 0;) {
    const Call& c = kept_[i];
    if (c.kind == Call::Kind::Text && c.transparent) continue;
    const std::size_t h = call_hash(c);
    const auto it = later.find(h);
    if (it != later.end() && same_call(c, kept_[it->second])) {
      dead[i] = true;
    } else {
      later[h] = i;
    }
  }
  std::vector<Call> calls;
  std::vector<PixelPoint> points;
  std::string text;
  std::vector<Font> fonts;
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    if (dead[i]) continue;
    Call c = kept_[i];
    if (!c.reach_known) {
      c.reach = reach(c);
      c.reach_known = true;
    }
    const Rect& r = c.reach;
    const int left = std::max(r.left, whole.left), top = std::max(r.top, whole.top);
    const int right = std::min(r.right(), whole.right()), bottom = std::min(r.bottom(), whole.bottom());
    const bool off_surface = right <= left || bottom <= top;
    if (off_surface || (left >= box.left && top >= box.top && right <= box.right() && bottom <= box.bottom())) continue;
    if (c.kind == Call::Kind::Text) {
      const std::uint32_t first = static_cast<std::uint32_t>(text.size());
      text.append(std::string_view(kept_text_).substr(c.first, c.count));
      if (fonts.empty() || !(fonts.back() == kept_fonts_[c.font])) fonts.push_back(kept_fonts_[c.font]);
      c.first = first;
      c.font = static_cast<std::uint32_t>(fonts.size() - 1);
    } else {
      const std::uint32_t first = static_cast<std::uint32_t>(points.size());
      const auto mine = std::span<const PixelPoint>(kept_points_).subspan(c.first, c.count);
      points.insert(points.end(), mine.begin(), mine.end());
      c.first = first;
    }
    calls.push_back(c);
  }
  kept_ = std::move(calls);
  kept_points_ = std::move(points);
  kept_text_ = std::move(text);
  kept_fonts_ = std::move(fonts);
  // What is left reaches past the box (a text at the edge blending into itself, drawn again
  // and again): drawn now, before the box, once it is more than a few.
  if (kept_.size() > kMostLeft) draw_kept();
}

bool Dc::keep_or_draw(Call c, std::span<const PixelPoint> points, std::string_view text) {
  ++marks_;
  if (!keeping_) return draw_call(c, points, text, c.kind == Call::Kind::Text ? &font_object_->font : nullptr);
  // Only a rectangle over half the surface or more is worth the look (a display's background).
  const Rect whole = target_->rect();
  const long long area = static_cast<long long>(std::abs(c.x2 - c.x1)) * std::abs(c.y2 - c.y1);
  if (c.kind == Call::Kind::Rectangle && c.filled && c.pen_style == PenStyle::Solid &&
      target_->draw_mode() == DrawMode::Copy && !kept_.empty() &&
      2 * area >= static_cast<long long>(whole.width) * whole.height) {
    drop_kept_under(Rect::from_edges(std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2), std::max(c.y1, c.y2)));
  }
  if (kept_.size() >= kMostKept) draw_kept();
  c.first = static_cast<std::uint32_t>(c.kind == Call::Kind::Text ? kept_text_.size() : kept_points_.size());
  c.count = static_cast<std::uint32_t>(c.kind == Call::Kind::Text ? text.size() : points.size());
  kept_points_.insert(kept_points_.end(), points.begin(), points.end());
  kept_text_.append(text);
  if (c.kind == Call::Kind::Text) {
    if (kept_fonts_.empty() || !(kept_fonts_.back() == font_object_->font)) kept_fonts_.push_back(font_object_->font);
    c.font = static_cast<std::uint32_t>(kept_fonts_.size() - 1);
  }
  kept_.push_back(c);
  return true;
}

void Dc::draw_kept() const {
  if (kept_.empty()) return;
  for (const Call& c : kept_) {
    if (c.kind == Call::Kind::Text) {
      draw_call(c, {}, std::string_view(kept_text_).substr(c.first, c.count), &kept_fonts_[c.font]);
    } else {
      draw_call(c, std::span<const PixelPoint>(kept_points_).subspan(c.first, c.count), {}, nullptr);
    }
  }
  kept_.clear();
  kept_points_.clear();
  kept_text_.clear();
  kept_fonts_.clear();
}

bool Dc::line_to(int x, int y) {
  Call c = call(Call::Kind::Line, false);
  c.x1 = position_.x;
  c.y1 = position_.y;
  c.x2 = x;
  c.y2 = y;
  position_ = PixelPoint{x, y};
  return keep_or_draw(c);
}

bool Dc::rectangle(int left, int top, int right, int bottom) {
  Call c = call(Call::Kind::Rectangle, true);
  c.x1 = left, c.y1 = top, c.x2 = right, c.y2 = bottom;
  return keep_or_draw(c);
}

bool Dc::ellipse(int left, int top, int right, int bottom) {
  Call c = call(Call::Kind::Ellipse, true);
  c.x1 = left, c.y1 = top, c.x2 = right, c.y2 = bottom;
  return keep_or_draw(c);
}

bool Dc::arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  Call c = call(Call::Kind::Arc, false);
  c.x1 = left, c.y1 = top, c.x2 = right, c.y2 = bottom;
  c.start = PixelPoint{xs, ys};
  c.end = PixelPoint{xe, ye};
  return keep_or_draw(c);
}

bool Dc::polygon(std::span<const PixelPoint> points) {
  if (points.size() < 2) {
    ++marks_;
    return false;
  }
  return keep_or_draw(call(Call::Kind::Polygon, true), points);
}

bool Dc::poly_bezier(std::span<const PixelPoint> points) {
  if (points.size() % 3 != 1) {
    ++marks_;
    return false;
  }
  return keep_or_draw(call(Call::Kind::Bezier, false), points);
}

bool Dc::text_out(int x, int y, std::string_view text) {
  Call c = call(Call::Kind::Text, false);
  c.x1 = x;
  c.y1 = y;
  return keep_or_draw(c, {}, text);
}

TextSize Dc::text_extent(std::string_view text) const { return target_->measure_text(font_object_->font, text); }

bool Dc::bit_blt(int x, int y, int width, int height, Dc& source, int sx, int sy) {
  draw_kept();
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
