// How the built programs end, run as users run them: the FMC program on a private Xvfb ends
// with code 0 on the gauge module's exit request, whether the request is there before it starts
// or comes once it runs, and with code 1 once the user has answered the message of a missing
// data file; without any display both programs end at once with "no display". Every run must
// end within a time limit, many times in a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "platform/ipc/ipc_test_support.h"
#include "platform/ipc/shared_block.h"
#include "platform/sys/environment.h"
#include "platform/win/system.h"
#include "platform/win/xvfb_display.h"
#include "sim/program_runs.h"

// SDL keeps its session-bus connection for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::win::XvfbDisplay;
using simhost::testing::kProgramFolder;
using simhost::testing::ProgramRun;
using simhost::testing::SimulatorRoot;
using simhost::testing::wait_until;

const fs::path kFmc = kProgramFolder / "lunavex";

#define NEED_DISPLAY(x)                                 \
  if (!(x).available()) GTEST_SKIP() << (x).why_not(); \
  static_cast<void>(0)

class ProgramEnd : public platform::ipc::testing::OwnSession {
 protected:
  // A session of its own for each run, so that nothing of one run meets the next; the
  // programs started from now on run in it.
  std::string next_session(int run) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = "end" + std::to_string(::getpid()) + info->name() + std::to_string(run);
    export_session(name);
    return name;
  }
};

TEST_F(ProgramEnd, TheExitRequestEndsTheProgramWithCodeZeroEveryTime) {
  XvfbDisplay display(1024, 768);
  NEED_DISPLAY(display);
  SimulatorRoot root("program_end");
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const std::string session = next_session(run);
    fmlink::GaugeBlocks blocks;
    ASSERT_TRUE(fmlink::create_blocks(session, blocks));
    auto& change = blocks.as<fmlink::FM_Change>();
    auto& panel = blocks.as<fmlink::FM_Panel>();
    // Every other run the request is there before the program starts; otherwise it comes once
    // the program has linked (its first write answers the gauge module's change word).
    const bool before_start = run % 2 == 0;
    change.panel_change = fmlink::kChangeAcknowledged;
    if (before_start) change.fltplan_change = fmlink::kExitRequest;
    ProgramRun fmc(root, kFmc, {});
    ASSERT_TRUE(fmc.started());
    if (!before_start) {
      ASSERT_TRUE(wait_until([&] { return change.panel_change == fmlink::kChangedByFmc; }, 30s))
          << "the program never linked\n" << fmc.errors();
      change.fltplan_change = fmlink::kExitRequest;
    }
    const int code = fmc.exit_code(30s);
    EXPECT_EQ(code, 0) << (code == -1 ? "the program did not end\n" : "") << fmc.errors();
    // It ended in order: the gauge module was told that the CDU is gone.
    EXPECT_EQ(panel.fmc_visible, fmlink::popup_close_request);
    fmlink::remove_blocks(session);
    if (HasFailure()) break;
  }
}

