// The F/CTL page: the spoilers, ailerons, elevators and rudder with the hydraulic systems that
// move them, the pitch trim and the five flight control computers. A surface is green while
// its hydraulics have pressure and amber without; a computer's number green while it is on.
#include <cmath>
#include <cstdio>

#include "gauges/displays/sd/sd_display.h"
#include "gauges/frame/conversions.h"
#include "gauges/module/module.h"

namespace pellwick::displays {

namespace {

namespace var {
inline constexpr std::int32_t spoilers = 0x146, aileron = 0x310, elevator = 0x30E, rudder = 0x312, pitch_trim = 0x30F;
}  // namespace var

// Above this spoiler position the panels show extended.
inline constexpr double kSpoilersRetracted = 8191.0;
// Design units of index travel per degree of surface.
inline constexpr double kUnitsPerDegree = 0.6;

struct Spot {
  double x, y;
};
struct Segment {
  double x1, y1, x2, y2;
};
struct Box {
  double x1, y1, x2, y2;
};

// Two letters side by side stand two clear pixels apart, or they read as one word.
constexpr Spot kGreenLetters[] = {{-13, -70}, {-67, -10}, {59, -10}, {-13, 20}, {-59, 35}};
constexpr Spot kBlueLetters[] = {{-3, -70}, {-76, -10}, {68, -10}, {-3, 20}, {-68, 35}, {64, 35}};
constexpr Spot kYellowLetters[] = {{6, -70}, {6, 20}, {56, 35}};

// The wings' inner ends stand clear of SPDBRK between them; their upper surfaces stand a row
// clear above the spoilers' numbers.
constexpr Segment kWings[] = {
    {-59, -45, -59, -49}, {-23, -51, -23, -55}, {-59, -49, -23, -55}, {-49, -33, -49, -37},
    {-23, -37, -23, -41}, {-49, -33, -23, -37}, {59, -45, 59, -49},   {23, -51, 23, -55},
    {59, -49, 23, -55},   {49, -33, 49, -37},   {23, -37, 23, -41},   {49, -33, 23, -37},
};

constexpr Box kAileronBoxes[] = {{-58, -30, -55, -26}, {-58, 1, -55, 5}, {55, -30, 58, -26}, {55, 1, 58, 5}};
constexpr Box kElevatorBoxes[] = {{-48, 9, -45, 13}, {-48, 41, -45, 45}, {45, 9, 48, 13}, {45, 41, 48, 45}};
// Its halves' inner ends stand clear of the trim figure above (its widest, "20.0°DN") and RUD
// below, between them.
constexpr Segment kStabiliser[] = {{-13, 15, -35, 15}, {-35, 15, -32, 5}, {-32, 5, -22, 0},
                                   {13, 15, 35, 15},   {35, 15, 32, 5},   {32, 5, 22, 0}};
// The computers' boxes step down and right by about 10, so that each number stands clear of the
// box edges either side of it.
constexpr Segment kComputerBoxes[] = {
    {-38, -23, -10, -23}, {-10, -23, -10, -33}, {-30, -19, 0, -19}, {0, -19, 0, -29}, {3, -23, 31, -23},
    {31, -23, 31, -33},   {13, -19, 42, -19},   {42, -19, 42, -29}, {21, -15, 52, -15}, {52, -15, 52, -25},
};

}  // namespace

void SdDisplay::sd_draw_fctl_page(draw::Dc& dc) {
  const StateStore& s = m_.state;
  const bool green = s.hydr_press_green != 0, blue = s.hydr_press_blue != 0, yellow = s.hydr_press_yellow != 0;
  auto segment = [&](const Segment& l) { canvas_line(dc, l.x1, l.y1, l.x2, l.y2); };
  auto box = [&](const Box& b) { canvas_rectangle(dc, b.x1, b.y1, b.x2, b.y2); };
  auto by_pressure = [&](bool pressurised) { dc.select_object(pen(pressurised ? Pen::Green : Pen::Amber)); };
  auto text_by = [&](bool on) { dc.set_text_color(canvas_dim_color(on ? kSdGreen : kSdAmber)); };

  left_heading(dc, "F/CTL");

  // The hydraulic letters beside the surfaces each system moves.
  text_by(green);
  for (const Spot& p : kGreenLetters) canvas_text(dc, p.x, p.y, "G");
  text_by(blue);
  for (const Spot& p : kBlueLetters) canvas_text(dc, p.x, p.y, "B");
  text_by(yellow);
  for (const Spot& p : kYellowLetters) canvas_text(dc, p.x, p.y, "Y");
  const bool hydraulics = green || blue || yellow;

  dc.select_object(pen(Pen::White));
  for (const Segment& l : kWings) segment(l);

  // The spoiler panels, k = 0 outboard to 4 inboard, then their extension or their numbers.
  by_pressure(hydraulics);
  for (int k = 0; k < 5; ++k) {
    const double y0 = -36 - 2 * k;
    canvas_line(dc, -58 + 10 * k, y0, -53 + 10 * k, y0);
    canvas_line(dc, 54 - 10 * k, y0, 58 - 10 * k, y0);
  }
  if (hydraulics) {
    if (variable(var::spoilers) > kSpoilersRetracted) {
      for (int k = 0; k < 5; ++k) {
        const double y0 = -36 - 2 * k;
        for (const double x : {-56.0 + 10 * k, 56.0 - 10 * k}) {
          canvas_line(dc, x, y0, x, y0 - 3);
          canvas_triangle(dc, {x - 2, y0 - 3}, {x + 2, y0 - 3}, {x, y0 - 8});
        }
      }
    }
  } else {
    dc.select_object(font(CanvasFont::Fourth));
    dc.set_text_color(canvas_dim_color(kSdAmber));
    // Each number a row above its panel, clear of the wing's ends beside the outermost and the
    // inner ends beside panel 2.
    const char* numbers[] = {"5", "4", "3", "2", "1"};
    constexpr double kLeftX[] = {-56, -48, -38, -30, -18}, kRightX[] = {52, 43, 34, 26, 13};
    for (int k = 0; k < 5; ++k) {
      canvas_text(dc, kLeftX[k], -47 - 2 * k, numbers[k]);
      canvas_text(dc, kRightX[k], -47 - 2 * k, numbers[k]);
    }
  }

  dc.select_object(font(CanvasFont::Second));
  text(dc, -19, -44, "SPDBRK", kSdWhite);
  text(dc, -70, -30, "L", kSdWhite);
  text(dc, -75, -20, "AIL", kSdWhite);
  text(dc, 67, -30, "R", kSdWhite);
  text(dc, 62, -20, "AIL", kSdWhite);

  // The ailerons: the left index moves down and the right up for a positive deflection.
  dc.select_object(pen(Pen::White));
  for (const Box& b : kAileronBoxes) box(b);
  canvas_line(dc, -55, -12, -58, -12);
  canvas_line(dc, 55, -12, 58, -12);
  by_pressure(blue || green);
  canvas_line(dc, -55, -30, -55, 5);
  canvas_line(dc, 55, -30, 55, 5);
  const double a = conv_rad_to_deg(variable(var::aileron));
  const double left = kUnitsPerDegree * a - 12, right = -kUnitsPerDegree * a - 12;
  canvas_triangle(dc, {-54, left}, {-50, left - 2}, {-50, left + 2});
  canvas_triangle(dc, {54, right}, {50, right - 2}, {50, right + 2});

  text(dc, -63, 15, "L", kSdWhite);
  text(dc, -75, 25, "ELEV", kSdWhite);
  text(dc, 60, 15, "R", kSdWhite);
  text(dc, 51, 25, "ELEV", kSdWhite);

  // The elevators: both indices move up for a positive deflection.
  dc.select_object(pen(Pen::White));
  for (const Box& b : kElevatorBoxes) box(b);
  canvas_line(dc, -45, 27, -48, 27);
  canvas_line(dc, 45, 27, 48, 27);
  const double y = -kUnitsPerDegree * conv_rad_to_deg(variable(var::elevator)) + 27;
  by_pressure(blue || green);
  canvas_line(dc, -45, 9, -45, 45);
  canvas_triangle(dc, {-44, y}, {-40, y - 2}, {-40, y + 2});
  by_pressure(blue || yellow);
  canvas_line(dc, 45, 9, 45, 45);
  canvas_triangle(dc, {44, y}, {40, y - 2}, {40, y + 2});

  // The rudder: the short arc along the bottom between its end boxes, and the index turned by
  // twice the deflection about (0, 32).
  text(dc, -10, 10, "RUD", kSdWhite);
  const double r = conv_rad_to_deg(variable(var::rudder));
  dc.select_object(pen(Pen::White));
  canvas_rectangle(dc, -16, 42, -12, 45);
  canvas_rectangle(dc, 12, 42, 16, 45);
  canvas_line(dc, 0, 45, 0, 48);
  by_pressure(hydraulics);
  arc_counterclockwise(dc, -40, -35, 40, 45, -20, 55, 20, 55);
  canvas_rotated_triangle(dc, {-3, 0}, {3, 0}, {0, 10}, 180.0 - 2.0 * r, 0, 32);

  dc.select_object(pen(Pen::White));
  for (const Segment& l : kStabiliser) segment(l);

  // The pitch trim, moved by the green or yellow system.
  text(dc, -24, -14, "PITCH TRIM", kSdWhite);
  const double t = conv_rad_to_deg(variable(var::pitch_trim));
  char buf[kSdTextBuffer];
  // Without padding and centred between the stabiliser's halves, which a padded figure
  // reached into.
  if (t >= 0.0) {
    std::snprintf(buf, sizeof buf, "%.1f\xB0" "UP", t);
  } else {
    std::snprintf(buf, sizeof buf, "%.1f\xB0" "DN", std::fabs(t));
  }
  const std::int32_t w = canvas_round_div_scale(dc.text_extent(buf).width);
  text(dc, -(w / 2), -4, buf, green || yellow ? kSdGreen : kSdAmber);

  // The flight control computers.
  text(dc, -45, -33, "ELAC", kSdWhite);
  text(dc, 3, -33, "SEC", kSdWhite);
  dc.select_object(pen(Pen::White));
  for (const Segment& l : kComputerBoxes) segment(l);
  struct Computer {
    const char* number;
    double x, y;
    bool on;
  };
  for (const Computer& c : {Computer{"1", -17, -33, s.fltc_elac1}, Computer{"2", -7, -29, s.fltc_elac2},
                            Computer{"1", 24, -33, s.fltc_sec1}, Computer{"2", 34, -29, s.fltc_sec2},
                            Computer{"3", 45, -25, s.fltc_sec3}})
    text(dc, c.x, c.y, c.number, c.on ? kSdGreen : kSdAmber);
}

}  // namespace pellwick::displays
