// The climb N1 table (the climb fits are checked with the FMC's climb model).
#include "aero/climb.h"

#include <gtest/gtest.h>

namespace aero {
namespace {

TEST(ClimbN1, FollowsTheBandOfTheAltitudeAndItsFloor) {
  const struct {
    double tat, altitude, want;
  } cases[] = {
      // x = 11 - (TAT + 50) / 10: 6 at 0 degrees C.
      {0, 2000, -0.1305 * 36 + 0.2901 * 6 + 94.319},
      {0, -500, -0.0781 * 36 - 0.4993 * 6 + 95.052},
      // Band boundaries belong to the band above.
      {0, 5000, -0.1804 * 36 + 1.1141 * 6 + 93.369},
      {-30, 12000, -0.2098 * 81 + 1.6311 * 9 + 93.095},
      // A hot TAT takes x below the band's floor (2 from 10000 ft): the floor holds.
      {80, 12000, -0.2098 * 4 + 1.6311 * 2 + 93.095},
      {-40, 37000, -0.5155 * 100 + 7.8083 * 10 + 72.4},
  };
  for (const auto& c : cases) EXPECT_NEAR(climb_n1(c.tat, c.altitude), c.want, 1e-9) << c.tat << " " << c.altitude;
}

}  // namespace
}  // namespace aero
