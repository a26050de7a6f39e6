#include "platform/draw/smooth_raster.h"

#include <algorithm>
#include <cmath>

namespace platform::draw {

namespace {

// Floor and ceiling as whole numbers, of a number held within a billion (not a number: the
// least).
double held(double v) { return v > -1e9 ? (v < 1e9 ? v : 1e9) : -1e9; }
int floor_of(double v) {
  v = held(v);
  const int i = static_cast<int>(v);
  return i - (v < i ? 1 : 0);
}
int ceiling_of(double v) {
  v = held(v);
  const int i = static_cast<int>(v);
  return i + (v > i ? 1 : 0);
}

// A pixel's coverage as a byte, from the summed area (either sign: pieces may wind either way).
std::uint32_t coverage_byte(float cover) {
  return static_cast<std::uint32_t>(std::min(std::abs(cover), 1.0f) * 255.0f + 0.5f);
}

// The point at `t` (0 to 1) from a to b, for any finite a and b: a weighted mean, which cannot
// overflow where a difference would.
Point between(Point a, Point b, double t) { return Point{a.x * (1 - t) + b.x * t, a.y * (1 - t) + b.y * t}; }

// Cuts a closed outline to the side of a line x = at (or y = at) where `keep_below` says
// (Sutherland and Hodgman): the parts beyond it become runs along the line, so that every point
// on this side is inside the outline as often as before. Where an edge crosses the line is
// found from halves of its ends, whose differences stay finite.
void cut_side(const std::vector<Point>& in, std::vector<Point>& out, double at, bool keep_below, bool y_axis) {
  out.clear();
  const std::size_t n = in.size();
  auto along = [&](const Point& p) { return y_axis ? p.y : p.x; };
  auto inside = [&](const Point& p) { return keep_below ? along(p) <= at : along(p) >= at; };
  for (std::size_t i = 0; i < n; ++i) {
    const Point& a = in[i];
    const Point& b = in[i + 1 < n ? i + 1 : 0];
    const bool a_in = inside(a), b_in = inside(b);
    if (a_in) out.push_back(a);
    if (a_in != b_in) {
      const double from = along(a) / 2, to = along(b) / 2;
      Point p = between(a, b, std::clamp((at / 2 - from) / (to - from), 0.0, 1.0));
      (y_axis ? p.y : p.x) = at;
      out.push_back(p);
    }
  }
}

}  // namespace

void cut_to_box(std::vector<Point>& points, double left, double top, double right, double bottom) {
  // The sides some point lies beyond (or that a point that is not a number fails) are cut.
  bool beyond[4] = {};
  for (const Point& p : points) {
    beyond[0] = beyond[0] || !(p.x >= left), beyond[1] = beyond[1] || !(p.x <= right);
    beyond[2] = beyond[2] || !(p.y >= top), beyond[3] = beyond[3] || !(p.y <= bottom);
  }
  thread_local std::vector<Point> other;  // kept between calls: no allocation per figure
  const double at[4] = {left, right, top, bottom};
  for (int side = 0; side < 4; ++side) {
    if (!beyond[side]) continue;
    cut_side(points, other, at[side], side % 2 == 1, side >= 2);
    points.swap(other);
  }
}

namespace {

// Whether `meets` holds for two of the items (each with a box x0, x1, y0, y1) whose boxes
// meet: the items ordered along x, each compared with those before it still open in x.
// Every comparison is counted; past `most` the answer is yes.
template <class Item, class Meets>
bool boxes_sweep(std::vector<Item>& items, std::size_t& compared, std::size_t most, Meets meets) {
  std::sort(items.begin(), items.end(), [](const Item& p, const Item& q) { return p.x0 < q.x0; });
  thread_local std::vector<const Item*> open;
  open.clear();
  for (const Item& e : items) {
    for (std::size_t k = 0; k < open.size();) {
      const Item* o = open[k];
      if (++compared > most) return true;
      if (o->x1 < e.x0) {
        open[k] = open.back();  // left behind in x: let go
        open.pop_back();
        continue;
      }
      ++k;
      if (o->y1 < e.y0 || e.y1 < o->y0) continue;
      if (meets(*o, e)) return true;
    }
    open.push_back(&e);
  }
  return false;
}

}  // namespace

bool may_overlap(std::span<const Point> points, std::span<const std::size_t> ends, bool nested) {
  struct Side {
    double x0, x1, y0, y1;
    Point a, b;
    std::size_t loop, index, count;  // its place in its loop of `count` edges
  };
  // Kept between calls, as every figure that may overlap comes here.
  thread_local std::vector<Side> sides;
  sides.clear();
  std::size_t start = 0;
  for (std::size_t loop = 0; loop < ends.size(); ++loop) {
    const std::size_t end = ends[loop], first = sides.size();
    for (std::size_t i = start; i < end; ++i) {
      const Point a = points[i], b = points[i + 1 < end ? i + 1 : start];
      if (!std::isfinite(a.x) || !std::isfinite(a.y)) return true;
      if (a.x == b.x && a.y == b.y) continue;
      sides.push_back(Side{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), a, b,
                           loop, sides.size() - first, 0});
    }
    for (std::size_t i = first; i < sides.size(); ++i) sides[i].count = sides.size() - first;
    start = end;
  }
  auto side_of = [](Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  // Whether two edges whose boxes meet cross or touch (neighbours: turn straight back).
  auto meet = [&](const Side& o, const Side& e) {
    const bool neighbours = o.loop == e.loop && (o.index + 1 == e.index || e.index + 1 == o.index ||
                                                 (o.index == 0 && e.index + 1 == e.count) ||
                                                 (e.index == 0 && o.index + 1 == o.count));
    const double s1 = side_of(o.a, o.b, e.a), s2 = side_of(o.a, o.b, e.b);
    const double s3 = side_of(e.a, e.b, o.a), s4 = side_of(e.a, e.b, o.b);
    if (!std::isfinite(s1 + s2 + s3 + s4)) return true;
    if (neighbours) {
      // They share a corner; they overlap only where one turns straight back along the other.
      const double cross = (o.b.x - o.a.x) * (e.b.y - e.a.y) - (o.b.y - o.a.y) * (e.b.x - e.a.x);
      const double dot = (o.b.x - o.a.x) * (e.b.x - e.a.x) + (o.b.y - o.a.y) * (e.b.y - e.a.y);
      return cross == 0 && dot < 0;
    }
    return s1 * s2 <= 0 && s3 * s4 <= 0;
  };
  auto boxes_meet = [](const Side& o, const Side& e) {
    return !(o.x1 < e.x0 || e.x1 < o.x0 || o.y1 < e.y0 || e.y1 < o.y0);
  };
  std::size_t compared = 0;
  const std::size_t most = 32 * sides.size() + 4096;
  if (sides.size() <= 24) {
    // Few edges: every two compared, without ordering them.
    for (std::size_t i = 0; i < sides.size(); ++i)
      for (std::size_t j = i + 1; j < sides.size(); ++j)
        if (boxes_meet(sides[i], sides[j]) && meet(sides[i], sides[j])) return true;
  } else if (boxes_sweep(sides, compared, most, [&](const Side& o, const Side& e) { return meet(o, e); })) {
    return true;
  }
  if (nested || ends.size() < 2) return false;
  // No edges meet: two loops overlap only where one lies inside the other, and then so does
  // each of its corners.
  struct Box {
    double x0, x1, y0, y1;
    std::size_t start, end;
  };
  std::vector<Box> boxes;
  start = 0;
  for (const std::size_t end : ends) {
    Box b{1e300, -1e300, 1e300, -1e300, start, end};
    for (std::size_t i = start; i < end; ++i) {
      b.x0 = std::min(b.x0, points[i].x), b.x1 = std::max(b.x1, points[i].x);
      b.y0 = std::min(b.y0, points[i].y), b.y1 = std::max(b.y1, points[i].y);
    }
    if (end > start) boxes.push_back(b);
    start = end;
  }
  auto inside = [&](Point c, const Box& b) {
    bool in = false;
    for (std::size_t i = b.start; i < b.end; ++i) {
      const Point p = points[i], q = points[i + 1 < b.end ? i + 1 : b.start];
      if ((p.y > c.y) != (q.y > c.y) && c.x < p.x + (q.x - p.x) * ((c.y - p.y) / (q.y - p.y))) in = !in;
    }
    return in;
  };
  return boxes_sweep(boxes, compared, most, [&](const Box& o, const Box& b) {
    return inside(points[b.start], o) || inside(points[o.start], b);
  });
}

void cut_by_convex(std::vector<Point>& points, std::span<const Point> convex) {
  const std::size_t m = convex.size();
  if (m < 3) return;
  const double turn = twice_area(convex) >= 0 ? 1 : -1;
  // The outline's box: an edge that leaves all its corners inside leaves the outline whole.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const Point& p : points) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  const Point corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
  thread_local std::vector<Point> other;
  for (std::size_t k = 0; k < m && !points.empty(); ++k) {
    const Point a = convex[k], b = convex[k + 1 < m ? k + 1 : 0];
    if (a.x == b.x && a.y == b.y) continue;
    auto side = [&](const Point& p) { return turn * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)); };
    // Most of a convex outline's edges leave the whole figure on their inner side: its box's
    // corner furthest to the outer side is inside then.
    const bool x_low = turn * (b.y - a.y) < 0, y_low = turn * (b.x - a.x) > 0;
    if (side(corners[(x_low ? 0 : 1) + (y_low ? 0 : 2)]) >= 0) continue;
    if (std::all_of(points.begin(), points.end(), [&](const Point& p) { return side(p) >= 0; })) continue;
    other.clear();
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Point& p = points[i];
      const Point& q = points[i + 1 < n ? i + 1 : 0];
      const double sp = side(p), sq = side(q);
      if (sp >= 0) other.push_back(p);
      if ((sp >= 0) != (sq >= 0)) other.push_back(between(p, q, std::clamp(sp / (sp - sq), 0.0, 1.0)));
    }
    points.swap(other);
  }
}

