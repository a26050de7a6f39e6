// Figures painted by area against their exact coverage, and the drawing layer under hostile
// input (coordinates, sizes and pens at the ends of the double's range).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/draw/graphics.h"

namespace platform::draw {
namespace {

constexpr Argb kWhite = 0xFFFFFFFFu;
constexpr Colour kBlack = rgb(0, 0, 0);

// ---- the exact coverage --------------------------------------------------------------------
// A region of the device (pixel edges on whole numbers), told by the x intervals it covers
// along many horizontal lines in each pixel row. Along a line the intervals are exact; the
// lines are close enough that a pixel's area is within a small part of a level of the truth.

constexpr int kLines = 128;  // lines a pixel row

using Intervals = std::vector<std::pair<double, double>>;

struct Region {
  int width = 0, height = 0;
  std::vector<Intervals> lines;  // height * kLines, each sorted and disjoint
  Region(int w, int h) : width(w), height(h), lines(static_cast<std::size_t>(h * kLines)) {}
  static double line_y(int i) { return (i + 0.5) / kLines; }
};

Intervals merged(Intervals v) {
  std::sort(v.begin(), v.end());
  Intervals out;
  for (const auto& iv : v) {
    if (!(iv.second > iv.first)) continue;
    if (!out.empty() && iv.first <= out.back().second) {
      out.back().second = std::max(out.back().second, iv.second);
    } else {
      out.push_back(iv);
    }
  }
  return out;
}

// Closed loops filled by the alternate rule: at each line the loops' crossings, sorted, pair up.
Region alternate(int w, int h, const std::vector<std::vector<Point>>& loops) {
  Region r(w, h);
  std::vector<std::vector<double>> crossings(r.lines.size());
  for (const auto& loop : loops) {
    for (std::size_t k = 0; k < loop.size(); ++k) {
      const Point a = loop[k], b = loop[(k + 1) % loop.size()];
      if (a.y == b.y) continue;
      const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
      const int first = std::max(0, static_cast<int>(std::ceil(y0 * kLines - 0.5)));
      const int last = std::min(static_cast<int>(r.lines.size()) - 1, static_cast<int>(std::ceil(y1 * kLines - 0.5)) - 1);
      for (int i = first; i <= last; ++i) {
        const double y = Region::line_y(i);
        crossings[i].push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
      }
    }
  }
  for (std::size_t i = 0; i < crossings.size(); ++i) {
    std::sort(crossings[i].begin(), crossings[i].end());
    Intervals v;
    for (std::size_t k = 0; k + 1 < crossings[i].size(); k += 2) v.emplace_back(crossings[i][k], crossings[i][k + 1]);
    r.lines[i] = merged(std::move(v));
  }
  return r;
}

// Convex pieces, united.
Region united(int w, int h, const std::vector<std::vector<Point>>& pieces) {
  Region r(w, h);
  for (const auto& piece : pieces) {
    double y0 = 1e300, y1 = -1e300;
    for (const Point& p : piece) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    const int first = std::max(0, static_cast<int>(std::ceil(y0 * kLines - 0.5)));
    const int last = std::min(static_cast<int>(r.lines.size()) - 1, static_cast<int>(std::floor(y1 * kLines - 0.5)));
    for (int i = first; i <= last; ++i) {
      const double y = Region::line_y(i);
      double left = 1e300, right = -1e300;
      for (std::size_t k = 0; k < piece.size(); ++k) {
        const Point a = piece[k], b = piece[(k + 1) % piece.size()];
        if ((a.y <= y && b.y >= y) || (b.y <= y && a.y >= y)) {
          const double x = a.y == b.y ? a.x : a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
          left = std::min({left, x, a.y == b.y ? b.x : x}), right = std::max({right, x, a.y == b.y ? b.x : x});
        }
      }
      if (right > left) r.lines[i].emplace_back(left, right);
    }
  }
  for (auto& line : r.lines) line = merged(std::move(line));
  return r;
}

Region intersected(const Region& a, const Region& b) {
  Region r(a.width, a.height);
  for (std::size_t i = 0; i < r.lines.size(); ++i) {
    for (const auto& p : a.lines[i])
      for (const auto& q : b.lines[i]) {
        const double l = std::max(p.first, q.first), h = std::min(p.second, q.second);
        if (h > l) r.lines[i].emplace_back(l, h);
      }
  }
  return r;
}

// Each pixel's covered part, 0 to 1.
std::vector<double> coverage(const Region& r) {
  std::vector<double> c(static_cast<std::size_t>(r.width * r.height), 0.0);
  for (std::size_t i = 0; i < r.lines.size(); ++i) {
    const int row = static_cast<int>(i) / kLines;
    for (const auto& [l, h] : r.lines[i]) {
      const double from = std::max(l, 0.0), to = std::min(h, static_cast<double>(r.width));
      for (int x = static_cast<int>(std::floor(from)); x < to && x < r.width; ++x) {
        const double part = std::min(to, x + 1.0) - std::max(from, static_cast<double>(x));
        if (part > 0) c[static_cast<std::size_t>(row * r.width + x)] += part / kLines;
      }
    }
  }
  return c;
}

// ---- figures as regions --------------------------------------------------------------------

Point to_edges(Point p) { return Point{p.x + 0.5, p.y + 0.5}; }  // world to pixel-edge units

// The pieces of a stroke: a quadrilateral a segment and a corner's wedge (mitred within a
// miter limit of 10, bevelled past it), butt ends.
void stroke_pieces(std::vector<Point> points, double half, bool closed, std::vector<std::vector<Point>>& out) {
  for (Point& p : points) p = to_edges(p);
  const std::size_t n = points.size();
  struct Seg {
    Point a, b, u;
  };
  std::vector<Seg> segs;
  for (std::size_t i = 0; i < (closed ? n : n - 1); ++i) {
    const Point a = points[i], b = points[(i + 1) % n];
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    if (l > 0) segs.push_back(Seg{a, b, Point{(b.x - a.x) / l, (b.y - a.y) / l}});
  }
  for (const Seg& s : segs) {
    const Point nrm{-s.u.y * half, s.u.x * half};
    out.push_back({{s.a.x + nrm.x, s.a.y + nrm.y}, {s.b.x + nrm.x, s.b.y + nrm.y}, {s.b.x - nrm.x, s.b.y - nrm.y},
                   {s.a.x - nrm.x, s.a.y - nrm.y}});
  }
  auto join = [&](const Seg& in, const Seg& o) {
    const double cross = in.u.x * o.u.y - in.u.y * o.u.x, dot = in.u.x * o.u.x + in.u.y * o.u.y;
    if (std::abs(cross) < 1e-12) return;
    const double side = cross < 0 ? half : -half;
    const Point v = o.a;
    const Point p{v.x - in.u.y * side, v.y + in.u.x * side}, q{v.x - o.u.y * side, v.y + o.u.x * side};
    const double reach = side / (1 + dot);
    const Point tip{v.x - (in.u.y + o.u.y) * reach, v.y + (in.u.x + o.u.x) * reach};
    if (1 + dot >= 2.0 / 100.0) {
      out.push_back({v, p, tip, q});
    } else {
      out.push_back({v, p, q});
    }
  };
  for (std::size_t k = 1; k < segs.size(); ++k) join(segs[k - 1], segs[k]);
  if (closed && segs.size() > 1) join(segs.back(), segs.front());
}

std::vector<Point> ellipse_outline(double x, double y, double w, double h, double from, double to, int count) {
  std::vector<Point> out;
  for (int i = 0; i <= count; ++i) {
    const double t = from + (to - from) * i / count;
    out.push_back(Point{x + w / 2 + w / 2 * std::cos(t), y + h / 2 + h / 2 * std::sin(t)});
  }
  return out;
}

std::vector<Point> shifted(std::vector<Point> v) {
  for (Point& p : v) p = to_edges(p);
  return v;
}

// Dashes along a polyline (lengths in device units), each stroked as an open polyline.
void dash_pieces(const std::vector<Point>& points, double half, const std::vector<double>& pattern,
                 std::vector<std::vector<Point>>& out) {
  std::size_t entry = 0;
  double left = pattern[0];
  bool on = true;
  std::vector<Point> dash{points[0]};
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Point a = points[i], b = points[i + 1];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    double along = 0;
    while (length - along > left) {
      along += left;
      const Point p{a.x + (b.x - a.x) * along / length, a.y + (b.y - a.y) * along / length};
      if (on) {
        dash.push_back(p);
        stroke_pieces(dash, half, false, out);
      }
      dash.assign(1, p);
      on = !on;
      entry = (entry + 1) % pattern.size();
      left = pattern[entry];
    }
    left -= length - along;
    if (on) dash.push_back(b);
  }
  if (on && dash.size() > 1) stroke_pieces(dash, half, false, out);
}

// ---- the table -----------------------------------------------------------------------------

constexpr int kTile = 40;

struct Figure {
  std::string kind;
  std::function<void(Graphics&)> draw;
  std::function<std::vector<double>()> exact;  // each pixel's covered part, 0 to 1
};

Region stroke_region(std::vector<Point> points, double width, bool closed) {
  std::vector<std::vector<Point>> pieces;
  stroke_pieces(std::move(points), width / 2, closed, pieces);
  return united(kTile, kTile, pieces);
}

Region ellipse_stroke_region(double x, double y, double w, double h, double width) {
  std::vector<Point> ring = ellipse_outline(x, y, w, h, 0, 2 * M_PI, 4096);
  ring.pop_back();
  return stroke_region(ring, width, true);
}

std::vector<Figure> figures() {
  std::vector<Figure> out;
  auto add = [&](std::string kind, std::function<void(Graphics&)> draw, std::function<Region()> truth) {
    out.push_back(Figure{std::move(kind), std::move(draw), [truth] { return coverage(truth()); }});
  };
  auto add_exact = [&](std::string kind, std::function<void(Graphics&)> draw,
                       std::function<std::vector<double>()> exact) {
    out.push_back(Figure{std::move(kind), std::move(draw), std::move(exact)});
  };
  // Lines at many angles and widths (a width of 0 is one device pixel).
  for (int i = 0; i < 6; ++i) {
    const double a = 0.13 + i * 0.53, width = std::vector<double>{0, 0.6, 1, 2.3, 1.5, 3}[i];
    const Point p{20 + 16 * std::cos(a), 20.3 + 16 * std::sin(a)}, q{20.1 - 15 * std::cos(a), 19.7 - 15 * std::sin(a)};
    add("lines", [=](Graphics& g) { g.draw_line(GraphicsPen(kWhite, width), p.x, p.y, q.x, q.y); },
        [=] { return stroke_region({p, q}, width == 0 ? 1 : width, false); });
  }
  // Corners from square to very sharp, mitred and past the miter limit bevelled.
  for (const double degrees : {90.0, 30.0, 14.0, 9.0, 5.0, 3.0}) {
    const double t = degrees * M_PI / 180;
    const std::vector<Point> v = {{3.3, 30.2}, {33.7, 30.2 - 2}, {33.7 - 30 * std::cos(t), 28.2 - 30 * std::sin(t)}};
    for (const double width : {1.0, 3.0})
      add("corners", [=](Graphics& g) { g.draw_lines(GraphicsPen(kWhite, width), v); },
          [=] { return stroke_region(v, width, false); });
  }
  // Segments short against the pen, a line crossing itself, a line turning straight back.
  {
    const std::vector<Point> zig = {{8.2, 20.1}, {9.7, 22.3}, {11.1, 19.4}, {12.8, 22.6}, {14.1, 19.9}, {30.4, 21.3}};
    add("short segments", [=](Graphics& g) { g.draw_lines(GraphicsPen(kWhite, 3), zig); },
        [=] { return stroke_region(zig, 3, false); });
    const std::vector<Point> eight = {{5.3, 5.2}, {34.6, 33.9}, {34.2, 6.1}, {5.7, 34.4}, {20.2, 3.1}};
    add("self-crossing lines", [=](Graphics& g) { g.draw_lines(GraphicsPen(kWhite, 1.5), eight); },
        [=] { return stroke_region(eight, 1.5, false); });
    const std::vector<Point> loop = {{5.3, 20.2}, {30.6, 21.4}, {28.2, 14.1}, {22.7, 27.9}, {19.9, 9.4}};
    add("self-crossing lines", [=](Graphics& g) { g.draw_polygon(GraphicsPen(kWhite, 2.5), loop); },
        [=] { return stroke_region(loop, 2.5, true); });
  }
  // Rectangles outlined and filled.
  add("rectangles", [](Graphics& g) { g.draw_rectangle(GraphicsPen(kWhite, 1.3), 5.3, 6.8, 27.1, 20.4); },
      [] { return stroke_region({{5.3, 6.8}, {32.4, 6.8}, {32.4, 27.2}, {5.3, 27.2}}, 1.3, true); });
  add("rectangles", [](Graphics& g) { g.fill_rectangle(SolidBrush{kWhite}, 5.3, 6.8, 27.1, 20.4); },
      [] { return alternate(kTile, kTile, {shifted({{5.3, 6.8}, {32.4, 6.8}, {32.4, 27.2}, {5.3, 27.2}})}); });
  // Polygons: convex, concave, crossing, and loops that overlap without crossing.
  auto polygon = [&](std::string kind, std::vector<Point> p) {
    add(kind, [=](Graphics& g) { g.fill_polygon(SolidBrush{kWhite}, p); },
        [=] { return alternate(kTile, kTile, {shifted(p)}); });
  };
  polygon("convex polygons", {{5.2, 10.3}, {25.7, 4.1}, {36.4, 20.8}, {20.3, 35.6}, {4.9, 28.1}});
  polygon("convex polygons", {{10.2, 10.3}, {11.1, 30.4}, {30.9, 20.2}});
  polygon("concave polygons", {{5.3, 5.1}, {35.2, 20.6}, {5.8, 35.4}, {15.1, 20.3}});
  polygon("concave polygons", {{3.3, 3.1}, {36.2, 3.6}, {36.8, 36.4}, {20.1, 10.3}, {3.8, 36.1}});
  polygon("crossing polygons", {{5.3, 5.1}, {35.2, 34.6}, {35.8, 5.4}, {5.1, 35.3}});  // a bow tie
  {
    std::vector<Point> star;
    for (int k = 0; k < 5; ++k) {
      const double t = -M_PI / 2 + k * 4 * M_PI / 5;
      star.push_back(Point{20.2 + 17 * std::cos(t), 20.6 + 17 * std::sin(t)});
    }
    polygon("crossing polygons", star);
  }
  // A keyhole: the hole wound the same way as the outside, joined by a slit.
  polygon("overlapping loops",
          {{4.2, 4.3}, {35.6, 4.3}, {35.6, 35.1}, {4.2, 35.1}, {4.2, 20.2}, {12.3, 20.2}, {12.3, 12.4}, {27.1, 12.4},
           {27.1, 27.6}, {12.3, 27.6}, {12.3, 20.2}, {4.2, 20.2}});
  // A square traced twice: every point is inside twice, so nothing is filled.
  polygon("overlapping loops", {{5.3, 5.2}, {30.1, 5.2}, {30.1, 30.7}, {5.3, 30.7}, {5.3, 5.2}, {30.1, 5.2},
                                {30.1, 30.7}, {5.3, 30.7}});
  // Filled circles and ellipses, small and large.
  for (const double r : {1.0, 1.5, 2.5, 4.0, 12.0}) {
    const double x = 20.23 - r, y = 19.61 - r;
    add(r < 3 ? "small circles" : "filled ellipses",
        [=](Graphics& g) { g.fill_ellipse(SolidBrush{kWhite}, x, y, 2 * r, 2 * r); },
        [=] { return alternate(kTile, kTile, {shifted(ellipse_outline(x, y, 2 * r, 2 * r, 0, 2 * M_PI, 4096))}); });
  }
  for (const auto& size : {std::pair{30.0, 4.0}, std::pair{21.0, 9.0}}) {
    const double w = size.first, h = size.second;
    add("filled ellipses", [=](Graphics& g) { g.fill_ellipse(SolidBrush{kWhite}, 4.7, 15.3, w, h); },
        [=] { return alternate(kTile, kTile, {shifted(ellipse_outline(4.7, 15.3, w, h, 0, 2 * M_PI, 4096))}); });
  }
  // Outlines of circles and of flat ellipses.
  for (const auto& c : {std::pair{2.0, 1.0}, std::pair{6.0, 1.0}, std::pair{13.0, 2.0}}) {
    const double r = c.first, width = c.second;
    const double x = 20.31 - r, y = 19.72 - r;
    add("circle outlines", [=](Graphics& g) { g.draw_ellipse(GraphicsPen(kWhite, width), x, y, 2 * r, 2 * r); },
        [=] { return ellipse_stroke_region(x, y, 2 * r, 2 * r, width); });
  }
  for (const auto& e : {std::tuple{30.0, 4.0, 1.0}, std::tuple{30.0, 4.0, 2.0}, std::tuple{24.0, 9.0, 1.5}}) {
    const double w = std::get<0>(e), h = std::get<1>(e), width = std::get<2>(e);
    add("flat ellipse outlines", [=](Graphics& g) { g.draw_ellipse(GraphicsPen(kWhite, width), 4.7, 15.3, w, h); },
        [=] { return ellipse_stroke_region(4.7, 15.3, w, h, width); });
  }
  // Convex outlines whose pen is wide against their sides: the inner sides miss each other at
  // the corners (the hole shrinks or is gone), and a corner sharper than the miter limit.
  add("thick outlines", [](Graphics& g) { g.draw_rectangle(GraphicsPen(kWhite, 3), 15.3, 16.8, 2.1, 1.7); },
      [] { return stroke_region({{15.3, 16.8}, {17.4, 16.8}, {17.4, 18.5}, {15.3, 18.5}}, 3, true); });
  {
    const std::vector<Point> sliver = {{4.2, 20.3}, {35.1, 17.6}, {35.4, 21.9}};
    add("thick outlines", [=](Graphics& g) { g.draw_polygon(GraphicsPen(kWhite, 2), sliver); },
        [=] { return stroke_region(sliver, 2, true); });
    // A corner cut off by a side far shorter than the pen: the hole stays.
    const std::vector<Point> cut_corner = {{6.2, 8.1}, {30.4, 8.1}, {30.4, 27.3}, {6.6, 27.3}, {6.2, 26.9}};
    add("thick outlines", [=](Graphics& g) { g.draw_polygon(GraphicsPen(kWhite, 2), cut_corner); },
        [=] { return stroke_region(cut_corner, 2, true); });
  }
  // Arcs.
  add("arcs", [](Graphics& g) { g.draw_arc(GraphicsPen(kWhite, 1.5), 3.3, 4.1, 32, 32, 200, 140); },
      [] {
        const double t0 = 200 * M_PI / 180;
        return stroke_region(ellipse_outline(3.3, 4.1, 32, 32, t0, t0 + 140 * M_PI / 180, 2048), 1.5, false);
      });
  // Dashes along a line and through a corner.
  {
    const std::vector<double> pattern = {3, 2};
    const std::vector<Point> line = {{3.2, 5.3}, {36.7, 33.1}};
    const std::vector<Point> corner = {{3.4, 30.3}, {20.2, 8.1}, {24.7, 33.6}};
    for (const auto& d : {std::pair{line, 1.5}, std::pair{corner, 2.0}}) {
      const std::vector<Point> points = d.first;
      const double width = d.second;
      add("dashes",
          [=](Graphics& g) {
            GraphicsPen pen(kWhite, width);
            pen.set_dash_array(pattern);
            pen.set_dash_style(DashStyle::Custom);
            g.draw_lines(pen, points);
          },
          [=] {
            std::vector<std::vector<Point>> pieces;
            std::vector<double> lengths;
            for (double l : pattern) lengths.push_back(l * width);
            dash_pieces(points, width / 2, lengths, pieces);
            return united(kTile, kTile, pieces);
          });
    }
  }
  // Figures along the edge of a clip: a line on it, a fill that shares it.
  {
    auto clipped = [](std::function<void(Graphics&)> draw) {
      return [=](Graphics& g) {
        GraphicsPath box;
        box.add_rectangle(6.3, 7.1, 25.4, 24.2);
        g.set_clip(box);
        draw(g);
      };
    };
    const Region clip = alternate(kTile, kTile, {shifted({{6.3, 7.1}, {31.7, 7.1}, {31.7, 31.3}, {6.3, 31.3}})});
    add("along a clip edge", clipped([](Graphics& g) { g.draw_line(GraphicsPen(kWhite, 1), 6.3, 3, 6.3, 36); }),
        [=] { return intersected(stroke_region({{6.3, 3}, {6.3, 36}}, 1, false), clip); });
    add("along a clip edge",
        clipped([](Graphics& g) { g.fill_rectangle(SolidBrush{kWhite}, 2.1, 7.1, 20.3, 15.2); }),
        [=] {
          return intersected(alternate(kTile, kTile, {shifted({{2.1, 7.1}, {22.4, 7.1}, {22.4, 22.3}, {2.1, 22.3}})}),
                             clip);
        });
    add("along a clip edge",
        clipped([](Graphics& g) {
          const Point p[] = {{3.1, 31.3}, {31.7, 31.3}, {31.7, 4.2}};
          g.draw_lines(GraphicsPen(kWhite, 2), p);
        }),
        [=] { return intersected(stroke_region({{3.1, 31.3}, {31.7, 31.3}, {31.7, 4.2}}, 2, false), clip); });
  }
  // Figures along the edge of an ellipse clip: cut to the clip's outline (a fill, a line, a
  // fill turned as the attitude's ground is, under the attitude's window of a disc cut by a
  // rectangle) and laid through the clip's coverage (a clear).
  {
    const double ex = 5.3, ey = 4.7, ew = 29.6, eh = 31.2;
    auto in_ellipse = [=](std::function<void(Graphics&)> draw) {
      return [=](Graphics& g) {
        GraphicsPath ellipse;
        ellipse.add_ellipse(ex, ey, ew, eh);
        g.set_clip(ellipse);
        draw(g);
      };
    };
    const Region ellipse = alternate(kTile, kTile, {shifted(ellipse_outline(ex, ey, ew, eh, 0, 2 * M_PI, 4096))});
    add("along an ellipse clip",
        in_ellipse([](Graphics& g) { g.fill_rectangle(SolidBrush{kWhite}, 2.1, 12.3, 20.4, 16.2); }),
        [=] {
          return intersected(alternate(kTile, kTile, {shifted({{2.1, 12.3}, {22.5, 12.3}, {22.5, 28.5}, {2.1, 28.5}})}),
                             ellipse);
        });
    add("along an ellipse clip",
        in_ellipse([](Graphics& g) { g.draw_line(GraphicsPen(kWhite, 1.5), 1.7, 9.2, 38.4, 25.9); }),
        [=] { return intersected(stroke_region({{1.7, 9.2}, {38.4, 25.9}}, 1.5, false), ellipse); });
    add("along an ellipse clip", in_ellipse([](Graphics& g) { g.clear(kWhite); }), [=] { return ellipse; });
    // The window: a disc (under a scale, as the displays draw) cut by a rectangle; the ground
    // turned about the window's centre.
    const double scale = 0.99, degrees = 17;
    auto device = [=](Point p) { return Point{p.x * scale, p.y * scale}; };
    auto turned = [=](Point p) {
      const double t = degrees * M_PI / 180;
      return device(Point{20 + p.x * std::cos(t) - p.y * std::sin(t), 20 + p.x * std::sin(t) + p.y * std::cos(t)});
    };
    add("along an ellipse clip",
        [=](Graphics& g) {
          g.scale_transform(scale, scale);
          GraphicsPath disc, cut;
          disc.add_ellipse(3.1, 2.6, 34.2, 34.2);
          cut.add_rectangle(5.4, 1.5, 29.3, 37.1);
          g.set_clip(disc);
          g.set_clip(cut, CombineMode::Intersect);
          g.translate_transform(20, 20);
          g.rotate_transform(degrees);
          g.fill_rectangle(SolidBrush{kWhite}, -40, 3.3, 80, 40);
        },
        [=] {
          std::vector<Point> disc = ellipse_outline(3.1, 2.6, 34.2, 34.2, 0, 2 * M_PI, 4096);
          disc.pop_back();
          for (Point& p : disc) p = device(p);
          std::vector<Point> cut = {{5.4, 1.5}, {34.7, 1.5}, {34.7, 38.6}, {5.4, 38.6}};
          for (Point& p : cut) p = device(p);
          std::vector<Point> ground = {{-40, 3.3}, {40, 3.3}, {40, 43.3}, {-40, 43.3}};
          for (Point& p : ground) p = turned(p);
          return intersected(intersected(alternate(kTile, kTile, {shifted(disc)}), alternate(kTile, kTile, {shifted(cut)})),
                             alternate(kTile, kTile, {shifted(ground)}));
        });
  }
  // Texts across the edge of a clip, each drawn for the first time: each pixel is the text's
  // own (Cairo's glyphs, drawn without a clip) taken by the part of it the clip covers.
  {
    const GraphicsFont font("Arial", 9);
    struct Crossing {
      const char* text;
      Point at;
      bool ellipse;
      double x, y, width, height;  // the clip's figure
    };
    const Crossing crossings[] = {
        {"7315", {3.4, 8.2}, false, 2.3, 14.37, 35.1, 20.2},   // across the top edge
        {"26", {1.2, 21.6}, false, 10.61, 3.3, 25.4, 33.2},    // across the left edge
        {"T-48", {16.3, 13.1}, true, -8.6, -5.3, 41.2, 36.9},  // across an ellipse's edge
        {"D118", {11, 20.3}, false, 11.4, 3.3, 25.2, 33.1},     // its first origin halfway
        // Too long to keep as a mask: across the bottom edge.
        {"FL350 STEP AT 40W", {2.2, 24.9}, false, 5.3, 3.4, 30.77, 27.87},
    };
    for (const Crossing& c : crossings) {
      auto clip_path = [c] {
        GraphicsPath path;
        if (c.ellipse) {
          path.add_ellipse(c.x, c.y, c.width, c.height);
        } else {
          path.add_rectangle(c.x, c.y, c.width, c.height);
        }
        return path;
      };
      add_exact("text at a clip edge",
          [=](Graphics& g) {
            g.set_text_rendering_hint(TextRenderingHint::AntiAlias);
            g.set_clip(clip_path());
            g.draw_string(c.text, font, c.at, StringFormat{}, SolidBrush{kWhite});
          },
          [=] {
            // The text without a clip, drawn by Cairo alone (without area smoothing).
            Surface plain(kTile, kTile, kBlack);
            Graphics g(plain);
            g.set_smoothing_mode(SmoothingMode::AntiAlias);
            g.set_text_rendering_hint(TextRenderingHint::AntiAlias);
            g.draw_string(c.text, font, c.at, StringFormat{}, SolidBrush{kWhite});
            const std::vector<Point> outline =
                c.ellipse ? ellipse_outline(c.x, c.y, c.width, c.height, 0, 2 * M_PI, 4096)
                          : std::vector<Point>{{c.x, c.y}, {c.x + c.width, c.y}, {c.x + c.width, c.y + c.height},
                                               {c.x, c.y + c.height}};
            std::vector<double> covered = coverage(alternate(kTile, kTile, {shifted(outline)}));
            for (int y = 0; y < kTile; ++y)
              for (int x = 0; x < kTile; ++x) covered[static_cast<std::size_t>(y * kTile + x)] *= plain.pixel(x, y).r / 255.0;
            return covered;
          });
    }
  }
  return out;
}

struct Errors {
  double max = 0, sum = 0;
  int count = 0;
};

// Each figure painted by area on its own tile against its exact coverage, as levels of 255:
// the largest and the mean difference over the pixels either has ink on, per kind of figure.
TEST(AreaExactness, EachKindOfFigureWithinAFewLevelsOfItsExactCoverage) {
  std::vector<std::pair<std::string, Errors>> kinds;
  for (const Figure& f : figures()) {
    Surface s(kTile, kTile, kBlack);
    Graphics g(s);
    g.set_smoothing_mode(SmoothingMode::AntiAlias);
    g.set_area_smoothing(true);
    f.draw(g);
    const std::vector<double> exact = f.exact();
    auto it = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == f.kind; });
    if (it == kinds.end()) it = kinds.insert(kinds.end(), {f.kind, Errors{}});
    Errors& e = it->second;
    for (int y = 0; y < kTile; ++y) {
      for (int x = 0; x < kTile; ++x) {
        const double want = exact[static_cast<std::size_t>(y * kTile + x)] * 255, got = s.pixel(x, y).r;
        if (want < 0.5 && got == 0) continue;
        const double error = std::abs(got - want);
        e.max = std::max(e.max, error), e.sum += error, ++e.count;
      }
    }
  }
  // Tight bounds per kind, a level or two above what the converter gives. Curves are cut into
  // chords a twentieth of a pixel from the curve, a clip's ellipse into chords a fiftieth.
  const std::vector<std::pair<std::string, double>> most = {
      {"lines", 2},           {"corners", 2},           {"short segments", 2}, {"self-crossing lines", 2},
      {"rectangles", 2},      {"convex polygons", 2},   {"concave polygons", 2}, {"crossing polygons", 2},
      {"overlapping loops", 2}, {"small circles", 3},   {"filled ellipses", 5}, {"circle outlines", 6},
      {"flat ellipse outlines", 2}, {"thick outlines", 2}, {"arcs", 6},      {"dashes", 2},
      {"along a clip edge", 2}, {"along an ellipse clip", 4}, {"text at a clip edge", 4},
  };
  std::printf("%-24s %8s %8s %8s\n", "figure kind", "max", "mean", "pixels");
  for (const auto& row : kinds) {
    const std::string& kind = row.first;
    const Errors& e = row.second;
    std::printf("%-24s %8.1f %8.2f %8d\n", kind.c_str(), e.max, e.count ? e.sum / e.count : 0.0, e.count);
    const auto bound = std::find_if(most.begin(), most.end(), [&](const auto& m) { return m.first == kind; });
    ASSERT_NE(bound, most.end()) << kind;
    EXPECT_GT(e.count, 0) << kind;
    EXPECT_LE(e.max, bound->second) << kind;
  }
}


