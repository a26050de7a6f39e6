#include "platform/win/timer_table.h"

namespace platform::win {

void TimerTable::arm(Timer& t, Duration now) {
  t.due = now + t.interval;
}

TimerId TimerTable::add(Duration now, Duration interval, std::function<void()> tick, bool enabled) {
  auto t = std::make_shared<Timer>();
  t->interval = interval < Duration{0} ? Duration{0} : interval;
  t->enabled = enabled;
  t->tick = std::move(tick);
  arm(*t, now);
  const TimerId id = ++last_id_;
  timers_.emplace(id, std::move(t));
  return id;
}

void TimerTable::remove(TimerId id) { timers_.erase(id); }

void TimerTable::set_interval(TimerId id, Duration now, Duration interval) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->interval = interval < Duration{0} ? Duration{0} : interval;
  arm(*it->second, now);
}

void TimerTable::set_enabled(TimerId id, Duration now, bool enabled) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  Timer& t = *it->second;
  // Enabling restarts the countdown; enabling an enabled timer restarts it too, as a form's
  // timer does.
  if (enabled) arm(t, now);
  t.enabled = enabled;
}

bool TimerTable::enabled(TimerId id) const {
  auto it = timers_.find(id);
  return it != timers_.end() && it->second->enabled;
}

Duration TimerTable::interval(TimerId id) const {
  auto it = timers_.find(id);
  return it == timers_.end() ? Duration{0} : it->second->interval;
}

std::optional<Duration> TimerTable::next_due() const {
  std::optional<Duration> best;
  for (const auto& [id, t] : timers_)
    if (may_fire(*t) && (!best || t->due < *best)) best = t->due;
  return best;
}

std::optional<Duration> TimerTable::last_due_by(Duration by) const {
  std::optional<Duration> best;
  for (const auto& [id, t] : timers_)
    if (may_fire(*t) && t->due <= by && (!best || t->due > *best)) best = t->due;
  return best;
}

bool TimerTable::fire_one_due(Duration now) {
  // The map is in the order the timers were set, so the first of equal due times wins.
  std::shared_ptr<Timer> chosen;
  for (const auto& [id, t] : timers_)
    if (may_fire(*t) && t->due <= now && (!chosen || t->due < chosen->due)) chosen = t;
  if (!chosen) return false;
  chosen->due += chosen->interval;
  if (chosen->due <= now) chosen->due = now + chosen->interval;
  // The shared pointer keeps the timer alive if its own tick kills it.
  auto keep = chosen;
  keep->running = true;
  struct Reset {
    Timer& t;
    ~Reset() { t.running = false; }
  } reset{*keep};
  keep->tick();
  return true;
}

}  // namespace platform::win
