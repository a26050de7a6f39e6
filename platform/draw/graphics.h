#pragma once
// A GDI+-style graphics object, made for one frame on a device context's surface: a world
// transform (scale, translate and rotate, each applied before what is already there), saved
// and restored states, a clip made of rectangle and ellipse paths, ARGB pens with world-unit
// widths and dash patterns, solid brushes, lines, polylines, polygons, rectangles, ellipses,
// arcs, fills, images and texts at a point; every call returns a status and never throws.
//
// Coordinates are world units; the world transform maps them to device pixels, whose centres
// lie on whole numbers: a line of width 1 along y = 10 covers the pixel row 10. Geometry and
// text are anti-aliased once the smoothing mode and text rendering hint ask for it (as the
// displays set them on every frame); a new object draws without, as GDI+ does.
//
// A call with a coordinate, size or angle that is not a finite number, or a negative size or
// width, draws nothing and returns InvalidParameter. The clip, once set, stays where the
// transform of that moment put it on the device, whatever the transform does afterwards.
//
// Everything drawn is recorded into the surface's log (when one is attached), in world and in
// device points.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/dc.h"
#include "platform/draw/draw.h"

namespace platform::draw {

// 0xAARRGGBB.
using Argb = std::uint32_t;

// The GDI+ status numbers of the outcomes this layer gives.
enum class Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  NotImplemented = 6,
  WrongState = 8,
};

enum class SmoothingMode { Default = 0, HighSpeed = 1, HighQuality = 2, None = 3, AntiAlias = 4 };
enum class TextRenderingHint {
  SystemDefault = 0,
  SingleBitPerPixelGridFit = 1,
  SingleBitPerPixel = 2,
  AntiAliasGridFit = 3,
  AntiAlias = 4,
  ClearTypeGridFit = 5,
};
// How a new clip meets the one in force. Only these two are built.
enum class CombineMode { Replace = 0, Intersect = 1 };
// Solid, or the pen's own dash array. The other GDI+ styles are not built (NotImplemented).
enum class DashStyle { Solid = 0, Custom = 5 };
enum class FontStyle { Regular = 0, Bold = 1 };

class GraphicsPen {
 public:
  // A width below 0 or not a number gives a pen that draws nothing (its status says so).
  GraphicsPen(Argb colour, double width);
  Status status() const { return status_; }
  Status set_colour(Argb colour);
  // Refused (the width stays) below 0 or when not a number; 0 draws one device pixel wide.
  Status set_width(double width);
  // Dash and gap lengths in multiples of the pen width; each above 0, at least one. Drawn
  // once the dash style is Custom.
  Status set_dash_array(std::span<const double> lengths);
  Status set_dash_style(DashStyle style);
  Argb colour() const { return colour_; }
  double width() const { return width_; }
  DashStyle dash_style() const { return style_; }
  const std::vector<double>& dash_array() const { return dashes_; }

 private:
  Status status_ = Status::Ok;
  Argb colour_;
  double width_ = 1;
  DashStyle style_ = DashStyle::Solid;
  std::vector<double> dashes_;
};

struct SolidBrush {
  Argb colour = 0xFF000000u;
};

// A font by family name and size in points: its em is points x 96 / 72 world units. A family
// that is not installed falls back to the generic sans-serif family.
class GraphicsFont {
 public:
  GraphicsFont(std::string_view family, double points, FontStyle style = FontStyle::Regular);
  ~GraphicsFont();
  GraphicsFont(const GraphicsFont&);
  GraphicsFont& operator=(const GraphicsFont&);
  Status status() const { return status_; }
  // The family drawn: the name given, or "sans-serif" after a fall-back.
  const std::string& family() const { return family_; }
  bool fell_back() const { return fell_back_; }
  double points() const { return points_; }
  double em() const { return points_ * 96.0 / 72.0; }
  FontStyle style() const { return style_; }
  // Line spacing and ascent in world units.
  double line_height() const;
  double ascent() const;

  struct Face;  // the font as drawn, shared by copies

 private:
  friend class Graphics;
  Status status_ = Status::Ok;
  std::string family_;
  bool fell_back_ = false;
  double points_;
  FontStyle style_;
  std::shared_ptr<const Face> face_;
};

struct StringFormat {
  Alignment alignment = Alignment::Near;
};

// Figures for a clip: rectangles and ellipses (by their bounding box) in world units.
class GraphicsPath {
 public:
  Status add_rectangle(double x, double y, double width, double height);
  Status add_ellipse(double x, double y, double width, double height);

  struct Figure {
    bool ellipse;
    double x, y, width, height;
  };
  const std::vector<Figure>& figures() const { return figures_; }

