// The WHEEL page: each gear's doors, which swing open as the gear leaves its bay, and its
// symbol, red while it travels and green when down; the wheels with their fixed values and
// "ABRK" while the autobrake is armed.
#include "gauges/displays/sd/sd_display.h"
#include "gauges/module/module.h"
#include "runtime/rounding.h"

namespace pellwick::displays {

namespace {

namespace var {
inline constexpr std::int32_t nose = 0x14C, left = 0x14D, right = 0x14E;
}  // namespace var

// Past this position the gear is out of its bay; from the second it is down.
inline constexpr std::int32_t kOutOfBay = 1000, kDown = 16300;
// The autobrake's off setting.
inline constexpr std::int32_t kAutobrakeOff = 1;

struct Gear {
  std::int32_t door;  // 0 closed to 100 open
  bool shown;
  bool down;
};
Gear gear_of(std::int32_t p) { return {p > kOutOfBay ? 100 : p / 10, p > kOutOfBay, p >= kDown}; }

struct Spot {
  double x, y;
};
struct Segment {
  double x1, y1, x2, y2;
};
// A gear symbol: two triangles and five struts.
struct Symbol {
  Spot a[3], b[3];
  Segment struts[5];
};
constexpr Symbol kNoseSymbol{{{-10, -45}, {7, -45}, {-1, -35}},
                             {{-5, -42}, {12, -42}, {3, -32}},
                             {{-3, -42, -3, -39}, {0, -42, 0, -36}, {3, -42, 3, -32}, {6, -42, 6, -36}, {9, -42, 9, -39}}};
constexpr Symbol kLeftSymbol{
    {{-60, -25}, {-42, -25}, {-51, -15}},
    {{-55, -22}, {-37, -22}, {-46, -12}},
    {{-52, -22, -52, -19}, {-49, -22, -49, -15}, {-46, -22, -46, -12}, {-43, -22, -43, -15}, {-40, -22, -40, -19}}};
constexpr Symbol kRightSymbol{
    {{37, -25}, {55, -25}, {46, -15}},
    {{42, -22}, {60, -22}, {51, -12}},
    {{57, -22, 57, -19}, {54, -22, 54, -15}, {51, -22, 51, -12}, {48, -22, 48, -15}, {45, -22, 45, -19}}};

// A wheel's arcs: the box, the start and end of its lower and of its upper arc.
struct WheelArc {
  double x1, y1, x2, y2;
  double sx, sy, ex, ey;
};
constexpr WheelArc kWheels[] = {
    {-28, -40, 1, -20, -28, -20, 1, -20}, {-1, -40, 28, -20, -1, -20, 28, -20},
    {-80, 0, -50, 30, -80, 30, -50, 30},  {-80, 0, -50, 30, -50, 0, -80, 0},
    {-40, 0, -10, 30, -40, 30, -10, 30},  {-40, 0, -10, 30, -10, 0, -40, 0},
    {10, 0, 40, 30, 10, 30, 40, 30},      {10, 0, 40, 30, 40, 0, 10, 0},
    {50, 0, 80, 30, 50, 30, 80, 30},      {50, 0, 80, 30, 80, 0, 50, 0},
};

}  // namespace

void SdDisplay::sd_draw_wheel_page(draw::Dc& dc) {
  left_heading(dc, "WHEEL");

  const Gear left = gear_of(runtime::truncate_to_int32(variable(var::left)));
  const Gear right = gear_of(runtime::truncate_to_int32(variable(var::right)));
  const Gear nose = gear_of(runtime::truncate_to_int32(variable(var::nose)));

  auto symbol = [&](const Gear& g, const Symbol& sym) {
    if (!g.shown) return;
    dc.select_object(pen(g.down ? Pen::Green : Pen::Red));
    canvas_triangle(dc, {sym.a[0].x, sym.a[0].y}, {sym.a[1].x, sym.a[1].y}, {sym.a[2].x, sym.a[2].y});
    canvas_triangle(dc, {sym.b[0].x, sym.b[0].y}, {sym.b[1].x, sym.b[1].y}, {sym.b[2].x, sym.b[2].y});
    for (const Segment& l : sym.struts) canvas_line(dc, l.x1, l.y1, l.x2, l.y2);
  };
  auto wheel = [&](const WheelArc& w) { arc_counterclockwise(dc, w.x1, w.y1, w.x2, w.y2, w.sx, w.sy, w.ex, w.ey); };

  // The nose gear: its bay, the doors swinging down from across it, the symbol, the wheels.
  dc.select_object(pen(Pen::Green));
  canvas_line(dc, -25, -50, -15, -50);
  canvas_line(dc, 15, -50, 25, -50);
  canvas_ellipse(dc, -15, -51, -12, -48);
  canvas_ellipse(dc, 15, -51, 18, -48);
  canvas_rotated_line(dc, 0, 15, nose.door + 90.0, -13, -50);
  canvas_rotated_line(dc, 0, 15, 270.0 - nose.door, 16, -50);
  symbol(nose, kNoseSymbol);
  dc.select_object(pen(Pen::Green));
  wheel(kWheels[0]);
  wheel(kWheels[1]);
  dc.select_object(font(CanvasFont::Second));
  text(dc, -20, -35, "195", kSdGreen);
  text(dc, 7, -35, "195", kSdGreen);

  // The left main gear.
  canvas_line(dc, -75, -30, -65, -30);
  canvas_line(dc, -35, -30, -25, -30);
  canvas_ellipse(dc, -35, -32, -33, -29);
  canvas_rotated_line(dc, 0, 30, 270.0 - left.door, -35, -30);
  symbol(left, kLeftSymbol);
  dc.select_object(pen(Pen::Green));
  for (int i = 2; i < 6; ++i) wheel(kWheels[i]);
  text(dc, -73, 5, "120", kSdGreen);
  text(dc, -33, 5, "120", kSdGreen);
  text(dc, -73, 15, "195", kSdGreen);
  text(dc, -33, 15, "195", kSdGreen);

  // The right main gear.
  canvas_line(dc, 25, -30, 35, -30);
  canvas_line(dc, 65, -30, 75, -30);
  canvas_ellipse(dc, 35, -32, 37, -29);
  canvas_rotated_line(dc, 0, 30, right.door + 90.0, 35, -30);
  symbol(right, kRightSymbol);
  dc.select_object(pen(Pen::Green));
  for (int i = 6; i < 10; ++i) wheel(kWheels[i]);
  // Centred in the inner wheel as the left gear's are in theirs, clear of its arc.
  text(dc, 17, 5, "120", kSdGreen);
  text(dc, 58, 5, "120", kSdGreen);
  text(dc, 17, 15, "195", kSdGreen);
  text(dc, 58, 15, "195", kSdGreen);

  if (m_.state.abrk_setting != kAutobrakeOff) text(dc, -10, 10, "ABRK", kSdGreen);
}

}  // namespace pellwick::displays
