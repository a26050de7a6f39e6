// The GDI+-style graphics object on a Cairo context of its own over the surface's memory.
#include "platform/draw/graphics.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <utility>

#include "platform/draw/smooth_raster.h"
#include "platform/draw/surface_data.h"
#include "runtime/strings.h"

namespace platform::draw {

namespace {

template <class... T>
bool finite(T... v) {
  return (std::isfinite(v) && ...);
}

Point operator+(Point a, Point b) { return Point{a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return Point{a.x - b.x, a.y - b.y}; }

bool finite_points(std::span<const Point> points) {
  return std::all_of(points.begin(), points.end(), [](const Point& p) { return finite(p.x, p.y); });
}

void set_argb(cairo_t* cr, Argb c) {
  cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0,
                        (c >> 24) / 255.0);
}

// Well-formed UTF-8 only: Cairo refuses anything else, and a refused text would leave its
// context unusable for the rest of the frame.
bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int more = 0;
    std::uint32_t code = 0, least = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1, code = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, code = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, code = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (i + more >= s.size()) return false;
    for (int k = 1; k <= more; ++k) {
      const auto n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) return false;
      code = (code << 6) | (n & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

// Whether fontconfig has the family itself, rather than a stand-in for it.
bool family_installed(const std::string& family) {
  if (family.empty()) return false;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  bool found = false;
  if (match) {
    FcChar8* name = nullptr;
    for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      found = runtime::iequals(reinterpret_cast<const char*>(name), family);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

struct ClipPart {
  std::shared_ptr<cairo_path_t> path;  // device pixels
  cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
  // A part of one ellipse or one rectangle is convex: its figure, and the transform from the
  // device back to the figure's units.
  bool convex = false;
  bool ellipse = false;
  double x = 0, y = 0, width = 0, height = 0;
  cairo_matrix_t from_device{};
  // An ellipse's outline as Cairo cuts it into straight edges to clip with (device pixels,
  // on Cairo's own grid).
  std::shared_ptr<const std::vector<Point>> edges;
  // The same ellipse cut as figures painted by area cut their own curves (chords a twentieth
  // of a pixel from the curve, their points placed so that the outline keeps the ellipse's
  // area), for the clip's coverage by area: Cairo's chords, their points on the curve, leave
  // out a sliver at each.
  std::shared_ptr<const std::vector<Point>> area_edges;
  // A rectangle's corners on the device; when its sides run square to the device (`square`),
  // its box (left, top, right, bottom) too.
  std::shared_ptr<const std::vector<Point>> corners;
  bool square = false;
  double box[4] = {};

  // Where a device box (its corners in any order of a parallelogram, as a device box is
  // after the transform back) lies against a convex part: wholly inside, wholly outside or
  // across its edge. Outside is only said when no point of the box can be in the figure.
  enum class Reach { Inside, Across, Outside };
  Reach reach(double left, double top, double right, double bottom) const {
    Point c[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (Point& p : c) cairo_matrix_transform_point(&from_device, &p.x, &p.y);
    if (!ellipse) {
      bool inside = true;
      double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
      for (const Point& p : c) {
        inside = inside && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
        x1 = std::min(x1, p.x), x2 = std::max(x2, p.x), y1 = std::min(y1, p.y), y2 = std::max(y2, p.y);
      }
      if (inside) return Reach::Inside;
      return x2 < x || x1 > x + width || y2 < y || y1 > y + height ? Reach::Outside : Reach::Across;
    }
    const double a = width / 2, b = height / 2;
    // A flat ellipse adds no area: nothing shows through it.
    if (!(a > 0 && b > 0)) return Reach::Outside;
    // The box in the units where the ellipse is the unit circle: a convex quadrilateral.
    bool inside = true;
    for (Point& p : c) {
      p = Point{(p.x - x - a) / a, (p.y - y - b) / b};
      inside = inside && p.x * p.x + p.y * p.y <= 1.0;
    }
    if (inside) return Reach::Inside;
    // The nearest point of the quadrilateral to the centre: none of it within the circle
    // (with a margin for rounding) means no overlap.
    double nearest = 1e300;
    int turns = 0;
    for (int i = 0; i < 4; ++i) {
      const Point p = c[i], q = c[(i + 1) % 4];
      const double dx = q.x - p.x, dy = q.y - p.y, length = dx * dx + dy * dy;
      const double t = length > 0 ? std::clamp(-(p.x * dx + p.y * dy) / length, 0.0, 1.0) : 0.0;
      const double nx = p.x + t * dx, ny = p.y + t * dy;
      nearest = std::min(nearest, nx * nx + ny * ny);
      // The side of the edge the centre lies on, for whether the centre is inside.
      const double cross = p.x * dy - p.y * dx;
      turns += cross > 0 ? 1 : cross < 0 ? -1 : 0;
    }
    if (turns == 4 || turns == -4) return Reach::Across;
    return nearest > 1.0 + 1e-9 ? Reach::Outside : Reach::Across;
  }
};

// The corners of a straight-edged outline, as a flattened Cairo path gives them.
std::vector<Point> outline_corners(const cairo_path_t& flat) {
  std::vector<Point> corners;
  for (int i = 0; i < flat.num_data; i += flat.data[i].header.length) {
    const cairo_path_data_t& h = flat.data[i];
    if (h.header.type == CAIRO_PATH_MOVE_TO && !corners.empty()) break;  // the start again, after the close
    if (h.header.type == CAIRO_PATH_MOVE_TO || h.header.type == CAIRO_PATH_LINE_TO)
      corners.push_back(Point{flat.data[i + 1].point.x, flat.data[i + 1].point.y});
  }
  return corners;
}

// The corners of a convex outline that matter within a device rectangle (left, top, right,
// bottom), into `out`: a run of corners that all lie beyond one side of the rectangle is cut
// short to its first and last, whose chord lies beyond that side too. The outline keeps its
// shape within the rectangle, with the very same edges there.
void outline_near(const std::vector<Point>& outline, const double (&side)[4], std::vector<Point>& out) {
  out.clear();
  const std::size_t n = outline.size();
  auto beyond = [&](const Point& p) {
    return (p.x < side[0] ? 1 : 0) | (p.y < side[1] ? 2 : 0) | (p.x > side[2] ? 4 : 0) | (p.y > side[3] ? 8 : 0);
  };
  int run = beyond(outline[0]), next = n > 1 ? beyond(outline[1]) : run;
  out.push_back(outline[0]);
  for (std::size_t i = 1; i < n; ++i) {
    const int here = next;
    next = beyond(outline[i + 1 < n ? i + 1 : 0]);
    if ((run & here & next) != 0) {
      run &= here;  // left out: it and its neighbours lie beyond one side
    } else {
      out.push_back(outline[i]);
      run = here;
    }
  }
}

// Follows a line's directions corner by corner: whether it turns one way only, and by how much
// in all. The whole turns are counted as the direction passes the first one again, so that the
// sum needs one angle at the end rather than one a corner.
class Turning {
 public:
  // The next direction (a segment's, any length). False once the line turns the other way or
  // straight back, or a number is not finite; a direction of no length is passed over.
  bool next(Point d) {
    if (d.x == 0 && d.y == 0) return true;
    if (!have_) {
      first_ = last_ = d;
      have_ = true;
      return std::isfinite(d.x) && std::isfinite(d.y);
    }
    const double turn = cross(last_, d);
    if (!std::isfinite(turn)) return false;
    const int here = turn > 0 ? 1 : turn < 0 ? -1 : 0;
    if (here == 0 && dot(last_, d) < 0) return false;
    if (here != 0 && sign_ != 0 && here != sign_) return false;
    if (here != 0) sign_ = here;
    // Within a corner (less than half a turn) the first direction is passed when it lies
    // after the last direction and not after this one, the way the line turns.
    if (here != 0 && here * cross(last_, first_) > 0 && here * cross(first_, d) >= 0) ++passes_;
    last_ = d;
    return true;
  }
  // Whether the turn in all is `most` at most: without an angle while it is less than a whole
  // turn.
  bool at_most(double most) const {
    if (sign_ == 0) return true;
    if (passes_ == 0 && sign_ * cross(first_, last_) >= 0 && most >= M_PI) return true;  // half a turn at most
    if (passes_ == 0 && most >= 2 * M_PI) return true;
    return std::abs(total()) <= most;
  }
  // The turn from the first direction to the last, in radians, signed the way it turns.
  double total() const {
    if (sign_ == 0) return 0;
    double rest = std::atan2(cross(first_, last_), dot(first_, last_));
    if (rest * sign_ < 0) rest += sign_ * 2 * M_PI;
    return sign_ * 2 * M_PI * passes_ + rest;
  }

  static double cross(Point u, Point w) { return u.x * w.y - u.y * w.x; }
  static double dot(Point u, Point w) { return u.x * w.x + u.y * w.y; }

 private:
  Point first_{}, last_{};
  bool have_ = false;
  int sign_ = 0, passes_ = 0;
};

Rect bounds_of(const std::vector<Point>& device) {
  if (device.empty()) return Rect{};
  double x1 = device[0].x, y1 = device[0].y, x2 = x1, y2 = y1;
  for (const auto& p : device) {
    x1 = std::min(x1, p.x), y1 = std::min(y1, p.y), x2 = std::max(x2, p.x), y2 = std::max(y2, p.y);
  }
  auto whole = [](double v) { return static_cast<int>(std::floor(std::clamp(v, -1e9, 1e9))); };
  return Rect::from_edges(whole(x1), whole(y1), whole(x2) + 1, whole(y2) + 1);
}

std::vector<Point> box_corners(double x, double y, double w, double h) {
  return {Point{x, y}, Point{x + w, y}, Point{x + w, y + h}, Point{x, y + h}};
}

// An ellipse by its box as a closed sub-path of its own. One far larger than the surface, or
// far from it, is given to Cairo as a polygon on the device cut to the surface and a margin
// round it: Cairo's own arcs would take ever more steps, and its fixed-point numbers cannot
// hold such points.
void add_ellipse_to(cairo_t* cr, double x, double y, double w, double h) {
  if (w <= 0 || h <= 0) return;
  constexpr double kFar = 1e5;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const double a = w / 2, b = h / 2, cx = x + a, cy = y + b;
  const double reach = std::hypot(m.xx, m.yx) * a + std::hypot(m.xy, m.yy) * b;
  const Point centre{m.xx * cx + m.xy * cy + m.x0, m.yx * cx + m.yy * cy + m.y0};
  if (!(reach < kFar && std::abs(centre.x) < kFar && std::abs(centre.y) < kFar)) {
    cairo_surface_t* target = cairo_get_target(cr);
    const double margin = 64;
    const double right = cairo_image_surface_get_width(target) + margin;
    const double bottom = cairo_image_surface_get_height(target) + margin;
    std::vector<Point> around;
    constexpr int kCount = 4096;
    for (int i = 0; i < kCount; ++i) {
      const double t = 2 * M_PI * i / kCount, px = cx + a * std::cos(t), py = cy + b * std::sin(t);
      const Point p{m.xx * px + m.xy * py + m.x0, m.yx * px + m.yy * py + m.y0};
      if (std::isfinite(p.x) && std::isfinite(p.y)) around.push_back(p);
    }
    cut_to_box(around, -margin, -margin, right, bottom);
    if (around.size() < 3) return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_sub_path(cr);
    for (const Point& p : around) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
    cairo_restore(cr);
    return;
  }
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void add_lines_to(cairo_t* cr, std::span<const Point> points, bool closed) {
  cairo_move_to(cr, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  if (closed) cairo_close_path(cr);
}

// A dash pattern's period (its lengths summed) and the part of it inked: an odd pattern is on
// and off by turns over two periods, inked half the time.
struct DashPeriod {
  double period = 0, inked = 0;
};
DashPeriod dash_period(const std::vector<double>& pattern) {
  DashPeriod d;
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    d.period += pattern[k];
    if (k % 2 == 0) d.inked += pattern[k];
  }
  if (pattern.size() % 2 == 1) d.inked = d.period / 2;
  return d;
}

// The pen's width, caps, joins and dashes for a stroke of the path built. A zero width is a
// hairline: one device pixel, whatever the transform.
// The widest pen stroked on the device, in pixels. Cairo builds a pen's outline from as many
// sides as its width needs, and a pen 1e13 pixels wide took gigabytes. A path stroked lies within
// a pen's reach of the surface, and the surface itself is a few thousand pixels at most: a
// wider pen inks what this one does, but at a joint past its miter limit.
constexpr double kWidestDevicePen = 1e6;

// The largest scale of the transform `m` along either axis.
double largest_scale(const cairo_matrix_t& m) {
  return std::sqrt(std::max(m.xx * m.xx + m.yx * m.yx, m.xy * m.xy + m.yy * m.yy));
}

double set_stroke_style(cairo_t* cr, const GraphicsPen& pen) {
  double width = pen.width();
  if (width == 0) {
    cairo_identity_matrix(cr);
    width = 1;
  }
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const double scale = largest_scale(m);
  cairo_set_line_width(cr, scale > 0 && width * scale > kWidestDevicePen ? kWidestDevicePen / scale : width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  if (pen.dash_style() == DashStyle::Custom) {
    std::vector<double> lengths(pen.dash_array());
    for (double& l : lengths) l *= width;
    cairo_set_dash(cr, lengths.data(), static_cast<int>(lengths.size()), 0);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  return width;
}

// ---- the figure cache ----------------------------------------------------------------------
// A small figure's coverage, drawn once into an alpha mask at one of a few places within a
// pixel, is painted wherever the same figure comes again: one masked paint of a few dozen
// pixels instead of building, stroking and filling its path.

constexpr int kStampSteps = 4;                // places within a pixel, each way
constexpr double kStampGrid = 1024;           // a figure's own points, in parts of a world unit
constexpr double kMostStampPixels = 32;       // a figure's ink at most, each way
constexpr std::size_t kMostStamps = 4096;     // masks kept before they are all dropped
constexpr std::size_t kMostStampPoints = 6;   // the points of a line or polygon
constexpr std::size_t kMostStampText = 16;    // bytes of a text, its end included

enum class StampShape : std::uint8_t { Lines, Polygon, Rectangle, Ellipse, Text };

// Everything that makes a mask what it is; compared and hashed as bytes, so it is cleared
// whole before it is filled.
struct StampKey {
  StampShape shape;
  std::uint8_t stroked, smooth, phase_x, phase_y, count;
  double linear[4];  // the world transform without its translation
  double size;       // the pen's width, or the font's em
  std::uint64_t font;
  std::int32_t geometry[2 * kMostStampPoints];  // the figure's own points about its anchor
  char text[kMostStampText];
  bool operator==(const StampKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

struct StampKeyHash {
  std::size_t operator()(const StampKey& k) const {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(&k), sizeof k));
  }
};

// A mask and where its top-left pixel lies from the whole pixel of the figure's anchor; no
// mask for a figure too large to keep.
struct Stamp {
  cairo_surface_t* mask = nullptr;
  int left = 0, top = 0, width = 0, height = 0;
  bool seen_once = false;  // no mask yet: the figure has come once
};

class StampCache {
 public:
  StampCache() = default;
  StampCache(const StampCache&) = delete;
  StampCache& operator=(const StampCache&) = delete;
  ~StampCache() { clear(); }
  const Stamp* find(const StampKey& key) const {
    const auto it = stamps_.find(key);
    return it == stamps_.end() ? nullptr : &it->second;
  }
  const Stamp& keep(const StampKey& key, Stamp stamp) {
    if (stamps_.size() >= kMostStamps) clear();
    Stamp& kept = stamps_[key];
    if (kept.mask != nullptr) cairo_surface_destroy(kept.mask);
    kept = stamp;
    return kept;
  }

 private:
  void clear() {
    for (auto& entry : stamps_)
      if (entry.second.mask != nullptr) cairo_surface_destroy(entry.second.mask);
    stamps_.clear();
  }
  std::unordered_map<StampKey, Stamp, StampKeyHash> stamps_;
};

// Lays a premultiplied colour through the stamp's mask over an ARGB surface's pixels with the
// mask's top-left pixel at (left, top), rounded as Cairo's own masked painting rounds; what
// lies off the surface is left out. With `clip` (a coverage byte a pixel, the surface's width
// a row), each mask byte is first taken by the clip's coverage there.
void paint_stamp(cairo_surface_t* target, const Stamp& s, int left, int top, std::uint32_t colour,
                 const unsigned char* clip = nullptr) {
  const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
  const int x1 = std::max(left, 0), y1 = std::max(top, 0);
  const int x2 = std::min(left + s.width, width), y2 = std::min(top + s.height, height);
  if (x2 <= x1 || y2 <= y1) return;
  cairo_surface_flush(target);
  unsigned char* pixels = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  const unsigned char* mask = cairo_image_surface_get_data(s.mask);
  const int mask_stride = cairo_image_surface_get_stride(s.mask);
  // One loop for each way: a text's mask is painted for thousands of places in a frame.
  const auto lay = [&]<bool kOpaque, bool kClipped>() {
    for (int y = y1; y < y2; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
      const unsigned char* cover = mask + static_cast<std::ptrdiff_t>(y - top) * mask_stride - left;
      const unsigned char* clip_row = kClipped ? clip + static_cast<std::ptrdiff_t>(y) * width : nullptr;
      for (int x = x1; x < x2; ++x) {
        std::uint32_t m = cover[x];
        if constexpr (kClipped) m = scale_byte(m, clip_row[x]);
        if (m == 0) continue;
        if (kOpaque && m == 255) {
          row[x] = colour;
          continue;
        }
        const std::uint32_t src = scale_pixel(colour, m);
        row[x] = src + scale_pixel(row[x], 255 - (src >> 24));
      }
    }
  };
  const bool opaque = (colour >> 24) == 255;
  if (opaque) {
    clip != nullptr ? lay.operator()<true, true>() : lay.operator()<true, false>();
  } else {
    clip != nullptr ? lay.operator()<false, true>() : lay.operator()<false, false>();
  }
  cairo_surface_mark_dirty_rectangle(target, x1, y1, x2 - x1, y2 - y1);
}

// Each drawing thread keeps its own masks, for the frames that follow.
StampCache& stamp_cache() {
  thread_local StampCache cache;
  return cache;
}

// The clips a display sets in every frame, kept for the frames that follow: each part as made
// from its figures under its transform, and the device bounds of the parts together. Keys
// hold the parts' paths, so that a path's address names it alone while it is kept.
struct ClipMemo {
  static constexpr std::size_t kMost = 16;
  struct Made {
    cairo_matrix_t world;
    cairo_antialias_t antialias;
    std::vector<GraphicsPath::Figure> figures;
    ClipPart part;
  };
  struct Bounds {
    int width, height;  // the surface's
    std::vector<std::shared_ptr<cairo_path_t>> paths;
    std::vector<cairo_antialias_t> antialias;
    std::optional<Rect> bounds;
  };
  std::vector<Made> made;
  std::vector<Bounds> bounds;
  std::size_t next_made = 0, next_bounds = 0;

  static bool same(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
  }
  static bool same(const std::vector<GraphicsPath::Figure>& a, const std::vector<GraphicsPath::Figure>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& f, const auto& g) {
      return f.ellipse == g.ellipse && f.x == g.x && f.y == g.y && f.width == g.width && f.height == g.height;
    });
  }
  const ClipPart* find_part(const cairo_matrix_t& world, cairo_antialias_t antialias,
                            const std::vector<GraphicsPath::Figure>& figures) const {
    for (const Made& m : made)
      if (m.antialias == antialias && same(m.world, world) && same(m.figures, figures)) return &m.part;
    return nullptr;
  }
  void keep_part(const cairo_matrix_t& world, cairo_antialias_t antialias,
                 const std::vector<GraphicsPath::Figure>& figures, const ClipPart& part) {
    Made m{world, antialias, figures, part};
    if (made.size() < kMost) {
      made.push_back(std::move(m));
    } else {
      made[next_made] = std::move(m);
      next_made = (next_made + 1) % kMost;
    }
  }
  const Bounds* find_bounds(int width, int height, const std::vector<ClipPart>& parts) const {
    for (const Bounds& b : bounds) {
      if (b.width != width || b.height != height || b.paths.size() != parts.size()) continue;
      bool same_parts = true;
      for (std::size_t i = 0; same_parts && i < parts.size(); ++i)
        same_parts = b.paths[i] == parts[i].path && b.antialias[i] == parts[i].antialias;
      if (same_parts) return &b;
    }
    return nullptr;
  }
  void keep_bounds(int width, int height, const std::vector<ClipPart>& parts, std::optional<Rect> found) {
    Bounds b{width, height, {}, {}, found};
    for (const ClipPart& part : parts) {
      b.paths.push_back(part.path);
      b.antialias.push_back(part.antialias);
    }
    if (bounds.size() < kMost) {
      bounds.push_back(std::move(b));
    } else {
      bounds[next_bounds] = std::move(b);
      next_bounds = (next_bounds + 1) % kMost;
    }
  }
};

ClipMemo& clip_memo() {
  thread_local ClipMemo memo;
  return memo;
}

// A text in a font as Cairo lays it out from its start: each glyph's origin along the
// baseline and the whole advance, in world units. Displays draw the same few hundred texts in
// every frame.
struct GlyphRun {
  std::vector<double> origins;
  double advance = 0;
};

const GlyphRun& glyph_run(const GraphicsFont& font, cairo_scaled_font_t* measure, const std::string& text) {
  static constexpr std::size_t kMostRuns = 4096;
  thread_local std::unordered_map<std::string, GlyphRun> runs;
  std::string key = font.family();
  key.push_back('\0');
  key.push_back(font.style() == FontStyle::Bold ? 'B' : 'R');
  const double em = font.em();
  key.append(reinterpret_cast<const char*>(&em), sizeof em);
  key.append(text);
  if (const auto it = runs.find(key); it != runs.end()) return it->second;
  if (runs.size() >= kMostRuns) runs.clear();
  GlyphRun run;
  cairo_text_extents_t te;
  cairo_scaled_font_text_extents(measure, text.c_str(), &te);
  run.advance = te.x_advance;
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(measure, 0, 0, text.c_str(), static_cast<int>(text.size()), &glyphs, &count,
                                       nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
    for (int i = 0; i < count; ++i) run.origins.push_back(glyphs[i].x);
    cairo_glyph_free(glyphs);
  }
  return runs.emplace(std::move(key), std::move(run)).first->second;
}

}  // namespace

// ---- pens, fonts, paths ------------------------------------------------------------------

GraphicsPen::GraphicsPen(Argb colour, double width) : colour_(colour) {
  if (!finite(width) || width < 0) {
    status_ = Status::InvalidParameter;
  } else {
    width_ = width;
  }
}

Status GraphicsPen::set_colour(Argb colour) {
  colour_ = colour;
  return Status::Ok;
}

Status GraphicsPen::set_width(double width) {
  if (!finite(width) || width < 0) return Status::InvalidParameter;
  width_ = width;
  return Status::Ok;
}

Status GraphicsPen::set_dash_array(std::span<const double> lengths) {
  if (lengths.empty()) return Status::InvalidParameter;
  for (double l : lengths)
    if (!finite(l) || l <= 0) return Status::InvalidParameter;
  dashes_.assign(lengths.begin(), lengths.end());
  return Status::Ok;
}

Status GraphicsPen::set_dash_style(DashStyle style) {
  if (style == DashStyle::Solid) {
    style_ = style;
    return Status::Ok;
  }
  if (style != DashStyle::Custom) return Status::NotImplemented;
  if (dashes_.empty()) return Status::InvalidParameter;
  style_ = style;
  return Status::Ok;
}

struct GraphicsFont::Face {
  cairo_font_face_t* face = nullptr;
  cairo_scaled_font_t* measure = nullptr;  // at the em in world units, for advances
  double ascent = 0, line_height = 0;
  Face() = default;
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  ~Face() {
    if (measure) cairo_scaled_font_destroy(measure);
    if (face) cairo_font_face_destroy(face);
  }
};

GraphicsFont::GraphicsFont(std::string_view family, double points, FontStyle style)
    : family_(family), points_(points), style_(style) {
  // Sizes beyond any display's are refused with the rest, as Cairo cannot scale to them.
  if (!finite(points) || points <= 0 || points > 10000) {
    status_ = Status::InvalidParameter;
    return;
  }
  release_font_caches_at_exit();
  std::string drawn = resolve_face_name(family);
  if (!family_installed(drawn)) {
    drawn = family_ = "sans-serif";
    fell_back_ = true;
  }
  auto face = std::make_shared<Face>();
  face->face = cairo_toy_font_face_create(drawn.c_str(), CAIRO_FONT_SLANT_NORMAL,
                                          style == FontStyle::Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_matrix_t font_matrix, ctm;
  cairo_matrix_init_scale(&font_matrix, em(), em());
  cairo_matrix_init_identity(&ctm);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  face->measure = cairo_scaled_font_create(face->face, &font_matrix, &ctm, options);
  cairo_font_options_destroy(options);
  if (cairo_scaled_font_status(face->measure) != CAIRO_STATUS_SUCCESS) {
    status_ = Status::GenericError;
    return;
  }
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(face->measure, &fe);
  face->ascent = fe.ascent;
  face->line_height = fe.height;
  face_ = std::move(face);
}

GraphicsFont::~GraphicsFont() = default;
GraphicsFont::GraphicsFont(const GraphicsFont&) = default;
GraphicsFont& GraphicsFont::operator=(const GraphicsFont&) = default;
double GraphicsFont::line_height() const { return face_ ? face_->line_height : 0; }
double GraphicsFont::ascent() const { return face_ ? face_->ascent : 0; }

Status GraphicsPath::add_rectangle(double x, double y, double width, double height) {
  if (!finite(x, y, width, height) || width < 0 || height < 0) return Status::InvalidParameter;
  figures_.push_back(Figure{false, x, y, width, height});
  return Status::Ok;
}

Status GraphicsPath::add_ellipse(double x, double y, double width, double height) {
  if (!finite(x, y, width, height) || width < 0 || height < 0) return Status::InvalidParameter;
  figures_.push_back(Figure{true, x, y, width, height});
  return Status::Ok;
}

// ---- the graphics object -------------------------------------------------------------------

// A figure as the figure cache takes it: stroked with the pen, or filled without one.
struct StampFigure {
  StampShape shape;
  const GraphicsPen* pen = nullptr;
  std::span<const Point> points{};      // lines and polygons; the first is the anchor
  Point corner{};                       // rectangles and ellipses: their box's, the anchor
  double width = 0, height = 0;
  const GraphicsFont* font = nullptr;   // texts: from the anchor, on their baseline
  cairo_font_face_t* face = nullptr;
  std::string_view text{};
  const std::array<double, 4>* box = nullptr;  // texts: the device box they are laid out in
};

struct Graphics::Data {
  Surface* surface;
  SurfaceData* sd;
  cairo_t* cr;
  cairo_matrix_t world;
  SmoothingMode smoothing = SmoothingMode::Default;
  TextRenderingHint hint = TextRenderingHint::SystemDefault;
  bool figure_cache = false;
  bool area_smoothing = false;
  std::vector<ClipPart> clip;
  bool clip_convex = true;  // every part of the clip is convex
  std::vector<const ClipPart*> crossed;    // the parts a figure being painted crosses
  std::vector<const ClipPart*> all_parts;  // every part, for a figure painted through them all
  // The outlines of crossed parts near the last figures, each for a box somewhat larger than
  // the figure's: the figures that follow at the same place use them again.
  struct NearOutline {
    std::shared_ptr<const std::vector<Point>> outline;  // held, so that its address stays its own
    double side[4] = {};
    std::vector<Point> corners;
  };
  NearOutline near_outlines[4];
  std::size_t next_near = 0;

  // The corners of an ellipse's outline (a part's `edges` or `area_edges`) near a box.
  const std::vector<Point>& near_outline(const std::shared_ptr<const std::vector<Point>>& edges, double left,
                                         double top, double right, double bottom) {
    // One kept for a box much larger (a figure the size of the clip) would give a small
    // figure after it every edge of that box's: it is made again for the smaller box.
    constexpr double kMore = 8;
    for (const NearOutline& n : near_outlines)
      if (n.outline == edges && left >= n.side[0] && top >= n.side[1] && right <= n.side[2] &&
          bottom <= n.side[3] && left - n.side[0] <= 4 * kMore && top - n.side[1] <= 4 * kMore &&
          n.side[2] - right <= 4 * kMore && n.side[3] - bottom <= 4 * kMore)
        return n.corners;
    NearOutline& n = near_outlines[next_near];
    next_near = (next_near + 1) % std::size(near_outlines);
    n.outline = edges;
    n.side[0] = left - kMore, n.side[1] = top - kMore, n.side[2] = right + kMore, n.side[3] = bottom + kMore;
    outline_near(*edges, n.side, n.corners);
    return n.corners;
  }
  std::optional<Rect> clip_bounds;
  struct Saved {
    GraphicsState id;
    cairo_matrix_t world;
    std::vector<ClipPart> clip;
    std::optional<Rect> clip_bounds;
    SmoothingMode smoothing;
    TextRenderingHint hint;
    bool figure_cache;
    bool area_smoothing;
  };
  std::vector<Saved> saved;
  GraphicsState next_state = 1;
  cairo_font_options_t* smooth_text;
  cairo_font_options_t* plain_text;

  Data(Surface& s, SurfaceData& data) : surface(&s), sd(&data), cr(cairo_create(data.surface)) {
    cairo_matrix_init_identity(&world);
    smooth_text = cairo_font_options_create();
    cairo_font_options_set_antialias(smooth_text, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(smooth_text, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(smooth_text, CAIRO_HINT_METRICS_OFF);
    plain_text = cairo_font_options_copy(smooth_text);
    cairo_font_options_set_antialias(plain_text, CAIRO_ANTIALIAS_NONE);
  }
  ~Data() {
    cairo_font_options_destroy(plain_text);
    cairo_font_options_destroy(smooth_text);
    cairo_destroy(cr);
  }
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;

  bool smooth() const { return smoothing == SmoothingMode::HighQuality || smoothing == SmoothingMode::AntiAlias; }
  cairo_antialias_t antialias() const { return smooth() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE; }

  // Starts a figure: the world transform with pixel centres on whole device numbers, a fresh
  // path, the smoothing mode.
  void begin_figure() {
    cairo_matrix_t m, half;
    cairo_matrix_init_translate(&half, 0.5, 0.5);
    cairo_matrix_multiply(&m, &world, &half);
    cairo_set_matrix(cr, &m);
    cairo_new_path(cr);
    cairo_set_antialias(cr, antialias());
  }

  bool plain_text_hint() const {
    return hint == TextRenderingHint::SingleBitPerPixel || hint == TextRenderingHint::SingleBitPerPixelGridFit;
  }

  // Strokes the current path; `segment_device`, when given, is a box from segment_box that
  // holds its ink.
  void stroke(const GraphicsPen& pen, const std::array<double, 4>* segment_device = nullptr) {
    set_stroke_style(cr, pen);
    Argb colour = pen.colour();
    if (pen.dash_style() == DashStyle::Custom) {
      // Cairo walks every dash of the path, wherever it lies: dashes finer than a pixel, or
      // more of them than kMostDashes, are drawn as a solid line at their mean coverage.
      const auto [period, inked] = dash_period(pen.dash_array());
      const double width = pen.width() == 0 ? 1 : pen.width();
      cairo_matrix_t m;
      cairo_get_matrix(cr, &m);
      const double scale = largest_scale(m);
      double length = 0;
      cairo_path_t* flat = cairo_copy_path_flat(cr);
      Point at{}, start{};
      for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t& h = flat->data[i];
        if (h.header.type == CAIRO_PATH_CLOSE_PATH) {
          length += std::hypot(start.x - at.x, start.y - at.y);
          at = start;
          continue;
        }
        const Point p{flat->data[i + 1].point.x, flat->data[i + 1].point.y};
        if (h.header.type == CAIRO_PATH_MOVE_TO) start = p;
        if (h.header.type == CAIRO_PATH_LINE_TO) length += std::hypot(p.x - at.x, p.y - at.y);
        at = p;
      }
      cairo_path_destroy(flat);
      const double device_period = period * width * scale;
      if (!(device_period >= 1) || !(length / (period * width) <= kMostDashes)) {
        cairo_set_dash(cr, nullptr, 0, 0);
        const double alpha = (colour >> 24) * std::clamp(inked / period, 0.0, 1.0);
        colour = (colour & 0x00FFFFFFu) | (static_cast<Argb>(std::lround(alpha)) << 24);
      }
    }
    set_source(colour);
    if (clip.empty() || (segment_device != nullptr && clip_convex && inside_clip(*segment_device))) {
      cairo_stroke(cr);
      return;
    }
    double x1, y1, x2, y2;
    cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
    paint_inside_clip(x1, y1, x2, y2, cairo_stroke);
  }

  void fill(Argb colour) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    set_source(colour);
    if (clip.empty()) {
      cairo_fill(cr);
      return;
    }
    double x1, y1, x2, y2;
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    paint_inside_clip(x1, y1, x2, y2, cairo_fill);
  }

  // The colour to paint with, set only when it changes: a painting's own save and restore
  // leave the context's colour as it was.
  std::optional<Argb> source;
  void set_source(Argb colour) {
    if (source == colour) return;
    set_argb(cr, colour);
    source = colour;
  }

  // How far a pen's ink reaches from its line on the device, its miters included.
  double pen_reach(const GraphicsPen& pen) const {
    return (pen.width() == 0 ? 1 : std::min(pen.width() * stretch(), kWidestDevicePen) * 5) + 2;
  }

  // A line through the world points (closed or not) added to Cairo's path under the figure's
  // transform, as it is while every point lies within a hundred thousand pixels of the
  // surface's corner. Cairo's fixed-point numbers hold a few million pixels at most: beyond,
  // the line is added in device points cut to the surface and `reach` round it, a filled one
  // to the box's sides and a stroked one broken where it leaves the box.
  void add_bounded_lines(std::span<const Point> points, bool closed, bool stroked, double reach) {
    constexpr double kFar = 1e5;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    std::vector<Point> device(points.begin(), points.end());
    bool near = true;
    for (Point& p : device) {
      cairo_matrix_transform_point(&m, &p.x, &p.y);
      near = near && std::abs(p.x) < kFar && std::abs(p.y) < kFar;
    }
    if (near) {
      add_lines_to(cr, points, closed);
      return;
    }
    const double left = -reach, top = -reach;
    const double right = cairo_image_surface_get_width(sd->surface) + reach;
    const double bottom = cairo_image_surface_get_height(sd->surface) + reach;
    std::erase_if(device, [](const Point& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
    cairo_identity_matrix(cr);
    if (!stroked) {
      cut_to_box(device, left, top, right, bottom);
      if (device.size() >= 3) add_lines_to(cr, device, true);
    } else {
      const std::size_t n = device.size();
      bool joined = false;
      for (std::size_t i = 0; n > 1 && i < (closed ? n : n - 1); ++i) {
        Point a = device[i], b = device[(i + 1) % n];
        // The part of the segment within the box, cut side by side: each cut lies on its
        // side exactly, the other coordinate found from halves of the ends (their
        // differences stay finite).
        bool cut_start = false, shows = true;
        auto cut = [&](bool y_axis, double at, bool keep_below) {
          auto along = [&](const Point& p) { return y_axis ? p.y : p.x; };
          auto in = [&](const Point& p) { return keep_below ? along(p) <= at : along(p) >= at; };
          if (!shows) return;
          const bool a_in = in(a), b_in = in(b);
          if (!a_in && !b_in) {
            shows = false;
            return;
          }
          if (a_in && b_in) return;
          const double t = std::clamp((at / 2 - along(a) / 2) / (along(b) / 2 - along(a) / 2), 0.0, 1.0);
          Point p{a.x * (1 - t) + b.x * t, a.y * (1 - t) + b.y * t};
          (y_axis ? p.y : p.x) = at;
          if (a_in) {
            b = p;
          } else {
            a = p;
            cut_start = true;
          }
        };
        cut(false, left, false);
        cut(false, right, true);
        cut(true, top, false);
        cut(true, bottom, true);
        if (!shows) {
          joined = false;
          continue;
        }
        if (!joined || cut_start) cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        joined = b.x == device[(i + 1) % n].x && b.y == device[(i + 1) % n].y;
      }
    }
    cairo_set_matrix(cr, &m);
  }

  // The transform of a figure's points (as begin_figure sets it) and its inverse.
  cairo_matrix_t figure_matrix() const {
    cairo_matrix_t m, half;
    cairo_matrix_init_translate(&half, 0.5, 0.5);
    cairo_matrix_multiply(&m, &world, &half);
    return m;
  }

  // A device box that holds the one the clip test below finds from Cairo's stroke extents of
  // a straight edge from a to b, half a pen's width each side, found without stroking it: its
  // rectangle's box on the device, grown past Cairo's rounding to its grid, taken back to user
  // space as Cairo gives its extents and on to the device with the pixel for the smoothing.
  // A box inside the clip here means Cairo's is too, and one outside it means Cairo's is.
  // False for an edge of no length.
  bool segment_box(Point a, Point b, double half, std::array<double, 4>& out) const {
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0)) return false;
    const cairo_matrix_t m = figure_matrix();
    cairo_matrix_t inverse = m;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return false;
    const double nx = -dy / length * half, ny = dx / length * half;
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    for (Point c : {Point{a.x + nx, a.y + ny}, Point{a.x - nx, a.y - ny}, Point{b.x + nx, b.y + ny},
                    Point{b.x - nx, b.y - ny}}) {
      cairo_matrix_transform_point(&m, &c.x, &c.y);
      box[0] = std::min(box[0], c.x), box[1] = std::min(box[1], c.y);
      box[2] = std::max(box[2], c.x), box[3] = std::max(box[3], c.y);
    }
    constexpr double kGrid = 1.0 / 64;  // well past Cairo's rounding of points and offsets to 1/256
    double user[4] = {1e300, 1e300, -1e300, -1e300};
    for (Point c : {Point{box[0] - kGrid, box[1] - kGrid}, Point{box[2] + kGrid, box[1] - kGrid},
                    Point{box[0] - kGrid, box[3] + kGrid}, Point{box[2] + kGrid, box[3] + kGrid}}) {
      cairo_matrix_transform_point(&inverse, &c.x, &c.y);
      user[0] = std::min(user[0], c.x), user[1] = std::min(user[1], c.y);
      user[2] = std::max(user[2], c.x), user[3] = std::max(user[3], c.y);
    }
    out = device_box(m, user[0], user[1], user[2], user[3]);
    return true;
  }

  // Whether nothing painted within the device box can show through the clip: the box, with
  // the two pixels more that painting it through the clip allows, lies outside a part.
  bool surely_hidden(const std::array<double, 4>& device) const {
    if (clip.empty() || !clip_convex) return false;
    for (const ClipPart& part : clip)
      if (part.reach(device[0] - 2, device[1] - 2, device[2] + 2, device[3] + 2) == ClipPart::Reach::Outside)
        return true;
    return false;
  }

  // The device box of a user box (left, top, right, bottom), grown by a pixel for the
  // smoothing.
  std::array<double, 4> device_box(double x1, double y1, double x2, double y2) const {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return device_box(m, x1, y1, x2, y2);
  }
  // The same under the transform given.
  static std::array<double, 4> device_box(const cairo_matrix_t& m, double x1, double y1, double x2, double y2) {
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (Point c : {Point{x1, y1}, Point{x1, y2}, Point{x2, y1}, Point{x2, y2}}) {
      cairo_matrix_transform_point(&m, &c.x, &c.y);
      left = std::min(left, c.x), right = std::max(right, c.x);
      top = std::min(top, c.y), bottom = std::max(bottom, c.y);
    }
    return {left - 1, top - 1, right + 1, bottom + 1};
  }

  // Whether a device box lies inside every part of the clip.
  bool inside_clip(const std::array<double, 4>& box) const {
    for (const ClipPart& part : clip)
      if (part.reach(box[0], box[1], box[2], box[3]) != ClipPart::Reach::Inside) return false;
    return true;
  }

  // Strokes or fills the current path, whose extents in user space are given. Under a clip of
  // convex parts, a figure that lies wholly outside one of them is left out (nothing of it
  // would show), and one that lies wholly inside them all is painted with no clip. One that
  // crosses the edge of some is painted through those alone, cut to a box of whole pixels
  // around it. The pixels are the same each way: a part the figure lies inside of, or an edge
  // of the clip far off, adds nothing to where the figure shows, while Cairo's cost of a
  // figure under a clip grows with the number of the clip's edges it meets.
  template <class Paint>
  void paint_inside_clip(double x1, double y1, double x2, double y2, Paint paint) {
    if (clip.empty()) {
      paint(cr);
      return;
    }
    if (!clip_convex || !(x2 >= x1 && y2 >= y1)) {
      paint_through_clip(paint);
      return;
    }
    // A pixel around it for the smoothing.
    paint_in_device_box(device_box(x1, y1, x2, y2), paint);
  }

  // Paints through every part of the clip.
  template <class Paint>
  void paint_through_clip(Paint paint) {
    cairo_save(cr);
    clip_figure(clip_parts(), nullptr);
    paint(cr);
    cairo_restore(cr);
  }

  // The same for a figure whose every painted pixel lies in a device box (left, top, right,
  // bottom): inside every part of the clip, it is painted without the clip.
  template <class Paint>
  void paint_in_device_box(const std::array<double, 4>& device, Paint paint) {
    if (clip.empty()) {
      paint(cr);
      return;
    }
    if (!clip_convex) {
      paint_through_clip(paint);
      return;
    }
    if (inside_clip(device)) {
      paint(cr);
      return;
    }
    const double left = device[0], top = device[1], right = device[2], bottom = device[3];
    // Otherwise it is left out, or a part is set aside, only with two pixels more: a text's
    // glyphs sit on whole pixels, up to half a pixel from where their box says.
    crossed.clear();
    for (const ClipPart& part : clip) {
      const ClipPart::Reach reach = part.reach(left - 2, top - 2, right + 2, bottom + 2);
      if (reach == ClipPart::Reach::Outside) {
        cairo_new_path(cr);
        return;
      }
      if (reach == ClipPart::Reach::Across) crossed.push_back(&part);
    }
    const double box[4] = {std::floor(left) - 2, std::floor(top) - 2, std::ceil(right) + 2, std::ceil(bottom) + 2};
    cairo_save(cr);
    clip_figure(crossed, box);
    paint(cr);
    cairo_restore(cr);
  }

  // Paints the figure in the colour from the figure cache, making its mask when it is new;
  // false when the cache is off or the figure is not one it keeps, to be drawn as always.
  //
  // With area smoothing, texts are painted this way too, but exactly where Cairo paints them:
  // Cairo puts each glyph on the whole pixel nearest its origin, so a text's mask is kept for
  // each way its glyphs' origins round, and made at the very place asked for. A text that
  // may cross the clip's edge is always painted from a mask, through the clip's coverage (one
  // made for this drawing alone where it cannot be kept): Cairo's own clip paints a glyph's
  // pixel that the clip covers in part as if it covered it all, and the picture would depend
  // on whether the text had been drawn before.
  bool stamp(const StampFigure& f, Argb colour) {
    const bool exact_text = f.shape == StampShape::Text && area_smoothing;
    // Whether a text is painted from a mask however it goes, even one that cannot be kept: one
    // that may cross the clip's edge. Asked only where it decides.
    const auto only_masked = [&] {
      return exact_text && !clip.empty() && !(f.box != nullptr && clip_convex && inside_clip(*f.box));
    };
    bool keep = true;
    if ((!figure_cache && !exact_text) || (f.pen != nullptr && f.pen->dash_style() != DashStyle::Solid)) return false;
    StampKey key;
    std::memset(&key, 0, sizeof key);
    key.shape = f.shape;
    key.stroked = f.pen != nullptr;
    key.smooth = f.shape == StampShape::Text ? !plain_text_hint() : smooth();
    key.linear[0] = world.xx, key.linear[1] = world.yx, key.linear[2] = world.xy, key.linear[3] = world.yy;
    if (f.pen != nullptr) key.size = f.pen->width();
    bool fits = true;
    auto grid = [&](double v) {
      const double g = std::round(v * kStampGrid);
      fits = fits && std::abs(g) < 1e9;
      return fits ? static_cast<std::int32_t>(g) : 0;
    };
    Point anchor = f.corner;
    switch (f.shape) {
      case StampShape::Lines:
      case StampShape::Polygon:
        if (f.points.size() > kMostStampPoints) return false;
        anchor = f.points[0];
        key.count = static_cast<std::uint8_t>(f.points.size());
        for (std::size_t i = 1; i < f.points.size(); ++i) {
          key.geometry[2 * i] = grid(f.points[i].x - anchor.x);
          key.geometry[2 * i + 1] = grid(f.points[i].y - anchor.y);
        }
        break;
      case StampShape::Rectangle:
      case StampShape::Ellipse:
        key.geometry[0] = grid(f.width);
        key.geometry[1] = grid(f.height);
        break;
      case StampShape::Text:
        if (f.text.size() >= kMostStampText) {
          if (!only_masked()) return false;
          keep = false;
        } else {
          std::memcpy(key.text, f.text.data(), f.text.size());
        }
        key.size = f.font->em();
        key.font = std::hash<std::string>{}(f.font->family()) * 2 + (f.font->style() == FontStyle::Bold ? 1 : 0);
        break;
    }
    if (!fits) return false;
    // The anchor's whole pixel and its place within it (pixel centres on whole numbers).
    const Point at = device(anchor);
    const double x = at.x + 0.5, y = at.y + 0.5;
    if (!(std::abs(x) < 1e6 && std::abs(y) < 1e6)) return false;
    double whole_x = std::floor(x), whole_y = std::floor(y);
    int place_x = static_cast<int>(std::lround((x - whole_x) * kStampSteps));
    int place_y = static_cast<int>(std::lround((y - whole_y) * kStampSteps));
    if (place_x == kStampSteps) place_x = 0, whole_x += 1;
    if (place_y == kStampSteps) place_y = 0, whole_y += 1;
    key.phase_x = static_cast<std::uint8_t>(place_x);
    key.phase_y = static_cast<std::uint8_t>(place_y);
    Point phase{place_x / double(kStampSteps), place_y / double(kStampSteps)};
    if (exact_text) {
      // A text starts at its context's current point, which Cairo keeps on its grid of
      // 1/256 pixel.
      const double grid_x = std::nearbyint(x * 256) / 256, grid_y = std::nearbyint(y * 256) / 256;
      whole_x = std::floor(grid_x), whole_y = std::floor(grid_y);
      phase = Point{grid_x - whole_x, grid_y - whole_y};
      const GlyphRun& run = glyph_run(*f.font, f.font->face_->measure, std::string(f.text));
      // Which way each glyph's origin rounds from the place within the pixel (up from
      // halfway): the mask made at this place serves every place that rounds them all the
      // same way. An origin all but halfway is left to Cairo, whose own sums may put it
      // either side; a text that must be painted from a mask is then kept for its very place
      // on Cairo's grid, which the mask made there serves exactly.
      std::uint32_t up[2] = {0, 0};
      bool at_its_place = false;
      const double place[2] = {phase.x, phase.y};
      for (std::size_t i = 0; keep && !at_its_place && i < run.origins.size(); ++i) {
        const double offset[2] = {world.xx * run.origins[i], world.yx * run.origins[i]};
        for (int k = 0; k < 2; ++k) {
          const double v = place[k] + offset[k];
          if (i >= 32 || std::abs(v - std::floor(v) - 0.5) < 1e-6) {
            if (!only_masked()) return false;
            at_its_place = true;
            break;
          }
          if (std::floor(v + 0.5) > std::floor(offset[k] + 0.5)) up[k] |= 1u << i;
        }
      }
      if (at_its_place) {
        key.phase_x = key.phase_y = 254;  // apart from the masks by rounding and at a quarter pixel
        key.geometry[0] = static_cast<std::int32_t>(std::lround(phase.x * 256));
        key.geometry[1] = static_cast<std::int32_t>(std::lround(phase.y * 256));
      } else {
        key.phase_x = key.phase_y = 255;  // apart from the masks at a quarter pixel
        key.geometry[0] = static_cast<std::int32_t>(up[0]);
        key.geometry[1] = static_cast<std::int32_t>(up[1]);
      }
    }

    if (!keep) {
      const Stamp once = make_stamp(key, f, phase);
      if (once.mask == nullptr) return false;
      paint_stamp_at(once, whole_x, whole_y, colour);
      cairo_surface_destroy(once.mask);
      return true;
    }
    StampCache& cache = stamp_cache();
    const Stamp* found = cache.find(key);
    if (exact_text && found == nullptr && !only_masked()) {
      // A text seen once is Cairo's to draw: one that moves or turns seldom comes again the
      // same way, and its mask would cost more than drawing it.
      cache.keep(key, Stamp{.seen_once = true});
      return false;
    }
    if (found == nullptr || found->seen_once) found = &cache.keep(key, make_stamp(key, f, phase));
    if (found->mask == nullptr) return false;
    paint_stamp_at(*found, whole_x, whole_y, colour);
    return true;
  }

  // Paints a mask in the colour with the whole pixel of its figure's anchor at (whole_x,
  // whole_y).
  void paint_stamp_at(const Stamp& s, double whole_x, double whole_y, Argb colour) {
    const double left = whole_x + s.left, top = whole_y + s.top;
    const std::array<double, 4> box = {left, top, left + s.width, top + s.height};
    const bool through = !clip.empty() && !(clip_convex && inside_clip(box));
    // An opaque colour goes straight onto the pixels, through the clip's coverage where the
    // figure may cross its edge; with area smoothing a translucent one does too where it
    // may cross it, as figures painted by area are.
    if ((colour >> 24) == 255 || (through && area_smoothing)) {
      if (left >= cairo_image_surface_get_width(sd->surface) || top >= cairo_image_surface_get_height(sd->surface) ||
          left + s.width <= 0 || top + s.height <= 0)
        return;  // wholly off the surface
      paint_stamp(sd->surface, s, static_cast<int>(left), static_cast<int>(top), premultiplied(colour),
                  through ? clip_coverage()->bytes.data() : nullptr);
      return;
    }
    set_source(colour);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    paint_in_device_box(box, [&](cairo_t* c) { cairo_mask_surface(c, s.mask, left, top); });
  }

  // The figure's mask, drawn as it is drawn straight onto the surface but about its anchor at
  // `phase` within a pixel; none for a figure that draws nothing or is too large (a text
  // painted exactly may be as large as a display).
  Stamp make_stamp(const StampKey& key, const StampFigure& f, Point phase) const {
    cairo_matrix_t m;
    cairo_matrix_init(&m, world.xx, world.yx, world.xy, world.yy, phase.x, phase.y);
    std::vector<Point> points;
    for (std::size_t i = 0; i < key.count; ++i)
      points.push_back(Point{key.geometry[2 * i] / kStampGrid, key.geometry[2 * i + 1] / kStampGrid});
    const double width = key.shape == StampShape::Text ? 0 : key.geometry[0] / kStampGrid;
    const double height = key.shape == StampShape::Text ? 0 : key.geometry[1] / kStampGrid;
    // Builds the figure on a context whose transform is set; the text is set up to be shown.
    auto figure = [&](cairo_t* c) {
      cairo_set_antialias(c, key.smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
      switch (key.shape) {
        case StampShape::Lines:
        case StampShape::Polygon:
          add_lines_to(c, points, key.shape == StampShape::Polygon);
          break;
        case StampShape::Rectangle:
          cairo_rectangle(c, 0, 0, width, height);
          break;
        case StampShape::Ellipse:
          add_ellipse_to(c, 0, 0, width, height);
          break;
        case StampShape::Text:
          cairo_set_font_face(c, f.face);
          cairo_set_font_size(c, f.font->em());
          cairo_set_font_options(c, key.smooth ? smooth_text : plain_text);
          cairo_move_to(c, 0, 0);
          return;
      }
      if (key.stroked) {
        set_stroke_style(c, *f.pen);
      } else {
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
      }
    };
    const std::string text(f.text);

    // Where the figure's ink can reach on the device, from its extents on a probe.
    cairo_surface_t* probe_surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* probe = cairo_create(probe_surface);
    cairo_set_matrix(probe, &m);
    figure(probe);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (key.shape == StampShape::Text) {
      cairo_text_extents_t te;
      cairo_text_extents(probe, text.c_str(), &te);
      x1 = te.x_bearing, y1 = te.y_bearing, x2 = x1 + te.width, y2 = y1 + te.height;
    } else if (key.stroked) {
      cairo_stroke_extents(probe, &x1, &y1, &x2, &y2);
    } else {
      cairo_fill_extents(probe, &x1, &y1, &x2, &y2);
    }
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (Point c : {Point{x1, y1}, Point{x1, y2}, Point{x2, y1}, Point{x2, y2}}) {
      cairo_user_to_device(probe, &c.x, &c.y);
      left = std::min(left, c.x), right = std::max(right, c.x);
      top = std::min(top, c.y), bottom = std::max(bottom, c.y);
    }
    cairo_destroy(probe);
    cairo_surface_destroy(probe_surface);
    const double most = key.phase_x == 255 ? 1024 : kMostStampPixels;
    if (!(right > left && bottom > top && right - left < most && bottom - top < most)) return Stamp{};

    // A margin of two pixels: the smoothing's, and a glyph's rounding to a whole pixel.
    Stamp s;
    s.left = static_cast<int>(std::floor(left)) - 2, s.top = static_cast<int>(std::floor(top)) - 2;
    s.width = static_cast<int>(std::ceil(right)) + 2 - s.left;
    s.height = static_cast<int>(std::ceil(bottom)) + 2 - s.top;
    // A text to be painted exactly is drawn as on the display's own surface, in white on a
    // clear one of the same kind: where two glyphs' pixels meet, Cairo lays them one over the
    // other there but adds them up on a mask, and the clear surface's alpha is the coverage.
    const bool exact_text = key.shape == StampShape::Text && key.phase_x == 255;
    cairo_surface_t* target =
        cairo_image_surface_create(exact_text ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_A8, s.width, s.height);
    cairo_t* c = cairo_create(target);
    if (exact_text) cairo_set_source_rgb(c, 1, 1, 1);
    m.x0 -= s.left, m.y0 -= s.top;
    cairo_set_matrix(c, &m);
    figure(c);
    if (key.shape == StampShape::Text) {
      cairo_show_text(c, text.c_str());
    } else if (key.stroked) {
      cairo_stroke(c);
    } else {
      cairo_fill(c);
    }
    cairo_destroy(c);
    cairo_surface_flush(target);
    if (!exact_text) {
      s.mask = target;
      return trimmed(s);
    }
    s.mask = cairo_image_surface_create(CAIRO_FORMAT_A8, s.width, s.height);
    const unsigned char* from = cairo_image_surface_get_data(target);
    unsigned char* to = cairo_image_surface_get_data(s.mask);
    const int from_stride = cairo_image_surface_get_stride(target), to_stride = cairo_image_surface_get_stride(s.mask);
    for (int y = 0; y < s.height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(from + static_cast<std::ptrdiff_t>(y) * from_stride);
      for (int x = 0; x < s.width; ++x) to[static_cast<std::ptrdiff_t>(y) * to_stride + x] = static_cast<unsigned char>(row[x] >> 24);
    }
    cairo_surface_mark_dirty(s.mask);
    cairo_surface_destroy(target);
    return trimmed(s);
  }

  // The stamp cut to the rows and columns its ink covers (the margin is mostly empty, and a
  // small figure's mask is mostly margin), so that painting it visits only covered pixels.
  static Stamp trimmed(Stamp s) {
    const unsigned char* data = cairo_image_surface_get_data(s.mask);
    const int stride = cairo_image_surface_get_stride(s.mask);
    int x1 = s.width, y1 = s.height, x2 = -1, y2 = -1;
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        if (data[static_cast<std::ptrdiff_t>(y) * stride + x] == 0) continue;
        x1 = std::min(x1, x), x2 = std::max(x2, x);
        y1 = std::min(y1, y), y2 = std::max(y2, y);
      }
    }
    if (x2 < 0) x1 = y1 = x2 = y2 = 0;  // no ink: one empty pixel
    if (x1 == 0 && y1 == 0 && x2 == s.width - 1 && y2 == s.height - 1) return s;
    Stamp t;
    t.left = s.left + x1, t.top = s.top + y1, t.width = x2 - x1 + 1, t.height = y2 - y1 + 1;
    t.mask = cairo_image_surface_create(CAIRO_FORMAT_A8, t.width, t.height);
    unsigned char* out = cairo_image_surface_get_data(t.mask);
    const int out_stride = cairo_image_surface_get_stride(t.mask);
    for (int y = 0; y < t.height; ++y)
      std::memcpy(out + static_cast<std::ptrdiff_t>(y) * out_stride,
                  data + static_cast<std::ptrdiff_t>(y + y1) * stride + x1, static_cast<std::size_t>(t.width));
    cairo_surface_mark_dirty(t.mask);
    cairo_surface_destroy(s.mask);
    return t;
  }

  // ---- figures painted by area ----
  // Smoothed figures with straight edges (curves cut into them) and solid pens, built here as
  // pieces in device points (pixel edges on whole numbers) and painted by the scan converter.
  SmoothRaster raster;
  std::vector<Point> piece_points;
  std::vector<std::size_t> piece_ends;  // where each piece's points end
  bool ring = false;                    // two pieces: the second is the first's hole
  FillRule rule = FillRule::Sum;        // how the pieces make the figure's area
  float weight = 1;                     // the coverage taken by this (dashes finer than a pixel)
  std::vector<Point> outline;           // a curve's points, or a hairline's on the device
  std::vector<Point> curve;             // an ellipse's or an arc's points, kept for the next
  struct Run {
    Point a, b, along;  // a segment of some length and its direction
    double length;
  };
  std::vector<Run> runs;
  std::vector<Point> chain_left, chain_right;  // a stroke's sides, for its outline
  std::vector<Point> dash;                     // the dash being walked
  std::vector<Point> hole_cut;                 // a convex ring's hole being cut
  bool pen_hairline = false;                   // the dashes walked are a hairline's, on the device
  bool stroke_split = false;                   // a stroke was laid piece by piece (its pieces overlap)
  double run_scale = 1;                        // device pixels a unit of the stroke's points

  // Whether figures are painted by area; the figure cache's masks come first where it is on.
  bool by_area() const { return area_smoothing && smooth(); }
  bool from_cache(const StampFigure& f, Argb colour) { return (figure_cache || !by_area()) && stamp(f, colour); }

  Point edge_device(Point p) const {
    cairo_matrix_transform_point(&world, &p.x, &p.y);
    return Point{p.x + 0.5, p.y + 0.5};
  }

  // A piece through the points, each taken to the device by `to`.
  template <class Points, class To>
  void add_piece(const Points& points, To to) {
    for (const Point& p : points) piece_points.push_back(to(p));
    piece_ends.push_back(piece_points.size());
  }
  void add_piece(std::initializer_list<Point> device) {
    add_piece(device, [](Point p) { return p; });
  }
  void add_world_piece(std::span<const Point> points) {
    add_piece(points, [this](Point p) { return edge_device(p); });
  }

  // The stroke of a polyline with butt ends and mitred corners (bevelled past a miter limit of
  // 10, as Cairo and GDI+ both have it), worked out in world units as Cairo strokes, or on the
  // device for a hairline: a quadrilateral a segment and a wedge a corner.
  void add_stroke(const GraphicsPen& pen, std::span<const Point> points, bool closed) {
    const bool hairline = pen.width() == 0;
    if (hairline) {
      outline.clear();
      for (const Point& p : points) outline.push_back(edge_device(p));
      points = outline;
    }
    const double half = hairline ? 0.5 : pen.width() / 2;
    run_scale = hairline ? 1 : stretch();
    auto to = [&](Point p) { return hairline ? p : edge_device(p); };
    if (pen.dash_style() == DashStyle::Custom) {
      pen_hairline = hairline;
      add_dashes(pen.dash_array(), hairline ? 1 : pen.width(), half, points, closed, to);
    } else {
      add_solid_stroke(half, points, closed, to);
    }
  }

  // The dashes of a stroke, each stroked as an open line: the pattern's lengths (times
  // `unit`) taken along the outline from its start, on and off by turns, as Cairo dashes.
  //
  // Only the parts of the outline within the surface and the pen's reach round it are walked
  // (the pattern is moved on over the rest), and at most kMostDashes dashes: a pattern whose
  // period is under a pixel on the device, or one that would give more dashes than that, is
  // drawn as a solid line at the dashes' mean coverage.
  static constexpr double kMostDashes = 20000;
  template <class To>
  void add_dashes(const std::vector<double>& pattern, double unit, double half, std::span<const Point> points,
                  bool closed, To to) {
    const std::size_t n = points.size();
    const DashPeriod dashes = dash_period(pattern);
    const double period = dashes.period * unit, inked = dashes.inked * unit;
    // The device box the dashes may show in, and the part of each segment within it.
    const int width = cairo_image_surface_get_width(sd->surface), height = cairo_image_surface_get_height(sd->surface);
    const double reach = (unit == 0 ? 1 : half * 10 * std::max(1.0, stretch())) + 2;
    const double box[4] = {-reach, -reach, width + reach, height + reach};
    // Most lines lie wholly within it: their segments are then not cut.
    const bool all_within = std::all_of(points.begin(), points.end(), [&](Point p) {
      const Point q = to(p);
      return q.x >= box[0] && q.x <= box[2] && q.y >= box[1] && q.y <= box[3];
    });
    auto within = [&](Point a, Point b, double& t0, double& t1) {
      t0 = 0, t1 = 1;
      if (all_within) return true;
      const Point p = to(a), q = to(b);
      const double d[2] = {q.x - p.x, q.y - p.y}, o[2] = {p.x, p.y};
      for (int axis = 0; axis < 2; ++axis) {
        if (!std::isfinite(d[axis])) return false;
        if (d[axis] == 0) {
          if (o[axis] < box[axis] || o[axis] > box[axis + 2]) return false;
          continue;
        }
        double ta = (box[axis] - o[axis]) / d[axis], tb = (box[axis + 2] - o[axis]) / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta), t1 = std::min(t1, tb);
      }
      return t1 > t0;
    };
    double shown = 0;
    for (std::size_t i = 0; i < (closed ? n : n - 1); ++i) {
      const Point a = points[i], b = points[i + 1 < n ? i + 1 : 0];
      double t0, t1;
      if (within(a, b, t0, t1)) shown += std::hypot(b.x - a.x, b.y - a.y) * (t1 - t0);
    }
    const double device_period = unit == 0 || pen_hairline ? period : period * stretch();
    if (!(device_period >= 1) || shown / period > kMostDashes) {
      weight = static_cast<float>(std::clamp(inked / period, 0.0, 1.0));
      add_solid_stroke(half, points, closed, to);
      return;
    }
    std::size_t entry = 0;
    double left = pattern[0] * unit;
    bool on = true;
    // Moves the pattern on by a length without drawing, a whole number of periods at once.
    auto skip = [&](double length) {
      if (length < left) {
        left -= length;
        return;
      }
      length -= left;
      entry = (entry + 1) % pattern.size();
      on = !on;
      length = std::fmod(length, 2 * period);
      left = pattern[entry] * unit;
      while (length >= left) {
        length -= left;
        entry = (entry + 1) % pattern.size();
        on = !on;
        left = pattern[entry] * unit;
      }
      left -= length;
    };
    stroke_split = false;
    dash.assign(1, points[0]);
    for (std::size_t i = 0; i < (closed ? n : n - 1); ++i) {
      Point a = points[i], b = points[i + 1 < n ? i + 1 : 0];
      double length = std::hypot(b.x - a.x, b.y - a.y);
      if (!(length > 0) || !std::isfinite(length)) continue;
      double t0, t1;
      if (!within(a, b, t0, t1)) {
        if (on && dash.size() > 1) add_solid_stroke(half, dash, false, to);
        skip(length);
        dash.assign(1, b);
        continue;
      }
      if (t0 > 0 || t1 < 1) {
        // Cut to the part that can show: the pattern moves on over the part before it.
        if (on && dash.size() > 1 && t0 > 0) add_solid_stroke(half, dash, false, to);
        const Point from = a + Point{(b.x - a.x) * t0, (b.y - a.y) * t0};
        const Point end = a + Point{(b.x - a.x) * t1, (b.y - a.y) * t1};
        if (t0 > 0) {
          skip(length * t0);
          dash.assign(1, from);
        }
        a = from;
        b = end;
        length = std::hypot(b.x - a.x, b.y - a.y);
        if (!(length > 0)) continue;
      }
      double along = 0;
      while (length - along > left) {
        along += left;
        const Point p = a + Point{(b.x - a.x) * along / length, (b.y - a.y) * along / length};
        if (on) {
          dash.push_back(p);
          add_solid_stroke(half, dash, false, to);
        }
        dash.assign(1, p);
        on = !on;
        entry = (entry + 1) % pattern.size();
        left = pattern[entry] * unit;
      }
      left -= length - along;
      if (on) dash.push_back(b);
      if (t1 < 1) {
        // The rest lies beyond the surface.
        if (on && dash.size() > 1) add_solid_stroke(half, dash, false, to);
        skip(length / (t1 - t0) * (1 - t1));
        dash.assign(1, points[(i + 1) % n]);
      }
    }
    if (on && dash.size() > 1) add_solid_stroke(half, dash, false, to);
    // Dashes along a line that turns one way only, once round at most, lie end to end while
    // each is one outline (the pen narrower than the line's curve) and no corner's inner
    // side reaches back further than half the shortest gap; along any other line they may
    // overlap.
    double gap = period;
    for (std::size_t k = 0; k < pattern.size(); ++k)
      if (k % 2 == 1 || pattern.size() % 2 == 1) gap = std::min(gap, pattern[k] * unit);
    if (stroke_split || !turns_one_way(points, closed, 2 * half / gap)) rule = FillRule::Union;
  }

  // Whether a line turns one way only at each corner, by a turn and a little at most in all,
  // and at each corner so little that the tangent of half its angle times `reach` is 1 at most.
  static bool turns_one_way(std::span<const Point> points, bool closed, double reach) {
    const std::size_t n = points.size();
    Turning turning;
    Point last{0, 0};
    for (std::size_t i = 0; i < (closed ? n : n - 1); ++i) {
      const Point d = points[i + 1 < n ? i + 1 : 0] - points[i];
      if (d.x == 0 && d.y == 0) continue;
      if (!turning.next(d)) return false;
      // The tangent of half the corner's angle, |cross| / (|u| |w| + dot), times the reach
      // more than 1: |cross| reach - dot more than |u| |w|, compared squared.
      if (last.x != 0 || last.y != 0) {
        const double over = std::abs(Turning::cross(last, d)) * reach - Turning::dot(last, d);
        if (over > 0 && over * over > Turning::dot(last, last) * Turning::dot(d, d)) return false;
      }
      last = d;
    }
    return turning.at_most(2 * M_PI + 0.1);
  }

  // How far the world transform stretches a length at most.
  double stretch() const { return largest_scale(world); }

  template <class To>
  void add_solid_stroke(double half, std::span<const Point> points, bool closed, To to) {
    const std::size_t n = points.size();
    runs.clear();
    for (std::size_t i = 0; i < (closed ? n : n - 1); ++i) {
      const Point a = points[i], b = points[i + 1 < n ? i + 1 : 0];
      const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
      if (length > 0 && std::isfinite(length)) runs.push_back(Run{a, b, Point{dx / length, dy / length}, length});
    }
    // A run far shorter than a pixel (a dash cut just beside a curve's corner) whose corner
    // with the next turns so little that leaving the corner out moves the line by less than a
    // two-hundredth of a pixel is joined to it: the stroke stays one outline.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
      Run r = runs[k];
      if (kept > 0) {
        Run& last = runs[kept - 1];
        const double turn = std::abs(last.along.x * r.along.y - last.along.y * r.along.x);
        const double shorter = std::min(last.length, r.length) * run_scale;
        if (shorter < 0.1 && shorter * turn < 0.005 && last.along.x * r.along.x + last.along.y * r.along.y > 0) {
          const double dx = r.b.x - last.a.x, dy = r.b.y - last.a.y, length = std::hypot(dx, dy);
          last = Run{last.a, r.b, Point{dx / length, dy / length}, length};
          continue;
        }
      }
      runs[kept++] = r;
    }
    runs.resize(kept);
    if (runs.size() > 1 && add_stroke_outline(half, closed, to)) return;
    if (closed && runs.size() > 2 && runs_convex() && add_convex_ring(half, to)) return;
    // Piece by piece: a quadrilateral a segment and a wedge a corner, united where they
    // overlap.
    if (runs.size() > 1) {
      rule = FillRule::Union;
      stroke_split = true;
    }
    for (const Run& r : runs) {
      const Point n1{-r.along.y * half, r.along.x * half};
      add_piece({to(r.a + n1), to(r.b + n1), to(r.b - n1), to(r.a - n1)});
    }
    auto corner = [&](const Run& in, const Run& out) {
      const Corner c = corner_of(in, out, half);
      if (c.straight) return;
      if (c.mitred) {
        add_piece({to(out.a), to(c.outer_in), to(c.tip), to(c.outer_out)});
      } else {
        add_piece({to(out.a), to(c.outer_in), to(c.outer_out)});
      }
    };
    for (std::size_t k = 1; k < runs.size(); ++k) corner(runs[k - 1], runs[k]);
    if (closed && runs.size() > 1) corner(runs.back(), runs.front());
  }

  // Whether the closed outline of the runs turns one way only, once round.
  bool runs_convex() const { return runs_turn_one_way(2 * M_PI + 0.1, true); }
  // Whether the runs turn one way only at every corner (the closing one too when `closed`),
  // and by no more than `most` in all.
  bool runs_turn_one_way(double most, bool closed = false) const {
    Turning turning;
    for (const Run& r : runs)
      if (!turning.next(r.along)) return false;
    if (closed && !runs.empty() && !turning.next(runs.front().along)) return false;
    return turning.at_most(most);
  }

  // Where the sides of a stroke meet at the corner between two segments, `half` the pen's
  // width out: on the outer side of the turn the ends of the two segments' sides and the
  // miter's tip (mitred while the tip lies within the miter limit of 10, as Cairo and GDI+
  // both have it); on the inner side the point where the two sides cross, and how far back
  // along each segment that lies.
  struct Corner {
    bool straight = false;  // straight on (or straight back): no corner
    bool outer_left = false;
    bool mitred = false;
    Point outer_in, tip, outer_out, inner;
    double inner_back = 0;
  };
  static Corner corner_of(const Run& in, const Run& out, double half) {
    Corner c;
    const Point u = in.along, w = out.along, v = out.a;
    const double cross = u.x * w.y - u.y * w.x, dot = u.x * w.x + u.y * w.y;
    if (std::abs(cross) < 1e-12 || 1 + dot < 1e-9) {
      c.straight = true;
      c.outer_in = c.outer_out = c.tip = c.inner = v + Point{-u.y * half, u.x * half};
      return c;
    }
    c.outer_left = cross < 0;
    const double side = c.outer_left ? half : -half;
    c.outer_in = v + Point{-u.y * side, u.x * side};
    c.outer_out = v + Point{-w.y * side, w.x * side};
    const double reach = side / (1 + dot);
    const Point bisector{-(u.y + w.y) * reach, (u.x + w.x) * reach};
    c.tip = v + bisector;
    c.inner = v - bisector;
    c.mitred = 1 + dot >= 2.0 / (10.0 * 10.0);
    c.inner_back = half * std::abs(cross) / (1 + dot);
    return c;
  }

  // The stroke of two segments or more as one outline (an open line) or a ring (a closed
  // one), its corners met where the sides cross: pieces laid one over another would count
  // twice the part inside a corner that two segments share. False where a corner's inner
  // point lies too far back along a segment (segments short against the pen's width, or a
  // line turning straight back), to be laid piece by piece.
  template <class To>
  bool add_stroke_outline(double half, bool closed, To to) {
    std::vector<Point>& left = chain_left;
    std::vector<Point>& right = chain_right;
    left.clear();
    right.clear();
    auto corner = [&](const Run& in, const Run& out) {
      const Corner c = corner_of(in, out, half);
      if (c.straight) {
        if (in.along.x * out.along.x + in.along.y * out.along.y < 0) return false;
        left.push_back(c.outer_in);
        right.push_back(out.a - (c.outer_in - out.a));
        return true;
      }
      if (c.inner_back > in.length / 2 || c.inner_back > out.length / 2) return false;
      std::vector<Point>& outer = c.outer_left ? left : right;
      std::vector<Point>& inner = c.outer_left ? right : left;
      inner.push_back(c.inner);
      outer.push_back(c.outer_in);
      if (c.mitred) outer.push_back(c.tip);
      outer.push_back(c.outer_out);
      return true;
    };
    const Run& first = runs.front();
    const Run& last = runs.back();
    if (!closed) {
      left.push_back(first.a + Point{-first.along.y * half, first.along.x * half});
      right.push_back(first.a - Point{-first.along.y * half, first.along.x * half});
    }
    for (std::size_t k = 1; k < runs.size(); ++k)
      if (!corner(runs[k - 1], runs[k])) return false;
    if (closed) {
      if (!corner(last, first)) return false;
    } else {
      left.push_back(last.b + Point{-last.along.y * half, last.along.x * half});
      right.push_back(last.b - Point{-last.along.y * half, last.along.x * half});
    }
    if (closed) {
      // A ring: the larger side outside, the other its hole. Round a polygon that is not
      // convex the sides may cross themselves: the ring is then united, its hole wound the
      // other way.
      const bool left_outside = std::abs(twice_area(left)) >= std::abs(twice_area(right));
      add_piece(left_outside ? left : right, to);
      add_piece(left_outside ? right : left, to);
      ring = true;
      if (!runs_convex()) rule = FillRule::Union;
    } else {
      // One outline: along the left side and back along the right. It may cross itself where
      // the line does, or where it comes back within the pen's width, and is then united; a
      // line that turns one way only and by half a turn at most (an arc) does neither, its
      // corners already met where their sides cross.
      left.insert(left.end(), right.rbegin(), right.rend());
      add_piece(left, to);
      if (!runs_turn_one_way(M_PI)) rule = FillRule::Union;
    }
    return true;
  }

  // The stroke of a convex closed outline whose inner sides do not meet at every corner (a flat
  // ellipse's ends turn within less than half the pen): a ring whose outside is the outer
  // sides, mitred (or bevelled) as always, and whose hole is every point inside further than
  // half the pen from each side's line, the outline cut by each side moved in by that much.
  // That is the area the segments' quadrilaterals and the corners' wedges unite to, with no
  // two pieces overlapping. False when the outline has no corner to say which side is out.
  template <class To>
  bool add_convex_ring(double half, To to) {
    std::vector<Point>& outer = chain_left;
    std::vector<Point>& hole = chain_right;
    outer.clear();
    int out_left = 0;  // 1: the outer side is left of the way the outline goes; -1: right
    for (std::size_t k = 0; k < runs.size() && out_left == 0; ++k) {
      const Corner c = corner_of(runs[k], runs[(k + 1) % runs.size()], half);
      if (!c.straight) out_left = c.outer_left ? 1 : -1;
    }
    if (out_left == 0) return false;
    for (std::size_t k = 0; k < runs.size(); ++k) {
      const Run& in = runs[k];
      const Run& out = runs[(k + 1) % runs.size()];
      const Corner c = corner_of(in, out, half);
      if (c.straight) {
        outer.push_back(out.a + Point{-out.along.y * half * out_left, out.along.x * half * out_left});
        continue;
      }
      outer.push_back(c.outer_in);
      if (c.mitred) outer.push_back(c.tip);
      outer.push_back(c.outer_out);
    }
    hole.clear();
    for (const Run& r : runs) hole.push_back(r.a);
    std::vector<Point>& kept = hole_cut;
    for (const Run& r : runs) {
      if (hole.size() < 3) break;
      // How far in from this side's line (the inside is away from the outer side).
      auto inward = [&](Point p) { return -out_left * (r.along.x * (p.y - r.a.y) - r.along.y * (p.x - r.a.x)) - half; };
      kept.clear();
      for (std::size_t i = 0; i < hole.size(); ++i) {
        const Point p = hole[i], q = hole[i + 1 < hole.size() ? i + 1 : 0];
        const double dp = inward(p), dq = inward(q);
        if (dp >= 0) kept.push_back(p);
        if ((dp >= 0) != (dq >= 0)) {
          const double t = std::clamp(dp / (dp - dq), 0.0, 1.0);
          kept.push_back(p + Point{(q.x - p.x) * t, (q.y - p.y) * t});
        }
      }
      hole.swap(kept);
    }
    add_piece(outer, to);
    if (hole.size() >= 3 && twice_area(hole) != 0) {
      add_piece(hole, to);
      ring = true;
    }
    return true;
  }

  // The points of the part of an ellipse by its box from parameter `from` to `to` (the
  // ellipse's own angle, radians), close enough that no chord strays `stray` pixels (a
  // twentieth unless given). The points lie a little outside the curve (its radii times
  // sqrt(d / sin d), d the step), so that each chord cuts off as much as it leaves out: the
  // polygon has the ellipse's area. For a stroke `half` the pen's width (world units) each
  // side, the chords also turn little enough at each point that the miters there reach no
  // further than the round side of the true stroke by a hundredth of a pixel (a flat ellipse
  // turns fast at its ends).
  void ellipse_points(double x, double y, double width, double height, double from, double to,
                      std::vector<Point>& out, double half = 0, double stray = 0.05) const {
    out.clear();
    const double a = width / 2, b = height / 2, cx = x + a, cy = y + b;
    const double radius = std::max(a, b) * stretch();
    double step = radius > stray ? 2 * std::acos(1 - stray / radius) : M_PI / 2;
    if (half > 0 && std::min(a, b) > 0) {
      const double turn = std::sqrt(0.08 / std::max(half * stretch(), 1e-9));
      step = std::min(step, turn * std::min(a, b) / std::max(a, b));
    }
    const double steps = std::ceil(std::abs(to - from) / std::max(step, 1e-9));
    const int count = static_cast<int>(std::clamp(std::isfinite(steps) ? steps : 1440.0, 4.0, 1440.0));
    const double d = std::abs(to - from) / count;
    const double out_by = d > 0 ? std::sqrt(d / std::sin(d)) : 1;
    for (int i = 0; i <= count; ++i) {
      const double t = from + (to - from) * i / count;
      out.push_back(Point{cx + a * out_by * std::cos(t), cy + b * out_by * std::sin(t)});
    }
  }

  // An ellipse by its box cut into chords as ellipse_points cuts it, each straying no more
  // than a fiftieth of a pixel, on the device (pixel edges on whole numbers). Where a chord
  // is longer than a pixel, a pixel beside its end is off by about as much as the chord
  // strays there: at a twentieth, 6 levels along a circle of 50 or 100 pixels' radius; at a
  // fiftieth, under 3.5 whatever the radius. False for a flat ellipse, and for one reaching
  // too far from the surface's corner for its chords to be cut so (its polygon is then
  // Cairo's, cut to the surface).
  bool ellipse_on_device(double x, double y, double width, double height, std::vector<Point>& out) const {
    constexpr double kFar = 1e5;
    if (!(width > 0 && height > 0)) return false;
    const double a = width / 2, b = height / 2;
    const Point centre = edge_device(Point{x + a, y + b});
    const double reach = std::hypot(world.xx, world.yx) * a + std::hypot(world.xy, world.yy) * b;
    if (!(reach < kFar && std::abs(centre.x) < kFar && std::abs(centre.y) < kFar)) return false;
    ellipse_points(x, y, width, height, 0, 2 * M_PI, out, 0, 0.02);
    out.pop_back();  // the start again
    for (Point& p : out) p = edge_device(p);
    return out.size() >= 3;
  }

  // Paints the pieces built in the colour, through the clip, and lets them go.
  void paint_pieces(Argb colour) {
    if (!piece_points.empty()) {
      double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
      for (const Point& p : piece_points) {
        x1 = std::min(x1, p.x), y1 = std::min(y1, p.y), x2 = std::max(x2, p.x), y2 = std::max(y2, p.y);
      }
      // Pieces (or a ring) that neither cross nor touch one another or themselves, none
      // inside another, cover no point twice: their area is the sum their edges lay down,
      // without resolving the rule band by band.
      if (rule != FillRule::Sum && !may_overlap(piece_points, piece_ends, ring)) rule = FillRule::Sum;

      const CoverageMask* mask = nullptr;
      if (const std::optional<Rect> window = area_window(x1, y1, x2, y2, mask);
          window && (cut_parts.empty() || cut_to_clip(*window)) &&
          raster.begin(window->left, window->top, window->right(), window->bottom(), rule)) {
        if (ring) {
          raster.add_ring(std::span<const Point>(piece_points.data(), piece_ends[0]),
                          std::span<const Point>(piece_points.data() + piece_ends[0], piece_ends[1] - piece_ends[0]));
        } else {
          std::size_t start = 0;
          for (const std::size_t end : piece_ends) {
            raster.add_piece(std::span<const Point>(piece_points.data() + start, end - start));
            start = end;
          }
        }
        paint_window(*window, [&](unsigned char* pixels, int stride) {
          raster.paint(pixels, stride, colour, mask, weight);
        });
      }
    }
    piece_points.clear();
    piece_ends.clear();
    ring = false;
    rule = FillRule::Sum;
    weight = 1;
  }

  // Cuts the pieces built to the parts of the clip whose edges they cross (`cut_parts`, as
  // area_window found them): each pixel is then covered by the area the figure and the clip
  // share, where laying the figure's coverage through the clip's would take one by the other
  // (a figure along the clip's edge would come out fainter than the clip itself). Parts square
  // to the device and the window a pixel round make one box, cut to at once. True when there
  // is still a figure to paint.
  std::vector<Point> cut_points, cut_loop, cut_piece;
  std::vector<std::size_t> cut_ends;
  std::vector<std::vector<Point>> clip_outlines;  // kept: their room is used again
  bool cut_to_clip(const Rect& window) {
    double box[4] = {window.left - 1.0, window.top - 1.0, window.right() + 1.0, window.bottom() + 1.0};
    std::size_t outlines = 0;
    for (const ClipPart* part : cut_parts) {
      if (part->square) {
        box[0] = std::max(box[0], part->box[0]), box[1] = std::max(box[1], part->box[1]);
        box[2] = std::min(box[2], part->box[2]), box[3] = std::min(box[3], part->box[3]);
        continue;
      }
      const std::vector<Point>& edges =
          part->ellipse ? near_outline(part->area_edges, window.left, window.top, window.right(), window.bottom())
                        : *part->corners;
      if (clip_outlines.size() <= outlines) clip_outlines.emplace_back();
      clip_outlines[outlines++].assign(edges.begin(), edges.end());
    }
    cut_points.clear();
    cut_ends.clear();
    // The outline with the most corners: a convex piece with fewer is the one cut by.
    std::size_t most = 0;
    for (std::size_t k = 1; k < outlines; ++k)
      if (clip_outlines[k].size() > clip_outlines[most].size()) most = k;
    if (box[2] > box[0] && box[3] > box[1]) {
      std::size_t start = 0;
      for (const std::size_t end : piece_ends) {
        const std::span<const Point> piece(piece_points.data() + start, end - start);
        if (outlines > 0 && outline_within(clip_outlines[most], piece) > 4 * piece.size() + 8 && convex(piece)) {
          // Two convex outlines share the same area whichever cuts the other. A piece cut by
          // an outline grows a corner for each of the outline's corners inside it, and each
          // cut goes round all it has: a piece across much of an ellipse (a fill of half the
          // window) costs the square of the ellipse's corners that way, and only their number
          // times the piece's sides the other way round.
          // The piece cut to the box stays convex, and those of its sides that lie beyond the
          // outline leave it as it is at the cost of a look.
          cut_piece.assign(piece.begin(), piece.end());
          cut_to_box(cut_piece, box[0], box[1], box[2], box[3]);
          cut_loop.clear();
          if (cut_piece.size() >= 3) {
            cut_loop.assign(clip_outlines[most].begin(), clip_outlines[most].end());
            for (std::size_t k = 0; k < outlines; ++k)
              if (k != most) cut_by_convex(cut_loop, clip_outlines[k]);
            cut_by_convex(cut_loop, cut_piece);
          }
        } else {
          cut_loop.assign(piece.begin(), piece.end());
          cut_to_box(cut_loop, box[0], box[1], box[2], box[3]);
          for (std::size_t k = 0; k < outlines; ++k) cut_by_convex(cut_loop, clip_outlines[k]);
        }
        if (cut_loop.size() >= 3) cut_points.insert(cut_points.end(), cut_loop.begin(), cut_loop.end());
        cut_ends.push_back(cut_points.size());
        start = end;
      }
    }
    piece_points.swap(cut_points);
    piece_ends.swap(cut_ends);
    return !piece_points.empty();
  }

  // How many of the outline's corners lie within the piece's box.
  static std::size_t outline_within(const std::vector<Point>& outline, std::span<const Point> piece) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Point& p : piece) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    return static_cast<std::size_t>(std::count_if(outline.begin(), outline.end(), [&](const Point& p) {
      return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
    }));
  }

  // Whether the clip's coverage is its parts' own outlines, so that a figure can be cut to
  // them: each part convex (a rectangle or an ellipse) and smoothed by area.
  bool clip_by_outlines() const {
    return area_smoothing && std::all_of(clip.begin(), clip.end(), [](const ClipPart& part) {
             return part.convex && part.antialias != CAIRO_ANTIALIAS_NONE &&
                    (part.ellipse ? part.area_edges && part.area_edges->size() >= 3
                                  : part.corners && part.corners->size() >= 3);
           });
  }

  // The pixels a figure painted by area may touch, from its device bounds (pixel edges on
  // whole numbers): within the surface and the clip's bounds; none when nothing of it can
  // show. Where the figure may cross the edge of a part of the clip, `cut_parts` are those
  // parts when the figure can be cut to them, and otherwise `mask` is the clip's coverage.
  std::vector<const ClipPart*> cut_parts;
  std::optional<Rect> area_window(double x1, double y1, double x2, double y2, const CoverageMask*& mask) {
    mask = nullptr;
    cut_parts.clear();
    const int width = cairo_image_surface_get_width(sd->surface), height = cairo_image_surface_get_height(sd->surface);
    auto whole = [](double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); };
    Rect window = intersection(Rect::from_edges(whole(std::floor(x1)), whole(std::floor(y1)), whole(std::ceil(x2)),
                                                whole(std::ceil(y2))),
                               Rect::from_edges(0, 0, width, height));
    if (!clip.empty()) {
      if (!clip_bounds) return std::nullopt;
      window = intersection(window, *clip_bounds);
      if (!clip_convex) {
        mask = clip_coverage();
      } else {
        // Each part the figure is not inside of: it is hidden when outside one (with the two
        // pixels more painting through the clip allows), cut to the others.
        for (const ClipPart& part : clip) {
          if (part.reach(x1 - 1, y1 - 1, x2 + 1, y2 + 1) == ClipPart::Reach::Inside) continue;
          if (part.reach(x1 - 3, y1 - 3, x2 + 3, y2 + 3) == ClipPart::Reach::Outside) return std::nullopt;
          cut_parts.push_back(&part);
        }
        if (!cut_parts.empty() && !clip_by_outlines()) {
          cut_parts.clear();
          mask = clip_coverage();
        }
      }
    }
    if (window.empty()) return std::nullopt;
    return window;
  }