 private:
  std::vector<Figure> figures_;
};

using GraphicsState = std::uint32_t;

class Graphics {
 public:
  explicit Graphics(Dc& dc);  // draws on the context's surface as it is now
  explicit Graphics(Surface& surface);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  Status scale_transform(double sx, double sy);
  Status translate_transform(double dx, double dy);
  // Degrees, clockwise on the screen.
  Status rotate_transform(double degrees);
  Status reset_transform();
  // A world point's place on the device (pixel centres on whole numbers).
  Point to_device(Point world) const;

  Status set_smoothing_mode(SmoothingMode mode);
  Status set_text_rendering_hint(TextRenderingHint hint);
  // With the figure cache on, small figures (lines, outlines and fills within 32 device
  // pixels each way, solid pens only) and short texts are painted from coverage masks made
  // once per shape, size and quarter-pixel place and kept for later frames: a layer of many
  // small symbols draws several times faster, each figure up to an eighth of a pixel from
  // where it was asked. Off in a new object; part of the saved state. What is recorded is the
  // same either way.
  Status set_figure_cache(bool on);
  // With area smoothing on, smoothed figures (lines, outlines, dashes, fills, arcs; curves
  // cut into straight edges a twentieth of a pixel from the true curve) and clears are
  // painted by the object's own scan converter, which gives each edge pixel the area of it
  // that the figure covers, instead of Cairo's samples of it: the same figures, their edge
  // pixels a few steps apart at most, at a small part of Cairo's cost for each figure. Texts
  // are painted from Cairo's own glyphs on the very pixels Cairo paints them on. Images and
  // unsmoothed figures are Cairo's either way. Off in a new object; part of the saved state.
  // What is recorded is the same either way.
  Status set_area_smoothing(bool on);

  // The transform, clip, smoothing mode, text hint, figure cache and area smoothing;
  // restoring a state drops every state saved after it. An unknown or dropped state is refused (WrongState).
  GraphicsState save();
  Status restore(GraphicsState state);

  // Paints the clip (the whole surface without one) in the colour.
  Status clear(Argb colour);
  Status set_clip(const GraphicsPath& path, CombineMode mode = CombineMode::Replace);
  Status reset_clip();
  // Marks the texts drawn until end_readout() as the parts of one readout named `name` (a
  // number drawn in two fonts), for whoever looks at what was drawn; draws nothing.
  void begin_readout(std::string_view name);
  void end_readout();
  // The device bounds of the clip in force; none without a clip.
  std::optional<Rect> clip_bounds() const;

  Status draw_line(const GraphicsPen& pen, double x1, double y1, double x2, double y2);
  // An open polyline; two points at least.
  Status draw_lines(const GraphicsPen& pen, std::span<const Point> points);
  // A closed polygon; two points at least.
  Status draw_polygon(const GraphicsPen& pen, std::span<const Point> points);
  Status draw_rectangle(const GraphicsPen& pen, double x, double y, double width, double height);
  Status draw_ellipse(const GraphicsPen& pen, double x, double y, double width, double height);
  // The part of the ellipse in the box from `start` over `sweep` degrees, both clockwise on
  // the screen from the positive x axis (270 is straight up); angles are those of the radials.
  Status draw_arc(const GraphicsPen& pen, double x, double y, double width, double height, double start,
                  double sweep);
  Status fill_rectangle(const SolidBrush& brush, double x, double y, double width, double height);
  // Filled by the alternate rule; three points at least.
  Status fill_polygon(const SolidBrush& brush, std::span<const Point> points);
  Status fill_ellipse(const SolidBrush& brush, double x, double y, double width, double height);
  // A surface at its own size in world units (one pixel to a unit), or stretched over the
  // box, under the world transform. A surface cannot be drawn onto itself.
  Status draw_image(const Surface& image, double x, double y);
  Status draw_image(const Surface& image, double x, double y, double width, double height);

  // A UTF-8 text in a box of zero size at `at`: its top on the point, starting there (near),
  // centred on it or ending there (far). The box includes GDI+'s padding of an em / 6 at each
  // end, so a near text's ink starts that far right of the point.
  Status draw_string(std::string_view text, const GraphicsFont& font, Point at, const StringFormat& format,
                     const SolidBrush& brush);
  // The box that `draw_string` lays the text out in, padding included, in world units.
  Status measure_string(std::string_view text, const GraphicsFont& font, Point at, const StringFormat& format,
                        Point& top_left, Point& bottom_right) const;

  struct Data;

 private:
  std::unique_ptr<Data> d_;
};

}  // namespace platform::draw
