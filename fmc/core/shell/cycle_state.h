#pragma once
// The values of the two timers of the main form: the 500 ms update cycle and the 100 ms
// watchdog, and the routines that only the cycle calls.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/win/system.h"

namespace lunavex {

struct CycleState {
  // -1 at start; the blocks are re-read on the linked tick that brings it to 0, every 21st.
  std::int16_t update_tick_counter = -1;
  // The active point at the start of the tick, before the gauge module's value is taken.
  std::int16_t tick_start_point = 0;
  // A LEGS action moved the active point itself in this tick: the gauge module's value is not
  // taken until the tick's write has gone out.
  bool point_set_by_fmc = false;
  // The gauge module's active point as the last linked tick read it; -1 before the first tick
  // of a link. A passage is recorded only when the gauge module moves it on by one.
  std::int32_t gauge_point_seen = -1;

  // The simulator clock: last seconds value seen and how many checks it stayed the same.
  std::int16_t sim_seconds_last = 0;
  std::int16_t sim_seconds_unchanged = 0;

  // A route clear remembered the pop-up state and CDU lighting of the panel block before the
  // gauge module reset its blocks; the cycle sends both back on the third advancing tick.
  bool popup_resend_pending = false;
  std::int32_t resend_fmc_visible = 0;
  std::int32_t resend_lts = 0;
  std::int16_t resend_wait = 0;

  float last_exported_gw = 0;        // thousands of pounds, last sent by update_Gross_Weight
  std::int16_t climb_profile_wait = 0;  // advancing ticks until the climb's profile is walked again
  bool hold_picked_at_start = false; // the hold at active point 1 was chosen once

  // The watchdog's two counters: simulator window and block links, undocked, every 5 s.
  std::int16_t sim_window_counter = 0;
  std::int16_t link_retry_counter = 0;

  // The timers of the main form; 0 until start-up starts them.
  platform::win::TimerId position_timer = 0;  // CurrPositionTimer, 500 ms
  platform::win::TimerId watchdog_timer = 0;  // Check_FS_Hndl, 100 ms

  // Periodic routines whose run-time fault has been reported in this run.
  std::set<std::string> reported_faults;
  // Called with the routine's name as each periodic routine starts, when set. Tests throw from
  // it to put a fault inside one routine; the program never sets it.
  std::function<void(std::string_view routine)> fault_probe;
};

inline constexpr int kPositionTimerMs = 500;
inline constexpr int kWatchdogTimerMs = 100;

}  // namespace lunavex
