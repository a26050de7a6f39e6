// The CAB PRESS page: the differential pressure, cabin vertical speed and cabin altitude dials
// and the cabin schematic with its valves, the pressurisation mode and the two packs. The
// dials and valves are a fixed picture; the mode and the packs follow the panel state.
#include "gauges/displays/sd/sd_display.h"
#include "gauges/module/module.h"

namespace pellwick::displays {

namespace {

struct Dial {
  double cx, cy;
  // Counterclockwise on the screen from the radial through `from` to the one through `to`.
  double from_x, from_y, to_x, to_y;
  double first_mark, second_mark, needle;
  const char* value;
  double value_x, value_y;
};
constexpr Dial kDials[] = {
    {-45, -25, -30, -35, -60, -10, 45, 225, 315, "2.5", -45, -25},
    {0, -25, 0, -35, 0, -10, 0, 180, 270, "1150", 3, -30},
    {45, -25, 60, -35, 30, -10, 45, 225, 330, "4150", 45, -25},
};

struct Segment {
  double x1, y1, x2, y2;
};
constexpr Segment kCabin[] = {
    {-60, 0, 60, 0},    {-60, 0, -60, 30},  {-60, 30, -50, 30}, {-40, 30, -20, 30}, {-10, 30, 15, 30},
    {30, 30, 60, 30},   {60, 0, 60, 13},    {60, 23, 60, 31},   {-50, 30, -50, 33}, {-40, 30, -40, 33},
    {-20, 30, -20, 33}, {-10, 30, -10, 33}, {60, 13, 63, 13},   {60, 23, 63, 23},
};
struct Box {
  double x1, y1, x2, y2;
};
constexpr Box kHinges[] = {{-41, 32, -38, 35}, {-21, 32, -18, 35}, {29, 29, 32, 32}, {62, 12, 65, 15}};

}  // namespace

void SdDisplay::sd_draw_press_page(draw::Dc& dc) {
  const StateStore& s = m_.state;
  left_heading(dc, "CAB PRESS");

  dc.select_object(brush(Brush::Black));
  dc.select_object(pen(Pen::White));

  canvas_triangle(dc, {-52, -52}, {-49, -58}, {-46, -52});
  text(dc, -44, -60, "P", kSdWhite);
  text(dc, -54, -51, "PSI", kSdCyan);
  text(dc, -25, -60, "V/S", kSdWhite);
  text(dc, 6, -46, "UP", kSdWhite);
  text(dc, 6, -16, "DN", kSdWhite);
  text(dc, -6, -60, "FT/MN", kSdCyan);  // a space after V/S
  text(dc, 29, -60, "CAB ALT", kSdWhite);
  text(dc, 40, -51, "FT", kSdCyan);

  for (const Dial& d : kDials) {
    dc.select_object(pen(Pen::White));
    arc_counterclockwise(dc, d.cx - 15, d.cy - 15, d.cx + 15, d.cy + 15, d.from_x, d.from_y, d.to_x, d.to_y);
    dc.select_object(pen(Pen::Red));
    canvas_rotated_quad(dc, {-4, 15}, {0, 15}, {0, 13}, {-4, 13}, d.first_mark, d.cx, d.cy);
    canvas_rotated_quad(dc, {0, 15}, {4, 15}, {4, 13}, {0, 13}, d.second_mark, d.cx, d.cy);
    dc.select_object(pen(Pen::Green));
    canvas_rotated_line(dc, 0, 18, d.needle, d.cx, d.cy);
    text(dc, d.value_x, d.value_y, d.value, kSdGreen);
  }

  dc.select_object(pen(Pen::White));
  for (const Segment& l : kCabin) canvas_line(dc, l.x1, l.y1, l.x2, l.y2);
  for (const Box& b : kHinges) canvas_ellipse(dc, b.x1, b.y1, b.x2, b.y2);

  if (s.lovh_cabpress_pos) {
    text(dc, -8, 2, "MAN", kSdGreen);
  } else {
    text(dc, -23, 6, "SYS 1", kSdGreen);
  }

  dc.select_object(pen(Pen::Green));
  canvas_line(dc, -50, 33, -41, 33);
  text(dc, -55, 19, "INLET", kSdWhite);
  canvas_line(dc, -18, 33, -10, 33);
  text(dc, -21, 19, "EXTR", kSdWhite);  // a space after INLET

  // The outflow valve's scale and its position.
  dc.select_object(pen(Pen::White));
  for (const double bearing : {280.0, 310.0, 340.0}) canvas_rotated_line(dc, 15, 18, bearing, 30, 30);
  dc.select_object(pen(Pen::Green));
  canvas_rotated_line(dc, 1, 16, 305, 30, 30);
  canvas_line(dc, 65, 15, 65, 23);

  // The packs: green while their side's bleed supplies them and they are not switched off.
  // A clear row above the lower strip's line.
  text(dc, -70, 39, "PACK 1", kSdWhite);
  dc.select_object(pen(s.BleedL && !s.airc_pack1 ? Pen::Green : Pen::Amber));
  canvas_triangle(dc, {-58, 38}, {-55, 32}, {-52, 38});
  text(dc, 36, 39, "PACK 2", kSdWhite);
  dc.select_object(pen(s.BleedR && !s.airc_pack2 ? Pen::Green : Pen::Amber));
  canvas_triangle(dc, {52, 38}, {55, 32}, {58, 38});
}

}  // namespace pellwick::displays
