// Route points by ident, latitude/longitude entries and moving a point up, on the test cockpit.
#include "fmc/model/plan/route_points.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fmc/lateral/testing/lateral_cockpit.h"
#include "fmc/navdb/nav_database.h"

namespace lunavex {
namespace {

using testing::LateralCockpit;

// Each test starts from a seven-point plan with KAAA at 0, the two ALPHAs at 1 and 4, DELTA at 5
// and KBBB at 6; the expected indices below count on it.
class RoutePoints : public ::testing::Test, public LateralCockpit {
 protected:
  // KAAA ALPHA BRAVO CHARL ALPHA DELTA KBBB: the second ALPHA named so after the insertion,
  // which would take a repeated fix for a loop.
  RoutePoints() {
    enter_route("KAAA", {{"ALPHA"}, {"BRAVO"}, {"CHARL"}, {"ECHOO"}, {"DELTA"}}, "KBBB", {}, 1, 2);
    plan().ident[4] = "ALPHA";
  }
  bool latlon(const std::string& text) {
    cockpit.set_scratchpad(text);
    return make_latlon_waypoint(fmc());
  }
  // A refused entry leaves this slot as it was, so it shows the last accepted point.
  const NewPoint& staged() { return fmc().route.new_points[kLatLonNewPoint]; }
};

// The destination index, 6, doubles as the answer for an ident that is not found, so a hit on KBBB
// looks the same as a miss. The third argument is tried when the first ident is absent.
TEST_F(RoutePoints, FindWaypointIndex) {
  const auto dest = plan().dest_index;
  EXPECT_EQ(find_waypoint_index(plan(), "ALPHA", ""), 1) << "the first of two";
  EXPECT_EQ(find_waypoint_index(plan(), " CHARL ", ""), 3);
  EXPECT_EQ(find_waypoint_index(plan(), "XYZZY", "DELTA"), 5);
  EXPECT_EQ(find_waypoint_index(plan(), "KAAA", "KAAA"), dest) << "the origin is not searched";
  EXPECT_EQ(find_waypoint_index(plan(), "KBBB", ""), dest);
  EXPECT_EQ(find_waypoint_index(plan(), "alpha", ""), dest) << "case counts";
}

TEST_F(RoutePoints, LatitudeLongitudeEntries) {
  ASSERT_TRUE(latlon("N4727.5W12218.0"));
  EXPECT_EQ(staged().ident.trimmed(), "LTLN0");
  EXPECT_NEAR(staged().latitude, 47.458333, 1e-5);
  EXPECT_NEAR(staged().longitude, -122.3, 1e-5);
  EXPECT_EQ(fmc().navdb.selection_count, 1);
  EXPECT_EQ(fmc().navdb.selection_list[0].table_kind, table_kind::kLatLonPoint);
  ASSERT_TRUE(latlon("S3330.0E15115.0"));
  EXPECT_EQ(staged().ident.trimmed(), "LTLN1");
  EXPECT_NEAR(staged().latitude, -33.5, 1e-5);
  EXPECT_NEAR(staged().longitude, 151.25, 1e-5);

  struct Case {
    const char* entry;
    bool accepted;
  };
  // The limits are inclusive: 90 and 180 degrees and 60.0 minutes pass, while 60.1 minutes or a
  // total of 90.5 degrees fails. N4760.0 must stay last, because the check after the loop reads
  // its 47 + 60/60 = 48.
  const Case cases[] = {
      {"N9100.0W00000.0", false}, {"N9030.0E00000.0", false}, {"N4500.0E18030.0", false}, {"N4A27.5W12218.0", false},
      {"N4727.5W122X8.0", false}, {"N4760.1E00100.0", false}, {"X4727.5W12218.0", false}, {"N4727.5Q12218.0", false},
      {"N-127.5W12218.0", false}, {"N47-7.5W12218.0", false}, {"N4727.5W1221", false},    {"N9000.0E18000.0", true},
      {"N4760.0E00100.0", true},
  };
  for (const Case& c : cases) {
    // A stale count of 5 makes the 0 after a refusal prove that the list was emptied.
    fmc().navdb.selection_count = 5;
    EXPECT_EQ(latlon(c.entry), c.accepted) << c.entry;
    EXPECT_EQ(fmc().navdb.selection_count, c.accepted ? 1 : 0) << c.entry << ": the list is emptied";
  }
  EXPECT_NEAR(staged().latitude, 48.0, 1e-5);

  // The user's decimal comma.
  fmc().core.startup.decimal_separator = ",";
  ASSERT_TRUE(latlon("N4727,5W12218,0"));
  EXPECT_NEAR(staged().latitude, 47.458333, 1e-5);
}

TEST_F(RoutePoints, AfterTenPointsAFreeIdentOrNone) {
  // Each accepted entry uses up one name slot though nothing is inserted, so the tenth gets LTLN9
  // and the next must search the plan.
  for (int n = 0; n < 10; ++n) ASSERT_TRUE(latlon("N0100.0E00100.0"));
  EXPECT_EQ(staged().ident.trimmed(), "LTLN9");
  // All ten given out: the first that no point of the plan carries.
  plan().ident[2] = "LTLN0";
  ASSERT_TRUE(latlon("N0100.0E00100.0"));
  EXPECT_EQ(staged().ident.trimmed(), "LTLN1");
  // The ident search stops at the destination index, so it is raised to 12 to bring points 1 to 10
  // into view.
  plan().dest_index = 12;
  for (int n = 0; n < 10; ++n) plan().ident[static_cast<std::size_t>(n + 1)] = "LTLN" + std::to_string(n);
  EXPECT_FALSE(latlon("N0100.0E00100.0")) << "never two points of one ident";
}

TEST_F(RoutePoints, MoveWaypointUpAndRunwayPoints) {
  move_waypoint_up(fmc(), "DELTA", 3);  // CHARL's place: CHARL and the second ALPHA go
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "DELTA", "KBBB"}));
  move_waypoint_up(fmc(), "DELTA", 3);
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "DELTA", "KBBB"})) << "already there";
  move_waypoint_up(fmc(), "XYZZY", 1);
  EXPECT_EQ(idents().size(), 5u);

  // After the deletions DELTA stands at 3, so the flag to be set is connected[2]; it is cleared
  // first so that only the call can set it.
  plan().type[3] = "RWY";
  plan().connected[2] = runtime::kFalse16;
  EXPECT_TRUE(connect_runway_waypoint(fmc(), "DELTA"));
  EXPECT_TRUE(runtime::from_bool16(plan().connected[2]));
  EXPECT_FALSE(connect_runway_waypoint(fmc(), "ALPHA")) << "not a runway point";
  plan().type[0] = "RWY";
  // A copy, not a reference, so that a write by the refused call would show in the comparison.
  const FlightPlanRecord before = plan();
  EXPECT_FALSE(connect_runway_waypoint(fmc(), "KAAA")) << "nothing in front of point 0";
  EXPECT_TRUE(plan().connected == before.connected);
}

}  // namespace
}  // namespace lunavex