// ---- hostile input -------------------------------------------------------------------------
// Each call drawn both ways (by area and by Cairo): it returns at once, touches no memory
// outside the surface, and paints what of the figure lies on the surface.

struct Both {
  Both(int w, int h) : area(w, h, kBlack), cairo(w, h, kBlack), ga(area), gc(cairo) {
    for (Graphics* g : {&ga, &gc}) g->set_smoothing_mode(SmoothingMode::AntiAlias);
    ga.set_area_smoothing(true);
  }
  template <class Draw>
  void draw(Draw d) {
    d(ga);
    d(gc);
  }
  Surface area, cairo;
  Graphics ga, gc;
};

int ink(const Surface& s) {
  int n = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y).r;
  return n;
}

GraphicsPen dashed(double width, std::vector<double> pattern) {
  GraphicsPen pen(kWhite, width);
  pen.set_dash_array(pattern);
  pen.set_dash_style(DashStyle::Custom);
  return pen;
}

TEST(GraphicsHostileInput, CoordinatesAtTheEndsOfTheRangeStayOnTheSurface) {
  {
    // A hairline from far above to the left of the surface: its start was taken as it was.
    Both b(49, 9);
    b.draw([](Graphics& g) {
      EXPECT_EQ(g.draw_line(GraphicsPen(kWhite, 0), 0, -1e300, -39.999999993138928, 0), Status::Ok);
    });
  }
  {
    // Edges whose differences overflow, and one from the end of the range to the surface.
    Both b(2, 14);
    const Point points[] = {{31.5, -1000}, {-1, 0}, {0, 0}, {6.8823043865248901e305, 107.00860391617158},
                            {-1.7976930415222676e308, 0}, {0, 0}, {0, 0}};
    b.draw([&](Graphics& g) { EXPECT_EQ(g.fill_polygon(SolidBrush{kWhite}, points), Status::Ok); });
  }
  {
    // Figures far larger than the surface, cut to it: what shows is what shows of them.
    Both b(40, 40);
    b.draw([](Graphics& g) {
      EXPECT_EQ(g.draw_ellipse(GraphicsPen(kWhite, 1), 0, 32, DBL_MAX, 64), Status::Ok);
      EXPECT_EQ(g.fill_ellipse(SolidBrush{kWhite}, -1e300, -1e300, 1e300, 1e300), Status::Ok);
      EXPECT_EQ(g.draw_arc(GraphicsPen(kWhite, 2), -1e15, 10, 2e15, 2e15, 180, 90), Status::Ok);
      const Point far[] = {{-1e200, 20.2}, {1e200, 20.2}, {1e200, 1e200}};
      EXPECT_EQ(g.draw_lines(GraphicsPen(kWhite, 1), far), Status::Ok);
    });
    // The line covers 0.8 of the row, each way.
    EXPECT_EQ(b.area.pixel(20, 20), rgb(204, 204, 204));
    EXPECT_NEAR(b.cairo.pixel(20, 20).r, 204, 8);
  }
  {
    // A huge rectangle, square or turned, fills the surface.
    Both b(30, 20);
    b.draw([](Graphics& g) {
      g.fill_rectangle(SolidBrush{kWhite}, -1e308, -1e308, DBL_MAX, DBL_MAX);
      g.rotate_transform(30);
      g.fill_rectangle(SolidBrush{0xFF808080u}, -1e300, -1e300, 2e300, 2e300);
    });
    for (const Surface* s : {&b.area, &b.cairo}) EXPECT_EQ(s->pixel(10, 10), rgb(128, 128, 128));
  }
}

