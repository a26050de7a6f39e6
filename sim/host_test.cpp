// simhost on the headless window system: its windows as the FMC program looks them up, what
// is docked into the gauge module's pop-up window, the children it collects and its clock.
#include "sim/host.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "link/protocol.h"
#include "platform/sys/process.h"
#include "platform/win/headless.h"
#include "testkit/testkit.h"

using namespace platform::win;
namespace fs = std::filesystem;

namespace {

constexpr ProcessId kSimPid = 2000;
constexpr ProcessId kFmcPid = 3000;

// simhost on the headless window system, as a simulated process.
struct Simulator {
  HeadlessSystem s{kSimPid};
  platform::HeadlessProcess process{"simhost-test"};
  platform::Os os{.win = &s, .sys = &process};
  simhost::Host host{os};
  Simulator() { EXPECT_TRUE(simhost::open_main_window(host, {0, 0, 1024, 768}, 40)); }
  // The pop-up window as the gauge module makes it in this process, at `at`.
  WindowHandle module_popup(Rect at) {
    WindowSpec spec;
    spec.window_class = fmlink::kPopupClass;
    spec.title = fmlink::kPopupTitle;
    spec.rect = at;
    spec.visible = true;
    spec.owner = host.main_window;
    return s.create_window(spec, {});
  }
  // The FMC program's CDU window, docked into `popup`.
  WindowHandle dock_cdu(WindowHandle popup) {
    return s.add_foreign_window(kFmcPid, "LunavexCDU", "", {0, 0, 254, 384}, popup);
  }
};

}  // namespace

TEST(Simhost, WindowsAreFoundAsTheFmcLooksThemUp) {
  Simulator sim;
  auto& s = sim.s;
  EXPECT_EQ(s.find_window("FS98MAIN", ""), sim.host.main_window);
  EXPECT_EQ(s.find_child_window(sim.host.main_window, "FS98CHILD", "Main Panel"), sim.host.panel_window);
  EXPECT_EQ(s.window_rect(sim.host.panel_window), (Rect{0, 40, 1024, 728}));
  // The pop-up window is the gauge module's: simhost makes none of its own.
  EXPECT_EQ(s.find_window("", "Corvane 737 FMC Pop"), 0u);
  EXPECT_EQ(s.windows_of(kSimPid).size(), 2u);
}

TEST(Simhost, ADockedWindowOutlivesTheHostOnlyWhenSaved) {
  for (bool kept : {true, false}) {
    Simulator sim;
    const auto popup = sim.module_popup({300, 200, 254, 384});
    ASSERT_NE(popup, 0u);
    const auto cdu = sim.dock_cdu(popup);
    if (kept) simhost::keep_docked_windows(sim.host);
    sim.s.end_process(kSimPid);  // the simulator crashes
    EXPECT_EQ(sim.s.window_exists(cdu), kept) << kept;
    if (kept) {
      EXPECT_EQ(sim.s.parent_of(cdu), 0u);
      EXPECT_EQ(sim.s.window_rect(cdu), (Rect{300, 200, 254, 384}));
    }
    EXPECT_EQ(sim.s.find_window("FS98MAIN", ""), 0u);
  }
}

// simhost keeps what docks into the module's pop-up, found by its class, and names each window
// once; the pop-up's destruction puts the docked window back on the desktop where it stood,
// and what docks into the next pop-up is kept and named again.
TEST(Simhost, KeepsWhatDocksIntoTheModulesPopup) {
  Simulator sim;
  EXPECT_TRUE(simhost::keep_docked_windows(sim.host).empty());  // no pop-up yet
  const auto popup = sim.module_popup({200, 100, 254, 384});
  ASSERT_NE(popup, 0u);
  EXPECT_TRUE(simhost::keep_docked_windows(sim.host).empty());
  const auto cdu = sim.dock_cdu(popup);
  EXPECT_EQ(simhost::keep_docked_windows(sim.host), std::vector<WindowHandle>{cdu});
  EXPECT_TRUE(simhost::keep_docked_windows(sim.host).empty());  // each window is named once
  sim.s.destroy_window(popup);
  EXPECT_TRUE(sim.s.window_exists(cdu));
  EXPECT_EQ(sim.s.parent_of(cdu), 0u);
  EXPECT_EQ(sim.s.window_rect(cdu), (Rect{200, 100, 254, 384}));
  EXPECT_TRUE(simhost::keep_docked_windows(sim.host).empty());

  // The program docks again into the module's next pop-up.
  const auto next = sim.module_popup({0, 0, 1, 1});
  ASSERT_NE(next, 0u);
  sim.s.set_parent(cdu, next, 0, 0);
  EXPECT_EQ(simhost::keep_docked_windows(sim.host), std::vector<WindowHandle>{cdu});
  sim.s.end_process(kSimPid);
  EXPECT_TRUE(sim.s.window_exists(cdu));
}