double twice_area(std::span<const Point> points) {
  double area = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point& p = points[i];
    const Point& q = points[i + 1 < points.size() ? i + 1 : 0];
    area += p.x * q.y - q.x * p.y;
  }
  return area;
}

bool SmoothRaster::begin(int left, int top, int right, int bottom, FillRule rule) {
  left_ = left, top_ = top;
  rule_ = rule;
  edges_.clear();
  width_ = std::max(0, right - left), height_ = std::max(0, bottom - top);
  if (width_ == 0 || height_ == 0) return false;
  const std::size_t cells = static_cast<std::size_t>(width_ + 2) * static_cast<std::size_t>(height_);
  if (cells_.size() < cells) cells_.resize(cells, 0.0f);
  first_.assign(static_cast<std::size_t>(height_), width_ + 2);
  last_.assign(static_cast<std::size_t>(height_), -1);
  return true;
}

void SmoothRaster::add_piece(std::span<const Point> points) { add_outline(points, true); }

void SmoothRaster::add_ring(std::span<const Point> outer, std::span<const Point> inner) {
  add_outline(outer, true);
  add_outline(inner, false);
}

void SmoothRaster::add_outline(std::span<const Point> points, bool positive) {
  if (points.size() < 3 || width_ == 0) return;
  // In the window's units, cut to the window and a pixel round it: no edge then spans more
  // than a few thousand pixels, and none is far enough out for its sums to lose the pixel.
  const double right = width_ + 1.0, bottom = height_ + 1.0;
  // Outlines within a few thousand pixels of the window (a NaN is not within) already are
  // such: their edges are laid down from the points as they are, clamped to the window's
  // columns and rows as they go.
  constexpr double kNear = 4096;
  const double x0 = left_ - kNear, y0 = top_ - kNear, x1 = left_ + width_ + kNear, y1 = top_ + height_ + kNear;
  // One pass finds both whether they do and the outline's turn (twice its signed area).
  bool within = true;
  double area = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point& p = points[i];
    const Point& q = points[i + 1 < points.size() ? i + 1 : 0];
    within = within & (p.x >= x0) & (p.x <= x1) & (p.y >= y0) & (p.y <= y1);
    area += p.x * q.y - q.x * p.y;
  }
  std::span<const Point> outline = points;
  Point shift{static_cast<double>(left_), static_cast<double>(top_)};
  if (!within) {
    cut_.clear();
    for (const Point& p : points) {
      const Point q{p.x - left_, p.y - top_};
      if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;  // a point that is nowhere
      cut_.push_back(q);
    }
    cut_to_box(cut_, -1.0, -1.0, right, bottom);
    outline = cut_;
    shift = Point{0, 0};
    area = twice_area(outline);
  }
  const std::size_t n = outline.size();
  if (n < 3) return;
  // Every piece is laid down the same way round, so that pieces meeting along an edge cancel
  // it there and overlapping ones add up (or unite) rather than cancel.
  const bool forward = rule_ == FillRule::Alternate || (area >= 0) == positive;
  auto at = [&](std::size_t k) {
    const Point& p = outline[forward ? k : n - 1 - k];
    return Point{p.x - shift.x, p.y - shift.y};
  };
  const Point first = at(0);
  Point a = first;
  for (std::size_t k = 0; k < n; ++k) {
    const Point b = k + 1 < n ? at(k + 1) : first;
    if (rule_ == FillRule::Sum) {
      add_edge(a.x, a.y, b.x, b.y);
    } else if (a.y != b.y) {
      edges_.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
    }
    a = b;
  }
}

