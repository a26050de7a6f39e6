#pragma once
// A scan converter of our own for smoothed figures with straight edges. Each pixel's coverage
// is the area of it that the figure covers, found from signed areas laid down along the
// figure's edges and summed along each row. A figure is a set of pieces (closed outlines:
// the quadrilateral of a stroked segment, the wedge of a join, a filled polygon); pieces that
// meet along an edge join without a seam.
//
// Pieces known not to overlap (one convex piece, a ring) are summed as they come. Others are
// kept as edges and resolved by a rule when painted: each pixel row is cut into bands at every
// end and crossing of the edges in it, and in each band the parts inside by the rule (inside
// any piece, or inside an odd number of loops) are laid down once, so that a pixel where
// pieces overlap counts the area they cover once.
//
// Any points may come: outlines are first cut to the window and a pixel round it, with
// arithmetic that cannot overflow, and an edge that is not a finite number is left out.
//
// A display frame is many small figures, and Cairo's cost for each is mostly setting it up:
// here a figure costs little more than the pixels it covers.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/draw/draw.h"

namespace platform::draw {

// A clip's coverage of a surface: one byte a pixel, the surface's width a row, and in each
// row a span of pixels wholly inside the clip (none when the first is not before the last).
struct CoverageMask {
  int width = 0, height = 0;
  std::vector<unsigned char> bytes;
  std::vector<int> inner_left, inner_right;
  const unsigned char* row(int y) const { return bytes.data() + static_cast<std::ptrdiff_t>(y) * width; }
  // Finds each row's span inside, once the bytes are in; rows and columns outside the
  // bounds given are all 0.
  void find_inner(int left, int top, int right, int bottom);
};

// Twice the signed area of the closed outline through the points: positive one way round,
// negative the other.
double twice_area(std::span<const Point> points);

// Cuts a closed outline to the box: the parts outside become runs along the box's sides, so
// that every point inside the box is inside the outline as often as before. Any finite points.
void cut_to_box(std::vector<Point>& points, double left, double top, double right, double bottom);

// Cuts a closed outline to a convex one (either way round), as cut_to_box cuts it to a box.
void cut_by_convex(std::vector<Point>& points, std::span<const Point> convex);

// Whether the closed loops (the points, each loop ending where `ends` says) may overlap
// themselves or one another: two edges cross or touch, beyond the corner two neighbours share,
// or (unless `nested` allows it, as a ring's hole lies in it) one loop lies inside another.
// Edges and loops are compared only where their boxes meet, in order along x; past a number of
// comparisons a few times the edges' (or with a number that is not finite) the answer is yes.
bool may_overlap(std::span<const Point> points, std::span<const std::size_t> ends, bool nested);

// Lays premultiplied `source` at coverage `m` (0 to 255) over the pixels [from, to) of row `y`
// (`row` is its pixel 0), each first taken by the clip's coverage there when there is a clip.
void lay_span(std::uint32_t* row, int from, int to, std::uint32_t m, std::uint32_t source,
              const CoverageMask* clip = nullptr, int y = 0);

// How the pieces of a figure make its area: summed (they do not overlap), united, or by the
// alternate rule (a point is inside when inside an odd number of the loops).
enum class FillRule { Sum, Union, Alternate };

class SmoothRaster {
 public:
  // Starts a figure whose coverage is wanted within the device pixels [left, right) x [top,
  // bottom); device points have pixel edges on whole numbers. False for an empty window.
  bool begin(int left, int top, int right, int bottom, FillRule rule = FillRule::Sum);
  // A piece: a closed outline through the points, either way round. Fewer than three points
  // add nothing.
  void add_piece(std::span<const Point> points);
  // A ring: the area inside `outer` and outside `inner`, which lies wholly inside it.
  void add_ring(std::span<const Point> outer, std::span<const Point> inner);
  // Lays the colour (0xAARRGGBB, not premultiplied) through the coverage over premultiplied
  // 32-bit pixels (`pixels` is the window's surface, pixel (0, 0) first), through the clip's
  // coverage of that surface when there is one.
  void paint(unsigned char* pixels, int stride, std::uint32_t colour, const CoverageMask* clip = nullptr);
  // The same with each pixel's coverage taken by `weight` (0 to 1) first.
  void paint(unsigned char* pixels, int stride, std::uint32_t colour, const CoverageMask* clip, float weight);
  // Writes the coverage, 0 to 255, over the window's bytes of a mask of one byte a pixel
  // (`bytes` is the mask's pixel (0, 0), `stride` bytes a row), or takes what is there by it.
  void cover(unsigned char* bytes, int stride, bool take_by);

 private:
  // The edges of a closed outline, turned so that its signed area has the sign asked for.
  void add_outline(std::span<const Point> points, bool positive);
  void add_edge(double x0, double y0, double x1, double y1);
  void add_row_edge(double x0, double y0, double x1, double y1);
  // Lays down the kept edges by the rule, band by band.
  void resolve();

  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  FillRule rule_ = FillRule::Sum;
  // An outline cut to the window and a pixel round it, in the window's units.
  std::vector<Point> cut_;
  // Edges kept for the rule: each from its top to its bottom, with the way it went.
  struct Edge {
    double x0, y0, x1, y1;
    int wind;
    double x_at(double y) const { return x0 + (x1 - x0) * std::clamp((y - y0) / (y1 - y0), 0.0, 1.0); }
  };
  std::vector<Edge> edges_;
  std::vector<std::size_t> active_;
  std::vector<double> bands_;
  std::vector<std::pair<double, std::size_t>> order_;
  struct Run {
    double from = 0, to = 0;
    int side = 0;  // 1: the edge's right side of the inside, laid down; -1: its left, laid up
  };
  std::vector<Run> runs_;
  // Per row, width + 2 cells of area; summing a row from its start gives each pixel's cover.
  // All zero between figures: painting clears the cells it reads.
  std::vector<float> cells_;
  // Per row, the first and last cell an edge touched (none when the first is past the last):
  // the cover is nothing before them and the same all the way after them.
  std::vector<int> first_, last_;
};

// x * a / 255 for a byte, rounded as compositing rounds.
inline std::uint32_t scale_byte(std::uint32_t x, std::uint32_t a) {
  const std::uint32_t t = x * a + 0x80;
  return (t + (t >> 8)) >> 8;
}

// The same for each byte of a 32-bit word, two bytes at a time.
inline std::uint32_t scale_pixel(std::uint32_t c, std::uint32_t a) {
  std::uint32_t rb = (c & 0xFF00FFu) * a + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t ag = ((c >> 8) & 0xFF00FFu) * a + 0x800080u;
  ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

// A 0xAARRGGBB colour premultiplied by its alpha.
inline std::uint32_t premultiplied(std::uint32_t colour) {
  const std::uint32_t alpha = colour >> 24;
  if (alpha == 255) return colour;
  return (scale_pixel(colour, alpha) & 0x00FFFFFFu) | (alpha << 24);
}

}  // namespace platform::draw
