// The lower overhead panel worked by clicks: the ditching guard, the cabin signs' chimes, the
// APU buttons, the spring-loaded switch's return, anti-ice and window heat lights, and the
// exterior light switches following the simulator's lights.
#include "gauges/panels/lovh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "gauges/panels/overhead_test_support.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using artwork::Action;
using artwork::Role;
using testing::Clicks;
using testing::Overhead;
using Events = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Works the guard and the switch by the two mouse buttons, then checks that ON needs the switch
// and power, or the light test alone.
TEST(LovhPanel, DitchingSwitchWorksOnlyUnderTheLiftedGuard) {
  Overhead o("LOVH");
  StateStore& s = o.s();
  // True is the closed guard, so the first left click has to be refused.
  s.lovh_ditch_guard_pos = true, s.lovh_ditch_pos = false;
  Clicks clicks = o.clicks();
  o.gauge.click(Action::LovhDitching);
  EXPECT_FALSE(s.lovh_ditch_pos) << "a left click on the closed guard";
  // A refused click is silent as well.
  EXPECT_EQ(o.clicks() - clicks, Clicks{});
  EXPECT_EQ(o.image(Role::LovhDitchGuard), 0);
  // The second argument makes it a right click, which works the guard and not the switch.
  o.gauge.click(Action::LovhDitching, true);
  EXPECT_FALSE(s.lovh_ditch_guard_pos);
  EXPECT_EQ(o.image(Role::LovhDitchGuard), 1) << "lifted";
  // The guard gives a normal click and the switch a quiet one, so the running total separates the
  // two.
  EXPECT_EQ(o.clicks() - clicks, (Clicks{0, 1, 0}));
  // The lifted guard alone lights nothing, because the switch is still off.
  EXPECT_EQ(o.image(Role::LovhDitchLight), -1);
  o.gauge.click(Action::LovhDitching);
  EXPECT_TRUE(s.lovh_ditch_pos);
  EXPECT_EQ(o.clicks() - clicks, (Clicks{1, 1, 0}));
  EXPECT_EQ(o.image(Role::LovhDitchLight), 0) << "ON shown";
  o.power(false);
  EXPECT_EQ(o.image(Role::LovhDitchLight), -1) << "ON dark without power";
  s.LightTest = true;
  // With the switch off and the power gone, only the light test can light the legend.
  s.lovh_ditch_pos = false;
  EXPECT_EQ(o.image(Role::LovhDitchLight), 0) << "the light test";
}

// Runs both signs through the same climb and descent, including one click past each end.
TEST(LovhPanel, CabinSignsChimeBetweenOffAndOnEitherWay) {
  struct Sign {
    const char* name;
    Action up, down;
    std::int32_t StateStore::*position;
    bool StateStore::*on;
    Role image;
  };
  const Sign signs[] = {
      {"NO SMOKING", Action::LovhNoSmokingInc, Action::LovhNoSmokingDec, &StateStore::lovh_nosmoking_pos,
       &StateStore::NoSmoking, Role::LovhNoSmoking},
      {"SEAT BELTS", Action::LovhSeatBeltsInc, Action::LovhSeatBeltsDec, &StateStore::lovh_seatbelts_pos,
       &StateStore::SeatBelts, Role::LovhSeatBelts},
  };
  Overhead o("LOVH");
  StateStore& s = o.s();
  for (const Sign& sign : signs) {
    s.*sign.position = 0;
    s.*sign.on = false;
    // The dings and clicks are running totals since the sign's first step, not amounts for each
    // step.
    struct Step {
      bool up;
      int position, dings, clicks;
      bool on;
    };
    // The first step chimes on 0 to 1 and the second only clicks, so the totals after it are one
    // ding and two clicks. On the way down the chime comes at 1 to 0, as the second ding and the
    // fourth click.
    const Step steps[] = {
        {true, 1, 1, 1, true},  {true, 2, 1, 2, true},  {true, 2, 1, 2, true},    // 0 -> 2, then the end
        {false, 1, 1, 3, true}, {false, 0, 2, 4, false}, {false, 0, 2, 4, false},  // back to 0, then the end
    };
    // Taken anew for each sign, so that the second does not inherit the first one's totals.
    const std::uint32_t dings = o.m().sound_requests.ding;
    const Clicks clicks = o.clicks();
    for (const Step& step : steps) {
      o.gauge.click(step.up ? sign.up : sign.down);
      EXPECT_EQ(s.*sign.position, step.position) << sign.name;
      // The image number equals the position.
      EXPECT_EQ(o.image(sign.image), step.position) << sign.name;
      EXPECT_EQ(o.m().sound_requests.ding - dings, static_cast<std::uint32_t>(step.dings)) << sign.name;
      EXPECT_EQ((o.clicks() - clicks).normal, static_cast<std::uint32_t>(step.clicks)) << sign.name;
      // The sign stays on at both 1 and 2 and goes off only on reaching 0.
      EXPECT_EQ(s.*sign.on, step.on) << sign.name;
    }
  }
}