  // Lets `paint` (given the surface's pixels and stride) change the pixels of the window.
  template <class Paint>
  void paint_window(const Rect& window, Paint paint) {
    cairo_surface_flush(sd->surface);
    paint(cairo_image_surface_get_data(sd->surface), cairo_image_surface_get_stride(sd->surface));
    cairo_surface_mark_dirty_rectangle(sd->surface, window.left, window.top, window.width, window.height);
  }

  // A filled rectangle square to the device, in device points (pixel edges on whole numbers):
  // each pixel is covered by the part of its column the box spans times the part of its row.
  void fill_box_by_area(Point a, Point b, Argb colour) {
    double x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x), y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
    const CoverageMask* mask = nullptr;
    std::optional<Rect> window = area_window(x1, y1, x2, y2, mask);
    if (!window) return;
    if (!cut_parts.empty()) {
      if (!std::all_of(cut_parts.begin(), cut_parts.end(), [](const ClipPart* part) { return part->square; })) {
        // Across the edge of a part not square to the device: cut to the clip as a piece.
        add_piece({Point{x1, y1}, Point{x2, y1}, Point{x2, y2}, Point{x1, y2}});
        paint_pieces(colour);
        return;
      }
      // Across the edges of rectangles square to the device: the box they share with it.
      for (const ClipPart* part : cut_parts) {
        x1 = std::max(x1, part->box[0]), y1 = std::max(y1, part->box[1]);
        x2 = std::min(x2, part->box[2]), y2 = std::min(y2, part->box[3]);
      }
      if (!(x2 > x1 && y2 > y1)) return;
      auto whole = [](double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); };
      window = intersection(*window, Rect::from_edges(whole(std::floor(x1)), whole(std::floor(y1)), whole(std::ceil(x2)),
                                                      whole(std::ceil(y2))));
      if (window->empty()) return;
    }
    const std::uint32_t painted = premultiplied(colour);
    auto part = [](int i, double from, double to) {
      return std::clamp(std::min(i + 1.0, to) - std::max(static_cast<double>(i), from), 0.0, 1.0);
    };
    auto byte = [](double cover) { return static_cast<std::uint32_t>(cover * 255.0 + 0.5); };
    paint_window(*window, [&](unsigned char* pixels, int stride) {
      // The columns between the window's first and last are wholly in the box.
      const int first = window->left, last = window->right() - 1;
      const double fx_first = part(first, x1, x2), fx_last = part(last, x1, x2);
      for (int y = window->top; y < window->bottom(); ++y) {
        const double fy = part(y, y1, y2);
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        lay_span(row, first, first + 1, byte(fx_first * fy), painted, mask, y);
        if (last == first) continue;
        lay_span(row, first + 1, last, byte(fy), painted, mask, y);
        lay_span(row, last, last + 1, byte(fx_last * fy), painted, mask, y);
      }
    });
  }

  // Paints the clip (the whole surface without one) in the colour: an opaque colour replaces
  // what is there, a translucent one is laid over it, each pixel by the clip's coverage.
  void clear_by_area(Argb colour) {
    const int width = cairo_image_surface_get_width(sd->surface), height = cairo_image_surface_get_height(sd->surface);
    Rect area = Rect::from_edges(0, 0, width, height);
    const CoverageMask* mask = nullptr;
    if (!clip.empty()) {
      if (!clip_bounds) return;
      area = intersection(area, *clip_bounds);
      mask = clip_coverage();
    }
    if (area.empty()) return;
    // An opaque colour laid over a pixel at the clip's coverage there replaces as much of it.
    const std::uint32_t painted = premultiplied(colour);
    paint_window(area, [&](unsigned char* pixels, int stride) {
      for (int y = area.top; y < area.bottom(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        lay_span(row, area.left, area.right(), 255, painted, mask, y);
      }
    });
  }

  void stroke_by_area(const GraphicsPen& pen, std::span<const Point> points, bool closed) {
    add_stroke(pen, points, closed);
    paint_pieces(pen.colour());
  }

  // Whether a polygon is convex: it turns one way only at every corner, and once round in
  // all. Its area is then the sum its edges lay down; any other is filled by the alternate
  // rule, band by band.
  static bool convex(std::span<const Point> points) {
    const std::size_t n = points.size();
    if (n < 3) return true;
    Turning turning;
    for (std::size_t i = 0; i <= n; ++i)
      if (!turning.next(points[i + 1 < n ? i + 1 : i + 1 - n] - points[i < n ? i : 0])) return false;
    return turning.at_most(2 * M_PI + 0.1);
  }

  // The clip's coverage of the surface's pixels, as Cairo clips with it: the surface's own
  // from an earlier frame when the clip is made of the same parts. Held here, it stays this
  // object's while another graphics object on the surface sets the surface's another.
  std::shared_ptr<const CoverageMask> coverage;  // for the clip in force, once found
  const CoverageMask* clip_coverage() {
    if (coverage) return coverage.get();
    // Each part's smoothing and its path's steps and points (a step's header fills only
    // part of its slot, so the slots are not compared whole).
    // With area smoothing the clip's parts are smoothed by area too, each convex one taken by
    // the others.
    std::vector<const std::vector<Point>*> outlines;
    if (clip_by_outlines())
      for (const ClipPart& part : clip) outlines.push_back(part.ellipse ? part.area_edges.get() : part.corners.get());
    std::string signature(1, outlines.empty() ? 'C' : 'A');
    auto add = [&](const auto& value) { signature.append(reinterpret_cast<const char*>(&value), sizeof value); };
    for (const ClipPart& part : clip) {
      add(part.antialias);
      const cairo_path_t& path = *part.path;
      for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
        add(path.data[i].header.type);
        for (int k = 1; k < path.data[i].header.length; ++k) {
          add(path.data[i + k].point.x);
          add(path.data[i + k].point.y);
        }
      }
    }
    const int width = cairo_image_surface_get_width(sd->surface), height = cairo_image_surface_get_height(sd->surface);
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (SurfaceData::ClipCoverage& kept : sd->clip_coverages) {
      if (kept.signature == signature && kept.coverage->bytes.size() == size) {
        kept.used = ++sd->clip_coverage_uses;
        coverage = kept.coverage;
        return coverage.get();
      }
    }
    auto painted = std::make_shared<CoverageMask>();
    painted->width = width, painted->height = height;
    painted->bytes.resize(size);
    // Nothing lies outside the clip's bounds.
    const Rect inside = intersection(clip_bounds.value_or(Rect{}), Rect::from_edges(0, 0, width, height));
    if (!outlines.empty()) {
      // Nothing lies outside any part's own bounds either.
      Rect within = inside;
      for (const std::vector<Point>* corners : outlines)
        within = intersection(within, bounds_of(*corners));  // every pixel the part reaches into
      for (std::size_t i = 0; i < outlines.size(); ++i) {
        if (!raster.begin(within.left, within.top, within.right(), within.bottom())) break;
        raster.add_piece(*outlines[i]);
        raster.cover(painted->bytes.data(), width, i > 0);
      }
      painted->find_inner(within.left, within.top, within.right(), within.bottom());
      return keep_coverage(std::move(signature), std::move(painted));
    }
    // A coverage row as long as the surface is wide: Cairo's rows of single bytes are padded
    // to four, so the clip is painted on a surface of that stride and copied.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    std::vector<unsigned char> padded(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    cairo_surface_t* target = cairo_image_surface_create_for_data(padded.data(), CAIRO_FORMAT_A8, width, height, stride);
    cairo_t* c = cairo_create(target);
    cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
    for (const ClipPart& part : clip) {
      cairo_new_path(c);
      cairo_append_path(c, part.path.get());
      cairo_set_antialias(c, part.antialias);
      cairo_clip(c);
    }
    cairo_paint(c);
    cairo_destroy(c);
    cairo_surface_finish(target);
    cairo_surface_destroy(target);
    for (int y = inside.top; y < inside.bottom(); ++y)
      std::copy_n(padded.data() + static_cast<std::ptrdiff_t>(y) * stride + inside.left, inside.width,
                  painted->bytes.data() + static_cast<std::ptrdiff_t>(y) * width + inside.left);
    painted->find_inner(inside.left, inside.top, inside.right(), inside.bottom());
    return keep_coverage(std::move(signature), std::move(painted));
  }

  // Keeps a clip's coverage on the surface, and as this object's for the clip in force.
  const CoverageMask* keep_coverage(std::string signature, std::shared_ptr<CoverageMask> painted) {
    SurfaceData::ClipCoverage made{std::move(signature), std::move(painted), ++sd->clip_coverage_uses};
    if (sd->clip_coverages.size() < SurfaceData::kMostClipCoverages) {
      sd->clip_coverages.push_back(std::move(made));
      coverage = sd->clip_coverages.back().coverage;
    } else {
      auto oldest = std::min_element(sd->clip_coverages.begin(), sd->clip_coverages.end(),
                                     [](const auto& a, const auto& b) { return a.used < b.used; });
      *oldest = std::move(made);
      coverage = oldest->coverage;
    }
    return coverage.get();
  }

  // Every part of the clip.
  const std::vector<const ClipPart*>& clip_parts() {
    all_parts.clear();
    for (const ClipPart& part : clip) all_parts.push_back(&part);
    return all_parts;
  }

  // Sets Cairo's clip (in a state the caller saved) to the parts, and to the device box
  // (left, top, right, bottom) when one is given, keeping the figure's path, place and
  // settings. Within a box an ellipse is clipped by its edges near the box alone.
  void clip_figure(const std::vector<const ClipPart*>& parts, const double* box) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const cairo_antialias_t antialias = cairo_get_antialias(cr);
    const cairo_fill_rule_t fill_rule = cairo_get_fill_rule(cr);
    const bool has_point = cairo_has_current_point(cr);
    double px = 0, py = 0;
    if (has_point) cairo_get_current_point(cr, &px, &py);
    cairo_path_t* figure = cairo_copy_path(cr);
    cairo_identity_matrix(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const ClipPart* part : parts) {
      cairo_new_path(cr);
      if (box != nullptr && part->edges && part->edges->size() >= 3) {
        // Every edge of the ellipse that reaches into the box, whole.
        const std::vector<Point>& near = near_outline(part->edges, box[0], box[1], box[2], box[3]);
        for (std::size_t i = 0; i < near.size(); ++i) {
          if (i == 0) {
            cairo_move_to(cr, near[i].x, near[i].y);
          } else {
            cairo_line_to(cr, near[i].x, near[i].y);
          }
        }
        cairo_close_path(cr);
      } else {
        cairo_append_path(cr, part->path.get());
      }
      cairo_set_antialias(cr, part->antialias);
      cairo_clip(cr);
    }
    if (box != nullptr) {
      cairo_rectangle(cr, box[0], box[1], box[2] - box[0], box[3] - box[1]);
      cairo_clip(cr);
    }
    cairo_set_matrix(cr, &m);
    cairo_set_antialias(cr, antialias);
    cairo_set_fill_rule(cr, fill_rule);
    cairo_new_path(cr);
    cairo_append_path(cr, figure);
    if (figure->num_data == 0 && has_point) cairo_move_to(cr, px, py);
    cairo_path_destroy(figure);
  }

  Point device(Point p) const {
    cairo_matrix_transform_point(&world, &p.x, &p.y);
    return p;
  }

  // Finds the device bounds of the parts in force. Cairo's context itself holds no clip: a
  // painting that needs one sets it in a saved state, so that the many figures wholly inside
  // the clip cost no saving and restoring.
  void apply_clip() {
    coverage.reset();
    clip_convex = std::all_of(clip.begin(), clip.end(), [](const ClipPart& p) { return p.convex; });
    if (clip.empty()) {
      clip_bounds.reset();
      return;
    }
    const int width = cairo_image_surface_get_width(sd->surface), height = cairo_image_surface_get_height(sd->surface);
    ClipMemo& memo = clip_memo();
    if (const ClipMemo::Bounds* kept = memo.find_bounds(width, height, clip)) {
      clip_bounds = kept->bounds;
      return;
    }
    cairo_save(cr);
    clip_figure(clip_parts(), nullptr);
    cairo_identity_matrix(cr);  // the extents on the device
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    if (x2 <= x1 || y2 <= y1) {
      clip_bounds = Rect{};
    } else {
      clip_bounds = Rect::from_edges(static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1)),
                                     static_cast<int>(std::ceil(x2)), static_cast<int>(std::ceil(y2)));
    }
    memo.keep_bounds(width, height, clip, clip_bounds);
  }

  Status prepend(const cairo_matrix_t& op) {
    cairo_matrix_t m;
    cairo_matrix_multiply(&m, &op, &world);
    cairo_matrix_t inverse = m;
    if (!finite(m.xx, m.yx, m.xy, m.yy, m.x0, m.y0) || cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS)
      return Status::InvalidParameter;
    world = m;
    return Status::Ok;
  }

  double device_scale() const { return std::sqrt(std::abs(world.xx * world.yy - world.xy * world.yx)); }

  // A record of a graphics call with its world points, the same points on the device, and
  // the clip in force.
  DrawRecord record(DrawRecord::Kind kind, std::vector<Point> world_points) const {
    DrawRecord r;
    r.kind = kind;
    r.graphics = true;
    r.mode = DrawMode::Copy;
    r.points.reserve(world_points.size());
    for (const auto& p : world_points) r.points.push_back(device(p));
    r.box = bounds_of(r.points);
    r.world = std::move(world_points);
    r.clip = clip_bounds;
    return r;
  }

  DrawRecord pen_record(DrawRecord::Kind kind, std::vector<Point> world_points, const GraphicsPen& pen) const {
    DrawRecord r = record(kind, std::move(world_points));
    r.pen_argb = pen.colour();
    r.width = pen.width();
    r.pen_width = std::max(1, static_cast<int>(std::lround(std::min(pen.width() * device_scale(), 1e6))));
    if (pen.dash_style() == DashStyle::Custom) r.dash = pen.dash_array();
    return r;
  }

  DrawRecord brush_record(DrawRecord::Kind kind, std::vector<Point> world_points, Argb colour) const {
    DrawRecord r = record(kind, std::move(world_points));
    r.filled = true;
    r.brush_argb = colour;
    r.fill = rgb((colour >> 16) & 255, (colour >> 8) & 255, colour & 255);
    r.width = 0;
    return r;
  }

  bool logging() const { return sd->log != nullptr; }
  void log(DrawRecord r) const { sd->record(std::move(r)); }

  struct Layout {
    double left, top, width, height, pad;
  };
  // The zero-size box's layout: the padded text box placed by the alignment, top at the point.
  static Layout layout(const GraphicsFont& font, const GraphicsFont::Face& face, const std::string& text, Point at,
                       Alignment align) {
    const double pad = font.em() / 6;
    const double width = glyph_run(font, face.measure, text).advance + 2 * pad;
    const double left = align == Alignment::Near ? at.x : align == Alignment::Centre ? at.x - width / 2 : at.x - width;
    return Layout{left, at.y, width, font.line_height(), pad};
  }

  DrawRecord text_record(const std::string& utf8, const GraphicsFont& font, Point at, const StringFormat& format,
                         const SolidBrush& brush, const Layout& box) const {
    DrawRecord r = brush_record(DrawRecord::Kind::String, {at}, brush.colour);
    std::vector<Point> corners = box_corners(box.left, box.top, box.width, box.height);
    for (auto& p : corners) p = device(p);
    r.box = bounds_of(corners);
    r.filled = false;
    r.utf8 = utf8;
    r.font = Font{font.family(), font.points(), font.style() == FontStyle::Bold};
    r.font_pixels = font.em() * device_scale();
    r.align = format.alignment;
    return r;
  }
};

