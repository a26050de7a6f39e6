// The glareshield flight control unit.
#include "gauges/panels/aplt.h"

#include <cmath>
#include <cstdio>

#include "gauges/autoflight/autopilot_logic.h"
#include "gauges/frame/acdata.h"
#include "gauges/frame/conversions.h"
#include "gauges/autoflight/fmc_link_sync.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"
#include "gauges/panels/indicators.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "platform/fsapi/fsapi.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

using runtime::truncate_to_int32;

namespace var {
constexpr std::int32_t nav1_course = 0x2D;
constexpr std::int32_t nav1_signal = 0x31;
constexpr std::int32_t on_ground = 0x3C;
constexpr std::int32_t altitude_ft = 0x4A;
constexpr std::int32_t autopilot_master = 0x67;
constexpr std::int32_t approach_hold = 0x70;
}  // namespace var

namespace event {
constexpr std::int32_t airspeed_reference = 0x101F5;
constexpr std::int32_t nav1_course = 0x100B4;
constexpr std::int32_t autopilot_on = 0x10100;
constexpr std::int32_t autopilot_off = 0x100FF;
}  // namespace event

using namespace fcu;
// The FCU autopilots' values as the state store holds them.
constexpr std::int32_t kEngaged = 0, kDisengaged = -1;

constexpr std::int32_t kSpeedMin = 110, kSpeedMax = 500;
constexpr double kMachMin = 0.01, kMachMax = 0.99;
constexpr std::int32_t kAltitudeMin = 100, kAltitudeMax = 50000;
constexpr std::int32_t kVsMin = -6000, kVsMax = 6000;
// Below this height the second autopilot stays engaged beside the first only on a tuned
// localizer with the approach hold on.
constexpr std::int32_t kDualAutopilotHeight = 7000;

constexpr ClickSound kClick = ClickSound::Normal;

int direction(bool up) { return up ? 1 : -1; }

// The Mach number in whole hundredths as the window shows it, truncated toward zero. The
// tolerance takes back what binary fractions lose: 0.57 is held as 0.56999..., which reads
// ".57", while 0.5799 still reads ".57".
std::int32_t mach_hundredths(double mach) { return truncate_to_int32(mach * 100 + 1e-9); }

// A Mach number a knob step left a binary fraction away from a hundredth is that hundredth,
// so that steps add up exactly (.80 stepped down 14 times is .66).
double snapped_to_hundredth(double mach) {
  const double hundredths = std::round(mach * 100);
  return std::abs(mach * 100 - hundredths) < 1e-9 ? hundredths / 100 : mach;
}

// A heading or course after a step: one turn added below 0, taken off above 359.
std::int32_t wrapped_heading(std::int32_t degrees) {
  if (degrees < 0) return degrees + 360;
  if (degrees > 359) return degrees - 360;
  return degrees;
}

// Speed knob: nothing at the end of the range (no sound either), else one step clamped to it;
// in selected speed the simulator's airspeed reference follows, changed or not.
void speed_step(Module& m, std::uint32_t flags, bool up) {
  StateStore& s = m.state;
  const int dir = direction(up);
  if (s.aplt_MachMode) {
    const bool at_end = up ? s.aplt_Mach >= kMachMax : s.aplt_Mach <= kMachMin;
    if (!at_end) {
      step(m, s.aplt_Mach, dir * 0.01, dir * 0.1, {kMachMin, kMachMax}, flags, Power::None, kClick);
      s.aplt_Mach = snapped_to_hundredth(s.aplt_Mach);
    }
  } else {
    const bool at_end = up ? s.aplt_Speed >= kSpeedMax : s.aplt_Speed <= kSpeedMin;
    if (!at_end) step(m, s.aplt_Speed, dir * 1, dir * 10, {kSpeedMin, kSpeedMax}, flags, Power::None, kClick);
  }
  if (s.aplt_SMode == kSelectedSpeed) m.panel.send_key_event(event::airspeed_reference, s.aplt_Speed);
}

