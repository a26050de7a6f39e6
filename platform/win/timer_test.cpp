// The event loop's timers, clock, posted tasks and message boxes on the headless backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/headless.h"

using namespace std::chrono_literals;
using platform::win::Duration;
using platform::win::HeadlessSystem;
using platform::win::MessageBoxButtons;
using platform::win::MessageBoxIcon;
using platform::win::MessageBoxResult;
using platform::win::TimerId;

namespace {

// Records which timer ticked and when.
struct Log {
  std::vector<std::pair<std::string, long long>> ticks;
  // The returned closure keeps the Log's address and a reference to the system, so both must be
  // alive whenever the timer can tick. The name is copied in.
  std::function<void()> tick(HeadlessSystem& s, std::string name) {
    return [this, &s, name] { ticks.emplace_back(name, s.now().count()); };
  }
  int count(const std::string& name) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto& t : ticks) n += t.first == name;
    return n;
  }
};

}  // namespace

// Three timers of different intervals share one long advance. The handlers read the clock
// themselves, so the log shows whether it stands at the due time during a tick and not at the end
// of the advance.
TEST(Timers, TickAtTheirIntervalsWithTheClockAtEachDueTime) {
  HeadlessSystem s;
  Log log;
  s.set_timer(100ms, log.tick(s, "watchdog"));
  s.set_timer(500ms, log.tick(s, "cycle"));
  s.set_timer(45000ms, log.tick(s, "tutorial"));
  s.advance(10min);
  EXPECT_EQ(log.count("watchdog"), 6000);
  EXPECT_EQ(log.count("cycle"), 1200);
  // 600000 / 45000 is 13.3, so the last tutorial tick falls at 585000 ms and the next would be
  // past the end.
  EXPECT_EQ(log.count("tutorial"), 13);
  EXPECT_EQ(s.now(), Duration(600000));
  // Time order, and at 500 ms the watchdog (set first) before the cycle.
  for (std::size_t i = 1; i < log.ticks.size(); ++i) ASSERT_LE(log.ticks[i - 1].second, log.ticks[i].second);
  const std::vector<std::pair<std::string, long long>> first{
      {"watchdog", 100}, {"watchdog", 200}, {"watchdog", 300}, {"watchdog", 400}, {"watchdog", 500}, {"cycle", 500}};
  EXPECT_EQ(std::vector(log.ticks.begin(), log.ticks.begin() + 6), first);
}

// The due times are not multiples of the 7 ms step: 600 lies between 595 and 602. The fourth tick
// must still read 600, so a step has to stop the clock at the due time inside it. 700 / 150 leaves
// four ticks.
TEST(Timers, AdvanceInSmallStepsGivesTheSameTicks) {
  HeadlessSystem s;
  Log log;
  s.set_timer(150ms, log.tick(s, "t"));
  for (int i = 0; i < 100; ++i) s.advance(7ms);  // 700 ms in all
  ASSERT_EQ(log.count("t"), 4);
  EXPECT_EQ(log.ticks[3].second, 600);
  EXPECT_EQ(s.now(), 700ms);
}

