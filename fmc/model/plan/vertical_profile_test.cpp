// The vertical profile pass on flight plans written point by point: where the T/C and T/D fall
// and what altitude every point is given.
#include "fmc/model/plan/vertical_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "aero/atmosphere.h"
#include "aero/earth.h"
#include "aero/turns.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/leg_geometry.h"
#include "fmc/navdb/geodesy.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

constexpr double kGradient = 318.436;  // ft per NM along the 3-degree path

class VerticalProfile : public ::testing::Test {
 protected:
  VerticalProfile() {
    fmc.core.link.sim_state.fuel_percent = 50;
    fd().clbspd = 280;
    fd().desspd = 280;
    fd().crz_altitude = 35000;
  }
  FlightDataRecord& fd() { return fmc.perf.flight_data; }
  FlightPlanRecord& plan() { return fmc.route.flight_plan; }
  VnavProfile& profile() { return fmc.perf.vnav_profile; }

  // Airports at 0N 0E and `end` degrees north (elevation 0), a fix every 0.25 degree (15 NM)
  // between them, no constraints, calm air; legs and distances worked out.
  void write_meridian_route(double end = 5.0) {
    plan() = FlightPlanRecord();
    const int last = static_cast<int>(end / 0.25 + 0.5);
    for (int i = 0; i <= last; ++i) {
      const auto p = static_cast<std::size_t>(i);
      plan().ident[p] = i == 0 ? "KAAA" : i == last ? "KBBB" : "F" + std::to_string(i);
      plan().latitude[p] = static_cast<float>(i * 0.25);
      plan().constraint[p] = "N";
    }
    plan().dest_index = static_cast<std::int16_t>(last);
    plan().dest.latitude = plan().latitude[static_cast<std::size_t>(last)];
    recompute_legs(fmc);
  }
  void constrain(int i, const char* letter, std::int32_t first, std::int32_t second = 0) {
    const auto p = static_cast<std::size_t>(i);
    plan().constraint[p] = letter;
    plan().altitude1[p] = first;
    plan().altitude2[p] = second;
  }
  float td_along() { return plan().total_distance - profile().td_distance; }

  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  Fmc fmc{os, "."};
};

TEST_F(VerticalProfile, AClimbToCruiseAndA3DegreeDescentOnAPlainRoute) {
  write_meridian_route();
  compute_vertical_profile(fmc);

  // The path ends 1000 ft above the destination; 4 NM more for slowing from 280 kt to 240, and
  // 3 NM level just above 10000 ft for slowing from 280 kt to the limit's 250.
  EXPECT_NEAR(profile().td_distance, 4 + 3 + 34000 / kGradient, 0.01);
  EXPECT_NEAR(profile().td_lat, (300 - 113.77) / 60, 2e-4);
  EXPECT_NEAR(profile().td_lon, 0, 0.005);
  // 89.9 NM of climb, 8.2 of them below 10000 ft, by an independent integral over altitude,
  // and 0.9 NM more for taking up 280 kt at 10000 ft: about 13 s at 1000 ft/min (2.3 kt/s from
  // the fits' 5100 ft/min of energy there less the 1000 of climb) for the 220 ft the fits would
  // climb in 3 s, 10 s more at 310 kt true.
  EXPECT_NEAR(profile().tc_distance, 89.9 + 0.9, 0.5);
  EXPECT_NEAR(profile().tc_lat, 1.513, 0.01);
  EXPECT_NEAR(profile().tc_lon, 0, 0.005);

  // The fix 15 NM before the destination lies 95.77 NM down the path.
  EXPECT_EQ(plan().altitude1[19], 4503);
  EXPECT_EQ(plan().path_altitude[19], 4503);
  for (std::size_t i = 1; i < 20; ++i) {
    const double d = plan().cum_distance[i];
    if (d > profile().tc_distance && d < td_along()) {
      EXPECT_EQ(plan().altitude1[i], 35000) << i;
      EXPECT_EQ(plan().path_altitude[i], 35000) << i;
    } else if (d < profile().tc_distance) {
      EXPECT_GT(plan().altitude1[i], 0) << i;
      EXPECT_LT(plan().altitude1[i], 35000) << i;
    }
  }
  // The climb's points rise, the descent's fall by 15 NM of the path each, less the level
  // stretch between F17 and F18.
  EXPECT_LT(plan().altitude1[1], plan().altitude1[2]);
  EXPECT_NEAR(plan().altitude1[17] - plan().altitude1[18], 12 * kGradient, 2);
  // The destination is not visited; the origin keeps its altitude.
  EXPECT_EQ(plan().altitude1[20], 0);
  EXPECT_EQ(plan().altitude1[0], 0);
}

