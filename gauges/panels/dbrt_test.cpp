// The display brightness panel worked by clicks: the brightness knobs within 35..100 without a
// sound, the selector, and the GPWS pushbutton's test and light.
#include "gauges/panels/dbrt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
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

// Clicks the panel's controls through its gauge and checks the state, the images and the sound
// requests that result. The fixture starts a panel with its DC ESS bus powered, and each test then
// writes the state it needs straight into the module. Most checks compare counters taken before
// and after a click. The GPWS test also needs time to pass, so it advances the panel frame by
// frame and collects the light's images.
struct Brightness {
  // Declared before the gauge, because members are built in order and the gauge is handed this
  // panel.
  Panel panel;
  PanelGauge dbrt{panel, "DBRT"};
  Brightness() {
    panel.switch_panel_lights(false);  // DC ESS powered from battery 1
    panel.advance(300ms);
  }
  Module& m() { return panel.module(); }
  StateStore& st() { return m().state; }
};

// Each case sets all four displays and checks all four, so a knob that reached a display it does
// not own would be caught.
TEST(DisplayBrightness, KnobsStepBy5Within35To100WithoutASound) {
  Brightness b;
  StateStore& s = b.st();
  struct Case {
    const char* name;
    Action knob;
    bool right;
    // The ECAM cases start the EWD and the SD apart: one stands at its limit and must stay while
    // the other still moves, as with 100 and 95 going up to 100 and 100.
    std::int32_t pfd, nd, ewd, sd;  // before
    std::int32_t pfd_after, nd_after, ewd_after, sd_after;
  };
  const Case cases[] = {
      {"PFD down", Action::DbrtPfdBrightness, false, 50, 50, 50, 50, 45, 50, 50, 50},
      {"PFD at 35 down", Action::DbrtPfdBrightness, false, 35, 50, 50, 50, 35, 50, 50, 50},
      {"PFD at 100 up", Action::DbrtPfdBrightness, true, 100, 50, 50, 50, 100, 50, 50, 50},
      {"ND up", Action::DbrtNdBrightness, true, 50, 95, 50, 50, 50, 100, 50, 50},
      {"ND at 40 down", Action::DbrtNdBrightness, false, 50, 40, 50, 50, 50, 35, 50, 50},
      {"ECAM up, each against its own top", Action::DbrtEcamBrightness, true, 50, 50, 100, 95, 50, 50, 100, 100},
      {"ECAM down, each against its own bottom", Action::DbrtEcamBrightness, false, 50, 50, 35, 60, 50, 50, 35, 55},
  };
  for (const Case& c : cases) {
    s.PFDLights = c.pfd, s.NDLights = c.nd, s.EWDLights = c.ewd, s.SDLights = c.sd;
    // Taken after the state is set and just before the click, so the comparison covers this click
    // alone.
    const Clicks before = Clicks::of(b.m());
    b.dbrt.click(c.knob, c.right);
    EXPECT_EQ(s.PFDLights, c.pfd_after) << c.name;
    EXPECT_EQ(s.NDLights, c.nd_after) << c.name;
    EXPECT_EQ(s.EWDLights, c.ewd_after) << c.name;
    EXPECT_EQ(s.SDLights, c.sd_after) << c.name;
    EXPECT_EQ(Clicks::of(b.m()), before) << c.name;
  }
  // Without power they step all the same.
  s.DCEssBus = false;
  s.PFDLights = 60;
  b.dbrt.click(Action::DbrtPfdBrightness, true);
  EXPECT_EQ(s.PFDLights, 65);
}

// Walks the selector from its start at 2 down to 0 and back up by one, with a push against each
// end.
TEST(DisplayBrightness, SelectorStepsWithinItsThreePositions) {
  Brightness b;
  EXPECT_EQ(b.m().panels.dbrt_selector, 2) << "it starts at 2";
  struct Step {
    Action area;
    std::int32_t after;
    std::uint32_t clicks;
  };
  // The steps build on each other: each starts where the one before left the selector, so their
  // order matters.
  const Step steps[] = {{Action::DbrtSelectorInc, 2, 0}, {Action::DbrtSelectorDec, 1, 1},
                        {Action::DbrtSelectorDec, 0, 1}, {Action::DbrtSelectorDec, 0, 0},
                        {Action::DbrtSelectorInc, 1, 1}};
  for (const Step& st : steps) {
    const Clicks before = Clicks::of(b.m());
    b.dbrt.click(st.area);
    EXPECT_EQ(b.m().panels.dbrt_selector, st.after);
    EXPECT_EQ(b.dbrt.image_now(Role::DbrtSelector), st.after);
    // Only the middle count may change, and by 0 when the selector is already at an end.
    EXPECT_EQ(Clicks::of(b.m()) - before, (Clicks{0, st.clicks, 0}));
  }
}

