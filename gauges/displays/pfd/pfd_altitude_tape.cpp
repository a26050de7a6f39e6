// The PFD's altitude tape with the vertical speed, and the baro reference below it: the
// scrolling scale with its hundreds labels, the readout window with the hundreds and the
// scrolling tens drum, the ground bar close to the ground, the selected altitude, the
// vertical speed scale with its needle and boxed hundreds, and "STD" or the QNH.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gauges/displays/pfd/efis_display.h"
#include "gauges/displays/pfd/efis_painter.h"
#include "gauges/frame/conversions.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "runtime/rounding.h"

namespace pellwick::displays {

namespace {

using draw::Point;

namespace sim_var {
inline constexpr std::int32_t altitude = 0x4A;        // ft
inline constexpr std::int32_t vertical_speed = 0x41;  // 1/256 m/s
inline constexpr std::int32_t radio_height = 0x266;   // m
}  // namespace sim_var

constexpr double kFeetPerMetre = 3.280839895013123;
constexpr double kFeetPerMinutePerUnit = 0.7689468503937007;
// Units of the scale per foot.
constexpr double kTapePerFoot = 0.08;
// Below this radio altitude the ground bar shows; a selected altitude closer than this shows
// on the tape.
constexpr std::int64_t kGroundBarBelow = 500;
constexpr double kSelectedWithin = 700;
// The FCU's altitudes; outside them (999999 before any selection) no figure shows.
constexpr double kLowestSelected = 0, kHighestSelected = 50000;
// Units of needle travel per foot per minute, and the needle's and the digits' limits.
constexpr double kNeedlePerFpm = -0.023000138000828004;
constexpr std::int64_t kNeedleLimit = 2000, kDigitsLimit = 9900, kDigitsFrom = 300;

std::int64_t whole(double v) { return runtime::truncate_to_int32(v); }

// What the tape reads, once per frame.
struct AltitudeInputs {
  double altitude = 0;         // A, ft
  std::int64_t radio = 0;      // R, ft
  std::int64_t vs = 0;         // V, ft/min
  std::int64_t hundreds = 0;   // H
  std::int64_t within = 0;     // r: the feet within the hundred
  std::int64_t scroll = 0;     // rp: the scale's scroll in whole units
};

AltitudeInputs read_inputs(Module& m) {
  AltitudeInputs in;
  in.altitude = m.panel.variable(sim_var::altitude);
  in.radio = whole(m.panel.variable(sim_var::radio_height) * kFeetPerMetre);
  in.vs = whole(m.panel.variable(sim_var::vertical_speed) * kFeetPerMinutePerUnit);
  in.hundreds = whole(in.altitude * 0.01);
  in.within = whole(in.altitude - static_cast<double>(in.hundreds * 100));
  in.scroll = whole(static_cast<double>(in.within) * kTapePerFoot);
  return in;
}

// The vertical speed is amber when it is extreme, or steeply down close to the ground.
bool vs_amber(std::int64_t vs, std::int64_t radio) {
  if (std::llabs(vs) > 6000) return true;
  if (radio > 1000) return radio < 2500 && vs < -2000;
  return vs < -1200;
}

// A drum figure brought back into 0..99 by one hundred either way.
std::int64_t drum_figure(std::int64_t v) {
  if (v >= 100) return v - 100;
  if (v < 0) return v + 100;
  return v;
}

}  // namespace

void EfisDisplay::pfd_draw_altitude_tape(draw::Graphics& g) {
  const AltitudeInputs in = read_inputs(module);
  const Painter p{g};
  const draw::StringFormat no_format{};
  draw::GraphicsPen* pen = colour_pen.get();
  const draw::GraphicsPen* white = white_pen.get();
  const float cx = centre_x, cy = centre_y;
  char text[32];

  // 1. The tape and its clip.
  draw::GraphicsPath tape;
  tape.add_rectangle(cx + 49, cy - 47, 19, 94);
  if (grey_brush) g.fill_rectangle(*grey_brush, cx + 49, cy - 47, 19, 94);
  g.set_clip(tape, draw::CombineMode::Replace);

  // 2. The scale, 8 units per hundred feet, the current altitude level with cy - 7; labels
  // every 500 ft in hundreds.
  const std::int64_t h100 = in.hundreds * 100;
  for (std::int64_t n = 0; n <= 13; ++n) {
    const std::int64_t a = h100 - 700 + 100 * n;
    const double y = cy + 49 + static_cast<double>(in.scroll - 8 * n);
    if (a < 0) continue;
    p.line(white, cx + 49, y, cx + 51, y);
    if (a % 500 == 0) {
      std::snprintf(text, sizeof text, "%03lld", static_cast<long long>(a / 100));
      p.text(text, small_font.get(), Point{cx + 50, y + 4}, &no_format, white_brush.get());
    }
  }

  // 3.
  g.reset_clip();

  // 4. to 6. The readout window, the tape's frame and the window's yellow outline.
  if (black_brush) g.fill_rectangle(*black_brush, cx + 49, cy - 7, 19, 14);
  p.line(white, cx + 45, cy - 47, cx + 74, cy - 47);
  p.line(white, cx + 68, cy - 47, cx + 68, cy - 7);
  p.line(white, cx + 45, cy + 47, cx + 74, cy + 47);
  p.line(white, cx + 68, cy + 7, cx + 68, cy + 47);
  set_colour_pen(efis_colour::kYellow);
  p.line(pen, cx + 49, cy - 7, cx + 68, cy - 7);
  p.line(pen, cx + 68, cy - 7, cx + 68, cy - 10);
  p.line(pen, cx + 68, cy - 10, cx + 79, cy - 10);
  p.line(pen, cx + 49, cy + 7, cx + 68, cy + 7);
  p.line(pen, cx + 68, cy + 7, cx + 68, cy + 10);
  p.line(pen, cx + 68, cy + 10, cx + 79, cy + 10);
  p.line(pen, cx + 79, cy - 10, cx + 79, cy + 10);

  // 7. The ground bar, rising with the radio altitude below 500 ft.
  if (in.radio < kGroundBarBelow) {
    const double top = cy + 8 + static_cast<double>(in.radio) * kTapePerFoot;
    const draw::SolidBrush red{efis_dim_argb(efis_colour::kRed)};
    g.fill_rectangle(red, cx + 66, top, 2, (cy + 47) - top - 1);
  }

  // 8. The selected altitude, within 700 ft either way.
  const double selected = module.state.aplt_AltSel;
  if (in.altitude - kSelectedWithin < selected && selected < in.altitude + kSelectedWithin) {
    draw::GraphicsPath clip;
    clip.add_rectangle(cx + 48, cy - 47, 19, 94);
    g.set_clip(clip, draw::CombineMode::Replace);
    const double ys = cy - (selected - in.altitude) * kTapePerFoot;
    set_colour_pen(efis_colour::kCyan);
    const double x0 = cx + 48, x1 = cx + 51, x2 = cx + 55;
    const Point symbol[] = {{x2, ys - 5}, {x2, ys - 8}, {x0, ys - 8}, {x0, ys - 2}, {x1, ys},
                            {x0, ys + 2}, {x0, ys + 8}, {x2, ys + 8}, {x2, ys + 5}};
    if (pen != nullptr) g.draw_lines(*pen, symbol);
    g.reset_clip();
  } else if (selected >= kLowestSelected && selected <= kHighestSelected) {
    // Beyond the tape: its figure in cyan on a black box at the end it lies beyond, inside the
    // frame (above the aircraft at the top, below it at the bottom).
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(whole(selected)));
    const double top = selected > in.altitude ? cy - 46 : cy + 36;
    if (black_brush) g.fill_rectangle(*black_brush, cx + 49, top, 19, 10);
    const draw::SolidBrush cyan{efis_dim_argb(efis_colour::kCyan)};
    p.text(text, small_font.get(), Point{cx + 68, top}, far_format.get(), &cyan);
  }

