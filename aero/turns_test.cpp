// The turn a fly-by point is led by, and the route distance the led turn passes without flying.
#include "aero/turns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace aero {
namespace {

TEST(Turns, ALedTurnPassesTheLeadsLessItsArc) {
  constexpr double pi = std::numbers::pi;
  const double r = turn_radius_nm(360);  // about 4.05 NM at 25 degrees of bank
  ASSERT_NEAR(r, 4.05, 0.01);
  const struct {
    double turn, next_leg, want;
  } cases[] = {
      {90, 50, r * (2 - pi / 2)},                         // two radii of leads, a quarter circle flown
      {60, 50, r * (2 / std::sqrt(3.0) - pi / 3)},
      {-90, 50, r * (2 - pi / 2)},                        // a left turn as a right one
      {150, 50, r * (2 * std::sqrt(3.0) - 2 * pi / 3)},   // led as 120 degrees, the rest flown over
      {90, 2, 2 - pi / 2},                                // the lead held to half the next leg: 1 NM
      {0.5, 50, 0},                                       // straight on
      {90, 0, 0},                                         // no leg after the point
  };
  for (const auto& c : cases) EXPECT_NEAR(turn_cut_nm(360, c.turn, c.next_leg), c.want, 1e-9) << c.turn << " " << c.next_leg;
  EXPECT_NEAR(turn_lead_nm(360, 90, 50), r, 1e-9);
  EXPECT_NEAR(turn_lead_nm(360, 90, 2), 1, 1e-9);
}

}  // namespace
}  // namespace aero
