// The main panel's picture: with the gear down the three gear lights show their green arrows
// where the artwork table places them, and under the light test the master caution lights
// amber at its place; without the light test and the caution raised it stays dark.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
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

// The main panel's pixel that shows a gauge's pixel (x, y), by the cockpit's panel
// configuration: the gauge stands at its place, stretched from its face to its box.
std::pair<int, int> on_main_panel(const std::string& gauge, double x, double y) {
  std::string error;
  const auto config = simhost::read_panel_config(PELLWICK_PANEL_CONFIG_FILE, error);
  if (!config) throw std::runtime_error(error);
  const artwork::GaugeArt* art = artwork::find(gauge);
  for (const simhost::PanelWindowConfig& w : config->windows)
    for (const simhost::PanelGaugePlace& g : w.gauges)
      if (w.id == simhost::kMainPanel && g.name == gauge) {
        const double sx = double(g.rect.width) / art->width, sy = double(g.rect.height) / art->height;
        return {g.rect.left + static_cast<int>(std::floor((x + 0.5) * sx)),
                g.rect.top + static_cast<int>(std::floor((y + 0.5) * sy))};
      }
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

  const draw::Surface* picture = panel.window_picture(simhost::kMainPanel);
  ASSERT_NE(picture, nullptr);
  for (const Role light : {Role::GindLeftLight, Role::GindNoseLight, Role::GindRightLight}) {
    const Placed l = element_of("GIND", light);
    // The arrow fills the middle of the lamp's upper half.
    const auto [x, y] = on_main_panel("GIND", l.x + l.width / 2, l.y + l.height / 5);
    EXPECT_EQ(picture->pixel(x, y), colour(artwork::kGreen)) << static_cast<int>(light);
  }

  // The caution's lamp frame along its top edge (its two rows): dark, then amber under the
  // light test.
  const Placed caution = element_of("CAUT", Role::CautCautionLight);
  const auto [px, py] = on_main_panel("CAUT", caution.x + caution.width / 2, caution.y + 0.5);
  EXPECT_NE(picture->pixel(px, py), colour(artwork::kAmber));
  m.state.lovh_ann_pos = 2;  // the annunciator light switch at TEST
  panel.advance(300ms);
  ASSERT_TRUE(m.state.LightTest);
  picture = panel.window_picture(simhost::kMainPanel);
  EXPECT_EQ(picture->pixel(px, py), colour(artwork::kAmber));
  // And the gear lights show both legends: the arrow stays green.
  const Placed nose = element_of("GIND", Role::GindNoseLight);
  const auto [nose_x, nose_y] = on_main_panel("GIND", nose.x + nose.width / 2, nose.y + nose.height / 5);
  EXPECT_EQ(picture->pixel(nose_x, nose_y), colour(artwork::kGreen));
}

}  // namespace
}  // namespace pellwick