Graphics::Graphics(Dc& dc) : Graphics(dc.surface()) {}
Graphics::Graphics(Surface& surface) : d_(std::make_unique<Data>(surface, *surface.d_)) {}
Graphics::~Graphics() = default;

Status Graphics::scale_transform(double sx, double sy) {
  if (!finite(sx, sy)) return Status::InvalidParameter;
  cairo_matrix_t op;
  cairo_matrix_init_scale(&op, sx, sy);
  return d_->prepend(op);
}

Status Graphics::translate_transform(double dx, double dy) {
  if (!finite(dx, dy)) return Status::InvalidParameter;
  cairo_matrix_t op;
  cairo_matrix_init_translate(&op, dx, dy);
  return d_->prepend(op);
}

Status Graphics::rotate_transform(double degrees) {
  if (!finite(degrees)) return Status::InvalidParameter;
  cairo_matrix_t op;
  // Whole turns are dropped, as in the arcs: in radians the largest doubles are not finite.
  cairo_matrix_init_rotate(&op, std::fmod(degrees, 360.0) * M_PI / 180.0);
  return d_->prepend(op);
}

Status Graphics::reset_transform() {
  cairo_matrix_init_identity(&d_->world);
  return Status::Ok;
}

Point Graphics::to_device(Point world) const { return d_->device(world); }

