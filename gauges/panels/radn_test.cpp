// The radio and navigation panel worked by clicks: every area's events, the swap carried out
// by the simulator, the readouts of the four rows, the ADF and the course, and the two power
// rules (swaps gated, knobs silent).
#include "gauges/panels/radn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gauges/panels/artwork.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/panels/pedestal_test_support.h"

namespace pellwick {
namespace {

using artwork::Action;
using artwork::Role;
using testing::CentrePedestal;
using testing::Clicks;
using testing::PanelGauge;
using Events = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Each area's events for a left and a right click (a swap button takes the left only).
struct Area {
  Action action;
  std::int32_t left, right;
  bool swap;
};
// The ids are written out again here and not taken from the panel's table, so a slip in either one
// shows as a failure.
constexpr Area kAreas[] = {
    {Action::RadnSwap1, 0x10344, 0, true},          {Action::RadnSwap2, 0x1038C, 0, true},
    {Action::RadnSwap3, 0x10390, 0, true},          {Action::RadnSwap4, 0x10394, 0, true},
    {Action::RadnKnob1Whole, 0x10064, 0x10065, false}, {Action::RadnKnob1Fract, 0x10066, 0x10067, false},
    {Action::RadnKnob2Whole, 0x10384, 0x10385, false}, {Action::RadnKnob2Fract, 0x10386, 0x10388, false},
    {Action::RadnKnob3Whole, 0x10068, 0x10069, false}, {Action::RadnKnob3Fract, 0x1006A, 0x1006B, false},
    {Action::RadnKnob4Whole, 0x1006C, 0x1006D, false}, {Action::RadnKnob4Fract, 0x1006E, 0x1006F, false},
    {Action::RadnAdfDigit1, 0x10082, 0x10070, false},  {Action::RadnAdfDigit2, 0x10083, 0x10071, false},
    {Action::RadnAdfDigit3, 0x1039D, 0x1039E, false},
};

TEST(RadioNavPanel, EveryAreaSendsItsEventsWithAQuietClick) {
  CentrePedestal p(true);
  PanelGauge radn{p.panel, "RADN"};
  for (const Area& a : kAreas)
    for (const bool right : {false, true}) {
      if (a.swap && right) continue;
      // Cleared before each click, so the comparison below sees this click's events alone and an
      // extra event fails too.
      p.panel.clear_key_events();
      const Clicks before = p.clicks();
      radn.click(a.action, right);
      EXPECT_EQ(testing::events(p.panel), (Events{{right ? a.right : a.left, 0}}))
          << static_cast<int>(a.action) << (right ? " right" : " left");
      // The first count is the quiet click; one such click and no other sound is expected.
      EXPECT_EQ(p.clicks() - before, (Clicks{1, 0, 0})) << static_cast<int>(a.action);
    }
  // The course areas step the receiver's course as the RMP's knob does.
  const std::pair<Action, std::int32_t> course[] = {{Action::RadnCourseDec, 355}, {Action::RadnCourseInc, 15}};
  // Both are right clicks from 5 degrees, a step of ten: down gives -5, which wraps to 355, and up
  // gives 15.
  for (const auto& [area, sent] : course) {
    // Set again for both directions, so that the second step does not depend on the first.
    p.panel.set_variable(0x2D, 5);
    p.panel.clear_key_events();
    radn.click(area, true);
    EXPECT_EQ(testing::events(p.panel), (Events{{0x100B4, sent}}));
  }
}

TEST(RadioNavPanel, ReadoutsShowTheRowsTheAdfAndTheCourse) {
  CentrePedestal p(true);
  PanelGauge radn{p.panel, "RADN"};
  struct Row {
    std::int32_t variable, bcd;
    Role role;
    const char* text;
  };
  // The BCD words hold four digits and leave out the leading 1 of the frequency: 0x0830 is shown
  // as 108.30, where the zero after the 1 must survive.
  const Row rows[] = {{0x17, 0x2290, Role::RadnRow1Left, "122.90"}, {0x269, 0x1805, Role::RadnRow1Right, "118.05"},
                      {0x366, 0x2175, Role::RadnRow2Left, "121.75"}, {0x367, 0x3250, Role::RadnRow2Right, "132.50"},
                      {0x18, 0x1390, Role::RadnRow3Left, "113.90"},  {0x368, 0x0830, Role::RadnRow3Right, "108.30"},
                      {0x1B, 0x1110, Role::RadnRow4Left, "111.10"},  {0x369, 0x1745, Role::RadnRow4Right, "117.45"}};
  for (const Row& r : rows) p.panel.pin(r.variable, r.bcd);
  // The main word gives 345 and the extension 1 and 2, so the window must join them as 1345.2.
  p.panel.pin(0x10, 0x0345);
  p.panel.pin(0x12, 0x0102);
  // Two digits, which the window must pad to three.
  p.panel.pin(0x2D, 42);
  const PanelGauge::Drawn d = radn.draw();
  for (const Row& r : rows) EXPECT_EQ(d.texts.at(r.role), r.text) << std::hex << r.variable;
  EXPECT_EQ(d.texts.at(Role::RadnAdfWindow), "1345.2");
  EXPECT_EQ(d.texts.at(Role::RadnCourseWindow), "042");
  // The swap is the simulator's: row 3's frequencies change sides.
  for (const Row& r : rows) p.panel.release(r.variable);
  // Set, not pinned, because the swap has to be able to change both values.
  p.panel.set_variable(0x18, 0x1390);
  p.panel.set_variable(0x368, 0x0830);
  // The panel only sends event 0x10390; it does not exchange the two variables itself, so the
  // texts below change only if the event is carried out.
  radn.click(Action::RadnSwap3);
  EXPECT_EQ(radn.text_now(Role::RadnRow3Left), "108.30");
  EXPECT_EQ(radn.text_now(Role::RadnRow3Right), "113.90");
}

TEST(RadioNavPanel, WithoutPowerSwapsOnlyClickKnobsDoNothingReadoutsAreEmpty) {
  CentrePedestal p(false);
  PanelGauge radn{p.panel, "RADN"};
  // A frequency that would read 113.90 with power, so the empty text below comes from the power
  // rule and not from a missing value.
  p.panel.pin(0x18, 0x1390);
  for (const Area& a : kAreas)
    for (const bool right : {false, true}) {
      if (a.swap && right) continue;
      const Clicks before = p.clicks();
      radn.click(a.action, right);
      // Swap buttons still give their quiet click without power, while knobs and ADF digits give
      // none.
      EXPECT_EQ(p.clicks() - before, (Clicks{a.swap ? 1u : 0u, 0, 0})) << static_cast<int>(a.action);
    }
  for (const Action a : {Action::RadnCourseDec, Action::RadnCourseInc}) {
    const Clicks before = p.clicks();
    radn.click(a);
    EXPECT_EQ(p.clicks() - before, Clicks{});
  }
  // Checked once after all the clicks: the loops above do not clear the events, so one sent by an
  // area would still be here.
  EXPECT_TRUE(p.panel.key_events().empty());
  const PanelGauge::Drawn d = radn.draw();
  for (const Role r : {Role::RadnRow1Left, Role::RadnRow1Right, Role::RadnRow3Left, Role::RadnRow4Right,
                       Role::RadnAdfWindow, Role::RadnCourseWindow})
    EXPECT_EQ(d.texts.at(r), "") << static_cast<int>(r);
}

}  // namespace
}  // namespace pellwick
