// The thrust and fuel-flow fits against values worked out by hand from their tables, with the
// band edges where a wrong comparison or a wrong band order would show.
#include "fmc/model/aircraft/thrust_model.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace lunavex {
namespace {

// The computed value stays a float, as the model returns it, while the expected one is a double,
// so hand-worked decimals are written without a suffix.
struct Case {
  const char* what;
  float got;
  double want;
};

void expect_all(std::initializer_list<Case> cases) {
  // EXPECT_NEAR does not stop the test, so one wrong row still lets the rest run, and the row's
  // text says which failed. Floats near 5466 lie about 0.00049 apart, so the tolerance of 5e-4
  // leaves about one step there.
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 5e-4) << c.what;
}

TEST(ThrustModel, TakeoffN1InterpolatesBetweenTheTenDegreeFits) {
  // The 35 degree row is the mean of its neighbours: (95.706 + 95.488) / 2 = 95.597. The row at 40
  // degrees sits on the edge two bands share, so a gap or jump between them would show.
  expect_all({
      {"P30 at sea level", takeoff_n1(30, 0, 24), 95.706},
      {"halfway to P40", takeoff_n1(35, 0, 24), 95.597},
      {"P40 on the shared edge", takeoff_n1(40, 0, 24), 95.488},
      {"22K above 50 C is flat", takeoff_n1(55, 0, 22), 93.8},
      {"at any altitude", takeoff_n1(55, 5000, 22), 93.8},
      {"20K between P20 and P30 at 1000 ft", takeoff_n1(25, 1000, 20), 92.59805},
      {"below -50 C takes P-50", takeoff_n1(-60, 0, 24), 82.0444},
      {"unknown rating", takeoff_n1(30, 0, 21), 0},
      {"colder than any table", takeoff_n1(-1000, 0, 24), 0},
      {"hotter than any table", takeoff_n1(1000, 0, 24), 0},
  });
}

TEST(ThrustModel, AssumedTemperatureTakesTheReductionOffTheBase) {
  // The -30 and -40 degree rows fix the order of the cold bands: the edge gives the S-40 value of
  // 5.6908, and halfway to S-20 the reduction is smaller, 4.42755.
  expect_all({
      {"Q50 less halfway S0..S20", takeoff_n1_assumed_temp(10, 50, 0, 24), 89.1127},
      {"22K: Q70 above 70 C, halfway S20..S40", takeoff_n1_assumed_temp(30, 80, 1000, 22), 82.3037},
      {"20K: Q20 below 20 C, S-40 below -40 C", takeoff_n1_assumed_temp(-50, 10, -2000, 20), 78.2877},
      {"unknown rating", takeoff_n1_assumed_temp(10, 50, 0, 23), 0},
      {"reduction halfway S-20..S-40", assumed_temp_n1_table(20, -30, 24), 4.42755},
      {"reduction on the -40 edge", assumed_temp_n1_table(20, -40, 24), 5.6908},
      {"22K shares 24K's cold fits", assumed_temp_n1_table(20, -30, 22), 4.42755},
      {"22K halfway S20..S40", assumed_temp_n1_table(20, 30, 22), 2.8912},
      {"20K above 40 C", assumed_temp_n1_table(20, 50, 20), 2.7},
      {"OAT beyond every band", assumed_temp_n1_table(20, 1000, 24), 0},
  });
}

TEST(ThrustModel, ClimbN1WithFloorsAndReducedClimbs) {
  // CLB-1 at 12000 ft has 3000 of its 5000 ft taper left, so it loses 3 x 3000 / 5000 = 1.8 from
  // 96.1865, giving 94.3865. The 16000 ft row compares two calls, since there the ratings must
  // agree whatever the fit gives.
  expect_all({
      {"CLB", climb_n1(15, 12000, 0), 96.1865},
      {"CLB-1 tapering", climb_n1(15, 12000, 1), 94.3865},
      {"CLB-2 halfway through its taper", climb_n1(15, 10000, 2), 91.72935},
      {"CLB-1 above 15000 ft takes nothing off", climb_n1(15, 16000, 1), climb_n1(15, 16000, 0)},
      {"10000 ft: no floor yet", climb_n1(45, 10000, 0), 94.63425},
      {"just above 10000 ft x is raised to 2", climb_n1(45, 10001, 0), 95.518},
      {"40000 ft, 50 C: x 1 raised to 5", climb_n1(50, 40000, 0), 98.554},
      {"unknown climb rating", climb_n1(15, 12000, 3), 0},
      {"altitude beyond the bands", climb_n1(15, 100000, 0), 0},
  });
}

