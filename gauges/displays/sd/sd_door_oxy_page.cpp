// The DOOR/OXY page: the fuselage from above with its doors, hatches and slides, and the crew
// oxygen pressure. The forward left cabin door and the cargo doors show open while the
// aircraft stands parked with the engines stopped and the beacon off; the rest always closed.
#include "gauges/displays/sd/sd_display.h"
#include "gauges/module/module.h"

namespace pellwick::displays {

namespace {

namespace var {
inline constexpr std::int32_t parking_brake = 0x143, speed = 0x340, on_ground = 0x3C, n1_1 = 0x270, n1_2 = 0x283,
                              beacon = 0x170;
}  // namespace var

// Open at the tail, from the right side's end up to the nose and back down the left side.
constexpr DesignPoint kFuselage[] = {
    {13, 45},  {15, 45},   {15, 45},  {15, -29}, {15, -18}, {15, -60},  {0, -60},
    {-15, -60}, {-15, -18}, {-15, -28}, {-15, 48}, {-15, 45}, {-13, 45},
};

struct Box {
  double x1, y1, x2, y2;
};
constexpr Box kClosedDoors[] = {{-3, -55, 3, -51}, {-8, -50, -4, -44}, {4, -50, 8, -44},
                                {11, -29, 15, -23}, {-1, -18, 6, -14},  {11, 13, 15, 19},
                                {-15, 13, -11, 19}, {11, 34, 15, 40},   {-14, 34, -10, 40}};
constexpr Box kParkedDoors[] = {{-15, -29, -11, -23}, {11, -6, 15, 0}, {11, 25, 15, 31}};

}  // namespace

void SdDisplay::sd_draw_door_oxy_page(draw::Dc& dc) {
  left_heading(dc, "DOOR/OXY");

  dc.select_object(pen(Pen::Cyan));
  dc.select_object(brush(Brush::Black));
  canvas_polybezier(dc, kFuselage);

  dc.select_object(pen(Pen::Green));
  for (const Box& b : kClosedDoors) canvas_rectangle(dc, b.x1, b.y1, b.x2, b.y2);

  // Parked: brake set, at rest on the ground, both engines stopped, beacon off.
  const double brake = variable(var::parking_brake), speed = variable(var::speed), ground = variable(var::on_ground),
               n1_1 = variable(var::n1_1), n1_2 = variable(var::n1_2), beacon = variable(var::beacon);
  const bool parked = brake > 16000.0 && speed < 2.0 && ground != 0.0 && n1_1 < 5.0 && n1_2 < 5.0 && beacon == 0.0;
  if (parked) {
    text(dc, -60, -34, "CABIN", kSdAmber);
    text(dc, 40, -10, "CARGO", kSdAmber);
    text(dc, 40, 21, "CARGO", kSdAmber);
    draw::GdiObjects& table = dc.objects();
    const draw::GdiHandle dotted = table.create_pen(draw::PenStyle::Dot, 1, canvas_dim_color(kSdAmber));
    dc.select_object(dotted);
    canvas_line(dc, -30, -28, -16, -28);
    canvas_line(dc, 16, -4, 39, -4);
    canvas_line(dc, 16, 27, 39, 27);
    dc.select_object(pen(Pen::Amber));
    dc.select_object(brush(Brush::Amber));
    if (dotted) table.delete_object(dotted);
  } else {
    dc.select_object(pen(Pen::Green));
    dc.select_object(brush(Brush::Black));
  }
  for (const Box& b : kParkedDoors) canvas_rectangle(dc, b.x1, b.y1, b.x2, b.y2);

  dc.select_object(pen(Pen::White));
  text(dc, -49, 11, "SLIDE", kSdWhite);
  text(dc, 18, 11, "SLIDE", kSdWhite);
  canvas_line(dc, -16, 5, -49, 11);
  canvas_line(dc, 16, 5, 49, 11);

  // The figure and its unit a space apart, the unit inside the picture.
  text(dc, 3, -70, "OXY 1790", kSdGreen);
  text(dc, 57, -70, "PSI", kSdCyan);
}

}  // namespace pellwick::displays
