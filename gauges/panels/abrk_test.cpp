// The autobrake panel worked by clicks: the settings each button selects on the ground and in
// the air, the power rule, the lights by setting, and the simulator's switch following the
// setting one position per frame.
#include "gauges/panels/abrk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/testing/panel.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using artwork::Action;
using artwork::Role;
using testing::Clicks;
using testing::Panel;
using testing::PanelGauge;

// These repeat the numbers in the panel's source file, whose unnamed namespace hides them from the
// test, so a change there has to be made here too.
constexpr std::int32_t kOnGround = 0x3C, kSwitch = 0x2E7, kLight = 0x142, kSecondLight = 0x143;
constexpr std::int32_t kStepUp = 0x102FA, kStepDown = 0x102FB;

// Each test builds its own panel, so no setting carries over between tests. The constructor lets
// the panel run for 110 ms and then drops the key events sent so far, leaving only those the test
// itself causes.
struct Autobrake {
  Panel panel;
  PanelGauge abrk{panel, "ABRK"};
  Autobrake() {
    panel.advance(110ms);
    panel.clear_key_events();
  }
  Module& m() { return panel.module(); }
  StateStore& st() { return m().state; }
};

// Each row gives the setting before the click, whether the aircraft is on the ground, the button,
// and the setting expected after it.
TEST(Autobrake, ButtonsSelectByGroundAndTheSettingSelected) {
  Autobrake a;
  struct Case {
    std::int32_t from;
    bool ground;
    Action button;
    std::int32_t to;
  };
  // The rows {0, false, AbrkMax, 1} and {4, true, AbrkMax, 1} cover a maximum selected in one
  // place and cancelled in the other.
  const Case cases[] = {
      {1, true, Action::AbrkLo, 1},   {1, false, Action::AbrkLo, 2},  {2, false, Action::AbrkLo, 1},
      {2, true, Action::AbrkLo, 1},   {3, false, Action::AbrkLo, 2},  {1, false, Action::AbrkMed, 3},
      {1, true, Action::AbrkMed, 1},  {3, false, Action::AbrkMed, 1}, {2, false, Action::AbrkMed, 3},
      {1, true, Action::AbrkMax, 0},  {0, true, Action::AbrkMax, 1},  {1, false, Action::AbrkMax, 4},
      {4, false, Action::AbrkMax, 1}, {0, false, Action::AbrkMax, 1}, {4, true, Action::AbrkMax, 1},
      {2, true, Action::AbrkMax, 0},  {3, false, Action::AbrkMax, 4},
  };
  // Ground, power and setting are written afresh for each row, so the rows do not depend on their
  // order.
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.from) + (c.ground ? " ground " : " air ") +
                             std::to_string(static_cast<int>(c.button));
    a.panel.pin(kOnGround, c.ground ? 1 : 0);
    a.st().DCEssBus = true;
    a.st().abrk_setting = c.from;
    // Counting the difference across one click keeps the clicks of earlier rows out of the result.
    const Clicks before = Clicks::of(a.m());
    a.abrk.click(c.button);
    EXPECT_EQ(a.st().abrk_setting, c.to) << name;
    EXPECT_EQ(Clicks::of(a.m()) - before, (Clicks{1, 0, 0})) << name;
  }
}

// The test starts from off in the air, where a powered click would select 2, 3 or 4. A setting
// still at 1 therefore shows that the power rule stopped the button. The click is counted all the
// same.
TEST(Autobrake, WithoutPowerAButtonClicksAndChangesNothing) {
  Autobrake a;
  a.panel.pin(kOnGround, 0);
  for (const Action button : {Action::AbrkLo, Action::AbrkMed, Action::AbrkMax}) {
    a.st().DCEssBus = false;
    a.st().abrk_setting = 1;
    const Clicks before = Clicks::of(a.m());
    a.abrk.click(button);
    EXPECT_EQ(a.st().abrk_setting, 1);
    EXPECT_EQ(Clicks::of(a.m()) - before, (Clicks{1, 0, 0}));
  }
}