// Heading knob: clicks in any case; with power it turns the selected heading in HDG, the
// first receiver's course in LOC, and nothing in the other modes.
void heading_step(Module& m, std::uint32_t flags, bool up) {
  if (!power_allows(m, Power::Gated, kClick)) return;
  StateStore& s = m.state;
  const std::int32_t by = direction(up) * (right_button(flags) ? 10 : 1);
  if (s.aplt_HMode == kHeading) {
    s.aplt_HdgBug = wrapped_heading(s.aplt_HdgBug + by);
  } else if (s.aplt_HMode == kLocalizer) {
    const std::int32_t course = truncate_to_int32(m.panel.variable(var::nav1_course));
    m.panel.send_key_event(event::nav1_course, wrapped_heading(course + by));
  }
}

// Every altitude step, clamped or not, reaches the FMC: the performance block's FCU altitude
// (when the block is mapped) and the link sync.
void altitude_link_write(Module& m) {
  if (auto* perf = m.fmc_blocks.mapped<fmlink::FM_Performance>()) {
    perf->mcp_altitude = static_cast<float>(m.state.aplt_Alt);
    m.fmc_blocks.view(fmlink::BlockId::Performance).flush();
  }
  fmc_link_sync(m);
}

// V/S knob: nothing at the end of the range (no sound either), else one step clamped to it.
void vs_step(Module& m, std::uint32_t flags, bool up) {
  StateStore& s = m.state;
  const bool at_end = up ? s.aplt_VS >= kVsMax : s.aplt_VS <= kVsMin;
  if (at_end) return;
  const int dir = direction(up);
  step(m, s.aplt_VS, dir * 100, dir * 1000, {kVsMin, kVsMax}, flags, Power::None, kClick);
}

// One autopilot button: disengages its own autopilot, or engages it and, unless both may fly
// together, disengages the other; the simulator's master follows.
void autopilot_button(Module& m, std::int32_t& own, std::int32_t& other) {
  request_click(m, kClick);
  if (own == kEngaged) {
    own = kDisengaged;
  } else {
    own = kEngaged;
    const std::int32_t height = simvar_height_above_ground(m.panel);
    const double localizer = m.panel.variable(var::nav1_signal);
    const double approach = m.panel.variable(var::approach_hold);
    if (height >= kDualAutopilotHeight || localizer <= 0 || approach == 0) other = kDisengaged;
    m.panel.send_key_event(event::autopilot_on, 0);
  }
  if (own == kDisengaged && other == kDisengaged) m.panel.send_key_event(event::autopilot_off, 0);
}

void write_text(char* text, int size, const char* format, std::int32_t value) {
  if (text == nullptr || size <= 0) return;
  std::snprintf(text, static_cast<std::size_t>(size), format, value);
}
void write_text(char* text, int size, const char* literal) {
  if (text == nullptr || size <= 0) return;
  std::snprintf(text, static_cast<std::size_t>(size), "%s", literal);
}

constexpr const char* kDashes = "---";

// The state the FCU's dots and lights show; none (all dark) while the displays' bus is dead.
const StateStore* state() {
  const Module* m = current_module();
  return m != nullptr && m->state.DCEssBus ? &m->state : nullptr;
}

}  // namespace

void aplt_speed_dec_click(Module& m, std::uint32_t flags) { speed_step(m, flags, false); }
void aplt_speed_inc_click(Module& m, std::uint32_t flags) { speed_step(m, flags, true); }
void aplt_speed_knob_click(Module& m, std::uint32_t flags) {
  direct_set(m, m.state.aplt_SMode, right_button(flags) ? kSelectedSpeed : kManagedSpeed, Power::None, kClick);
}

void aplt_heading_dec_click(Module& m, std::uint32_t flags) { heading_step(m, flags, false); }
void aplt_heading_inc_click(Module& m, std::uint32_t flags) { heading_step(m, flags, true); }