// A right-angled turn at F2 (30 NM out) is led: the climb reaches every point after it sooner by
// what the turn cuts at the speed it flies there, and the T/C lies that much further along the
// route.
TEST_F(VerticalProfile, ATurnOnTheClimbMovesTheTopOfClimbOnByWhatItCuts) {
  write_meridian_route();
  compute_vertical_profile(fmc);
  const double straight = profile().tc_distance;
  // From F2 at 0.5N the route runs east along 0.5N.
  for (std::size_t i = 3; i <= 20; ++i) {
    plan().latitude[i] = 0.5f;
    plan().longitude[i] = static_cast<float>((static_cast<double>(i) - 2) * 0.25);
  }
  plan().dest.latitude = 0.5f;
  plan().dest.longitude = plan().longitude[20];
  recompute_legs(fmc);
  compute_vertical_profile(fmc);
  const double at_f2 = plan().path_altitude[2];
  ASSERT_GT(at_f2, 11000) << "above the limit's altitude, at the climb speed (no climb Mach here)";
  const double tas = aero::tas_of_cas(aero::air_at(at_f2), fd().clbspd);
  const double turn = std::fabs(aero::angle_difference(plan().course[3], plan().course[2]));
  ASSERT_NEAR(turn, 90, 0.5);
  const double cut = aero::turn_cut_nm(tas, turn, plan().cum_distance[3] - plan().cum_distance[2]);
  ASSERT_GT(cut, 0.3);
  EXPECT_NEAR(profile().tc_distance - straight, cut, 0.05);
}

TEST_F(VerticalProfile, DescentConstraintsMoveTheTopOfDescentOnlyWhenTheyLiftThePath) {
  // Walking back from the path's end (1000 ft at the destination) the path reaches F19 at 5776
  // ft and F18 on its level stretch at 10200 ft; a constraint that ends the path at 10000 ft or
  // more has neither the slowing allowance nor the level stretch.
  const double plain = 4 + 3 + 34000 / kGradient;
  const struct {
    int point;
    const char* letter;
    std::int32_t first, second;
    double td_distance;
  } cases[] = {
      {18, "N", 0, 0, plain},
      {18, "A", 20000, 0, 15000 / kGradient + 30},       // above the path: the path ends there
      {19, "A", 5000, 0, plain},                          // below it: the same T/D
      // F17 lies 45 NM back, at 14373 ft: a constraint the path already meets there keeps the
      // walk going, and the slowing allowance of the path's end below 10000 ft with it.
      {17, "A", 10000, 0, plain},
      {17, "M", 16000, 14000, plain},
      {17, "M", 16000, 15500, 19500 / kGradient + 45},  // the window above the path: ends there
      {5, "A", 30000, 0, plain},                          // before the T/D: not looked at
      {18, "B", 20000, 0, plain},                         // "B" above the path: the same T/D
      {19, "B", 5000, 0, 4 + 3 + 30000 / kGradient + 15},  // below it: the path ends there
      {18, "T", 12000, 0, 23000 / kGradient + 30},
      {19, "T", 3000, 0, 4 + 3 + 32000 / kGradient + 15},
      {18, "M", 9000, 7000, 4 + 3 + 26000 / kGradient + 30},  // the window's top below the path
      {18, "M", 14000, 12000, 23000 / kGradient + 30},    // the window's bottom above it
  };
  for (const auto& c : cases) {
    write_meridian_route();
    constrain(c.point, c.letter, c.first, c.second);
    compute_vertical_profile(fmc);
    EXPECT_NEAR(profile().td_distance, c.td_distance, 0.01) << c.point << " " << c.letter << " " << c.first;
  }
}

