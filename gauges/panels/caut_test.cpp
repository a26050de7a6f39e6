// The master warning and caution lights and the NAV/GPS pushbutton: what they show by power,
// the light test and their values, the gated clicks, and the master caution the fly-by-wire's
// speed protection raises.
#include "gauges/panels/caut.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "gauges/module/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/testing/panel.h"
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

// Most tests set the state flags by hand and compare images, sounds and events without advancing
// the simulator in between, so each row of a table stands for itself. Both gauges sit on one panel
// and read one module's state. The last test works the other way: it pins the stall warning, lets
// simulated time pass until the systems raise the caution, and only then clicks.
constexpr std::int32_t kNavGpsSwitch = 0x10347, kGpsDrives = 0x350;

// The panel must stay the first member: members are initialised in the order they are declared,
// and both gauges are built from it.
struct Glareshield {
  Panel panel;
  PanelGauge caut{panel, "CAUT"};
  PanelGauge ngps{panel, "NGPS"};
  Glareshield() {
    panel.advance(110ms);
    // Drops the events sent during the first 110 ms, so that a test counts only those of its own
    // clicks.
    panel.clear_key_events();
  }
  Module& m() { return panel.module(); }
  StateStore& st() { return m().state; }
};

TEST(MasterLights, LitByTheLightTestOrWhilePoweredAndRaised) {
  Glareshield g;
  struct Case {
    bool test, powered, warning, caution;
    double warning_image, caution_image;
  };
  // Test, power, warning, caution, then the two images. The fourth row has both flags raised
  // without power and stays dark; the last two show that the test lights both lamps whatever is
  // raised.
  const Case cases[] = {
      {false, true, true, false, 1, 0},   {false, true, false, true, 0, 1},  {false, true, false, false, 0, 0},
      {false, false, true, true, 0, 0},   {true, false, false, false, 1, 1}, {true, true, false, true, 1, 1},
  };
  for (const Case& c : cases) {
    g.st().LightTest = c.test;
    g.st().DCEssBus = c.powered;
    g.st().Warning = c.warning;
    g.st().Caution = c.caution;
    // The four flags as digits name the failing row: 0110 is no test, powered, warning raised,
    // caution not.
    const std::string name = std::to_string(c.test) + std::to_string(c.powered) + std::to_string(c.warning) +
                             std::to_string(c.caution);
    EXPECT_EQ(g.caut.image_now(Role::CautWarningLight), c.warning_image) << name;
    EXPECT_EQ(g.caut.image_now(Role::CautCautionLight), c.caution_image) << name;
  }
}

TEST(MasterLights, ClickResetsOnlyWithPowerAndAlwaysSounds) {
  Glareshield g;
  struct Case {
    Action light;
    // A pointer to member lets one loop check either flag of the store, whichever the clicked
    // light owns.
    bool StateStore::*value;
  };
  for (const Case c : {Case{Action::CautMasterWarning, &StateStore::Warning},
                       Case{Action::CautMasterCaution, &StateStore::Caution}}) {
    for (const bool powered : {false, true}) {
      g.st().DCEssBus = powered;
      // Both are raised again on each pass, since the powered click clears one of them.
      g.st().Warning = g.st().Caution = true;
      const Clicks before = Clicks::of(g.m());
      g.caut.click(c.light);
      // Without power the flag must still be true and with power false, which is the opposite of
      // `powered` in both passes.
      EXPECT_EQ(g.st().*c.value, !powered) << powered;
      EXPECT_EQ(Clicks::of(g.m()) - before, (Clicks{1, 0, 0})) << powered;
      // The other light is left alone.
      EXPECT_TRUE(c.value == &StateStore::Warning ? g.st().Caution : g.st().Warning);
    }
  }
}

TEST(NavGps, LightByTestPowerAndTheGpsDrivingTheNavigation) {
  Glareshield g;
  struct Case {
    bool test, powered;
    double gps;
    double image;
  };
  // Test, power, variable, then the image. The first row shows that the test wins over missing
  // power, the third that a variable of 1 does not, and the last that a value other than 0 and 1
  // still counts as GPS.
  const Case cases[] = {{true, false, 0, 2}, {true, true, 1, 2}, {false, false, 1, -1},
                        {false, true, 0, 0}, {false, true, 1, 1}, {false, true, -3, 1}};
  for (const Case& c : cases) {
    g.st().LightTest = c.test;
    g.st().DCEssBus = c.powered;
    g.panel.pin(kGpsDrives, c.gps);
    EXPECT_EQ(g.ngps.image_now(Role::NgpsLight), c.image) << c.test << c.powered << c.gps;
  }
}

TEST(NavGps, ButtonSendsTheSwitchEventOnlyWithPower) {
  Glareshield g;
  for (const bool powered : {false, true}) {
    g.panel.clear_key_events();
    g.st().DCEssBus = powered;
    const Clicks before = Clicks::of(g.m());
    g.ngps.click(Action::NgpsButton);
    // Counts only the switch event: one with power, none without, while the click below sounds in
    // both cases.
    EXPECT_EQ(testing::events(g.panel, kNavGpsSwitch).size(), powered ? 1u : 0u);
    EXPECT_EQ(Clicks::of(g.m()) - before, (Clicks{1, 0, 0}));
  }
}

// The speed protection of the fly-by-wire trips at the stall warning in the air and raises the
// master caution, which the panel then shows lit; a click resets it only with power.
TEST(MasterLights, SpeedProtectionRaisesTheMasterCaution) {
  testkit::TempFolder folder{"caut"};
  testkit::write_file(folder / "air.scn", "start air 51 0 10000 0 250\nengines running\n");
  Panel panel(PanelSetup{.scenario = folder / "air.scn"});
  PanelGauge caut{panel, "CAUT"};
  Module& m = panel.module();
  m.options.FBW = true;
  m.state.elec_bat_switch_1_pos = true;
  m.state.Caution = false;
  panel.pin(0x43, 1);  // the stall warning
  // At most 40 steps of 55 ms, 2.2 s in all. The loop ends as soon as the caution is raised, and
  // the assertion after it stops the test if it never was.
  for (int i = 0; i < 40 && !m.state.Caution; ++i) panel.advance(55ms);
  ASSERT_TRUE(m.state.Caution);
  // The protection no longer trips: the caution stays raised until reset.
  panel.pin(0x43, 0);
  panel.pin(0x15D, 16384);
  // Gives the systems time to run with the warning gone: a caution that merely followed its cause
  // would go out here.
  panel.advance(250ms);
  EXPECT_EQ(caut.draw().images.at(Role::CautCautionLight), 1);

  // The bus is cut by hand right before the click, with no time advanced in between in which the
  // systems could work it out again.
  m.state.DCEssBus = false;
  caut.click(Action::CautMasterCaution);
  EXPECT_TRUE(m.state.Caution);
  m.state.DCEssBus = true;
  caut.click(Action::CautMasterCaution);
  EXPECT_FALSE(m.state.Caution);
  EXPECT_EQ(caut.draw().images.at(Role::CautCautionLight), 0);
}

}  // namespace
}  // namespace pellwick