void aplt_heading_knob_click(Module& m, std::uint32_t flags) {
  request_click(m, kClick);
  StateStore& s = m.state;
  if (right_button(flags)) {
    s.aplt_HMode = kHeading;
    return;
  }
  if (m.panel.variable(var::on_ground) == 0) {
    s.aplt_HMode = kNav;
    return;
  }
  // On the ground the push arms the runway mode, or alternates it with NAV while the FMC
  // offers LNAV. Without the panel block there is no LNAV to offer.
  const auto* panel = m.fmc_blocks.mapped<fmlink::FM_Panel>();
  if (panel == nullptr || panel->lnav == fmlink::kModeNotAvailable) {
    s.aplt_HMode = kRunway;
  } else {
    s.aplt_HMode = s.aplt_HMode == kNav ? kRunway : kNav;
  }
}

void aplt_altitude_dec_click(Module& m, std::uint32_t flags) {
  step(m, m.state.aplt_Alt, -100, -1000, {kAltitudeMin, kAltitudeMax}, flags, Power::None, kClick);
  altitude_link_write(m);
}

void aplt_altitude_inc_click(Module& m, std::uint32_t flags) {
  StateStore& s = m.state;
  // From the bottom of the range the large step goes to 1000, a whole thousand.
  const std::int32_t large = s.aplt_Alt == kAltitudeMin ? 1000 - kAltitudeMin : 1000;
  step(m, s.aplt_Alt, 100, large, {kAltitudeMin, kAltitudeMax}, flags, Power::None, kClick);
  altitude_link_write(m);
}

void aplt_altitude_knob_click(Module& m, std::uint32_t flags) {
  const bool pushed = !right_button(flags);
  m.state.aplt_VMode = pushed ? kManagedVertical : kVerticalSpeed;
  m.autoflight.fcu_altitude_pushed = pushed;
}

void aplt_vs_dec_click(Module& m, std::uint32_t flags) { vs_step(m, flags, false); }
void aplt_vs_inc_click(Module& m, std::uint32_t flags) { vs_step(m, flags, true); }
void aplt_vs_knob_click(Module& m, std::uint32_t /*flags*/) {
  direct_set(m, m.state.aplt_VMode, kLevelOff, Power::None, kClick);
}

void aplt_ap1_button_click(Module& m, std::uint32_t /*flags*/) {
  autopilot_button(m, m.state.aplt_AP1, m.state.aplt_AP2);
}
void aplt_ap2_button_click(Module& m, std::uint32_t /*flags*/) {
  autopilot_button(m, m.state.aplt_AP2, m.state.aplt_AP1);
}
void aplt_athr_button_click(Module& m, std::uint32_t /*flags*/) {
  toggle(m, m.state.aplt_AThr, Power::None, kClick);
}
void aplt_loc_button_click(Module& m, std::uint32_t /*flags*/) {
  StateStore& s = m.state;
  direct_set(m, s.aplt_HMode, s.aplt_HMode == kLocalizer ? kHeading : kLocalizer, Power::None, kClick);
}
void aplt_appr_button_click(Module& m, std::uint32_t /*flags*/) {
  StateStore& s = m.state;
  direct_set(m, s.aplt_HMode, s.aplt_HMode == kApproach ? kHeading : kApproach, Power::None, kClick);
}
void aplt_exped_button_click(Module& /*m*/, std::uint32_t /*flags*/) {}

// SPD/MACH: the window's value converted at the aircraft's altitude. A value the other unit
// still holds is kept when it converts to what the window shows, so that the pilot's dialled
// speed or Mach number comes back unchanged from a round trip at the same altitude.
void aplt_spd_mach_button_click(Module& m, std::uint32_t /*flags*/) {
  request_click(m, kClick);
  StateStore& s = m.state;
  s.aplt_MachMode = !s.aplt_MachMode;
  const double altitude = m.panel.variable(var::altitude_ft);
  if (!s.aplt_MachMode) {
    const double kept = air_cas_to_mach(altitude, s.aplt_Speed);
    if (mach_hundredths(kept) == mach_hundredths(s.aplt_Mach)) return;
    const std::int32_t cas = truncate_to_int32(air_mach_to_cas(altitude, s.aplt_Mach));
    s.aplt_Speed = cas < kSpeedMin ? kSpeedMin : cas > kSpeedMax ? kSpeedMax : cas;
  } else {
    const std::int32_t kept = truncate_to_int32(air_mach_to_cas(altitude, s.aplt_Mach));
    if (kept == s.aplt_Speed) return;
    const double mach = air_cas_to_mach(altitude, s.aplt_Speed);
    s.aplt_Mach = mach < kMachMin ? kMachMin : mach > kMachMax ? kMachMax : mach;
  }
}

