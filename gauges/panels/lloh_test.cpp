// The left lower overhead side panel: the GPWS pushbuttons setting the modes the GPWS step
// reads, their lights, the wiper and the call buttons' chimes.
#include "gauges/panels/lloh.h"

#include <gtest/gtest.h>

#include "gauges/panels/overhead_test_support.h"

namespace pellwick {
namespace {

using artwork::Action;
using artwork::Role;
using testing::Clicks;
using testing::Overhead;

// Takes each button through a refused press, OFF, on again, the light test and loss of power,
// checking position, mode and picture together.
TEST(LlohPanel, GpwsButtonsDisableTheirModesWithPower) {
  Overhead o("LLOH");
  struct Button {
    Action action;
    Role light;
    // Pointers to members let one loop work the same steps on different fields of the store.
    std::int32_t StateStore::*position;
    bool StateStore::*mode;  // null: none
    bool two_images;
  };
  const Button buttons[] = {
      {Action::LlohGpwsSys, Role::LlohGpwsSysLight, &StateStore::lloh_gpws_sys_pos, &StateStore::gpws_sys, false},
      {Action::LlohGpwsGs, Role::LlohGpwsGsLight, &StateStore::lloh_gpws_gs_pos, &StateStore::gpws_gs, true},
      {Action::LlohGpwsFlap, Role::LlohGpwsFlapLight, &StateStore::lloh_gpws_flap_pos, &StateStore::gpws_flaps, true},
      {Action::LlohGpwsLdg, Role::LlohGpwsLdgLight, &StateStore::lloh_gpws_ldg_pos, nullptr, true},
  };
  StateStore& s = o.s();
  for (const Button& b : buttons) {
    const int name = static_cast<int>(b.action);
    s.*b.position = 0;
    // Starting from true makes the later false attributable to the powered press.
    if (b.mode) s.*b.mode = true;
    const Clicks clicks = o.clicks();
    o.power(false);
    o.gauge.click(b.action);
    EXPECT_EQ(s.*b.position, 0) << name << ": unpowered";
    o.power(true);
    o.gauge.click(b.action);
    EXPECT_EQ(s.*b.position, 1) << name;
    if (b.mode) {
      EXPECT_FALSE(s.*b.mode) << name;
    }
    // Image 1 is the OFF legend for both kinds of light.
    EXPECT_EQ(o.image(b.light), 1) << name << ": OFF";
    o.gauge.click(b.action);
    EXPECT_EQ(s.*b.position, 0) << name;
    if (b.mode) {
      EXPECT_TRUE(s.*b.mode) << name;
    }
    EXPECT_EQ(o.image(b.light), 0) << name;
    // Clicks counts quiet, normal and loud in that order. Three quiet ones include the refused
    // press without power.
    EXPECT_EQ(o.clicks() - clicks, (Clicks{3, 0, 0})) << name;
    // The light test: both legends on SYS, OFF on the two-image ones; unpowered they go dark.
    s.LightTest = true;
    // SYS shows image 3, both legends at once; a two-image light has only 1 to offer.
    EXPECT_EQ(o.image(b.light), b.two_images ? 1 : 3) << name;
    s.LightTest = false;
    // With the button OFF, a dark picture can come only from the missing power.
    s.*b.position = 1;
    o.power(false);
    EXPECT_EQ(o.image(b.light), 0) << name;
    s.*b.position = 0;
  }
}

// Also covers the wiper, the one control here with a loud click.
TEST(LlohPanel, CallButtonsChimeOnlyWithPowerAndTestLegendsOnlyUnderTheTest) {
  Overhead o("LLOH");
  Module& m = o.m();
  const Clicks clicks = o.clicks();
  // The counters are compared with these starting values, so requests made earlier do not matter.
  const std::uint32_t dingdong = m.sound_requests.dingdong, ground = m.sound_requests.groundcall;
  o.power(false);
  o.gauge.click(Action::LlohCallDingdong);
  o.gauge.click(Action::LlohCallGround);
  EXPECT_EQ(m.sound_requests.dingdong, dingdong);
  EXPECT_EQ(m.sound_requests.groundcall, ground);
  o.power(true);
  o.gauge.click(Action::LlohCallDingdong);
  EXPECT_EQ(m.sound_requests.dingdong, dingdong + 1);
  // The ground counter is still unchanged, which shows that the two buttons do not share a
  // request.
  EXPECT_EQ(m.sound_requests.groundcall, ground);
  o.gauge.click(Action::LlohCallGround);
  EXPECT_EQ(m.sound_requests.groundcall, ground + 1);
  EXPECT_EQ(o.clicks() - clicks, Clicks{}) << "no click sound";

  o.s().LightTest = false;
  // Image -1 means that nothing is drawn; 0 is the legend's only picture.
  EXPECT_EQ(o.image(Role::LlohTestLegend), -1);
  o.s().LightTest = true;
  EXPECT_EQ(o.image(Role::LlohTestLegend), 0);

  o.s().lloh_wiper = 0;
  // A left click steps down, so at 0 the knob stays and makes no sound.
  o.gauge.click(Action::LlohWiper);
  EXPECT_EQ(o.s().lloh_wiper, 0);
  // The second argument makes it a right click, which steps up from 0 to 1.
  o.gauge.click(Action::LlohWiper, true);
  EXPECT_EQ(o.image(Role::LlohWiper), 1);
  // One loud click in all, so neither the call buttons nor the left click at the end of the range
  // added any.
  EXPECT_EQ(o.clicks() - clicks, (Clicks{0, 0, 1}));
}

}  // namespace
}  // namespace pellwick