// Follows START from a refused press through ON and AVAIL to the light test, switching the power
// on halfway.
TEST(LovhPanel, ApuStartStaysOutWithTheMasterOffAndItsLightsNeedPowerAndTest) {
  Overhead o("LOVH");
  StateStore& s = o.s();
  // Starting without power shows that the buttons themselves move without it and only their lights
  // wait.
  o.power(false);
  s.LightTest = false, s.APUAvail = false;
  s.lovh_apu_master_pos = 0, s.lovh_apu_start_pos = 0;
  Clicks clicks = o.clicks();
  o.gauge.click(Action::LovhApuStart);
  // The press flips START to 1 and the master at 0 sends it back within the same click.
  EXPECT_EQ(s.lovh_apu_start_pos, 0);
  EXPECT_EQ(o.clicks() - clicks, (Clicks{0, 1, 0})) << "still clicks";
  EXPECT_EQ(o.image(Role::LovhApuStartLight), 0);
  o.gauge.click(Action::LovhApuMaster);
  EXPECT_EQ(s.lovh_apu_master_pos, 1);
  EXPECT_EQ(o.image(Role::LovhApuMasterLight), 0) << "pressed, but dark without power";
  o.power(true);
  EXPECT_EQ(o.image(Role::LovhApuMasterLight), 1) << "ON";
  o.gauge.click(Action::LovhApuStart);
  EXPECT_EQ(s.lovh_apu_start_pos, 1);
  // START uses image 2 for ON and 1 for AVAIL, while the master's ON is image 1.
  EXPECT_EQ(o.image(Role::LovhApuStartLight), 2) << "ON";
  s.APUAvail = true;
  // START is still pressed here, so image 1 shows that AVAIL replaces ON.
  EXPECT_EQ(o.image(Role::LovhApuStartLight), 1) << "AVAIL";
  s.LightTest = true;
  EXPECT_EQ(o.image(Role::LovhApuStartLight), 3) << "both legends under the light test";
  EXPECT_EQ(o.image(Role::LovhApuMasterLight), 3);
}

// Checks that a deflected switch refuses a second deflection and counts its own way back.
TEST(LovhPanel, SpringSwitchMovesOnlyFromTheMiddleAndReturnsAtTheNinthUpdate) {
  Overhead o("LOVH");
  Module& m = o.m();
  // The refusal below means something only if the switch starts at rest in the middle.
  ASSERT_EQ(m.panels.lovh_spring_switch, 1);
  Clicks clicks = o.clicks();
  o.gauge.click(Action::LovhSpringDown);
  EXPECT_EQ(o.image(Role::LovhSpringSwitch), 2);
  o.gauge.click(Action::LovhSpringUp);
  EXPECT_EQ(o.image(Role::LovhSpringSwitch), 2) << "not in the middle: nothing";
  // One click for two presses: the refused one made no sound.
  EXPECT_EQ((o.clicks() - clicks).normal, 1u);
  std::vector<int> shown;
  for (int update = 1; update <= 10; ++update) {
    // Each advance of 55 ms gives one panel update, so the loop index is also the number of
    // updates since the deflection.
    o.panel.advance(55ms);
    shown.push_back(o.image(Role::LovhSpringSwitch));
  }
  // Eight updates still show the switch down, the ninth shows it in the middle, and the tenth
  // shows that it stays there.
  EXPECT_EQ(shown, (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 1, 1}));
  // Idle again; any other value would keep the count running.
  EXPECT_EQ(m.panels.lovh_spring_timer, -1);
  // Back in the middle it moves again, up this time.
  o.gauge.click(Action::LovhSpringUp);
  EXPECT_EQ(o.image(Role::LovhSpringSwitch), 0);
}

