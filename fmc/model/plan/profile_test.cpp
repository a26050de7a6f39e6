// The profile recalculation: the cruise altitude against the route's constraints and the
// profile, the cruise points, the hold altitudes, and what a refusal leaves.
#include "fmc/model/plan/profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fmc/core/testing/cockpit.h"
#include "fmc/fmc.h"

namespace lunavex {
namespace {

using runtime::kTrue16;

constexpr const char* kUnable = "UNABLE CRZ ALTITUDE";

// A constraint on one of the points between the origin and the destination.
struct Constraint {
  int point;
  const char* letter;
  std::int32_t altitude1, altitude2 = 0;
};

class Profile : public ::testing::Test {
 protected:
  Profile() {
    fd().crz_altitude = 10000;
    fd().clbspd = 250;
    fd().crzspd = 280;
    fd().desspd = 270;
    flags().crz_altitude_entered = kTrue16;
    auto& m = fmc().perf.models;
    m.true_airspeed = [](float, std::int32_t) { return 300.0f; };
    m.climb_descent_rate = [](float, std::int32_t, std::int16_t, std::int16_t) { return 3000; };
    m.fuel_flow = [](std::int32_t, float) { return 3600.0f; };
    // The profile places T/C and T/D where the test says and counts its calls.
    m.vertical_profile = [this](Fmc& f) {
      ++profile_runs;
      f.perf.vnav_profile.tc_distance = tc;
      f.perf.vnav_profile.td_distance = td;
    };
    route({});
  }

  // Origin, five points a degree (60 NM) apart northwards, destination: points 0 to 6.
  void route(std::initializer_list<Constraint> constraints) {
    FlightPlanRecord& p = plan();
    p = FlightPlanRecord();
    for (std::size_t i = 0; i <= 6; ++i) {
      p.latitude[i] = static_cast<float>(i);
      p.constraint[i] = "N";
      p.altitude1[i] = 7777;  // a predicted altitude of an earlier profile
    }
    p.dest_index = 6;
    p.dest.latitude = 6;
    p.current_point = 1;
    for (const Constraint& c : constraints) {
      const auto i = static_cast<std::size_t>(c.point);
      p.constraint[i] = c.letter;
      p.altitude1[i] = c.altitude1;
      p.altitude2[i] = c.altitude2;
    }
  }

  // What the callers do: reset the bounds, then recalculate.
  void recalc() {
    fmc().route.highest_floor = 0;
    fmc().route.lowest_ceiling = 99999;
    recalc_profile(fmc());
  }

  Fmc& fmc() { return cockpit.fmc(); }
  FlightPlanRecord& plan() { return fmc().route.flight_plan; }
  FlightDataRecord& fd() { return fmc().perf.flight_data; }
  EntryFlags& flags() { return fmc().perf.entry_flags; }

