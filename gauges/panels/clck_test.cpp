// The clock and the chronometer: the time of day, the chrono button's cycle on both gauges,
// the count over an hour on the simulator's clock, held while stopped, and its readout and
// seconds needle.
#include "gauges/panels/clck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "gauges/module/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/testing/panel.h"
#include "sim/panels.h"
#include "testkit/testkit.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using artwork::Action;
using artwork::Role;
using testing::Clicks;
using testing::Panel;
using testing::PanelGauge;
using testing::PanelSetup;

TEST(Clock, ShowsTheSimulatorsTimeOfDay) {
  testkit::TempFolder folder{"clck"};
  testkit::write_file(folder / "noon.scn", "start air 51 0 3000 0 200\ntime 2026-06-01T12:34:56\n");
  Panel panel(PanelSetup{.scenario = folder / "noon.scn"});
  PanelGauge clck{panel, "CLCK"};
  EXPECT_EQ(clck.draw().texts.at(Role::ClckClockWindow), "12:34:56");
  const std::pair<double, std::string> cases[] = {{0, "00:00:00"}, {7.9, "07:07:07"}, {23.5, "23:23:23"}};
  for (const auto& [value, text] : cases) {
    for (const std::int32_t var : {0x06, 0x07, 0x05}) panel.pin(var, value);
    EXPECT_EQ(clck.text_now(Role::ClckClockWindow), text) << value;
  }
}

// The chronometer starts reset: the clock runs and it counts nothing until its button starts it.
TEST(Chronometer, StartsResetAndCountsNothingUntilStarted) {
  Panel panel;
  panel.advance(std::chrono::seconds(5));
  EXPECT_EQ(panel.module().state.clck_timer, 2);
  EXPECT_EQ(panel.module().state.clck_oldsecond, -1);
  EXPECT_EQ(panel.module().state.clck_seconds, 0);
}

TEST(Chronometer, ButtonsCycleResetRunStop) {
  Panel panel;
  Module& m = panel.module();
  StateStore& s = m.state;
  panel.pin(0x05, 17);
  s.DCEssBus = false;  // the button needs no power
  struct Step {
    const char* gauge;
    Action button;
    std::int32_t timer_before, seconds_before;
    std::int32_t timer, seconds, oldsecond;
  };
  const Step steps[] = {
      {"CHRO", Action::ChronoButton, 2, 99, 1, 0, 17},   // reset -> run from the second now
      {"CLCK", Action::ChronoButton, 1, 65, 0, 65, -1},  // run -> stopped, the time kept
      {"CHRO", Action::ChronoButton, 0, 65, 2, 0, -1},   // stopped -> reset
      {"CLCK", Action::ChronoButton, 2, 0, 1, 0, 17},
  };
  for (const Step& step : steps) {
    s.clck_timer = step.timer_before;
    s.clck_seconds = step.seconds_before;
    s.clck_oldsecond = 3;
    const Clicks before = Clicks::of(m);
    PanelGauge(panel, step.gauge).click(step.button);
    EXPECT_EQ(s.clck_timer, step.timer) << step.gauge << step.timer_before;
    EXPECT_EQ(s.clck_seconds, step.seconds) << step.gauge << step.timer_before;
    EXPECT_EQ(s.clck_oldsecond, step.oldsecond) << step.gauge << step.timer_before;
    EXPECT_EQ(Clicks::of(m) - before, (Clicks{0, 1, 0}));
  }
}

TEST(Chronometer, ReadoutAndSecondsNeedle) {
  Panel panel;
  PanelGauge clck{panel, "CLCK"};
  struct Case {
    std::int32_t seconds;
    std::string text;
    double needle;
  };
  const Case cases[] = {{3725, "01:02", 5}, {0, "00:00", 0}, {59, "00:00", 59}, {60, "00:01", 0},
                        {3599, "00:59", 59}, {86399, "23:59", 59}, {360000, "100:0", 0}};
  for (const Case& c : cases) {
    panel.module().state.clck_seconds = c.seconds;
    EXPECT_EQ(clck.text_now(Role::ClckChronoWindow), c.text) << c.seconds;
    EXPECT_EQ(clck.image_now(Role::ClckChronoNeedle), c.needle) << c.seconds;
  }
}

// Reset, run for 3725 seconds of the simulator's clock and stop: 01:02 and the needle at 5 s,
// drawn at 30 degrees; stopped, the count stays while the clock runs on. The main panel holds
// the clock and the system gauge only, so the hour's frames pass quickly; the displays stand
// in a window that stays closed.
TEST(Chronometer, CountsTheSimulatorsSecondsWhileRunning) {
  testkit::TempFolder folder{"clck"};
  std::string config = "[Window00]\nident=0\nsize=200,200\ngauge00=CLCK,0,0,123,123\ngauge01=MSYS,190,190,10,10\n"
                       "[Window01]\nident=50\nsize=400,400\nvisible=0\n";
  const char* displays[] = {"PFD", "PFDZ", "ND", "NDZ", "EWD", "EWDZ", "SD", "SDZ"};
  for (int i = 0; i < 8; ++i)
    config += "gauge0" + std::to_string(i) + "=" + displays[i] + ",0,0,200,200\n";
  testkit::write_file(folder / "panel.cfg", config);
  Panel panel(PanelSetup{.panel_config = folder / "panel.cfg"});
  PanelGauge clck{panel, "CLCK"};
  StateStore& s = panel.module().state;
  panel.module().options.FBW = false;
  panel.advance(110ms);
  ASSERT_EQ(s.clck_timer, 2);  // reset at the start
  clck.click(Action::ChronoButton);
  ASSERT_EQ(s.clck_timer, 1);
  // The systems' clock step sees each second at its next 250 ms tick.
  panel.advance(3725s + 250ms);
  clck.click(Action::ChronoButton);
  EXPECT_EQ(s.clck_timer, 0);
  EXPECT_EQ(s.clck_seconds, 3725);
  const auto shown = clck.draw();
  EXPECT_EQ(shown.texts.at(Role::ClckChronoWindow), "01:02");
  const platform::fsapi::ElementHeader* needle = clck.element(Role::ClckChronoNeedle);
  for (const simhost::DrawnElement& d : *panel.sim().panels()->drawn("CLCK"))
    if (d.element == needle) {
      EXPECT_EQ(d.value, 5);
      EXPECT_NEAR(d.angle, 30, 1e-9);
    }
  panel.advance(10s);
  EXPECT_EQ(s.clck_seconds, 3725);
  EXPECT_EQ(clck.text_now(Role::ClckChronoWindow), "01:02");
}

}  // namespace
}  // namespace pellwick
