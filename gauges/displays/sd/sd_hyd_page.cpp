// The HYD page: the GREEN, BLUE and YELLOW systems, each from its name and pressure down
// through its pump to its reservoir, with the power transfer unit between GREEN and YELLOW,
// the ram air turbine feeding BLUE and the yellow electric pump.
#include <cstdio>

#include "gauges/displays/sd/sd_display.h"
#include "gauges/module/module.h"

namespace pellwick::displays {

namespace {

namespace var {
inline constexpr std::int32_t ias = 0x3D, n1_1 = 0x270, n1_2 = 0x283;
}  // namespace var

// An engine pump below this N1 runs too slowly to pressurise its system.
inline constexpr double kPumpLowN1 = 9.67;
// The ram air turbine turns fast enough from this airspeed.
inline constexpr double kRatMinimumKt = 100.0;

}  // namespace

void SdDisplay::sd_draw_hyd_page(draw::Dc& dc) {
  const StateStore& s = m_.state;
  centred_heading(dc, "HYD");

  text(dc, -35, -40, "PSI", kSdCyan);
  text(dc, 20, -40, "PSI", kSdCyan);
  text(dc, -45, 0, "1", kSdWhite);
  // Engine 2's pump number and the blue electric pump's name kept a pixel apart.
  text(dc, 39, 0, "2", kSdWhite);
  text(dc, 9, 2, "ELEC", kSdWhite);

  // The three columns: white and green above the threshold, amber at or below it.
  struct Column {
    double x;
    const char* name;
    double name_x;
    std::int32_t pressure, threshold;
    double bottom;
  };
  const Column columns[] = {
      {-55, "GREEN", -70, s.hydr_press_green, 1450, 0},
      {0, "BLUE", -15, s.hydr_press_blue, 0, 5},
      {55, "YELLOW", 28, s.hydr_press_yellow, 1450, 0},
  };
  char buf[kSdTextBuffer];
  for (const Column& c : columns) {
    const bool pressurised = c.pressure > c.threshold;
    const draw::ColorRef colour = pressurised ? kSdWhite : kSdAmber;
    dc.select_object(pen(pressurised ? Pen::Green : Pen::Amber));
    dc.select_object(brush(Brush::Black));
    text(dc, c.name_x, -61, c.name, colour);
    canvas_triangle(dc, {c.x, -50}, {c.x + 3, -44}, {c.x - 3, -44});
    canvas_line(dc, c.x, -44, c.x, -40);
    std::snprintf(buf, sizeof buf, "%04d", c.pressure);
    text(dc, c.x - 10, -40, buf, colour);
    canvas_line(dc, c.x, -28, c.x, c.bottom);
  }

  // The yellow electric pump, green while switched on and fed by AC bus 2.
  const bool electric = s.hydr_pump_elec && s.ACBus2;
  dc.set_text_color(canvas_dim_color(electric ? kSdGreen : kSdWhite));
  dc.select_object(pen(electric ? Pen::Green : Pen::White));
  // Its triangle against the yellow line, so that "EL" ends inside the picture.
  if (electric) canvas_line(dc, 55, -20, 56, -20);
  dc.select_object(brush(Brush::Black));
  canvas_triangle(dc, {55, -20}, {60, -23}, {60, -17});
  canvas_text(dc, 62, -26, "EL");

  // The yellow line below the electric pump, fed by it alone.
  if (s.hydr_sys_yellow && !s.hydr_pump_yellow) {
    dc.select_object(pen(Pen::Amber));
    canvas_line(dc, 55, -19, 55, 0);
  }

  // The power transfer unit: idle, or moving power from GREEN to YELLOW or back.
  dc.select_object(brush(Brush::Black));
  dc.select_object(pen(s.hydr_ptu ? Pen::Green : Pen::Amber));
  dc.set_text_color(canvas_dim_color(s.hydr_ptu ? kSdGreen : kSdAmber));
  auto half_circle = [&] {
    // The lower half, clockwise from the right through the bottom to the left.
    canvas_arc(dc, -5, -25, 5, -15, 5, -20, -5, -20);
    canvas_text(dc, 18, -26, "PTU");
  };
  // A triangle of half-height 3 and length 6 on y = -20, from its apex to its base; the two
  // either side of PTU stand clear of it.
  auto arrow = [&](double apex, double base) { canvas_triangle(dc, {apex, -20}, {base, -23}, {base, -17}); };
  if (!s.hydr_ptu || s.hydr_sys_green == s.hydr_sys_yellow) {
    canvas_line(dc, -30, -20, -5, -20);
    canvas_line(dc, 5, -20, 10, -20);
    half_circle();
    arrow(-36, -30);
    arrow(10, 16);
    arrow(48, 42);
  } else {
    canvas_line(dc, -55, -20, -5, -20);
    canvas_line(dc, 5, -20, 10, -20);
    canvas_line(dc, 48, -20, 55, -20);
    half_circle();
    dc.select_object(brush(Brush::Green));
    if (s.hydr_sys_green) {
      arrow(-30, -36);
      arrow(16, 10);
      arrow(48, 42);
    } else {
      arrow(-36, -30);
      arrow(10, 16);
      arrow(42, 48);
    }
    dc.select_object(brush(Brush::Black));
  }

  // The ram air turbine: the airspeed is looked up only while it is out.
  if (s.airc_ram_air_pos >= 2) {
    const bool turning = variable(var::ias) >= kRatMinimumKt;
    dc.set_text_color(canvas_dim_color(turning ? kSdGreen : kSdAmber));
    dc.select_object(pen(turning ? Pen::Green : Pen::Amber));
    dc.select_object(brush(turning ? Brush::Green : Brush::Amber));
    canvas_line(dc, -4, -10, 0, -10);
  } else {
    dc.set_text_color(canvas_dim_color(kSdWhite));
    dc.select_object(pen(Pen::White));
    dc.select_object(brush(Brush::Black));
  }
  canvas_text(dc, -33, -16, "RAT");
  canvas_triangle(dc, {-4, -10}, {-10, -7}, {-10, -13});
  dc.select_object(brush(Brush::Black));

  // The engine pumps: each engine's N1 is looked up only while its pump is switched on.
  struct Pump {
    double x;
    bool on;
    std::int32_t n1;
    double lo_x;
  };
  for (const Pump& p : {Pump{-55, s.hydr_pump_green, var::n1_1, -62}, Pump{55, s.hydr_pump_yellow, var::n1_2, 48}}) {
    dc.select_object(brush(Brush::Black));
    // Each box 17 units wide, so that "LO" stands a clear pixel inside it.
    if (p.on && variable(p.n1) >= kPumpLowN1) {
      dc.select_object(pen(Pen::Green));
      canvas_rectangle(dc, p.x - 8, 0, p.x + 9, 12);
      canvas_line(dc, p.x + 0.5, 0, p.x + 0.5, 12);
    } else if (p.on) {
      dc.select_object(pen(Pen::Amber));
      canvas_rectangle(dc, p.x - 8, 0, p.x + 9, 12);
      text(dc, p.lo_x, 0, "LO", kSdAmber);
    } else {
      dc.select_object(pen(Pen::Amber));
      canvas_rectangle(dc, p.x - 8, 0, p.x + 9, 12);
      canvas_line(dc, p.x - 8, 6, p.x + 9, 6);
    }
  }

  // The blue electric pump, fed by AC bus 1.
  if (s.hydr_pump_blue && s.ACBus1) {
    dc.select_object(pen(Pen::Green));
    canvas_rectangle(dc, -8, 5, 8, 17);
    canvas_line(dc, 0, 5, 0, 17);
  } else {
    dc.select_object(pen(Pen::Amber));
    canvas_rectangle(dc, -8, 5, 8, 17);
    canvas_line(dc, -8, 11, 8, 11);
    canvas_line(dc, 0, -11, 0, 5);
  }

  // The reservoirs.
  for (const double x : {-55.0, 0.0, 55.0}) {
    dc.select_object(pen(Pen::Amber));
    dc.select_object(brush(Brush::Amber));
    canvas_rectangle(dc, x, 39, x + 3, x > 0 ? 48 : 47);
    if (x != 0) {
      dc.select_object(pen(Pen::Green));
      dc.select_object(brush(Brush::Black));
      canvas_ellipse(dc, x - 5, 14, x + 5, 24);
    }
    dc.select_object(pen(Pen::Green));
    dc.select_object(brush(Brush::Green));
    canvas_line(dc, x, x == 0 ? 17 : 12, x, 47);
    canvas_rectangle(dc, x, 27, x + 3, 33);
    canvas_line(dc, x, 47, x - 3, 47);
    canvas_line(dc, x - 3, 47, x - 3, 33);
    canvas_line(dc, x - 3, 33, x, 30);
    canvas_line(dc, x, 30, x - 3, 27);
    dc.select_object(brush(Brush::Black));
  }
}

}  // namespace pellwick::displays
