// The ENGINE page: fuel used per engine, the oil block (a fixed quantity dial, the pressure
// dial and the temperature of each engine) and the vibrations.
#include <cstdio>

#include "gauges/displays/sd/sd_display.h"
#include "gauges/frame/conversions.h"
#include "gauges/module/module.h"
#include "runtime/rounding.h"

namespace pellwick::displays {

namespace {

namespace var {
inline constexpr std::int32_t tank_left = 0x130, tank_right = 0x12F, tank_centre = 0x131;
inline constexpr std::int32_t oil_pressure[2] = {0x232, 0x23C};
inline constexpr std::int32_t oil_temperature[2] = {0x231, 0x23B};
inline constexpr std::int32_t vibration[2] = {0x282, 0x295};
}  // namespace var

// The oil pressure variable's unit, in PSI.
inline constexpr double kOilPressurePsi = 0.0048828125;
// Below this pressure the value is red.
inline constexpr double kLowOilPressure = 5.0;

struct Centre {
  double x, y;
};
constexpr Centre kQuantityDial[2] = {{-60, -15}, {-10, -15}};
constexpr Centre kPressureDial[2] = {{-60, 15}, {-10, 15}};

}  // namespace

void SdDisplay::sd_draw_engine_page(draw::Dc& dc) {
  left_heading(dc, "ENGINE");
  char buf[kSdTextBuffer];

  // Fuel used per engine.
  text(dc, -53, -60, "F.USED", kSdWhite);
  // KG between the two values, its pointer lines short enough to stand clear of both.
  text(dc, -43, -50, "KG", kSdCyan);
  dc.select_object(pen(Pen::White));
  canvas_line(dc, -44.5, -47, -46.5, -45);
  canvas_line(dc, -25, -47, -23, -45);
  const double fuel_now = variable(var::tank_left) + variable(var::tank_right) + variable(var::tank_centre);
  fuel_used_values(dc, {-73, -20}, fuel_now);

  // Oil labels and dials.
  text(dc, -45, -34, "OIL", kSdWhite);
  text(dc, -45, -25, "QT", kSdCyan);
  text(dc, -45, 5, "PSI", kSdCyan);
  text(dc, -42, 30, "\xB0" "C", kSdCyan);
  dc.select_object(pen(Pen::White));
  for (const Centre& c : kQuantityDial) dial_arc(dc, c.x, c.y);
  for (const Centre& c : kPressureDial) dial_arc(dc, c.x, c.y);
  canvas_line(dc, -45, 37, -50, 40);
  canvas_line(dc, -28, 37, -23, 40);

  // The oil quantity is not measured: a fixed value and needle. The value stands clear above
  // the tip of the pressure needle below it at full pressure.
  dc.select_object(pen(Pen::Green));
  for (const Centre& c : kQuantityDial) {
    text(dc, c.x, -14, "11.5", kSdGreen);
    canvas_rotated_line(dc, 0, 18, 315, c.x, c.y);
  }

  // Oil pressure, red below 5 PSI, and the temperatures (always green: each engine's
  // temperature is not a pressure warning).
  double pressure[2];
  for (int e = 0; e < 2; ++e) {
    pressure[e] = variable(var::oil_pressure[e]) * kOilPressurePsi;
    std::snprintf(buf, sizeof buf, "%4.1f", pressure[e]);
    text(dc, kPressureDial[e].x, 17, buf, pressure[e] >= kLowOilPressure ? kSdGreen : kSdRed);
  }
  const double temperature_x[2] = {-70, -20};  // the left one clear of its pointer line
  for (int e = 0; e < 2; ++e) {
    const double celsius = conv_rankine_to_celsius(variable(var::oil_temperature[e]));
    std::snprintf(buf, sizeof buf, "%02d", runtime::truncate_to_int32(celsius));
    text(dc, temperature_x[e], 35, buf, kSdGreen);
  }

  // The low-pressure marks at the start of each pressure dial, then the needles: 225 plus 1.8
  // degrees per PSI, whole degrees.
  dc.select_object(pen(Pen::Red));
  for (const Centre& c : kPressureDial) canvas_rotated_quad(dc, {-3, 15}, {0, 15}, {0, 13}, {-3, 13}, 225, c.x, c.y);
  dc.select_object(pen(Pen::Green));
  for (int e = 0; e < 2; ++e) {
    const double bearing = 225.0 - runtime::truncate_to_int32(pressure[e] * 0.01 * -180.0);
    canvas_rotated_line(dc, 0, 18, bearing, kPressureDial[e].x, kPressureDial[e].y);
  }

  // Vibrations: N2's is N1's plus 0.2, or 0.0 while N1's is exactly 0.
  dc.select_object(pen(Pen::White));
  canvas_line(dc, 15, -60, 15, 40);
  text(dc, 25, -60, "VIB (N1)", kSdWhite);
  text(dc, 25, -30, "VIB (N2)", kSdWhite);
  // Each label's bracket: a line under it and a tick down to its values, which stand a clear
  // row below the tick.
  canvas_line(dc, 38, -47, 50, -47);
  canvas_line(dc, 44, -47, 44, -45);
  canvas_line(dc, 38, -17, 50, -17);
  canvas_line(dc, 44, -17, 44, -15);
  const double vibration_x[2] = {27, 50};  // two four-character values a space apart
  for (int e = 0; e < 2; ++e) {
    const double n1 = variable(var::vibration[e]);
    std::snprintf(buf, sizeof buf, "%3.1f", n1);
    text(dc, vibration_x[e], -44, buf, kSdGreen);
    if (n1 == 0.0) {
      text(dc, vibration_x[e], -14, "0.0", kSdGreen);
    } else {
      std::snprintf(buf, sizeof buf, "%3.1f", n1 + 0.2);
      text(dc, vibration_x[e], -14, buf, kSdGreen);
    }
  }
}

}  // namespace pellwick::displays