TEST(ThrustModel, GoAroundN1ByTemperatureBand) {
  // Bands here include their lower edge: 50 already falls in the capped band, and -40 in the one
  // above it.
  expect_all({
      {"derated capped above 50 C", go_around_n1(55, 0, 20), 94.2},
      {"on the 50 C edge the capped band", go_around_n1(50, 0, 22), 94.2},
      {"full rating is not capped", go_around_n1(55, 0, 24), 95.1102},
      {"derated [40, 50) band", go_around_n1(49.9f, 0, 22), 95.087},
      {"derated [30, 40) band", go_around_n1(35, 0, 22), 96.1138},
      {"-40 C belongs to [-40, -30)", go_around_n1(-40, 0, 20), 84.0298},
      {"below -40 C", go_around_n1(-40.5f, 0, 20), 82.2018},
      {"unknown rating", go_around_n1(15, 0, 0), 0},
      {"beyond the table", go_around_n1(1000, 0, 24), 0},
  });
  // The derated [40, 50) band lies between its neighbours at sea level.
  EXPECT_GT(go_around_n1(45, 0, 22), go_around_n1(50, 0, 22));
  EXPECT_LT(go_around_n1(45, 0, 22), go_around_n1(39.9f, 0, 22));
}

TEST(ThrustModel, CruiseN1LimitByTemperatureBand) {
  // Unlike the go-around bands, these include their upper edge, so -50 and -49.9 fall in different
  // bands.
  expect_all({
      {"-50 C closes the first band", cruise_n1_limit(-50, 35000), 88.7572},
      {"just above -50 C", cruise_n1_limit(-49.9f, 35000), 90.6152},
      {"30 C closes (20, 30]", cruise_n1_limit(30, 35000), 92.7342},
      {"above 30 C", cruise_n1_limit(31, 35000), 92.4},
      {"beyond the table", cruise_n1_limit(-1000, 35000), 0},
  });
}

TEST(ThrustModel, HoldingSpeedByAltitudeAndWeight) {
  // The weight 145.505 is 66 t in thousands of pounds. The rows for 64 t and 68 t expect one
  // speed, since at this altitude the fit depends on the distance from 66 t and not its sign.
  expect_all({
      {"66 t at 20000 ft", holding_speed(20000, 145.505f), 265.3858},
      {"64 t", holding_speed(20000, 64 * 2.204622622f), 260.683},
      {"68 t, the same distance from 66 t", holding_speed(20000, 68 * 2.204622622f), 260.683},
      {"35000 ft opens the top band", holding_speed(35000, 145.505f), 247.3143},
      {"just below it", holding_speed(34999, 145.505f), 253.3588},
      {"below 1600 ft", holding_speed(1599, 145.505f), 255.3072},
      {"below 0 ft", holding_speed(-1, 145.505f), 0},
      {"above 99999 ft", holding_speed(100000, 145.505f), 0},
  });
}

TEST(ThrustModel, FuelFlowAlongTheAltitudeLines) {
  // Halfway to 15000 ft is the mean of the ends, (5466.14 + 3283.5125) / 2 = 4374.82625. The 15001
  // ft row shows the slope changing just past the shared point.
  expect_all({
      {"30000 ft, 85%", fuel_flow(30000, 85), 2944.233},
      {"15000 ft, 70%", fuel_flow(15000, 70), 3283.5125},
      {"sea level", fuel_flow(0, 70), 5466.14},
      {"halfway to 15000 ft", fuel_flow(7500, 70), 4374.82625},
      {"15001 ft on the upper line", fuel_flow(15001, 70), 3283.41018},
      {"45000 ft extends the upper line", fuel_flow(45000, 70), 213.9925},
      {"below every band", fuel_flow(-100000, 70), 0},
      {"above every band", fuel_flow(100000, 70), 0},
  });
}

}  // namespace
}  // namespace lunavex