// Sets the buses and switches directly and compares single pictures, so no clicks are involved.
TEST(LovhPanel, AntiIceAndWindowHeatLightsByTheAcBuses) {
  Overhead o("LOVH");
  struct Case {
    const char* name;
    // A std::function, because some of the setters capture ac_off and some capture nothing.
    std::function<void(StateStore&)> set;
    Role light;
    int image;
  };
  const auto ac_off = [](StateStore& s) { s.ACBus1 = false, s.ACBus2 = false; };
  // The AC buses are not reset between cases, so a case names the bus values it depends on or
  // carries on from the one before. ENG 2 without DC ESS follows a case that left AC 1 on; its
  // dark light therefore comes from DC ESS alone. The wing's FAULT is tried with the switch on and
  // off because the fault hides the position.
  const Case cases[] = {
      {"wing on, both AC off, DC ESS on: FAULT", [&](StateStore& s) { ac_off(s), s.lovh_aice_wing_pos = 1; },
       Role::LovhWingAntiIceLight, 2},
      {"wing off, both AC off: FAULT", [&](StateStore& s) { ac_off(s), s.lovh_aice_wing_pos = 0; },
       Role::LovhWingAntiIceLight, 2},
      {"wing on, AC 2: ON", [](StateStore& s) { s.ACBus1 = false, s.ACBus2 = true, s.lovh_aice_wing_pos = 1; },
       Role::LovhWingAntiIceLight, 1},
      {"ENG 1 off, AC 1: dark", [](StateStore& s) { s.ACBus1 = true, s.ACBus2 = false, s.lovh_aice_eng1_pos = 0; },
       Role::LovhEng1AntiIceLight, 0},
      {"ENG 2 on, AC 1: ON", [](StateStore& s) { s.ACBus1 = true, s.lovh_aice_eng2_pos = 1; },
       Role::LovhEng2AntiIceLight, 1},
      {"ENG 2 on, no DC ESS: dark", [](StateStore& s) { s.DCEssBus = false, s.lovh_aice_eng2_pos = 1; },
       Role::LovhEng2AntiIceLight, 0},
      {"window heat on, AC 1: ON", [](StateStore& s) { s.ACBus1 = true, s.lovh_aice_window_pos = 1; },
       Role::LovhWindowHeatLight, 1},
      {"window heat on, both AC off: dark", [&](StateStore& s) { ac_off(s), s.lovh_aice_window_pos = 1; },
       Role::LovhWindowHeatLight, 0},
      {"window heat off, light test without DC ESS: ON",
       [](StateStore& s) { s.DCEssBus = false, s.LightTest = true, s.lovh_aice_window_pos = 0; },
       Role::LovhWindowHeatLight, 1},
      {"window heat on, AC 2, no DC ESS: ON", [](StateStore& s) { s.DCEssBus = false, s.ACBus1 = false, s.ACBus2 = true, s.lovh_aice_window_pos = 1; },
       Role::LovhWindowHeatLight, 1},
      {"MODE SEL on: MAN", [](StateStore& s) { s.lovh_cabpress_pos = true; }, Role::LovhModeSelLight, 1},
      {"EMER EXIT at 0: OFF shown", [](StateStore& s) { s.lovh_emer_pos = 0; }, Role::LovhEmerExitLight, 0},
      {"EMER EXIT at 1: OFF hidden", [](StateStore& s) { s.lovh_emer_pos = 1; }, Role::LovhEmerExitLight, -1},
      {"EMER EXIT at 0 unpowered: hidden", [](StateStore& s) { s.DCEssBus = false, s.lovh_emer_pos = 0; },
       Role::LovhEmerExitLight, -1},
      {"compass light off: image 1", [](StateStore& s) { s.lovh_compass_pos = false; }, Role::LovhCompass, 1},
      {"overhead light on: image 0", [](StateStore& s) { s.lovh_ovhd_pos = true; }, Role::LovhOvhd, 0},
  };
  for (const Case& c : cases) {
    StateStore& s = o.s();
    // Only DC ESS and the light test return to their normal values for each case; everything else
    // is the setter's business.
    s.DCEssBus = true, s.LightTest = false;
    c.set(s);
    EXPECT_EQ(o.image(c.light), c.image) << c.name;
  }
}

