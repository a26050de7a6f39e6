// The overhead electrical panel worked by clicks: which pushbuttons need power, what each light
// shows by switch, generator speed, APU and ground power, and the battery voltage readouts.
#include "gauges/panels/elec.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "gauges/panels/overhead_test_support.h"

namespace pellwick {
namespace {

using artwork::Action;
using artwork::Role;
using testing::Clicks;
using testing::Overhead;

// Each test works the ELEC gauge through an Overhead and checks the result against the shared
// StateStore. The first test changes the switches by clicks and watches the stored value and the
// click counts. The second writes switches and supplies straight into the store, pins the engine
// speeds and reads the light images. The third reads the voltage texts, first on demand and then
// from a drawn frame. Rows of a table run in order on one panel, so a field that a row does not
// set keeps what an earlier row left in it.
constexpr std::int32_t kEngine1 = 0x270, kEngine2 = 0x283;

TEST(ElecPanel, GatedButtonsClickWithoutPowerAndActOnlyWithIt) {
  Overhead o("ELEC");
  struct Case {
    Action action;
    // A pointer to member, so one loop can read the field behind each button and catch a click
    // wired to the wrong switch.
    bool StateStore::*value;
    // False for the batteries, whose click handlers pass Power::None: they must toggle in both
    // passes.
    bool gated;
  };
  const Case cases[] = {
      {Action::ElecBat1, &StateStore::elec_bat_switch_1_pos, false},
      {Action::ElecBat2, &StateStore::elec_bat_switch_2_pos, false},
      {Action::ElecGen1, &StateStore::elec_gen1_pos, true},
      {Action::ElecGen2, &StateStore::elec_gen2_pos, true},
      {Action::ElecApuGen, &StateStore::elec_apu_pos, true},
      {Action::ElecExtPwr, &StateStore::elec_gpu_pos, true},
      {Action::ElecBusTie, &StateStore::elec_bus_tie_pos, true},
      {Action::ElecAcEssFeed, &StateStore::elec_ess_pos, true},
      {Action::ElecGalley, &StateStore::elec_galley_pos, true},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(static_cast<int>(c.action));
    // A battery flips in both passes and ends where it began; a gated switch flips only in the
    // second.
    for (const bool powered : {false, true}) {
      o.power(powered);
      // Read again in each pass, since the pass before may have flipped the switch.
      const bool before = o.s().*c.value;
      const Clicks clicks = o.clicks();
      o.gauge.click(c.action);
      // The middle count is the normal click. It must rise by one even when the toggle is refused
      // for lack of power.
      EXPECT_EQ(o.clicks() - clicks, (Clicks{0, 1, 0})) << name << " powered " << powered;
      // For a gated switch that starts false, the unpowered click leaves false and the powered one
      // gives true.
      EXPECT_EQ(o.s().*c.value, (powered || !c.gated) ? !before : before) << name << " powered " << powered;
    }
  }
}

TEST(ElecPanel, LightsFollowSwitchesGeneratorsApuAndGroundPower) {
  Overhead o("ELEC");
  struct Case {
    const char* name;
    // Runs after the common reset in the loop, so a row may cut the power or switch on the light
    // test for itself.
    std::function<void(StateStore&)> set;
    // Engine speeds in percent. 9.9 and 10 sit on either side of the generator limit, and since
    // the comparison is a strict less-than, exactly 10 already counts as fast enough.
    double engine1, engine2;
    Role light;
    // 0 is dark, 1 the lower legend, 2 the upper legend and 3 both.
    int image;
  };
  // The generator rows often give the other engine a speed with the opposite outcome: GEN 1 with
  // engine 1 at 10 and engine 2 at 0 expects 0, and would show 2 if it read engine 2.
  const Case cases[] = {
      {"BAT 1 off: OFF", [](StateStore& s) { s.elec_bat_switch_1_pos = false; }, 50, 50, Role::ElecBat1Light, 1},
      {"BAT 2 on: dark", [](StateStore& s) { s.elec_bat_switch_2_pos = true; }, 50, 50, Role::ElecBat2Light, 0},
      {"GEN 1 off: OFF", [](StateStore& s) { s.elec_gen1_pos = false; }, 50, 50, Role::ElecGen1Light, 1},
      {"GEN 1 on, engine 1 at 9.9: FAULT", [](StateStore& s) { s.elec_gen1_pos = true; }, 9.9, 50,
       Role::ElecGen1Light, 2},
      {"GEN 1 on, engine 1 at 10: dark", [](StateStore& s) { s.elec_gen1_pos = true; }, 10, 0, Role::ElecGen1Light, 0},
      {"GEN 2 on, engine 2 at 0: FAULT", [](StateStore& s) { s.elec_gen2_pos = true; }, 50, 0, Role::ElecGen2Light, 2},
      {"GEN 2 on, engine 2 at 60: dark", [](StateStore& s) { s.elec_gen2_pos = true; }, 0, 60, Role::ElecGen2Light, 0},
      {"APU GEN off with the APU: OFF", [](StateStore& s) { s.APUAvail = true, s.elec_apu_pos = false; }, 0, 0,
       Role::ElecApuGenLight, 1},
      {"APU GEN on with the APU: dark", [](StateStore& s) { s.APUAvail = true, s.elec_apu_pos = true; }, 0, 0,
       Role::ElecApuGenLight, 0},
      {"APU GEN on, the APU off: dark (no fault in a flight without the APU)",
       [](StateStore& s) { s.APUAvail = false, s.elec_apu_pos = true, s.lovh_apu_master_pos = 0, s.APUStatus = 0; }, 0,
       0, Role::ElecApuGenLight, 0},
      {"APU GEN on, the APU starting: dark",
       [](StateStore& s) { s.APUAvail = false, s.elec_apu_pos = true, s.lovh_apu_master_pos = 1, s.APUStatus = 1; }, 0,
       0, Role::ElecApuGenLight, 0},
      {"APU GEN on, the APU running but not available: FAULT",
       [](StateStore& s) { s.APUAvail = false, s.elec_apu_pos = true, s.lovh_apu_master_pos = 1, s.APUStatus = 2; }, 0,
       0, Role::ElecApuGenLight, 2},
      {"APU GEN off without the APU: dark", [](StateStore& s) { s.APUAvail = false, s.elec_apu_pos = false; }, 0, 0,
       Role::ElecApuGenLight, 0},
      {"EXT PWR off with ground power: AVAIL", [](StateStore& s) { s.GPUAvail = true, s.elec_gpu_pos = false; }, 0,
       0, Role::ElecExtPwrLight, 2},
      {"EXT PWR on with ground power: AVAIL and ON", [](StateStore& s) { s.GPUAvail = true, s.elec_gpu_pos = true; },
       0, 0, Role::ElecExtPwrLight, 3},
      {"EXT PWR on without ground power: dark", [](StateStore& s) { s.GPUAvail = false, s.elec_gpu_pos = true; }, 0,
       0, Role::ElecExtPwrLight, 0},
      {"BUS TIE off: OFF", [](StateStore& s) { s.elec_bus_tie_pos = false; }, 0, 0, Role::ElecBusTieLight, 1},
      {"BUS TIE on: dark", [](StateStore& s) { s.elec_bus_tie_pos = true; }, 0, 0, Role::ElecBusTieLight, 0},
      {"BUS TIE on, unpowered, light test: OFF", [](StateStore& s) { s.elec_bus_tie_pos = true, s.DCEssBus = false, s.LightTest = true; },
       0, 0, Role::ElecBusTieLight, 1},
      {"BUS TIE off, unpowered: OFF still", [](StateStore& s) { s.elec_bus_tie_pos = false, s.DCEssBus = false; }, 0, 0,
       Role::ElecBusTieLight, 1},
      {"AC ESS FEED on: ALTN", [](StateStore& s) { s.elec_ess_pos = true; }, 0, 0, Role::ElecAcEssFeedLight, 1},
      {"AC ESS FEED off: dark", [](StateStore& s) { s.elec_ess_pos = false; }, 0, 0, Role::ElecAcEssFeedLight, 0},
      {"GALLEY off: OFF", [](StateStore& s) { s.elec_galley_pos = false; }, 0, 0, Role::ElecGalleyLight, 1},
      {"GEN 1 off unpowered: dark", [](StateStore& s) { s.elec_gen1_pos = false, s.DCEssBus = false; }, 50, 50,
       Role::ElecGen1Light, 0},
      {"GALLEY on under the light test: both", [](StateStore& s) { s.elec_galley_pos = true, s.LightTest = true; }, 0, 0,
       Role::ElecGalleyLight, 3},
  };
  for (const Case& c : cases) {
    StateStore& s = o.s();
    // Must come before the row's own settings: it undoes a power cut or light test left by the row
    // before, and placed after them it would wipe out what the row asks for.
    s.DCEssBus = true, s.LightTest = false;
    c.set(s);
    // Both speeds are pinned for every row, so no generator light depends on a speed left by an
    // earlier row.
    o.panel.pin(kEngine1, c.engine1);
    o.panel.pin(kEngine2, c.engine2);
    EXPECT_EQ(o.image(c.light), c.image) << c.name;
  }
}

TEST(ElecPanel, BatteryReadoutsShowTheirSwitchesWithPowerAndNothingWithout) {
  Overhead o("ELEC");
  StateStore& s = o.s();
  // The two switches differ, so readouts wired to each other's battery would fail.
  s.elec_bat_switch_1_pos = true, s.elec_bat_switch_2_pos = false;
  o.power(true);
  EXPECT_EQ(o.gauge.text_now(Role::ElecBat1Volts), "28.0");
  EXPECT_EQ(o.gauge.text_now(Role::ElecBat2Volts), "00.0");
  // Battery 1's switch is still on here, so its empty text shows that the bus is tested before the
  // switch.
  o.power(false);
  EXPECT_EQ(o.gauge.text_now(Role::ElecBat1Volts), "");
  EXPECT_EQ(o.gauge.text_now(Role::ElecBat2Volts), "");
  // Drawn as the frame asks: battery 1 on keeps DC ESS up, battery 2 clicked on shows 28.0.
  o.gauge.click(Action::ElecBat2);
  // Time has to pass before the draw: the bus was dead for the checks above, and both texts stay
  // empty until DCEssBus is true again.
  o.panel.advance(std::chrono::milliseconds(300));
  const auto drawn = o.gauge.draw();
  EXPECT_EQ(drawn.texts.at(Role::ElecBat1Volts), "28.0");
  EXPECT_EQ(drawn.texts.at(Role::ElecBat2Volts), "28.0");
}

}  // namespace
}  // namespace pellwick
