// The route predictions worked out by hand: the one-second walk with fixed performance models,
// the N1 at altitude, and the ETAs from the aircraft's position and the simulator's clock.
#include "fmc/model/plan/predictions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "fmc/fmc.h"
#include "fmc/model/aircraft/thrust_model.h"
#include "fmc/model/plan/leg_geometry.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

using runtime::kTrue16;

constexpr double kOneStep = 1.0 / 60;  // minutes

class Predictions : public ::testing::Test {
 protected:
  Predictions() {
    fd().crz_altitude = 35000;
    fd().clbspd = 280;
    fd().crzspd = 300;
    fd().desspd = 270;
    fix_models(300, 3600);
  }

  // The aircraft flies `tas` kt true whatever its speed and altitude, climbs 6000 ft/min and
  // burns `flow` lb/h; the T/C and T/D stay where the test puts them.
  void fix_models(float tas, float flow) {
    auto& m = fmc.perf.models;
    m.true_airspeed = [tas](float, std::int32_t) { return tas; };
    m.climb_descent_rate = [](float, std::int32_t, std::int16_t, std::int16_t) { return 6000; };
    m.cruise_n1_limit = [](float, float) { return 90.0f; };
    m.fuel_flow = [flow](std::int32_t, float) { return flow; };
    m.vertical_profile = [](Fmc&) {};
  }

  // Points along the prime meridian at the latitudes given (60 NM a degree), the first the
  // origin and the last the destination, point 1 active, with their legs worked out.
  void fly_north(std::initializer_list<float> latitudes) {
    FlightPlanRecord& p = plan();
    p = FlightPlanRecord();
    std::size_t i = 0;
    for (const float lat : latitudes) {
      p.latitude[i] = lat;
      p.constraint[i] = "N";
      ++i;
    }
    p.dest_index = static_cast<std::int16_t>(i - 1);
    p.dest.latitude = p.latitude[i - 1];
    p.current_point = 1;
    recompute_legs(fmc);
  }

  // T/C `tc` NM after the origin, T/D `td` NM before the destination.
  void profile(float tc, float td) {
    fmc.perf.vnav_profile.tc_distance = tc;
    fmc.perf.vnav_profile.td_distance = td;
  }

  FlightPlanRecord& plan() { return fmc.route.flight_plan; }
  FlightDataRecord& fd() { return fmc.perf.flight_data; }
  EntryFlags& flags() { return fmc.perf.entry_flags; }
  fmlink::FM_FS2K& sim() { return fmc.core.link.sim_state; }

  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  Fmc fmc{os, "."};
};

TEST_F(Predictions, ALegFlownInTheCruiseTakesItsTimeAndTwiceItsFuel) {
  // Wind at the leg's first point (kt, from) against the course north: minutes for 60 NM.
  const struct {
    float wind, from;
    double minutes;
  } cases[] = {{0, 0, 12.0}, {50, 0, 14.4}, {50, 180, 60.0 / 350 * 60}};
  for (const auto& c : cases) {
    fly_north({0, 1, 3});
    plan().wind_speed[0] = c.wind;
    plan().wind_direction[0] = c.from;
    profile(0, 0);
    predict_legs(fmc);
    EXPECT_NEAR(plan().elapsed_time[1], c.minutes, kOneStep + 1e-4) << c.wind << " from " << c.from;
    EXPECT_NEAR(plan().fuel_used[1], 2 * 3600 * c.minutes / 60, 2.0 + 1e-3) << c.wind << " from " << c.from;
  }
  EXPECT_NEAR(plan().elapsed_time[2], 60.0 / 350 * 60 + 120.0 / 300 * 60, 2 * kOneStep);
}

TEST_F(Predictions, AZeroLengthLegIsPassedAtOnceWithoutFuel) {
  fly_north({0, 1, 1, 2});
  profile(0, 0);
  predict_legs(fmc);
  EXPECT_GT(plan().elapsed_time[1], 11.9);
  EXPECT_EQ(plan().elapsed_time[2], plan().elapsed_time[1]);
  EXPECT_EQ(plan().fuel_used[2], 0);
  EXPECT_GT(plan().elapsed_time[3], plan().elapsed_time[2]);
}