Status Graphics::set_smoothing_mode(SmoothingMode mode) {
  if (static_cast<int>(mode) < 0 || static_cast<int>(mode) > 4) return Status::InvalidParameter;
  d_->smoothing = mode;
  return Status::Ok;
}

Status Graphics::set_text_rendering_hint(TextRenderingHint hint) {
  if (static_cast<int>(hint) < 0 || static_cast<int>(hint) > 5) return Status::InvalidParameter;
  d_->hint = hint;
  return Status::Ok;
}

Status Graphics::set_figure_cache(bool on) {
  d_->figure_cache = on;
  return Status::Ok;
}

Status Graphics::set_area_smoothing(bool on) {
  d_->area_smoothing = on;
  return Status::Ok;
}

GraphicsState Graphics::save() {
  Data& d = *d_;
  const GraphicsState id = d.next_state++;
  d.saved.push_back(
      Data::Saved{id, d.world, d.clip, d.clip_bounds, d.smoothing, d.hint, d.figure_cache, d.area_smoothing});
  return id;
}

Status Graphics::restore(GraphicsState state) {
  Data& d = *d_;
  const auto it = std::find_if(d.saved.begin(), d.saved.end(), [&](const auto& s) { return s.id == state; });
  if (it == d.saved.end()) return Status::WrongState;
  d.world = it->world;
  d.clip = it->clip;
  d.smoothing = it->smoothing;
  d.hint = it->hint;
  d.figure_cache = it->figure_cache;
  d.area_smoothing = it->area_smoothing;
  d.saved.erase(it, d.saved.end());
  d.apply_clip();
  return Status::Ok;
}