// The alarm and the user signals end the program in order, as terminate does: the gauge module
// is told the CDU is gone and the code is 0 (they ended it by their default action, its shared
// claim left behind). A broken pipe is ignored: the program runs on until asked to end.
TEST_F(ProgramEnd, EndingSignalsEndTheProgramInOrderAndABrokenPipeIsIgnored) {
  XvfbDisplay display(1024, 768);
  NEED_DISPLAY(display);
  SimulatorRoot root("program_end_signals");
  int run = 0;
  for (const int signal : {SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string session = next_session(run++);
    fmlink::GaugeBlocks blocks;
    ASSERT_TRUE(fmlink::create_blocks(session, blocks));
    auto& change = blocks.as<fmlink::FM_Change>();
    auto& panel = blocks.as<fmlink::FM_Panel>();
    change.panel_change = fmlink::kChangeAcknowledged;
    ProgramRun fmc(root, kFmc, {});
    ASSERT_TRUE(fmc.started());
    ASSERT_TRUE(wait_until([&] { return change.panel_change == fmlink::kChangedByFmc; }, 30s))
        << "the program never linked\n" << fmc.errors();
    ASSERT_EQ(::kill(fmc.pid(), signal), 0);
    if (signal == SIGPIPE) {
      EXPECT_EQ(fmc.exit_code(2s), -1) << "a broken pipe ended the program";
      ASSERT_EQ(::kill(fmc.pid(), SIGTERM), 0);
    }
    const int code = fmc.exit_code(30s);
    EXPECT_EQ(code, 0) << (code == -1 ? "the program did not end\n" : "") << fmc.errors();
    EXPECT_EQ(panel.fmc_visible, fmlink::popup_close_request) << "the module was not told";
    fmlink::remove_blocks(session);
    EXPECT_TRUE(platform::ipc::list_session_objects(session).empty());
    if (HasFailure()) break;
  }
}

TEST_F(ProgramEnd, AMissingDataFileIsReportedAndTheProgramEndsWithCodeOne) {
  XvfbDisplay display(1024, 768);
  NEED_DISPLAY(display);
  SimulatorRoot root("program_end_no_airports", {"fmcapt1.fmc"});
  auto desktop = platform::win::make_sdl_system("");
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    next_session(run);
    ProgramRun fmc(root, kFmc, {});
    ASSERT_TRUE(fmc.started());
    // The user answers the message box with Enter as soon as it shows.
    int code = -1;
    bool box_seen = false;
    ASSERT_TRUE(wait_until([&] {
      if (desktop->find_window("MessageBox", "Lunavex") != 0) {
        box_seen = true;
        XvfbDisplay::type_key("Return");
      }
      code = fmc.exit_code(0ms);
      return code != -1;
    }, 30s)) << "the program did not end\n" << fmc.errors();
    EXPECT_TRUE(box_seen);
    EXPECT_EQ(code, 1) << fmc.errors();
    if (HasFailure()) break;
  }
}

// Two cockpits started in one session (COCKPIT_SESSION unset for both, say): the second refuses
// at once, naming the session and the variable that gives it one of its own, and leaves the
// first one's blocks as they were; the first ends in order afterwards.
TEST_F(ProgramEnd, ASecondCockpitOfTheSessionRefusesAndTheFirstKeepsItsBlocks) {
  XvfbDisplay display(1024, 768);
  NEED_DISPLAY(display);
  SimulatorRoot first_root("two_cockpits_first"), second_root("two_cockpits_second");
  first_root.add_gauge_module();
  second_root.add_gauge_module();
  const std::string session = next_session(0);
  ProgramRun first(first_root, "simhost", {});
  ASSERT_TRUE(first.started());
  // Under way once the module has made all six of its blocks.
  ASSERT_TRUE(wait_until([&] {
    for (const auto& info : fmlink::kBlocks)
      if (!fmlink::open_block(session, info.id).valid()) return false;
    return true;
  }, 60s)) << first.errors();
  auto sorted_objects = [&] {
    auto names = platform::ipc::list_session_objects(session);
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto before = sorted_objects();

  ProgramRun second(second_root, "simhost", {});
  ASSERT_TRUE(second.started());
  EXPECT_EQ(second.exit_code(60s), 1) << second.errors();
  EXPECT_NE(second.errors().find("\"" + session + "\""), std::string::npos) << second.errors();
  EXPECT_NE(second.errors().find("COCKPIT_SESSION"), std::string::npos) << second.errors();

  EXPECT_EQ(sorted_objects(), before);
  EXPECT_EQ(first.exit_code(0ms), -1) << "the first cockpit ended\n" << first.errors();
  EXPECT_EQ(first.stop(SIGTERM), 0) << first.errors();
  EXPECT_TRUE(platform::ipc::list_session_objects(session).empty());
}

TEST(ProgramWithoutDisplay, BothProgramsEndAtOnceSayingSo) {
  SimulatorRoot root("program_no_display");
  for (const fs::path& program : {kFmc, fs::path("simhost")}) {
    ProgramRun run(root, program, {}, {"COCKPIT_SESSION=nodisplay" + std::to_string(::getpid())},
                   {"DISPLAY", "WAYLAND_DISPLAY"});
    ASSERT_TRUE(run.started());
    const int code = run.exit_code(60s);
    EXPECT_NE(code, -1) << program << " runs on without a display";
    EXPECT_NE(code, 0) << program;
    EXPECT_NE(run.errors().find("no display"), std::string::npos) << program << ": " << run.errors();
  }
}

}  // namespace
