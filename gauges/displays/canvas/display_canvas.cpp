/*
 * Turns figures given in design units into pixel calls on a device context and manages the pens,
 * brushes, fonts and background bitmap those calls use. Each frame enters through
 * canvas_draw_frame, which takes the element's current size, rebuilds what no longer fits and then
 * hands over to the virtual draw or clear_background. The primitives go through map or
 * canvas_rotate_to_point, which share the scale and origin set by that frame. Handles are created
 * and deleted in the table found by objects(), and a selected handle is swapped out of the context
 * before it is deleted.
 */
#include "gauges/displays/canvas/display_canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/fsapi/fsapi.h"

namespace pellwick::displays {

namespace {

// Mapped pixels stay within this reach of the element: far outside it every figure looks the
// same, and the drawing layer's widths and heights cannot overflow.
constexpr std::int64_t kPixelReach = 1'000'000;

// Takes 64 bits because origin plus rounded offset can pass the 32-bit range: 78 + 2147483647 is
// cut to 1000000 here instead of overflowing.
std::int32_t clamp_pixel(std::int64_t v) { return static_cast<std::int32_t>(std::clamp(v, -kPixelReach, kPixelReach)); }

// A null element and an element without a context both give null, so callers need one test.
draw::Dc* dc_of(platform::fsapi::ElementHeader* element) {
  return element == nullptr ? nullptr : static_cast<draw::Dc*>(element->dc);
}

}  // namespace

// Indexed by the value of Pen, so the rows must keep the order of that enum. The second field
// exempts a row from dimming.
const std::array<CanvasColour, kPenCount> kPenColours = {{
    {draw::colorref(1, 1, 1), true},        // near-black
    {draw::colorref(255, 255, 255), false},  // white
    {draw::colorref(0, 192, 0), false},      // green
    {draw::colorref(255, 255, 0), false},    // yellow
    {draw::colorref(255, 0, 255), false},    // magenta
    {draw::colorref(255, 211, 148), false},  // pale orange
    {draw::colorref(0, 0, 255), false},      // blue
    {draw::colorref(0, 255, 255), false},    // cyan
    {draw::colorref(255, 160, 25), false},   // amber
    {draw::colorref(255, 0, 0), false},      // red
    {draw::colorref(5, 5, 5), true},         // black
    {draw::colorref(204, 204, 204), false},  // light grey
    {draw::colorref(170, 170, 170), false},  // grey
    {draw::colorref(96, 96, 96), false},     // dark grey
}};

// Indexed by the value of Brush, whose order differs from that of Pen.
const std::array<CanvasColour, kBrushCount> kBrushColours = {{
    {draw::colorref(157, 121, 87), false},   // brown
    {draw::colorref(57, 202, 255), false},   // sky blue
    {draw::colorref(255, 255, 255), false},  // white
    {draw::colorref(5, 5, 5), true},         // black
    {draw::colorref(204, 204, 204), false},  // light grey
    {draw::colorref(170, 170, 170), false},  // grey
    {draw::colorref(96, 96, 96), false},     // dark grey
    {draw::colorref(255, 255, 0), false},    // yellow
    {draw::colorref(0, 192, 0), false},      // green
    {draw::colorref(255, 160, 25), false},   // amber
    {draw::colorref(255, 0, 0), false},      // red
}};

std::int32_t canvas_round(double value) {
  // NaN fails both range tests below, and converting it to an integer would be undefined, so it is
  // caught first.
  if (std::isnan(value)) return 0;
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  if (value >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (value <= kMin) return std::numeric_limits<std::int32_t>::min();
  // The fraction is compared on its own rather than adding 0.5 before truncating: for
  // 0.49999999999999994 that sum would round up to 1.0 and give 1, where this gives 0.
  const double n = std::trunc(value);
  const double f = value - n;
  std::int64_t r = static_cast<std::int64_t>(n);
  if (f <= -0.5) r -= 1;
  if (f >= 0.5) r += 1;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(r, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Works in whole numbers per channel and drops the top byte. Amber (255, 160, 25) at 50 becomes
// (127, 80, 12). Brightness has to be 0 to 100 for a channel to stay within its eight bits.
draw::ColorRef dim_color(draw::ColorRef c, std::int32_t brightness) {
  const auto b = static_cast<std::uint32_t>(brightness);
  return ((c >> 16 & 255u) * b / 100u) << 16 | ((c >> 8 & 255u) * b / 100u) << 8 | (c & 255u) * b / 100u;
}

// Creates no drawing objects; the pixel size and scale stay 0 until a frame supplies them.
DisplayCanvas::DisplayCanvas(platform::fsapi::ElementHeader* element, bool zoom, std::int32_t design_width,
                             std::int32_t design_height)
    : zoom_(zoom), design_width_(design_width), design_height_(design_height), element_(element),
      dc_(dc_of(element)) {}

// Frees no drawing objects. Pens, brushes and fonts go through release or the delete steps, and
// the snapshot through delete_snapshot, which a derived destructor has to call.
DisplayCanvas::~DisplayCanvas() = default;

// The element's context as it is now: once the host has taken it back, the table is out of
// reach (and the context last drawn on may be gone with it).
draw::GdiObjects* DisplayCanvas::objects() const {
  // With an element set, its context alone decides; dc_ is not a fallback, since it may point at a
  // context that has ended.
  if (element_ != nullptr) {
    draw::Dc* dc = dc_of(element_);
    return dc != nullptr ? &dc->objects() : nullptr;
  }
  // Without an element, the context last given to prepare, release or canvas_draw_frame is used.
  return dc_ != nullptr ? &dc_->objects() : nullptr;
}

void DisplayCanvas::delete_snapshot() {
  if (!snapshot_) return;
  // Without a device context the table is out of reach; it goes with the host's panels.
  if (draw::GdiObjects* table = objects()) table->delete_object(snapshot_);
  // Cleared even when no table was reachable, so the handle is not deleted later and the next lit
  // frame takes a new snapshot.
  snapshot_ = {};
}

// ---- lifecycle ----------------------------------------------------------------------------

void DisplayCanvas::prepare(draw::Dc& dc) {
  // Set before the create steps, because objects() falls back on it when there is no element.
  dc_ = &dc;
  create_pens();
  create_brushes();
  // Before the first scale update scale_ is 0, so these fonts get height 0. The built size is not
  // recorded here, which makes the first lit frame build them again.
  create_fonts();
  select_defaults(dc);
  canvas_snapshot_background(dc);
}

void DisplayCanvas::release(draw::Dc* dc) {
  if (dc == nullptr) return;
  dc_ = dc;
  // The selections go back first, so the context is not left holding a deleted pen or font. The
  // snapshot stays, and the built_ fields are not reset: drawing again after a release takes a
  // prepare first.
  restore_selections(*dc);
  delete_pens();
  delete_brushes();
  delete_fonts();
}

// Overwrites the handles without deleting the old objects, so the driver calls delete_pens
// beforehand.
void DisplayCanvas::create_pens() {
  draw::GdiObjects* table = objects();
  if (table == nullptr) return;
  for (std::size_t i = 0; i < kPenCount; ++i) {
    const CanvasColour& c = kPenColours[i];
    // The width is one pixel at every scale. At brightness 50 green (0, 192, 0) is made as (0, 96,
    // 0), while a fixed black keeps its colour.
    pens_[i] = table->create_pen(draw::PenStyle::Solid, 1, c.fixed ? c.colour : dim_color(c.colour, brightness_));
  }
}

void DisplayCanvas::create_brushes() {
  draw::GdiObjects* table = objects();
  if (table == nullptr) return;
  for (std::size_t i = 0; i < kBrushCount; ++i) {
    const CanvasColour& c = kBrushColours[i];
    brushes_[i] = table->create_solid_brush(c.fixed ? c.colour : dim_color(c.colour, brightness_));
  }
}

void DisplayCanvas::create_fonts() {
  draw::GdiObjects* table = objects();
  if (table == nullptr) return;
  const int h = zoom_ ? 11 : 12;
  struct Face {
    const char* face;
    int design_height;
  };
  const Face faces[kFontCount] = {{"Arial", h}, {"Arial", h - 1}, {"Courier New", h}, {"Arial", h - 1}};
  for (std::size_t i = 0; i < kFontCount; ++i) {
    draw::LogFont font;
    // At scale 147/157 a height of 12 gives 11.24 and so 11 pixels; the zoom height of 11 gives
    // 10.3 and so 10.
    font.height = canvas_round(faces[i].design_height * scale_);
    font.weight = 400;
    font.charset = 1;
    font.face = faces[i].face;
    fonts_[i] = table->create_font(font);
  }
}

namespace {
template <std::size_t N>
void delete_all(draw::GdiObjects* table, std::array<draw::GdiHandle, N>& handles) {
  // Null handles are skipped and each handle is nulled afterwards, so a second call does nothing.
  // Without a table the handles are still forgotten.
  for (draw::GdiHandle& h : handles) {
    if (!h) continue;
    if (table != nullptr) table->delete_object(h);
    h = {};
  }
}
}  // namespace

void DisplayCanvas::delete_pens() { delete_all(objects(), pens_); }
void DisplayCanvas::delete_brushes() { delete_all(objects(), brushes_); }
void DisplayCanvas::delete_fonts() { delete_all(objects(), fonts_); }

void DisplayCanvas::select_defaults(draw::Dc& dc) {
  // Stores what the context held before. Two calls without restore_selections between them would
  // store the canvas's own pen and font, and the context's originals would be lost.
  kept_pen_ = dc.select_object(pen(Pen::White));
  kept_brush_ = dc.select_object(dc.objects().stock_object(draw::StockObject::BlackBrush));
  kept_font_ = dc.select_object(font(CanvasFont::First));
}

void DisplayCanvas::restore_selections(draw::Dc& dc) {
  // On a first frame without prepare the kept handles are still null; selecting them has to leave
  // the context's own objects in place for select_defaults to keep.
  dc.select_object(kept_pen_);
  dc.select_object(kept_brush_);
  dc.select_object(kept_font_);
}

void DisplayCanvas::canvas_snapshot_background(draw::Dc& dc) {
  draw::GdiObjects& table = dc.objects();
  // The old bitmap goes first, since its size may no longer match the element.
  if (snapshot_) table.delete_object(snapshot_);
  snapshot_ = table.create_compatible_bitmap(pixel_width_, pixel_height_);
  if (!snapshot_) return;
  draw::Dc memory = draw::Dc::create_compatible(dc);
  memory.select_object(snapshot_);
  // Copies what the element shows now; in a frame this runs before draw, so the new picture is not
  // in it. The memory context ends with this call, the bitmap stays.
  memory.bit_blt(0, 0, pixel_width_, pixel_height_, dc, 0, 0);
}

// ---- the draw driver ----------------------------------------------------------------------

void DisplayCanvas::canvas_draw_frame(platform::fsapi::ElementHeader* element) {
  // The context comes from the argument, but the create and delete steps look in element_, so
  // callers should pass the element given to the constructor.
  draw::Dc* dc = dc_of(element);
  if (dc == nullptr) return;
  dc_ = dc;
  pixel_width_ = element->image_width;
  pixel_height_ = element->image_height;
  // Halves are rounded down: 149 by 147 pixels puts the origin at (74, 73).
  origin_x_ = pixel_width_ >> 1;
  origin_y_ = pixel_height_ >> 1;

  // A blank frame updates the scale for clear_background but rebuilds nothing and leaves the
  // built_ fields alone, so a size change made while dark is picked up by the next lit frame.
  if (brightness_ == 0) {
    canvas_update_scale();
    clear_background(*dc);
    return;
  }
  if (pixel_width_ != built_width_ || pixel_height_ != built_height_ || !snapshot_) {
    canvas_update_scale();
    // The first font is among the selections, hence the order: restore, delete, create, select
    // again.
    restore_selections(*dc);
    delete_fonts();
    create_fonts();
    select_defaults(*dc);
    canvas_snapshot_background(*dc);
    built_width_ = pixel_width_;
    built_height_ = pixel_height_;
  }
  // built_brightness_ starts at -1, so the first lit frame comes through here. Without a prepare,
  // the size step above selected a null pen; selecting again after creation puts the real one in.
  if (brightness_ != built_brightness_) {
    restore_selections(*dc);
    delete_pens();
    delete_brushes();
    create_pens();
    create_brushes();
    select_defaults(*dc);
    built_brightness_ = brightness_;
  }
  // The defaults are reselected only after a rebuild, so on an unchanged frame draw finds whatever
  // was selected last. update_data is not called by this driver.
  draw(*dc);
}

// ---- mapping ------------------------------------------------------------------------------

void DisplayCanvas::canvas_update_scale() {
  const double sx = static_cast<double>(pixel_width_) / design_width_;
  const double sy = static_cast<double>(pixel_height_) / design_height_;
  // The smaller ratio keeps the whole design inside the element: 149/157 and 147/157 give 147/157.
  // The design sizes must not be 0.
  scale_ = std::min(sx, sy);
  scale_changed();
}

// The inverse of scaling a length: at scale 147/157, 50 pixels are 53.4 units, rounded to 53.
std::int32_t DisplayCanvas::canvas_round_div_scale(double value) const { return canvas_round(value / scale_); }

draw::PixelPoint DisplayCanvas::map(double x, double y) const {
  // The offset is rounded before the origin is added, which keeps figures symmetric about the
  // centre: -0.5 at scale 1 and origin 78 gives 77, and 0.5 gives 79.
  return draw::PixelPoint{clamp_pixel(std::int64_t{origin_x_} + canvas_round(x * scale_)),
                          clamp_pixel(std::int64_t{origin_y_} + canvas_round(y * scale_))};
}

void DisplayCanvas::canvas_rotate_point(double x, double y, double angle, double offset_x, double offset_y,
                                        std::int32_t& out_x, std::int32_t& out_y) const {
  // Points are given as they lie at angle 180, so that angle leaves them unturned. For (0, 12) at
  // 90 about (10, 20) the turn is -90 degrees: cosine 0 and sine -1 give (22, 20) before scaling.
  const double a = (angle - 180.0) * 0.017453292;
  const double c = std::cos(a), s = std::sin(a);
  out_x = canvas_round((c * x - s * y + offset_x) * scale_);
  out_y = canvas_round((s * x + c * y + offset_y) * scale_);
}

draw::PixelPoint DisplayCanvas::canvas_rotate_to_point(double x, double y, double angle, double offset_x,
                                                       double offset_y) const {
  std::int32_t px = 0, py = 0;
  canvas_rotate_point(x, y, angle, offset_x, offset_y, px, py);
  // Clamped like map. An angle that is NaN or infinite makes both offsets 0, so the point lands on
  // the origin.
  return draw::PixelPoint{clamp_pixel(std::int64_t{origin_x_} + px), clamp_pixel(std::int64_t{origin_y_} + py)};
}

void DisplayCanvas::fill_black(draw::Dc& dc, double x1, double y1, double x2, double y2) const {
  // Needs the pens and brushes from prepare or an earlier lit frame. The black pair is exempt from
  // dimming, so the background has the same colour at each brightness.
  const draw::GdiHandle old_brush = dc.select_object(brush(Brush::Black));
  const draw::GdiHandle old_pen = dc.select_object(pen(Pen::Black));
  canvas_rectangle(dc, x1, y1, x2, y2);
  dc.select_object(old_brush);
  dc.select_object(old_pen);
}

// ---- primitives ---------------------------------------------------------------------------

void DisplayCanvas::canvas_line(draw::Dc& dc, double x1, double y1, double x2, double y2) const {
  const draw::PixelPoint a = map(x1, y1), b = map(x2, y2);
  dc.move_to(a.x, a.y);
  dc.line_to(b.x, b.y);
}

void DisplayCanvas::canvas_rectangle(draw::Dc& dc, double x1, double y1, double x2, double y2) const {
  const draw::PixelPoint a = map(x1, y1), b = map(x2, y2);
  dc.rectangle(a.x, a.y, b.x, b.y);
}

void DisplayCanvas::canvas_ellipse(draw::Dc& dc, double x1, double y1, double x2, double y2) const {
  const draw::PixelPoint a = map(x1, y1), b = map(x2, y2);
  dc.ellipse(a.x, a.y, b.x, b.y);
}

void DisplayCanvas::canvas_text(draw::Dc& dc, double x, double y, const char* text) const {
  // A null text draws nothing. The position is scaled here, the letter size already in
  // create_fonts.
  if (text == nullptr) return;
  const draw::PixelPoint p = map(x, y);
  dc.text_out(p.x, p.y, text);
}

void DisplayCanvas::canvas_arc(draw::Dc& dc, double x1, double y1, double x2, double y2, double xa, double ya,
                               double xb, double yb) const {
  const draw::PixelPoint a = map(x1, y1), b = map(x2, y2), first = map(xa, ya), second = map(xb, yb);
  // GDI runs counter-clockwise from its start: from the second point back to the first.
  dc.arc(a.x, a.y, b.x, b.y, second.x, second.y, first.x, first.y);
}

void DisplayCanvas::canvas_triangle(draw::Dc& dc, DesignPoint a, DesignPoint b, DesignPoint c) const {
  // The first corner is repeated at the end to close the outline.
  const draw::PixelPoint p[4] = {map(a.x, a.y), map(b.x, b.y), map(c.x, c.y), map(a.x, a.y)};
  dc.polygon(p);
}

void DisplayCanvas::canvas_quad(draw::Dc& dc, DesignPoint a, DesignPoint b, DesignPoint c, DesignPoint d) const {
  const draw::PixelPoint p[5] = {map(a.x, a.y), map(b.x, b.y), map(c.x, c.y), map(d.x, d.y), map(a.x, a.y)};
  dc.polygon(p);
}

bool DisplayCanvas::canvas_polybezier(draw::Dc& dc, std::span<const DesignPoint> points) const {
  // Checked before the loop, which would otherwise write past the fixed array.
  if (points.size() > kMaxBezierPoints) return false;
  std::array<draw::PixelPoint, kMaxBezierPoints> mapped;
  for (std::size_t i = 0; i < points.size(); ++i) mapped[i] = map(points[i].x, points[i].y);
  // Passes on just the mapped part of the array. A count other than 1 + 3n is refused by
  // poly_bezier.
  return dc.poly_bezier(std::span<const draw::PixelPoint>(mapped.data(), points.size()));
}

void DisplayCanvas::canvas_rotated_line(draw::Dc& dc, double r1, double r2, double angle, double offset_x,
                                        double offset_y) const {
  // r1 and r2 are distances from the offset along the turned y axis: at angle 0 a distance of 10
  // lies straight above it.
  const draw::PixelPoint a = canvas_rotate_to_point(0, r1, angle, offset_x, offset_y);
  const draw::PixelPoint b = canvas_rotate_to_point(0, r2, angle, offset_x, offset_y);
  dc.move_to(a.x, a.y);
  dc.line_to(b.x, b.y);
}

void DisplayCanvas::canvas_rotated_triangle(draw::Dc& dc, DesignPoint a, DesignPoint b, DesignPoint c, double angle,
                                            double offset_x, double offset_y) const {
  auto turn = [&](DesignPoint p) { return canvas_rotate_to_point(p.x, p.y, angle, offset_x, offset_y); };
  const draw::PixelPoint p[4] = {turn(a), turn(b), turn(c), turn(a)};
  dc.polygon(p);
}

void DisplayCanvas::canvas_rotated_quad(draw::Dc& dc, DesignPoint a, DesignPoint b, DesignPoint c, DesignPoint d,
                                        double angle, double offset_x, double offset_y) const {
  auto turn = [&](DesignPoint p) { return canvas_rotate_to_point(p.x, p.y, angle, offset_x, offset_y); };
  const draw::PixelPoint p[5] = {turn(a), turn(b), turn(c), turn(d), turn(a)};
  dc.polygon(p);
}

}  // namespace pellwick::displays
