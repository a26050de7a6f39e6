// The right lower overhead side panel: the guarded manual start switches with their power rule
// and images, the ventilation lights and the wiper knob.
#include "gauges/panels/rloh.h"

#include <gtest/gtest.h>

#include <functional>

#include "gauges/panels/overhead_test_support.h"

namespace pellwick {
namespace {

using artwork::Action;
using artwork::Role;
using testing::Clicks;
using testing::Overhead;

TEST(RlohPanel, ManualStartGuardWorksWithoutPowerAndItsSwitchOnlyWithPower) {
  Overhead o("RLOH");
  struct Side {
    Action action;
    Role image;
    // A pointer to member, so that one loop can work both switches' state.
    std::int32_t StateStore::*value;
  };
  const Side sides[] = {{Action::RlohManStart1, Role::RlohManStart1, &StateStore::rloh_man_start_1},
                        {Action::RlohManStart2, Role::RlohManStart2, &StateStore::rloh_man_start_2}};
  StateStore& s = o.s();
  for (const Side& side : sides) {
    const int name = static_cast<int>(side.action);
    const Clicks clicks = o.clicks();
    // The powered pass must come last: it leaves the value at 3, guard lifted and switch pressed,
    // which the steps after this loop start from.
    for (const bool powered : {false, true}) {
      s.*side.value = 0;
      o.power(powered);
      o.gauge.click(side.action, true);
      o.gauge.click(side.action);
      // The right click gives 1 in both passes; the left click adds 2 only with power.
      EXPECT_EQ(s.*side.value, powered ? 3 : 1) << name;
    }
    // Right click closes the guard over the pressed switch, a left click then does nothing.
    o.gauge.click(side.action, true);
    // 3 loses its guard bit and keeps the pressed one.
    EXPECT_EQ(s.*side.value, 2) << name;
    o.gauge.click(side.action);
    EXPECT_EQ(s.*side.value, 2) << name;
    EXPECT_EQ(o.clicks() - clicks, Clicks{}) << name << ": no sound";
  }
  struct Case {
    int value;
    bool powered, test;
    int image;
  };
  // First the four values with power, where image equals value; then without it, where 2 and 3
  // fall back to 0 and 1; then the light test, whose last case has no power and still shows 3.
  const Case cases[] = {
      {0, true, false, 0}, {1, true, false, 1}, {2, true, false, 2}, {3, true, false, 3},
      {0, false, false, 0}, {1, false, false, 1}, {2, false, false, 0}, {3, false, false, 1},
      {0, true, true, 2}, {1, true, true, 3}, {2, true, true, 2}, {3, false, true, 3},
  };
  for (const Case& c : cases) {
    s.rloh_man_start_2 = c.value;
    s.DCEssBus = c.powered, s.LightTest = c.test;
    EXPECT_EQ(o.image(Role::RlohManStart2), c.image) << c.value << " powered " << c.powered << " test " << c.test;
  }
}

TEST(RlohPanel, VentilationLightsAndWiper) {
  Overhead o("RLOH");
  StateStore& s = o.s();
  struct Case {
    const char* name;
    std::function<void(StateStore&)> set;
    Role light;
    int image;
  };
  const Case cases[] = {
      {"isolation valve set: OFF", [](StateStore& st) { st.rloh_isol_valve = true; }, Role::RlohIsolValveLight, 1},
      {"blower clear: dark", [](StateStore& st) { st.rloh_blower_auto = false; }, Role::RlohBlowerLight, 0},
      {"extract set: OVRD", [](StateStore& st) { st.rloh_extract_auto = true; }, Role::RlohExtractLight, 1},
      {"cabin fans off: OFF", [](StateStore& st) { st.rloh_cab_fans = false; }, Role::RlohCabFansLight, 1},
      {"cabin fans off unpowered: dark", [](StateStore& st) { st.rloh_cab_fans = false, st.DCEssBus = false; },
       Role::RlohCabFansLight, 0},
      {"cabin fans on, light test: OFF", [](StateStore& st) { st.rloh_cab_fans = true, st.LightTest = true; },
       Role::RlohCabFansLight, 1},
      {"cabin fans on: dark", [](StateStore& st) { st.rloh_cab_fans = true; }, Role::RlohCabFansLight, 0},
  };
  for (const Case& c : cases) {
    // Reset before the case's own change, since the unpowered case and the light test case leave
    // their settings behind for the next one.
    s.DCEssBus = true, s.LightTest = false;
    c.set(s);
    EXPECT_EQ(o.image(c.light), c.image) << c.name;
  }
  // The ventilation buttons are gated.
  s.rloh_isol_valve = false;
  o.power(false);
  // The valve was cleared above and must stay so, since a click without power has no effect on it.
  o.gauge.click(Action::RlohIsolValve);
  EXPECT_FALSE(s.rloh_isol_valve);
  o.power(true);
  // The last case of the table left the fans on, so one click with power turns them off.
  o.gauge.click(Action::RlohCabFans);
  EXPECT_FALSE(s.rloh_cab_fans) << "toggled off with power";
  // The wiper: a loud click when it moves, none at its end.
  s.rloh_wiper = 1;
  // Counted from here, so that the button clicks above do not enter the wiper's total.
  const Clicks clicks = o.clicks();
  // From 1 the first right click reaches 2 and sounds; the second is at the upper end, so it
  // neither moves nor sounds.
  o.gauge.click(Action::RlohWiper, true);
  o.gauge.click(Action::RlohWiper, true);
  EXPECT_EQ(s.rloh_wiper, 2);
  EXPECT_EQ(o.image(Role::RlohWiper), 2);
  EXPECT_EQ(o.clicks() - clicks, (Clicks{0, 0, 1}));
}

}  // namespace
}  // namespace pellwick
