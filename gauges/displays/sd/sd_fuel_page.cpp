// The FUEL page: fuel used per engine, the fuel on board, the feed schematic (the engines'
// low-pressure valves, the APU feed valve, the crossfeed valve and the six tank pumps), the
// quantity in each tank and the fuel temperature.
#include <cstdio>

#include "gauges/displays/sd/sd_display.h"
#include "gauges/frame/conversions.h"
#include "gauges/module/module.h"
#include "runtime/rounding.h"

namespace pellwick::displays {

namespace {

namespace var {
inline constexpr std::int32_t tank_right = 0x12F, tank_left = 0x130, tank_centre = 0x131;
inline constexpr std::int32_t fuel_supply_1 = 0x230, fuel_supply_2 = 0x23A;
inline constexpr std::int32_t crossfeed = 0x134, air_temperature = 0x155;
}  // namespace var

// The fuel temperature, a fixed 3 degrees above the air, is amber outside these limits.
inline constexpr double kFuelAboveAir = 3.0, kFuelTooCold = -44.0, kFuelTooHot = 55.0;

struct Box {
  double x1, y1, x2, y2;
};
struct Segment {
  double x1, y1, x2, y2;
};

}  // namespace

void SdDisplay::sd_draw_fuel_page(draw::Dc& dc) {
  const StateStore& s = m_.state;
  centred_heading(dc, "FUEL");

  const double left = variable(var::tank_left), centre = variable(var::tank_centre),
               right = variable(var::tank_right);
  const double total = left + centre + right;
  char buf[kSdTextBuffer];

  // Fuel used per engine.
  dc.select_object(font(CanvasFont::Fourth));
  text(dc, -65, -60, "F.USED 1", kSdWhite);
  text(dc, 30, -60, "F.USED 2", kSdWhite);
  fuel_used_values(dc, {-65, 45}, total);

  // The fuel on board, in a box 2 units wider than its text on the left and 3 on the right,
  // where the last digit's ink reaches its text's edge; 2 units right of the centre, clear of
  // "APU" beside it.
  auto half_width = [&](const char* t) { return canvas_round_div_scale(dc.text_extent(t).width) / 2; };
  text(dc, 2 - half_width("FOB"), -55, "FOB", kSdWhite);
  std::snprintf(buf, sizeof buf, "%05d", runtime::truncate_to_int32(conv_gallons_to_kg(total)));
  const std::int32_t c = half_width(buf);
  dc.select_object(pen(Pen::White));
  canvas_rectangle(dc, -c, -45, c + 5, -31);
  canvas_text(dc, 2 - c, -43, buf);

  // The engines' low-pressure valves: green and open while the engine's fuel is on.
  struct Valve {
    std::int32_t supply;
    Segment stem;
    Box circle;
    Segment open, shut;
  };
  const Valve valves[] = {
      {var::fuel_supply_1, {-55, -40, -55, -35}, {-60, -35, -50, -25}, {-55, -35, -55, -25}, {-60, -30, -50, -30}},
      {var::fuel_supply_2, {55, -40, 55, -35}, {50, -35, 60, -25}, {55, -35, 55, -25}, {50, -30, 60, -30}},
  };
  for (const Valve& v : valves) {
    const bool open = variable(v.supply) != 0.0;
    dc.select_object(pen(open ? Pen::Green : Pen::Amber));
    canvas_line(dc, v.stem.x1, v.stem.y1, v.stem.x2, v.stem.y2);
    canvas_ellipse(dc, v.circle.x1, v.circle.y1, v.circle.x2, v.circle.y2);
    const Segment& bar = open ? v.open : v.shut;
    canvas_line(dc, bar.x1, bar.y1, bar.x2, bar.y2);
  }

  // The APU feed valve, open while the APU starts or runs.
  text(dc, -35, -46, "APU", kSdWhite);
  if (s.APUStatus == 1 || s.APUStatus == 2) {
    dc.select_object(pen(Pen::Green));
    canvas_line(dc, -25, -35, -25, -30);
    canvas_ellipse(dc, -30, -30, -20, -20);
    canvas_line(dc, -25, -30, -25, -20);
  } else {
    dc.select_object(pen(Pen::Amber));
    canvas_line(dc, -25, -35, -25, -30);
    dc.select_object(pen(Pen::Green));
    canvas_ellipse(dc, -30, -30, -20, -20);
    canvas_line(dc, -30, -25, -20, -25);
  }

  // The feed lines and the crossfeed valve on them.
  dc.select_object(pen(Pen::Green));
  constexpr Segment kFeed[] = {{-55, -25, -55, -4}, {-55, -15, -11, -15}, {-11, -15, -11, 0}, {-25, -20, -25, -15},
                               {55, -25, 55, -4},   {55, -15, 11, -15},   {11, -15, 11, 0}};
  for (const Segment& l : kFeed) canvas_line(dc, l.x1, l.y1, l.x2, l.y2);
  canvas_ellipse(dc, -5, -20, 5, -10);
  if (variable(var::crossfeed) == 0.0) {
    canvas_line(dc, 0, -20, 0, -10);
  } else {
    canvas_line(dc, -11, -15, 11, -15);
  }

  dc.select_object(pen(Pen::White));
  constexpr Segment kOverPumps[] = {{-58, -3, -29, -3}, {-17, 0, -6, 0}, {6, 0, 17, 0}, {29, -3, 58, -3}};
  for (const Segment& l : kOverPumps) canvas_line(dc, l.x1, l.y1, l.x2, l.y2);

  // The pumps: amber with "LO" when switched on over an empty tank; a bar along while
  // pumping, across while off.
  dc.set_text_color(canvas_dim_color(kSdAmber));
  struct Pump {
    bool on;
    double tank;
    double x, y;  // the box's top-left corner; each box is 17 x 14, "LO" a clear pixel inside
  };
  const Pump pumps[] = {
      {s.fuel_left_tank_1, left, -61, 0},  {s.fuel_left_tank_2, left, -43, 0},
      {s.fuel_ctr_tank_1, centre, -21, 3}, {s.fuel_ctr_tank_2, centre, 4, 3},
      {s.fuel_right_tank_1, right, 26, 0}, {s.fuel_right_tank_2, right, 44, 0},
  };
  for (const Pump& p : pumps) {
    dc.select_object(pen(p.on && p.tank == 0.0 ? Pen::Amber : Pen::Green));
    canvas_rectangle(dc, p.x, p.y, p.x + 17, p.y + 14);
    if (p.on && p.tank > 0.0) {
      canvas_line(dc, p.x + 8.5, p.y, p.x + 8.5, p.y + 14);
    } else if (p.on && p.tank <= 0.0) {
      canvas_text(dc, p.x + 2, p.y + 3, "LO");
    } else {
      canvas_line(dc, p.x, p.y + 7, p.x + 17, p.y + 7);
    }
  }

  // The tank strip.
  dc.select_object(pen(Pen::White));
  canvas_rectangle(dc, -60, 20, 60, 35);
  canvas_line(dc, -20, 20, -20, 35);
  canvas_line(dc, 20, 20, 20, 35);
  const double tank_x[3] = {-55, -10, 26};
  const double tanks[3] = {left, centre, right};
  for (int t = 0; t < 3; ++t) {
    std::snprintf(buf, sizeof buf, "%04d", runtime::truncate_to_int32(conv_gallons_to_kg(tanks[t])));
    text(dc, tank_x[t], 22, buf, kSdGreen);
  }

  // The fuel temperature, on both sides.
  const double temperature = variable(var::air_temperature) + kFuelAboveAir;
  const bool outside = temperature < kFuelTooCold || temperature > kFuelTooHot;
  std::snprintf(buf, sizeof buf, "%d", runtime::truncate_to_int32(temperature));
  text(dc, -47, 37, buf, outside ? kSdAmber : kSdGreen);
  text(dc, 39, 37, buf, outside ? kSdAmber : kSdGreen);
  text(dc, -60, 37, "\xB0" "C", kSdWhite);
  text(dc, 56, 37, "\xB0" "C", kSdWhite);
}

}  // namespace pellwick::displays
