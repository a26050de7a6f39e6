/*
 * Sends one pass of key events through the panel calls, in the order engines, autopilot,
 * batteries, lights, and clears the battery switches in the state store. A toggle event only flips
 * its switch, so each is sent only if its variable reads non-zero; otherwise it would turn
 * something on.
 */
#include "gauges/systems/cold_dark.h"

#include <cstdint>

#include "gauges/frame/panel_calls.h"
#include "gauges/frame/state_store.h"
#include "gauges/systems/readings.h"

namespace pellwick {

namespace {

constexpr std::int32_t kEventEngine1CutOff = 0x101C3;
constexpr std::int32_t kEventEngine2CutOff = 0x101C8;
constexpr std::int32_t kEventAutopilotOff = 0x100FF;
constexpr std::int32_t kEventFlightDirectorToggle = 0x102F0;
constexpr std::int32_t kEventAutopilotAltitude = 0x1024C;
constexpr std::int32_t kColdAltitudeFt = 100;
constexpr std::int32_t kEventBatteryMasterToggle = 0x102C1;
constexpr std::int32_t kEventAvionicsMasterToggle = 0x102F5;
constexpr std::int32_t kEventAfterBatteries = 0x1020C;

// The exterior and cabin lights: the variable of each and the event that toggles it, in the
// order they are switched off.
struct Light {
  std::int32_t variable, toggle;
};
constexpr Light kLights[] = {{0x170, 0x102BF}, {0x26C, 0x10348}, {0x171, 0x102C0},
                             {0x26E, 0x10349}, {0x26D, 0x1034A}, {0x26B, 0x1034B}};

}  // namespace

void cold_dark_setup(StateStore& store, PanelCalls& panel) {
  // Both engines are cut off when engine 1 runs.
  if (panel.variable(sim_var::engine1_speed) > 0.0) {
    panel.send_key_event(kEventEngine1CutOff, 0);
    panel.send_key_event(kEventEngine2CutOff, 0);
  }
  // Read before the autopilot event goes out, so the toggle is decided on the state found at
  // entry.
  const bool flight_director = panel.variable(sim_var::flight_director) != 0.0;
  panel.send_key_event(kEventAutopilotOff, 0);
  if (flight_director) panel.send_key_event(kEventFlightDirectorToggle, 0);
  panel.send_key_event(kEventAutopilotAltitude, kColdAltitudeFt);
  // Both masters are read before either is toggled, so the battery event cannot sway the avionics
  // decision.
  const bool battery = panel.variable(sim_var::battery_master) != 0.0;
  const bool avionics = panel.variable(sim_var::avionics_master) != 0.0;
  if (battery) panel.send_key_event(kEventBatteryMasterToggle, 0);
  if (avionics) panel.send_key_event(kEventAvionicsMasterToggle, 0);
  // With both switches off, elec_battery_step finds no battery on line and leaves the masters off;
  // a charged battery still switched on would make it toggle them back.
  store.elec_bat_switch_1_pos = false;
  store.elec_bat_switch_2_pos = false;
  panel.send_key_event(kEventAfterBatteries, 0);
  for (const Light& light : kLights)
    if (panel.variable(light.variable) != 0.0) panel.send_key_event(light.toggle, 0);
}

}  // namespace pellwick