// Each case changes a 500 ms timer at 300 ms, between its start and its first tick, which tells a
// restarted countdown from one that goes on.
TEST(Timers, EnableDisableAndIntervalChangesRestartTheCountdown) {
  struct Case {
    const char* what;
    std::function<void(HeadlessSystem&, TimerId)> at_300ms;
    std::vector<long long> want;  // tick times within the first 1200 ms
  };
  // Enabling again at 300 ms rearms the timer for 300 + 500 = 800, and the next tick at 1300 is
  // outside the window. The 150 ms interval counts from 300 too, giving 450 first and 1200 last,
  // so a tick due exactly at the end of an advance is included.
  const Case cases[] = {
      {"untouched", [](HeadlessSystem&, TimerId) {}, {500, 1000}},
      {"disabled", [](HeadlessSystem& s, TimerId t) { s.set_timer_enabled(t, false); }, {}},
      {"enabled again", [](HeadlessSystem& s, TimerId t) { s.set_timer_enabled(t, true); }, {800}},
      {"new interval", [](HeadlessSystem& s, TimerId t) { s.set_timer_interval(t, 150ms); }, {450, 600, 750, 900, 1050, 1200}},
      {"interval 0", [](HeadlessSystem& s, TimerId t) { s.set_timer_interval(t, 0ms); }, {}},
      {"killed", [](HeadlessSystem& s, TimerId t) { s.kill_timer(t); }, {}},
  };
  for (const auto& c : cases) {
    HeadlessSystem s;
    std::vector<long long> got;
    const TimerId t = s.set_timer(500ms, [&] { got.push_back(s.now().count()); });
    s.advance(300ms);
    c.at_300ms(s, t);
    s.advance(900ms);
    EXPECT_EQ(got, c.want) << c.what;
  }
}

// While disabled the timer does not tick, yet its interval can still be read. Enabling at 2000 ms
// arms it for 2500, so the 499 ms step ends one millisecond short.
TEST(Timers, DisabledTimerKeepsItsIntervalAndStartsWhenEnabled) {
  HeadlessSystem s;
  int ticks = 0;
  const TimerId t = s.set_timer(500ms, [&] { ++ticks; }, false);
  s.advance(2s);
  EXPECT_EQ(ticks, 0);
  EXPECT_FALSE(s.timer_enabled(t));
  EXPECT_EQ(s.timer_interval(t), 500ms);
  s.set_timer_enabled(t, true);
  s.advance(499ms);
  EXPECT_EQ(ticks, 0);
  s.advance(1ms);
  EXPECT_EQ(ticks, 1);
}

// The slow handler advances the clock by 5 * 50 ms from inside its own tick. Its running flag
// keeps it out of the nested loops, while the second timer, due at 100, 200 and 300 ms, can still
// fire there.
TEST(Timers, ATickProcessingEventsIsNotReenteredButOthersFire) {
  HeadlessSystem s;
  int depth = 0, max_depth = 0, slow_ticks = 0, fast_ticks_inside = 0;
  bool inside_slow = false;
  s.set_timer(100ms, [&] {
    ++slow_ticks;
    ++depth;
    max_depth = std::max(max_depth, depth);
    inside_slow = true;
    // A long handler: time passes while it lets pending events run.
    for (int i = 0; i < 5; ++i) {
      s.advance(50ms);
      s.do_events();
    }
    inside_slow = false;
    --depth;
  });
  s.set_timer(100ms, [&] { fast_ticks_inside += inside_slow; });
  s.advance(100ms);
  EXPECT_EQ(max_depth, 1);
  // The slow timer's next due time, 200 ms, passes while its handler runs. The count stays 1 only
  // if the outer advance fires nothing due after its own end at 100 ms.
  EXPECT_EQ(slow_ticks, 1);
  EXPECT_GE(fast_ticks_inside, 2);  // the other timer kept ticking inside the long handler
}

// Killing the timer drops the table's pointer to it while its function is still running; the copy
// held by fire_one_due keeps the closure and its captures alive until the tick returns.
TEST(Timers, ATickMayKillItselfOrSetANewTimer) {
  HeadlessSystem s;
  int once = 0, child = 0;
  TimerId self = 0;
  // The id is known only after set_timer returns, so the closure has to capture self by reference;
  // a copy would hold 0.
  self = s.set_timer(100ms, [&] {
    ++once;
    s.kill_timer(self);
    s.set_timer(100ms, [&] { ++child; });
  });
  s.advance(1s);
  EXPECT_EQ(once, 1);
  // The child is set at 100 ms and ticks from 200 to 1000 ms, which makes nine.
  EXPECT_EQ(child, 9);
}

