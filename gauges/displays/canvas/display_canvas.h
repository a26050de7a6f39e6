#pragma once
// The drawing base of the engine and warning display and the system display: a fixed set of
// pens, brushes and fonts whose colours follow the display's brightness, the mapping of the
// display's design units (origin in the centre, y downward) onto the pixels of the gauge
// element it draws into, the drawing primitives, and the draw driver `canvas_draw_frame`
// that rebuilds what a size or brightness change needs before the display draws.
//
// The operations the displays may replace are virtual, in the order of the display objects'
// operation table: delete, draw, clear background, scale changed, prepare, release, create
// and delete pens, brushes and fonts, select defaults, restore selections, data hook.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/draw/dc.h"

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick::displays {

namespace draw = platform::draw;

// A design point, in design units.
struct DesignPoint {
  double x = 0, y = 0;
};

// Rounds half away from zero (2.5 -> 3, -2.5 -> -3), narrowed to 32 bits: NaN gives 0, a
// value beyond the range the nearest end.
std::int32_t canvas_round(double value);

// Each of the three channels of a 0x00BBGGRR colour times `brightness` / 100, truncated.
draw::ColorRef dim_color(draw::ColorRef colour, std::int32_t brightness);

enum class Pen : std::size_t {
  NearBlack, White, Green, Yellow, Magenta, PaleOrange, Blue, Cyan, Amber, Red, Black, LightGrey, Grey, DarkGrey,
};
enum class Brush : std::size_t {
  Brown, SkyBlue, White, Black, LightGrey, Grey, DarkGrey, Yellow, Green, Amber, Red,
};
enum class CanvasFont : std::size_t { First, Second, Third, Fourth };

inline constexpr std::size_t kPenCount = 14, kBrushCount = 11, kFontCount = 4;
// The most points `canvas_polybezier` maps; a longer chain draws nothing.
inline constexpr std::size_t kMaxBezierPoints = 256;

// The pens' and brushes' colours before dimming, and whether brightness dims them.
struct CanvasColour {
  draw::ColorRef colour;
  bool fixed;
};
extern const std::array<CanvasColour, kPenCount> kPenColours;
extern const std::array<CanvasColour, kBrushCount> kBrushColours;

class DisplayCanvas {
 public:
  DisplayCanvas(const DisplayCanvas&) = delete;
  DisplayCanvas& operator=(const DisplayCanvas&) = delete;

  // 0: the derived displays delete their background snapshot.
  virtual ~DisplayCanvas();
  // 1: the display's picture.
  virtual void draw(draw::Dc& /*dc*/) {}
  // 2: the display's empty background.
  virtual void clear_background(draw::Dc& /*dc*/) {}
  // 3: called after every scale update.
  virtual void scale_changed() {}
  // 4: pens, brushes and fonts made, the defaults selected, the background snapshot taken.
  virtual void prepare(draw::Dc& dc);
  // 5: the kept selections back, then pens, brushes and fonts deleted. Without a device
  // context nothing is touched.
  virtual void release(draw::Dc* dc);
  // 6 to 11: made for the current brightness and scale; deleted where not null.
  virtual void create_pens();
  virtual void create_brushes();
  virtual void create_fonts();
  virtual void delete_pens();
  virtual void delete_brushes();
  virtual void delete_fonts();
  // 12: the white pen, the stock black brush and the first font, keeping what they replace.
  virtual void select_defaults(draw::Dc& dc);
  // 13: the kept pen, brush and font back.
  virtual void restore_selections(draw::Dc& dc);
  // 14: the display's own inputs, read before it draws.
  virtual void update_data() {}

  // The draw driver: rebuilds fonts and snapshot on a size change, pens and brushes on a
  // brightness change, then draws; with brightness 0 it only clears. An element without a
  // device context draws nothing.
  void canvas_draw_frame(platform::fsapi::ElementHeader* element);

  // The background snapshot of the element's picture (a memory copy of its pixels).
  void canvas_snapshot_background(draw::Dc& dc);

  // Brightness percent (0 blank) and the page shown (the system display's).
  std::int32_t brightness() const { return brightness_; }
  void set_brightness(std::int32_t percent) { brightness_ = percent; }

  // Mapping and measures.
  draw::ColorRef canvas_dim_color(draw::ColorRef colour) const { return dim_color(colour, brightness_); }
  void canvas_update_scale();
  std::int32_t canvas_round_div_scale(double value) const;
  // The pixel offsets from the origin of (x, y) turned by `angle` about (offset x, offset y).
  void canvas_rotate_point(double x, double y, double angle, double offset_x, double offset_y, std::int32_t& out_x,
                           std::int32_t& out_y) const;
  draw::PixelPoint canvas_rotate_to_point(double x, double y, double angle, double offset_x, double offset_y) const;
  // A design point's pixel.
  draw::PixelPoint map(double x, double y) const;

  // Primitives in design units, drawn with what the device context has selected.
  void canvas_line(draw::Dc& dc, double x1, double y1, double x2, double y2) const;
  void canvas_rectangle(draw::Dc& dc, double x1, double y1, double x2, double y2) const;
  void canvas_ellipse(draw::Dc& dc, double x1, double y1, double x2, double y2) const;
  void canvas_text(draw::Dc& dc, double x, double y, const char* text) const;
  // Runs clockwise on the screen from the radial through (xa, ya) to that through (xb, yb).
  void canvas_arc(draw::Dc& dc, double x1, double y1, double x2, double y2, double xa, double ya, double xb,
                  double yb) const;
  void canvas_triangle(draw::Dc& dc, DesignPoint a, DesignPoint b, DesignPoint c) const;
  void canvas_quad(draw::Dc& dc, DesignPoint a, DesignPoint b, DesignPoint c, DesignPoint d) const;
  // False, drawing nothing, for more than kMaxBezierPoints points (or a count GDI refuses).
  bool canvas_polybezier(draw::Dc& dc, std::span<const DesignPoint> points) const;
  void canvas_rotated_line(draw::Dc& dc, double r1, double r2, double angle, double offset_x, double offset_y) const;
  void canvas_rotated_triangle(draw::Dc& dc, DesignPoint a, DesignPoint b, DesignPoint c, double angle,
                               double offset_x, double offset_y) const;
  void canvas_rotated_quad(draw::Dc& dc, DesignPoint a, DesignPoint b, DesignPoint c, DesignPoint d, double angle,
                           double offset_x, double offset_y) const;

  // The objects of the last build (null handles before the first).
  draw::GdiHandle pen(Pen p) const { return pens_[static_cast<std::size_t>(p)]; }
  draw::GdiHandle brush(Brush b) const { return brushes_[static_cast<std::size_t>(b)]; }
  draw::GdiHandle font(CanvasFont f) const { return fonts_[static_cast<std::size_t>(f)]; }
  draw::GdiHandle background_snapshot() const { return snapshot_; }

  double scale() const { return scale_; }
  std::int32_t origin_x() const { return origin_x_; }
  std::int32_t origin_y() const { return origin_y_; }
  std::int32_t pixel_width() const { return pixel_width_; }
  std::int32_t pixel_height() const { return pixel_height_; }
  bool zoom() const { return zoom_; }
  platform::fsapi::ElementHeader* element() const { return element_; }
  draw::Dc* device_context() const { return dc_; }
  std::int32_t built_brightness() const { return built_brightness_; }

 protected:
  // The derived display's constructor: its element, zoom flag and design size; brightness
  // 100, nothing built.
  DisplayCanvas(platform::fsapi::ElementHeader* element, bool zoom, std::int32_t design_width,
                std::int32_t design_height);

  // The rectangle in the black brush and pen, the device context's selections kept: the
  // derived displays' empty background.
  void fill_black(draw::Dc& dc, double x1, double y1, double x2, double y2) const;

  // Deletes the background snapshot (the derived destructors' step).
  void delete_snapshot();

 private:
  // The objects table of the device context at hand (null without one).
  draw::GdiObjects* objects() const;

  std::int32_t brightness_ = 100;
  bool zoom_ = false;
  std::int32_t design_width_ = 0, design_height_ = 0;
  platform::fsapi::ElementHeader* element_ = nullptr;
  std::int32_t built_width_ = 0, built_height_ = 0;
  std::int32_t built_brightness_ = -1;
  std::array<draw::GdiHandle, kPenCount> pens_{};
  std::array<draw::GdiHandle, kBrushCount> brushes_{};
  std::array<draw::GdiHandle, kFontCount> fonts_{};
  draw::GdiHandle snapshot_{};
  draw::GdiHandle kept_pen_{}, kept_brush_{}, kept_font_{};
  std::int32_t pixel_width_ = 0, pixel_height_ = 0;
  std::int32_t origin_x_ = 0, origin_y_ = 0;
  double scale_ = 0;
  draw::Dc* dc_ = nullptr;
};

}  // namespace pellwick::displays