TEST_F(VerticalProfile, AfterTheTopOfDescentThePathNeverGoesBelowTheNextConstraint) {
  // "T" 25000 and, 30 NM on, "A" 20000: the path down from the "T" would pass the "A" at 15447.
  write_meridian_route();
  constrain(16, "T", 25000);
  constrain(18, "A", 20000);
  compute_vertical_profile(fmc);
  EXPECT_NEAR(profile().td_distance, 10000 / kGradient + 60, 0.01);
  EXPECT_EQ(plan().path_altitude[16], 25000);
  EXPECT_NEAR(plan().altitude1[17], 25000 - 15 * kGradient, 1);
  EXPECT_EQ(plan().path_altitude[18], 20000);  // held up by the "A"
  EXPECT_EQ(plan().altitude1[18], 20000);      // the constraint's own value stays
  EXPECT_NEAR(plan().altitude1[19], 20000 - 15 * kGradient, 1);

  // An "M" window holds it at its lower altitude.
  write_meridian_route();
  constrain(16, "T", 25000);
  constrain(18, "M", 22000, 20000);
  compute_vertical_profile(fmc);
  EXPECT_EQ(plan().path_altitude[18], 20000);
}

TEST_F(VerticalProfile, WithAnArrivalRunwayThePathEndsAtTheRunwayPointWith2NmMore) {
  // ... F16, RX18 at 4.25, RW18 at 4.5, MA-18 at 4.75, KBBB at 5.
  write_meridian_route();
  plan().ident[17] = "RX18";
  plan().type[18] = "RWY";
  plan().ident[18] = "RW18";
  plan().ident[19] = "MA-18";
  constrain(18, "T", 60);
  fd().arr_rwy_state = 1;
  compute_vertical_profile(fmc);
  // Slowing 4 NM, the runway 2 NM, the path from 60 ft with its 3 NM level stretch, and every leg
  // after the runway point: to the missed approach point and on to the destination. The T/D lies
  // that far before the route's end, where the route's total counts from.
  EXPECT_NEAR(profile().td_distance, 6 + 3 + (35000 - 60) / kGradient + 15 + 15, 0.01);
  // RX18 lies 15 NM before the runway point: 9 NM up the path from where it reaches 60 ft.
  EXPECT_NEAR(plan().altitude1[17], 60 + 9 * kGradient, 1);

  // A route of the two airports alone with a runway selected: the path ends as without one.
  write_meridian_route(0.25);
  ASSERT_EQ(plan().dest_index, 1);
  compute_vertical_profile(fmc);
  EXPECT_NEAR(profile().td_distance, 6 + 3 + 34000 / kGradient, 0.01);
}

TEST_F(VerticalProfile, APointToBePassedSlowerLevelsThePathBeforeIt) {
  // A pilot's speed on a point of the descent: the path runs level before the point for 1 NM per
  // 10 kt from the speed flown before it (280 kt, or the limit's 250 below 10000 ft), which moves
  // the T/D back and the predicted altitudes before the point up. The path ends 4 NM before the
  // destination: F17 lies 41 NM up it, F19 11 NM; plain, F17 is flown after the limit's 3 NM.
  const double plain = 4 + 3 + 34000 / kGradient;
  const struct {
    int point;
    std::int16_t speed;
    double td_distance;
    std::vector<std::pair<int, double>> predicted;  // point, ft
  } cases[] = {
      {17, 0, plain, {{17, 1000 + 38 * kGradient}, {16, 1000 + 53 * kGradient}}},
      // 250 kt above 10000 ft: 3 NM ending at F17, none left for the limit.
      {17, 250, plain, {{17, 1000 + 41 * kGradient}, {16, 1000 + 53 * kGradient}}},
      {17, 220, plain + 3, {{17, 1000 + 41 * kGradient}, {16, 1000 + 50 * kGradient}}},
      // 220 kt below 10000 ft: the limit's 3 NM first, then 3 NM from 250 kt.
      {19, 220, plain + 3, {{19, 1000 + 11 * kGradient}, {18, 1000 + 23 * kGradient}}},
      {5, 220, plain, {}},  // a point of the cruise
  };
  for (const auto& c : cases) {
    write_meridian_route();
    if (c.speed > 0) plan().speed[static_cast<std::size_t>(c.point)] = static_cast<std::int16_t>(1000 + c.speed);
    compute_vertical_profile(fmc);
    EXPECT_NEAR(profile().td_distance, c.td_distance, 0.01) << c.point << " " << c.speed;
    for (const auto& [point, ft] : c.predicted)
      EXPECT_NEAR(plan().path_altitude[static_cast<std::size_t>(point)], ft, 2) << c.point << " " << c.speed << ": " << point;
  }
}