  // 9. The hundreds, one up from 94 ft within the hundred as the drum rolls over. With the
  // tens drum after it, one readout in two fonts.
  g.begin_readout("altitude");
  std::snprintf(text, sizeof text, "%03lld", static_cast<long long>(in.within > 93 ? in.hundreds + 1 : in.hundreds));
  p.text(text, medium_font.get(), Point{cx + 49, cy - 6}, &no_format, green_brush.get());

  // 10. The tens drum: the twenty-foot figure in the window and two either side, rolled by
  // the feet within the twenty.
  {
    draw::GraphicsPath clip;
    clip.add_rectangle(cx + 68, cy - 10, 20, 20);
    g.set_clip(clip, draw::CombineMode::Replace);
    const std::int64_t b = 20 * (in.within / 20);
    const double d = static_cast<double>(whole(static_cast<double>(in.within % 20) * 0.45));
    const struct {
      std::int64_t offset;
      double y;
    } figures[] = {{0, -5}, {40, -21}, {20, -13}, {-20, 3}, {-40, 11}};
    for (const auto& f : figures) {
      std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(drum_figure(b + f.offset)));
      p.text(text, small_font.get(), Point{cx + 67.5, cy + f.y + d}, &no_format, green_brush.get());
    }
    g.reset_clip();
  }
  g.end_readout();

  // 11. The vertical speed scale and its zero mark.
  p.fill_polygon(grey_brush.get(), {{cx + 80, cy - 47}, {cx + 90, cy - 30}, {cx + 90, cy + 30}, {cx + 80, cy + 47}});
  p.line(white, cx + 80, cy, cx + 84, cy);

  // 12. and 13. The needle in the speed's colour, held at 2000 ft/min either way.
  const bool amber = vs_amber(in.vs, in.radio);
  set_colour_pen(amber ? efis_colour::kOrange : efis_colour::kGreen);
  const std::int64_t needle = std::clamp(in.vs, -kNeedleLimit, kNeedleLimit);
  const double yn = static_cast<double>(whole(static_cast<double>(needle) * kNeedlePerFpm));
  p.line(pen, cx + 90, cy - 1, cx + 80, cy + yn - 1);
  p.line(pen, cx + 90, cy + 1, cx + 80, cy + yn + 1);

  // 14. The hundreds of feet per minute, boxed above the needle going up and below it going
  // down; none within 300 ft/min of level.
  const std::int64_t vd = std::clamp(in.vs, -kDigitsLimit, kDigitsLimit);
  if (vd >= kDigitsFrom || vd <= -kDigitsFrom) {
    const double top = vd > 0 ? cy + yn - 10 : cy + yn + 3;
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(std::llabs(vd / 100)));
    if (black_brush) g.fill_rectangle(*black_brush, cx + 80, top, 10, 10);
    p.text(text, small_font.get(), Point{cx + 90, top}, far_format.get(), amber ? orange_brush.get() : green_brush.get());
  }
}

void EfisDisplay::pfd_draw_baro_ref(draw::Graphics& g) {
  const Painter p{g};
  const draw::StringFormat no_format{};
  const float cx = centre_x, cy = centre_y;
  float hpa = 0, inhg = 0;
  if (const AircraftDataSnapshot* a = module.acdata.get()) {
    hpa = a->baro_hpa;
    inhg = a->baro_inhg;
  }

  // The standard setting reads "STD" in a box, and nothing else.
  if (baro_is_standard(hpa)) {
    p.rectangle(white_pen.get(), cx + 48, cy + 59, 23, 11);
    p.text("STD", small_font.get(), Point{cx + 49, cy + 60}, &no_format, white_brush.get());
    return;
  }
  char value[48];
  if (module.state.BaroMode == 0) {
    std::snprintf(value, sizeof value, "%lld", static_cast<long long>(whole(hpa)));
  } else {
    std::snprintf(value, sizeof value, "%04.2f", static_cast<double>(inhg));
  }
  p.text(value, small_font.get(), Point{cx + 49, cy + 60}, &no_format, white_brush.get());
  p.text("QNH", small_font.get(), Point{cx + 49, cy + 69}, &no_format, white_brush.get());
}

}  // namespace pellwick::displays
