// The BLEED page: each engine's IP and HP ports with the bleed and HP valves and the bleed
// pressure and temperature, the APU bleed valve, the ground connection, the crossbleed duct
// and valve, and each pack's flow control valve with its two small gauges.
#include <cstdio>

#include "gauges/displays/sd/sd_display.h"
#include "gauges/module/module.h"
#include "runtime/rounding.h"

namespace pellwick::displays {

namespace {

namespace var {
inline constexpr std::int32_t n1_1 = 0x270, n1_2 = 0x283, on_ground = 0x3C, total_air_temperature = 0x15E;
}  // namespace var

// At and above this N1 the IP port gives enough pressure and the HP valve shuts.
inline constexpr double kHpValveShutN1 = 40.0;
// A pack fed from the APU alone runs at this temperature.
inline constexpr std::int32_t kApuPackTemperature = 50;

struct Segment {
  double x1, y1, x2, y2;
};
struct Box {
  double x1, y1, x2, y2;
};
struct Spot {
  double x, y;
};

// One engine's side of the page.
struct EngineSide {
  Spot ip_label, hp_label;
  Segment ip_stem, hp_stem, hp_stub;
  Box bleed_valve, hp_valve;
  Segment duct, hp_link, hp_open, hp_shut, bleed_shut;
  Box readout;
  Spot pressure_on, temperature_on, pressure_off, temperature_off;
};
constexpr EngineSide kEngineSides[2] = {
    {{-71, 38}, {-25, 38}, {-60, 45, -60, 35}, {-30, 45, -30, 40}, {-35, 40, -30, 40}, {-65, 25, -55, 35},
     {-45, 35, -35, 45}, {-60, -10, -60, 40}, {-60, 40, -45, 40}, {-45, 40, -35, 40}, {-40, 35, -40, 45},
     {-65, 30, -55, 30}, {-70, 20, -35, 0}, {-68, 0}, {-65, 10}, {-65, 0}, {-60, 10}},
    {{65, 38}, {15, 38}, {60, 45, 60, 35}, {30, 45, 30, 40}, {35, 40, 30, 40}, {65, 25, 55, 35},
     {45, 35, 35, 45}, {60, -10, 60, 35}, {60, 40, 45, 40}, {45, 40, 35, 40}, {40, 35, 40, 45},
     {65, 30, 55, 30}, {37, 20, 72, 0}, {39, 0}, {42, 10}, {42, 0}, {47, 10}},
};

// One pack's side of the page. Each gauge's arc runs clockwise from `from` to `to`: the
// quarter over the top, from bearing 315 to 45.
struct PackSide {
  Box valve;
  Segment open, shut;
  Box pack;
  Box lower_arc;
  Spot lower_from, lower_to, temperature_text;
  Box upper_arc;
  Spot upper_from, upper_to, knob_text;
  Spot lower_needle, upper_needle;
};
constexpr PackSide kPackSides[2] = {
    {{-65, -17, -55, -7}, {-60, -17, -60, -7}, {-65, -12, -55, -12}, {-75, -52, -45, -18}, {-75, -25, -45, 5},
     {-75, -25}, {-45, -25}, {-70, -35}, {-75, -42, -45, -12}, {-75, -42}, {-45, -42}, {-70, -52}, {-60, -17},
     {-60, -36}},
    {{65, -17, 55, -7}, {60, -17, 60, -7}, {65, -12, 55, -12}, {45, -52, 75, -18}, {45, -25, 75, 5}, {45, -25},
     {75, -25}, {50, -35}, {45, -42, 75, -12}, {45, -42}, {75, -42}, {50, -52}, {60, -17}, {60, -36}},
};

// The temperature an engine's bleed gives a pack: 40 plus 0.6 per percent N1, rounded down.
std::int32_t engine_pack_temperature(double n1) { return 40 - runtime::truncate_to_int32(n1 * -0.6); }

}  // namespace

void SdDisplay::sd_draw_bleed_page(draw::Dc& dc) {
  const StateStore& s = m_.state;
  const double n1[2] = {variable(var::n1_1), variable(var::n1_2)};
  const bool engine_bleed[2] = {s.EngBleed_1, s.EngBleed_2};

  left_heading(dc, "BLEED");

  dc.select_object(pen(Pen::White));
  canvas_triangle(dc, {-38, -60}, {-35, -66}, {-32, -60});
  canvas_triangle(dc, {-3, -60}, {0, -66}, {3, -60});
  canvas_triangle(dc, {32, -60}, {35, -66}, {38, -60});

  dc.select_object(font(CanvasFont::First));
  text(dc, -75, 20, "1", kSdWhite);
  text(dc, 70, 20, "2", kSdWhite);
  text(dc, 0, 20, "APU", kSdWhite);

  auto segment = [&](const Segment& l) { canvas_line(dc, l.x1, l.y1, l.x2, l.y2); };
  auto circle = [&](const Box& b) { canvas_ellipse(dc, b.x1, b.y1, b.x2, b.y2); };

  // The engines' sides.
  for (int e = 0; e < 2; ++e) {
    const EngineSide& side = kEngineSides[e];
    dc.select_object(font(CanvasFont::Fourth));
    text(dc, side.ip_label.x, side.ip_label.y, "IP", kSdWhite);
    text(dc, side.hp_label.x, side.hp_label.y, "HP", kSdWhite);
    dc.select_object(pen(Pen::Green));
    segment(side.ip_stem);
    segment(side.hp_stem);
    segment(side.hp_stub);
    circle(side.bleed_valve);
    circle(side.hp_valve);
    if (engine_bleed[e]) {
      segment(side.duct);
      if (n1[e] < kHpValveShutN1) {
        segment(side.hp_link);
        segment(side.hp_open);
      } else {
        segment(side.hp_shut);
      }
    } else {
      segment(side.bleed_shut);
      segment(side.hp_shut);
    }
    dc.select_object(pen(Pen::DarkGrey));
    dc.select_object(brush(Brush::DarkGrey));
    canvas_rectangle(dc, side.readout.x1, side.readout.y1, side.readout.x2, side.readout.y2);
    dc.select_object(brush(Brush::Black));
    if (engine_bleed[e] && n1[e] > 0.0) {
      text(dc, side.pressure_on.x, side.pressure_on.y, "30 PSI", kSdWhite);
      text(dc, side.temperature_on.x, side.temperature_on.y, "160\xB0" "C", kSdWhite);
    } else {
      text(dc, side.pressure_off.x, side.pressure_off.y, "0 PSI", kSdWhite);
      text(dc, side.temperature_off.x, side.temperature_off.y, "0\xB0" "C", kSdWhite);
    }
  }

  // The APU bleed valve.
  dc.select_object(pen(Pen::Green));
  canvas_ellipse(dc, 0, 5, 10, 15);
  canvas_line(dc, 5, 15, 5, 18);
  if (s.APUBleed) {
    canvas_line(dc, 5, -5, 5, 15);
  } else {
    canvas_line(dc, 0, 10, 10, 10);
  }

  // The ground connection.
  if (variable(var::on_ground) != 0.0) {
    text(dc, -25, 10, "GND", kSdGreen);
    dc.select_object(brush(Brush::Black));
    canvas_triangle(dc, {-20, 8}, {-17, 2}, {-14, 8});
  }

  // The crossbleed: APU air passes with the selector anywhere but shut; engine air only with
  // it open.
  canvas_ellipse(dc, 15, -10, 25, 0);
  if (s.APUBleed) {
    canvas_line(dc, -60, -5, 15, -5);
    if (s.airc_xbleed_pos != 0) {
      canvas_line(dc, 15, -5, 60, -5);
      canvas_line(dc, 60, -5, 60, -7);
    } else {
      canvas_line(dc, 20, -10, 20, 0);
    }
  } else if ((s.EngBleed_1 || s.EngBleed_2) && s.airc_xbleed_pos == 2) {
    canvas_line(dc, -60, -5, 60, -5);
    canvas_line(dc, 60, -5, 60, -7);
    canvas_line(dc, -60, -5, -60, -7);
  } else {
    canvas_line(dc, 20, -10, 20, 0);
  }

  // The packs' temperatures: from the own engine, the other engine, the APU, or the air.
  const bool supply[2] = {s.BleedL, s.BleedR};
  const bool switched_off[2] = {s.airc_pack1, s.airc_pack2};
  const bool bleed_switch[2] = {s.airc_bleed1, s.airc_bleed2};
  const std::int32_t knob[2] = {s.airc_ctmp_pos, s.airc_ftmp_pos};
  std::int32_t temperature[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    if (!supply[k] || switched_off[k]) continue;
    const int own = k, other = 1 - k;
    if (n1[own] > 0.0 && bleed_switch[own]) {
      temperature[k] = engine_pack_temperature(n1[own]);
    } else if (n1[other] > 0.0 && bleed_switch[other]) {
      temperature[k] = engine_pack_temperature(n1[other]);
    } else if (s.APUBleed) {
      temperature[k] = kApuPackTemperature;
    } else {
      // The variable holds degrees C / 256, as the lower strip reads it.
      temperature[k] = runtime::truncate_to_int32(variable(var::total_air_temperature) * 256.0);
    }
  }

  // The packs.
  char buf[kSdTextBuffer];
  for (int k = 0; k < 2; ++k) {
    const PackSide& side = kPackSides[k];
    const bool fed = supply[k] && !switched_off[k];
    if (switched_off[k]) {
      dc.select_object(pen(Pen::Green));
      circle(side.valve);
      segment(side.shut);
    } else {
      dc.select_object(pen(supply[k] ? Pen::Green : Pen::Amber));
      circle(side.valve);
      segment(side.open);
    }
    dc.select_object(pen(Pen::DarkGrey));
    dc.select_object(brush(Brush::DarkGrey));
    canvas_rectangle(dc, side.pack.x1, side.pack.y1, side.pack.x2, side.pack.y2);

    // The gauges' arcs and values.
    dc.select_object(pen(Pen::White));
    dc.select_object(brush(Brush::Black));
    const Box& lo = side.lower_arc;
    canvas_arc(dc, lo.x1, lo.y1, lo.x2, lo.y2, side.lower_from.x, side.lower_from.y, side.lower_to.x, side.lower_to.y);
    std::snprintf(buf, sizeof buf, "%d\xB0" "C", temperature[k]);
    text(dc, side.temperature_text.x, side.temperature_text.y, buf, kSdGreen);
    const Box& up = side.upper_arc;
    canvas_arc(dc, up.x1, up.y1, up.x2, up.y2, side.upper_from.x, side.upper_from.y, side.upper_to.x, side.upper_to.y);
    std::snprintf(buf, sizeof buf, "%lld\xB0" "C", knob[k] + 20LL);
    text(dc, side.knob_text.x, side.knob_text.y, buf, kSdGreen);

    if (fed) {
      dc.select_object(pen(Pen::Green));
      canvas_rotated_line(dc, 0, 8, 435.0 - temperature[k], side.lower_needle.x, side.lower_needle.y);
      canvas_rotated_line(dc, 0, 8, knob[k] * 23.0 + 285.0, side.upper_needle.x, side.upper_needle.y);
    } else {
      dc.select_object(pen(Pen::Amber));
      canvas_rotated_line(dc, 0, 8, 285, side.lower_needle.x, side.lower_needle.y);
      canvas_rotated_line(dc, 0, 8, 285, side.upper_needle.x, side.upper_needle.y);
    }
  }

  // The pack outlets.
  dc.select_object(pen(Pen::Green));
  canvas_line(dc, -60, -52, -60, -57);
  canvas_line(dc, 60, -52, 60, -57);
  canvas_line(dc, -60, -57, 60, -57);
}

}  // namespace pellwick::displays