TEST_F(VerticalProfile, TheSlowingAllowanceNeedsAPathThroughTenThousandFeet) {
  // Cruise altitude, descent speed, destination elevation: T/D distance. The path's level stretch
  // just above 10000 ft (1 NM for each 10 kt above the limit's 250) needs the same.
  const struct {
    std::int32_t cruise;
    std::int16_t desspd;
    std::int32_t elevation;
    double td_distance;
  } cases[] = {
      {35000, 280, 0, 4 + 3 + 34000 / kGradient},
      {35000, 300, 0, 6 + 5 + 34000 / kGradient},
      {35000, 200, 0, -4 + 34000 / kGradient},   // below 240 kt the allowance is negative
      {35000, 240, 0, 34000 / kGradient},
      {10000, 280, 0, 9000 / kGradient},          // cruise at 10000 ft: no allowance
      {9000, 280, 0, 8000 / kGradient},
      {35000, 280, 9500, 24500 / kGradient},     // the path ends at 10500 ft: none either
  };
  for (const auto& c : cases) {
    write_meridian_route();
    fd().crz_altitude = c.cruise;
    fd().desspd = c.desspd;
    plan().dest.elevation = c.elevation;
    compute_vertical_profile(fmc);
    EXPECT_NEAR(profile().td_distance, c.td_distance, 0.01) << c.cruise << " " << c.desspd << " " << c.elevation;
  }
  EXPECT_NEAR(descent_deceleration_allowance(fmc, 9999), 4, 1e-6);
  EXPECT_EQ(descent_deceleration_allowance(fmc, 10000), 0);
  fd().arr_rwy_state = 2;
  EXPECT_NEAR(descent_deceleration_allowance(fmc, 10000), 2, 1e-6);
}

TEST_F(VerticalProfile, AnUnreachableCruiseAltitudeLeavesTheTopOfClimbWhereItWas) {
  write_meridian_route(1.0);  // 60 NM
  fd().crz_altitude = 41000;
  profile().tc_lat = 7;
  profile().tc_lon = 8;
  compute_vertical_profile(fmc);
  EXPECT_EQ(profile().tc_distance, 99999);
  EXPECT_EQ(profile().tc_lat, 7);
  EXPECT_EQ(profile().tc_lon, 8);
  for (std::size_t i = 0; i <= 4; ++i) EXPECT_NE(plan().altitude1[i], 41000) << i;

  // A path end above the cruise altitude puts the T/D past the route: its position stays too.
  write_meridian_route();
  fd().crz_altitude = 35000;
  plan().dest.elevation = 40000;
  profile().td_lat = 5;
  profile().td_lon = 6;
  compute_vertical_profile(fmc);
  EXPECT_NEAR(profile().td_distance, -6000 / kGradient, 0.01);
  EXPECT_EQ(profile().td_lat, 5);
  EXPECT_EQ(profile().td_lon, 6);
}

TEST_F(VerticalProfile, APointExactlyAtTheTopOfClimbIsNoCruisePoint) {
  // Level at 8000 ft under the "B" at F3; the "A" 35000 at F2 lifts the climb to cruise while
  // the distance flown stands at F1's: the T/C is F1 exactly.
  write_meridian_route();
  constrain(2, "A", 35000);
  constrain(3, "B", 8000);
  compute_vertical_profile(fmc);
  ASSERT_EQ(profile().tc_distance, plan().cum_distance[1]);
  EXPECT_GT(plan().altitude1[1], 8000);
  EXPECT_LT(plan().altitude1[1], 8100);
  EXPECT_EQ(plan().path_altitude[2], plan().altitude1[1]);
  EXPECT_EQ(plan().altitude1[4], 35000);
  EXPECT_NEAR(profile().tc_lat, 0.25, 1e-5);  // placed 0 NM on from F1
}

TEST_F(VerticalProfile, AConstrainedPointReachedAtExactly10000FtIsPassedOver) {
  // "T" at F1 sets the climb to its altitude; "T" 20000 at F2 follows; F2's path altitude
  // before the pass is 12345.
  auto pass = [&](std::int32_t f1_altitude) {
    write_meridian_route();
    constrain(1, "T", f1_altitude);
    constrain(2, "T", 20000);
    plan().path_altitude[2] = 12345;
    compute_vertical_profile(fmc);
  };
  pass(9000);
  EXPECT_NE(plan().path_altitude[2], 12345);
  const std::int32_t f3_after_f2 = plan().altitude1[3];
  EXPECT_GT(f3_after_f2, 20000);

  pass(10000);
  EXPECT_EQ(plan().path_altitude[2], 12345);
  // F2 did not set the climb to 20000: F3 is reached climbing from 10000 ft.
  EXPECT_LT(plan().altitude1[3], f3_after_f2);
}

