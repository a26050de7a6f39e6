// The clicks that move between panel windows, the displays' zoom clicks and the pedestal's
// FSUIPC click, clicked on the cockpit's own panels.
#include "gauges/panels/window_clicks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gauges/frame/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/testing/panel.h"
#include "platform/fsuipc/offset_space.h"
#include "sim/panels.h"

namespace pellwick {
namespace {

using testing::Panel;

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

}  // namespace
}  // namespace pellwick
