// The climb model against its check values, and the places where its 16-bit arithmetic and its
// floor show.
#include "fmc/perf/climb_model.h"

#include <gtest/gtest.h>

#include "runtime/rounding.h"

namespace lunavex {
namespace {

TEST(ClimbModel, TrueAirspeedGrowsWithTheSquareOfTheAltitude) {
  EXPECT_FLOAT_EQ(true_airspeed(280, 0), 280);
  EXPECT_NEAR(true_airspeed(250, 10000), 283.2, 1e-3);
  EXPECT_NEAR(true_airspeed(250, 20000), 250 * (1 + 0.2144 + 0.1024), 1e-3);
}

TEST(ClimbModel, RateOfClimbMatchesTheCheckTable) {
  // Altitude, fuel percent, speed: ft/min in the climb mode.
  const struct {
    std::int32_t altitude;
    float fuel;
    std::int16_t speed;
    std::int32_t want;
  } cases[] = {
      {0, 50, 250, 5982},     {0, 50, 290, 7228},     {0, 100, 250, 4179},
      {10000, 50, 250, 4531}, {10000, 50, 290, 4501}, {10000, 100, 250, 3577},
      {20000, 50, 250, 2602}, {20000, 50, 290, 2881}, {20000, 100, 250, 1921},
      {30000, 50, 250, 1533}, {30000, 50, 290, 1557}, {30000, 100, 250, 1064},
      {35000, 50, 250, 760},  {35000, 50, 290, 739},  {35000, 100, 250, 500},
  };
  for (const auto& c : cases)
    EXPECT_EQ(climb_descent_rate(c.fuel, c.altitude, 0, c.speed), c.want) << c.altitude << " " << c.fuel << " " << c.speed;
}

TEST(ClimbModel, RateOfClimbHasAFloorAndKnowsTwoModes) {
  for (const float fuel : {0.0f, 50.0f, 100.0f})
    for (const std::int16_t speed : {230, 250, 290}) EXPECT_EQ(climb_descent_rate(fuel, 41000, 0, speed), 500);
  EXPECT_EQ(climb_descent_rate(50, 0, 2, 250), 500);
  EXPECT_EQ(climb_descent_rate(50, 0, -1, 250), 500);
  // Full fuel at the lower reference speed is that fit alone; mode 1 has its own fits.
  EXPECT_EQ(climb_descent_rate(100, 0, 0, 230), 3264);
  EXPECT_EQ(climb_descent_rate(0, 0, 1, 335), 6020);
}

TEST(ClimbModel, ASpeedBeyondTheSixteenBitRangeOfTheFitsOverflows) {
  EXPECT_NO_THROW(climb_descent_rate(50, 0, 0, 557));
  EXPECT_THROW(climb_descent_rate(50, 0, 0, 558), runtime::Overflow);
  // Below the base the fits are extrapolated, down to where the 16 bits end.
  EXPECT_GT(climb_descent_rate(50, 0, 0, 200), 500);
  EXPECT_THROW(climb_descent_rate(50, 0, 0, -98), runtime::Overflow);
}

}  // namespace
}  // namespace lunavex