void SmoothRaster::resolve() {
  if (edges_.empty()) return;
  std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  const bool alternate = rule_ == FillRule::Alternate;
  std::size_t next = 0;
  active_.clear();
  // Each edge bounds the figure over runs of bands, as its left side (where the inside begins)
  // or its right: a run is laid down once it ends, so that an edge that bounds the figure all
  // along is laid down once, as a figure summed would lay it.
  runs_.assign(edges_.size(), Run{});
  auto flush = [&](std::size_t i) {
    Run& run = runs_[i];
    const Edge& e = edges_[i];
    if (run.side > 0) add_edge(e.x_at(run.from), run.from, e.x_at(run.to), run.to);
    if (run.side < 0) add_edge(e.x_at(run.to), run.to, e.x_at(run.from), run.from);
    run.side = 0;
  };
  auto mark = [&](std::size_t i, int side, double b0, double b1) {
    Run& run = runs_[i];
    if (side != 0 && run.side == side && run.to == b0) {
      run.to = b1;
      return;
    }
    flush(i);
    if (side != 0) run = Run{b0, b1, side};
  };
  for (int y = std::max(0, floor_of(edges_[0].y0)); y < height_; ++y) {
    const double top = y, bottom = y + 1.0;
    while (next < edges_.size() && edges_[next].y0 < bottom) active_.push_back(next++);
    std::erase_if(active_, [&](std::size_t i) {
      if (edges_[i].y1 > top) return false;
      flush(i);
      return true;
    });
    if (active_.empty()) {
      if (next == edges_.size()) break;
      y = std::max(y, floor_of(edges_[next].y0) - 1);
      continue;
    }
    // The bands: cut at every end of an edge and every crossing of two within the row; a row
    // of very many edges is cut evenly instead, each edge then taken from end to end within
    // a band it ends in.
    bands_.clear();
    bands_.push_back(top);
    bands_.push_back(bottom);
    const std::size_t k = active_.size();
    if (k <= 32) {
      for (const std::size_t i : active_) {
        const Edge& e = edges_[i];
        if (e.y0 > top) bands_.push_back(e.y0);
        if (e.y1 < bottom) bands_.push_back(e.y1);
      }
      for (std::size_t p = 0; p < k; ++p) {
        const Edge& a = edges_[active_[p]];
        for (std::size_t q = p + 1; q < k; ++q) {
          const Edge& b = edges_[active_[q]];
          const double from = std::max({top, a.y0, b.y0}), to = std::min({bottom, a.y1, b.y1});
          if (!(to > from)) continue;
          const double d0 = a.x_at(from) - b.x_at(from), d1 = a.x_at(to) - b.x_at(to);
          if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) bands_.push_back(from + (to - from) * (d0 / (d0 - d1)));
        }
      }
    } else {
      for (int i = 1; i < 8; ++i) bands_.push_back(top + i / 8.0);
    }
    std::sort(bands_.begin(), bands_.end());
    for (std::size_t b = 0; b + 1 < bands_.size(); ++b) {
      const double b0 = bands_[b], b1 = bands_[b + 1];
      if (!(b1 - b0 > 1e-9)) continue;
      const double mid = 0.5 * (b0 + b1);
      order_.clear();
      for (const std::size_t i : active_) {
        const Edge& e = edges_[i];
        if (e.y0 < mid && e.y1 > mid) order_.emplace_back(e.x_at(mid), i);
      }
      std::sort(order_.begin(), order_.end());
      int wind = 0;
      for (const auto& [x, i] : order_) {
        const bool was = alternate ? (wind & 1) != 0 : wind != 0;
        wind += edges_[i].wind;
        const bool is = alternate ? (wind & 1) != 0 : wind != 0;
        mark(i, was == is ? 0 : is ? -1 : 1, b0, b1);
      }
    }
  }
  for (std::size_t i = 0; i < edges_.size(); ++i) flush(i);
  edges_.clear();
}

