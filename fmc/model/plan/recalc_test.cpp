// The recalculation after a route edit: legs, distances, airport entries, export and profile.
#include "fmc/model/plan/recalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fmc/fmc.h"
#include "fmc/model/plan/route_test_support.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/test_support.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

using testing::PlanPoint;
using testing::write_plan;

class Recalc : public ::testing::Test {
 protected:
  Recalc() {
    testing::build_data(data.path(), testing::kRouteAirports);
    load_navigation_tables(fmc.navdb, data.path());
  }
  FlightPlanRecord& plan() { return fmc.route.flight_plan; }
  // Whether the profile was recalculated: its caller resets the altitude bounds right before.
  void mark_bounds() {
    fmc.route.highest_floor = 1234;
    fmc.route.lowest_ceiling = 5678;
  }
  bool profile_reached() const { return fmc.route.highest_floor == 0 && fmc.route.lowest_ceiling == 99999; }

  testing::TempFolder data;
  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  Fmc fmc{os, "."};
};

// Degrees apart on the circle, so 359.9999 and 0 are close.
double angle_apart(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

TEST_F(Recalc, LegsAndDistancesFollowThePointsAndTheTotalLagsOneLeg) {
  // 60 NM per degree: 1 deg 40' is 100 NM from the origin, 2 deg 30' another 50.
  write_plan(plan(), {{"KAAA"}, {"FIX", "DIRECT", "ISC", 1.0f + 40.0f / 60.0f, 0}, {"KBBB", "DIRECT", "", 2.5f, 0}});
  fmc.core.link.flight_plan_exported = true;
  recalc_flight_plan(fmc);

  const float legs[] = {0, 100, 50}, cumulative[] = {0, 100, 150};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(plan().leg_distance[i], legs[i], 0.01) << i;
    EXPECT_NEAR(plan().cum_distance[i], cumulative[i], 0.01) << i;
    EXPECT_LT(angle_apart(plan().course[i], 0), 1e-3) << i;
  }
  EXPECT_NEAR(plan().total_distance, 150, 0.01);
  EXPECT_LT(angle_apart(plan().direct_course, 0), 1e-3);
  EXPECT_EQ(plan().current_point, 1);
  EXPECT_TRUE(runtime::from_bool16(fmc.perf.flight_data.route_entered));
  EXPECT_FALSE(fmc.core.link.flight_plan_exported);
  EXPECT_EQ(fmc.core.link.queue_count, 0);  // the update cycle sends the plan, not the recalculation
}

TEST_F(Recalc, CoursesAreTheInitialTrueCoursesAndOldValuesAreCleared) {
  write_plan(plan(), {{"KAAA"}, {"EAST", "DIRECT", "ISC", 0, 1}, {"KBBB", "DIRECT", "", 2.5f, 0}}, 2);
  plan().elapsed_time[2] = 12;
  plan().leg_distance[50] = 7;  // past the destination: cleared all the same
  plan().course[50] = 7;
  recalc_flight_plan(fmc);
  EXPECT_LT(angle_apart(plan().course[1], 90), 1e-3);
  // From 0N 1E to 2.5N 0E: a little west of north.
  const double want = std::atan2(-1.0, 2.5) * 180 / std::numbers::pi + 360;
  EXPECT_LT(angle_apart(plan().course[2], want), 0.05);
  EXPECT_EQ(plan().elapsed_time[2], 0);
  EXPECT_EQ(plan().leg_distance[50], 0);
  EXPECT_EQ(plan().course[50], 0);
  EXPECT_EQ(plan().current_point, 2);  // an active point stays
}

TEST_F(Recalc, APlanOfTheOriginAloneHasNoLeg) {
  write_plan(plan(), {{"KAAA"}});
  recalc_flight_plan(fmc);
  EXPECT_EQ(plan().cum_distance[0], 0);
  EXPECT_EQ(plan().total_distance, 0);
  EXPECT_EQ(plan().current_point, 1);
}

TEST_F(Recalc, AirportEntriesAreRefreshedFromTheTable) {
  const AirportRecord& kaaa = fmc.navdb.airports[0];
  ASSERT_EQ(kaaa.ident.trimmed(), "KAAA");

  write_plan(plan(), {{"KAAA"}, {"KBBB"}});
  plan().origin.name = "MY OWN NAME";
  recalc_flight_plan(fmc);
  EXPECT_EQ(plan().origin.elevation, 100);
  EXPECT_EQ(plan().origin.runway_count, 2);
  EXPECT_EQ(plan().origin.runways_listed, 2);
  EXPECT_EQ(plan().origin.runway_position, kaaa.runway_position);
  EXPECT_EQ(plan().origin.name.trimmed(), "MY OWN NAME");  // the name is not the table's
  EXPECT_EQ(plan().dest.latitude, 2.5f);
  EXPECT_EQ(plan().dest.elevation, 250);

  // An ident the table does not hold keeps its entry.
  write_plan(plan(), {{"KAAA"}, {"ZZZZ", "DIRECT", "", 5, 6}});
  plan().dest.elevation = 7;
  recalc_flight_plan(fmc);
  EXPECT_EQ(plan().dest.latitude, 5.0f);
  EXPECT_EQ(plan().dest.elevation, 7);
  EXPECT_EQ(plan().origin.elevation, 100);

  // The entry that matches the origin is not tested against the destination.
  write_plan(plan(), {{"KAAA"}, {"KAAA", "DIRECT", "", 0, 0}});
  recalc_flight_plan(fmc);
  EXPECT_EQ(plan().origin.elevation, 100);
  EXPECT_EQ(plan().dest.elevation, 0);
}

TEST_F(Recalc, TheProfileFollowsOnlyWithACruiseAltitudeAndNoDiscontinuityAhead) {
  struct Case {
    const char* what;
    bool crz_altitude_entered;
    int disconnected_point;  // -1: none
    bool reached;
  };
  // Active point 2: legs-list row 0 is point 1, row 1 point 2, and so on.
  const Case cases[] = {
      {"continuous", true, -1, true},
      {"no cruise altitude", false, -1, false},
      {"discontinuity row 1, below the active point's number", true, 1, true},
      {"discontinuity row 2, at the active point's number", true, 2, false},
      {"discontinuity further on", true, 4, false},
  };
  for (const Case& c : cases) {
    write_plan(plan(), {{"KAAA"}, {"P1"}, {"P2"}, {"P3"}, {"P4"}, {"P5"}, {"KBBB"}}, 2);
    if (c.disconnected_point >= 0) plan().connected[static_cast<std::size_t>(c.disconnected_point)] = 0;
    fmc.perf.entry_flags.crz_altitude_entered = runtime::to_bool16(c.crz_altitude_entered);
    mark_bounds();
    recalc_flight_plan(fmc);
    EXPECT_EQ(profile_reached(), c.reached) << c.what;
  }
}

TEST_F(Recalc, TheRouteLinesAndTheLegsListAreRebuilt) {
  write_plan(plan(), {{"KAAA", ""}, {"ALPHA"}, {"KBBB"}});
  recalc_flight_plan(fmc);
  EXPECT_EQ(plan().via[0].trimmed(), "DIRECT");
  EXPECT_EQ(fmc.route.route_line_index.last_line, 0);
  EXPECT_EQ(fmc.route.route_lines.to[3].trimmed(), "ALPHA");
  EXPECT_EQ(fmc.route.legs_list.last_row, 2);
  EXPECT_EQ(fmc.route.legs_list.ident[1].trimmed(), "ALPHA");
}

}  // namespace
}  // namespace lunavex
