// The eight display gauges on the test panel: on which ticks each draws, the zoom windows and
// their flags, what the main displays show meanwhile, the post-update's flag and the objects'
// lives across installs and reconnects.
#include "gauges/displays/display_gauges.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "gauges/displays/display_state.h"
#include "gauges/displays/pfd/efis_display.h"
#include "gauges/displays/sd/sd_display.h"
#include "gauges/module/exports.h"
#include "gauges/module/module.h"
#include "gauges/testing/panel.h"
#include "platform/draw/dc.h"
#include "platform/draw/draw.h"
#include "platform/fsapi/fsapi.h"
#include "sim/panels.h"

namespace pellwick {
namespace {

namespace fsapi = platform::fsapi;
namespace draw = platform::draw;
using namespace std::chrono_literals;

// Must stay equal to the constant of the same name that the gauges read their tick from; otherwise
// pinning it would not steer their drawing.
constexpr std::int32_t kVarTick = 0x01;
const char* const kDisplays[] = {"PFD", "PFDZ", "ND", "NDZ", "EWD", "EWDZ", "SD", "SDZ"};

// Walks the linkage's null-terminated list by name. An unknown name gives null, which the helpers
// below dereference unchecked, so pass them only names from kDisplays.
fsapi::GaugeHeader* header(std::string_view name) {
  for (fsapi::GaugeHeader* const* g = module_linkage()->gauges; *g != nullptr; ++g)
    if (name == (*g)->name) return *g;
  return nullptr;
}
fsapi::ElementHeader* top(std::string_view name) { return header(name)->elements[0]; }
fsapi::ElementHeader* child(std::string_view name) { return top(name)->first_child; }
draw::Dc& dc_of(std::string_view name) { return *static_cast<draw::Dc*>(child(name)->dc); }

class DisplayGauges : public ::testing::Test {
 protected:
  // The surfaces keep raw pointers to the logs. A std::map never moves its entries, so each
  // pointer stays good while later names are inserted.
  DisplayGauges() {
    for (const char* d : kDisplays) dc_of(d).surface().attach_log(&logs[d]);
  }
  // Detaches the logs while they still exist: as the last member, the map is destroyed before the
  // panel whose surfaces point into it.
  ~DisplayGauges() override {
    // A child without a device context has no surface to detach, and dc_of would dereference null.
    for (const char* d : kDisplays)
      if (child(d)->dc != nullptr) dc_of(d).surface().attach_log(nullptr);
  }

  // Asked of the panel at each call, because a reconnect starts a new module and a stored
  // reference would go stale.
  Module& m() { return panel.module(); }
  simhost::Panels& panels() { return *panel.sim().panels(); }
  // Opening a window sends its gauge window_opened, which raises the zoom flag. A failed ASSERT
  // leaves only this helper, and the calling test runs on.
  void open_zoom_windows() {
    for (int w : {50, 51, 52, 53}) ASSERT_TRUE(panels().open_window(w));
  }
  // One frame at a held tick; the displays that drew on it.
  std::set<std::string> frame_at(double tick) {
    // Emptied first, so that a record left by an earlier frame can't count as drawing on this one.
    for (auto& [name, log] : logs) log.clear();
    panel.pin(kVarTick, tick);
    panel.advance(55ms);
    std::set<std::string> drew;
    // Any record counts as drawing, even a display that is off or only cleared. That is why the
    // main PFD and SD appear in the expected sets while they are zoomed.
    for (auto& [name, log] : logs)
      if (!log.records.empty()) drew.insert(name);
    return drew;
  }