// A quit asked for inside a tick ends run at that tick's time: the third of 500 ms is 1500. Timers
// stay silent in later advances, and the first exit code is kept.
TEST(Loop, QuitStopsTheTicksAndRunReturnsTheExitCode) {
  HeadlessSystem s;
  int ticks = 0;
  s.set_timer(500ms, [&] {
    if (++ticks == 3) s.quit(7);
  });
  EXPECT_EQ(s.run(), 7);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(s.now(), 1500ms);
  s.quit(9);  // a later request does not change the code
  s.advance(5s);
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(s.quit_requested());
}

// With no timer to wait for, run returns -1 instead of hanging. With one, it goes on to run_limit:
// 10000 / 500 gives 20 ticks, counting the one due exactly at the limit.
TEST(Loop, RunGivesUpWhenNothingCanHappen) {
  HeadlessSystem s;
  EXPECT_EQ(s.run(), -1);
  int ticks = 0;
  s.set_timer(500ms, [&] { ++ticks; });
  s.run_limit = 10s;
  EXPECT_EQ(s.run(), -1);
  EXPECT_EQ(ticks, 20);
  EXPECT_FALSE(s.quit_requested());
}

TEST(Loop, PostedTasksRunAfterTheCurrentHandlerInOrder) {
  HeadlessSystem s;
  std::vector<int> order;
  s.set_timer(100ms, [&] {
    s.post([&] { order.push_back(2); });
    s.post([&] { order.push_back(3); });
    order.push_back(1);
  });
  s.advance(100ms);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  // A task that posts itself runs once per round, so the loop is never held by it.
  int rounds = 0;
  // The task names itself through a reference, so the variable must outlive the rounds that run
  // it.
  std::function<void()> again = [&] {
    ++rounds;
    s.post(again);
  };
  s.post(again);
  s.do_events();
  s.do_events();
  EXPECT_EQ(rounds, 2);
}

// The wall clock starts one second before midnight, so the 1500 ms advance also crosses into the
// next day. Setting it must leave the loop's own clock alone, which reads 10000 + 1500 at the end.
TEST(Clock, WallClockMovesWithTheTestClock) {
  HeadlessSystem s;
  const auto start = std::chrono::sys_days{std::chrono::year{2004} / 3 / 14} + 23h + 59min + 59s;
  s.advance(10s);
  s.set_wall_clock(start);
  EXPECT_EQ(s.wall_now(), start);
  s.advance(1500ms);
  EXPECT_EQ(s.wall_now(), start + 1500ms);
  EXPECT_EQ(s.now(), 11500ms);
}

// With nothing queued the answer follows the button set: Ok for the default one, Yes for YesNo. A
// queued answer takes the place of that default for the next box.
TEST(MessageBoxes, AreRecordedAndAnsweredAsQueued) {
  HeadlessSystem s;
  EXPECT_EQ(s.message_box("File not found: navaids.fmc", "Lunavex"), MessageBoxResult::Ok);
  EXPECT_EQ(s.message_box("Exit?", "Lunavex", MessageBoxButtons::YesNo), MessageBoxResult::Yes);
  s.queue_message_box_answer(MessageBoxResult::No);
  EXPECT_EQ(s.message_box("Exit?", "Lunavex", MessageBoxButtons::YesNo, MessageBoxIcon::Warning),
            MessageBoxResult::No);
  ASSERT_EQ(s.message_boxes().size(), 3u);
  EXPECT_EQ(s.message_boxes()[0].text, "File not found: navaids.fmc");
  EXPECT_EQ(s.message_boxes()[0].title, "Lunavex");
  EXPECT_EQ(s.message_boxes()[2].icon, MessageBoxIcon::Warning);
  s.clear_message_boxes();
  EXPECT_TRUE(s.message_boxes().empty());
}

TEST(ThreadPriority, IsRememberedByTheHeadlessBackend) {
  HeadlessSystem s;
  EXPECT_EQ(s.thread_priority(), platform::win::ThreadPriority::Normal);
  s.set_thread_priority(platform::win::ThreadPriority::Highest);
  EXPECT_EQ(s.thread_priority(), platform::win::ThreadPriority::Highest);
}
