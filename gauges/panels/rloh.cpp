// The right lower overhead side panel.
#include "gauges/panels/rloh.h"

#include "gauges/module/module.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/indicators.h"
#include "gauges/panels/overhead_lights.h"

namespace pellwick {

namespace {

// Two independent bits in one value, 0 to 3: 1 is the lifted guard, 2 the pressed switch, 3 both.
constexpr std::int32_t kGuardOpen = 1, kPressed = 2;

void man_start(Module& m, std::int32_t& value, std::uint32_t flags) {
  if (right_button(flags)) {
    // Only the guard bit flips, so closing it keeps a pressed switch pressed: 0 goes to 1 when
    // lifted, to 3 after a left click with power, then to 2 when closed.
    value ^= kGuardOpen;
  } else if ((value & kGuardOpen) != 0 && m.state.DCEssBus) {
    value ^= kPressed;
  }
}

double man_start_image(const Module& m, std::int32_t value) {
  const bool open = (value & kGuardOpen) != 0;
  // The light test comes first and needs no power here: ON is lit whether or not the switch is
  // pressed, and just the guard's position still counts.
  if (m.state.LightTest) return open ? 3 : 2;
  // With power the value's two bits match the image numbers, so it is returned as it stands;
  // without power the pressed bit is dropped, and 3 is drawn as 1.
  if (m.state.DCEssBus) return value;
  return open ? 1 : 0;
}

}  // namespace

void rloh_elac2_click(Module& m) { toggle_gated(m, m.state.fltc_elac2); }
void rloh_sec2_click(Module& m) { toggle_gated(m, m.state.fltc_sec2); }
void rloh_sec3_click(Module& m) { toggle_gated(m, m.state.fltc_sec3); }
void rloh_fac2_click(Module& m) { toggle_gated(m, m.state.fltc_fac2); }
void rloh_isol_valve_click(Module& m) { toggle_gated(m, m.state.rloh_isol_valve); }
void rloh_blower_click(Module& m) { toggle_gated(m, m.state.rloh_blower_auto); }
void rloh_extract_click(Module& m) { toggle_gated(m, m.state.rloh_extract_auto); }
void rloh_cab_fans_click(Module& m) { toggle_gated(m, m.state.rloh_cab_fans); }
void rloh_man_start1_click(Module& m, std::uint32_t flags) { man_start(m, m.state.rloh_man_start_1, flags); }
void rloh_man_start2_click(Module& m, std::uint32_t flags) { man_start(m, m.state.rloh_man_start_2, flags); }
void rloh_wiper_click(Module& m, std::uint32_t flags) {
  // Bounded to positions 0 to 2, and moved with or without power.
  select_by_button(m, m.state.rloh_wiper, 0, 2, flags, Power::None, ClickSound::Loud);
}

double rloh_elac2_light(const Module& m) { return off_light(m, m.state.fltc_elac2); }
double rloh_sec2_light(const Module& m) { return off_light(m, m.state.fltc_sec2); }
double rloh_sec3_light(const Module& m) { return off_light(m, m.state.fltc_sec3); }
double rloh_fac2_light(const Module& m) { return off_light(m, m.state.fltc_fac2); }
// OFF, OVRD and OVRD while set.
double rloh_isol_valve_light(const Module& m) { return lower_light(m, m.state.rloh_isol_valve); }
double rloh_blower_light(const Module& m) { return lower_light(m, m.state.rloh_blower_auto); }
double rloh_extract_light(const Module& m) { return lower_light(m, m.state.rloh_extract_auto); }
// Two images: OFF under the light test, or with power while the fans are off.
double rloh_cab_fans_light(const Module& m) {
  const StateStore& s = m.state;
  // && binds before ||, so the light test lights OFF even without power. The setting is inverted
  // here: true means the fans are on and the light dark.
  return s.LightTest || (s.DCEssBus && !s.rloh_cab_fans) ? pushbutton::lower : pushbutton::dark;
}
double rloh_man_start1_image(const Module& m) { return man_start_image(m, m.state.rloh_man_start_1); }
double rloh_man_start2_image(const Module& m) { return man_start_image(m, m.state.rloh_man_start_2); }
double rloh_wiper_image(const Module& m) { return position_image(m.state.rloh_wiper); }

}  // namespace pellwick
