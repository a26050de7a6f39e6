// The gear lever and lights: the lights by each gear's position and the light test, the lever's
// click (also where its area reaches left of the gauge) with its loud click, the simulator's
// gear travelling after it and the lever's picture following.
#include "gauges/panels/gear.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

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

constexpr std::int32_t kGearToggle = 0x10022, kLever = 0x14B;
constexpr std::int32_t kLeft = 0x14D, kNose = 0x14C, kRight = 0x14E;

TEST(GearLights, EachLightShowsItsGearsPosition) {
  Panel panel;
  PanelGauge gind{panel, "GIND"};
  panel.advance(110ms);
  struct Case {
    double position;
    bool test;
    double image;  // 0 green arrow, 1 UNLK, 2 both, -1 nothing
  };
  const Case cases[] = {{16382, false, 1}, {16383, false, 0}, {0, false, -1}, {8000, false, 1}, {16384, false, 1},
                        {16383, true, 2},  {0, true, 2},      {16382, true, 2}};
  const std::pair<std::int32_t, Role> gears[] = {
      {kLeft, Role::GindLeftLight}, {kNose, Role::GindNoseLight}, {kRight, Role::GindRightLight}};
  for (const Case& c : cases) {
    panel.module().state.LightTest = c.test;
    for (const auto& [gear, role] : gears) {
      // The others stand elsewhere, so a light wired to the wrong gear shows.
      for (const auto& [other, unused] : gears) panel.pin(other, other == gear ? c.position : 5000);
      panel.module().state.DCEssBus = true;
      EXPECT_EQ(gind.image_now(role), c.image) << std::hex << gear << std::dec << " at " << c.position;
      // Lit from the displays' bus: dark without it, under the light test too.
      panel.module().state.DCEssBus = false;
      EXPECT_EQ(gind.image_now(role), -1) << std::hex << gear << std::dec << " at " << c.position;
    }
  }
}

TEST(GearLever, ClickTogglesTheGearAndTheGearTravels) {
  Panel panel;
  PanelGauge glvr{panel, "GLVR"};
  PanelGauge gind{panel, "GIND"};
  panel.advance(110ms);
  ASSERT_EQ(panel.variable(kLever), 1);
  ASSERT_EQ(panel.variable(kNose), 16383);
  EXPECT_EQ(glvr.image_now(Role::GlvrLever), 1);

  panel.clear_key_events();
  Clicks before = Clicks::of(panel.module());
  glvr.click(Action::GlvrGearLever);
  EXPECT_EQ(testing::events(panel, kGearToggle), (std::vector<std::pair<std::int32_t, std::int32_t>>{{kGearToggle, 0}}));
  EXPECT_EQ(Clicks::of(panel.module()) - before, (Clicks{0, 0, 1}));
  EXPECT_EQ(panel.variable(kLever), 0);
  EXPECT_EQ(glvr.image_now(Role::GlvrLever), 0);

  // On its way up the gear shows UNLK, and nothing once up.
  panel.advance(1s);
  const double travelling = panel.variable(kNose);
  EXPECT_GT(travelling, 0);
  EXPECT_LT(travelling, 16383);
  EXPECT_EQ(gind.draw().images.at(Role::GindNoseLight), 1);
  for (int i = 0; i < 30 && panel.variable(kNose) != 0; ++i) panel.advance(1s);
  for (const std::int32_t gear : {kLeft, kNose, kRight}) EXPECT_EQ(panel.variable(gear), 0) << gear;
  EXPECT_EQ(gind.draw().images.count(Role::GindNoseLight), 0u);

  // The area reaches 40 pixels left of the gauge: a click 30 pixels left puts the gear down.
  panel.clear_key_events();
  before = Clicks::of(panel.module());
  panel.click("GLVR", -30, 20);
  EXPECT_EQ(testing::events(panel, kGearToggle).size(), 1u);
  EXPECT_EQ(Clicks::of(panel.module()) - before, (Clicks{0, 0, 1}));
  for (int i = 0; i < 30 && panel.variable(kNose) != 16383; ++i) panel.advance(1s);
  EXPECT_EQ(gind.draw().images.at(Role::GindNoseLight), 0);
  // Beyond the area's left edge nothing answers.
  panel.clear_key_events();
  panel.click("GLVR", -41, 20);
  EXPECT_TRUE(testing::events(panel, kGearToggle).empty());
}

}  // namespace
}  // namespace pellwick