Status Graphics::clear(Argb colour) {
  Data& d = *d_;
  if (d.area_smoothing) {
    d.clear_by_area(colour);
    if (d.logging()) {
      DrawRecord r = d.brush_record(DrawRecord::Kind::Clear, {}, colour);
      r.box = d.clip_bounds.value_or(d.surface->rect());
      d.log(std::move(r));
    }
    return Status::Ok;
  }
  cairo_t* cr = d.cr;
  cairo_save(cr);
  if (!d.clip.empty()) d.clip_figure(d.clip_parts(), nullptr);
  cairo_identity_matrix(cr);
  // An opaque colour replaces what is there; a translucent one is laid over it, so the
  // surface stays opaque.
  cairo_set_operator(cr, (colour >> 24) == 255 ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
  set_argb(cr, colour);
  cairo_paint(cr);
  cairo_restore(cr);
  if (d.logging()) {
    DrawRecord r = d.brush_record(DrawRecord::Kind::Clear, {}, colour);
    r.box = d.clip_bounds.value_or(d.surface->rect());
    d.log(std::move(r));
  }
  return Status::Ok;
}

Status Graphics::set_clip(const GraphicsPath& path, CombineMode mode) {
  if (mode != CombineMode::Replace && mode != CombineMode::Intersect) return Status::NotImplemented;
  Data& d = *d_;
  ClipMemo& memo = clip_memo();
  const ClipPart* kept = memo.find_part(d.world, d.antialias(), path.figures());
  ClipPart part;
  if (kept != nullptr) {
    part = *kept;
  } else {
    cairo_t* cr = d.cr;
    d.begin_figure();
    for (const auto& f : path.figures()) {
      if (f.ellipse) {
        add_ellipse_to(d.cr, f.x, f.y, f.width, f.height);
      } else {
        const std::vector<Point> corners = box_corners(f.x, f.y, f.width, f.height);
        d.add_bounded_lines(corners, true, false, 64);
      }
    }
    cairo_identity_matrix(cr);
    part.path = std::shared_ptr<cairo_path_t>(cairo_copy_path(cr), cairo_path_destroy);
    part.antialias = d.antialias();
    if (path.figures().size() == 1) {
      const auto& f = path.figures().front();
      part.convex = true;
      part.ellipse = f.ellipse;
      part.x = f.x, part.y = f.y, part.width = f.width, part.height = f.height;
      // The figure was added under the world transform with pixel centres on whole numbers.
      cairo_matrix_t m, half;
      cairo_matrix_init_translate(&half, 0.5, 0.5);
      cairo_matrix_multiply(&m, &d.world, &half);
      part.from_device = m;
      part.convex = cairo_matrix_invert(&part.from_device) == CAIRO_STATUS_SUCCESS;
      if (part.convex && part.ellipse) {
        cairo_path_t* flat = cairo_copy_path_flat(cr);
        part.edges = std::make_shared<const std::vector<Point>>(outline_corners(*flat));
        cairo_path_destroy(flat);
        part.area_edges = part.edges;
        std::vector<Point> area;
        if (d.ellipse_on_device(f.x, f.y, f.width, f.height, area))
          part.area_edges = std::make_shared<const std::vector<Point>>(std::move(area));
      } else if (part.convex) {
        part.corners = std::make_shared<const std::vector<Point>>(outline_corners(*part.path));
        const std::vector<Point>& c = *part.corners;
        part.square = c.size() == 4;
        for (std::size_t i = 0; i < c.size() && part.square; ++i) {
          const Point p = c[i], q = c[(i + 1) % c.size()];
          part.square = p.x == q.x || p.y == q.y;
        }
        if (part.square) {
          part.box[0] = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
          part.box[1] = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
          part.box[2] = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
          part.box[3] = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
        }
      }
    }
    cairo_new_path(cr);
    memo.keep_part(d.world, part.antialias, path.figures(), part);
  }
  if (mode == CombineMode::Replace) d.clip.clear();
  d.clip.push_back(std::move(part));
  d.apply_clip();
  if (d.logging()) {
    DrawRecord r = d.record(DrawRecord::Kind::Clip, {});
    r.box = *d.clip_bounds;
    d.log(std::move(r));
  }
  return Status::Ok;
}

Status Graphics::reset_clip() {
  Data& d = *d_;
  d.clip.clear();
  d.apply_clip();
  if (d.logging()) {
    DrawRecord r = d.record(DrawRecord::Kind::Clip, {});
    r.box = d.surface->rect();
    d.log(std::move(r));
  }
  return Status::Ok;
}

std::optional<Rect> Graphics::clip_bounds() const { return d_->clip_bounds; }

void Graphics::begin_readout(std::string_view name) {
  const Data& d = *d_;
  if (!d.logging()) return;
  DrawRecord r = d.record(DrawRecord::Kind::Readout, {});
  r.text = r.utf8 = name.empty() ? "readout" : std::string(name);
  d.log(std::move(r));
}

void Graphics::end_readout() {
  const Data& d = *d_;
  if (d.logging()) d.log(d.record(DrawRecord::Kind::Readout, {}));
}

Status Graphics::draw_line(const GraphicsPen& pen, double x1, double y1, double x2, double y2) {
  if (pen.status() != Status::Ok || !finite(x1, y1, x2, y2)) return Status::InvalidParameter;
  Data& d = *d_;
  const Point segment[2] = {{x1, y1}, {x2, y2}};
  if (d.from_cache(StampFigure{.shape = StampShape::Lines, .pen = &pen, .points = segment}, pen.colour())) {
    // painted from its mask
  } else if (d.by_area()) {
    d.stroke_by_area(pen, segment, false);
  } else {
    // A solid edge's ink is boxed without stroking it: one the clip hides wholly is not
    // built at all (a display draws many beyond its window).
    std::array<double, 4> device;
    const bool boxed = !d.clip.empty() && pen.width() > 0 && pen.dash_style() == DashStyle::Solid &&
                       d.segment_box(segment[0], segment[1], pen.width() / 2, device);
    if (!boxed || !d.surely_hidden(device)) {
      d.begin_figure();
      d.add_bounded_lines(segment, false, true, d.pen_reach(pen));
      d.stroke(pen, boxed ? &device : nullptr);
    }
  }
  if (d.logging()) {
    DrawRecord r = d.pen_record(DrawRecord::Kind::Line, {Point{x1, y1}, Point{x2, y2}}, pen);
    auto whole = [](double v) { return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9))); };
    r.box = Rect::from_edges(whole(r.points[0].x), whole(r.points[0].y), whole(r.points[1].x), whole(r.points[1].y));
    d.log(std::move(r));
  }
  return Status::Ok;
}

