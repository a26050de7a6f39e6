// Fuzz harness over the graphics object's calls: each input is a small surface's size and a
// run of calls with their numbers (small ones, the ends of the double's range, or any eight
// bytes), painted by area and by Cairo, smoothed and not, under transforms and clips.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/draw/graphics.h"

namespace {

using namespace platform::draw;

// Reads the fuzzer's bytes front to back without owning them, so the buffer must outlive the
// object. Past the end each byte reads as zero, so a call begun on the last byte still gets all
// its arguments.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Mostly small numbers a display draws with; a few tags give the values at the ends.
  double number() {
    const std::uint8_t tag = byte();
    // Tags 0 to 239 give half steps from -60 to 59.5, and the next byte adds a fraction below one:
    // tag 130 then byte 64 gives 5 + 0.25 = 5.25. Exhausted input gives -60, not 0.
    if (tag < 0xF0) return (tag - 120) * 0.5 + byte() / 256.0;
    switch (tag) {
      case 0xF1: return DBL_MAX;
      case 0xF2: return -DBL_MAX;
      case 0xF3: return 1e300;
      case 0xF4: return -1e300;
      case 0xF5: return std::numeric_limits<double>::quiet_NaN();
      case 0xF6: return std::numeric_limits<double>::infinity();
      case 0xF7: return 1e-300;
      case 0xF8: return 1e9;
      case 0xF9: return 1e15;
      case 0xFA: return 1e6;
      case 0xFB: return 0.001;
      // Tags 0xF0 and 0xFC to 0xFF take the next eight bytes as the double's own bits, so NaNs
      // with odd payloads and subnormals can turn up too.
      default: {
        double v = 0;
        std::uint8_t raw[sizeof v] = {};
        for (std::uint8_t& b : raw) b = byte();
        std::memcpy(&v, raw, sizeof v);
        return v;
      }
    }
  }
  std::vector<Point> points(std::size_t least) {
    // The count byte comes before the coordinates and adds 0 to 23 points to the least.
    std::vector<Point> out(least + byte() % 24);
    for (Point& p : out) p = Point{number(), number()};
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  // Each side is 1 to 64 pixels, never zero: byte 63 gives 64 and byte 64 wraps to 1.
  const int width = 1 + in.byte() % 64, height = 1 + in.byte() % 64;
  Surface surface(width, height, rgb(0, 0, 0));
  Graphics g(surface);
  g.set_smoothing_mode(SmoothingMode::AntiAlias);
  g.set_area_smoothing(true);
  GraphicsPen pen(0xFFFFFFFFu, 1);
  std::vector<GraphicsState> states;
  // The cap of 64 calls bounds the work of one input, however long it is.
  for (int calls = 0; in.more() && calls < 64; ++calls) {
    // The divisor must equal the number of cases; a case added without raising it is never
    // reached.
    switch (in.byte() % 22) {
      case 0: g.set_area_smoothing(in.byte() % 2 == 0); break;
      case 1: g.set_smoothing_mode(in.byte() % 2 == 0 ? SmoothingMode::AntiAlias : SmoothingMode::None); break;
      case 2: g.set_figure_cache(in.byte() % 2 == 0); break;
      case 3: g.scale_transform(in.number(), in.number()); break;
      case 4: g.translate_transform(in.number(), in.number()); break;
      case 5: g.rotate_transform(in.number()); break;
      case 6: g.reset_transform(); break;
      // The pen refuses negative widths, so the sign is dropped here; NaN and infinity still go
      // through.
      case 7: pen.set_width(std::abs(in.number())); break;
      case 8: {
        std::vector<double> pattern(1 + in.byte() % 4);
        for (double& l : pattern) l = in.number();
        pen.set_dash_array(pattern);
        pen.set_dash_style(in.byte() % 2 == 0 ? DashStyle::Custom : DashStyle::Solid);
        break;
      }
      case 9: g.draw_line(pen, in.number(), in.number(), in.number(), in.number()); break;
      case 10: g.draw_lines(pen, in.points(2)); break;
      case 11: g.draw_polygon(pen, in.points(2)); break;
      case 12: g.fill_polygon(SolidBrush{0xFFFFFFFFu}, in.points(3)); break;
      case 13: g.draw_rectangle(pen, in.number(), in.number(), in.number(), in.number()); break;
      case 14: g.draw_ellipse(pen, in.number(), in.number(), in.number(), in.number()); break;
      case 15: {
        // Separate initialisers fix the order in which these four are read, which function
        // arguments would not.
        const double x = in.number(), y = in.number(), w = in.number(), h = in.number();
        g.draw_arc(pen, x, y, w, h, in.number(), in.number());
        break;
      }
      case 16: g.fill_rectangle(SolidBrush{0xC0FF8000u}, in.number(), in.number(), in.number(), in.number()); break;
      case 17: g.fill_ellipse(SolidBrush{0xFF00FF00u}, in.number(), in.number(), in.number(), in.number()); break;
      case 18: {
        GraphicsPath path;
        const bool ellipse = in.byte() % 2 == 0;
        const double x = in.number(), y = in.number(), w = in.number(), h = in.number();
        if (ellipse) {
          path.add_ellipse(x, y, w, h);
        } else {
          path.add_rectangle(x, y, w, h);
        }
        g.set_clip(path, in.byte() % 2 == 0 ? CombineMode::Replace : CombineMode::Intersect);
        break;
      }
      case 19: g.reset_clip(); break;
      case 20: g.clear(0xFF102030u); break;
      case 21:
        // With nothing saved, either choice saves. Otherwise the newest state is restored and
        // popped at once, because restoring drops it from the graphics object.
        if (in.byte() % 2 == 0 || states.empty()) {
          states.push_back(g.save());
        } else {
          g.restore(states.back());
          states.pop_back();
        }
        break;
    }
  }
  // Returned statuses are ignored, as refusals are expected here; an input fails by crashing,
  // hanging or tripping a sanitizer.
  return 0;
}
