// The route map window on a real display (a private Xvfb with a window manager): shown, it
// puts the route on the screen; a drag of the user's hand across the map zooms it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "fmc/core/shell/install_shell.h"
#include "fmc/extras/map_form.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/route_test_support.h"
#include "platform/os.h"
#include "platform/win/system.h"
#include "platform/win/xvfb_display.h"
#include "testkit/testkit.h"

// SDL keeps its session-bus connection for the life of the process, and libX11 leaks the reply of
// the tree queries SDL makes when it moves a window.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:XQueryTree\n"; }

namespace lunavex {
namespace {

using namespace std::chrono_literals;
using platform::win::pump_until;
using platform::win::XvfbDisplay;

TEST(MapWindowOnX, ShowsTheRouteAndZoomsToADrag) {
  XvfbDisplay x;
  if (!x.available()) GTEST_SKIP() << x.why_not();
  if (!x.start_window_manager()) GTEST_SKIP() << x.why_not();
  auto win = platform::win::make_sdl_system("");
  platform::Os os;
  os.win = win.get();
  testkit::TempFolder folder("map-x");
  auto fmc = std::make_unique<Fmc>(os, folder.path());
  install_cdu_shell(*fmc);
  testing::write_plan(fmc->route.flight_plan,
                      {{"KAAA", "DIRECT", "APT", 0, 0}, {"MID", "DIRECT", "ISC", 1, 5}, {"KBBB", "DIRECT", "APT", 0, 10}});
  show_map_form(*fmc);
  const auto window = fmc->extras.map_form.handles.window;
  ASSERT_NE(window, 0u);
  // Where it stands for good: the window manager has framed and placed it.
  ASSERT_TRUE(pump_until(*win, [&] { return win->window_rect(window).has_value() && XvfbDisplay::shown(window); }));
  const auto& map = fmc->extras.map_form;
  // The leg from KAAA to MID runs magenta on the screen.
  const int lx = map_window_x(*fmc, 2.5), ly = map_window_y(*fmc, 0.5);
  auto magenta_near = [&](const XvfbDisplay::Picture& p) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (p.width > lx + dx && p.height > ly + dy && (p.at(lx + dx, ly + dy) & 0xFFFFFF) == 0xFF00FF) return true;
    return false;
  };
  XvfbDisplay::Picture shown;
  EXPECT_TRUE(pump_until(*win, [&] {
    shown = XvfbDisplay::grab(window);
    return magenta_near(shown);
  }));
  EXPECT_EQ(shown.width, 640);

  // The hand drags a rectangle over the middle of the map: the view becomes that rectangle.
  const double width_before = map.scale.width();
  const auto at = *win->window_rect(window);
  const auto box = map_control_rect(*fmc, MapControl::Map);
  ASSERT_TRUE(XvfbDisplay::drag(at.left + box.left + 150, at.top + box.top + 150, at.left + box.left + 250,
                                at.top + box.top + 230));
  EXPECT_TRUE(pump_until(*win, [&] { return map.scale.width() < width_before / 2; }));
  EXPECT_NEAR(map.scale.width(), width_before * 100 / box.width, width_before * 0.03);
  EXPECT_EQ(map.map->draw_mode(), platform::draw::DrawMode::Copy);
  close_map_form(*fmc);
  fmc.reset();
}

}  // namespace
}  // namespace lunavex