TEST_F(Predictions, TheClimbHoldsTwoHundredFiftyKnotsBelowTenThousandFeet) {
  // Climb speed: the speed below and above 10000 ft.
  const std::pair<std::int16_t, std::int16_t> cases[] = {{280, 250}, {230, 230}};
  for (const auto& [climb_speed, below] : cases) {
    std::vector<std::pair<std::int32_t, std::int16_t>> flown;  // altitude, speed of each climb step
    fmc.perf.models.climb_descent_rate = [&flown](float, std::int32_t altitude, std::int16_t mode, std::int16_t speed) {
      EXPECT_EQ(mode, 0);
      flown.emplace_back(altitude, speed);
      return 3000;
    };
    fd().clbspd = climb_speed;
    fd().crz_altitude = 20000;
    fly_north({0, 1, 2, 3});
    profile(150, 10);
    predict_legs(fmc);
    int low = 0, high = 0;
    for (const auto& [altitude, speed] : flown) {
      if (altitude < 10000) {
        EXPECT_EQ(speed, below) << altitude;
        ++low;
      } else if (altitude > 10050) {
        EXPECT_EQ(speed, climb_speed) << altitude;
        ++high;
      }
    }
    EXPECT_GT(low, 150) << climb_speed;
    EXPECT_GT(high, 150) << climb_speed;
    // The climb ends at the cruise altitude, well before the T/C the test placed.
    EXPECT_LT(flown.back().first, 20000);
    EXPECT_LT(flown.size(), 420u);
  }
}

TEST_F(Predictions, TheCruiseN1IsTakenAtTheTopOfClimbTemperatureInCelsius) {
  const std::pair<bool, float> cases[] = {{true, -15}, {false, -32}};
  for (const auto& [entered, celsius] : cases) {
    std::vector<float> temperatures;
    fmc.perf.models.cruise_n1_limit = [&temperatures](float temperature, float altitude) {
      EXPECT_EQ(altitude, 35000);
      temperatures.push_back(temperature);
      return 90.0f;
    };
    fd().tc_oat = 5;  // Fahrenheit
    flags().tc_oat_entered = runtime::to_bool16(entered);
    fly_north({0, 1, 2});
    profile(0, 0);
    predict_legs(fmc);
    ASSERT_FALSE(temperatures.empty());
    for (float t : temperatures) EXPECT_NEAR(t, celsius, 1e-4) << entered;
  }
}

TEST_F(Predictions, TheDescentFollowsAThreeDegreePathInNauticalMilesAndSlowsBelowTenThousandFeet) {
  std::vector<std::pair<float, std::int32_t>> flown;  // speed and altitude of each true airspeed
  fmc.perf.models.true_airspeed = [&flown](float speed, std::int32_t altitude) {
    flown.emplace_back(speed, altitude);
    return 300.0f;
  };
  fly_north({0, 1, 4, 6});
  profile(0, 270);  // the T/D 90 NM after the origin, on the second leg
  predict_legs(fmc);

  // Until the first step at 240 kt: the descent speed, above 10000 ft.
  std::vector<std::int32_t> descent;
  int slow_steps = 0;
  for (const auto& [speed, altitude] : flown) {
    if (speed == 270 && slow_steps == 0) {
      EXPECT_GT(altitude, 10000 - 40);
      descent.push_back(altitude);
    } else if (speed == 240) {
      EXPECT_LE(altitude, 10000);
      ++slow_steps;
    }
  }
  ASSERT_GT(descent.size(), 100u);
  EXPECT_EQ(descent[0], 35000);
  EXPECT_EQ(descent[1], 35000);  // the first step flies the distance of none before it
  EXPECT_GT(slow_steps, 100);
  // 1/12 NM a step: 6076.12 ft x tan 3 degrees / 12 = 26.53 ft a step.
  const double per_step = (descent[1] - descent.back()) / static_cast<double>(descent.size() - 2);
  EXPECT_NEAR(per_step, 6076.12 * std::tan(3 * std::numbers::pi / 180) / 12, 0.05);
  // The last leg is flown wholly in the descent at 700 lb/h, doubled: 120 NM in 24 minutes.
  EXPECT_NEAR(plan().fuel_used[3], 2 * 700 * 24.0 / 60, 1.0);
  EXPECT_NEAR(plan().elapsed_time[3], 72, 2 * kOneStep);
}

