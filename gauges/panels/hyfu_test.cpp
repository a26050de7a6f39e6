// The overhead hydraulic and fuel panel worked by clicks: the pump lights' fault limits on
// engine speed, AC buses and tank contents, and the cross-feed valve's travel at the panel's
// updates.
#include "gauges/panels/hyfu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "gauges/panels/overhead_test_support.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using artwork::Action;
using artwork::Role;
using testing::Clicks;
using testing::Overhead;

// Works the HYFU panel through an Overhead fixture and checks the state flags, the valve timer and
// the image numbers of the lights. The pump light table writes the state and pins the variables
// directly, while the cross-feed tests click and then let simulated time pass, counting one valve
// step for each 55 ms. Each test builds its own Overhead, so nothing carries over between tests,
// but the rows of the light table share one.
constexpr std::int32_t kEngine1 = 0x270, kEngine2 = 0x283;
// These numbers repeat the ones hyfu.cpp keeps in its unnamed namespace. Change both together, or
// the pins feed variables the lights don't read.
constexpr std::int32_t kLeftTank = 0x130, kCentreTank = 0x131, kRightTank = 0x12F;

TEST(HyfuPanel, EveryButtonClicksAndTogglesWithoutPower) {
  Overhead o("HYFU");
  // Power goes off before the clicks, so a switch that needed it would fail to toggle.
  o.power(false);
  o.expect_each_toggles({
      {Action::HyfuGreenPump, &StateStore::hydr_pump_green},   {Action::HyfuBluePump, &StateStore::hydr_pump_blue},
      {Action::HyfuPtu, &StateStore::hydr_ptu},                {Action::HyfuYellowPump, &StateStore::hydr_pump_yellow},
      {Action::HyfuElecPump, &StateStore::hydr_pump_elec},     {Action::HyfuLeftPump1, &StateStore::fuel_left_tank_1},
      {Action::HyfuLeftPump2, &StateStore::fuel_left_tank_2},  {Action::HyfuCtrPump1, &StateStore::fuel_ctr_tank_1},
      {Action::HyfuCtrPump2, &StateStore::fuel_ctr_tank_2},    {Action::HyfuRightPump1, &StateStore::fuel_right_tank_1},
      {Action::HyfuRightPump2, &StateStore::fuel_right_tank_2}, {Action::HyfuXfeed, &StateStore::fuel_xfeed},
      {Action::HyfuMode, &StateStore::fuel_mode},
  }, Clicks{0, 1, 0});
}

TEST(HyfuPanel, PumpLightsFaultAtTheirLimits) {
  Overhead o("HYFU");
  // One row: `set` writes the flags, the five numbers are pinned as engine speeds and tank
  // contents, and `image` is the expected picture: 0 dark, 1 lower legend, 2 upper legend, 3 both.
  struct Case {
    const char* name;
    std::function<void(StateStore&)> set;
    double engine1, engine2, left, centre, right;
    Role light;
    int image;
  };
  const auto green = [](StateStore& s) { s.hydr_pump_green = true; };
  const auto yellow = [](StateStore& s) { s.hydr_pump_yellow = true; };
  const auto left1 = [](StateStore& s) { s.fuel_left_tank_1 = true; };
  const auto centre2 = [](StateStore& s) { s.fuel_ctr_tank_2 = true; };
  const auto right1 = [](StateStore& s) { s.fuel_right_tank_1 = true; };
  // Many rows put the other sources on the opposite side of the limit, so a light wired to the
  // wrong one fails. Green at engine 1 = 20 has engine 2 at 80, and blue without AC 1 has AC 2
  // live.
  const Case cases[] = {
      {"green on, engine 1 at exactly 20: FAULT", green, 20, 80, 1, 1, 1, Role::HyfuGreenPumpLight, 2},
      {"green on, engine 1 at 20.5: dark", green, 20.5, 0, 1, 1, 1, Role::HyfuGreenPumpLight, 0},
      {"green off: OFF", [](StateStore& s) { s.hydr_pump_green = false; }, 80, 80, 1, 1, 1, Role::HyfuGreenPumpLight,
       1},
      {"yellow on, engine 2 at 20: FAULT", yellow, 80, 20, 1, 1, 1, Role::HyfuYellowPumpLight, 2},
      {"yellow on, engine 2 at 21: dark", yellow, 0, 21, 1, 1, 1, Role::HyfuYellowPumpLight, 0},
      {"blue on without AC 1: FAULT", [](StateStore& s) { s.hydr_pump_blue = true, s.ACBus1 = false, s.ACBus2 = true; },
       0, 0, 1, 1, 1, Role::HyfuBluePumpLight, 2},
      {"blue on with AC 1: dark", [](StateStore& s) { s.hydr_pump_blue = true, s.ACBus1 = true, s.ACBus2 = false; }, 0,
       0, 1, 1, 1, Role::HyfuBluePumpLight, 0},
      {"yellow electric on without AC 2: FAULT",
       [](StateStore& s) { s.hydr_pump_elec = true, s.ACBus1 = true, s.ACBus2 = false; }, 0, 0, 1, 1, 1,
       Role::HyfuElecPumpLight, 2},
      {"yellow electric off: OFF", [](StateStore& s) { s.hydr_pump_elec = false; }, 0, 0, 1, 1, 1,
       Role::HyfuElecPumpLight, 1},
      {"PTU off: OFF", [](StateStore& s) { s.hydr_ptu = false; }, 0, 0, 1, 1, 1, Role::HyfuPtuLight, 1},
      {"left pump on, 0.001 gal: dark", left1, 0, 0, 0.001, 0, 0, Role::HyfuLeftPump1Light, 0},
      {"left pump on, left tank empty: FAULT", left1, 0, 0, 0, 5, 5, Role::HyfuLeftPump1Light, 2},
      {"centre pump on, centre tank empty: FAULT", centre2, 0, 0, 5, 0, 5, Role::HyfuCtrPump2Light, 2},
      {"centre pump on, only the others empty: dark", centre2, 0, 0, 0, 5, 0, Role::HyfuCtrPump2Light, 0},
      {"right pump on, right tank empty: FAULT", right1, 0, 0, 5, 5, 0, Role::HyfuRightPump1Light, 2},
      {"right pump on, 0.001 gal: dark", right1, 0, 0, 0, 0, 0.001, Role::HyfuRightPump1Light, 0},
      {"right pump off: OFF", [](StateStore& s) { s.fuel_right_tank_2 = false; }, 0, 0, 5, 5, 5,
       Role::HyfuRightPump2Light, 1},
      {"MODE SEL on: MAN", [](StateStore& s) { s.fuel_mode = true; }, 0, 0, 5, 5, 5, Role::HyfuModeLight, 1},
      {"green on, engine 1 slow, unpowered: dark", [](StateStore& s) { s.hydr_pump_green = true, s.DCEssBus = false; },
       0, 0, 5, 5, 5, Role::HyfuGreenPumpLight, 0},
      {"left pump on under the light test", [](StateStore& s) { s.fuel_left_tank_2 = true, s.LightTest = true; }, 0, 0,
       5, 5, 5, Role::HyfuLeftPump2Light, 3},
  };
  for (const Case& c : cases) {
    StateStore& s = o.s();
    // Rows share one state, so these two are put back before `set` runs; otherwise a row that cuts
    // DCEssBus or starts the light test would decide the images of the rows after it. Other flags
    // stay as earlier rows left them, so each row must set the switch its light depends on.
    s.DCEssBus = true, s.LightTest = false;
    c.set(s);
    o.panel.pin(kEngine1, c.engine1);
    o.panel.pin(kEngine2, c.engine2);
    o.panel.pin(kLeftTank, c.left);
    o.panel.pin(kCentreTank, c.centre);
    o.panel.pin(kRightTank, c.right);
    EXPECT_EQ(o.image(c.light), c.image) << c.name;
  }
}

