// The standby instruments: the altimeter's readout (negative altitudes with their sign) and
// needle, the airspeed needle through the host's interpolation of its dial table, and the
// attitude picture the host moves by its variables.
#include "gauges/panels/standby.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "gauges/module/module.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/testing/panel.h"
#include "platform/fsapi/fsapi.h"
#include "sim/panels.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using artwork::Role;
using testing::Panel;
using testing::PanelGauge;

constexpr std::int32_t kAltitude = 0x4A, kAirspeed = 0x3D;

// What the host last drew of the element: its value and angle.
const simhost::DrawnElement* drawn(Panel& panel, const PanelGauge& gauge, Role role) {
  const platform::fsapi::ElementHeader* e = gauge.element(role);
  for (const simhost::DrawnElement& d : *panel.sim().panels()->drawn(std::string(gauge.row().name)))
    if (d.element == e) return &d;
  return nullptr;
}

TEST(StandbyAltimeter, ReadoutShowsHundredsAndNegativeAltitudesWhole) {
  Panel panel;
  PanelGauge salt{panel, "SALT"};
  const std::pair<double, std::string> cases[] = {
      {12345, "12300"}, {999, "00900"}, {99.9, "00000"}, {0, "00000"},   {100, "00100"},
      {-11, "-0011"},   {-150, "-0150"}, {-0.5, "00000"}, {39000.7, "39000"},
      {std::numeric_limits<double>::quiet_NaN(), "00000"}};
  for (const auto& [feet, text] : cases) {
    panel.pin(kAltitude, feet);
    EXPECT_EQ(salt.text_now(Role::SaltAltitudeWindow), text) << feet;
  }
}

TEST(StandbyAltimeter, NeedleTurnsOncePerThousandFeet) {
  Panel panel;
  PanelGauge salt{panel, "SALT"};
  struct Case {
    double feet, value, angle;
  };
  const Case cases[] = {{12345, 345, 345 * 182.0 / 500}, {500, 500, 182}, {750.9, 750, 182 + 250 * 178.0 / 500.0},
                        {3000, 0, 0}, {-11, -11, 0}};
  for (const Case& c : cases) {
    panel.pin(kAltitude, c.feet);
    EXPECT_EQ(salt.image_now(Role::SaltNeedle), c.value) << c.feet;
    salt.draw();
    const simhost::DrawnElement* needle = drawn(panel, salt, Role::SaltNeedle);
    ASSERT_NE(needle, nullptr);
    EXPECT_NEAR(needle->angle, c.angle, 1e-6) << c.feet;
  }
}

TEST(StandbyAirspeed, NeedleFollowsTheAirspeedThroughTheDialTable) {
  Panel panel;
  PanelGauge sasi{panel, "SASI"};
  const std::pair<double, double> cases[] = {{180, 108.4}, {0, 0},        {60, 14.8},     {80, (14.8 + 51.7) / 2},
                                             {250, 195.8}, {450, 293.9 + 50 * (330.6 - 293.9) / 9599}, {9999, 330.6},
                                             {20000, 330.6}, {-5, 0}};
  for (const auto& [knots, angle] : cases) {
    panel.pin(kAirspeed, knots);
    sasi.draw();
    const simhost::DrawnElement* needle = drawn(panel, sasi, Role::SasiNeedle);
    ASSERT_NE(needle, nullptr);
    EXPECT_NEAR(needle->value, knots, 1e-9);
    EXPECT_NEAR(needle->angle, angle, 1e-6) << knots;
  }
}

// The horizon turns against the bank: 12 degrees right wing down turns it 12 counter-clockwise.
TEST(StandbyAttitude, PictureTurnsAndMovesByItsVariables) {
  Panel panel;
  PanelGauge sadi{panel, "SADI"};
  panel.pin(0x50, 12);
  panel.pin(0x4E, -4);
  sadi.draw();
  const simhost::DrawnElement* picture = drawn(panel, sadi, Role::SadiAttitude);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->kind, platform::fsapi::element_kind::sprite);
  EXPECT_EQ(picture->angle, -12);
}

// On the drawn panel the picture shows through a round window: banked 45 degrees, the face
// beyond the window stays the face's, the sky above the aircraft symbol and the ground below it
// turned with the bank, the symbol level.
TEST(StandbyAttitude, PictureShowsThroughARoundWindowBehindAFixedAircraftSymbol) {
  Panel panel;
  PanelGauge sadi{panel, "SADI"};
  const artwork::RoundWindow w = artwork::kSadiWindow;
  const auto sky = [](platform::draw::Colour c) { return c.b > 150 && c.r < 90; };
  const auto ground = [](platform::draw::Colour c) { return c.r > 100 && c.g < 100 && c.b < 60; };
  const auto yellow = [](platform::draw::Colour c) { return c.r > 200 && c.g > 180 && c.b < 100; };
  panel.pin(0x4E, 0);
  for (const double bank : {0.0, 45.0, -45.0}) {
    SCOPED_TRACE(bank);
    panel.pin(0x50, bank);
    sadi.draw();
    const platform::draw::Surface* picture = panel.picture("SADI");
    ASSERT_NE(picture, nullptr);
    // Beyond the window's edge at 45 degrees, where a square picture's corner would reach.
    for (const auto& [dx, dy] : {std::pair{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
      const platform::draw::Colour c = picture->pixel(w.x + dx * (w.radius + 4), w.y + dy * (w.radius + 4));
      EXPECT_FALSE(sky(c) || ground(c)) << dx << "," << dy;
    }
    // Across the horizon, square to it between the pitch marks of 15 and 20 degrees: sky on
    // the upper side, ground on the lower.
    const double a = bank * M_PI / 180, d = 17.5;
    const int ux = static_cast<int>(std::lround(w.x - d * std::sin(a))), uy = static_cast<int>(std::lround(w.y - d * std::cos(a)));
    const int lx = static_cast<int>(std::lround(w.x + d * std::sin(a))), ly = static_cast<int>(std::lround(w.y + d * std::cos(a)));
    EXPECT_TRUE(sky(picture->pixel(ux, uy))) << "above the horizon";
    EXPECT_TRUE(ground(picture->pixel(lx, ly))) << "below the horizon";
    for (const int x : {w.x - w.radius / 2, w.x, w.x + w.radius / 2})
      EXPECT_TRUE(yellow(picture->pixel(x, w.y))) << "the aircraft symbol, level, at " << x;
  }
}

}  // namespace
}  // namespace pellwick
