#pragma once
// A GDI-style device context on a surface: pens, solid brushes, logical fonts and bitmaps made
// in an object table and selected into the context by handle; the current position, text and
// background colours and the background mode; lines, rectangles, ellipses, arcs, polygons,
// Bezier chains and texts drawn with what is selected; memory contexts with compatible bitmaps
// and straight copies between contexts.
//
// Everything selected or set stays until it is changed, across calls and frames, as on the
// device context of a window. A handle is only good in the table that made it: a deleted
// handle, a handle of another table or a made-up value is refused (the call returns a null
// handle or false and nothing changes). An object selected into a context cannot be deleted.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/draw/draw.h"

namespace platform::draw {

// A colour as GDI holds it: 0x00BBGGRR.
using ColorRef = std::uint32_t;
constexpr ColorRef colorref(int r, int g, int b) {
  return static_cast<ColorRef>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
constexpr Colour colour_of(ColorRef c) { return rgb(c & 255, (c >> 8) & 255, (c >> 16) & 255); }

// The stock objects the displays use, by their GDI numbers.
enum class StockObject { WhiteBrush = 0, BlackBrush = 4, NullBrush = 5, BlackPen = 7, SystemFont = 13 };
inline constexpr StockObject kHollowBrush = StockObject::NullBrush;

// How the background of texts and of dotted lines' gaps is treated.
enum class BkMode { Transparent = 1, Opaque = 2 };

// A logical font: the face and the GDI height (negative: the em in pixels; positive: the cell
// height), the weight (400 regular, 700 bold) and the character set (texts are Windows-1252
// whatever it says; kept as given).
struct LogFont {
  int height = 0;
  int weight = 400;
  int charset = 1;
  std::string face = "Arial";
  bool operator==(const LogFont&) const = default;
};

struct GdiHandle {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const GdiHandle&) const = default;
};

// The pens, brushes, fonts and bitmaps of a process (or of a test). Device contexts that
// share a table can exchange its objects; the table outlives them.
class GdiObjects {
 public:
  GdiObjects();
  ~GdiObjects();
  GdiObjects(const GdiObjects&) = delete;
  GdiObjects& operator=(const GdiObjects&) = delete;

  // CreatePen: width 0 draws one pixel wide, as a cosmetic pen.
  GdiHandle create_pen(PenStyle style, int width, ColorRef colour);
  // CreateSolidBrush.
  GdiHandle create_solid_brush(ColorRef colour);
  // CreateFontIndirect.
  GdiHandle create_font(const LogFont& font);
  // CreateCompatibleBitmap: a black surface of that size; a size below 1 gives 1 x 1.
  GdiHandle create_compatible_bitmap(int width, int height);
  // GetStockObject: never deleted; the same handle every time.
  GdiHandle stock_object(StockObject which) const;
  // DeleteObject: false for a handle that is selected in a context, a stock object or no live
  // object of this table.
  bool delete_object(GdiHandle handle);

  // How many objects made here are alive (stock objects not counted).
  std::size_t live_objects() const;
  // The surface of a bitmap of this table; null for any other handle.
  Surface* bitmap(GdiHandle handle);

 private:
  friend class Dc;
  struct Pen {
    PenStyle style;
    int width;
    ColorRef colour;
  };
  struct Brush {
    bool hollow;
    ColorRef colour;
  };
  struct FontObject {
    LogFont logical;
    Font font;
  };
  struct Bitmap {
    std::unique_ptr<Surface> surface;
  };
  struct Entry {
    std::variant<Pen, Brush, FontObject, Bitmap> object;
    int selections = 0;  // contexts it is selected in
    bool stock = false;
  };
  GdiHandle add(Entry entry);
  Entry* find(GdiHandle handle);

  std::uint32_t table_ = 0;   // this table's number, in every handle's upper half
  std::uint32_t next_ = 0;    // numbers are never used twice, so a deleted handle stays dead
  std::map<std::uint32_t, Entry> entries_;
  GdiHandle stock_[14];
  GdiHandle default_bitmap_;  // a memory context's 1 x 1 bitmap until another is selected
};

class Dc {
 public:
  // The context of a surface that is always drawn on (a window's or a gauge element's).
  Dc(Surface& surface, GdiObjects& objects);
  // CreateCompatibleDC: a memory context on the same table, drawing on the bitmap selected
  // into it (1 x 1 until one is).
  static Dc create_compatible(Dc& like);
  ~Dc();  // its selections are let go (DeleteDC)
  Dc(Dc&& other) noexcept;
  Dc& operator=(Dc&&) = delete;
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  // SelectObject: the object of the same kind that it replaces, or a null handle when the
  // handle is refused (dead, another table's, or a bitmap for a context of a surface).
  GdiHandle select_object(GdiHandle handle);
  GdiHandle selected_pen() const { return pen_; }
  GdiHandle selected_brush() const { return brush_; }
  GdiHandle selected_font() const { return font_; }
  GdiHandle selected_bitmap() const { return bitmap_; }

  ColorRef set_text_color(ColorRef colour);  // returns the colour it replaces
  ColorRef text_color() const { return text_colour_; }
  ColorRef set_bk_color(ColorRef colour);
  ColorRef bk_color() const { return bk_colour_; }
  BkMode set_bk_mode(BkMode mode);
  BkMode bk_mode() const { return bk_mode_; }

