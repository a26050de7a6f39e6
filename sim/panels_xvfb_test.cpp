// simhost on a private Xvfb with the panel test module: the main panel shows the module's
// gauge in the "Main Panel" window, drawn from its elements and scaled whole into the window
// (skipped without Xvfb).
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "link/protocol.h"
#include "platform/draw/draw.h"
#include "platform/win/system.h"
#include "platform/win/xvfb_display.h"
#include "sim/panel_view.h"
#include "testkit/testkit.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::win::XvfbDisplay;

using testkit::wait_until;

TEST(PanelsOnX, SimhostShowsTheMainPanelWithTheModulesGauges) {
  XvfbDisplay display(1280, 1024);
  if (!display.available()) GTEST_SKIP() << display.why_not();
  testkit::TempFolder root("panels_xvfb");
  fs::create_directories(root / "Gauges");
  fs::copy_file(PANEL_TEST_MODULE, root / "Gauges" / "libpellwick.so");
  // A main panel larger than the window asked for (1024 x 768, the panel window 1024 x 728),
  // ELEM in its bottom right corner at twice its own size.
  testkit::write_file(root / "Gauges" / "panel.cfg",
                      "[Window00]\nident=0\nsize=1152,864\ngauge00=ELEM,912,684,240,180\n"
                      "[Window01]\nident=50\nposition=600,100\nsize=80,60\nvisible=1\ngauge00=ZOOM,0,0,80,60\n");
  std::ofstream(root / "lsan.supp") << "leak:libdbus-1.so\nleak:XQueryTree\n";
  ::setenv("LSAN_OPTIONS", ("suppressions=" + (root / "lsan.supp").string()).c_str(), 1);

  std::string program = SIMHOST;
  std::string size_option = "--size", size = "1024x768";
  char* argv[] = {program.data(), size_option.data(), size.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, root.path().c_str());
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  auto desktop = platform::win::make_sdl_system("");
  platform::win::WindowHandle panel = 0;
  XvfbDisplay::Picture picture;
  // The panel scaled to the window (a scale of 728 / 864, centred): the icon's image 0 (red)
  // at gauge (2..11, 2..11), the background's last corner at gauge (119, 89).
  const simhost::PanelView view = simhost::fit_panel(1152, 864, 1024, 728);
  const auto at = [&](double gx, double gy) { return std::pair{view.x(912 + 2 * gx), view.y(684 + 2 * gy)}; };
  const auto icon = at(6, 6);
  const bool shown = wait_until([&] {
    const auto main = desktop->find_window(fmlink::kSimulatorClass, "");
    panel = main ? desktop->find_child_window(main, fmlink::kPanelClass, fmlink::kPanelTitle) : 0;
    if (panel == 0) return false;
    picture = XvfbDisplay::grab(panel);
    return picture.width == 1024 && picture.height == 728 && (picture.at(icon.first, icon.second) & 0xFFFFFF) == 0xFF0000;
  });
  if (const char* folder = std::getenv("COCKPIT_SCREENSHOTS"); folder != nullptr && picture.width > 0) {
    platform::draw::Surface shot(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const std::uint32_t p = picture.at(x, y);
        shot.fill_rect({x, y, 1, 1}, platform::draw::rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
      }
    shot.write_png(fs::path(folder) / "main_panel.png");
  }
  EXPECT_TRUE(shown) << "the main panel never showed the gauge's icon";
  if (shown) {
    const auto [corner_x, corner_y] = at(118, 88);
    EXPECT_LT(corner_x, 1024);
    EXPECT_LT(corner_y, 728);
    EXPECT_EQ(picture.at(corner_x, corner_y) & 0xFFFFFF, 0x101010u) << "the gauge's background, in view";
    EXPECT_EQ(picture.at(600, 400) & 0xFFFFFF, 0x505860u) << "the panel where no gauge lies";
    EXPECT_EQ(picture.at(5, 400) & 0xFFFFFF, 0x505860u) << "beside the panel";
    // The zoom window is a pop-up of its own, open from the start.
    const auto zoom = desktop->find_window("SimPanelWindow", "");
    ASSERT_NE(zoom, 0u);
    ASSERT_TRUE(wait_until([&] {
      const auto z = XvfbDisplay::grab(zoom);
      return z.width == 80 && (z.at(40, 30) & 0xFFFFFF) == 0x202060u;
    }));
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_TRUE(wait_until([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 30s));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
