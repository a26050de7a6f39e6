// The cockpit as ./run.sh starts it, on a private Xvfb (skipped without one): simhost shows the
// module's main panel, and a click on its top strip opens the overhead panel. With
// COCKPIT_SCREENSHOTS set, both go to PNG files of that folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "gauges/panels/artwork.h"
#include "link/protocol.h"
#include "platform/draw/draw.h"
#include "platform/win/system.h"
#include "platform/win/xvfb_display.h"
#include "testkit/testkit.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace art = pellwick::artwork;
using namespace std::chrono_literals;
using platform::win::XvfbDisplay;

template <class Done>
bool wait_until(Done done, std::chrono::milliseconds limit = 60s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

std::uint32_t rgb_of(art::Rgb c) { return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b; }

void write_screenshot(const XvfbDisplay::Picture& picture, const char* name) {
  const char* folder = std::getenv("COCKPIT_SCREENSHOTS");
  if (folder == nullptr || picture.width <= 0) return;
  platform::draw::Surface shot(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t p = picture.at(x, y);
      shot.fill_rect({x, y, 1, 1}, platform::draw::rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    }
  shot.write_png(fs::path(folder) / name);
}

TEST(CockpitOnX, MainPanelShowsAndItsTopStripOpensTheOverheadPanel) {
  XvfbDisplay display(1280, 1024);
  if (!display.available()) GTEST_SKIP() << display.why_not();
  testkit::TempFolder root("cockpit_xvfb");
  fs::create_directories(root / "Gauges");
  fs::copy_file(PELLWICK_MODULE, root / "Gauges" / "libpellwick.so");
  fs::copy_file(PELLWICK_PANEL_CONFIG, root / "Gauges" / "panel.cfg");
  std::ofstream(root / "lsan.supp") << "leak:libdbus-1.so\nleak:XQueryTree\n";
  ::setenv("LSAN_OPTIONS", ("suppressions=" + (root / "lsan.supp").string()).c_str(), 1);

  std::string program = SIMHOST, no_fmc = "--no-fmc", size = "--size", wide = "1160x920";
  char* argv[] = {program.data(), no_fmc.data(), size.data(), wide.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, root.path().c_str());
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  auto desktop = platform::win::make_sdl_system("");
  platform::win::WindowHandle panel = 0;
  XvfbDisplay::Picture picture;
  // The main panel's grey where no gauge lies.
  const bool shown = wait_until([&] {
    const auto main = desktop->find_window(fmlink::kSimulatorClass, "");
    panel = main ? desktop->find_child_window(main, fmlink::kPanelClass, fmlink::kPanelTitle) : 0;
    if (panel == 0) return false;
    picture = XvfbDisplay::grab(panel);
    return picture.width > 800 && (picture.at(20, 200) & 0xFFFFFF) == rgb_of(art::kPanelGrey);
  });
  write_screenshot(picture, "cockpit_main_panel.png");
  EXPECT_TRUE(shown) << "the main panel never showed its grey";
  if (shown) {
    const auto at = desktop->window_rect(panel);
    ASSERT_TRUE(at);
    ASSERT_TRUE(XvfbDisplay::click(at->left + 800, at->top + 20));
    platform::win::WindowHandle overhead = 0;
    XvfbDisplay::Picture shot;
    const bool opened = wait_until([&] {
      overhead = desktop->find_window("SimPanelWindow", "Overhead Panel");
      if (overhead == 0 || !XvfbDisplay::shown(overhead)) return false;
      shot = XvfbDisplay::grab(overhead);
      // The overhead's own face: grey between its panels and its right margin, and its left
      // margin's close strip, where the main panel below is grey.
      return shot.width > 1100 && shot.height > 700 && (shot.at(1100, 700) & 0xFFFFFF) == rgb_of(art::kPanelGrey) &&
             (shot.at(15, 300) & 0xFFFFFF) == rgb_of(art::kPlate);
    });
    write_screenshot(shot, "cockpit_overhead_panel.png");
    EXPECT_TRUE(opened) << "the click on the top strip did not open the overhead panel";
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_TRUE(wait_until([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 30s));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