// An edge in the window's units. The parts left of the window become an edge along its left
// side (everything to its right is inside by as much), and the parts right of it one along a
// line past its right side, where they touch no pixel of it.
void SmoothRaster::add_edge(double x0, double y0, double x1, double y1) {
  if (y0 == y1 || !std::isfinite(x0 + y0 + x1 + y1)) return;
  if (!std::isfinite((x1 - x0) + (y1 - y0))) return;
  const double right = width_;
  // Where the edge crosses the window's sides, in order along it.
  double cuts[4] = {0, 1, 1, 1};
  int count = 1;
  if (x0 != x1) {
    double t_left = (0 - x0) / (x1 - x0), t_right = (right - x0) / (x1 - x0);
    if (t_left > t_right) std::swap(t_left, t_right);
    if (t_left > 0 && t_left < 1) cuts[count++] = t_left;
    if (t_right > 0 && t_right < 1) cuts[count++] = t_right;
  }
  cuts[count++] = 1;
  auto x_at = [&](double t) { return std::clamp(t == 1 ? x1 : x0 + (x1 - x0) * t, 0.0, right); };
  auto y_at = [&](double t) { return t == 1 ? y1 : y0 + (y1 - y0) * t; };
  for (int i = 0; i + 1 < count; ++i) {
    if (cuts[i + 1] <= cuts[i]) continue;
    add_row_edge(x_at(cuts[i]), y_at(cuts[i]), x_at(cuts[i + 1]), y_at(cuts[i + 1]));
  }
}

