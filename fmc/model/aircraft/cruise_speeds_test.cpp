// Cruise speeds and altitudes: the conversions, TRIP and OPT, the penalty, the ECON and LRC
// speeds and the turbulence N1, against values worked out by hand.
#include "fmc/model/aircraft/cruise_speeds.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "fmc/core/shell/update_cycle.h"
#include "fmc/fmc.h"
#include "runtime/fixed_text.h"

namespace lunavex {
namespace {

using runtime::kFalse16;
using runtime::kTrue16;

struct Cruise : ::testing::Test {
  platform::Os os;
  Fmc fmc{os, "."};
  FlightDataRecord& data = fmc.perf.flight_data;
  EntryFlags& flags = fmc.perf.entry_flags;
  CruisePageData& page = fmc.perf.crz_mod_copy;

  void cruise_at(std::int32_t altitude) {
    data.crz_altitude = altitude;
    flags.crz_altitude_entered = kTrue16;
  }
};

TEST(StandardAtmosphere, ConversionsAndTheMaximumSpeedLine) {
  EXPECT_DOUBLE_EQ(pressure_ratio(0), 1.0);
  EXPECT_EQ(pressure_ratio(200000), 0.0);  // above the top of the model
  EXPECT_NEAR(calibrated_speed_from_mach(0.74, 35000), 249.558, 1e-3);
  EXPECT_NEAR(calibrated_speed_from_mach(0.786451, 35000), 266.836, 1e-3);
  EXPECT_NEAR(mach_from_calibrated_speed(280, kCrossoverAltitude), 0.690783, 1e-6);
  for (const double altitude : {0.0, 10000.0, 26400.0, 41000.0})
    for (const double mach : {0.3, 0.6, 0.82})
      EXPECT_NEAR(mach_from_calibrated_speed(calibrated_speed_from_mach(mach, altitude), altitude), mach, 1e-9)
          << mach << " at " << altitude;

  const std::pair<double, double> line[] = {{0, 340}, {24999, 340}, {25000, 342.673}, {35000, 279.388}};
  for (auto [altitude, vmax] : line) EXPECT_NEAR(max_speed_line(altitude), vmax, 1e-9) << altitude;
  // Whole knots plus 10 must stay below the line (279.388 kt at 35000 ft): 269.4 kt gives 279,
  // 269.6 kt gives 280.
  EXPECT_TRUE(cruise_speed_acceptable(269.4, 35000));
  EXPECT_FALSE(cruise_speed_acceptable(269.6, 35000));
}

TEST_F(Cruise, TripAltitudeFollowsTheHighestWeightLineThatReachesTheRouteLimit) {
  struct {
    float distance, weight;
    std::int32_t want;
  } cases[] = {
      {220, 140000, 32000},  // lines 7 and 8 reach 37000 ft; line 8 gives 32182
      {100, 140000, 16500},  // line 4: 16645
      {500, 140000, 37000},  // no line: 84091, limited
      {150, 120000, 28500},  // 28910 down to the 500
      {0, 140000, 0},
  };
  for (auto c : cases) EXPECT_EQ(trip_altitude(fmc, c.distance, c.weight), c.want) << c.distance << " NM";
}

TEST_F(Cruise, OptimumAltitudeFollowsTheCruiseMach) {
  const std::pair<float, std::int32_t> at_140[] = {{0.78f, 30200}, {0.74f, 31100}, {0.76f, 30600}};
  for (auto [mach, want] : at_140) {
    data.crzmach = mach;
    flags.opt_altitude_valid = kFalse16;
    float weight = 140;
    EXPECT_EQ(optimum_altitude(fmc, weight), want) << mach;
    EXPECT_TRUE(runtime::from_bool16(flags.opt_altitude_valid));
  }
  data.crzmach = 0.78f;
  float light = 100;
  EXPECT_EQ(optimum_altitude(fmc, light), 37000);
}

TEST_F(Cruise, PenaltyCurveFollowsTheCruiseStatus) {
  data.opt_altitude = 31000;
  data.crz_altitude = 31000;
  const std::pair<std::int16_t, double> cases[] = {{1, -0.1582}, {3, 0.2939}, {2, 0.2939}};
  for (auto [status, want] : cases) {
    data.cruise_status = status;
    cruise_altitude_penalty(fmc);
    EXPECT_NEAR(float(data.alt_penalty), want, 1e-4) << status;
  }
}

// The update cycle's TRIP, OPT and penalty, as it runs them with the record's values.
TEST_F(Cruise, TheCycleRefreshesTripOptimumAndPenalty) {
  data.gw = 140;
  flags.gw_entered = kTrue16;
  data.crzmach = 0.78f;
  data.crz_altitude = 30200;
  data.cruise_status = 1;
  data.route_entered = kTrue16;
  fmc.route.flight_plan.total_distance = 220;
  update_Calc_Optimum_and_Trip_Altitude(fmc);
  EXPECT_EQ(std::int32_t(data.opt_altitude), 30200);
  EXPECT_NEAR(float(data.alt_penalty), -0.1582, 1e-4);
  EXPECT_EQ(std::int32_t(data.trip_altitude), 32000);
  EXPECT_TRUE(runtime::from_bool16(flags.trip_altitude_valid));
}

TEST_F(Cruise, EconCruiseIsKeptBelowTheMaximumSpeedLine) {
  struct {
    std::int32_t altitude;
    float mach;
    std::int16_t speed;
  } cases[] = {
      {35000, 0.73926f, 249},  // the cost index 200 end converts to 267 kt, 277 is below 279.388
      {20000, 0.66426f, 306},  // 340 kt forces 75 steps of both ends
  };
  for (auto c : cases) {
    cruise_at(c.altitude);
    compute_econ_speeds(fmc);
    EXPECT_NEAR(float(data.crzmach), c.mach, 5e-6) << c.altitude;
    EXPECT_EQ(std::int16_t(data.crzspd), c.speed) << c.altitude;
    EXPECT_EQ(fmc.core.link.staging.perf.crzspd, c.speed);
    EXPECT_EQ(fmc.core.link.staging.perf.crzmach, float(data.crzmach));
  }
}

TEST_F(Cruise, EconDescentFollowsTheCostIndex) {
  struct {
    std::int16_t cost_index;
    std::int16_t speed;
    float mach;
  } cases[] = {{0, 233, 0.7009f}, {80, 299, 0.76093f}, {200, 331, 0.79034f}};
  for (auto c : cases) {
    data.cost_index = c.cost_index;
    compute_econ_speeds(fmc);
    EXPECT_EQ(std::int16_t(data.desspd), c.speed) << c.cost_index;
    EXPECT_NEAR(float(data.desmach), c.mach, 5e-6) << c.cost_index;
    EXPECT_EQ(fmc.core.link.staging.perf.desspd, c.speed);
  }
}

// A descent speed entered on the DES page (mode 1) outlives a new cruise altitude or cost index;
// in ECON (mode 0) the ECON speed follows them.
TEST_F(Cruise, AnEnteredDescentSpeedStays) {
  for (const std::int16_t mode : {0, 1}) {
    data.des_spd_mode = mode;
    data.desspd = 290;
    data.desmach = 0.714f;
    data.cost_index = 80;
    cruise_at(16000);
    compute_econ_speeds(fmc);
    EXPECT_EQ(std::int16_t(data.desspd), mode == 1 ? 290 : 299) << "mode " << mode;
    EXPECT_NEAR(float(data.desmach), mode == 1 ? 0.714f : 0.76093f, 5e-6) << "mode " << mode;
    EXPECT_EQ(std::int16_t(data.des_spd_mode), mode);
  }
}

TEST_F(Cruise, EconCruiseOfTheCrzPageCopy) {
  data.crzspd = 111;
  page.crz_altitude = 35000;
  page.crz_altitude_known = kFalse16;
  econ_cruise_speed(fmc);
  EXPECT_EQ(page.speed, 0);  // no cruise altitude known: nothing

  page.crz_altitude_known = kTrue16;
  econ_cruise_speed(fmc);
  EXPECT_NEAR(page.mach, 0.73926f, 5e-6);
  EXPECT_EQ(page.speed, 249);
  EXPECT_EQ(std::int16_t(data.crzspd), 111);  // the active value stays
  EXPECT_EQ(fmc.core.link.queue_count, 0);    // and nothing is sent
}

TEST_F(Cruise, LongRangeCruiseByAltitudeBand) {
  struct {
    float weight;
    std::int32_t altitude;
    float mach;
    std::int16_t speed;
  } cases[] = {
      {140, 35000, 0.74f, 250},
      {140, 30000, 0.73989f, 279},
      {140, 34000, 0.74f, 255},      // x 2.2 in the 33000 ft band
      {80, 34000, 0.73f, 252},       // x above 14 in the same band
      {140, 20000, 0.711240f, 329},  // 0.72124 is 10 steps too fast for 340 kt
      {140, -1, 0, 0},               // outside every band
  };
  for (auto c : cases) {
    page.crz_altitude = c.altitude;
    lrc_cruise_speed(fmc, c.weight, c.altitude);
    EXPECT_NEAR(page.mach, c.mach, 5e-6) << c.weight << " at " << c.altitude;
    EXPECT_EQ(page.speed, c.speed) << c.weight << " at " << c.altitude;
  }
}

// High enough up even Mach 0 is too fast for the maximum-speed line; the lowering stops there.
TEST_F(Cruise, SpeedsFarAboveTheCeilingStopAtMachZero) {
  cruise_at(90000);
  compute_econ_speeds(fmc);
  EXPECT_GE(float(data.crzmach), 0.0f);
  EXPECT_LT(float(data.crzmach), 0.04f);

  page.crz_altitude = 90000;
  lrc_cruise_speed(fmc, 140, 90000);
  EXPECT_GE(page.mach, 0.0f);
  EXPECT_LT(page.mach, 0.001f);
  EXPECT_EQ(page.speed, 0);
}

TEST(TurbulenceN1, ByAltitudeBandAndWeight) {
  const struct {
    std::int32_t altitude;
    float weight;
    double want;
  } cases[] = {
      {35000, 140, 95.358}, {9999, 100, 67.266}, {10000, 80, 69.946}, {-1, 140, 0}, {100000, 140, 0},
  };
  for (auto c : cases) EXPECT_NEAR(turbulence_n1(c.altitude, c.weight), c.want, 1e-3) << c.altitude;
}

}  // namespace
}  // namespace lunavex
