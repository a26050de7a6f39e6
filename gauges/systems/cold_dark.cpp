#include "gauges/systems/cold_dark.h"

#include "gauges/frame/panel_calls.h"
#include "gauges/frame/state_store.h"

namespace pellwick {

// For now the set-up only clears the battery switches; the engines, lights, autopilot and the
// simulator's switches follow with the systems.
void cold_dark_setup(StateStore& store, PanelCalls& /*panel*/) {
  store.elec_bat_switch_1_pos = false;
  store.elec_bat_switch_2_pos = false;
}

}  // namespace pellwick