  // MoveToEx: returns the position it replaces.
  PixelPoint move_to(int x, int y);
  PixelPoint position() const { return position_; }
  // LineTo: the end point is left out; it becomes the current position.
  bool line_to(int x, int y);
  // Rectangle and Ellipse: the right and bottom edges are outside; outlined with the pen
  // inside the box and filled with the brush (the hollow brush leaves the inside).
  bool rectangle(int left, int top, int right, int bottom);
  bool ellipse(int left, int top, int right, int bottom);
  // Arc: counter-clockwise on the screen from the radial through (xs, ys) to that through
  // (xe, ye).
  bool arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
  // Polygon: closed, filled by the alternate rule; needs two points at least.
  bool polygon(std::span<const PixelPoint> points);
  // PolyBezier: 1 + 3n points, open; any other count draws nothing and fails.
  bool poly_bezier(std::span<const PixelPoint> points);
  // TextOutA: a Windows-1252 text with its cell's top-left corner at (x, y), in the text
  // colour; in opaque mode its measured box is first filled with the background colour.
  bool text_out(int x, int y, std::string_view text);
  // GetTextExtentPoint32A: the advance width and the cell height in the selected font.
  TextSize text_extent(std::string_view text) const;
  // BitBlt with SRCCOPY: `width` x `height` pixels from (sx, sy) of `source` to (x, y).
  bool bit_blt(int x, int y, int width, int height, Dc& source, int sx, int sy);

  // Keeping: while it is on, lines, figures and texts are kept instead of drawn, each with the
  // pen, brush, font, colours and mode it would be drawn with; selections, colours and the
  // position change at once, so every answer is the one drawing would give. What was kept is
  // drawn, in order, by draw_kept(), before any hand-out of the surface, before a copy from or
  // to it and before another bitmap is selected, so nobody sees the surface without it. A kept
  // filled rectangle with a solid pen drops what was kept before it and lies wholly under it,
  // which it paints over: a picture kept again and again holds little more than its last
  // drawing.
  void keep_drawing(bool on) { keeping_ = on; }
  bool keeping() const { return keeping_; }
  void draw_kept() const;
  // How many drawing calls are kept.
  std::size_t kept() const { return kept_.size(); }

  // The surface drawn on: the context's own, or the bitmap selected into a memory context,
  // with what was kept drawn.
  Surface& surface() const {
    draw_kept();
    ++marks_;
    return *target_;
  }
  // Counts the drawing calls and the hand-outs of the surface: a surface's owner that sees
  // the count unchanged knows nothing was drawn on it through this context.
  std::uint64_t marks() const { return marks_; }
  GdiObjects& objects() const { return *objects_; }

 private:
  Dc(GdiObjects& objects, Surface* surface, bool memory);
  // Puts the selections into the surface's state before a figure or a text.
  // One drawing call with everything it is drawn with, kept or drawn at once.
  struct Call {
    enum class Kind : std::uint8_t { Line, Rectangle, Ellipse, Arc, Polygon, Bezier, Text };
    Kind kind;
    bool filled;  // figures: the brush is not hollow
    bool transparent;
    PenStyle pen_style;
    int pen_width;
    ColorRef fore, fill, back;  // the pen's (the text's for a text), the brush's, the background's
    int x1, y1, x2, y2;         // line ends, figure box, text corner (x1, y1)
    PixelPoint start, end;      // an arc's radials
    std::uint32_t first, count; // points or text characters in the kept pools
    std::uint32_t font;         // a text's font in the kept pool
    Surface* target;
    Rect reach;                 // the pixels it can touch, once asked
    bool reach_known;
  };
  Call call(Call::Kind kind, bool filled_figure) const;
  // Draws `c` with its points or text and font, as the surface's calls for it.
  static bool draw_call(const Call& c, std::span<const PixelPoint> points, std::string_view text, const Font* font);
  Rect reach(const Call& c) const;
  bool same_call(const Call& a, const Call& b) const;
  std::size_t call_hash(const Call& c) const;
  void drop_kept_under(Rect box);
  // Keeps `c`, or draws it when not keeping.
  bool keep_or_draw(Call c, std::span<const PixelPoint> points = {}, std::string_view text = {});
  void release(GdiHandle& slot);

  GdiObjects* objects_;
  Surface* target_;
  bool memory_;
  GdiHandle pen_, brush_, font_, bitmap_;
  // The selected objects themselves: an object stays where it is while it is selected,
  // since a selected object cannot be deleted.
  const GdiObjects::Pen* pen_object_ = nullptr;
  const GdiObjects::Brush* brush_object_ = nullptr;
  const GdiObjects::FontObject* font_object_ = nullptr;
  ColorRef text_colour_ = colorref(0, 0, 0);
  ColorRef bk_colour_ = colorref(255, 255, 255);
  BkMode bk_mode_ = BkMode::Opaque;
  PixelPoint position_;
  mutable std::uint64_t marks_ = 0;
  bool keeping_ = false;
  // What was kept, in order, with the points, texts and fonts it draws with.
  mutable std::vector<Call> kept_;
  mutable std::vector<PixelPoint> kept_points_;
  mutable std::string kept_text_;
  mutable std::vector<Font> kept_fonts_;
};

}  // namespace platform::draw
