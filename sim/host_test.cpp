// simhost on the headless window system: its windows as the FMC program looks them up, the
// pop-up window and what is docked into it, the shared blocks, and the start of the program.
#include "sim/host.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "link/protocol.h"
#include "platform/ipc/atoms.h"
#include "platform/ipc/ipc_test_support.h"
#include "platform/sys/process.h"
#include "platform/win/headless.h"
#include "platform/win/scan_codes.h"
#include "testkit/testkit.h"

using namespace platform::win;
namespace fs = std::filesystem;

namespace {

constexpr ProcessId kSimPid = 2000;
constexpr ProcessId kFmcPid = 3000;

// simhost on the headless window system, as a simulated process of `session`.
struct Simulator {
  HeadlessSystem s{kSimPid};
  platform::HeadlessProcess process;
  platform::Os os{.win = &s, .sys = &process};
  simhost::Host host{os};
  explicit Simulator(std::string session = "simhost-test") : process(std::move(session)) {
    EXPECT_TRUE(simhost::open_main_window(host, {0, 0, 1024, 768}, 40));
  }
  // The FMC program's CDU window, docked into the pop-up window.
  WindowHandle dock_cdu() {
    const auto cdu = s.add_foreign_window(kFmcPid, "LunavexCDU", "", {0, 0, 254, 384});
    s.set_parent(cdu, host.popup_window, 0, 0);
    return cdu;
  }
};

}  // namespace

TEST(Simhost, WindowsAreFoundAsTheFmcLooksThemUp) {
  Simulator sim;
  auto& s = sim.s;
  EXPECT_EQ(s.find_window("FS98MAIN", ""), sim.host.main_window);
  EXPECT_EQ(s.find_child_window(sim.host.main_window, "FS98CHILD", "Main Panel"), sim.host.panel_window);
  EXPECT_EQ(s.window_rect(sim.host.panel_window), (Rect{0, 40, 1024, 728}));
  EXPECT_EQ(s.find_window("", "Corvane 737 FMC Pop"), 0u);  // not before it is asked for

  ASSERT_TRUE(simhost::open_popup(sim.host));
  const auto popup = sim.host.popup_window;
  EXPECT_EQ(s.find_window("RZ518FMC", "Corvane 737 FMC Pop"), popup);
  EXPECT_EQ(s.window_rect(popup), (Rect{0, 0, 508, 768}));  // the CDU's size, no settings file here
  EXPECT_TRUE(simhost::open_popup(sim.host));  // already open: the same window
  EXPECT_EQ(sim.host.popup_window, popup);
  EXPECT_EQ(s.windows_of(kSimPid).size(), 3u);
}

TEST(Simhost, ThePKeyOfTheMainWindowOpensAndClosesThePopup) {
  Simulator sim;
  sim.s.set_focus(sim.host.main_window);
  sim.s.key_down(scan::p);
  sim.s.key_up(scan::p);
  EXPECT_NE(sim.s.find_window("", "Corvane 737 FMC Pop"), 0u);
  sim.s.key_down(scan::q);  // other keys change nothing
  EXPECT_NE(sim.s.find_window("", "Corvane 737 FMC Pop"), 0u);
  sim.s.key_down(scan::p);
  EXPECT_EQ(sim.s.find_window("", "Corvane 737 FMC Pop"), 0u);
  EXPECT_EQ(sim.host.popup_window, 0u);
}