// Each row sets a starting value, clicks once, and compares both the resulting value and the
// sound.
TEST(LovhPanel, SelectorsAndSwitchesStepWithinTheirRanges) {
  Overhead o("LOVH");
  // All of this happens without power, which shows that none of these controls needs it.
  o.power(false);
  struct Case {
    Action action;
    std::int32_t StateStore::*value;
    int from, to;
    // Quiet, normal and loud, in that order; empty braces mean no click, as expected at the end of
    // a range.
    Clicks sound;
  };
  const Case cases[] = {
      {Action::LovhEmerExitInc, &StateStore::lovh_emer_pos, 1, 2, {0, 1, 0}},
      {Action::LovhEmerExitInc, &StateStore::lovh_emer_pos, 2, 2, {}},
      {Action::LovhEmerExitDec, &StateStore::lovh_emer_pos, 0, 0, {}},
      {Action::LovhAnnLtInc, &StateStore::lovh_ann_pos, 1, 2, {0, 1, 0}},
      {Action::LovhAnnLtDec, &StateStore::lovh_ann_pos, 1, 0, {0, 1, 0}},
      {Action::LovhDomeDec, &StateStore::lovh_dome_pos, 2, 1, {0, 1, 0}},
      {Action::LovhDomeInc, &StateStore::lovh_dome_pos, 2, 2, {}},
      {Action::LovhNoseNext, &StateStore::lovh_extl_nose_pos, 1, 2, {0, 1, 0}},
      {Action::LovhNoseNext, &StateStore::lovh_extl_nose_pos, 2, 2, {}},
      {Action::LovhNosePrev, &StateStore::lovh_extl_nose_pos, 0, 0, {}},
      {Action::LovhApuMaster, &StateStore::lovh_apu_master_pos, 1, 0, {0, 1, 0}},
      {Action::LovhWingAntiIce, &StateStore::lovh_aice_wing_pos, 0, 1, {0, 1, 0}},
      {Action::LovhEng1AntiIce, &StateStore::lovh_aice_eng1_pos, 1, 0, {0, 1, 0}},
      {Action::LovhEng2AntiIce, &StateStore::lovh_aice_eng2_pos, 0, 1, {0, 1, 0}},
      {Action::LovhWindowHeat, &StateStore::lovh_aice_window_pos, 0, 1, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    // The starting value is written directly, so rows do not depend on each other's order.
    o.s().*c.value = c.from;
    const Clicks clicks = o.clicks();
    o.gauge.click(c.action);
    EXPECT_EQ(o.s().*c.value, c.to) << static_cast<int>(c.action) << " from " << c.from;
    EXPECT_EQ(o.clicks() - clicks, c.sound) << static_cast<int>(c.action) << " from " << c.from;
  }
  // The landing elevation knob: left down, right up, 0..18, a quiet click when it moves.
  StateStore& s = o.s();
  s.lovh_ldgelev_pos = 18;
  Clicks clicks = o.clicks();
  o.gauge.click(Action::LovhLdgElev, true);
  // A right click at the top leaves 18 and is silent, so the single quiet click counted below
  // belongs to the step down to 17.
  EXPECT_EQ(s.lovh_ldgelev_pos, 18);
  o.gauge.click(Action::LovhLdgElev);
  EXPECT_EQ(s.lovh_ldgelev_pos, 17);
  EXPECT_EQ(o.image(Role::LovhLdgElev), 17);
  EXPECT_EQ(o.clicks() - clicks, (Clicks{1, 0, 0}));
  o.gauge.click(Action::LovhModeSel);
  EXPECT_TRUE(s.lovh_cabpress_pos);
  // The count still starts before the knob's clicks: one from the knob and one from MODE SEL.
  EXPECT_EQ(o.clicks() - clicks, (Clicks{2, 0, 0}));
}

// Takes each switch through four situations: moved without power, power returning, clicked with
// power, and the light changed by other means.
TEST(LovhPanel, ExteriorLightSwitchesSendTheirEventsWithPowerAndFollowTheSimulator) {
  Overhead o("LOVH");
  struct Light {
    Action action;
    Role image;
    std::int32_t StateStore::*value;
    // The numbers are written out again instead of shared with the panel, so a change on one side
    // alone makes the test fail.
    std::int32_t variable, event;
  };
  const Light lights[] = {
      {Action::LovhStrobe, Role::LovhStrobe, &StateStore::lovh_extl_strobe_pos, 0x0B, 0x10018},
      {Action::LovhBeacon, Role::LovhBeacon, &StateStore::lovh_extl_beacon_pos, 0x170, 0x102BF},
      {Action::LovhWingLights, Role::LovhWingLights, &StateStore::lovh_extl_wing_pos, 0x26D, 0x1034A},
      {Action::LovhNavLights, Role::LovhNavLights, &StateStore::lovh_extl_nav_pos, 0x26B, 0x1034B},
      {Action::LovhTaxiLights, Role::LovhTaxiLights, &StateStore::lovh_extl_taxi_pos, 0x171, 0x102C0},
      {Action::LovhLandingLights, Role::LovhLandingLights, &StateStore::lovh_extl_land_pos, 0x0E, 0x100D7},
  };
  StateStore& s = o.s();
  for (const Light& l : lights) {
    const int name = static_cast<int>(l.action);
    // Pinning holds the simulator's light at a chosen value, so nothing but the test moves it.
    o.panel.pin(l.variable, 0);
    s.*l.value = 0;
    // The event list is compared whole further down, so earlier entries have to go.
    o.panel.clear_key_events();
    // Without power the switch moves at once and sends nothing.
    o.power(false);
    Clicks clicks = o.clicks();
    o.gauge.click(l.action);
    EXPECT_EQ(s.*l.value, 1) << name;
    // Drawing without power does not take the pinned 0, so the switch still shows 1.
    EXPECT_EQ(o.image(l.image), 1) << name;
    EXPECT_TRUE(o.panel.key_events().empty()) << name;
    EXPECT_EQ(o.clicks() - clicks, (Clicks{0, 1, 0})) << name;
    // Power back with the simulator's light still off: the switch returns with one click, once.
    o.m().sound_requests.click = 0;
    o.power(true);
    // The picture itself does the work: it finds 1 against the simulator's 0, takes 0 and requests
    // a click, since none was pending.
    EXPECT_EQ(o.image(l.image), 0) << name;
    EXPECT_EQ(o.m().sound_requests.click, 1u) << name;
    // The second drawing finds both values equal and has nothing to correct, so the click count
    // stays at 1.
    EXPECT_EQ(o.image(l.image), 0) << name;
    EXPECT_EQ(o.m().sound_requests.click, 1u) << name << ": no click pending is needed for a second";
    // With power the click sends the light's event.
    o.gauge.click(l.action);
    // One entry with parameter 0: neither the press without power nor the correction sent
    // anything.
    EXPECT_EQ(testing::events(o.panel), (Events{{l.event, 0}})) << name;
    // The simulator's light switched by other means: the switch follows, without a click while
    // one is pending.
    o.panel.pin(l.variable, 1);
    // Put back to 0 so that it differs from the pinned 1; otherwise there would be nothing for the
    // picture to correct.
    s.*l.value = 0;
    const std::uint32_t pending = o.m().sound_requests.click;
    // Without a pending click the next check would not exercise the silent case.
    ASSERT_GT(pending, 0u);
    EXPECT_EQ(o.image(l.image), 1) << name;
    EXPECT_EQ(o.m().sound_requests.click, pending) << name;
    // Hands the variable back before the next light is tried.
    o.panel.release(l.variable);
  }
}

// The same return as above, but with the power lost and restored through the battery switches and
// running time, not by setting the bus.
TEST(LovhPanel, StrobeClickedWithoutPowerReturnsWhenTheSystemsPowerItAgain) {
  Overhead o("LOVH");
  StateStore& s = o.s();
  // Held off throughout, so the simulator's strobe never agrees with the clicked switch.
  o.panel.pin(0x0B, 0);
  o.panel.advance(55ms);
  ASSERT_EQ(s.lovh_extl_strobe_pos, 0);
  s.elec_bat_switch_1_pos = false, s.elec_bat_switch_2_pos = false;
  // The bus follows the battery switches only as time passes, hence the wait before checking it.
  o.panel.advance(300ms);
  ASSERT_FALSE(s.DCEssBus);
  o.panel.clear_key_events();
  o.gauge.click(Action::LovhStrobe);
  EXPECT_EQ(o.gauge.draw().images.at(Role::LovhStrobe), 1) << "moved at once";
  // One battery is enough to bring the bus back.
  s.elec_bat_switch_1_pos = true;
  o.m().sound_requests.click = 0;
  o.panel.advance(300ms);
  ASSERT_TRUE(s.DCEssBus);
  EXPECT_EQ(o.gauge.draw().images.at(Role::LovhStrobe), 0) << "back with the simulator's strobe";
  EXPECT_EQ(s.lovh_extl_strobe_pos, 0);
  // The press was made without power and the return only writes the position, so no event is sent
  // at either moment.
  EXPECT_TRUE(testing::events(o.panel, 0x10018).empty());
}

// Where a lever's tip shows on the drawn panel: the lever's own picture is 0.15 of its height
// from its top with the lever up and 0.15 from its bottom with it down; beside the lever at that
// height is the panel's plate.
struct LeverPicture {
  // Only a reference is held, so the drawn surface must outlive this object.
  const platform::draw::Surface& panel;
  int x, y, width, height;
  bool tip_at(int row) const {
    // Compares the middle of the lever's width with the column one pixel in from its left edge, at
    // the same height. Equal pixels mean that the plate shows in both places and no tip is there.
    return panel.pixel(x + width / 2, y + row) != panel.pixel(x + 1, y + row);
  }
  // For a picture 100 pixels high these are rows 15 and 85. Requiring the other row to be empty
  // keeps a lever in the middle from counting as up or down.
  bool up() const { return tip_at(height * 15 / 100) && !tip_at(height * 85 / 100); }
  bool down() const { return tip_at(height * 85 / 100) && !tip_at(height * 15 / 100); }
};

// Finds where the role's element sits on the panel and takes the size from its image resource,
// then draws a frame so that the pixels show the current state.
LeverPicture lever_picture(Overhead& o, Role role) {
  const artwork::GaugeArt* art = artwork::find("LOVH");
  const auto spec = std::find_if(art->chain.begin(), art->chain.end(),
                                 [role](const artwork::ElementSpec& e) { return e.role == role; });
  // Thrown rather than expected, since there is no position to go on with.
  if (spec == art->chain.end()) throw std::logic_error("no lever of that role");
  const platform::draw::Surface lever = testing::resource_picture(spec->image);
  o.panel.advance(55ms);  // a frame: the simulator asks the element callbacks for their images
  const platform::draw::Surface* panel = o.panel.picture("LOVH");
  if (panel == nullptr) throw std::logic_error("LOVH is not drawn");
  return {*panel, spec->x, spec->y, lever.width(), lever.height()};
}

// Checks the drawn pixels, not image numbers, so a click area or picture that is upside down would
// fail here.
TEST(LovhPanel, ALeverClickedOnItsUpperHalfShowsTheLeverUp) {
  Overhead o("LOVH");
  StateStore& s = o.s();
  struct Lever {
    Role role;
    Action upper, lower;
    // Points into the store, so the loop can confirm the position before judging the picture.
    std::int32_t* value;
  };
  const Lever levers[] = {
      {Role::LovhEmerExit, Action::LovhEmerExitInc, Action::LovhEmerExitDec, &s.lovh_emer_pos},
      {Role::LovhNoSmoking, Action::LovhNoSmokingInc, Action::LovhNoSmokingDec, &s.lovh_nosmoking_pos},
      {Role::LovhSeatBelts, Action::LovhSeatBeltsInc, Action::LovhSeatBeltsDec, &s.lovh_seatbelts_pos},
      {Role::LovhAnnLt, Action::LovhAnnLtInc, Action::LovhAnnLtDec, &s.lovh_ann_pos},
      {Role::LovhDome, Action::LovhDomeInc, Action::LovhDomeDec, &s.lovh_dome_pos},
      {Role::LovhNoseLight, Action::LovhNoseNext, Action::LovhNosePrev, &s.lovh_extl_nose_pos},
  };
  for (const Lever& l : levers) {
    const int name = static_cast<int>(l.role);
    // Two steps down reach 0 from any position in 0..2.
    for (int i = 0; i < 2; ++i) o.gauge.click(l.lower);
    ASSERT_EQ(*l.value, 0) << name;
    EXPECT_TRUE(lever_picture(o, l.role).down()) << name << ": two clicks on the lower half";
    o.gauge.click(l.upper);
    // Neither up nor down must hold in the middle, which rules out a picture that never changes.
    EXPECT_FALSE(lever_picture(o, l.role).up()) << name << ": in the middle";
    EXPECT_FALSE(lever_picture(o, l.role).down()) << name << ": in the middle";
    o.gauge.click(l.upper);
    // Confirms that the clicks arrived, so a failure of the next check concerns the picture alone.
    ASSERT_EQ(*l.value, 2) << name;
    EXPECT_TRUE(lever_picture(o, l.role).up()) << name << ": two clicks on the upper half";
  }
  // The spring-loaded switch stands up while deflected up, down while deflected down (the
  // panel lights kept off while the time passes).
  s.lovh_dome_pos = 0;
  o.gauge.click(Action::LovhSpringUp);
  EXPECT_TRUE(lever_picture(o, Role::LovhSpringSwitch).up());
  // Long enough for the nine updates of the spring's return; a switch still deflected would ignore
  // the click down.
  o.panel.advance(1000ms);
  o.gauge.click(Action::LovhSpringDown);
  EXPECT_TRUE(lever_picture(o, Role::LovhSpringSwitch).down());

  // Two-position levers stand up while on: the exterior lights (on with the simulator's light)
  // and the compass light.
  o.panel.pin(0x0B, 1);
  // The position is set along with the pinned variable, so the picture has nothing to correct when
  // it compares them.
  s.lovh_extl_strobe_pos = 1;
  EXPECT_TRUE(lever_picture(o, Role::LovhStrobe).up());
  o.panel.pin(0x0B, 0);
  s.lovh_extl_strobe_pos = 0;
  EXPECT_TRUE(lever_picture(o, Role::LovhStrobe).down());
  // The compass light has no simulator variable behind it, so setting the position is enough.
  s.lovh_compass_pos = true;
  EXPECT_TRUE(lever_picture(o, Role::LovhCompass).up());
  s.lovh_compass_pos = false;
  EXPECT_TRUE(lever_picture(o, Role::LovhCompass).down());
}

}  // namespace
}  // namespace pellwick
