// The cockpit as ./run.sh starts it, on a private Xvfb (skipped without one): simhost in a
// simulator root with the built module and the cockpit's panel configuration shows the main
// panel, and a click on its top strip opens the overhead panel. With COCKPIT_SCREENSHOTS set,
// both go to PNG files of that folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "gauges/panels/artwork.h"
#include "link/protocol.h"
#include "platform/draw/draw.h"
#include "platform/win/system.h"
#include "platform/win/xvfb_display.h"
#include "sim/program_runs.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
namespace art = pellwick::artwork;
using namespace std::chrono_literals;
using platform::win::XvfbDisplay;
using simhost::testing::ProgramRun;
using simhost::testing::SimulatorRoot;

std::uint32_t rgb_of(art::Rgb c) { return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b; }
std::uint32_t at(const XvfbDisplay::Picture& p, int x, int y) { return p.at(x, y) & 0xFFFFFF; }

void write_screenshot(const XvfbDisplay::Picture& picture, const char* name) {
  const char* folder = std::getenv("COCKPIT_SCREENSHOTS");
  if (folder == nullptr || picture.width <= 0) return;
  platform::draw::Surface shot(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t p = at(picture, x, y);
      shot.fill_rect({x, y, 1, 1}, platform::draw::rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    }
  shot.write_png(fs::path(folder) / name);
}

TEST(CockpitOnX, MainPanelShowsAndItsTopStripOpensTheOverheadPanel) {
  XvfbDisplay display(1280, 1024);
  if (!display.available()) GTEST_SKIP() << display.why_not();
  SimulatorRoot root("cockpit_xvfb");
  fs::create_directories(root.path() / "Gauges");
  fs::copy_file(PELLWICK_MODULE, root.path() / "Gauges" / "libpellwick.so");
  fs::copy_file(PELLWICK_PANEL_CONFIG, root.path() / "Gauges" / "panel.cfg");
  ProgramRun host(root, "simhost", {"--size", "1160x920"});
  ASSERT_TRUE(host.started());

  auto desktop = platform::win::make_sdl_system("");
  platform::win::WindowHandle panel = 0;
  XvfbDisplay::Picture picture;
  // The main panel's grey where no gauge lies.
  const bool shown = testkit::wait_until(
      [&] {
        const auto main = desktop->find_window(fmlink::kSimulatorClass, "");
        panel = main ? desktop->find_child_window(main, fmlink::kPanelClass, fmlink::kPanelTitle) : 0;
        if (panel == 0) return false;
        picture = XvfbDisplay::grab(panel);
        return picture.width > 800 && at(picture, 20, 200) == rgb_of(art::kPanelGrey);
      },
      60s);
  write_screenshot(picture, "cockpit_main_panel.png");
  ASSERT_TRUE(shown) << "the main panel never showed its grey";

  // The top strip's point (800, 20) of the panel, as simhost scales the panel to its window.
  const auto strip = simhost::testing::main_panel_point(*desktop, panel, 800, 20);
  ASSERT_TRUE(strip);
  ASSERT_TRUE(XvfbDisplay::click(strip->first, strip->second));
  XvfbDisplay::Picture overhead;
  const bool opened = testkit::wait_until(
      [&] {
        const auto window = desktop->find_window("SimPanelWindow", "Overhead Panel");
        if (window == 0 || !XvfbDisplay::shown(window)) return false;
        overhead = XvfbDisplay::grab(window);
        // The overhead's own face: grey between its panels and its right margin, and its left
        // margin's close strip, where the main panel below is grey.
        return overhead.width > 1100 && overhead.height > 700 && at(overhead, 1100, 700) == rgb_of(art::kPanelGrey) &&
               at(overhead, 15, 300) == rgb_of(art::kPlate);
      },
      60s);
  write_screenshot(overhead, "cockpit_overhead_panel.png");
  EXPECT_TRUE(opened) << "the click on the top strip did not open the overhead panel";
  EXPECT_EQ(host.stop(), 0);
}

}  // namespace
