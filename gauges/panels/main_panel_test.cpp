// The main panel's picture: with the gear down the three gear lights show their green arrows
// where the artwork table places them, and under the light test the master caution lights
// amber at its place; without the light test and the caution raised it stays dark.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "gauges/module/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/artwork.h"
#include "gauges/testing/panel.h"
#include "platform/draw/draw.h"
#include "sim/panel_config.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using artwork::Role;
using testing::Panel;
namespace draw = platform::draw;

draw::Colour colour(artwork::Rgb c) { return draw::rgb(c.r, c.g, c.b); }

// Where a gauge stands on the main panel, by the cockpit's panel configuration.
std::pair<int, int> main_panel_place(const std::string& gauge) {
  std::string error;
  const auto config = simhost::read_panel_config(PELLWICK_PANEL_CONFIG_FILE, error);
  if (!config) throw std::runtime_error(error);
  for (const simhost::PanelWindowConfig& w : config->windows)
    for (const simhost::PanelGaugePlace& g : w.gauges)
      if (w.id == simhost::kMainPanel && g.name == gauge) return {g.rect.left, g.rect.top};
  throw std::runtime_error(gauge + " is not on the main panel");
}

// The element of `role` on `gauge`: its place in gauge pixels and its image's size.
struct Placed {
  int x, y, width, height;
};
Placed element_of(const std::string& gauge, Role role) {
  const artwork::GaugeArt* art = artwork::find(gauge);
  for (const artwork::ElementSpec& e : art->chain) {
    if (e.role != role) continue;
    for (const artwork::ImageSpec& i : art->images)
      if (i.id == e.image) return {e.x, e.y, i.width, i.height};
  }
  throw std::runtime_error(gauge + " has no such element");
}

TEST(MainPanelPicture, GearDownShowsGreenAndTheLightTestTheMasterCautionAmber) {
  Panel panel;
  Module& m = panel.module();
  panel.switch_panel_lights(false);  // DC ESS from the battery, panel lights off
  panel.advance(300ms);
  ASSERT_EQ(panel.variable(0x14C), 16383);  // parked, the gear down and locked

  const auto [gind_x, gind_y] = main_panel_place("GIND");
  const draw::Surface* picture = panel.window_picture(simhost::kMainPanel);
  ASSERT_NE(picture, nullptr);
  for (const Role light : {Role::GindLeftLight, Role::GindNoseLight, Role::GindRightLight}) {
    const Placed l = element_of("GIND", light);
    // The arrow fills the middle of the lamp's upper half.
    EXPECT_EQ(picture->pixel(gind_x + l.x + l.width / 2, gind_y + l.y + l.height / 5), colour(artwork::kGreen))
        << static_cast<int>(light);
  }

  // The caution's lamp frame along its top edge: dark, then amber under the light test.
  const auto [caut_x, caut_y] = main_panel_place("CAUT");
  const Placed caution = element_of("CAUT", Role::CautCautionLight);
  const int px = caut_x + caution.x + caution.width / 2, py = caut_y + caution.y;
  EXPECT_NE(picture->pixel(px, py), colour(artwork::kAmber));
  m.state.lovh_ann_pos = 2;  // the annunciator light switch at TEST
  panel.advance(300ms);
  ASSERT_TRUE(m.state.LightTest);
  picture = panel.window_picture(simhost::kMainPanel);
  EXPECT_EQ(picture->pixel(px, py), colour(artwork::kAmber));
  // And the gear lights show both legends: the arrow stays green.
  const Placed nose = element_of("GIND", Role::GindNoseLight);
  EXPECT_EQ(picture->pixel(gind_x + nose.x + nose.width / 2, gind_y + nose.y + nose.height / 5), colour(artwork::kGreen));
}

}  // namespace
}  // namespace pellwick