namespace {
// The outline through the points, open or closed.
Status stroke_through(Graphics::Data& d, const GraphicsPen& pen, std::span<const Point> points, bool closed) {
  if (pen.status() != Status::Ok || points.size() < 2 || !finite_points(points)) return Status::InvalidParameter;
  const StampFigure figure{.shape = closed ? StampShape::Polygon : StampShape::Lines, .pen = &pen, .points = points};
  if (d.from_cache(figure, pen.colour())) {
    // painted from its mask
  } else if (d.by_area()) {
    d.stroke_by_area(pen, points, closed);
  } else {
    d.begin_figure();
    d.add_bounded_lines(points, closed, true, d.pen_reach(pen));
    d.stroke(pen);
  }
  if (d.logging())
    d.log(d.pen_record(closed ? DrawRecord::Kind::Polygon : DrawRecord::Kind::Lines, {points.begin(), points.end()},
                       pen));
  return Status::Ok;
}
}  // namespace

Status Graphics::draw_lines(const GraphicsPen& pen, std::span<const Point> points) {
  return stroke_through(*d_, pen, points, false);
}

Status Graphics::draw_polygon(const GraphicsPen& pen, std::span<const Point> points) {
  return stroke_through(*d_, pen, points, true);
}

namespace {
// A rectangle or an ellipse by its box: outlined with the pen, or without one filled in the
// colour.
Status box_figure(Graphics::Data& d, StampShape shape, const GraphicsPen* pen, Argb fill, double x, double y,
                  double width, double height) {
  if ((pen != nullptr && pen->status() != Status::Ok) || !finite(x, y, width, height) || width < 0 || height < 0)
    return Status::InvalidParameter;
  const StampFigure figure{.shape = shape, .pen = pen, .corner = {x, y}, .width = width, .height = height};
  if (d.from_cache(figure, pen != nullptr ? pen->colour() : fill)) {
    // painted from its mask
  } else if (d.by_area()) {
    if (shape == StampShape::Rectangle) {
      const Point corners[] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
      if (pen != nullptr) {
        d.add_stroke(*pen, corners, true);
      } else if (d.world.xy == 0 && d.world.yx == 0) {
        d.fill_box_by_area(d.edge_device(corners[0]), d.edge_device(corners[2]), fill);
      } else {
        d.add_piece({d.edge_device(corners[0]), d.edge_device(corners[1]), d.edge_device(corners[2]),
                     d.edge_device(corners[3])});
      }
    } else if (width > 0 && height > 0) {
      std::vector<Point>& around = d.curve;
      const bool circle = width == height && d.world.xx == d.world.yy && d.world.xy == -d.world.yx;
      if (pen != nullptr && pen->width() > 0 && pen->dash_style() == DashStyle::Solid && circle) {
        // The band between the circles half the pen's width outside and inside it: a
        // circle's stroke exactly. A flatter ellipse's stroke is not such a band (its inner
        // side turns back on itself at the ends of a flat one): it is stroked as an outline.
        const double half = pen->width() / 2;
        d.ellipse_points(x - half, y - half, width + 2 * half, height + 2 * half, 0, 2 * M_PI, around);
        around.pop_back();  // the start again
        d.add_world_piece(around);
        if (width > 2 * half && height > 2 * half) {
          d.ellipse_points(x + half, y + half, width - 2 * half, height - 2 * half, 0, 2 * M_PI, around);
          around.pop_back();
          d.add_world_piece(around);
          d.ring = true;
        }
      } else if (pen != nullptr) {
        d.ellipse_points(x, y, width, height, 0, 2 * M_PI, around, pen->width() / 2);
        around.pop_back();  // the start again
        d.add_stroke(*pen, around, true);
      } else {
        d.ellipse_points(x, y, width, height, 0, 2 * M_PI, around);
        around.pop_back();
        d.add_world_piece(around);
      }
    }
    d.paint_pieces(pen != nullptr ? pen->colour() : fill);
  } else {
    d.begin_figure();
    if (shape == StampShape::Rectangle) {
      const std::vector<Point> corners = box_corners(x, y, width, height);
      d.add_bounded_lines(corners, true, pen != nullptr, pen != nullptr ? d.pen_reach(*pen) : 2);
    } else {
      add_ellipse_to(d.cr, x, y, width, height);
    }
    if (pen != nullptr) {
      d.stroke(*pen);
    } else {
      d.fill(fill);
    }
  }
  if (d.logging()) {
    const auto kind = shape == StampShape::Rectangle ? DrawRecord::Kind::Rectangle : DrawRecord::Kind::Ellipse;
    std::vector<Point> corners = box_corners(x, y, width, height);
    d.log(pen != nullptr ? d.pen_record(kind, std::move(corners), *pen)
                         : d.brush_record(kind, std::move(corners), fill));
  }
  return Status::Ok;
}
}  // namespace

