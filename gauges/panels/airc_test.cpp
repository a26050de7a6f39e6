// The overhead air-conditioning panel worked by clicks: the guarded RAM AIR switch, the selectors
// at their ends, and the bleed and pack lights by APU and bleed supply.
#include "gauges/panels/airc.h"

#include <gtest/gtest.h>

#include <functional>

#include "gauges/panels/overhead_test_support.h"

namespace pellwick {
namespace {

using artwork::Action;
using artwork::Role;
using testing::Clicks;
using testing::Overhead;

// Clicks the panel's areas and compares state, pictures and sound counts with tables of expected
// values. The guarded switch is walked through a sequence in which each step starts from the
// position the last one left; the selectors and lights are set directly in the state before each
// check. Sounds are measured as differences between two readings, in the order quiet, normal,
// loud.
TEST(AircPanel, RamAirSwitchWorksOnlyUnderItsOpenGuard) {
  Overhead o("AIRC");
  o.power(false);  // needs no power
  ASSERT_EQ(o.s().airc_ram_air_pos, 0);
  struct Step {
    bool right;
    int value;
    Clicks sound;
  };
  // The order matters: the steps run 0, 1, 3, 2, 2, so the last left click meets a closed guard
  // over a switch that is on and must not turn it off.
  const Step steps[] = {
      {false, 0, {}},         // the guard closed: nothing, no sound
      {true, 1, {1, 0, 0}},   // the guard lifted
      {false, 3, {1, 0, 0}},  // the switch on under it
      {true, 2, {1, 0, 0}},   // the guard closed over the switch on
      {false, 2, {}},         // closed again: nothing
  };
  for (const Step& step : steps) {
    const Clicks clicks = o.clicks();
    o.gauge.click(Action::AircRamAir, step.right);
    EXPECT_EQ(o.s().airc_ram_air_pos, step.value);
    // With the bus dead, position 3 draws 1 and position 2 draws 0, though the state still holds
    // the switch bit.
    EXPECT_EQ(o.image(Role::AircRamAir), step.value & 1) << "the guard alone: no ON lit without power";
    EXPECT_EQ(o.clicks() - clicks, step.sound);
  }
  // With power the ON legend lights over the switch on; under the light test whatever it is.
  o.power(true);
  // The steps left the position at 2, guard closed and switch on, so restoring power alone brings
  // up the legend.
  EXPECT_EQ(o.image(Role::AircRamAir), 2);
  // Guard open and switch off: the bus alone leaves the legend dark, so the 3 expected below can
  // come only from the light test.
  o.s().airc_ram_air_pos = 1;
  EXPECT_EQ(o.image(Role::AircRamAir), 1);
  o.s().LightTest = true;
  EXPECT_EQ(o.image(Role::AircRamAir), 3);
}

TEST(AircPanel, SelectorsStepWithinTheirRangesAndClickOnlyWhenTheyMove) {
  Overhead o("AIRC");
  // The pointer to member names the state field behind each selector, so one loop can set and read
  // all five.
  struct Case {
    Action action;
    std::int32_t StateStore::*value;
    Role image;
    int high;
  };
  // The upper limits are written out because the panel's own constants are private to its source
  // file. A changed range has to be changed here too.
  const Case cases[] = {
      {Action::AircXbleed, &StateStore::airc_xbleed_pos, Role::AircXbleed, 2},
      {Action::AircPackFlow, &StateStore::airc_pack_pos, Role::AircPackFlow, 2},
      {Action::AircCkptTemp, &StateStore::airc_ctmp_pos, Role::AircCkptTemp, 6},
      {Action::AircFwdTemp, &StateStore::airc_ftmp_pos, Role::AircFwdTemp, 6},
      {Action::AircAftTemp, &StateStore::airc_atmp_pos, Role::AircAftTemp, 6},
  };
  for (const Case& c : cases) {
    const int name = static_cast<int>(c.action);
    // Starting at the top makes the first right click a refused one; the left click that follows
    // must move exactly one step, for instance 6 to 5.
    o.s().*c.value = c.high;
    Clicks clicks = o.clicks();
    o.gauge.click(c.action, true);
    EXPECT_EQ(o.s().*c.value, c.high) << name << ": at the top, a right click";
    EXPECT_EQ(o.clicks() - clicks, Clicks{}) << name;
    o.gauge.click(c.action);
    EXPECT_EQ(o.s().*c.value, c.high - 1) << name << ": a left click turns down";
    EXPECT_EQ(o.image(c.image), c.high - 1) << name;
    // The count spans both clicks since the reading was taken, so one quiet click proves that the
    // refused one was silent.
    EXPECT_EQ(o.clicks() - clicks, (Clicks{1, 0, 0})) << name;
    o.s().*c.value = 0;
    // A fresh reading for the bottom end, where the left click is refused and the right click
    // moves 0 to 1, again one sound in all.
    clicks = o.clicks();
    o.gauge.click(c.action);
    EXPECT_EQ(o.s().*c.value, 0) << name << ": at the bottom, a left click";
    o.gauge.click(c.action, true);
    EXPECT_EQ(o.s().*c.value, 1) << name;
    EXPECT_EQ(o.clicks() - clicks, (Clicks{1, 0, 0})) << name;
  }
}

// Checks each light against the switch and the supply behind it. Expected pictures are -1 for
// nothing drawn, 0 dark, 1 the lower legend, 2 the upper one and 3 the light test.
TEST(AircPanel, BleedPackAndHotAirLights) {
  Overhead o("AIRC");
  struct Case {
    const char* name;
    std::function<void(StateStore&)> set;
    Role light;
    int image;
  };
  // The pack cases that expect OFF or FAULT give the opposite bleed side the opposite value, so a
  // light reading the wrong side would fail.
  const Case cases[] = {
      {"PACK 1 unpowered: nothing", [](StateStore& s) { s.DCEssBus = false, s.airc_pack1 = true; }, Role::AircPack1Light,
       -1},
      {"PACK 1 unpowered under the light test: nothing",
       [](StateStore& s) { s.DCEssBus = false, s.LightTest = true; }, Role::AircPack1Light, -1},
      {"PACK 2 unpowered: dark", [](StateStore& s) { s.DCEssBus = false, s.airc_pack2 = true; }, Role::AircPack2Light, 0},
      {"PACK 1 running: dark", [](StateStore& s) { s.airc_pack1 = false, s.BleedL = true; }, Role::AircPack1Light, 0},
      {"PACK 1 off, bleed supplied: OFF", [](StateStore& s) { s.airc_pack1 = true, s.BleedL = true, s.BleedR = false; },
       Role::AircPack1Light, 1},
      {"PACK 1 off, no bleed: FAULT", [](StateStore& s) { s.airc_pack1 = true, s.BleedL = false, s.BleedR = true; },
       Role::AircPack1Light, 2},
      {"PACK 2 off, right bleed: OFF", [](StateStore& s) { s.airc_pack2 = true, s.BleedR = true, s.BleedL = false; },
       Role::AircPack2Light, 1},
      {"PACK 2 off, no right bleed: FAULT", [](StateStore& s) { s.airc_pack2 = true, s.BleedR = false, s.BleedL = true; },
       Role::AircPack2Light, 2},
      {"PACK 2 under the light test", [](StateStore& s) { s.LightTest = true; }, Role::AircPack2Light, 3},
      {"APU BLEED on with the APU: ON", [](StateStore& s) { s.airc_apubleed = true, s.APUAvail = true; },
       Role::AircApuBleedLight, 1},
      {"APU BLEED on without the APU: FAULT", [](StateStore& s) { s.airc_apubleed = true, s.APUAvail = false; },
       Role::AircApuBleedLight, 2},
      {"APU BLEED off: dark", [](StateStore& s) { s.airc_apubleed = false, s.APUAvail = true; }, Role::AircApuBleedLight,
       0},
      {"ENG 1 BLEED off: OFF", [](StateStore& s) { s.airc_bleed1 = false; }, Role::AircBleed1Light, 1},
      {"ENG 2 BLEED on: dark", [](StateStore& s) { s.airc_bleed2 = true; }, Role::AircBleed2Light, 0},
      {"HOT AIR off: OFF", [](StateStore& s) { s.airc_hotair_pos = false; }, Role::AircHotAirLight, 1},
  };
  for (const Case& c : cases) {
    StateStore& s = o.s();
    // Earlier cases change the bus and the light test, so both are put back before the case
    // applies its own settings. The switch and supply flags are not put back and carry over from
    // case to case, so a new case should set those it depends on.
    s.DCEssBus = true, s.LightTest = false;
    c.set(s);
    EXPECT_EQ(o.image(c.light), c.image) << c.name;
  }
}

TEST(AircPanel, ButtonsToggleWithoutPower) {
  Overhead o("AIRC");
  o.power(false);
  // The expected sound is one normal click, where the selectors and the guarded switch make a
  // quiet one.
  o.expect_each_toggles({{Action::AircBleed1, &StateStore::airc_bleed1}, {Action::AircBleed2, &StateStore::airc_bleed2},
                         {Action::AircApuBleed, &StateStore::airc_apubleed}, {Action::AircPack1, &StateStore::airc_pack1},
                         {Action::AircPack2, &StateStore::airc_pack2}, {Action::AircHotAir, &StateStore::airc_hotair_pos}},
                        Clicks{0, 1, 0});
}

}  // namespace
}  // namespace pellwick
