// The ETA and the predicted altitude of a FIX INFO point.
#include "fmc/model/plan/fix_predictions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fmc/lateral/testing/lateral_cockpit.h"
#include "runtime/rounding.h"

namespace lunavex {
namespace {

using testing::LateralCockpit;

// Route KAAA ALPHA BRAVO CHARL KBBB of the lateral fixture, variation 0.
class FixPredictions : public ::testing::Test {
 protected:
  FixPredictions() : lateral(testing::kLateralData, 0.0f) {
    lateral.enter_route("KAAA", {{"ALPHA"}, {"BRAVO"}, {"CHARL"}}, "KBBB");
  }

  Fmc& fmc() { return lateral.fmc(); }
  FlightPlanRecord& plan() { return lateral.plan(); }
  FixInfoRecord& fix() { return fmc().lateral.fix_info; }
  fmlink::FM_FS2K& sim() { return fmc().core.link.sim_state; }

  void set_altitude(std::size_t point, std::int32_t a1, std::int32_t a2 = 0, const char* letter = "N") {
    plan().altitude1[point] = a1;
    plan().altitude2[point] = a2;
    plan().constraint[point] = letter;
  }
  // Line 0's point `before_end` NM short of point j, on the leg from i.
  void put_line_point(std::size_t i, std::size_t j, double before_end) {
    const double lat_i = plan().latitude[i], lon_i = plan().longitude[i];
    const double lat_j = plan().latitude[j], lon_j = plan().longitude[j];
    const double leg = std::hypot(lat_j - lat_i, lon_j - lon_i) * 60;  // near the equator
    const double f = 1 - before_end / leg;
    fix().line_lat[0] = static_cast<float>(lat_i + f * (lat_j - lat_i));
    fix().line_lon[0] = static_cast<float>(lon_i + f * (lon_j - lon_i));
  }

  LateralCockpit lateral;
};

TEST_F(FixPredictions, TheEtaCountsFromTheSimulatorClock) {
  struct Case {
    float dtg, ground_speed;
    int hour, minute;
    float want;
  };
  const Case cases[] = {
      {5, 300, 12, 34, 1235.0f},   // 1 minute
      {10, 0, 23, 58, 0.0f},       // 300 kt while standing: 2 minutes, past midnight
      {12.5f, 300, 9, 0, 902.5f},  // the minutes keep their fraction
      {150, 300, 22, 45, 2315.0f},
  };
  for (const Case& c : cases) {
    fix().line_dtg[2] = c.dtg;
    sim().ground_speed = c.ground_speed;
    sim().hour = c.hour;
    sim().minute = c.minute;
    EXPECT_FLOAT_EQ(fix_line_eta(fmc(), 2), c.want) << c.dtg << " " << c.hour << ":" << c.minute;
  }
  fix().abeam_dtg = 30;
  sim().ground_speed = 300;
  sim().hour = 8;
  sim().minute = 0;
  EXPECT_FLOAT_EQ(fix_line_eta(fmc(), kAbeamEta), 806.0f);
  EXPECT_EQ(fix_line_eta(fmc(), 3), 0.0f);
}

TEST_F(FixPredictions, LevelAndDescendingLegs) {
  // A window counts as its middle: 12000 / 10000 is 11000, level with 11000 at the next point.
  set_altitude(1, 12000, 10000, "M");
  set_altitude(2, 11000);
  put_line_point(1, 2, 5);
  EXPECT_FLOAT_EQ(fix_line_altitude(fmc(), 1, 2, 0), 11000.0f);

  // Down from 12000 to 4000 ft, 10 NM before the end: 10 x 6076.12 x tan 3 degrees above 4000.
  set_altitude(2, 12000);
  set_altitude(3, 4000);
  put_line_point(2, 3, 10);
  EXPECT_NEAR(fix_line_altitude(fmc(), 2, 3, 0), 7184.0, 1.0);
  // Far from the end the path would be above the leg's start: the start's altitude.
  put_line_point(2, 3, 18);
  set_altitude(3, 10000);
  EXPECT_FLOAT_EQ(fix_line_altitude(fmc(), 2, 3, 0), 12000.0f);

  // The abeam point and indices outside the plan or the lines.
  fix().abeam_lat = fix().line_lat[0];
  fix().abeam_lon = fix().line_lon[0];
  EXPECT_FLOAT_EQ(fix_line_altitude(fmc(), 2, 3, kAbeamAltitude), 12000.0f);
  EXPECT_EQ(fix_line_altitude(fmc(), 2, 3, 3), 0.0f);
  EXPECT_EQ(fix_line_altitude(fmc(), -1, 3, 0), 0.0f);
  EXPECT_EQ(fix_line_altitude(fmc(), 2, 100, 0), 0.0f);
}

TEST_F(FixPredictions, AClimbIsIntegratedSecondBySecond) {
  // A point 15 NM along the leg from ALPHA; 250 kt true airspeed, no wind.
  set_altitude(1, 5000);
  set_altitude(2, 6000);
  put_line_point(1, 2, std::hypot(0.3, 0.1) * 60 - 15);
  int calls = 0;
  std::int16_t speed_seen = 0;
  fmc().perf.flight_data.clbspd = 280;
  fmc().perf.models.true_airspeed = [](float, std::int32_t) { return 250.0f; };
  auto rate = [&](std::int32_t per_minute) {
    fmc().perf.models.climb_descent_rate = [&calls, &speed_seen, per_minute](float, std::int32_t, std::int16_t mode,
                                                                          std::int16_t speed) {
      ++calls;
      speed_seen = speed;
      EXPECT_EQ(mode, 0);
      return per_minute;
    };
    calls = 0;
  };

  // 600 ft/min: 10 ft a second reaches 6000 ft exactly after 100 steps.
  rate(600);
  EXPECT_FLOAT_EQ(fix_line_altitude(fmc(), 1, 2, 0), 6000.0f);
  EXPECT_EQ(calls, 100);
  EXPECT_EQ(speed_seen, 250);  // the climb speed held to 250 kt below 10000 ft
  // 700 ft/min: the first step at or above 6000 ft ends it.
  rate(700);
  EXPECT_NEAR(fix_line_altitude(fmc(), 1, 2, 0), 5000 + 86 * 700 / 60.0, 0.01);
  EXPECT_EQ(calls, 86);
  // The point reached first: 15 NM at 250 kt is 216 seconds.
  set_altitude(2, 30000);
  rate(600);
  EXPECT_NEAR(fix_line_altitude(fmc(), 1, 2, 0), 5000 + 217 * 10, 10.0);
  // A rate model that never climbs, with no ground speed either, ends after an hour of steps.
  fmc().perf.models.true_airspeed = [](float, std::int32_t) { return 0.0f; };
  rate(0);
  EXPECT_FLOAT_EQ(fix_line_altitude(fmc(), 1, 2, 0), 5000.0f);
  EXPECT_EQ(calls, 3600);
  // A model that fails gives 0.
  fmc().perf.models.climb_descent_rate = [](float, std::int32_t, std::int16_t, std::int16_t) -> std::int32_t {
    throw runtime::Overflow("speed");
  };
  EXPECT_EQ(fix_line_altitude(fmc(), 1, 2, 0), 0.0f);
}

}  // namespace
}  // namespace lunavex