TEST_F(VerticalProfile, HelpersFindTheLevelOffAndTheFloorAhead) {
  write_meridian_route();
  constrain(3, "A", 9000);
  constrain(4, "M", 14000, 10000);
  constrain(6, "B", 16000);
  // From point 1 the scan starts at point 3: the "A" is passed over, the window's middle.
  EXPECT_EQ(climb_level_off_altitude(fmc, 1, 1000), 12000);
  EXPECT_EQ(climb_level_off_altitude(fmc, 3, 1000), 16000);
  EXPECT_EQ(climb_level_off_altitude(fmc, 3, 90), 0);  // beyond the T/D distance given
  EXPECT_EQ(climb_level_off_altitude(fmc, 5, 1000), 0);
  EXPECT_EQ(next_constraint_altitude(fmc, 1), 9000);
  EXPECT_EQ(next_constraint_altitude(fmc, 4), 10000);
  plan().dest.elevation = 321;
  EXPECT_EQ(next_constraint_altitude(fmc, 5), 321);  // the "B" is no floor
}


// Along 50N a long leg's great circle turns nearly 3 degrees between its ends: the T/D and T/C
// lie on their legs' great circles, at their distances along the route, not beside them.
TEST_F(VerticalProfile, TheTopsOfClimbAndDescentLieOnTheirLegsAlongALongEastboundLeg) {
  plan() = FlightPlanRecord();
  const struct {
    const char* ident;
    float lon;
  } points[] = {{"KAAA", 0}, {"W1", 0.5f}, {"W2", 3.5f}, {"W3", 4}, {"KBBB", 8}};
  for (std::size_t i = 0; i < std::size(points); ++i) {
    plan().ident[i] = points[i].ident;
    plan().latitude[i] = 50;
    plan().longitude[i] = points[i].lon;
    plan().constraint[i] = "N";
  }
  plan().dest_index = 4;
  plan().dest.latitude = 50;
  plan().dest.longitude = 8;
  recompute_legs(fmc);
  compute_vertical_profile(fmc);

  NavDatabase& nav = fmc.navdb;
  constexpr double kRad = 3.14159265358979 / 180, kNmPerRad = 60 / kRad;
  // Off the great circle from point `from` to point `to` (NM), and the distance along it.
  auto off_and_along = [&](std::size_t from, std::size_t to, float lat, float lon) {
    great_circle_distance(nav, 50, points[from].lon, 50, points[to].lon);
    const double leg_course = nav.gc_course;
    const double d = great_circle_distance(nav, 50, points[from].lon, lat, lon);
    const double off = std::asin(std::sin(d / kNmPerRad) * std::sin((nav.gc_course - leg_course) * kRad)) * kNmPerRad;
    return std::pair{off, d};
  };
  // The T/C on the W1-W2 leg (about 90 NM from the origin, W1 19 NM out), the T/D on the
  // W3-KBBB leg (about 115 NM before the destination, W3 154 NM before it).
  ASSERT_GT(profile().tc_distance, plan().cum_distance[1] + 10);
  ASSERT_LT(profile().tc_distance, plan().cum_distance[2]);
  ASSERT_GT(td_along(), plan().cum_distance[3] + 10);
  const auto [tc_off, tc_along] = off_and_along(1, 2, profile().tc_lat, profile().tc_lon);
  EXPECT_NEAR(tc_off, 0, 0.05);
  EXPECT_NEAR(plan().cum_distance[1] + tc_along, profile().tc_distance, 0.1);
  const auto [td_off, td_from_w3] = off_and_along(3, 4, profile().td_lat, profile().td_lon);
  EXPECT_NEAR(td_off, 0, 0.05) << profile().td_lat << " " << profile().td_lon;
  EXPECT_NEAR(plan().cum_distance[3] + td_from_w3, td_along(), 0.1);
}
}  // namespace
}  // namespace lunavex
