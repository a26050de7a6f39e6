// The cruise wind spread over the flight plan's points by their altitudes.
#include "fmc/model/plan/cruise_wind.h"

#include <gtest/gtest.h>

#include "fmc/fmc.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

class CruiseWind : public ::testing::Test {
 protected:
  CruiseWind() {
    fd().crz_wind_dir = 270;
    fd().crz_wind_speed = 60;
    fmc.perf.vnav_profile.tc_distance = 100;
  }
  FlightDataRecord& fd() { return fmc.perf.flight_data; }
  FlightPlanRecord& plan() { return fmc.route.flight_plan; }

  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  Fmc fmc{os, "."};
};

TEST_F(CruiseWind, TheSpeedGrowsFromEachAirportToTheCruiseAltitude) {
  fd().crz_altitude = 30000;
  plan().origin.elevation = 0;
  plan().dest.elevation = 6000;
  // Distance from the origin, altitude, wind speed before: wind speed after.
  const struct {
    float distance;
    std::int32_t altitude;
    float before, want;
  } points[] = {
      {0, 0, 5, 0},           // climb side, at the origin's elevation
      {50, 15000, 5, 30},     // halfway up
      {100, 29950, 5, 59.9f}, // at the T/C, still below the cruise altitude: climb side
      {200, 30050, 5, 60},    // within 100 ft of the cruise altitude
      {300, 18000, 5, 30},    // descent side, halfway down to the destination's elevation
      {400, 31000, 12, 12},   // well above the cruise altitude: left as it was
      {500, 6000, 5, 0},      // the destination
  };
  for (std::size_t i = 0; i < std::size(points); ++i) {
    plan().cum_distance[i] = points[i].distance;
    plan().altitude1[i] = points[i].altitude;
    plan().wind_speed[i] = points[i].before;
  }
  plan().dest_index = 6;
  plan().wind_direction[7] = 99;
  distribute_cruise_wind(fmc);
  for (std::size_t i = 0; i < std::size(points); ++i) {
    EXPECT_NEAR(plan().wind_speed[i], points[i].want, 1e-3) << i;
    EXPECT_EQ(plan().wind_direction[i], 270) << i;
  }
  EXPECT_EQ(plan().wind_direction[7], 99);  // past the destination
}

TEST_F(CruiseWind, ACruiseAtTheAirportsElevationGivesTheWholeWind) {
  fd().crz_altitude = 5000;
  plan().origin.elevation = 5000;
  plan().dest.elevation = 5000;
  plan().altitude1[0] = 4000;   // climb side, nothing to climb
  plan().altitude1[1] = 4000;   // descent side
  plan().cum_distance[1] = 200;
  plan().dest_index = 1;
  distribute_cruise_wind(fmc);
  EXPECT_EQ(plan().wind_speed[0], 60);
  EXPECT_EQ(plan().wind_speed[1], 60);
}

}  // namespace
}  // namespace lunavex
