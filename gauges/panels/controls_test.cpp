// The control patterns and power rules, worked on the test panel's module as the panels' mouse
// callbacks work them.
#include "gauges/panels/controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/testing/panel.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick {
namespace {

using testing::Panel;
namespace flag = platform::fsapi::mouse_flag;

// Checks the control patterns on the state of a test panel's module. A table holds one control per
// pattern as a set of functions, and click_once runs any of them under a chosen power rule and bus
// state, returning the value left and the clicks raised. Two tests put the whole table through the
// three power rules with and without power. The others work the edges of single patterns: range
// ends, the guard, clamping and wrapping, and the two events of a knob.
constexpr std::uint32_t kLeft = flag::left_single;
constexpr std::uint32_t kRight = flag::right_single;
constexpr std::int32_t kEvent = 0x1FFF0, kOtherEvent = 0x1FFF1;  // events the model does nothing with

// Counts the matching entries in the panel's record of key events, so the record has to be cleared
// first for the count to mean one click.
int events(Panel& panel, std::int32_t id) {
  return static_cast<int>(std::count_if(panel.key_events().begin(), panel.key_events().end(),
                                        [&](const auto& e) { return e.id == id; }));
}

// One control of each pattern: how it is set up, clicked under a power rule, and what its
// value reads.
struct Control {
  std::string pattern;
  // Puts the control at a start value that one allowed click is sure to change, so a click that
  // wrongly does nothing shows up.
  std::function<void(Panel&)> reset;
  std::function<void(Module&, Power)> click;
  // Reads as a double so that bools, integers and event counts can be compared in the same way.
  std::function<double(Panel&)> value;
  // What `value` reads after `reset` and one click that was allowed to act.
  double after_one_click;
};

// Each entry clicks with ClickSound::Normal, because click_once counts that word and expects the
// quiet and loud ones to stay put. The power rule is left open as a parameter, so one entry serves
// all three rules.
std::vector<Control> one_control_per_pattern() {
  return {
      {"toggle (bool)", [](Panel& p) { p.module().state.SeatBelts = false; },
       [](Module& m, Power power) { toggle(m, m.state.SeatBelts, power, ClickSound::Normal); },
       [](Panel& p) { return p.module().state.SeatBelts ? 1.0 : 0.0; }, 1},
      {"toggle (integer)", [](Panel& p) { p.module().state.lovh_emer_pos = 1; },
       [](Module& m, Power power) { toggle(m, m.state.lovh_emer_pos, power, ClickSound::Normal); },
       [](Panel& p) { return double(p.module().state.lovh_emer_pos); }, 0},
      {"selector", [](Panel& p) { p.module().state.StarterKnob = 1; },
       [](Module& m, Power power) { select_by_button(m, m.state.StarterKnob, 0, 2, kRight, power, ClickSound::Normal); },
       [](Panel& p) { return double(p.module().state.StarterKnob); }, 2},
      {"stepper", [](Panel& p) { p.module().state.aplt_HdgSel = 100; },
       [](Module& m, Power power) {
         // A left click takes the small step, so 100 becomes 101; the large step would give 110.
         step(m, m.state.aplt_HdgSel, 1, 10, {0, 359, true}, kLeft, power, ClickSound::Normal);
       },
       [](Panel& p) { return double(p.module().state.aplt_HdgSel); }, 101},
      {"guarded switch", [](Panel& p) { p.module().state.rloh_man_start_1 = 1; },
       [](Module& m, Power power) { guarded_switch(m, m.state.rloh_man_start_1, kLeft, power, ClickSound::Normal); },
       [](Panel& p) { return double(p.module().state.rloh_man_start_1); }, 3},
      {"event button", [](Panel& p) { p.clear_key_events(); },
       [](Module& m, Power power) { event_button(m, kEvent, power, ClickSound::Normal); },
       [](Panel& p) { return double(events(p, kEvent)); }, 1},
      {"direct set", [](Panel& p) { p.module().state.sd_Mode = 0; },
       [](Module& m, Power power) { direct_set(m, m.state.sd_Mode, 4, power, ClickSound::Normal); },
       [](Panel& p) { return double(p.module().state.sd_Mode); }, 4},
  };
}

struct Outcome {
  double value;
  std::uint32_t clicks;  // click words raised
};

// Resets the control, sets the bus and clicks once. The reset makes each call independent of the
// one before, so callers can run the same control again under another rule.
Outcome click_once(Panel& panel, const Control& c, Power power, bool powered) {
  Module& m = panel.module();
  c.reset(panel);
  m.state.DCEssBus = powered;
  // This has to be a copy: `after` below refers to the live counters, and a reference here would
  // make every difference zero.
  const SoundRequests before = m.sound_requests;
  c.click(m, power);
  const SoundRequests& after = m.sound_requests;
  // Only the control's own word moves.
  EXPECT_EQ(after.click_quiet, before.click_quiet) << c.pattern;
  EXPECT_EQ(after.click_loud, before.click_loud) << c.pattern;
  return {c.value(panel), after.click - before.click};
}

// With the bus powered the three rules must not differ: each gives the changed value and exactly
// one click.
TEST(PanelControls, WithPowerEachPatternActsOncePerClickAndClicksOnce) {
  Panel panel;
  for (const Control& c : one_control_per_pattern()) {
    for (Power power : {Power::None, Power::Gated, Power::Silent}) {
      const Outcome o = click_once(panel, c, power, true);
      EXPECT_EQ(o.value, c.after_one_click) << c.pattern << " power rule " << int(power);
      EXPECT_EQ(o.clicks, 1u) << c.pattern << " power rule " << int(power);
    }
  }
}

// Without power the three rules part: gated gives a click and no change, silent gives neither, and
// none gives both.
TEST(PanelControls, WithoutPowerGatedClicksAndChangesNothingSilentDoesNothingNoneActs) {
  Panel panel;
  for (const Control& c : one_control_per_pattern()) {
    c.reset(panel);
    // The start value is read back through the control itself, so the test needs no second table
    // of untouched values.
    const double untouched = c.value(panel);

    const Outcome gated = click_once(panel, c, Power::Gated, false);
    EXPECT_EQ(gated.value, untouched) << c.pattern;
    EXPECT_EQ(gated.clicks, 1u) << c.pattern;

    const Outcome silent = click_once(panel, c, Power::Silent, false);
    EXPECT_EQ(silent.value, untouched) << c.pattern;
    EXPECT_EQ(silent.clicks, 0u) << c.pattern;

    // This run shows that the click can act from the same start, so the unchanged values above
    // come from the power rule.
    const Outcome none = click_once(panel, c, Power::None, false);
    EXPECT_EQ(none.value, c.after_one_click) << c.pattern;
    EXPECT_EQ(none.clicks, 1u) << c.pattern;
  }
}

// A click with one button on a control that starts at `start`: the value it leaves and the
// click words it raises. For selectors the left button moves down and the right one up.
struct ButtonCase {
  std::int32_t start;
  std::uint32_t button;
  std::int32_t result;
  std::uint32_t clicks;
};

// A selector that is already at an end neither moves nor clicks, while a step inside the range
// does both.
TEST(PanelControls, SelectorAtTheEndOfItsRangeStaysAndAsksForNoSound) {
  Panel panel;
  Module& m = panel.module();
  m.state.DCEssBus = true;
  // The first two cases push against the ends 2 and 0; the last two leave the middle position in
  // each direction.
  const ButtonCase cases[] = {{2, kRight, 2, 0}, {0, kLeft, 0, 0}, {1, kLeft, 0, 1}, {1, kRight, 2, 1}};
  for (const ButtonCase& c : cases) {
    m.state.StarterKnob = c.start;
    // The counter runs on from case to case, so each case compares against its own starting count.
    const std::uint32_t before = m.sound_requests.click_quiet;
    select_by_button(m, m.state.StarterKnob, 0, 2, c.button, Power::Silent, ClickSound::Quiet);
    EXPECT_EQ(m.state.StarterKnob, c.result) << c.start;
    EXPECT_EQ(m.sound_requests.click_quiet - before, c.clicks) << c.start;
  }
  // Separate areas move one way each.
  m.state.StarterKnob = 0;
  EXPECT_TRUE(select(m, m.state.StarterKnob, 0, 2, true, Power::None, ClickSound::Quiet));
  m.state.StarterKnob = 2;
  // At the top, 2 + 1 is clamped back to 2, which equals the old value, so select answers false.
  EXPECT_FALSE(select(m, m.state.StarterKnob, 0, 2, true, Power::None, ClickSound::Quiet));
  EXPECT_EQ(m.state.StarterKnob, 2);
}

// Covers all eight pairs of state 0..3 and button. The value is two bits, so 2 is a switch left on
// under a closed guard: a left click leaves it at 2, and a right click opens the guard to give 3.
TEST(PanelControls, GuardedSwitchWorksItsGuardOnTheRightAndItsSwitchOnTheLeftOnlyWhileOpen) {
  Panel panel;
  Module& m = panel.module();
  m.state.DCEssBus = true;
  const ButtonCase cases[] = {
      {0, kRight, 1, 1}, {1, kRight, 0, 1}, {2, kRight, 3, 1}, {3, kRight, 2, 1},  // the guard in every state
      {1, kLeft, 3, 1},  {3, kLeft, 1, 1},                                        // the switch under an open guard
      {0, kLeft, 0, 0},  {2, kLeft, 2, 0},                                        // a closed guard: nothing at all
  };
  for (const ButtonCase& c : cases) {
    m.state.lovh_apu_master_pos = c.start;
    const std::uint32_t before = m.sound_requests.click_loud;
    // The power is on, so a missing click under the gated rule can only come from the closed
    // guard.
    guarded_switch(m, m.state.lovh_apu_master_pos, c.button, Power::Gated, ClickSound::Loud);
    EXPECT_EQ(m.state.lovh_apu_master_pos, c.result) << c.start << (c.button == kLeft ? " left" : " right");
    EXPECT_EQ(m.sound_requests.click_loud - before, c.clicks) << c.start;
  }
}

// Works both overloads of step, since the integer one wraps over one value more than the
// fractional one.
TEST(PanelControls, SteppersClampOrWrapTheirRange) {
  Panel panel;
  Module& m = panel.module();
  m.state.DCEssBus = true;
  // The steps carry their own sign, so a knob that counts down is written with negative steps
  // rather than with another button.
  struct IntCase {
    std::int32_t start, small, large;
    std::uint32_t button;
    StepRange range;
    std::int32_t result;
  };
  const IntCase ints[] = {
      {9, 1, 5, kRight, {0, 10, false}, 10},      // a large step clamped at the top
      {1, -2, -10, kLeft, {0, 10, false}, 0},     // a small step down clamped at the bottom
      {355, 1, 10, kRight, {0, 359, true}, 5},    // wrapped past the top
      {0, -1, -10, kLeft, {0, 359, true}, 359},   // wrapped below the bottom
      {4, 1, 10, kLeft, {0, 10, false}, 5},       // inside the range: the small step
  };
  for (const IntCase& c : ints) {
    // A local copy is enough here, because step changes only the value it is handed.
    std::int32_t v = c.start;
    step(m, v, c.small, c.large, c.range, c.button, Power::None, ClickSound::None);
    EXPECT_EQ(v, c.result) << c.start;
  }
  // 0.79 + 0.1 would be 0.89, so the right click's large step stops at the top, 0.82.
  double mach = 0.79;
  step(m, mach, 0.01, 0.1, {0.10, 0.82, false}, kRight, Power::None, ClickSound::None);
  EXPECT_DOUBLE_EQ(mach, 0.82);
  // 359.5 + 1.0 is 360.5, and over a span of 360 that leaves 0.5. A span of 361, as whole numbers
  // would use, would leave 360.5 as it is.
  double heading = 359.5;
  step(m, heading, 1.0, 10.0, {0, 360, true}, kLeft, Power::None, ClickSound::None);
  EXPECT_DOUBLE_EQ(heading, 0.5);
}

// One click on each button must send one event each, in the order of the clicks.
TEST(PanelControls, EventKnobSendsOneEventPerButton) {
  Panel panel;
  Module& m = panel.module();
  m.state.DCEssBus = true;
  // Leaves only this test's events in the record, so the size and positions checked below are
  // exact.
  panel.clear_key_events();
  event_knob(m, kEvent, kOtherEvent, kLeft, Power::Gated, ClickSound::Normal);
  event_knob(m, kEvent, kOtherEvent, kRight, Power::Gated, ClickSound::Normal);
  // An assertion that ends the test, since the lines below index into the list and need both
  // entries.
  ASSERT_EQ(panel.key_events().size(), 2u);
  EXPECT_EQ(panel.key_events()[0].id, kEvent);
  EXPECT_EQ(panel.key_events()[0].value, 0);
  EXPECT_EQ(panel.key_events()[1].id, kOtherEvent);
}

}  // namespace
}  // namespace pellwick