// An edge within the window's columns, laid down row by row: in each row it crosses, the
// height it spans there goes into the cells it passes, split by how much of each cell lies to
// its right.
void SmoothRaster::add_row_edge(double x0, double y0, double x1, double y1) {
  if (y0 == y1) return;
  double dir = 1;
  if (y0 > y1) std::swap(x0, x1), std::swap(y0, y1), dir = -1;
  const double dxdy = (x1 - x0) / (y1 - y0);
  const double top = std::max(y0, 0.0), bottom = std::min(y1, static_cast<double>(height_));
  if (!(bottom > top)) return;
  // Held within the window's columns (0 when not a number: a slope too steep for a double
  // met at its very end), so that the row by row x below stays there too, where whole parts
  // are found by conversion alone.
  const double start = x0 + (top - y0) * dxdy, width = width_;
  double x = start > 0 ? (start < width ? start : width) : 0.0;
  const int stride = width_ + 2;
  const int last_row = std::min(height_, ceiling_of(bottom));
  for (int y = floor_of(top); y < last_row; ++y) {
    const double dy = std::min(y + 1.0, bottom) - std::max(static_cast<double>(y), top);
    if (dy <= 0) continue;
    const double x_next = std::clamp(x + dxdy * dy, 0.0, width);
    const double d = dy * dir;
    float* row = cells_.data() + static_cast<std::ptrdiff_t>(y) * stride;
    const double xa = std::min(x, x_next), xb = std::max(x, x_next);
    const int ia = static_cast<int>(xa), ib_floor = static_cast<int>(xb);
    const int ib = ib_floor + (xb > ib_floor ? 1 : 0);
    const double xa_floor = ia, xb_ceil = ib;
    first_[y] = std::min(first_[y], ia);
    last_[y] = std::max(last_[y], std::max(ia + 1, ib));
    if (ib <= ia + 1) {
      // Within one cell: the part of the cell right of the edge's middle.
      const double mid = 0.5 * (x + x_next) - xa_floor;
      row[ia] += static_cast<float>(d - d * mid);
      row[ia + 1] += static_cast<float>(d * mid);
    } else {
      const double s = 1.0 / (xb - xa);
      const double fa = xa - xa_floor;
      const double a0 = 0.5 * s * (1 - fa) * (1 - fa);
      const double fb = xb - xb_ceil + 1;
      const double am = 0.5 * s * fb * fb;
      row[ia] += static_cast<float>(d * a0);
      if (ib == ia + 2) {
        row[ia + 1] += static_cast<float>(d * (1 - a0 - am));
      } else {
        const double a1 = s * (1.5 - fa);
        row[ia + 1] += static_cast<float>(d * (a1 - a0));
        for (int i = ia + 2; i < ib - 1; ++i) row[i] += static_cast<float>(d * s);
        const double a2 = a1 + (ib - ia - 3) * s;
        row[ib - 1] += static_cast<float>(d * (1 - a2 - am));
      }
      row[ib] += static_cast<float>(d * am);
    }
    x = x_next;
  }
}

