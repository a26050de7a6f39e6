// The overhead electrical panel.
#include "gauges/panels/elec.h"

#include <cstdint>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"
#include "gauges/panels/indicators.h"
#include "gauges/panels/overhead_lights.h"

namespace pellwick {

namespace {

namespace var {
constexpr std::int32_t engine1_speed = 0x270, engine2_speed = 0x283;  // percent
}

// A generator below this engine speed (percent) cannot carry its bus.
constexpr double kGeneratorSpeed = 10;

// A generator: OFF while switched off, FAULT while on with its engine too slow.
double generator_light(const Module& m, bool on, std::int32_t engine) {
  if (!on) return pushbutton_light(m, pushbutton::lower);
  return pushbutton_light(m, m.panel.variable(engine) < kGeneratorSpeed ? pushbutton::upper : pushbutton::dark);
}

void battery_volts(const Module& m, bool on, char* text, int size) {
  format_text(text, size, "%s", !m.state.DCEssBus ? "" : on ? "28.0" : "00.0");
}

}  // namespace

void elec_bat1_click(Module& m) { toggle(m, m.state.elec_bat_switch_1_pos, Power::None, ClickSound::Normal); }
void elec_bat2_click(Module& m) { toggle(m, m.state.elec_bat_switch_2_pos, Power::None, ClickSound::Normal); }
void elec_gen1_click(Module& m) { toggle_gated(m, m.state.elec_gen1_pos); }
void elec_gen2_click(Module& m) { toggle_gated(m, m.state.elec_gen2_pos); }
void elec_apu_gen_click(Module& m) { toggle_gated(m, m.state.elec_apu_pos); }
void elec_ext_pwr_click(Module& m) { toggle_gated(m, m.state.elec_gpu_pos); }
void elec_bus_tie_click(Module& m) { toggle_gated(m, m.state.elec_bus_tie_pos); }
void elec_ess_feed_click(Module& m) { toggle_gated(m, m.state.elec_ess_pos); }
void elec_galley_click(Module& m) { toggle_gated(m, m.state.elec_galley_pos); }

double elec_bat1_light(const Module& m) { return off_light(m, m.state.elec_bat_switch_1_pos); }
double elec_bat2_light(const Module& m) { return off_light(m, m.state.elec_bat_switch_2_pos); }
double elec_gen1_light(const Module& m) { return generator_light(m, m.state.elec_gen1_pos, var::engine1_speed); }
double elec_gen2_light(const Module& m) { return generator_light(m, m.state.elec_gen2_pos, var::engine2_speed); }

// With the APU available: OFF while switched off. Without it: FAULT while switched on only when the
// APU runs and still gives no power; an APU that is off or starting is no fault.
double elec_apu_gen_light(const Module& m) {
  const StateStore& s = m.state;
  if (s.APUAvail) return pushbutton_light(m, s.elec_apu_pos ? pushbutton::dark : pushbutton::lower);
  constexpr std::int32_t kApuRunning = 2;
  const bool fault = s.elec_apu_pos && s.lovh_apu_master_pos == 1 && s.APUStatus == kApuRunning;
  return pushbutton_light(m, fault ? pushbutton::upper : pushbutton::dark);
}

// AVAIL while ground power is there, with ON as well while switched on.
double elec_ext_pwr_light(const Module& m) {
  const StateStore& s = m.state;
  if (!s.GPUAvail) return pushbutton_light(m, pushbutton::dark);
  return pushbutton_light(m, s.elec_gpu_pos ? pushbutton::both : pushbutton::upper);
}

// Two images and no power condition: OFF under the light test or while switched off.
double elec_bus_tie_light(const Module& m) {
  return m.state.LightTest || !m.state.elec_bus_tie_pos ? pushbutton::lower : pushbutton::dark;
}

double elec_ess_feed_light(const Module& m) { return lower_light(m, m.state.elec_ess_pos); }
double elec_galley_light(const Module& m) { return off_light(m, m.state.elec_galley_pos); }

void elec_bat1_volts_text(const Module& m, char* text, int size) {
  battery_volts(m, m.state.elec_bat_switch_1_pos, text, size);
}
void elec_bat2_volts_text(const Module& m, char* text, int size) {
  battery_volts(m, m.state.elec_bat_switch_2_pos, text, size);
}

}  // namespace pellwick
