#pragma once
// The FMC link's module-wide values: the pop-up window, the 55 ms tick's timer and write-back
// record, the simulator data feed, the guidance settings and the NAV autotune latch.

#include <sys/types.h>

#include <chrono>
#include <cstdint>

#include "gauges/frame/guidance_settings.h"
#include "gauges/frame/sim_feed.h"

namespace pellwick {

// What the steps of one tick changed: the blocks to flush and the change words to write, all
// written back once at the end of the tick.
struct LinkWriteBack {
  bool flight_plan_dirty = false, panel_dirty = false, performance_dirty = false, change_dirty = false,
       fs2k_dirty = false;
  // 0 leaves the change word as it is.
  std::int32_t pending_fltplan_change = 0, pending_panel_change = 0, pending_perf_change = 0;
};

// Raises a pending change word to `value`; it never goes down.
inline void raise_pending(std::int32_t& word, std::int32_t value) {
  if (word < value) word = value;
}

// The FMC program's start by a click, watched until the CDU docks and, for a program the click
// started, until it ends: a start that fails, never docks or ends puts the pop-up state back to
// "none", where the next click starts it again.
struct FmcStartWatch {
  bool active = false;
  bool docked = false;
  pid_t pid = 0;                        // the program the click started; 0 when one ran already
  std::chrono::milliseconds since{0};  // the window system's clock at the click
};

struct FmcLinkState {
  std::uint32_t timer = 0;             // the 55 ms tick's timer while it runs, else 0
  std::uint64_t main_window = 0;       // the simulator's main window, owner of the pop-up
  std::uint64_t PopupWindow = 0;       // 0 when there is none
  bool popup_class_registered = false; // the pop-up's window class is registered
  bool Fs2002Present = false;
  SimFeedState feed{};
  LinkWriteBack write_back{};
  std::int32_t LastCurrentPoint = 0;
  bool autotune_done = false;
  GuidanceSettings guidance{};
  bool disconnected = false;           // this connect's disconnect sequence has run
  FmcStartWatch start_watch{};
  // How long a started FMC program may take to dock (a sanitizer build on a busy machine takes
  // many seconds to start).
  std::chrono::milliseconds dock_patience{60000};
};

}  // namespace pellwick
