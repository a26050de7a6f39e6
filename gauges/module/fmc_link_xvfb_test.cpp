// The FMC link as ./run.sh starts it, on a private Xvfb (skipped without one): simhost with the
// built module; a click on the FMC gauge makes the pop-up window and starts the real FMC
// program as a process of its own, which docks its CDU into the pop-up; further clicks hide
// and show the CDU; simhost's end asks the program to exit and takes the blocks away.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>

#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "platform/ipc/ipc_test_support.h"
#include "platform/ipc/shared_block.h"
#include "platform/win/system.h"
#include "platform/win/xvfb_display.h"
#include "sim/program_runs.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::win::WindowHandle;
using platform::win::XvfbDisplay;
using simhost::testing::click_fmc_gauge;
using simhost::testing::ProgramRun;
using simhost::testing::SimulatorRoot;
using testkit::wait_until;

class FmcLinkOnX : public platform::ipc::testing::OwnSession {
 protected:
  FmcLinkOnX() { export_session(); }
};

std::int32_t popup_state(const platform::ipc::BlockView& panel) {
  return reinterpret_cast<const volatile fmlink::FM_Panel*>(panel.data())->fmc_visible;
}

TEST_F(FmcLinkOnX, AClickStartsTheProgramDockedAndMoreClicksHideAndShowIt) {
  XvfbDisplay display(1280, 1024);
  if (!display.available()) GTEST_SKIP() << display.why_not();
  SimulatorRoot root("fmc_link_xvfb");
  root.add_gauge_module();
  // The program simhost starts comes to us when simhost ends, so that we see it end.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  ProgramRun host(root, "simhost", {"--size", "1160x920"});
  ASSERT_TRUE(host.started());

  auto desktop = platform::win::make_sdl_system(session());
  const WindowHandle panel_window = simhost::testing::wait_for_main_panel(*desktop);
  ASSERT_NE(panel_window, 0u) << "the main panel never showed";
  // The module made the blocks; nothing is docked and no program runs before the click.
  platform::ipc::BlockView panel_block;
  ASSERT_TRUE(wait_until([&] { return (panel_block = fmlink::open_block(session(), fmlink::BlockId::Panel)).valid(); }));
  EXPECT_EQ(desktop->find_window(fmlink::kPopupClass, ""), 0u);

  // Each click a few pixels from the last, so that two quick ones never make a double click,
  // which the gauge leaves alone.
  int clicks = 0;
  const auto click_fmc = [&] { ASSERT_TRUE(click_fmc_gauge(*desktop, panel_window, 10 * (clicks++ % 2))); };
  click_fmc();
  WindowHandle popup = 0, cdu = 0;
  ASSERT_TRUE(wait_until(
      [&] {
        popup = desktop->find_window(fmlink::kPopupClass, fmlink::kPopupTitle);
        cdu = popup ? desktop->find_child_window(popup, "LunavexCDU", "") : 0;
        return cdu != 0 && popup_state(panel_block) == fmlink::popup_shown;
      },
      60s))
      << "the CDU never docked into the pop-up window; pop-up state " << popup_state(panel_block);
  // The program runs as a process of its own, not inside simhost.
  const auto fmc = desktop->window_process(cdu);
  EXPECT_GT(fmc, 0);
  EXPECT_NE(fmc, host.pid());
  EXPECT_EQ(desktop->window_process(popup), host.pid());

  // The program hides the CDU by shrinking the pop-up to a pixel, and shows it at its size.
  const auto popup_width = [&] { return desktop->window_rect(popup).value_or(platform::win::Rect{}).width; };
  ASSERT_TRUE(wait_until([&] { return popup_width() > 1; }));
  click_fmc();
  EXPECT_TRUE(wait_until([&] { return popup_state(panel_block) == fmlink::popup_hidden && popup_width() == 1; }))
      << "pop-up state " << popup_state(panel_block) << ", width " << popup_width();
  click_fmc();
  EXPECT_TRUE(wait_until([&] { return popup_state(panel_block) == fmlink::popup_shown && popup_width() > 1; }))
      << "pop-up state " << popup_state(panel_block) << ", width " << popup_width();
  EXPECT_EQ(desktop->parent_of(cdu), popup);

  // simhost's end: the program is asked to exit and goes; the blocks go with the link.
  EXPECT_EQ(host.stop(), 0);
  const bool ended = wait_until(
      [&] {
        ::waitpid(static_cast<pid_t>(fmc), nullptr, WNOHANG);
        return ::kill(static_cast<pid_t>(fmc), 0) != 0;
      },
      30s);
  if (!ended) ::kill(static_cast<pid_t>(fmc), SIGKILL);
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  EXPECT_TRUE(ended) << "the FMC program lives on";
  EXPECT_TRUE(platform::ipc::list_session_objects(session()).empty());
}

}  // namespace
