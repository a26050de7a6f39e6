// The climb model against its check values, and the places where its 16-bit arithmetic and its
// floor show.
#include "fmc/model/aircraft/climb_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "aero/climb.h"

#include "fmc/fmc.h"
#include "platform/win/headless.h"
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

// The schedule predicted is the one the guidance flies: from 18000 ft the climb speed blends
// toward the climb Mach's speed at 26000 ft, faster than the climb speed when that is slower than
// the Mach's, then the Mach.
TEST(ClimbModel, TheScheduleBlendsTowardTheMachsSpeedEitherWay) {
  const double mach_speed_at_26000 = std::trunc(aero::mach_to_cas(26000, 0.78));  // 321 kt
  const struct {
    float speed, altitude;
    double want;
  } cases[] = {
      {300, 18000, 300},
      {300, 22000, 300 + (mach_speed_at_26000 - 300) / 2},  // faster than the climb speed
      {340, 22000, 340 + (mach_speed_at_26000 - 340) / 2},  // slower than it
      {300, 26000, aero::mach_to_cas(26000, 0.78)},
      {300, 35000, aero::mach_to_cas(35000, 0.78)},  // the Mach's falling speed
  };
  for (const auto& c : cases)
    EXPECT_NEAR(scheduled_climb_speed(c.speed, 0.78f, c.altitude), c.want, 0.01) << c.speed << " kt at " << c.altitude;
}

TEST(ClimbModel, ASpeedBeyondTheSixteenBitRangeOfTheFitsOverflows) {
  EXPECT_NO_THROW(climb_descent_rate(50, 0, 0, 557));
  EXPECT_THROW(climb_descent_rate(50, 0, 0, 558), runtime::Overflow);
  // Below the base the fits are extrapolated, down to where the 16 bits end.
  EXPECT_GT(climb_descent_rate(50, 0, 0, 200), 500);
  EXPECT_THROW(climb_descent_rate(50, 0, 0, -98), runtime::Overflow);
}

// A climb along the leg from point 0 to point 1, course 000, fuel 50 %.
class ClimbSegment : public ::testing::Test {
 protected:
  ClimbSegment() { fmc.core.link.sim_state.fuel_percent = 50; }
  FlightPlanRecord& plan() { return fmc.route.flight_plan; }

  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  Fmc fmc{os, "."};
};

TEST_F(ClimbSegment, AStepClimbsAtTheRateBeforeItAndFliesTheMeanGroundSpeed) {
  // A 50 kt head wind on the leg: the ground speed is the true airspeed less the wind.
  plan().wind_speed[0] = 50;
  plan().wind_direction[0] = 0;
  float g = 100, a = 0, s = 0;
  const auto [altitude, distance] = integrate_climb_segment(fmc, g, 250, a, 1, s, 10, 0);
  const double climbed = 5982 / 60.0;
  const double ground = true_airspeed(250, runtime::to_int32(climbed)) - 50;
  EXPECT_NEAR(a, climbed, 1e-3);
  EXPECT_NEAR(g, ground, 1e-3);
  EXPECT_NEAR(s, (100 + ground) / 7200, 1e-6);
  EXPECT_EQ(altitude, a);
  EXPECT_EQ(distance, s);
}

TEST_F(ClimbSegment, EachBoundIsTestedBeforeTheStep) {
  // Start altitude, target, distance, limit; steps the lower and the upper segment take.
  const struct {
    float altitude, target, distance;
    double limit;
    bool lower_steps, upper_steps;
  } cases[] = {
      {5000, 5000, 0, 10, false, false},        // at the target
      {5000, 6000, 10.5f, 10, false, false},    // beyond the distance limit
      {5000, 6000, 10, 10, true, true},         // at the limit: one more step
      {10000, 20000, 0, 10, true, true},        // exactly 10000 ft: the lower segment still steps
      {10000.5f, 20000, 0, 10, false, true},    // above it only the upper one climbs
  };
  for (const auto& c : cases) {
    for (const bool upper : {false, true}) {
      float g = 123, a = c.altitude, s = c.distance;
      if (upper)
        integrate_upper_climb_segment(fmc, g, 250, a, c.target, s, c.limit, 0);
      else
        integrate_climb_segment(fmc, g, 250, a, c.target, s, c.limit, 0);
      const bool stepped = upper ? c.upper_steps : c.lower_steps;
      EXPECT_EQ(a != c.altitude, stepped) << c.altitude << " " << c.target << " upper " << upper;
      EXPECT_EQ(s != c.distance, stepped) << c.altitude << " upper " << upper;
      if (!stepped) {
        EXPECT_EQ(g, 123);
      }
    }
  }
  // The lower segment leaves off just above 10000 ft, the upper one at the target.
  float g = 250, a = 9000, s = 0;
  integrate_climb_segment(fmc, g, 250, a, 30000, s, 1000, 0);
  EXPECT_GT(a, 10000);
  EXPECT_LT(a, 10000 + 4600 / 60.0);
  integrate_upper_climb_segment(fmc, g, 250, a, 30000, s, 1000, 0);
  EXPECT_GE(a, 30000);
  EXPECT_LT(a, 30000 + 2000 / 60.0);
}

TEST_F(ClimbSegment, ASpeedOutsideTheFitsRaisesAnOverflow) {
  float g = 0, a = 0, s = 0;
  EXPECT_THROW(integrate_climb_segment(fmc, g, 600, a, 10000, s, 100, 0), runtime::Overflow);
  EXPECT_EQ(a, 0);
}

}  // namespace
}  // namespace lunavex