  testing::Cockpit cockpit;
  float tc = 30, td = 30;
  int profile_runs = 0;
};

TEST_F(Profile, TheCruiseAltitudeIsCheckedAgainstTheRouteConstraints) {
  const struct {
    const char* what;
    std::vector<Constraint> constraints;
    std::int16_t arrival_runway;
    bool unable;
    std::int32_t floor, ceiling;
  } cases[] = {
      {"no constraints", {}, 0, false, 0, 99999},
      {"a window of 8000 and 12000", {{2, "M", 8000, 12000}}, 0, true, 12000, 8000},
      {"one ceiling of 15000", {{2, "B", 15000}}, 0, true, 0, 15000},
      {"a further ceiling of 9000", {{2, "B", 15000}, {4, "B", 9000}}, 0, false, 0, 9000},
      {"a ceiling of 0", {{2, "B", 0}}, 0, false, 0, 99999},
      {"a floor at the cruise altitude", {{3, "A", 10000}}, 0, false, 10000, 99999},
      {"a floor above it", {{3, "A", 10500}}, 0, true, 10500, 99999},
      {"an at-altitude sets both bounds", {{3, "T", 9000}}, 0, false, 9000, 9000},
      {"a floor on the destination", {{6, "A", 20000}}, 0, false, 0, 99999},
      {"a floor before the destination", {{5, "A", 20000}}, 0, true, 20000, 99999},
      {"... with an arrival runway selected", {{5, "A", 20000}}, 1, false, 0, 99999},
      {"... and executed", {{5, "A", 20000}}, 2, true, 20000, 99999},
      {"a floor two before the destination, runway selected", {{4, "A", 20000}}, 1, true, 20000, 99999},
  };
  for (const auto& c : cases) {
    route({});
    for (const Constraint& k : c.constraints) {
      plan().constraint[static_cast<std::size_t>(k.point)] = k.letter;
      plan().altitude1[static_cast<std::size_t>(k.point)] = k.altitude1;
      plan().altitude2[static_cast<std::size_t>(k.point)] = k.altitude2;
    }
    fd().arr_rwy_state = c.arrival_runway;
    cockpit.set_scratchpad("");
    profile_runs = 0;
    recalc();
    EXPECT_EQ(cockpit.scratchpad() == kUnable, c.unable) << c.what;
    EXPECT_EQ(profile_runs, c.unable ? 0 : 1) << c.what;
    EXPECT_EQ(fmc().route.highest_floor, c.floor) << c.what;
    EXPECT_EQ(fmc().route.lowest_ceiling, c.ceiling) << c.what;
  }
}

TEST_F(Profile, ARefusalLeavesTheNewLegsAndCleansNothingElse) {
  route({{2, "B", 15000}});
  plan().elapsed_time[3] = 42;
  plan().fuel_used[3] = 420;
  recalc();
  EXPECT_EQ(cockpit.scratchpad(), kUnable);
  EXPECT_NEAR(plan().cum_distance[6], 360, 0.01);  // the legs are worked out first
  EXPECT_NEAR(plan().total_distance, 360, 0.01);
  EXPECT_EQ(plan().elapsed_time[3], 0);
  EXPECT_EQ(plan().fuel_used[3], 420);  // no predictions ran
  EXPECT_EQ(plan().altitude1[3], 7777);
}

TEST_F(Profile, ADescentBeforeTheClimbEndsIsRefusedAndUnconstrainedPointsLoseTheirAltitude) {
  route({{3, "A", 6000}});
  tc = 99999;  // the climb never reaches the cruise altitude
  cockpit.type("FL100");
  recalc();
  EXPECT_EQ(cockpit.scratchpad(), kUnable);
  EXPECT_EQ(profile_runs, 1);
  for (std::size_t i = 0; i <= 6; ++i) EXPECT_EQ(plan().altitude1[i], i == 3 ? 6000 : 0) << i;
  EXPECT_EQ(plan().elapsed_time[6], 0);

  cockpit.press("CLR");
  EXPECT_EQ(cockpit.scratchpad(), "FL100");
}

TEST_F(Profile, PointsBetweenTopOfClimbAndTopOfDescentCruiseAndArePredicted) {
  route({{4, "A", 7000}});
  fd().crz_altitude = 8000;
  tc = 120;  // point 2, on the bound
  td = 120;  // T/D at 240 NM: point 4, on the bound
  recalc();
  EXPECT_EQ(cockpit.scratchpad(), "");
  const std::int32_t want[] = {7777, 7777, 8000, 8000, 7000, 7777, 7777};
  for (std::size_t i = 0; i <= 6; ++i) EXPECT_EQ(plan().altitude1[i], want[i]) << i;
  // The walk flew the route at 300 kt: 12 minutes a leg.
  for (std::size_t i = 1; i <= 6; ++i) EXPECT_NEAR(plan().elapsed_time[i], 12.0 * static_cast<double>(i), 0.1) << i;
  EXPECT_NEAR(plan().fuel_used[1], 1440, 2.1);
}

TEST_F(Profile, HoldsFlyTheirFixesAltitudeToTheNearestThousandFeetHalvesToEven) {
  route({{2, "T", 10500}, {3, "T", 11500}, {4, "T", 10499}});
  fd().crz_altitude = 12000;
  const std::pair<std::int16_t, std::int32_t> holds[] = {{2, 10000}, {3, 12000}, {4, 10000}};
  for (std::size_t h = 0; h < 3; ++h) {
    fmc().lateral.hold_table[h].route_index = holds[h].first;
    fmc().lateral.hold_table[h].altitude = 1;
  }
  fmc().lateral.hold_table[3].route_index = 5;  // past the hold count: untouched
  fmc().lateral.hold_table[3].altitude = 1;
  fmc().lateral.hold_count = 3;
  recalc();
  for (std::size_t h = 0; h < 3; ++h) EXPECT_EQ(fmc().lateral.hold_table[h].altitude, holds[h].second) << h;
  EXPECT_EQ(fmc().lateral.hold_table[3].altitude, 1);
}

}  // namespace
}  // namespace lunavex