TEST(Autobrake, LightsShowTheSelectedSetting) {
  Autobrake a;
  struct Case {
    std::int32_t setting;
    double light, second;
    bool test;
    double lo, med, max;  // -1: nothing; 0 DECEL, 1 ON, 2 both
  };
  // The rows {3, 1, 1} and {4, 1, 1} differ in their result: the second light leaves MED at DECEL
  // but turns MAX back to ON. The last two rows check that the light test overrides both an off
  // setting and a decelerating one.
  const Case cases[] = {
      {1, 0, 0, false, -1, -1, -1}, {2, 0, 0, false, 1, -1, -1},  {2, 1, 0, false, 0, -1, -1},
      {3, 0, 0, false, -1, 1, -1},  {3, 1, 1, false, -1, 0, -1},  {0, 0, 0, false, -1, -1, 1},
      {4, 0, 0, false, -1, -1, 1},  {4, 1, 0, false, -1, -1, 0},  {4, 1, 1, false, -1, -1, 1},
      {0, 1, 0, false, -1, -1, 0},  {1, 0, 0, true, 2, 2, 2},     {4, 1, 0, true, 2, 2, 2},
  };
  for (const Case& c : cases) {
    a.st().abrk_setting = c.setting;
    a.st().LightTest = c.test;
    a.panel.pin(kLight, c.light);
    a.panel.pin(kSecondLight, c.second);
    const std::string name = std::to_string(c.setting) + " " + std::to_string(c.light) + std::to_string(c.second);
    EXPECT_EQ(a.abrk.image_now(Role::AbrkLoLight), c.lo) << name;
    EXPECT_EQ(a.abrk.image_now(Role::AbrkMedLight), c.med) << name;
    EXPECT_EQ(a.abrk.image_now(Role::AbrkMaxLight), c.max) << name;
  }
}

// Here the whole loop runs: the pre-update compares switch and setting, sends a step event, and
// the test panel's switch moves in answer.
TEST(Autobrake, SimulatorsSwitchMovesOnePositionPerFrameToTheSetting) {
  Autobrake a;
  // The switch is given a starting value only; after this it has to move through the step events.
  a.panel.set_variable(kSwitch, 1);
  a.st().abrk_setting = 4;
  for (const double expected : {2.0, 3.0, 4.0}) {
    // Clearing before each 55 ms frame makes the count of one below a count per frame, not a
    // running total.
    a.panel.clear_key_events();
    a.panel.advance(55ms);
    EXPECT_EQ(testing::events(a.panel, kStepUp).size(), 1u) << expected;
    EXPECT_TRUE(testing::events(a.panel, kStepDown).empty()) << expected;
    EXPECT_EQ(a.panel.variable(kSwitch), expected);
  }
  a.panel.clear_key_events();
  // Ten more frames with switch and setting both at 4 must send nothing, which shows that the
  // stepping stops at the target.
  a.panel.advance(550ms);
  EXPECT_TRUE(testing::events(a.panel, kStepUp).empty());
  EXPECT_TRUE(testing::events(a.panel, kStepDown).empty());

  // Down again to maximum on the ground: four frames, four steps down, then quiet.
  a.st().abrk_setting = 0;
  a.panel.clear_key_events();
  a.panel.advance(4 * 55ms);
  // The switch passes 3, 2 and 1 on its way from 4 to 0, so it crosses off without stopping there.
  EXPECT_EQ(testing::events(a.panel, kStepDown).size(), 4u);
  EXPECT_EQ(a.panel.variable(kSwitch), 0);
  a.panel.clear_key_events();
  a.panel.advance(550ms);
  EXPECT_TRUE(testing::events(a.panel, kStepUp).empty());
  EXPECT_TRUE(testing::events(a.panel, kStepDown).empty());
}

}  // namespace
}  // namespace pellwick
