#pragma once
// The systems steps' own values that are not part of the panel state: they start afresh each
// time the module is loaded and are never saved.

#include <array>
#include <cstdint>

namespace pellwick {

struct SystemsState {
  // For each battery the clock minute its charge counter last moved at; -1 for none.
  std::array<std::int32_t, 2> battery_minute{-1, -1};
  // Fuel reaches the APU, engine 1 and engine 2. The APU and engine 1 are fed alike.
  bool fuel_apu_feed = false;
  bool fuel_eng1_feed = false;
  bool fuel_eng2_feed = false;
  // The flap lever drawn on the aft pedestal, 0..4: moved by its clicks and kept in step with
  // the simulator's flaps by the flap step.
  std::int32_t flap_lever_pos = 0;
  // The flap handle value the lever last sent to the simulator.
  std::int32_t flap_handle_value = 0;
  // The flaps were taken back from detent 2 above 215 kt and have not yet reached detent 1.
  bool flaps_auto_retracted = false;
  // The ground proximity alert the last GPWS step raised (8 windshear); 0 for none.
  std::int32_t gpws_alert_code = 0;
  bool gpws_takeoff_mode = false;     // the take-off phase
  bool gpws_dont_sink_latch = false;  // an altitude loss after take-off is being repeated
  bool gpws_config_armed = false;     // the gear and flap modes are armed
  // The ground's elevation under the aircraft (variable 0x02) as last sampled and when (ms of the
  // window system's clock), and its rate of rise between the last two samples (1/256 m/s, the
  // vertical speed's unit); the terrain closure modes add it to the vertical speed.
  bool gpws_ground_sampled = false;
  double gpws_ground = 0;
  std::int64_t gpws_ground_ms = 0;
  double gpws_ground_rise = 0;
  // The radio-altitude callouts 400, 300, 200, 100, 50, 30, 20 and RETARD, each armed until made.
  std::array<bool, 8> gpws_callout_armed{true, true, true, true, true, true, true, true};
  // The altitude alert: the aircraft is between 250 and 1000 ft from the selected altitude.
  bool altalert_in_band = false;
  // The fly-by-wire step ran at its last timer tick (option on, not paused, autopilot off); a
  // tick that runs it after one that did not resumes it, dropping the held pitch and bank.
  bool fbw_stepping = false;
};

}  // namespace pellwick