TEST(GraphicsHostileInput, DashesEndWhateverTheirLength) {
  // A pen too thin to step along, dashes far shorter than a pixel along long lines and arcs:
  // drawn as a line at the dashes' mean coverage.
  Both thin(40, 40);
  thin.draw([](Graphics& g) { EXPECT_EQ(g.draw_line(dashed(1e-300, {1, 1}), 0, 20, 40, 20), Status::Ok); });
  Both fine(40, 40);
  fine.draw([](Graphics& g) {
    EXPECT_EQ(g.draw_line(dashed(1, {0.001, 0.001}), 0, 0, 1e5, 1e5), Status::Ok);
    EXPECT_EQ(g.draw_line(dashed(1, {0.001, 0.001}), -1e9, 30, 1e9, 30), Status::Ok);
    EXPECT_EQ(g.draw_arc(dashed(1, {0.001, 0.001}), -1e6, 10, 2e6, 2e6, 180, 180), Status::Ok);
  });
  // Half on and half off: about half the ink of a solid line.
  Both half(40, 40), solid(40, 40);
  half.draw([](Graphics& g) { g.draw_line(dashed(1, {0.01, 0.01}), 0, 20, 40, 20); });
  solid.draw([](Graphics& g) { g.draw_line(GraphicsPen(kWhite, 1), 0, 20, 40, 20); });
  EXPECT_NEAR(ink(half.area), ink(solid.area) / 2.0, ink(solid.area) * 0.05);
  EXPECT_GT(ink(fine.area), 40 * 255 / 4);
}

