/*
 * Steps the power sources before the buses, and the buses before hydraulics, fuel and engine
 * start, which therefore act on this tick's power.
 */
#include "gauges/systems/systems.h"

#include "gauges/autoflight/autopilot_logic.h"
#include "gauges/systems/air_fuel.h"
#include "gauges/systems/electrical.h"
#include "gauges/systems/flaps_pushback_clock.h"

namespace pellwick {

void systems_timer_proc(Module& m) {
  elec_battery_step(m);
  apu_step(m);
  elec_generator_step(m);
  elec_ext_power_step(m);
  elec_bus_step(m);
  bleed_step(m);
  hydr_step(m);
  fuel_step(m);
  eng_start_step(m);
  aplt_mode_logic(m);
  flaps_step(m);
  pushback_brake_step(m);
  clck_step(m);
}

}  // namespace pellwick