void aplt_speed_text(const Module& m, char* text, int size) {
  const StateStore& s = m.state;
  if (s.aplt_SMode == kManagedSpeed) return write_text(text, size, kDashes);
  if (s.aplt_MachMode) return write_text(text, size, ".%02d", mach_hundredths(s.aplt_Mach));
  write_text(text, size, "%03d", s.aplt_Speed);
}

void aplt_heading_text(const Module& m, char* text, int size) {
  const StateStore& s = m.state;
  if (s.aplt_HMode == kHeading) return write_text(text, size, "%03d", s.aplt_HdgBug);
  if (s.aplt_HMode == kLocalizer)
    return write_text(text, size, "%03d", truncate_to_int32(m.panel.variable(var::nav1_course)));
  write_text(text, size, kDashes);
}

void aplt_altitude_text(const Module& m, char* text, int size) { write_text(text, size, "%5d", m.state.aplt_Alt); }

void aplt_vs_text(const Module& m, char* text, int size) {
  const StateStore& s = m.state;
  if (s.aplt_VMode != kVerticalSpeed) return write_text(text, size, kDashes);
  write_text(text, size, "%+03d", s.aplt_VS / 100);
}

double aplt_speed_window_callback(platform::fsapi::ElementHeader* e) { return readout_callback<&powered_text<&aplt_speed_text>>(e); }
double aplt_heading_window_callback(platform::fsapi::ElementHeader* e) { return readout_callback<&powered_text<&aplt_heading_text>>(e); }
double aplt_altitude_window_callback(platform::fsapi::ElementHeader* e) { return readout_callback<&powered_text<&aplt_altitude_text>>(e); }
double aplt_vs_window_callback(platform::fsapi::ElementHeader* e) { return readout_callback<&powered_text<&aplt_vs_text>>(e); }

double aplt_speed_dot_callback(platform::fsapi::ElementHeader*) {
  const StateStore* s = state();
  return single_image(s != nullptr && s->aplt_SMode == kManagedSpeed);
}
double aplt_heading_dot_callback(platform::fsapi::ElementHeader*) {
  const StateStore* s = state();
  return single_image(s != nullptr && s->aplt_HMode == kNav);
}
double aplt_altitude_dot_callback(platform::fsapi::ElementHeader*) {
  const StateStore* s = state();
  return single_image(s != nullptr && s->aplt_VMode == kManagedVertical);
}
double aplt_loc_light_callback(platform::fsapi::ElementHeader*) {
  const StateStore* s = state();
  return single_image(s != nullptr && s->aplt_HMode == kLocalizer);
}
double aplt_appr_light_callback(platform::fsapi::ElementHeader*) {
  const StateStore* s = state();
  return single_image(s != nullptr && s->aplt_HMode == kApproach);
}
double aplt_exped_light_callback(platform::fsapi::ElementHeader*) { return single_image(false); }

double aplt_ap1_light_callback(platform::fsapi::ElementHeader*) {
  Module* m = current_module();
  if (m == nullptr) return single_image(false);
  StateStore& s = m->state;
  if (m->panel.variable(var::autopilot_master) == 0) {
    s.aplt_AP1 = s.aplt_AP2 = kDisengaged;
  } else if (s.aplt_AP1 == kDisengaged && s.aplt_AP2 == kDisengaged) {
    s.aplt_AP1 = kEngaged;
  }
  return s.DCEssBus ? s.aplt_AP1 : single_image(false);
}
double aplt_ap2_light_callback(platform::fsapi::ElementHeader*) {
  const StateStore* s = state();
  return s != nullptr ? s->aplt_AP2 : single_image(false);
}
double aplt_athr_light_callback(platform::fsapi::ElementHeader*) {
  const StateStore* s = state();
  return single_image(s != nullptr && s->aplt_AThr);
}

}  // namespace pellwick
