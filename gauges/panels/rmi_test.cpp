// The radio magnetic indicator: the needles by switch position, station flags and power, drawn
// at the angle of their bearing; the DME readouts' formats; the switches.
#include "gauges/panels/rmi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/testing/panel.h"
#include "platform/fsapi/fsapi.h"
#include "sim/panels.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using artwork::Action;
using artwork::Role;
using testing::Clicks;
using testing::Panel;
using testing::PanelGauge;

constexpr std::int32_t kAdf = 0x27, kNav1Dme = 0x1F, kNav2Dme = 0x23;

struct Rmi {
  Panel panel;
  PanelGauge rmi{panel, "RMI"};
  Rmi() { panel.advance(110ms); }
  StateStore& st() { return panel.module().state; }
};

TEST(Rmi, NeedlesBySwitchStationAndPower) {
  Rmi r;
  struct Side {
    Role needle;
    std::int32_t StateStore::*knob;
    std::int32_t bearing, flags;
  };
  const Side sides[] = {{Role::RmiLeftNeedle, &StateStore::rmi_knob_left, 0x226, 0x2E},
                        {Role::RmiRightNeedle, &StateStore::rmi_knob_right, 0x3B, 0x37}};
  struct Case {
    bool powered;
    std::int32_t knob;
    double flags;
    double needle;  // with the VOR at 250 and the ADF at 33
  };
  const Case cases[] = {
      {true, 0, 8, 90},   {true, 0, 0, 250}, {true, 0, 7, 250},  {true, 0, 15, 90},
      {true, 1, 8, 33},   {true, 1, 0, 33},  {false, 0, 0, 90},  {false, 1, 0, 90},
  };
  for (const Side& side : sides) {
    for (const Case& c : cases) {
      r.st().DCEssBus = c.powered;
      r.st().*side.knob = c.knob;
      r.panel.pin(side.bearing, 250);
      r.panel.pin(side.flags, c.flags);
      r.panel.pin(kAdf, 33);
      EXPECT_EQ(r.rmi.image_now(side.needle), c.needle)
          << static_cast<int>(side.needle) << " " << c.powered << c.knob << " flags " << c.flags;
    }
  }
}

// The host turns each needle to the angle of its bearing.
TEST(Rmi, NeedlesAreDrawnAtTheirBearing) {
  Rmi r;
  r.st().rmi_knob_left = 0;
  r.st().rmi_knob_right = 1;
  r.panel.switch_panel_lights(false);  // DC ESS powered from the battery
  r.panel.advance(300ms);
  r.panel.pin(0x226, 123);
  r.panel.pin(0x2E, 0);
  r.panel.pin(kAdf, 301);
  r.rmi.draw();
  const platform::fsapi::ElementHeader* left = r.rmi.element(Role::RmiLeftNeedle);
  const platform::fsapi::ElementHeader* right = r.rmi.element(Role::RmiRightNeedle);
  std::vector<double> angles(2, -1);
  for (const simhost::DrawnElement& e : *r.panel.sim().panels()->drawn("RMI")) {
    if (e.element == left) angles[0] = e.angle;
    if (e.element == right) angles[1] = e.angle;
  }
  EXPECT_NEAR(angles[0], 123, 1e-9);
  EXPECT_NEAR(angles[1], 301, 1e-9);
}

// The simulator turns the compass card against the heading, so the heading stands at the top.
TEST(Rmi, TheCardTurnsAgainstTheHeading) {
  Rmi r;
  const platform::fsapi::ElementHeader* card = r.rmi.element(Role::RmiCard);
  for (const double heading : {0.0, 90.0, 271.5}) {
    r.panel.pin(0x51, heading);
    r.rmi.draw();
    double angle = 1e9;
    for (const simhost::DrawnElement& e : *r.panel.sim().panels()->drawn("RMI"))
      if (e.element == card) angle = e.angle;
    EXPECT_NEAR(angle, -heading, 1e-9) << heading;
  }
}

