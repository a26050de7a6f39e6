#pragma once
// The autoflight values that are not saved with the panel state: the FCU's managed-mode flags
// that the FMC link shows the FMC program, and the lateral, vertical and pitch guidance's state
// between ticks.

#include <array>
#include <cstdint>

namespace pellwick {

// Lateral guidance between ticks; all zero at load.
struct LnavState {
  std::int32_t lnav_was_engaged = 0;
  std::int32_t leg_started = 0;   // 0 makes the next leg step start its leg afresh
  std::int32_t hold_started = 0;  // 0 makes the hold step choose its entry again at the fix
  float lead_lat = 0, lead_lon = 0;
  float direct_target_lat = 0, direct_target_lon = 0;
  float sequencing_distance = 0;
  float track = 0;
  float last_heading_sent = 0;
  float turn_lead = 0;  // NM the lead point keeps ahead through a large turn just begun; 0 none
  // The hold: the entry flown (1 parallel, 2 teardrop, 3 direct), the phase (0 to the fix, 1
  // the entry, 2 and 4 the two halves of the circuit or the way out), whether the segment's
  // reference point has been ahead since the segment began, the point steered at and the
  // active point when the hold was captured.
  std::int32_t hold_entry = 0;
  std::int32_t hold_phase = 0;
  std::int32_t hold_turn_seen = 0;
  float hold_point_lat = 0, hold_point_lon = 0;
  std::int32_t hold_capture_point = 0;
};

// Vertical guidance between ticks.
struct VnavState {
  std::int32_t vnav_mode_value = -1;  // the vertical mode (vnav.h), -1 while none is flown
  std::int32_t traced_mode = 0;       // the mode last written to the trace file
  float vnav_target_alt = 0;          // ft, the altitude the vertical modes aim at
  float previous_target_alt = 0;      // its value before the last recomputation
  std::int32_t tod_passed = 0;        // the aircraft has passed the gauge's top of descent
  std::int32_t tod_enabled = 1;       // passing the top of descent starts the descent by itself
  std::int32_t tod_counter = 49;      // ticks of the top-of-descent computation
  std::int32_t cruise_setup_done = 0; // the cruise targets are written
  std::int32_t goaround_started = 0;  // the go-around has taken its pitch and trim references
  std::int32_t descent_speed_memory = 0;  // kt, the lowest descent speed so far; 0 none
  // The path descent has given way to the speed: too fast on the path, the pitch holds the speed
  // until the aircraft is back below it.
  std::int32_t speed_protection = 0;
  float protection_last_ias = 0;  // kt, the airspeed the protection saw at its last tick
};

// A value smoothed against its trend: the last raw value and the smoothed one.
struct Smoothed {
  float last = 0;
  float value = 0;
};

// The memories of one speed step: the last airspeed and Mach, and its call counter (it runs
// every third call).
struct SpeedStepMemory {
  float last_ias = 0, last_mach = 0;
  std::int32_t calls = 0;
};

// The memories of a climb or descent trim step.
struct TrimStepMemory {
  Smoothed vs{}, pitch{};
};

// The pitch guidance: its commands, which the vertical modes set and take as references, the
// FM_Autopilot modes' altitude and vertical speed, and each step's memories; zero at load.
struct PitchGuidance {
  float pitch_target = 0;        // degrees, nose up positive, -5..20
  std::int32_t trim_command = 0; // elevator trim sent to the simulator, -16383..16383
  float hold_altitude = 0;       // ft, of the capture and hold modes
  float vs_target = 0;           // ft/min, FM_Autopilot target_vs as the block step last read it
  std::int32_t last_vertical_mode = 0;
  // The trim steps step once for a pitch that has not changed since their last step, and wait
  // pitch_wait_calls calls for it to change.
  std::int32_t pitch_unchanged_flag = 0;
  std::int32_t pitch_wait_calls = 0;
  Smoothed vs_step{};            // the pitch-on-V/S step's vertical speed
  std::int32_t vs_step_calls = 0;
  Smoothed trim_hold{};          // the trim hold's pitch
  TrimStepMemory climb_trim{}, descent_trim{};
  SpeedStepMemory climb_speed{}, descent_speed{}, level_change_speed{}, toga_speed{};
};

// The autothrust between ticks; zero at load.
struct ThrustState {
  std::array<float, 2> throttle_command{};  // 0..16300, the lever each engine is sent to
  std::array<float, 2> last_n1{};           // %, each engine's N1 at the previous step
  // One per source of thrust commands: it has taken the levers and N1s as its start.
  std::int32_t vnav_started = 0, hold_started = 0, level_change_started = 0, toga_started = 0;
};

struct AutoflightState {
  bool fcu_lnav_engaged = false;  // the FCU has the managed lateral mode (NAV)
  bool fcu_vnav_engaged = false;  // the FCU has the managed vertical mode
  // The active point at which LNAV reached the end of the route; -1 while it has not. LNAV and
  // VNAV stay off until the FMC makes another point active.
  std::int32_t route_end_point = -1;
  // The FCU altitude window as the vertical mode's rule last saw it.
  std::int32_t fcu_altitude_seen = 0;
  // A go-around engaged the simulator's TO/GA mode; it ends it again with the request.
  bool go_around_toga = false;
  // The altitude knob was pushed since the vertical guidance last looked: in the cruise, an FCU
  // altitude above the cruise level is then flown as a step.
  bool fcu_altitude_pushed = false;
  // G/S has engaged since APPR was pushed (it waits for a received glide slope).
  bool glide_slope_engaged = false;
  LnavState lnav{};
  VnavState vnav{};
  PitchGuidance pitch{};
  ThrustState thrust{};
};

}  // namespace pellwick