TEST(GraphicsHostileInput, PolygonsOfManyPointsFillInLittleMoreThanTheirPointsTake) {
  std::vector<Point> many;
  for (int i = 0; i < 100000; ++i) {
    const double t = i * 2 * M_PI / 100000, r = 15 + 4 * std::sin(i * 0.7);
    many.push_back(Point{20 + r * std::cos(t), 20 + r * std::sin(t)});
  }
  Both b(40, 40);
  b.draw([&](Graphics& g) {
    EXPECT_EQ(g.fill_polygon(SolidBrush{kWhite}, many), Status::Ok);
    EXPECT_EQ(g.draw_polygon(GraphicsPen(kWhite, 1), many), Status::Ok);
  });
  EXPECT_EQ(b.area.pixel(20, 20), rgb(255, 255, 255));
}

TEST(GraphicsHostileInput, HugeEllipseClipsEnd) {
  Both b(40, 40);
  b.draw([](Graphics& g) {
    GraphicsPath huge;
    huge.add_ellipse(71.76, 0, 1e9, 2.7e298);
    EXPECT_EQ(g.set_clip(huge), Status::Ok);
    g.draw_line(GraphicsPen(kWhite, 1), 0, 10, 40, 10);
    GraphicsPath large;
    large.add_ellipse(-1e30, -1e30, 2e30, 2e30);
    EXPECT_EQ(g.set_clip(large), Status::Ok);
    g.draw_line(GraphicsPen(kWhite, 1), 0, 20, 40, 20);
    g.clear(0xFF000000u);
    g.fill_rectangle(SolidBrush{kWhite}, 5, 5, 10, 10);
  });
  // Inside the large ellipse the figure shows; the first clip lies right of the surface.
  for (const Surface* s : {&b.area, &b.cairo}) EXPECT_EQ(s->pixel(10, 10), rgb(255, 255, 255));
}

}  // namespace
}  // namespace platform::draw