// Followed from each frame, the module's pop-up tells simhost of what docks into it: each
// window is kept and named as the window system tells of it, with no look at the pop-up's
// children in between (a frame that finds no new pop-up asks nothing), and the next pop-up is
// followed afresh.
TEST(Simhost, FollowsThePopupAndKeepsWhatDocksAsItIsToldOfIt) {
  Simulator sim;
  std::vector<WindowHandle> named;
  const auto frame = [&] {
    simhost::follow_popup(sim.host, [&](WindowHandle w) { named.push_back(w); });
    sim.s.do_events();
  };
  frame();  // no pop-up yet
  const auto popup = sim.module_popup({200, 100, 254, 384});
  ASSERT_NE(popup, 0u);
  const auto early = sim.dock_cdu(popup);  // docked before the first frame sees the pop-up
  frame();
  EXPECT_EQ(named, std::vector<WindowHandle>{early});
  const auto cdu = sim.dock_cdu(popup);
  sim.s.do_events();  // told by the window system, before any frame
  EXPECT_EQ(named, (std::vector<WindowHandle>{early, cdu}));
  frame();
  frame();
  EXPECT_EQ(named.size(), 2u) << "each window named once";
  sim.s.end_process(kFmcPid);
  sim.s.destroy_window(popup);
  frame();
  const auto next = sim.module_popup({0, 0, 1, 1});
  frame();
  const auto again = sim.dock_cdu(next);
  sim.s.do_events();
  EXPECT_EQ(named, (std::vector<WindowHandle>{early, cdu, again}));
  sim.s.end_process(kSimPid);
  EXPECT_TRUE(sim.s.window_exists(again)) << "in the save set";
}

// Every ended child is collected (the FMC program the module's shell started among them).
TEST(Simhost, ReapsEveryEndedChild) {
  platform::RealProcess shell;
  const testkit::TempFolder temp("simhost_reap");
  const fs::path program = temp.path() / "ends";
  testkit::write_file(program, "#!/bin/sh\nexit 3\n");
  fs::permissions(program, fs::perms::owner_all);
  const pid_t first = shell.shell_execute({program.string(), "", {}});
  const pid_t second = shell.shell_execute({program.string(), "", {}});
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  // A zombie still answers kill 0; a collected child is gone.
  EXPECT_TRUE(testkit::wait_until([&] {
    simhost::reap_children();
    return ::kill(first, 0) != 0 && ::kill(second, 0) != 0;
  }));
}

// The simulator's clock in the variables the gauge module feeds to the FMC program: UTC time of
// day and day of the year, moving with the window system's clock and standing still while
// paused.
TEST(Simhost, TheClockShowsTheTimeOfDayAndStandsStillWhilePaused) {
  Simulator sim;
  struct Clock {
    double hour, minute, second, day;
    bool operator==(const Clock&) const = default;
  };
  const auto clock = [&] {
    const auto& v = sim.host.vars;
    return Clock{v.get(simhost::var::hour), v.get(simhost::var::minute), v.get(simhost::var::second),
                 v.get(simhost::var::day)};
  };
  // 2026-12-31 23:59:58 UTC: the last day of a common year.
  simhost::set_clock(sim.host, std::chrono::system_clock::from_time_t(1798761598));
  EXPECT_EQ(clock(), (Clock{23, 59, 58, 365}));
  sim.s.advance(std::chrono::milliseconds(1500));
  simhost::run_clock(sim.host);
  EXPECT_EQ(clock(), (Clock{23, 59, 59, 365}));
  simhost::set_paused(sim.host, true);
  sim.s.advance(std::chrono::seconds(5));
  simhost::run_clock(sim.host);
  EXPECT_EQ(clock(), (Clock{23, 59, 59, 365}));
  simhost::set_paused(sim.host, false);
  sim.s.advance(std::chrono::seconds(1));
  simhost::run_clock(sim.host);  // into the new year
  EXPECT_EQ(clock(), (Clock{0, 0, 0, 1}));
}