Status Graphics::draw_rectangle(const GraphicsPen& pen, double x, double y, double width, double height) {
  return box_figure(*d_, StampShape::Rectangle, &pen, 0, x, y, width, height);
}

Status Graphics::draw_ellipse(const GraphicsPen& pen, double x, double y, double width, double height) {
  return box_figure(*d_, StampShape::Ellipse, &pen, 0, x, y, width, height);
}

Status Graphics::draw_arc(const GraphicsPen& pen, double x, double y, double width, double height, double start,
                          double sweep) {
  if (pen.status() != Status::Ok || !finite(x, y, width, height, start, sweep) || width < 0 || height < 0)
    return Status::InvalidParameter;
  Data& d = *d_;
  d.begin_figure();
  if (width > 0 && height > 0 && sweep != 0) {
    const double a = width / 2, b = height / 2;
    // Whole turns of the start are dropped: in radians a start near the largest double is no
    // longer finite.
    const double first = std::fmod(start, 360.0);
    // The ellipse's own parameter where the radial at a given angle meets it.
    auto parameter = [&](double degrees) {
      const double t = degrees * M_PI / 180.0;
      return std::atan2(a * std::sin(t), b * std::cos(t));
    };
    const double from = parameter(first);
    double to;
    if (std::abs(sweep) >= 360) {
      to = from + (sweep > 0 ? 2 * M_PI : -2 * M_PI);
    } else {
      // The end's parameter, taken the number of turns round that the sweep goes.
      const double wanted = from + sweep * M_PI / 180.0;
      to = parameter(first + sweep);
      to += 2 * M_PI * std::round((wanted - to) / (2 * M_PI));
    }
    if (d.by_area()) {
      std::vector<Point>& along = d.curve;
      d.ellipse_points(x, y, width, height, from, sweep > 0 ? std::max(from, to) : std::min(from, to), along,
                       pen.width() / 2);
      d.stroke_by_area(pen, along, false);
    } else if (std::max(a, b) * d.stretch() > 1e5) {
      // Far larger than any surface: Cairo's arc would take ever more steps.
      std::vector<Point>& along = d.curve;
      d.ellipse_points(x, y, width, height, from, sweep > 0 ? std::max(from, to) : std::min(from, to), along);
      d.add_bounded_lines(along, false, true, d.pen_reach(pen));
      d.stroke(pen);
    } else {
      cairo_save(d.cr);
      cairo_translate(d.cr, x + a, y + b);
      cairo_scale(d.cr, a, b);
      if (sweep > 0) {
        cairo_arc(d.cr, 0, 0, 1, from, std::max(from, to));
      } else {
        cairo_arc_negative(d.cr, 0, 0, 1, from, std::min(from, to));
      }
      cairo_restore(d.cr);
      d.stroke(pen);
    }
  }
  if (d.logging()) {
    DrawRecord r = d.pen_record(DrawRecord::Kind::Arc, box_corners(x, y, width, height), pen);
    r.start_angle = start;
    r.sweep_angle = sweep;
    d.log(std::move(r));
  }
  return Status::Ok;
}

