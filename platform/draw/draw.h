#pragma once
// 2D drawing on Cairo image surfaces: off-screen surfaces made from a size or a bitmap file,
// stretching copies between rectangles, GDI-style text, lines and figures on a surface, the
// hook by which a surface is lost and restored, PNG and BMP output, a log of what was drawn
// (the recording canvas of the tests), and the target that receives changed rectangles (a
// window). The device context of dc.h and the graphics object of graphics.h draw through it.
//
// Text arrives in Windows-1252 and is converted before Cairo sees it. Font face names are
// those of the Windows programs: "Arial" is drawn with Liberation Sans and "Courier New" with
// Liberation Mono (metric-compatible), the panels' "Quartz" with DSEG7 Classic, resolved
// through fontconfig. Sizes are in points at 96 pixels per inch, as on the Windows desktop the programs were made for.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace platform::draw {

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Colour&) const = default;
};
constexpr Colour rgb(int r, int g, int b) {
  return Colour{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

// The pixel rectangle and pixel buffer of the window system and the drawing layer alike.
using Rect = platform::Rect;
using PixelView = platform::PixelView;

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// A whole pixel position, as the device context's figures take them.
struct PixelPoint {
  int x = 0, y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// A font by face and size. The size is `points` (at 96 pixels per inch) unless `height` is
// set, which sizes it as a logical font of the device context does: a negative height is the
// em in pixels (-12 is the em of 9 points), a positive one the cell height in pixels (ascent
// plus descent). `weight` 600 and above draws bold; 0 leaves it to `bold`.
struct Font {
  std::string face = "Arial";
  double points = 10;
  bool bold = false;
  int height = 0;
  int weight = 0;
  bool operator==(const Font&) const = default;
  bool drawn_bold() const { return weight != 0 ? weight >= 600 : bold; }
};

// Pixel extents of a text: advance width and line height (ascent plus descent).
struct TextSize {
  int width = 0;
  int height = 0;
  bool operator==(const TextSize&) const = default;
};

enum class PenStyle { Solid, Dot };

// How the pen meets what is on the surface: copied over it, or exclusive-or'ed with it, so that
// drawing the same figure twice leaves the surface as it was (a rubber band).
enum class DrawMode { Copy, Xor };

// A drawing fault: a bitmap that cannot be read or written, a surface that cannot be made.
// The message names the file (when there is one) and the fault.
class DrawError : public std::runtime_error {
 public:
  DrawError(const std::filesystem::path& file, const std::string& fault);
  explicit DrawError(const std::string& fault) : std::runtime_error(fault) {}
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

// Where a text stands against its point: starting there, centred on it, or ending there.
enum class Alignment { Near = 0, Centre = 1, Far = 2 };

// One drawing operation as the recording canvas keeps it. The surface's own calls and those of
// the device context fill the first group of fields; the graphics object's calls (`graphics`
// set) also give their world points, ARGB colours, pen width and dash in world units.
struct DrawRecord {
  enum class Kind {
    Text, Line, Fill, Copy, Ellipse, Dot,
    Rectangle, Arc, Polygon, Bezier,
    Lines,   // an open polyline (graphics)
    String,  // a text at a point with an alignment (graphics)
    Image,   // a surface drawn under the world transform (graphics)
    Clear,   // the clip painted in one colour (graphics)
    Clip,    // the clip changed (graphics); `box` holds its new bounds, `clip` is empty for none
    // Recorded only: the texts drawn from here to the next such record with an empty `text`
    // are the parts of one readout (a number drawn in two fonts); `text` names it.
    Readout,
  };
  Kind kind = Kind::Text;
  // text: its box; line: from (left, top) to (right(), bottom()), so width and height may be
  // negative (graphics: rounded device points); fill and copy: the destination; every other
  // kind: its bounding box in device pixels
  Rect box;
  std::string text;      // text: as given (Windows-1252); copy and image: the source's name
  std::string utf8;      // text and string: the text in UTF-8
  Font font;             // text; string: the family and size in points
  Colour fore, back;     // text and line: fore and text-background colours; fill: fore
  bool transparent = true;
  PenStyle style = PenStyle::Solid;
  int pen_width = 1;
  bool filled = false;   // rectangle, ellipse, polygon: the inside painted in `fill`
  Colour fill;
  DrawMode mode = DrawMode::Copy;  // line, figures and dot
  // Device points, pixel centres on whole numbers: the corners of a polygon or polyline, the
  // control points of a Bezier, the two radial points of an arc, a line's two ends, a string's
  // anchor.
  std::vector<Point> points;
  bool graphics = false;
  std::vector<Point> world;             // graphics: the same points in world units, as given
  std::uint32_t pen_argb = 0;           // the pen (surface: opaque `fore`)
  std::uint32_t brush_argb = 0;         // fills, strings and Clear: the colour
  double width = 1;                     // the pen width (graphics: world units, 0 a hairline)
  std::vector<double> dash;             // graphics: dash and gap lengths in pen widths; empty solid
  double font_pixels = 0;               // text and string: the em in device pixels
  Alignment align = Alignment::Near;    // string
  double start_angle = 0, sweep_angle = 0;  // graphics arc: degrees clockwise from +x
  std::optional<Rect> clip;             // graphics: the device bounds of the clip in force
};

// What was drawn on the surfaces it is attached to, in order.
struct DrawLog {
  std::vector<DrawRecord> records;
  void clear() { records.clear(); }
  std::vector<DrawRecord> of_kind(DrawRecord::Kind kind) const;
};

// Decoded bitmaps by path, reused while the file's size and time are unchanged, so that a
// bitmap loaded again on every redraw costs a look-up rather than a decode.
class ImageCache {
 public:
  struct Entry {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes per pixel, rows top to bottom
  };
  const Entry& load(const std::filesystem::path& file);  // throws DrawError
  void clear() { entries_.clear(); }

 private:
  std::map<std::filesystem::path, Entry> entries_;
};

struct SurfaceData;

// A surface's memory: rows of 32-bit ARGB words in native byte order, every pixel opaque
// (alpha 255), rows `stride` bytes apart.
// An off-screen surface with the state of a GDI device context on it (font, transparency,
// fore and text-background colours, pen style and width).
class Surface {
 public:
  Surface(int width, int height, Colour fill = {});
  // A surface at the bitmap's own size (Windows BMP or PNG); throws DrawError naming the file.
  static Surface load_bitmap(const std::filesystem::path& file, ImageCache* cache = nullptr);
  // A surface from a bitmap file's bytes held in memory (a module's resource); `name` names it
  // in errors and in the recording canvas. Throws DrawError when the bytes are no bitmap.
  static Surface decode_bitmap(std::span<const std::uint8_t> bytes, const std::string& name);
  Surface(Surface&&) noexcept;
  Surface& operator=(Surface&&) noexcept;
  ~Surface();

  int width() const;
  int height() const;
  Rect rect() const { return Rect{0, 0, width(), height()}; }
  // The file the surface was loaded from; empty for a surface made at a size.
  const std::string& name() const;
  Colour pixel(int x, int y) const;
  PixelView pixels() const;
  // A copy in which the pixels of exactly colour `key` are fully transparent, so that drawing it
  // leaves what lies under them; every other pixel stays as it is (opaque).
  Surface with_transparent(Colour key) const;

  // Lost-surface hook: the display may take a surface's memory away (the platform's
  // `mark_lost`, called by tests or a display change); `restore` gives it back with its
  // contents undefined (here cleared to black), and the owner reloads it.
  bool lost() const;
  void mark_lost();
  void restore();

  // Device-context state.
  void set_font(const Font& font);
  const Font& font() const;
  void set_transparent(bool transparent);
  bool transparent() const;
  void set_fore_colour(Colour c);
  Colour fore_colour() const;
  void set_text_background(Colour c);
  Colour text_background() const;
  void set_pen_style(PenStyle style);
  PenStyle pen_style() const;
  void set_pen_width(int width);
  int pen_width() const;
  // The colour inside filled circles; black until set.
  void set_fill_colour(Colour c);
  Colour fill_colour() const;
  // Lines, circles and dots are copied (the default) or exclusive-or'ed with the surface.
  void set_draw_mode(DrawMode mode);
  DrawMode draw_mode() const;

  // Pixel extents of a Windows-1252 text in a font.
  TextSize measure_text(const Font& font, std::string_view text) const;
  // Draws a Windows-1252 text in the current font with its box's top-left corner at (x, y)
  // in the fore colour; opaque mode first fills exactly the measured box with the
  // text-background colour. The glyphs are clipped to that box.
  void draw_text(int x, int y, std::string_view text);
  // A line from (x1, y1) towards (x2, y2), the end point left out as GDI does, in the fore
  // colour, current pen style and width; dotted gaps take the text-background colour in
  // opaque mode and stay untouched in transparent mode.
  void draw_line(int x1, int y1, int x2, int y2);
  void fill_rect(Rect r, Colour c);
  // A circle around (cx, cy) of `radius` pixels, outlined in the fore colour, current pen
  // style and width; `filled` paints its inside in the fill colour first.
  void draw_circle(double cx, double cy, double radius, bool filled = false);
  // A dot at (x, y) as wide as the pen, in the fore colour.
  void draw_dot(int x, int y);

  // Figures in whole pixels without anti-aliasing, outlined in the fore colour, current pen
  // style and width (dotted gaps as for lines), in the current draw mode; `filled` paints the
  // inside in the fill colour first, otherwise the inside is left as it was.
  //
  // The rectangle and the ellipse cover the pixels from left to right - 1 and from top to
  // bottom - 1, the pen inside that box (corners in any order; an empty box draws nothing).
  void draw_rectangle(Rect box, bool filled);
  void draw_ellipse(Rect box, bool filled);
  // The pen's part of the ellipse in `box`, counter-clockwise on the screen from the radial
  // through `start` to the radial through `end` (radials from the box's centre; where one
  // meets the ellipse is found in the ellipse's own axes). Equal radials draw the whole ellipse.
  void draw_arc(Rect box, PixelPoint start, PixelPoint end);
  // A closed polygon through the points (the last joined to the first), its inside by the
  // alternate rule: a point is inside when a ray from it crosses the outline an odd number of
  // times. Fewer than two points draw nothing.
  void draw_polygon(std::span<const PixelPoint> points, bool filled);
  // An open chain of cubic Bezier curves: a start point and three points (two control points
  // and an end point) per curve; both ends are drawn. Any other count draws nothing and
  // returns false.
  bool draw_polybezier(std::span<const PixelPoint> points);
  // Copies `src_rect` of `source` onto `dst_rect` of this surface, stretching as needed.
  void stretch_from(const Surface& source, Rect src_rect, Rect dst_rect);

  // Shapes for artwork, antialiased, in design coordinates of this surface.
  void fill_round_rect(double x, double y, double w, double h, double radius, Colour c);
  void fill_round_rect_gradient(double x, double y, double w, double h, double radius, Colour top, Colour bottom);
  void stroke_round_rect(double x, double y, double w, double h, double radius, double line_width, Colour c);
  void fill_circle(double cx, double cy, double radius, Colour c);
  void fill_circle_gradient(double cx, double cy, double radius, Colour centre, Colour edge);
  void stroke_circle(double cx, double cy, double radius, double line_width, Colour c);
  void fill_polygon(const std::vector<Point>& points, Colour c);
  // Text with its baseline-free box centred on (cx, cy), antialiased, in any colour.
  void draw_text_centred(double cx, double cy, const Font& font, std::string_view text, Colour c);

  void write_png(const std::filesystem::path& file) const;  // throws DrawError
  void write_bmp(const std::filesystem::path& file) const;  // 24-bit Windows bitmap

  // Records every text, line, fill and copy drawn on this surface into `log` (null: none).
  void attach_log(DrawLog* log);

 private:
  friend class Graphics;  // draws through the surface's memory with its own transform and clip
  explicit Surface(std::unique_ptr<SurfaceData> data);
  std::unique_ptr<SurfaceData> d_;
};

// The face name actually drawn for a Windows face name ("Arial" -> "Liberation Sans").
std::string resolve_face_name(std::string_view face);

// What update routines copy changed rectangles to: a window's client area. The window
// backend presents them; the headless one keeps them for tests.
class WindowTarget {
 public:
  virtual ~WindowTarget() = default;
  virtual int inner_width() const = 0;
  virtual int inner_height() const = 0;
  // Shows `rect` of `source` at the same place in the window.
  virtual void present(const Surface& source, Rect rect) = 0;
};

// A window without a display: its pixels and every rectangle presented to it.
class MemoryWindow : public WindowTarget {
 public:
  MemoryWindow(int width, int height);
  int inner_width() const override { return pixels_.width(); }
  int inner_height() const override { return pixels_.height(); }
  void present(const Surface& source, Rect rect) override;
  void resize(int width, int height);

  const Surface& pixels() const { return pixels_; }
  const std::vector<Rect>& presented() const { return presented_; }
  void clear_presented() { presented_.clear(); }

 private:
  Surface pixels_;
  std::vector<Rect> presented_;
};

}  // namespace platform::draw
