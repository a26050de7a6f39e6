#pragma once
// The timers of one event loop: interval, enabled flag, next due time and the guard that keeps
// a tick from overlapping itself. Both backends keep one; they supply the clock.

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/win/system.h"

namespace platform::win {

class TimerTable {
 public:
  TimerId add(Duration now, Duration interval, std::function<void()> tick, bool enabled);
  void remove(TimerId id);
  void set_interval(TimerId id, Duration now, Duration interval);
  void set_enabled(TimerId id, Duration now, bool enabled);
  bool enabled(TimerId id) const;
  Duration interval(TimerId id) const;

  // Timers due at the same moment tick in the order they were set.
  // The earliest due time among the timers that may fire (enabled, interval above 0, not
  // inside their own tick); nullopt when none may.
  std::optional<Duration> next_due() const;
  // The latest due time, no later than `by`, among the timers that may fire; nullopt when
  // none may fire by then.
  std::optional<Duration> last_due_by(Duration by) const;

  // Fires the earliest timer due at or before `now`, if any; returns whether one fired. A
  // timer keeps its cadence; one that fell behind is next due one interval after `now` (the
  // missed ticks are dropped, not fired in a burst).
  bool fire_one_due(Duration now);

 private:
  struct Timer {
    Duration interval{0};
    Duration due{0};
    bool enabled = false;
    bool running = false;
    std::function<void()> tick;
  };
  bool may_fire(const Timer& t) const { return t.enabled && !t.running && t.interval.count() > 0; }
  void arm(Timer& t, Duration now);

  std::map<TimerId, std::shared_ptr<Timer>> timers_;
  TimerId last_id_ = 0;
};

}  // namespace platform::win