void CoverageMask::find_inner(int left, int top, int right, int bottom) {
  inner_left.assign(static_cast<std::size_t>(height), 0);
  inner_right.assign(static_cast<std::size_t>(height), 0);
  left = std::max(left, 0), top = std::max(top, 0), right = std::min(right, width), bottom = std::min(bottom, height);
  for (int y = top; y < bottom; ++y) {
    const unsigned char* cover = row(y);
    int best_left = 0, best_right = 0;
    for (int x = left; x < right;) {
      if (cover[x] != 255) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < right && cover[x] == 255) ++x;
      if (x - start > best_right - best_left) best_left = start, best_right = x;
    }
    inner_left[y] = best_left, inner_right[y] = best_right;
  }
}

void lay_span(std::uint32_t* row, int from, int to, std::uint32_t m, std::uint32_t source, const CoverageMask* clip,
              int y) {
  if (m == 0 || from >= to) return;
  auto lay = [&](std::uint32_t& pixel, std::uint32_t cover) {
    const std::uint32_t src = cover == 255 ? source : scale_pixel(source, cover);
    const std::uint32_t alpha = src >> 24;
    pixel = alpha == 255 ? src : src + scale_pixel(pixel, 255 - alpha);
  };
  if (clip == nullptr) {
    if (m == 255 && (source >> 24) == 255) {
      std::fill(row + from, row + to, source);
    } else {
      for (int x = from; x < to; ++x) lay(row[x], m);
    }
    return;
  }
  const unsigned char* cover = clip->row(y);
  auto through = [&](int a, int b) {
    for (int x = a; x < b; ++x) {
      const std::uint32_t c = scale_byte(m, cover[x]);
      if (c != 0) lay(row[x], c);
    }
  };
  const int inner_from = std::max(from, clip->inner_left[y]), inner_to = std::min(to, clip->inner_right[y]);
  if (inner_from >= inner_to) {
    through(from, to);
    return;
  }
  through(from, inner_from);
  lay_span(row, inner_from, inner_to, m, source);
  through(inner_to, to);
}

void SmoothRaster::paint(unsigned char* pixels, int stride, std::uint32_t colour, const CoverageMask* clip) {
  paint(pixels, stride, colour, clip, 1.0f);
}