// The card is round: turned any way, its square picture's corners leave the face behind it
// showing, only the disc covers it.
TEST(Rmi, TheCardsCornersShowTheFaceBehindIt) {
  Rmi r;
  const artwork::GaugeArt* art = artwork::find("RMI");
  const platform::draw::Surface face = testing::resource_picture(art->chain.front().image);
  const platform::fsapi::ElementHeader* card = r.rmi.element(Role::RmiCard);
  const int half = card->image_width / 2;
  // The RMI drawn at a frame with the heading `heading`; the card's angle as drawn.
  auto draw_at = [&](double heading) {
    r.panel.pin(0x51, heading);
    r.panel.advance(55ms);
    const platform::draw::Surface* picture = r.panel.picture("RMI");
    double angle = 1e9;
    for (const simhost::DrawnElement& e : *r.panel.sim().panels()->drawn("RMI"))
      if (e.element == card) angle = e.angle;
    EXPECT_NEAR(angle, -heading, 1e-9);
    return picture;
  };
  // Points of the card's square outside its disc: its top-left and bottom-left corners unturned,
  // and straight left of the centre, where a corner stands with the card turned 45 degrees.
  const struct {
    double heading;
    int dx, dy;
  } cases[] = {{0, -half + 1, -half + 1}, {0, -half + 2, half - 2}, {45, -half - 6, 0}};
  for (const auto& c : cases) {
    const platform::draw::Surface* picture = draw_at(c.heading);
    ASSERT_NE(picture, nullptr);
    const int x = card->x + c.dx, y = card->y + c.dy;
    EXPECT_EQ(picture->pixel(x, y), face.pixel(x, y)) << c.heading << " at " << x << "," << y;
  }
  // Inside the disc the card is drawn: its marks and figures cover the face's ring.
  const platform::draw::Surface* picture = draw_at(0);
  ASSERT_NE(picture, nullptr);
  int differs = 0;
  for (int y = -half; y <= half; ++y)
    for (int x = -half; x <= half; ++x)
      if (x * x + y * y < (half - 3) * (half - 3))
        differs += picture->pixel(card->x + x, card->y + y) != face.pixel(card->x + x, card->y + y) ? 1 : 0;
  EXPECT_GT(differs, 50);
}

TEST(Rmi, DmeReadouts) {
  Rmi r;
  const std::pair<double, std::string> cases[] = {{0, "00.0"}, {-1, "00.0"}, {5.26, "5.3"},  {0.04, "0.0"},
                                                  {99.9, "99.9"}, {123.9, "123"}, {100, "100"}, {1234.5, "1234"}};
  for (const auto& [miles, text] : cases) {
    r.st().DCEssBus = true;
    r.panel.pin(kNav1Dme, miles);
    r.panel.pin(kNav2Dme, miles);
    EXPECT_EQ(r.rmi.text_now(Role::RmiLeftDme), text) << miles;
    EXPECT_EQ(r.rmi.text_now(Role::RmiRightDme), text) << miles;
    r.st().DCEssBus = false;
    EXPECT_EQ(r.rmi.text_now(Role::RmiLeftDme), "") << miles;
    EXPECT_EQ(r.rmi.text_now(Role::RmiRightDme), "") << miles;
  }
  // Each readout shows its own receiver's distance.
  r.st().DCEssBus = true;
  r.panel.pin(kNav1Dme, 12.34);
  r.panel.pin(kNav2Dme, 45.67);
  EXPECT_EQ(r.rmi.text_now(Role::RmiLeftDme), "12.3");
  EXPECT_EQ(r.rmi.text_now(Role::RmiRightDme), "45.7");
}

TEST(Rmi, SwitchesToggleWithoutPower) {
  Rmi r;
  r.st().DCEssBus = false;
  const std::pair<Action, Role> switches[] = {{Action::RmiLeftSwitch, Role::RmiLeftSwitch},
                                              {Action::RmiRightSwitch, Role::RmiRightSwitch}};
  for (const auto& [action, role] : switches) {
    const std::int32_t left = r.st().rmi_knob_left, right = r.st().rmi_knob_right;
    const Clicks before = Clicks::of(r.panel.module());
    r.rmi.click(action);
    const bool is_left = action == Action::RmiLeftSwitch;
    EXPECT_EQ(r.st().rmi_knob_left, is_left ? 1 - left : left);
    EXPECT_EQ(r.st().rmi_knob_right, is_left ? right : 1 - right);
    EXPECT_EQ(r.rmi.image_now(role), is_left ? r.st().rmi_knob_left : r.st().rmi_knob_right);
    EXPECT_EQ(Clicks::of(r.panel.module()) - before, (Clicks{1, 0, 0}));
  }
}

}  // namespace
}  // namespace pellwick