TEST_F(Predictions, AWalkWithoutGroundSpeedEndsAndLeavesNoPrediction) {
  // A true airspeed of nothing in calm air, or a crawl that would need weeks: either ends the
  // walk (the crawl after 100 hours of steps), and no point gets a time or a fuel figure.
  for (const float tas : {0.0f, 0.001f}) {
    fly_north({0, 1, 2});
    plan().elapsed_time[2] = 99;
    plan().fuel_used[1] = plan().fuel_used[2] = 99;
    fix_models(tas, 3600);
    profile(0, 0);
    predict_legs(fmc);
    for (std::size_t i = 1; i <= 2; ++i) {
      EXPECT_EQ(plan().elapsed_time[i], 0) << tas << " " << i;
      EXPECT_EQ(plan().fuel_used[i], 0) << tas << " " << i;
    }
  }
}

// ---- N1 at altitude --------------------------------------------------------------------------

TEST_F(Predictions, WithoutATakeoffOatTheN1Is95AndTheTakeoffN1IsLeftAlone) {
  fd().to_n1 = fd().to_n1_2 = 12.5f;
  for (const std::int32_t altitude : {0, 1499, 1500, 35000}) EXPECT_EQ(n1_at_altitude(fmc, altitude), 95.0f);
  EXPECT_EQ(fd().to_n1, 12.5f);
  EXPECT_EQ(fd().to_n1_2, 12.5f);
}

TEST_F(Predictions, BelowThrustReductionTheTakeoffN1IsTakenAndStored) {
  flags().oat_entered = kTrue16;
  fd().oat = 30;
  fd().thr_red_alt = 1500;
  sim().altitude = 0;
  // Take-off rating 0 is the full rating.
  EXPECT_FLOAT_EQ(n1_at_altitude(fmc, 1499), takeoff_n1(30, 0, 24));
  EXPECT_FLOAT_EQ(fd().to_n1, takeoff_n1(30, 0, 24));
  EXPECT_FLOAT_EQ(fd().to_n1_2, fd().to_n1);

  // From T/R ALT on the climb N1 at the argument raised by T/R ALT, in the temperature of the
  // standard atmosphere where the aircraft is (1.5 thousand feet above it here).
  const double temperature = 0.0021 * 1.5 * 1.5 - 2.0432 * 1.5 + 15.144;
  EXPECT_FLOAT_EQ(n1_at_altitude(fmc, 1500), climb_n1(static_cast<float>(temperature), 3000, 0));
  EXPECT_FLOAT_EQ(fd().to_n1, takeoff_n1(30, 0, 24));  // the climb leaves it

  // The take-off N1 is taken at the aircraft's altitude, not at the argument's.
  sim().altitude = 1000;
  fd().to_rating = 2;
  EXPECT_FLOAT_EQ(n1_at_altitude(fmc, 0), takeoff_n1(30, 1000, 20));
}

TEST_F(Predictions, AnAssumedTemperatureAboveTheOatDeratesAndOneEqualToItIsTheOat) {
  flags().oat_entered = kTrue16;
  flags().sel_entered = kTrue16;
  fd().oat = 20;
  fd().thr_red_alt = 1500;
  fd().sel = 50;
  EXPECT_FLOAT_EQ(n1_at_altitude(fmc, 0), takeoff_n1_assumed_temp(20, 50, 0, 24));
  fd().sel = 20;
  EXPECT_FLOAT_EQ(n1_at_altitude(fmc, 0), takeoff_n1(20, 0, 24));
  // A rating the tables do not know computes nothing: the stored N1 is returned and copied.
  fd().to_rating = 3;
  fd().to_n1 = 88;
  fd().to_n1_2 = 0;
  EXPECT_EQ(n1_at_altitude(fmc, 0), 88);
  EXPECT_EQ(fd().to_n1_2, 88);
}

// ---- ETAs ------------------------------------------------------------------------------------

class Etas : public Predictions {
 protected:
  // The aircraft at the origin of a route north, the active point `active`.
  void at_origin(std::int16_t active) {
    fly_north({0, 25.0f / 60, 1, 2});
    plan().current_point = active;
    sim().lat = 0.0001f;
    sim().lon = 0.0001f;
    sim().ground_speed = 300;
  }
};

