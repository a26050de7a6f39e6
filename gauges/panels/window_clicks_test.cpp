// The clicks that move between panel windows, the displays' zoom clicks and the pedestal's
// FSUIPC click, clicked on the cockpit's own panels.
#include "gauges/panels/window_clicks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/artwork.h"
#include "gauges/testing/panel.h"
#include "platform/draw/draw.h"
#include "platform/fsuipc/offset_space.h"
#include "sim/panels.h"

namespace pellwick {
namespace {

using testing::Panel;
using namespace std::chrono_literals;

const std::vector<std::int32_t> kWindows = {20, 21, 22, 23, 24, 25, 50, 51, 52, 53};

std::set<std::int32_t> open_windows(Panel& panel) {
  std::set<std::int32_t> open;
  for (std::int32_t w : kWindows)
    if (panel.sim().panels()->window_open(w)) open.insert(w);
  return open;
}

void set_open(Panel& panel, const std::set<std::int32_t>& open) {
  for (std::int32_t w : kWindows) {
    if (open.count(w) != 0) {
      panel.sim().panels()->open_window(w);
    } else {
      panel.sim().panels()->close_window(w);
    }
  }
}

// Every state value as the environment holds it, to see that a click changed none.
std::map<std::string, std::string> state_texts(Panel& panel) {
  std::map<std::string, std::string> all;
  for (const StateKey& k : state_keys()) all[std::string(k.key)] = panel.state(k.key).value_or("?");
  return all;
}

TEST(WindowClicks, EachAreaOpensClosesOrTogglesItsWindows) {
  Panel panel;
  struct Case {
    const char* gauge;
    int x, y;
    std::set<std::int32_t> before, after;
  };
  const Case cases[] = {
      {"MPBK", 800, 20, {}, {20}},                // the top strip opens the overhead panel
      {"MPBK", 800, 20, {20}, {20}},              // and leaves it open
      {"MPBK", 900, 850, {}, {21}},               // the bottom strip opens the centre pedestal
      {"MPBK", 900, 800, {}, {23}},               // the ECAM control area toggles 23
      {"MPBK", 900, 800, {23}, {}},
      {"MPBK", 50, 400, {}, {24}},                // the left area toggles 24
      {"MPBK", 50, 400, {24}, {}},
      {"MPBK", 620, 380, {}, {25}},               // the small area toggles 25
      {"PUSH", 260, 210, {25}, {}},               // and so does the pushback panel's corner
      {"OHBK", 10, 400, {20}, {}},                // the overhead's margins close it
      {"OHBK", 1140, 400, {20, 21}, {21}},
      {"CPBK", 10, 400, {21}, {}},                // the pedestal's left margin and top strip
      {"CPBK", 600, 10, {21}, {}},
      {"CPBK", 600, 850, {21}, {22}},             // its bottom strip: the aft pedestal instead
      {"APBK", 10, 400, {22}, {}},                // the aft pedestal's left margin closes it
      {"APBK", 600, 10, {22}, {21}},              // its top strip toggles 21 and closes 22
      {"APBK", 600, 10, {21, 22}, {}},
      {"ECAM", 10, 10, {23}, {}},                 // the ECAM panel's corner closes it
  };
  Module& m = panel.module();
  for (const Case& c : cases) {
    set_open(panel, c.before);
    const SoundRequests sounds = m.sound_requests;
    m.state.DCEssBus = false;  // no power needed
    panel.click(c.gauge, c.x, c.y);
    EXPECT_EQ(open_windows(panel), c.after) << c.gauge << "@" << c.x << "," << c.y;
    EXPECT_EQ(m.sound_requests.click, sounds.click) << c.gauge;
    EXPECT_EQ(m.sound_requests.click_quiet, sounds.click_quiet) << c.gauge;
    EXPECT_EQ(m.sound_requests.click_loud, sounds.click_loud) << c.gauge;
  }
}

TEST(WindowClicks, PushCornerClosesWindow25AndTheMainPanelOpensItAgain) {
  Panel panel;
  panel.click("MPBK", 620, 380);
  ASSERT_TRUE(panel.sim().panels()->window_open(25));
  panel.click("PUSH", 260, 210);
  EXPECT_FALSE(panel.sim().panels()->window_open(25));
  panel.click("MPBK", 620, 380);
  EXPECT_TRUE(panel.sim().panels()->window_open(25));
}

TEST(WindowClicks, DisplayClicksOpenTheZoomWindowUnlessItsFlagSaysItIsOpen) {
  Panel panel;
  Module& m = panel.module();
  struct Case {
    const char* gauge;
    bool StateStore::*flag;
    std::int32_t window;
  };
  const Case cases[] = {{"PFD", &StateStore::PFDZoomed, 50},  {"PFDZ", &StateStore::PFDZoomed, 50},
                        {"ND", &StateStore::NDZoomed, 51},    {"NDZ", &StateStore::NDZoomed, 51},
                        {"EWD", &StateStore::EWDZoomed, 52},  {"SD", &StateStore::SDZoomed, 53}};
  for (const Case& c : cases) {
    set_open(panel, {});
    m.state.*c.flag = false;
    panel.click(c.gauge, 40, 40);
    EXPECT_EQ(open_windows(panel), std::set<std::int32_t>{c.window}) << c.gauge << " while not zoomed";
    // The zoom gauge keeps the flag; while it says the window is open, the click closes it.
    m.state.*c.flag = true;
    panel.click(c.gauge, 40, 40);
    EXPECT_EQ(open_windows(panel), std::set<std::int32_t>{}) << c.gauge << " while zoomed";
    m.state.*c.flag = false;
  }
  // The zoomed EWD and SD only close theirs.
  for (auto [gauge, window] : {std::pair{"EWDZ", 52}, {"SDZ", 53}}) {
    set_open(panel, {window});
    panel.click(gauge, 40, 40);
    EXPECT_EQ(open_windows(panel), std::set<std::int32_t>{}) << gauge;
    panel.click(gauge, 40, 40);
    EXPECT_EQ(open_windows(panel), std::set<std::int32_t>{}) << gauge << " opened its window";
  }
}

TEST(WindowClicks, PedestalAreaWritesTheByte3ToOffset0888AndNothingElse) {
  Panel panel;
  panel.sim().host().offsets.clear_writes();
  const auto windows = open_windows(panel);
  panel.click("CPBK", 880, 600);
  const std::vector<platform::fsuipc::WriteRecord> expected = {{0x0888, {3}}};
  EXPECT_EQ(panel.sim().host().offsets.writes(), expected);
  EXPECT_EQ(open_windows(panel), windows);
}

TEST(WindowClicks, ClickOutsideEveryAreaChangesNoWindowValueOrSound) {
  Panel panel;
  Module& m = panel.module();
  panel.sim().host().offsets.clear_writes();
  panel.clear_key_events();
  const auto windows = open_windows(panel);
  const auto values = state_texts(panel);
  const SoundRequests sounds = m.sound_requests;
  for (auto [gauge, x, y] : {std::tuple{"MPBK", 20, 200}, {"MPBK", 745, 20}, {"CPBK", 600, 400}, {"PUSH", 100, 100},
                              {"OHBK", 600, 400}, {"ECAM", 200, 100}})
    panel.click(gauge, x, y);
  EXPECT_EQ(open_windows(panel), windows);
  EXPECT_EQ(state_texts(panel), values);
  EXPECT_EQ(m.sound_requests.click, sounds.click);
  EXPECT_EQ(m.sound_requests.click_quiet, sounds.click_quiet);
  EXPECT_EQ(m.sound_requests.click_loud, sounds.click_loud);
  EXPECT_TRUE(panel.key_events().empty());
  EXPECT_TRUE(panel.sim().host().offsets.writes().empty());
}

// simhost's default main window (1024 x 768, the panel window 1024 x 728 below its strip)
// shows the 1152 x 864 main panel whole, scaled; a pointer on the window reaches the gauge under
// it in the gauge's own pixels: the altitude knob's right part (APLT at 444, 57), right button,
// steps 100 ft up to 1000; the top strip opens the overhead panel; the
// RMI and the ECAM CTL strip, outside a 1024 x 728 picture at the panel's own size, are in view.
TEST(WindowClicks, TheMainPanelScaledToItsWindowTakesClicksOnItsGauges) {
  Panel panel;
  auto& win = panel.sim().win();
  const auto main = win.create_window({"FS98MAIN", "simhost", {0, 0, 1024, 768}, true, true, false, 0}, {});
  const auto panel_window = win.create_window({"FS98CHILD", "Main Panel", {0, 40, 1024, 728}, true, false, true, main}, {});
  simhost::Panels& panels = *panel.sim().panels();
  panels.show_in(main, panel_window);
  const simhost::PanelView view = panels.view(0);
  EXPECT_LT(view.scale, 0.85);
  EXPECT_LE(view.x(1152), 1024);
  EXPECT_LE(view.y(864), 728);
  EXPECT_GE(view.x(1034 + 112) - view.x(1034), 94) << "the RMI, about its size";

  const auto click = [&](double x, double y, bool right) {
    platform::win::MouseEvent m;
    m.button = right ? platform::win::button::right : platform::win::button::left;
    m.x = view.x(x), m.y = view.y(y);
    panels.window_pointer(0, simhost::Panels::kPointerDown, m);
    panels.window_pointer(0, simhost::Panels::kPointerUp, m);
  };
  panel.module().state.aplt_Alt = 100;
  const auto altitude_up = testing::area_centre("APLT", artwork::Action::ApltAltitudeInc);
  ASSERT_TRUE(altitude_up);
  click(444 + altitude_up->first, 57 + altitude_up->second, true);
  EXPECT_EQ(panel.module().state.aplt_Alt, 1000);
  click(800, 20, false);
  EXPECT_EQ(open_windows(panel), std::set<std::int32_t>{20});
  click(855 + 100, 789 + 30, false);  // the ECAM CTL strip, near the panel's foot
  EXPECT_EQ(open_windows(panel), (std::set<std::int32_t>{20, 23}));

  // The window as a whole shows the panel's picture: the face's grey at the bottom right.
  panel.advance(110ms);
  const platform::draw::Surface* shown = panel.window_picture(0);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width(), 1024);
  const auto grey = platform::draw::rgb(artwork::kPanelGrey.r, artwork::kPanelGrey.g, artwork::kPanelGrey.b);
  EXPECT_EQ(shown->pixel(view.x(1140), view.y(700)), grey);
}

// A reconnect makes the module afresh, its zoom words cleared; the zoom window left open hears
// at once that it is open, so its display goes on drawing (not a frozen picture) and a click
// on the PFD closes it.
TEST(WindowClicks, AfterAReconnectTheOpenZoomWindowStaysInStepWithItsWord) {
  Panel panel;
  panel.set_state("elec_bat_switch_1_pos", "1");
  panel.pin(0x3C, 0);
  panel.pin(0x4F, 0);
  panel.click("PFD", 40, 40);
  ASSERT_EQ(open_windows(panel), std::set<std::int32_t>{50});
  panel.reconnect();
  panel.set_state("elec_bat_switch_1_pos", "1");
  EXPECT_TRUE(panel.module().state.PFDZoomed);
  panel.advance(330ms);
  const platform::draw::Surface* zoomed = panel.picture("PFDZ");
  ASSERT_NE(zoomed, nullptr);
  platform::draw::Surface level(zoomed->width(), zoomed->height());
  level.stretch_from(*zoomed, zoomed->rect(), zoomed->rect());
  panel.pin(0x4F, 30);
  panel.advance(220ms);
  const platform::draw::Surface* banked = panel.picture("PFDZ");
  int differing = 0;
  for (int y = 0; y < level.height(); y += 4)
    for (int x = 0; x < level.width(); x += 4) differing += level.pixel(x, y) != banked->pixel(x, y);
  EXPECT_GT(differing, 100) << "the zoomed PFD did not follow the bank";
  panel.click("PFD", 40, 40);
  EXPECT_EQ(open_windows(panel), std::set<std::int32_t>{});
}

}  // namespace
}  // namespace pellwick