TEST(Simhost, ADockedWindowOutlivesTheHostOnlyWhenSaved) {
  for (bool kept : {true, false}) {
    Simulator sim;
    ASSERT_TRUE(simhost::open_popup(sim.host));
    sim.s.move_window(sim.host.popup_window, {300, 200, 254, 384});
    const auto cdu = sim.dock_cdu();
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

TEST(Simhost, ClosingThePopupPutsDockedWindowsBackOnTheDesktop) {
  Simulator sim;
  ASSERT_TRUE(simhost::open_popup(sim.host));
  sim.s.move_window(sim.host.popup_window, {100, 50, 254, 384});
  const auto cdu = sim.dock_cdu();
  EXPECT_EQ(simhost::keep_docked_windows(sim.host), std::vector<WindowHandle>{cdu});
  EXPECT_TRUE(simhost::keep_docked_windows(sim.host).empty());  // each window is named once
  EXPECT_EQ(sim.host.saved_windows.count(cdu), 1u);
  simhost::close_popup(sim.host);
  EXPECT_EQ(sim.s.find_window("", "Corvane 737 FMC Pop"), 0u);
  EXPECT_TRUE(sim.s.window_exists(cdu));
  EXPECT_EQ(sim.s.parent_of(cdu), 0u);
  EXPECT_EQ(sim.s.window_rect(cdu), (Rect{100, 50, 254, 384}));
  EXPECT_TRUE(sim.host.saved_windows.empty());
}

// The gauge module's pop-up, made by the module in this process: simhost keeps what docks into
// it, found by its class; its destruction puts the docked window back on the desktop.
TEST(Simhost, KeepsWhatDocksIntoTheModulesPopup) {
  Simulator sim;
  platform::win::WindowSpec spec;
  spec.window_class = fmlink::kPopupClass;
  spec.title = fmlink::kPopupTitle;
  spec.rect = {200, 100, 254, 384};
  spec.visible = true;
  const auto popup = sim.s.create_window(spec, {});
  ASSERT_NE(popup, 0u);
  EXPECT_TRUE(simhost::keep_docked_windows(sim.host).empty());
  const auto cdu = sim.s.add_foreign_window(kFmcPid, "LunavexCDU", "", {0, 0, 254, 384}, popup);
  EXPECT_EQ(simhost::keep_docked_windows(sim.host), std::vector<WindowHandle>{cdu});
  sim.s.destroy_window(popup);
  EXPECT_TRUE(sim.s.window_exists(cdu));
  EXPECT_EQ(sim.s.parent_of(cdu), 0u);
  EXPECT_EQ(sim.s.window_rect(cdu), (Rect{200, 100, 254, 384}));
}

// Every ended child is collected (the FMC program the module's shell started as well as ours).
TEST(Simhost, ReapsEveryEndedChild) {
  Simulator sim;
  platform::RealProcess shell;
  const testkit::TempFolder temp("simhost_reap");
  const fs::path program = temp.path() / "ends";
  testkit::write_file(program, "#!/bin/sh\nexit 3\n");
  fs::permissions(program, fs::perms::owner_all);
  const pid_t ours = shell.shell_execute({program.string(), "", {}});
  const pid_t other = shell.shell_execute({program.string(), "", {}});
  ASSERT_GT(ours, 0);
  ASSERT_GT(other, 0);
  sim.host.fmc_pid = ours;
  ASSERT_TRUE(testkit::wait_until([&] {
    simhost::reap_children(sim.host);
    // A zombie still answers kill 0; a collected child is gone.
    return sim.host.fmc_pid == -1 && ::kill(other, 0) != 0;
  }));
  EXPECT_TRUE(WIFEXITED(sim.host.fmc_exit_status));
  EXPECT_EQ(WEXITSTATUS(sim.host.fmc_exit_status), 3);
}

using SimhostBlocks = platform::ipc::testing::OwnSession;

TEST_F(SimhostBlocks, AreMadeWithTheirAtomsAndTakenAwayAtTheEnd) {
  Simulator sim(session());
  ASSERT_TRUE(simhost::create_blocks(sim.host));
  for (const auto& info : fmlink::kBlocks) {
    EXPECT_NE(platform::ipc::find_atom(session(), info.atom_name), 0) << info.atom_name;
    EXPECT_TRUE(platform::ipc::SharedBlock::open(session(), info.mapping_name).valid()) << info.mapping_name;
  }
  // The initial contents, as the gauge module writes them: no pop-up, and the FMC's CDU lit.
  const auto& panel = sim.host.blocks.as<fmlink::FM_Panel>();
  EXPECT_EQ(panel.fmc_visible, fmlink::popup_none);
  EXPECT_EQ(panel.cdu_power_1, 1);
  simhost::end_host(sim.host);
  for (const auto& info : fmlink::kBlocks) {
    EXPECT_EQ(platform::ipc::find_atom(session(), info.atom_name), 0) << info.atom_name;
    EXPECT_FALSE(platform::ipc::SharedBlock::open(session(), info.mapping_name).valid()) << info.mapping_name;
  }
  EXPECT_EQ(sim.s.find_window("FS98MAIN", ""), 0u);
}

// The simulator's clock in the FS2K block: UTC time of day and day of the year, moving with the
// window system's clock and standing still while paused.
TEST_F(SimhostBlocks, TheClockShowsTheTimeOfDayAndStandsStillWhilePaused) {
  Simulator sim(session());
  ASSERT_TRUE(simhost::create_blocks(sim.host));
  const auto& fs2k = sim.host.blocks.as<fmlink::FM_FS2K>();
  // 2026-12-31 23:59:58 UTC: the last day of a common year.
  simhost::set_clock(sim.host, std::chrono::system_clock::from_time_t(1798761598));
  EXPECT_EQ(fs2k.hour, 23);
  EXPECT_EQ(fs2k.minute, 59);
  EXPECT_EQ(fs2k.second, 58);
  EXPECT_EQ(fs2k.day, 365);
  sim.s.advance(std::chrono::milliseconds(1500));
  simhost::run_clock(sim.host);
  EXPECT_EQ(fs2k.second, 59);
  simhost::set_paused(sim.host, true);
  sim.s.advance(std::chrono::seconds(5));
  simhost::run_clock(sim.host);
  EXPECT_EQ(fs2k.second, 59);
  simhost::set_paused(sim.host, false);
  sim.s.advance(std::chrono::seconds(1));
  simhost::run_clock(sim.host);  // into the new year
  EXPECT_EQ(fs2k.hour, 0);
  EXPECT_EQ(fs2k.minute, 0);
  EXPECT_EQ(fs2k.second, 0);
  EXPECT_EQ(fs2k.day, 1);
  simhost::end_host(sim.host);
}

// As the gauge module's stand-in simhost answers the FMC program's pop-up requests: a dock
// request opens the pop-up, owned by the main window, and is answered 6; a close request hides
// it and is answered 0; the next dock request shows the same pop-up again. Each answer comes
// with panel_change 3.
TEST_F(SimhostBlocks, ThePopupRequestsAreAnswered) {
  Simulator sim;
  ASSERT_TRUE(simhost::create_blocks(sim.host));
  auto& panel = sim.host.blocks.as<fmlink::FM_Panel>();
  auto& change = sim.host.blocks.as<fmlink::FM_Change>();
  const auto request = [&](std::int32_t state) {
    panel.fmc_visible = state;
    change.panel_change = fmlink::kChangedByFmc;
    simhost::answer_link(sim.host);
  };

  request(fmlink::popup_dock_request);
  const auto popup = sim.s.find_window("RZ518FMC", "Corvane 737 FMC Pop");
  ASSERT_NE(popup, 0u);
  EXPECT_TRUE(sim.s.window_visible(popup));
  EXPECT_EQ(sim.s.owner_of(popup), sim.host.main_window);
  EXPECT_EQ(panel.fmc_visible, fmlink::popup_ready);
  EXPECT_EQ(change.panel_change, fmlink::kChangedByGauge);

  request(fmlink::popup_close_request);
  EXPECT_FALSE(sim.s.window_visible(popup));
  EXPECT_EQ(panel.fmc_visible, fmlink::popup_none);
  EXPECT_EQ(change.panel_change, fmlink::kChangedByGauge);

  request(fmlink::popup_dock_request);
  EXPECT_EQ(sim.s.find_window("RZ518FMC", "Corvane 737 FMC Pop"), popup);
  EXPECT_TRUE(sim.s.window_visible(popup));
  EXPECT_EQ(panel.fmc_visible, fmlink::popup_ready);

  // Any other state is the FMC program's own: the 2 of its change is taken with a 1.
  request(fmlink::popup_shown);
  EXPECT_EQ(panel.fmc_visible, fmlink::popup_shown);
  EXPECT_EQ(change.panel_change, fmlink::kChangeAcknowledged);
  EXPECT_TRUE(sim.s.window_visible(popup));
  simhost::end_host(sim.host);
}

// A cleared route (active point 7777) is answered as the gauge module answers it: every block
// gets its initial contents, so the CDU's power words are 1 again, and the FS2K block is fed
// the aircraft's position and the clock at once.
TEST_F(SimhostBlocks, AClearedRouteBringsBackTheInitialContentsAndTheCduStaysPowered) {
  Simulator sim;
  ASSERT_TRUE(simhost::create_blocks(sim.host));
  simhost::move_aircraft(sim.host, 51.4724, -0.4891, 180);
  simhost::set_clock(sim.host, std::chrono::system_clock::from_time_t(1798761598));  // 23:59:58
  auto& panel = sim.host.blocks.as<fmlink::FM_Panel>();
  auto& change = sim.host.blocks.as<fmlink::FM_Change>();
  const auto& fs2k = sim.host.blocks.as<fmlink::FM_FS2K>();
  panel.cdu_power_1 = panel.cdu_power_2 = 0;  // as a plan image may bring them
  panel.fmc_visible = fmlink::popup_shown;
  change.current_point = fmlink::kRouteCleared;
  change.fltplan_change = fmlink::kChangedByFmc;
  simhost::answer_link(sim.host);
  EXPECT_EQ(change.current_point, 1);
  EXPECT_EQ(change.fltplan_change, fmlink::kChangeAcknowledged);
  EXPECT_EQ(panel.cdu_power_1, 1);
  EXPECT_EQ(panel.cdu_power_2, 1);
  EXPECT_EQ(panel.fmc_visible, fmlink::popup_none);
  EXPECT_FLOAT_EQ(fs2k.lat, 51.4724f);
  EXPECT_FLOAT_EQ(fs2k.lon, -0.4891f);
  EXPECT_FLOAT_EQ(fs2k.true_heading, 180.0f);
  EXPECT_EQ(fs2k.hour, 23);
  EXPECT_EQ(fs2k.day, 365);
  simhost::end_host(sim.host);
}

// The pop-up window opens at the CDU's size from the FMC program's settings.
TEST(Simhost, ThePopupTakesTheCdusSizeFromTheProgramsSettings) {
  const testkit::TempFolder temp("simhost_size");
  const fs::path root = temp.path();
  const fs::path folder = root / "Corvane Software" / "737 Flight Management Computer";
  struct Case {
    const char* settings;  // nullptr: no file
    Rect popup;
  };
  const Case cases[] = {
      {nullptr, {0, 0, 508, 768}},
      {"[FMC_SIZE]\nWidth=5715\nHeight=8640\n", {0, 0, 381, 576}},
      {"[FMC_SIZE]\nWidth=0\nHeight=0\n", {0, 0, 508, 768}},
      {"[FMC_SIZE]\nWidth=30000\nHeight=100\n", {0, 0, 508, 384}},  // kept between half and full size
  };
  for (const auto& c : cases) {
    fs::remove_all(root);
    fs::create_directories(folder);
    if (c.settings) std::ofstream(folder / "Lunavex.cfg") << c.settings;
    Simulator sim;
    simhost::read_cdu_size(sim.host, root);
    ASSERT_TRUE(simhost::open_popup(sim.host));
    EXPECT_EQ(sim.s.window_rect(sim.host.popup_window), c.popup) << (c.settings ? c.settings : "no file");
  }
}

// The FMC program starts through the host process's shell, in the simulator root.
TEST(Simhost, StartsTheFmcProgramThroughItsShellInTheSimulatorRoot) {
  Simulator sim;
  sim.process.set_current_folder("/simroot");
  EXPECT_FALSE(simhost::start_fmc(sim.host, simhost::kFmcProgram, "/fs"));  // the shell started nothing
  EXPECT_EQ(sim.host.fmc_pid, -1);
  sim.process.on_shell_execute([](const platform::ShellRequest&) { return pid_t{4242}; });
  EXPECT_TRUE(simhost::start_fmc(sim.host, simhost::kFmcProgram, "/fs"));
  EXPECT_EQ(sim.host.fmc_pid, 4242);
  const platform::ShellRequest want{simhost::kFmcProgram, "/fs", "/simroot"};
  EXPECT_EQ(sim.process.shell_requests(), (std::vector<platform::ShellRequest>{want, want}));
}