// Follows one test from the click to its end, with a second click in the middle that must change
// nothing.
TEST(DisplayBrightness, GpwsTestLightsBothLegendsFor16PreUpdatesAndCallsOutOnce) {
  Brightness b;
  Module& m = b.m();
  // No alert, so the light can only come from the test, and dark at the end means that the test is
  // over.
  m.systems.gpws_alert_code = 0;
  const std::uint32_t callouts = m.sound_requests.gpws_test;
  const Clicks clicks = Clicks::of(m);
  b.dbrt.click(Action::DbrtGpws);
  EXPECT_EQ(m.sound_requests.gpws_test, callouts + 1);
  // The click sets the counter to 0, which already differs from idle, so the light is on before
  // any frame has passed.
  EXPECT_EQ(b.dbrt.image_now(Role::DbrtGpwsLight), 3) << "lit from the click on";
  // The panel's pre-updates come one a frame; the sound step may lower the request meanwhile,
  // so a second test is seen by its counter staying put.
  std::vector<int> lit;
  // Twenty frames run past the end of the test, so the list shows the light going out as well as
  // staying lit.
  for (int frame = 0; frame < 20; ++frame) {
    b.panel.advance(55ms);
    lit.push_back(static_cast<int>(b.dbrt.image_now(Role::DbrtGpwsLight)));
    if (frame == 5) {
      // Read after the sixth frame, when the counter stands at 6; a restart would put it back to
      // 0.
      const std::int32_t counter = m.panels.dbrt_gpws_test_counter;
      const std::uint32_t requested = m.sound_requests.gpws_test;
      b.dbrt.click(Action::DbrtGpws);
      EXPECT_EQ(m.panels.dbrt_gpws_test_counter, counter) << "a click during the test does nothing";
      EXPECT_EQ(m.sound_requests.gpws_test, requested);
    }
  }
  // Sixteen lit frames for counts 1 to 16, then dark from the seventeenth, where the counter
  // returns to -1.
  const std::vector<int> want = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0};
  EXPECT_EQ(lit, want);
  EXPECT_EQ(m.panels.dbrt_gpws_test_counter, -1);
  EXPECT_EQ(Clicks::of(m), clicks) << "the pushbutton makes no click";
  // Over: a new test starts.
  b.dbrt.click(Action::DbrtGpws);
  EXPECT_EQ(m.panels.dbrt_gpws_test_counter, 0);
}

// Sets the alert, power, light test and test counter directly and reads the image, to show which
// of them wins.
TEST(DisplayBrightness, GpwsLightShowsTheAlertAndGoesDarkWithoutPower) {
  Brightness b;
  Module& m = b.m();
  StateStore& s = b.st();
  struct Case {
    const char* name;
    std::int32_t alert;
    bool powered, light_test, testing;
    int image;
  };
  // A running test wins over an alert, lost power darkens both, and the light test lights both
  // legends even without power.
  const Case cases[] = {
      {"no alert", 0, true, false, false, 0},      {"mode 1", 1, true, false, false, 1},
      {"mode 3", 3, true, false, false, 1},        {"mode 6", 6, true, false, false, 1},
      {"glide slope", 7, true, false, false, 2},   {"windshear is not shown", 8, true, false, false, 0},
      {"a test over an alert", 7, true, false, true, 3},
      {"no power", 3, false, false, false, 0},     {"no power while testing", 0, false, false, true, 0},
      {"light test", 0, true, true, false, 3},     {"light test without power", 0, false, true, false, 3},
  };
  for (const Case& c : cases) {
    m.systems.gpws_alert_code = c.alert;
    s.DCEssBus = c.powered;
    s.LightTest = c.light_test;
    // Any count other than -1 means a running test; 4 stands for one well under way.
    m.panels.dbrt_gpws_test_counter = c.testing ? 4 : -1;
    EXPECT_EQ(b.dbrt.image_now(Role::DbrtGpwsLight), c.image) << c.name;
  }
}

}  // namespace
}  // namespace pellwick
