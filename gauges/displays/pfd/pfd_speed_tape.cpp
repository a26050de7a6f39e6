// The PFD's speed tape on the left: a grey scale that scrolls under the fixed yellow reference
// at the indicated airspeed, with its ticks and labels, the red barber pole from the maximum
// speed up, the three low-speed bands, the speed target, the V1 marks, and the Mach number
// below the tape.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gauges/displays/pfd/efis_display.h"
#include "gauges/displays/pfd/efis_painter.h"
#include "gauges/frame/conversions.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "link/blocks.h"
#include "runtime/rounding.h"

namespace pellwick::displays {

namespace {

using draw::Point;

namespace sim_var {
inline constexpr std::int32_t maximum_speed = 0x3F;   // knots x 128
inline constexpr std::int32_t flap_position = 0x149;  // 0 to 16384
inline constexpr std::int32_t low_speed = 0x15D;
}  // namespace sim_var

// The lowest speed the scale shows on its reference line.
constexpr std::int64_t kSlowest = 30;
// Half the scale's height: the knots seen above and below the reference line.
constexpr double kHalfTape = 42;
// The fastest speed a target figure shows (a higher one is no speed the FCU sent).
constexpr std::int64_t kHighestTarget = 999;
// The tape's right edge follows the labels down to 30 kt while the speed is this low.
constexpr std::int64_t kShortEdgeUpTo = 72;
// The Mach number of the speed limit at altitude, and the altitude from which the managed
// target is a Mach number.
constexpr double kLimitMach = 0.82;
constexpr float kManagedMachFrom = 26000;
// Above this the low-speed value shows no bands.
constexpr double kNoLowSpeedBands = 27000;

// The flap positions (a few units either way of each detent) and the speed each limits to.
struct FlapLimit {
  std::int32_t from, to, knots;
};
constexpr FlapLimit kFlapLimits[] = {
    {1226, 1230, 230}, {6142, 6146, 215}, {10238, 10242, 200}, {12286, 12290, 185}, {16382, 16386, 177},
};

// What the tape reads, once per frame; speeds in whole knots.
struct SpeedInputs {
  std::int64_t i = 0;        // the indicated airspeed, raised to 30
  float altitude = 0;        // ft
  float mach = 0;
  bool on_ground = false;
  std::int64_t limit = 0;    // L, where the barber pole starts
  bool bands = false;        // the low-speed bands are shown
  std::int64_t band_offset = 0;  // k: how far the bands lie above their places below i
  std::int64_t v1 = 0;       // 0 for none
  std::int64_t target = 0;   // t: the speed the target symbol stands for
  std::int64_t target_height = 0;  // p: the speed whose height it takes
  bool has_target = true;    // false while managed speed has no target from the FMC
};

std::int64_t whole(double v) { return runtime::truncate_to_int32(v); }

// 1. The maximum speed: the simulator's, the Mach limit's speed at altitude, and the flaps'.
std::int64_t speed_limit(Module& m, float altitude) {
  std::int64_t limit = whole(m.panel.variable(sim_var::maximum_speed)) / 128;
  limit = std::min(limit, whole(air_mach_to_cas(altitude, kLimitMach)));
  const std::int64_t flaps = whole(m.panel.variable(sim_var::flap_position));
  for (const FlapLimit& f : kFlapLimits)
    if (flaps >= f.from && flaps <= f.to) limit = std::min<std::int64_t>(limit, f.knots);
  return limit;
}

// 5. The target t and the speed p whose height the symbol takes: the guidance's speed or Mach
// when managed, else the FCU's Mach or the FCU's speed at the height of the one last sent.
void speed_target(Module& m, SpeedInputs& in) {
  const StateStore& st = m.state;
  if (st.aplt_SMode == 1) {
    std::int32_t speed = 0;
    float mach = 0;
    if (m.fmc_blocks.view(fmlink::BlockId::Performance).valid()) {
      const auto& perf = m.fmc_blocks.as<fmlink::FM_Performance>();
      speed = perf.spd_var;
      mach = perf.mach_var;
    }
    in.target = in.altitude < kManagedMachFrom ? speed : whole(air_mach_to_cas(in.altitude, mach));
    in.target_height = in.target;
    // A managed speed or Mach number of 0 is the FMC giving no target: no symbol at 0 kt.
    in.has_target = (in.altitude < kManagedMachFrom ? speed : mach) > 0;
  } else if (st.aplt_MachMode) {
    in.target = in.target_height = whole(air_mach_to_cas(in.altitude, st.aplt_Mach));
  } else {
    in.target = st.aplt_Speed;
    in.target_height = st.aplt_SpeedSel;
  }
}

SpeedInputs read_inputs(Module& m) {
  SpeedInputs in;
  if (const AircraftDataSnapshot* a = m.acdata.get()) {
    in.i = whole(a->ias);
    in.altitude = a->altitude;
    in.mach = a->mach;
    in.on_ground = a->on_ground;
  }
  in.limit = speed_limit(m, in.altitude);
  // 3.
  in.i = std::max(in.i, kSlowest);
  // 4. The low-speed bands lie 22, 32 and 42 kt below the speed, raised by 1 kt per 205 units
  // of the value below 27000.
  const double a = m.panel.variable(sim_var::low_speed);
  in.bands = a <= kNoLowSpeedBands;
  if (in.bands) in.band_offset = whole((kNoLowSpeedBands - a) * static_cast<double>(1.0f / 205.0f));
  in.v1 = m.fmc_pfd_v1;
  speed_target(m, in);
  return in;
}

}  // namespace

void EfisDisplay::pfd_draw_speed_tape(draw::Graphics& g) {
  const SpeedInputs in = read_inputs(module);
  const Painter p{g};
  const draw::StringFormat no_format{};
  draw::GraphicsPen* pen = colour_pen.get();
  const draw::GraphicsPen* white = white_pen.get();
  const float cy = centre_y;
  const std::int64_t i = in.i;
  auto y_of = [&](std::int64_t s) { return static_cast<double>(cy) - static_cast<double>(s - i); };

  // 2. The tape and its clip.
  draw::GraphicsPath clip;
  clip.add_rectangle(0, cy - kHalfTape, 30, 2 * kHalfTape);
  g.set_clip(clip, draw::CombineMode::Replace);
  if (grey_brush) g.fill_rectangle(*grey_brush, 0, cy - kHalfTape, 25, 2 * kHalfTape);

  const double bottom = cy + 46;
  const std::int64_t band1 = i + in.band_offset - 22, band2 = i + in.band_offset - 32, band3 = i + in.band_offset - 42;
  set_colour_pen(efis_colour::kOrange);

  // 6. The scale from 50 kt below the speed to 50 kt above it.
  for (std::int64_t s = i - 50; s <= i + 50; ++s) {
    const double y = y_of(s);
    if (s >= kSlowest && s % 10 == 0) {
      p.line(white, 21, y, 25, y);
      if (s % 20 == 0) {
        char label[24];
        std::snprintf(label, sizeof label, "%03lld", static_cast<long long>(s));
        p.text(label, small_font.get(), Point{1, y - 5}, &no_format, white_brush.get());
      }
      if (i <= kShortEdgeUpTo) p.line(white, 25, cy - kHalfTape, 25, y);
    }
    if (s == in.limit || (s > in.limit && s % 6 == 0)) {
      if (red_brush) g.fill_rectangle(*red_brush, 24, y - 3, 4, 3);
    }
    if (in.on_ground && in.v1 != 0 && s == in.v1)
      p.text("1", small_font.get(), Point{28, y - 3}, &no_format, sky_blue_brush.get());
    if (in.bands) {
      if (s == band1) {
        p.line(pen, 26, y, 27, y);
        p.line(pen, 27, y, 27, bottom);
      }
      if (s == band2) {
        for (double j = static_cast<double>(1 - (s - i)); j < 46; j += 2) p.line(pen, 26, cy + j, 28, cy + j);
        p.line(pen, 26, y, 28, y);
        p.line(pen, 28, y, 28, bottom);
      }
      if (s == band3 && red_brush) g.fill_rectangle(*red_brush, 26, y, 3, bottom - y);
    }
    if (in.has_target && s == in.target) {
      set_colour_pen(efis_colour::kMagenta);
      const double yp = y_of(in.target_height);
      const Point symbol[] = {{26, yp - 1}, {30, yp - 4}, {30, yp + 4}, {26, yp + 1}};
      if (pen != nullptr) g.draw_lines(*pen, symbol);
      set_colour_pen(efis_colour::kOrange);
    }
    if (in.v1 != 0 && s == in.v1) p.text("1", small_font.get(), Point{25, y - 5}, &no_format, green_brush.get());
  }

  // 7.
  g.reset_clip();

  // The target beyond the tape's ends (the symbol's height more than the half tape away): its
  // figure in the symbol's magenta on a black box at the end it lies beyond, inside the frame.
  // A height that is no speed (the FCU has sent none yet) shows none.
  if (in.has_target && in.target_height >= 0 && in.target_height <= kHighestTarget &&
      std::llabs(in.target_height - i) >= kHalfTape) {
    char figure[24];
    std::snprintf(figure, sizeof figure, "%03lld", static_cast<long long>(in.target));
    const double top = in.target_height > i ? cy - kHalfTape + 1 : cy + kHalfTape - 11;
    const draw::SolidBrush black{0xFF000000u}, magenta{efis_dim_argb(efis_colour::kMagenta)};
    g.fill_rectangle(black, 0, top, 25, 10);
    p.text(figure, small_font.get(), Point{1, top}, &no_format, &magenta);
  }

  // 8. The Mach number from above 0.05.
  if (in.mach > 0.05f) {
    char mach[32];
    std::snprintf(mach, sizeof mach, "%4.2f", static_cast<double>(in.mach));
    p.text(mach, small_font.get(), Point{0, cy + 48}, &no_format, green_brush.get());
  }

  // 9. The frame: at low speed the right edge is the labels' and there is no bottom edge.
  if (i > kShortEdgeUpTo) {
    p.line(white, 0, cy + kHalfTape, 28, cy + kHalfTape);
    p.line(white, 25, cy - kHalfTape, 25, cy + kHalfTape);
  }
  p.line(white, 0, cy - kHalfTape, 28, cy - kHalfTape);

  // 10. The reference line and its triangle.
  set_colour_pen(efis_colour::kYellow);
  p.line(pen, 0, cy, 28, cy);
  const draw::SolidBrush yellow{efis_dim_argb(efis_colour::kYellow)};
  p.fill_polygon(&yellow, {{26, cy}, {29, cy - 3}, {29, cy + 3}});
}

}  // namespace pellwick::displays