TEST_F(Etas, TheActivePointsEtaRollsOverMidnight) {
  at_origin(1);  // 25 NM ahead at 300 kt: 5 minutes
  sim().hour = 23;
  sim().minute = 58;
  plan().elapsed_time[1] = 5;
  plan().elapsed_time[2] = 17;  // 12 minutes on
  plan().elapsed_time[3] = 29;
  update_eta(fmc);
  EXPECT_NEAR(plan().eta[1], 3, 0.01);   // 00:03
  EXPECT_NEAR(plan().eta[2], 15, 0.01);  // 00:15
  EXPECT_NEAR(plan().eta[3], 27, 0.01);
  EXPECT_EQ(fmc.core.link.staging.change.eta[2], plan().eta[2]);
  EXPECT_EQ(fmc.core.link.queue_count, 1);
  EXPECT_EQ(fmc.core.link.change_queue[0].field, "eta");
}

TEST_F(Etas, LaterPointsCountTheirMinutesIntoTheDay) {
  at_origin(1);
  sim().hour = 23;
  sim().minute = 45;                 // the active point at 23:50, 1430 minutes
  plan().elapsed_time[1] = 5;
  plan().elapsed_time[2] = 25;       // 1450 minutes: 00:10
  plan().elapsed_time[3] = 0;        // no prediction: 25 minutes earlier, 23:45
  plan().eta[0] = 1234;              // points before the active one keep theirs
  update_eta(fmc);
  EXPECT_NEAR(plan().eta[1], 2350, 0.01);
  EXPECT_NEAR(plan().eta[2], 10, 0.01);
  EXPECT_NEAR(plan().eta[3], 2345, 0.01);
  EXPECT_EQ(plan().eta[0], 1234);
}

TEST_F(Etas, AStandingAircraftAssumes300KnotsAndAMissingPositionIsTheOrigins) {
  // Ground speed, and the aircraft's latitude and longitude (0 means none yet): the ETA of
  // the active point 25 NM north of the origin at 12:00.
  const struct {
    float ground_speed, lat, lon;
    double eta;
  } cases[] = {
      {0, 0.0001f, 0, 1205},          // 300 kt
      {150, 0, 0, 1210},              // from the origin
      {150, -25.0f / 60, 0, 1220},    // 50 NM south of the point
  };
  for (const auto& c : cases) {
    at_origin(1);
    sim().hour = 12;
    sim().minute = 0;
    sim().ground_speed = c.ground_speed;
    sim().lat = c.lat;
    sim().lon = c.lon;
    plan().origin.latitude = 0;
    plan().origin.longitude = 0;
    update_eta(fmc);
    EXPECT_NEAR(plan().eta[1], c.eta, 0.02) << c.ground_speed << " " << c.lat;
  }
}

TEST_F(Etas, TheLegPredictionsGiveTheSameEtasWithThePositionAsItStands) {
  at_origin(1);
  plan().origin.latitude = -25.0f / 60;  // where a refresh would measure from; the walk does not
  sim().hour = 10;
  sim().minute = 0;
  sim().lat = 0;
  sim().lon = 0;
  profile(0, 0);
  predict_legs(fmc);
  EXPECT_NEAR(plan().eta[1], 1005, 0.01);
  EXPECT_NEAR(plan().eta[3], plan().eta[1] + plan().elapsed_time[3] - plan().elapsed_time[1], 0.01);
  EXPECT_EQ(fmc.core.link.queue_count, 0);
  EXPECT_EQ(fmc.core.link.staging.change.eta[1], 0);
}

TEST_F(Etas, ABadValueEndsTheRefreshWithNothingQueued) {
  at_origin(1);
  sim().lat = std::nanf("");
  update_eta(fmc);
  EXPECT_EQ(fmc.core.link.queue_count, 0);
  EXPECT_TRUE(win.message_boxes().empty());

  // A later point without a finite time ends the refresh after the points before it.
  at_origin(1);
  sim().hour = 8;
  sim().minute = 0;
  plan().elapsed_time[2] = std::numeric_limits<float>::infinity();
  plan().eta[3] = 4321;
  update_eta(fmc);
  EXPECT_NEAR(plan().eta[1], 805, 0.01);
  EXPECT_EQ(plan().eta[3], 4321);
  EXPECT_EQ(fmc.core.link.queue_count, 0);
}