void SmoothRaster::paint(unsigned char* pixels, int stride, std::uint32_t colour, const CoverageMask* clip,
                         float weight) {
  if (width_ == 0 || height_ == 0) return;
  resolve();
  // A weight or a cell that is no number (edges summed from coordinates far beyond the surface)
  // paints nothing rather than a byte of no value.
  if (!(weight >= 0.0f)) weight = 0.0f;
  weight = std::min(weight, 1.0f);
  auto coverage_byte = [weight](float cover) {
    const float c = std::min(std::abs(cover), 1.0f);
    return c >= 0.0f ? static_cast<std::uint32_t>(c * weight * 255.0f + 0.5f) : 0u;
  };
  const std::uint32_t source = premultiplied(colour);
  const int cell_stride = width_ + 2;
  for (int y = 0; y < height_; ++y) {
    const int first = first_[y], last = last_[y];
    if (last < first) continue;
    float* cells = cells_.data() + static_cast<std::ptrdiff_t>(y) * cell_stride;
    auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y + top_) * stride) + left_;
    // The clip's row, moved as the window's pixels are.
    const int surface_y = y + top_;
    float cover = 0;
    const int end = std::min(last, width_ - 1);
    const unsigned char* clip_row = clip != nullptr ? clip->row(surface_y) + left_ : nullptr;
    // Each cell with area starts a run of pixels of one cover, up to the next such cell: a
    // pixel alone is laid here, a longer run as a span.
    for (int x = first; x <= end;) {
      cover += cells[x];
      cells[x] = 0;
      int next = x + 1;
      while (next <= end && cells[next] == 0) ++next;
      const std::uint32_t m = coverage_byte(cover);
      if (m != 0) {
        if (next == x + 1) {
          const std::uint32_t c = clip_row != nullptr ? scale_byte(m, clip_row[x]) : m;
          if (c != 0) {
            const std::uint32_t src = c == 255 ? source : scale_pixel(source, c);
            const std::uint32_t alpha = src >> 24;
            row[x] = alpha == 255 ? src : src + scale_pixel(row[x], 255 - alpha);
          }
        } else {
          lay_span(row - left_, x + left_, next + left_, m, source, clip, surface_y);
        }
      }
      x = next;
    }
    for (int x = std::max(first, end + 1); x <= last; ++x) cells[x] = 0;
    // Past the last edge the cover stays as it is to the window's end.
    const std::uint32_t rest = coverage_byte(cover);
    if (end + 1 < width_ && rest != 0) lay_span(row - left_, end + 1 + left_, width_ + left_, rest, source, clip, surface_y);
  }
}

void SmoothRaster::cover(unsigned char* bytes, int stride, bool take_by) {
  resolve();
  const int cell_stride = width_ + 2;
  // Lays one coverage over a run of the row.
  auto lay = [&](unsigned char* row, int from, int to, std::uint32_t m) {
    if (from >= to || (take_by && m == 255)) return;
    if (!take_by || m == 0) {
      std::fill(row + from, row + to, static_cast<unsigned char>(m));
    } else {
      for (int x = from; x < to; ++x) row[x] = static_cast<unsigned char>(scale_byte(row[x], m));
    }
  };
  for (int y = 0; y < height_; ++y) {
    float* cells = cells_.data() + static_cast<std::ptrdiff_t>(y) * cell_stride;
    unsigned char* row = bytes + static_cast<std::ptrdiff_t>(y + top_) * stride + left_;
    const int first = std::min(first_[y], width_), last = last_[y];
    // Nothing before the first cell an edge touched; past the last, the cover stays.
    lay(row, 0, first, 0);
    float cover = 0;
    const int end = std::min(last, width_ - 1);
    for (int x = first; x <= end; ++x) {
      cover += cells[x];
      cells[x] = 0;
      lay(row, x, x + 1, coverage_byte(cover));
    }
    for (int x = std::max(first, end + 1); x <= last; ++x) cells[x] = 0;
    lay(row, std::max(first, end + 1), width_, coverage_byte(cover));
  }
}

}  // namespace platform::draw
