// The overhead hydraulic and fuel panel.
#include "gauges/panels/hyfu.h"

#include <cstdint>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/indicators.h"
#include "gauges/panels/overhead_lights.h"

namespace pellwick {

namespace {

namespace var {
// Turns clicks into flips of the switch flags in the module's state, and works out each light's
// image afresh from those flags, the AC bus flags and the simulator variables read through
// m.panel. Clicks and lights meet only in that module data; no light image is stored here. The one
// thing that moves by itself is hyfu_xfeed_timer: hyfu_xfeed_click starts it, hyfu_xfeed_step must
// be called regularly to count it on, and hyfu_xfeed_light reads it to choose a legend.
constexpr std::int32_t engine1_speed = 0x270, engine2_speed = 0x283;  // percent
constexpr std::int32_t left_tank = 0x130, centre_tank = 0x131, right_tank = 0x12F;  // gallons
}  // namespace var

// An engine-driven pump at or below this engine speed (percent) gives no pressure.
constexpr double kPumpSpeed = 20;
// The timer counts 0 to 20 while the valve travels; idle is -1 because 0 already means just
// started.
constexpr std::int32_t kValveIdle = -1, kValveTravel = 20;

void toggle_switch(Module& m, bool& value) { toggle(m, value, Power::None, ClickSound::Normal); }

// OFF while switched off; FAULT while on and `failed`.
double pump_light(const Module& m, bool on, bool failed) {
  // Off is tested first, so a switched-off pump shows OFF even when its supply has failed.
  if (!on) return pushbutton_light(m, pushbutton::lower);
  return pushbutton_light(m, failed ? pushbutton::upper : pushbutton::dark);
}
double engine_pump_light(const Module& m, bool on, std::int32_t engine) {
  // The && reads the variable only for a pump that is on. Engine speed 20 gives FAULT, 20.5 gives
  // dark.
  return pump_light(m, on, on && m.panel.variable(engine) <= kPumpSpeed);
}
// A tank pump fails only on a tank that is empty to the last drop.
double tank_pump_light(const Module& m, bool on, std::int32_t tank) {
  return pump_light(m, on, on && m.panel.variable(tank) == 0.0);
}

}  // namespace

void hyfu_green_pump_click(Module& m) { toggle_switch(m, m.state.hydr_pump_green); }
void hyfu_blue_pump_click(Module& m) { toggle_switch(m, m.state.hydr_pump_blue); }
void hyfu_ptu_click(Module& m) { toggle_switch(m, m.state.hydr_ptu); }
void hyfu_yellow_pump_click(Module& m) { toggle_switch(m, m.state.hydr_pump_yellow); }
void hyfu_elec_pump_click(Module& m) { toggle_switch(m, m.state.hydr_pump_elec); }
void hyfu_left_pump1_click(Module& m) { toggle_switch(m, m.state.fuel_left_tank_1); }
void hyfu_left_pump2_click(Module& m) { toggle_switch(m, m.state.fuel_left_tank_2); }
void hyfu_ctr_pump1_click(Module& m) { toggle_switch(m, m.state.fuel_ctr_tank_1); }
void hyfu_ctr_pump2_click(Module& m) { toggle_switch(m, m.state.fuel_ctr_tank_2); }
void hyfu_right_pump1_click(Module& m) { toggle_switch(m, m.state.fuel_right_tank_1); }
void hyfu_right_pump2_click(Module& m) { toggle_switch(m, m.state.fuel_right_tank_2); }
void hyfu_xfeed_click(Module& m) {
  toggle_switch(m, m.state.fuel_xfeed);
  // The toggle has already run, so this sees the new value. Switching off leaves a running count
  // alone; switching on again in mid-travel restarts it from 0.
  if (m.state.fuel_xfeed) m.panels.hyfu_xfeed_timer = 0;
}
void hyfu_mode_click(Module& m) { toggle_switch(m, m.state.fuel_mode); }

void hyfu_xfeed_step(Module& m) {
  std::int32_t& timer = m.panels.hyfu_xfeed_timer;
  // Without this return the increment would carry -1 to 0 and start a travel nobody asked for.
  if (timer == kValveIdle) return;
  // The increment comes before the test: from 0, twenty calls reach 20, and the 21st makes 21 and
  // so goes back to -1.
  if (++timer > kValveTravel) timer = kValveIdle;
}

double hyfu_green_pump_light(const Module& m) {
  return engine_pump_light(m, m.state.hydr_pump_green, var::engine1_speed);
}
double hyfu_blue_pump_light(const Module& m) { return pump_light(m, m.state.hydr_pump_blue, !m.state.ACBus1); }
double hyfu_ptu_light(const Module& m) { return off_light(m, m.state.hydr_ptu); }
double hyfu_yellow_pump_light(const Module& m) {
  return engine_pump_light(m, m.state.hydr_pump_yellow, var::engine2_speed);
}
double hyfu_elec_pump_light(const Module& m) { return pump_light(m, m.state.hydr_pump_elec, !m.state.ACBus2); }
double hyfu_left_pump1_light(const Module& m) { return tank_pump_light(m, m.state.fuel_left_tank_1, var::left_tank); }
double hyfu_left_pump2_light(const Module& m) { return tank_pump_light(m, m.state.fuel_left_tank_2, var::left_tank); }
double hyfu_ctr_pump1_light(const Module& m) { return tank_pump_light(m, m.state.fuel_ctr_tank_1, var::centre_tank); }
double hyfu_ctr_pump2_light(const Module& m) { return tank_pump_light(m, m.state.fuel_ctr_tank_2, var::centre_tank); }
double hyfu_right_pump1_light(const Module& m) {
  return tank_pump_light(m, m.state.fuel_right_tank_1, var::right_tank);
}
double hyfu_right_pump2_light(const Module& m) {
  return tank_pump_light(m, m.state.fuel_right_tank_2, var::right_tank);
}
double hyfu_xfeed_light(const Module& m) {
  if (!m.state.fuel_xfeed) return pushbutton_light(m, pushbutton::dark);
  // With the flag on and the timer idle the light shows OPEN, even if no click started a travel,
  // as when the flag is restored.
  return pushbutton_light(m, m.panels.hyfu_xfeed_timer != kValveIdle ? pushbutton::lower : pushbutton::upper);
}
double hyfu_mode_light(const Module& m) { return lower_light(m, m.state.fuel_mode); }

}  // namespace pellwick