  testing::Panel panel;
  std::map<std::string, draw::DrawLog> logs;
};

TEST_F(DisplayGauges, EachDisplayDrawsOnItsTicks) {
  open_zoom_windows();
  EXPECT_TRUE(m().state.PFDZoomed && m().state.NDZoomed && m().state.EWDZoomed && m().state.SDZoomed);
  using Set = std::set<std::string>;
  struct Case {
    double tick;
    Set drew;
  };
  // The zoomed flight displays need tick % 2 == 0, EWD and EWDZ tick % 4 == 1, SD and SDZ tick % 4
  // == 2. So 6 gives 0 and 2, drawing both groups, while 7 gives 1 and 3 and leaves only the main
  // PFD and ND, which draw at pre-draw whatever the tick.
  const Case cases[] = {
      {4, Set{"PFD", "ND", "PFDZ", "NDZ"}},
      {5, Set{"PFD", "ND", "EWD", "EWDZ"}},
      {6, Set{"PFD", "ND", "PFDZ", "NDZ", "SD", "SDZ"}},
      {7, Set{"PFD", "ND"}},
      {-3, Set{"PFD", "ND"}},  // -3 mod 4 is -3: not the engine display's 1
      {std::numeric_limits<double>::quiet_NaN(), Set{"PFD", "ND", "PFDZ", "NDZ"}},  // as tick 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tick);
    EXPECT_EQ(frame_at(c.tick), c.drew);
  }
}

TEST_F(DisplayGauges, ZoomGaugesDrawOnlyWhileTheirWindowIsOpen) {
  // Closed windows get no frames: open them, then take the flags away behind their backs.
  open_zoom_windows();
  m().state.PFDZoomed = m().state.NDZoomed = m().state.EWDZoomed = m().state.SDZoomed = false;
  // Tick 5 is EWDZ's turn, and tick 6 that of the other three zoom gauges, so the two frames cover
  // all four flag checks. The main EWD draws regardless of its flag.
  EXPECT_EQ(frame_at(5), (std::set<std::string>{"PFD", "ND", "EWD"}));
  EXPECT_EQ(frame_at(6), (std::set<std::string>{"PFD", "ND", "SD"}));
}

TEST_F(DisplayGauges, TheZoomedPfdTurnsTheMainOneOffUntilItsWindowCloses) {
  // Set again before the later calls too: the main PFD is off when the bus is down or the zoom
  // flag is up, so the bus must be up for the flag alone to decide.
  m().state.DCEssBus = true;
  fsapi::GaugeHeader* pfd = header("PFD");
  pfd_gauge_callback(pfd, fsapi::service::pre_draw, 0);
  EXPECT_FALSE(m().displays.pfd->off);

  ASSERT_TRUE(panels().open_window(50));
  EXPECT_TRUE(m().state.PFDZoomed);
  m().state.DCEssBus = true;
  m().state.PFDLights = 55;
  pfd_gauge_callback(pfd, fsapi::service::pre_draw, 0);
  EXPECT_TRUE(m().displays.pfd->off);
  EXPECT_EQ(m().displays.pfd->brightness, 55);
  // The zoom display copies brightness and off state at every pre-draw, drawing or not.
  panel.pin(kVarTick, 7);
  pfdz_gauge_callback(header("PFDZ"), fsapi::service::pre_draw, 0);
  // The zoom display's off state follows the bus alone, so the flag that blanks the main PFD
  // leaves it on.
  EXPECT_FALSE(m().displays.pfdz->off);
  EXPECT_EQ(m().displays.pfdz->brightness, 55);

  ASSERT_TRUE(panels().close_window(50));
  EXPECT_FALSE(m().state.PFDZoomed);
  m().state.DCEssBus = true;
  pfd_gauge_callback(pfd, fsapi::service::pre_draw, 0);
  EXPECT_FALSE(m().displays.pfd->off);
  m().state.DCEssBus = false;
  pfd_gauge_callback(pfd, fsapi::service::pre_draw, 0);
  EXPECT_TRUE(m().displays.pfd->off);
}

TEST_F(DisplayGauges, TheMainSdIsClearedWhileZoomedAndShowsItsPageAfter) {
  m().state.sd_Mode = 3;
  ASSERT_TRUE(panels().open_window(53));
  // Two refreshes, because clearing sets the main SD's brightness to 0 and a display already at 0
  // is not drawn again. The gauge copies SDLights back in before each draw, so the second refresh
  // clears it as well.
  for (int refresh = 0; refresh < 2; ++refresh) {
    SCOPED_TRACE(refresh);
    frame_at(2);
    ASSERT_EQ(logs["SD"].records.size(), 1u) << "the background alone";
    EXPECT_EQ(logs["SD"].records[0].fill, draw::rgb(5, 5, 5));
    EXPECT_EQ(m().displays.sdz->page, 3);
  }
  ASSERT_TRUE(panels().close_window(53));
  EXPECT_FALSE(m().state.SDZoomed);
  m().state.sd_Mode = 5;
  frame_at(2);
  EXPECT_EQ(m().displays.sd->brightness(), m().state.SDLights);
  EXPECT_EQ(m().displays.sd->page, 5);
  // sdz_gauge_draw returns on the lowered flag before it copies the page, so 3 stays although
  // sd_Mode is now 5.
  EXPECT_EQ(m().displays.sdz->page, 3) << "the zoom display keeps its last page";
}

TEST_F(DisplayGauges, PostUpdateClearsBit31OnTheEngineSystemAndZoomedNdGauges) {
  open_zoom_windows();
  for (const char* d : kDisplays) top(d)->image_flags |= 0x80000000u;
  // Tick 7 is no drawing tick for the five gauges expected to clear the bit, which shows that
  // clearing doesn't depend on drawing.
  frame_at(7);
  const std::set<std::string> cleared = {"EWD", "EWDZ", "SD", "SDZ", "NDZ"};
  for (const char* d : kDisplays) {
    SCOPED_TRACE(d);
    EXPECT_EQ((top(d)->image_flags & 0x80000000u) == 0, cleared.count(d) == 1);
  }
  // The element trees are static, so bits left set could carry over into later tests.
  for (const char* d : kDisplays) top(d)->image_flags &= ~0x80000000u;
}

TEST_F(DisplayGauges, AGaugeWithoutItsObjectIgnoresEveryService) {
  fsapi::ElementHeader lonely;  // a top element without the child to draw into
  fsapi::ElementHeader* list[] = {&lonely, nullptr};
  fsapi::GaugeHeader broken;
  broken.elements = list;
  for (auto callback : {&pfdz_gauge_callback, &ndz_gauge_callback, &ewdz_gauge_callback, &sdz_gauge_callback})
    callback(&broken, fsapi::service::post_install, 0);
  // Post-install frees the old object before it looks for a child, so a tree without one leaves
  // the slot empty, not holding the previous display.
  EXPECT_FALSE(m().displays.pfdz || m().displays.ndz || m().displays.ewdz || m().displays.sdz);
  lonely.image_flags = 0x80000000u;
  for (auto callback : {&pfdz_gauge_callback, &ndz_gauge_callback, &ewdz_gauge_callback, &sdz_gauge_callback})
    for (std::int32_t s : {fsapi::service::window_opened, fsapi::service::post_update, fsapi::service::pre_draw,
                           fsapi::service::pre_kill})
      callback(&broken, s, 0);
  // window_opened was sent too, but the missing object ends the callback before it reaches the
  // flag or the top element's bit.
  EXPECT_FALSE(m().state.PFDZoomed || m().state.NDZoomed || m().state.EWDZoomed || m().state.SDZoomed);
  EXPECT_EQ(lonely.image_flags, 0x80000000u);
  // The next post-install with the element tree makes them again.
  ewdz_gauge_callback(header("EWDZ"), fsapi::service::post_install, 0);
  EXPECT_TRUE(m().displays.ewdz);
}

TEST_F(DisplayGauges, ObjectsAreMadeAfreshAtEachInstallWithoutLeavingObjectsBehind) {
  // Tick 5 draws the EWD and tick 6 the SD, so whatever their drawing creates is already in the
  // baseline count.
  frame_at(5);
  frame_at(6);
  draw::GdiObjects& objects = dc_of("EWD").objects();
  const std::size_t live = objects.live_objects();
  // A second post-install with no pre-kill between: the old display must release its objects from
  // the context before the new one is made.
  ewd_gauge_callback(header("EWD"), fsapi::service::post_install, 0);
  EXPECT_NE(m().displays.ewd.get(), nullptr);
  frame_at(5);
  EXPECT_EQ(objects.live_objects(), live) << "the old object's pens, brushes, fonts and snapshot went with it";

  panel.reload();
  frame_at(5);
  frame_at(6);
  EXPECT_EQ(objects.live_objects(), live);
  // The element keeps the context's own selections, not a deleted object.
  ewd_gauge_callback(header("EWD"), fsapi::service::pre_kill, 0);
  EXPECT_FALSE(m().displays.ewd);
  EXPECT_EQ(dc_of("EWD").selected_pen(), objects.stock_object(draw::StockObject::BlackPen));
  EXPECT_EQ(dc_of("EWD").selected_brush(), objects.stock_object(draw::StockObject::WhiteBrush));

  // A reconnect starts the module, and its objects, afresh.
  panel.reconnect();
  frame_at(5);
  frame_at(6);
  // sdz exists although its window was not opened here: install makes the objects, and the window
  // only switches the flag.
  EXPECT_TRUE(m().displays.ewd && m().displays.sdz);
  EXPECT_EQ(objects.live_objects(), live);
}

TEST_F(DisplayGauges, AClickOnTheEwdOpensItsZoomWindow) {
  panel.click("EWD", 70, 70);
  EXPECT_TRUE(panels().window_open(52));
  // The flag is checked beside the window because it changes only if the window's service reaches
  // the EWDZ gauge.
  EXPECT_TRUE(m().state.EWDZoomed);
  panel.click("EWDZ", 70, 70);
  EXPECT_FALSE(panels().window_open(52));
  EXPECT_FALSE(m().state.EWDZoomed);
}

}  // namespace
}  // namespace pellwick