Status Graphics::fill_rectangle(const SolidBrush& brush, double x, double y, double width, double height) {
  return box_figure(*d_, StampShape::Rectangle, nullptr, brush.colour, x, y, width, height);
}

Status Graphics::fill_ellipse(const SolidBrush& brush, double x, double y, double width, double height) {
  return box_figure(*d_, StampShape::Ellipse, nullptr, brush.colour, x, y, width, height);
}

Status Graphics::fill_polygon(const SolidBrush& brush, std::span<const Point> points) {
  if (points.size() < 3 || !finite_points(points)) return Status::InvalidParameter;
  Data& d = *d_;
  if (d.from_cache(StampFigure{.shape = StampShape::Polygon, .points = points}, brush.colour)) {
    // painted from its mask
  } else if (d.by_area()) {
    if (!Data::convex(points)) d.rule = FillRule::Alternate;
    d.add_world_piece(points);
    d.paint_pieces(brush.colour);
  } else {
    d.begin_figure();
    d.add_bounded_lines(points, true, false, 2);
    d.fill(brush.colour);
  }
  if (d.logging()) d.log(d.brush_record(DrawRecord::Kind::Polygon, {points.begin(), points.end()}, brush.colour));
  return Status::Ok;
}

Status Graphics::draw_image(const Surface& image, double x, double y) {
  return draw_image(image, x, y, image.width(), image.height());
}

Status Graphics::draw_image(const Surface& image, double x, double y, double width, double height) {
  Data& d = *d_;
  if (!finite(x, y, width, height) || width < 0 || height < 0 || &image == d.surface) return Status::InvalidParameter;
  if (width > 0 && height > 0 && image.width() > 0 && image.height() > 0) {
    cairo_t* cr = d.cr;
    cairo_surface_t* source = image.d_->surface;
    cairo_surface_flush(source);
    cairo_save(cr);
    if (!d.clip.empty()) d.clip_figure(d.clip_parts(), nullptr);
    // Images sit on whole device pixels: a same-size image at whole world units covers whole
    // pixels, without the half-pixel shift of lines.
    cairo_set_matrix(cr, &d.world);
    cairo_translate(cr, x, y);
    cairo_scale(cr, width / image.width(), height / image.height());
    cairo_new_path(cr);
    cairo_set_antialias(cr, d.antialias());
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_rectangle(cr, 0, 0, image.width(), image.height());
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    cairo_restore(cr);  // lets the image go
  }
  if (d.logging()) {
    DrawRecord r = d.record(DrawRecord::Kind::Image, box_corners(x, y, width, height));
    r.text = image.name();
    // Image corners lie on pixel edges, not centres: the last pixel is the one before.
    r.box = Rect::from_edges(r.box.left, r.box.top, std::max(r.box.left, r.box.right() - 1),
                             std::max(r.box.top, r.box.bottom() - 1));
    d.log(std::move(r));
  }
  return Status::Ok;
}

Status Graphics::draw_string(std::string_view text, const GraphicsFont& font, Point at, const StringFormat& format,
                             const SolidBrush& brush) {
  if (font.status() != Status::Ok || !finite(at.x, at.y) || !valid_utf8(text)) return Status::InvalidParameter;
  Data& d = *d_;
  // Cairo reads texts up to a NUL; the layout does the same.
  const std::string utf8(text.substr(0, text.find('\0')));
  if (utf8.empty()) return Status::Ok;
  // A near text starts at its point: its width is only needed for the record.
  const Data::Layout box = format.alignment == Alignment::Near && !d.logging()
                               ? Data::Layout{at.x, at.y, 0, font.line_height(), font.em() / 6}
                               : Data::layout(font, *font.face_, utf8, at, format.alignment);
  cairo_t* cr = d.cr;
  const Point baseline{box.left + box.pad, box.top + font.ascent()};
  // The text's box, or for a near text (not measured) one em a character, which it never
  // passes. A text the clip hides wholly is not set up at all.
  const double width = box.width > 0 ? box.width + 2 * box.pad : font.em() * static_cast<double>(utf8.size()) + box.pad;
  const double right = box.left + width, bottom = box.top + std::max(box.height, font.line_height());
  const bool boxed = right >= box.left && bottom >= box.top;
  const std::array<double, 4> device = Data::device_box(d.figure_matrix(), box.left, box.top, right, bottom);
  const StampFigure figure{.shape = StampShape::Text, .corner = baseline, .font = &font, .face = font.face_->face,
                           .text = utf8, .box = boxed ? &device : nullptr};
  if ((boxed && d.surely_hidden(device)) || d.stamp(figure, brush.colour)) {
    if (d.logging()) d.log(d.text_record(utf8, font, at, format, brush, box));
    return Status::Ok;
  }
  d.begin_figure();
  cairo_set_font_face(cr, font.face_->face);
  // Cairo lets its scaled font go at every size set, even the same: set only a new one.
  cairo_matrix_t size;
  cairo_get_font_matrix(cr, &size);
  if (size.xx != font.em() || size.yy != font.em() || size.xy != 0 || size.yx != 0 || size.x0 != 0 || size.y0 != 0)
    cairo_set_font_size(cr, font.em());
  cairo_set_font_options(cr, d.plain_text_hint() ? d.plain_text : d.smooth_text);
  // Found here, outside the state the painting saves and restores, the scaled font stays with
  // the context for the texts that follow in the same font.
  cairo_get_scaled_font(cr);
  d.set_source(brush.colour);
  cairo_move_to(cr, baseline.x, baseline.y);
  d.paint_inside_clip(box.left, box.top, right, bottom, [&](cairo_t* c) { cairo_show_text(c, utf8.c_str()); });
  cairo_new_path(cr);
  if (d.logging()) d.log(d.text_record(utf8, font, at, format, brush, box));
  return Status::Ok;
}

Status Graphics::measure_string(std::string_view text, const GraphicsFont& font, Point at, const StringFormat& format,
                                Point& top_left, Point& bottom_right) const {
  if (font.status() != Status::Ok || !finite(at.x, at.y) || !valid_utf8(text)) return Status::InvalidParameter;
  const std::string utf8(text.substr(0, text.find('\0')));
  const Data::Layout box = Data::layout(font, *font.face_, utf8, at, format.alignment);
  top_left = Point{box.left, box.top};
  bottom_right = Point{box.left + box.width, box.top + box.height};
  return Status::Ok;
}

}  // namespace platform::draw