TEST_F(Etas, AnAircraftAllButStandingHasNoEtaForAPointBeyondAnyTimeOfDay) {
  // A parked aircraft's ground speed is the wind's, 0.01 kt in calm air. From 12:30 the point
  // 25 NM ahead of the origin at 0.05 kt is 500 hours on, still an hour of the day (08:30); the
  // point of a route not yet entered (0, 0) from a gate at 51.5 N at 0.01 kt lies years away, as
  // does the point 25 NM ahead at 1e-6 kt.
  const struct {
    float ground_speed, lat, lon;
    bool unset_point, known;
    double eta;
  } cases[] = {
      {0.05f, 0, 0, false, true, 830},
      {0.01f, 51.5f, -0.45f, true, false, 0},
      {1e-6f, 0, 0, false, false, 0},
  };
  for (const auto& c : cases) {
    at_origin(1);
    fmc.core.link.queue_count = 0;
    if (c.unset_point) plan().latitude[1] = 0;  // the point at (0, 0)
    sim().hour = 12;
    sim().minute = 30;
    sim().ground_speed = c.ground_speed;
    sim().lat = c.lat;
    sim().lon = c.lon;
    plan().origin.latitude = 0;
    plan().origin.longitude = 0;
    plan().elapsed_time[1] = 0;
    plan().elapsed_time[2] = 10;
    plan().elapsed_time[3] = 20;
    plan().eta[0] = 1234;
    for (std::size_t p = 1; p <= 3; ++p) {
      plan().eta[p] = 999;
      fmc.core.link.staging.change.eta[p] = 999;
    }
    update_eta(fmc);
    const std::string at = std::to_string(c.ground_speed) + " kt from " + std::to_string(c.lat);
    if (c.known) {
      EXPECT_NEAR(plan().eta[1], c.eta, 0.5) << at;
      EXPECT_NEAR(plan().eta[2], c.eta + 10, 0.5) << at;
    } else {
      for (std::size_t p = 1; p <= 3; ++p) {
        EXPECT_EQ(plan().eta[p], 0) << at << " point " << p;
        EXPECT_EQ(fmc.core.link.staging.change.eta[p], 0) << at << " point " << p;
      }
    }
    EXPECT_EQ(plan().eta[0], 1234) << "a point behind the active one keeps its ETA";
    EXPECT_EQ(fmc.core.link.queue_count, 1) << at;
  }
  EXPECT_TRUE(win.message_boxes().empty());

  // The leg predictions give the same: no ETA rather than the last ones.
  at_origin(1);
  sim().ground_speed = 1e-6f;
  plan().eta[1] = 999;
  profile(0, 0);
  predict_legs(fmc);
  EXPECT_EQ(plan().eta[1], 0);
}

TEST_F(Etas, TheHundredthPointIsComputedButNotStaged) {
  std::vector<float> latitudes;
  for (int i = 0; i < kPlanPoints; ++i) latitudes.push_back(static_cast<float>(i) * 0.1f);
  FlightPlanRecord& p = plan();
  p = FlightPlanRecord();
  for (std::size_t i = 0; i < latitudes.size(); ++i) {
    p.latitude[i] = latitudes[i];
    p.elapsed_time[i] = static_cast<float>(i);
  }
  p.dest_index = kPlanPoints - 1;
  p.current_point = 1;
  sim().lat = 0.0001f;
  sim().ground_speed = 360;  // 6 NM a minute: the active point a minute away
  sim().hour = 1;
  update_eta(fmc);
  // A minute a point from 01:01 at point 1: point 98 at 02:38.
  EXPECT_NEAR(p.eta[98], 238, 0.05);
  EXPECT_NEAR(p.eta[99], 239, 0.05);
  EXPECT_NEAR(fmc.core.link.staging.change.eta[98], p.eta[98], 1e-4);
  EXPECT_EQ(fmc.core.link.queue_count, 1);
}

}  // namespace
}  // namespace lunavex