TEST(HyfuPanel, CrossFeedShowsOnForTwentyOneUpdatesThenOpen) {
  Overhead o("HYFU");
  ASSERT_FALSE(o.s().fuel_xfeed);
  EXPECT_EQ(o.image(Role::HyfuXfeedLight), 0);
  o.gauge.click(Action::HyfuXfeed);
  // The first entry is read before any update, so the list ends with 24 entries: one from the
  // click and 23 from the updates.
  std::vector<int> shown{o.image(Role::HyfuXfeedLight)};
  for (int update = 1; update <= 23; ++update) {
    o.panel.advance(55ms);
    shown.push_back(o.image(Role::HyfuXfeedLight));
  }
  // The timer is 0 after the click and 20 after the 20th update, which makes 21 entries of ON. The
  // 21st update sets it to -1, leaving three entries of OPEN for updates 21 to 23.
  std::vector<int> want(21, 1);
  want.insert(want.end(), 3, 2);
  EXPECT_EQ(shown, want) << "ON from the click through the 20th update, OPEN from the 21st";
  EXPECT_EQ(o.m().panels.hyfu_xfeed_timer, -1);

  // Off while travelling: dark at once, the valve's travel runs out meanwhile.
  o.gauge.click(Action::HyfuXfeed);
  EXPECT_EQ(o.image(Role::HyfuXfeedLight), 0);
  // Switching on again sets the idle timer back to 0, so a second full travel begins.
  o.gauge.click(Action::HyfuXfeed);
  o.panel.advance(55ms * 5);
  o.gauge.click(Action::HyfuXfeed);
  EXPECT_EQ(o.image(Role::HyfuXfeedLight), 0);
  // The timer stands at 5 here: switching off darkens the light but doesn't stop the count.
  EXPECT_NE(o.m().panels.hyfu_xfeed_timer, -1);
  // From 5, the 16th of these updates passes 20 and sets -1; the remaining four find the timer
  // idle and leave it so.
  o.panel.advance(55ms * 20);
  EXPECT_EQ(o.m().panels.hyfu_xfeed_timer, -1);
}

TEST(HyfuPanel, OpenCrossFeedRestoredWhenTheModuleStartsAgainShowsOpenAtOnce) {
  Overhead o("HYFU");
  o.gauge.click(Action::HyfuXfeed);
  // Shows that the valve was travelling before the restart, so the idle timer found later comes
  // from the fresh start and not from a finished travel.
  ASSERT_EQ(o.image(Role::HyfuXfeedLight), 1);
  // The module started again (its words start afresh) with the cross-feed restored on.
  o.panel.reconnect();
  o.panel.advance(300ms);
  // This writes the flag without going through hyfu_xfeed_click, so the timer isn't set to 0 and
  // no travel begins.
  ASSERT_TRUE(o.panel.set_state("fuel_xfeed", "1"));
  // The light needs power for the last check, since without DCEssBus its image would be 0 whatever
  // the valve does.
  o.power(true);
  EXPECT_EQ(o.m().panels.hyfu_xfeed_timer, -1);
  EXPECT_EQ(o.image(Role::HyfuXfeedLight), 2);
}

}  // namespace
}  // namespace pellwick
