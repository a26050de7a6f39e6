// The PFD's mode annunciator across the top, the heading scale along the bottom with the
// selected heading and the drift, the localizer and glideslope scales (with the LS button on),
// the marker beacon letters, and the ILS ident with its DME distance.
#include "gauges/displays/pfd/pfd_fma_heading_ils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gauges/displays/pfd/efis_display.h"
#include "gauges/displays/pfd/efis_painter.h"
#include "gauges/frame/acdata.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "runtime/cp1252.h"
#include "runtime/rounding.h"

namespace pellwick::displays {

namespace {

using draw::Point;

namespace sim_var {
inline constexpr std::int32_t heading = 0x51;                 // degrees, magnetic
inline constexpr std::int32_t localizer_deviation = 0x28;     // -127 to 127
inline constexpr std::int32_t glideslope_deviation = 0x29;    // -127 to 127
}  // namespace sim_var

const AircraftDataSnapshot& snapshot_of(const Module& m) {
  static const AircraftDataSnapshot kNone{};
  return m.acdata ? *m.acdata : kNone;
}

// ---- mode annunciator ----

// A deviation larger than this, on either side of the beam, is a capture still under way: the
// mode shows armed. The simulator's glide slope deviation is negative below the path, so the
// size decides, not the sign.
constexpr float kCaptureDeviation = 40;

bool capturing(float deviation) { return std::fabs(deviation) > kCaptureDeviation; }
// A beam counts only while it is received: a dead receiver's needle rests at 0, which is no
// capture, and the mode shows armed (the second row) until the beam comes in.
bool localizer_received(const AircraftDataSnapshot& a) { return a.nav1_is_localizer && a.nav1_signal > 0; }
bool glideslope_received(const AircraftDataSnapshot& a) { return localizer_received(a) && a.nav1_has_glideslope; }
// Within this of the selected altitude the altitude is held; beyond the outer one it is far.
constexpr float kAltitudeHeld = 25, kAltitudeFar = 500;
constexpr float kMachFrom = 26000;
constexpr std::int32_t kIdleN1UpTo = 30;

enum class Row { First, Second };

struct Word {
  const char* text = nullptr;  // none
  Row row = Row::First;
};

Word autopilot_word(const StateStore& st) {
  const bool ap1 = st.aplt_AP1 == 0, ap2 = st.aplt_AP2 == 0;
  if (ap1 && ap2) return {"1AP2"};
  if (ap1) return {"AP1"};
  if (ap2) return {"AP2"};
  return {};
}

Word lateral_word(const StateStore& st, const AircraftDataSnapshot& a) {
  switch (st.aplt_HMode) {
    case 0: return {"HDG"};
    case 1: return {"RWY"};
    case 2:
    case 4:
      return !localizer_received(a) || capturing(a.nav1_deviation) ? Word{"LOC*", Row::Second} : Word{"LOC"};
    case 3: return {"NAV"};
    default: return {};
  }
}

// Moving faster than this the aircraft climbs or descends; slower it is level.
constexpr float kLevelFpm = 300;

// The altitude word of a held or captured altitude `d` feet away: ALT while held, ALT* while the
// aircraft closes on it within the capture band, else `away` (the mode's own word); never ALT
// while the aircraft moves faster than kLevelFpm, never ALT* while it moves away.
Word altitude_word(float d, float closing_fpm, float vs, const char* away) {
  if (d <= kAltitudeHeld && std::fabs(vs) <= kLevelFpm) return {"ALT"};
  // Closing on it, or at it and still settling (a capture that runs a few feet past its level).
  if (d <= kAltitudeHeld || (d <= kAltitudeFar && closing_fpm > 0)) return {"ALT*", Row::Second};
  return {away};
}

Word vertical_word(const Module& m, const AircraftDataSnapshot& a) {
  const StateStore& st = m.state;
  const float to_selected = static_cast<float>(st.aplt_AltSel) - a.altitude;
  const float vs = a.vertical_speed;
  // Closing speed toward the altitude: positive while the aircraft moves toward it.
  const float closing = to_selected > 0 ? vs : to_selected < 0 ? -vs : -std::fabs(vs);
  const float d = std::fabs(to_selected);
  switch (st.aplt_VMode) {
    case 0: return altitude_word(d, closing, vs, "V/S");
    case 1: {
      if (m.fmc_climb_active) return {"CLB"};
      if (m.fmc_descent_active) return {"DES"};
      // Without the FMC's phase the guidance holds or captures either the FMC's target or, where
      // that limits it, the FCU's altitude: the word follows whichever the aircraft is nearer.
      const float to_fcu = static_cast<float>(st.aplt_Alt) - a.altitude;
      // Level away from both, the altitude is held where the guidance levelled.
      const char* away = std::fabs(vs) <= kLevelFpm ? "ALT" : vs > 0 ? "CLB" : "DES";
      if (std::fabs(to_fcu) < d) {
        const float fcu_closing = to_fcu > 0 ? vs : to_fcu < 0 ? -vs : -std::fabs(vs);
        return altitude_word(std::fabs(to_fcu), fcu_closing, vs, away);
      }
      return altitude_word(d, closing, vs, away);
    }
    case 2:
      return !glideslope_received(a) || capturing(a.glideslope_deviation) ? Word{"GS*", Row::Second} : Word{"GS"};
    default: return {};
  }
}

// The speed word of an armed autothrust.
Word speed_word(const Module& m, const AircraftDataSnapshot& a) {
  const StateStore& st = m.state;
  if (st.aplt_SMode == 0) return {st.aplt_MachMode ? "MACH" : "SPD"};
  if (st.aplt_SMode != 1) return {};
  if (m.fmc_climb_active) return {"CLB"};
  // Without the FMC's phase (a level at a constraint or at the FCU's altitude, a capture) the
  // thrust word follows what the thrust does: climb thrust climbing, idle, else the speed held.
  const bool phase = m.fmc_descent_active || m.fmc_cruise_active;
  if (!phase && a.vertical_speed > kLevelFpm) return {"CLB"};
  if (m.fmc_pfd_n1 <= kIdleN1UpTo) return {"IDLE"};
  if (st.aplt_MachMode) return {"MACH"};
  return {a.altitude < kMachFrom ? "SPD" : "MACH"};
}

// ---- heading scale ----

// Units per degree of heading, and the scale's offset of its zero from the centre.
constexpr float kUnitsPerDegree = 1.88f;
constexpr float kHeadingOffset = -3;
// The selected heading and the drift show within this many degrees of the heading.
constexpr double kHeadingMarksWithin = 25;

// ---- ILS ----

constexpr double kLocalizerUnits = 0.31496063;  // 40 units for a full-scale 127
constexpr double kGlideslopeUnits = 0.33333334;
constexpr std::size_t kIdentLength = 19;

// The NAV1 station's ident: the simulator's text for the station NAV1 receives (variable 0x2F),
// at most 19 characters, empty without one.
std::string nav1_ident(Module& m) {
  char text[20];
  simvar_read_text(m.panel, 0x2F, text);
  return text;
}

}  // namespace

FmaWords pfd_fma_words(const Module& m) {
  const AircraftDataSnapshot& a = snapshot_of(m);
  FmaWords words;
  auto text = [](const Word& w) { return w.text == nullptr ? std::string() : std::string(w.text); };
  const Word vertical = vertical_word(m, a), lateral = lateral_word(m.state, a);
  words.vertical = text(vertical);
  words.vertical_second_row = vertical.row == Row::Second;
  words.lateral = text(lateral);
  words.lateral_second_row = lateral.row == Row::Second;
  words.autopilot = text(autopilot_word(m.state));
  words.thrust = a.toga_active ? "TOGA" : !a.athr_armed ? "----" : text(speed_word(m, a));
  return words;
}

std::string pfd_ils_ident(const char* text) {
  if (text == nullptr) return {};
  std::size_t length = 0;
  while (length < kIdentLength && text[length] != '\0') ++length;
  return runtime::cp1252_to_utf8(std::string_view(text, length));
}

void EfisDisplay::pfd_draw_fma(draw::Graphics& g) {
  const AircraftDataSnapshot& a = snapshot_of(module);
  const StateStore& st = module.state;
  const Painter p{g};
  const float cx = centre_x;
  for (const float x : {cx - 40, cx - 10, cx + 20, cx + 50}) p.line(white_pen.get(), x, 0, x, 32);

  auto show = [&](const Word& w, double x, const draw::SolidBrush* first_row_brush) {
    if (w.text == nullptr) return;
    const bool second = w.row == Row::Second;
    p.text(w.text, small_font.get(), Point{x, second ? 12.0 : 0.0}, centre_format.get(),
           second ? sky_blue_brush.get() : first_row_brush);
  };
  show(autopilot_word(st), cx + 70, white_brush.get());
  show(lateral_word(st, a), cx + 35, green_brush.get());
  show(vertical_word(module, a), cx + 5, green_brush.get());
  // "TOGA" and "----" stand left of the first separator, centred on 5 unless that would take
  // their first character off the picture's left edge.
  auto show_at_left = [&](const char* text) {
    const double half = text_width(g, text, small_font.get()) / 2;
    show({text}, std::max(5.0, half + 1), green_brush.get());
  };
  if (a.toga_active) {
    show_at_left("TOGA");
  } else if (!a.athr_armed) {
    show_at_left("----");
  } else {
    show(speed_word(module, a), cx - 25, green_brush.get());
  }
}

void EfisDisplay::pfd_draw_heading_scale(draw::Graphics& g) {
  const AircraftDataSnapshot& a = snapshot_of(module);
  const Painter p{g};
  const draw::GraphicsPen* white = white_pen.get();
  draw::GraphicsPen* pen = colour_pen.get();
  const float cx = centre_x, cy = centre_y;

  // 1. The grey box, open at the bottom.
  if (grey_brush) g.fill_rectangle(*grey_brush, cx - 50, cy + 59, 94, 20);
  p.line(white, cx - 50, cy + 59, cx + 44, cy + 59);
  p.line(white, cx - 50, cy + 59, cx - 50, cy + 79);
  p.line(white, cx + 44, cy + 59, cx + 44, cy + 79);

  // 2. to 4. The scale inside the box: a tick every 5 degrees, a label every 10 in tens of
  // degrees, the large font every 30.
  {
    const draw::GraphicsState before = g.save();
    draw::GraphicsPath box;
    box.add_rectangle(cx - 50, cy + 59, 94, 20);
    g.set_clip(box, draw::CombineMode::Replace);
    g.translate_transform(cx, cy);
    const float heading = a.mag_heading;
    const std::int64_t n = runtime::truncate_to_int32(heading);
    for (std::int64_t i = n - 35; i <= n + 35; ++i) {
      if (i % 5 != 0) continue;
      const float x = (static_cast<float>(i) - heading) * kUnitsPerDegree + kHeadingOffset;
      if (i % 10 != 0) {
        p.line(white, x, 58, x, 63);
        continue;
      }
      p.line(white, x, 58, x, 65);
      std::int64_t w = i;
      if (w < 0) w += 360;
      if (w >= 360) w -= 360;
      const std::int64_t v = w / 10;
      char label[24];
      std::snprintf(label, sizeof label, "%2lld", static_cast<long long>(v));
      p.text(label, (v % 3 == 0 ? large_font : medium_font).get(), Point{x, 66}, centre_format.get(),
             white_brush.get());
    }
    g.reset_clip();
    g.restore(before);
  }

  // 5. The selected heading, against the heading read afresh.
  const double d = within_half_turn(module.state.aplt_HdgBug - module.panel.variable(sim_var::heading));
  if (std::fabs(d) < kHeadingMarksWithin) {
    double x = cx + d * kUnitsPerDegree + kHeadingOffset;
    if (d < 0) x -= 1;
    set_colour_pen(efis_colour::kCyan);
    p.polygon(pen, {{x - 5, cy + 54}, {x - 1, cy + 58}, {x + 3, cy + 54}});
  }

  // 6. The drift, none without wind or without a true airspeed to work it out from.
  const double t = acdata_crosswind_term(a);
  if (t != 0 && std::fabs(t) < kHeadingMarksWithin) {
    const double x = cx + t * kUnitsPerDegree + kHeadingOffset;
    set_colour_pen(efis_colour::kGreen);
    p.polygon(pen, {{x, cy + 54}, {x - 2, cy + 56}, {x, cy + 58}, {x + 2, cy + 56}});
  }

  // 7. The heading index.
  set_colour_pen(efis_colour::kYellow);
  p.line(pen, cx - 3, cy + 60, cx - 3, cy + 68);
}

void EfisDisplay::pfd_draw_loc_scale(draw::Graphics& g) {
  if (module.state.dctl_ILS == 0) return;
  const Painter p{g};
  draw::GraphicsPen* pen = colour_pen.get();
  const float cx = centre_x, cy = centre_y;
  for (const float x : {cx - 47, cx - 27, cx + 13, cx + 33}) p.ellipse(white_pen.get(), x, cy + 51, 4, 4);
  set_colour_pen(efis_colour::kYellow);
  p.line(pen, cx - 3, cy + 50, cx - 3, cy + 68);
  if (!snapshot_of(module).nav1_is_localizer || pen == nullptr) return;
  const double x = cx + module.panel.variable(sim_var::localizer_deviation) * kLocalizerUnits;
  set_colour_pen(efis_colour::kMagenta);
  pen->set_width(2);
  p.polygon(pen, {{x, cy + 51}, {x - 3, cy + 54}, {x, cy + 57}, {x + 3, cy + 54}});
  pen->set_width(1);
}

void EfisDisplay::pfd_draw_gs_scale(draw::Graphics& g) {
  if (module.state.dctl_ILS == 0) return;
  const Painter p{g};
  draw::GraphicsPen* pen = colour_pen.get();
  const float cx = centre_x, cy = centre_y;
  for (const float y : {cy - 42, cy - 22, cy + 18, cy + 38}) p.ellipse(white_pen.get(), cx + 43, y, 4, 4);
  set_colour_pen(efis_colour::kYellow);
  p.line(pen, cx + 40, cy, cx + 49, cy);
  if (!snapshot_of(module).nav1_has_glideslope || pen == nullptr) return;
  const double y = cy + module.panel.variable(sim_var::glideslope_deviation) * kGlideslopeUnits;
  set_colour_pen(efis_colour::kMagenta);
  pen->set_width(2);
  p.polygon(pen, {{cx + 43, y}, {cx + 46, y - 3}, {cx + 49, y}, {cx + 46, y + 3}});
  pen->set_width(1);
}

void EfisDisplay::pfd_draw_markers(draw::Graphics& g) {
  const Painter p{g};
  const draw::StringFormat no_format{};
  const Point at{centre_x + 30, centre_y + 38};
  switch (snapshot_of(module).marker) {
    case 1: p.text("O", small_font.get(), at, &no_format, sky_blue_brush.get()); break;
    case 2: p.text("M", small_font.get(), at, &no_format, orange_brush.get()); break;
    case 3: p.text("I", small_font.get(), at, &no_format, white_brush.get()); break;
    default: break;
  }
}

void EfisDisplay::pfd_draw_ils_info(draw::Graphics& g) {
  const Painter p{g};
  const draw::StringFormat no_format{};
  const float cy = centre_y;
  const std::string ident = pfd_ils_ident(nav1_ident(module).c_str());
  p.text(ident.c_str(), small_font.get(), Point{5, cy + 60}, &no_format, white_brush.get());
  const float dme = snapshot_of(module).nav1_dme;
  if (dme > 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%4.1f", static_cast<double>(dme));
    p.text(text, small_font.get(), Point{5, cy + 69}, &no_format, white_brush.get());
  }
}

}  // namespace pellwick::displays
