// Direct-to and intercept on the test cockpit: the intercept geometry against an independent
// solution, the course window, the direct-to with and without an intercept point and what it
// sends to the gauge module, and the refusals that leave everything as it was.
#include "fmc/model/plan/direct_to.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fmc/lateral/testing/lateral_cockpit.h"
#include "fmc/model/plan/route_test_support.h"
#include "link/protocol.h"

namespace lunavex {
namespace {

using testing::LateralCockpit;

// ---- an independent solution: the crossing of two great circles as the cross product of
// their poles, the one ahead of point 1 -------------------------------------------------------

using Vec = std::array<double, 3>;
// Radians per degree: multiplying goes to radians, dividing goes back to degrees.
constexpr double kRad = 3.14159265358979323846 / 180;

// The order of the arguments matters: swapping them flips the sign of the result, and so the side
// of the earth a pole points to.
Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec unit(const Vec& a) {
  const double n = std::sqrt(dot(a, a));
  return {a[0] / n, a[1] / n, a[2] / n};
}
// The unit vector from the earth's centre to a position: x points to 0N 0E, y to 0N 90E and z to
// the north pole.
Vec at(double lat, double lon) {
  return {std::cos(lat * kRad) * std::cos(lon * kRad), std::cos(lat * kRad) * std::sin(lon * kRad), std::sin(lat * kRad)};
}
// The direction of travel at a point on a course (east-north plane).
Vec heading_at(double lat, double lon, double course) {
  // North and east are unit tangents at right angles, so their mix by cosine and sine is a unit
  // vector too: course 0 gives pure north, course 90 pure east.
  const double f = lat * kRad, l = lon * kRad, c = course * kRad;
  const Vec north{-std::sin(f) * std::cos(l), -std::sin(f) * std::sin(l), std::cos(f)};
  const Vec east{-std::sin(l), std::cos(l), 0};
  return {north[0] * std::cos(c) + east[0] * std::sin(c), north[1] * std::cos(c) + east[1] * std::sin(c),
          north[2] * std::cos(c) + east[2] * std::sin(c)};
}
struct LatLon {
  double lat, lon;
};
// Each course's great circle has its pole at position cross heading, and the cross product of the
// two poles lies on both circles. Two courses on one circle would give a zero vector that cannot
// be normalised, so this is called just for cases where a crossing was found.
LatLon crossing(double lat1, double lon1, double crs1, double lat2, double lon2, double crs2) {
  const Vec p1 = at(lat1, lon1), p2 = at(lat2, lon2);
  Vec x = unit(cross(cross(p1, heading_at(lat1, lon1, crs1)), cross(p2, heading_at(lat2, lon2, crs2))));
  // The circles meet at two opposite points. A negative product with the direction of travel means
  // the one behind point 1, so the vector is turned to its antipode.
  if (dot(x, heading_at(lat1, lon1, crs1)) < 0) x = {-x[0], -x[1], -x[2]};
  return {std::asin(x[2]) / kRad, std::atan2(x[1], x[0]) / kRad};
}
// One degree of arc is 60 NM. The clamp keeps rounding from pushing the product past 1, where acos
// gives no number. Near zero acos resolves about 0.00005 NM, far finer than the 0.01 NM the test
// allows.
double nm_between(LatLon a, LatLon b) {
  return std::acos(std::clamp(dot(at(a.lat, a.lon), at(b.lat, b.lon)), -1.0, 1.0)) / kRad * 60;
}

class DirectTo : public ::testing::Test, public LateralCockpit {
 protected:
  // The points land at index 0 (KAAA), 1 to 5 (ALPHA to ECHOO) and 6 (KBBB); the tests below use
  // these indexes directly.
  void enter_six_points(std::int16_t status = 1) {
    enter_route("KAAA", {{"ALPHA"}, {"BRAVO"}, {"CHARL"}, {"DELTA"}, {"ECHOO"}}, "KBBB", {}, 1, status);
  }
  // Includes the destination, so a list holds dest_index + 1 flags: seven for the entered route,
  // eight once an intercept point has been put in.
  std::vector<int> to_flags() {
    std::vector<int> out;
    for (int i = 0; i <= plan().dest_index; ++i) out.push_back(plan().to_flag[static_cast<std::size_t>(i)]);
    return out;
  }
  // Sets the edit state and the intercept point by hand, so that activate_direct_to is tested
  // without the steps that normally lead there.
  void open_intercept_edit(float lat, float lon) {
    fmc().perf.entry_flags.legs_edit_state = 3;
    fmc().lateral.intc_point_lat = lat;
    fmc().lateral.intc_point_lon = lon;
  }
  // Resetting the count is enough for queued() to show just what a later call sends.
  void clear_queue() { fmc().core.link.queue_count = 0; }
};

// Checks positions with a tolerance of 0.01 NM against the vector solution, and checks that a
// refused pair of courses leaves the stored point alone.
TEST_F(DirectTo, InterceptMatchesTheCrossingOfTheTwoCircles) {
  struct Case {
    const char* what;
    float lat1, lon1, crs1, lat2, lon2, crs2;
    bool found;
  };
  // The first two cases share both positions and the meridian and differ in course 1 alone:
  // eastbound the meridian at 0.6667E lies ahead, westbound behind. Meridians meet at the poles
  // alone, and two courses on one circle have no single crossing; both must be refused.
  const Case cases[] = {
      {"40 NM ahead on the equator", 0, 0, 90, 1, 0.6667f, 180, true},
      {"the crossing behind", 0, 0, 270, 1, 0.6667f, 180, false},
      {"parallel meridians", 0, 0, 0, 1, 0.6667f, 180, false},
      {"one great circle, one course", 0, 0, 90, 0, 1, 90, false},
      {"near 80N", 79, -10, 60, 81, 5, 200, true},
      {"across 180 degrees", 10, 179, 90, 12, -179.5f, 170, true},
      {"southern and westward", -33, 151, 250, -35, 149, 330, true},
  };
  for (const Case& c : cases) {
    // Marker values that fit none of the cases, set again on each pass so that a point found
    // earlier cannot pass for an untouched one.
    fmc().lateral.intc_point_lat = 11;
    fmc().lateral.intc_point_lon = 22;
    const bool found = intersect_courses(fmc(), c.lat1, c.lon1, c.crs1, c.lat2, c.lon2, c.crs2);
    ASSERT_EQ(found, c.found) << c.what;
    if (!found) {
      EXPECT_EQ(fmc().lateral.intc_point_lat, 11) << c.what << ": the point keeps its value";
      EXPECT_EQ(fmc().lateral.intc_point_lon, 22) << c.what;
      continue;
    }
    const LatLon want = crossing(c.lat1, c.lon1, c.crs1, c.lat2, c.lon2, c.crs2);
    const LatLon got{fmc().lateral.intc_point_lat, fmc().lateral.intc_point_lon};
    EXPECT_LT(nm_between(got, want), 0.01) << c.what << ": " << got.lat << " " << got.lon << " want " << want.lat << " " << want.lon;
  }
  // Solved again because the loop ends on another case. 0.6667 degrees along the equator times 60
  // is 40.002 NM, inside the 0.01 tolerance around 40.
  ASSERT_TRUE(intersect_courses(fmc(), 0, 0, 90, 1, 0.6667f, 180));
  EXPECT_NEAR(fmc().lateral.intc_point_lon * 60, 40, 0.01);
}

TEST_F(DirectTo, CourseWindowOfThreeDegrees) {
  // From 0N 0E to a point due east (course 090) and one just west of north (course about 358).
  struct Case {
    float lat2, lon2, heading;
    bool within;
  };
  // The limits 87 and 93 still count as within. The rows with longitude -0.035 have a course of
  // about 358, so heading 0.9 is 2.9 degrees off and passes across north, while heading 4 is 6
  // off. With +0.035 the course is about 2: heading 359.5 is 2.5 off, heading 358 is 4 off.
  const Case cases[] = {
      {0, 1, 90, true},   {0, 1, 87, true},    {0, 1, 93, true},     {0, 1, 86.9f, false},
      {0, 1, 93.1f, false}, {1, -0.035f, 0, true}, {1, -0.035f, 357, true}, {1, -0.035f, 0.9f, true},
      {1, -0.035f, 4, false}, {1, 0.035f, 359.5f, true}, {1, 0.035f, 358, false}, {1, 0.035f, 355, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(course_within_3_degrees(fmc(), 0, 0, c.lat2, c.lon2, c.heading), c.within)
        << c.lat2 << " " << c.lon2 << " heading " << c.heading;
}

// Without an intercept the route keeps its length: the active point moves from 1 to 3, the old one
// is saved, and the single flag moves with it.
TEST_F(DirectTo, PlainDirectToMakesThePointActive) {
  enter_six_points();
  fmc().perf.entry_flags.legs_edit_state = 2;
  ASSERT_TRUE(activate_direct_to(fmc(), "CHARL"));
  EXPECT_EQ(plan().current_point, 3);
  EXPECT_EQ(fmc().lateral.legs_saved_active_point, 1);
  EXPECT_TRUE(fmc().core.cycle.point_set_by_fmc);
  EXPECT_EQ(to_flags(), (std::vector<int>{0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(cockpit.queued(),
            (std::vector<std::string>{"CHNG current_point", "CHNG route_status", "FLTP ALL", "CHNG fltplan_change"}));
  // The queue holds just the names of the fields; the staged values are checked apart from it.
  EXPECT_EQ(fmc().core.link.staging.change.current_point, 3);
  EXPECT_EQ(fmc().core.link.staging.change.fltplan_change, fmlink::kChangedByFmc);
  EXPECT_EQ(fmc().perf.flight_data.route_status, 2);
}

// Two intercepts in a row: the first also has to end a hold, the second has to replace the point
// the first one left behind.
TEST_F(DirectTo, InterceptEditPutsOneIntcPointInFrontOfTheTarget) {
  enter_six_points();
  // A hold at ALPHA is being flown.
  fmc().lateral.hold_table[0].hold_fix_ident = "ALPHA";
  // Route index 1 is ALPHA, and the reported cur_hold of 0 below picks this slot of the table.
  fmc().lateral.hold_table[0].route_index = 1;
  fmc().lateral.hold_count = 1;
  incoming().fltplan.cur_hold = 0;
  incoming().change.hold_status = fmlink::hold_captured;

  open_intercept_edit(0.5f, 0.2f);
  ASSERT_TRUE(activate_direct_to(fmc(), "BRAVO"));
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "*INTC", "BRAVO", "CHARL", "DELTA", "ECHOO", "KBBB"}));
  EXPECT_EQ(plan().current_point, 2);
  EXPECT_EQ(to_flags(), (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(cockpit.queued(), (std::vector<std::string>{"CHNG current_point", "CHNG route_status", "CHNG hold_status",
                                                        "FLTP ALL", "CHNG fltplan_change"}));
  // The hold is ended on both sides: a cancel goes to the gauge module and the table slot is
  // marked as being left.
  EXPECT_EQ(fmc().core.link.staging.change.hold_status, fmlink::hold_cancel);
  EXPECT_TRUE(runtime::from_bool16(fmc().lateral.hold_table[0].exit_pending));

  // Again to CHARL: the earlier "*INTC" two points in front of it goes, the new one stands
  // directly in front of CHARL and is the active point.
  clear_queue();
  // Takes the first hold out of play, so the second activation is judged on its route change.
  incoming().change.hold_status = fmlink::hold_none;
  open_intercept_edit(0.8f, 0.2f);
  ASSERT_TRUE(activate_direct_to(fmc(), "CHARL"));
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "*INTC", "CHARL", "DELTA", "ECHOO", "KBBB"}));
  EXPECT_EQ(plan().current_point, 3);
  EXPECT_EQ(fmc().core.link.staging.change.current_point, 3);
  EXPECT_EQ(to_flags(), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0}));
  // The latitude tells the new point from the old one, which stood at 0.5 under the same ident.
  EXPECT_FLOAT_EQ(plan().latitude[3], 0.8f);
  const std::vector<std::string> queued = cockpit.queued();
  ASSERT_FALSE(queued.empty());
  // What comes between is left open here; just the first entry and the closing pair are fixed.
  EXPECT_EQ(queued.front(), "CHNG current_point");
  EXPECT_EQ(std::vector<std::string>(queued.end() - 2, queued.end()),
            (std::vector<std::string>{"FLTP ALL", "CHNG fltplan_change"}));
}

TEST_F(DirectTo, AnInterceptWithoutRoomChangesNothing) {
  enter_six_points();
  open_intercept_edit(0.5f, 0.2f);
  // Copies the plan before each try, then compares idents, active point and queue after the
  // refusal.
  const auto unchanged = [&](const char* what) {
    const FlightPlanRecord before = plan();
    EXPECT_FALSE(activate_direct_to(fmc(), "BRAVO")) << what;
    EXPECT_TRUE(plan().ident == before.ident) << what;
    EXPECT_EQ(plan().current_point, before.current_point) << what;
    EXPECT_TRUE(cockpit.queued().empty()) << what;
  };
  fmc().route.temp_waypoint_count = static_cast<std::int32_t>(kTemporaryWaypoints);
  unchanged("the temporary waypoints full");
  // Lifts the first limit, so the next refusal can come from the length of the plan alone.
  fmc().route.temp_waypoint_count = 0;

  testing::write_long_plan(plan(), 99, 0.0f);
  plan().current_point = 1;
  unchanged("99 points without an earlier intercept");

  plan().ident[5] = "*INTC";
  plan().ident[20] = "BRAVO";
  // Removing the old intercept at 5 moves BRAVO from 20 to 19 and frees one place. The new
  // intercept goes in at 19 and pushes BRAVO back to 20, so the destination stays at 98.
  ASSERT_TRUE(activate_direct_to(fmc(), "BRAVO"));
  EXPECT_EQ(plan().dest_index, 98);
  EXPECT_EQ(plan().ident[19].trimmed(), "*INTC");
  EXPECT_EQ(plan().ident[20].trimmed(), "BRAVO");
  EXPECT_EQ(plan().current_point, 19);
}

TEST_F(DirectTo, ActiveWaypointFlagsAndTheHoldBeingFlown) {
  enter_six_points(2);
  // A stray flag on another point shows that older flags are cleared, not just the last one set.
  plan().to_flag[4] = 1;
  set_active_waypoint(fmc(), 0);
  EXPECT_EQ(to_flags(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0})) << "below 1: exactly one flag";
  set_active_waypoint(fmc(), -3);
  EXPECT_EQ(to_flags(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));

  // A hold number the gauge module reports outside the table cancels nothing.
  const auto holds_before = fmc().lateral.hold_table;
  // The hold status says captured in each pass, so the bad hold number alone must prevent the
  // cancel.
  for (std::int32_t cur_hold : {5, -1, 1000}) {
    clear_queue();
    incoming().fltplan.cur_hold = cur_hold;
    incoming().change.hold_status = fmlink::hold_captured;
    set_active_waypoint(fmc(), 2);
    EXPECT_EQ(cockpit.queued(), (std::vector<std::string>{"FLTP ALL", "CHNG fltplan_change"})) << cur_hold;
  }
  for (std::size_t s = 0; s < kHoldSlots; ++s) EXPECT_EQ(fmc().lateral.hold_table[s].exit_pending, holds_before[s].exit_pending);
  // No hold flown (99), or no hold status: nothing cancelled either.
  clear_queue();
  // The status is still captured from the loop above, so the missing hold number alone decides
  // here.
  incoming().fltplan.cur_hold = fmlink::kNoHold;
  set_active_waypoint(fmc(), 2);
  EXPECT_EQ(cockpit.queued(), (std::vector<std::string>{"FLTP ALL", "CHNG fltplan_change"}));
}

// Follows one edit from a refused ident through two targets to a candidate from the selection
// list.
TEST_F(DirectTo, OpeningTheEditKeepsTheFirstBackupAndPresetsTheCourse) {
  enter_six_points();
  EXPECT_FALSE(open_direct_to_edit(fmc(), "XYZZY"));
  EXPECT_EQ(fmc().perf.entry_flags.legs_edit_state, 0);

  const FlightPlanRecord first = plan();
  ASSERT_TRUE(open_direct_to_edit(fmc(), "CHARL"));
  EXPECT_EQ(fmc().perf.entry_flags.legs_edit_state, 2);
  EXPECT_TRUE(fmc().route.legs_backup.ident == first.ident);
  EXPECT_FLOAT_EQ(fmc().lateral.direct_true_course, plan().course[3]);
  // The preset is the true course less the variation, so the two fields differ by exactly the
  // variation of the test data.
  EXPECT_NEAR(fmc().lateral.intc_course, plan().course[3] - testing::kFixtureVariation, 1e-4);

  // A second direct-to in the open edit keeps the first copy; an entered course stays.
  plan().ident[2] = "OTHER";
  fmc().lateral.intc_course_entered = true;
  // No real course has this value, so a preset written over the entry would show at once.
  fmc().lateral.intc_course = 1090;
  ASSERT_TRUE(open_direct_to_edit(fmc(), "DELTA"));
  // The live plan has OTHER at this index by now; BRAVO proves that the backup was not taken a
  // second time.
  EXPECT_EQ(fmc().route.legs_backup.ident[2].trimmed(), "BRAVO");
  EXPECT_EQ(fmc().lateral.intc_course, 1090);

  // A database candidate: the course from the aircraft to it, less its variation.
  fmc().lateral.intc_course_entered = false;
  // From 0N 0E the formula for the initial course shrinks to the short atan2 used below. That
  // result is not wrapped, so a point to the west would come out negative.
  set_aircraft(0, 0);
  fmc().navdb.selection_list[0] = {0, table_kind::kVor};
  fmc().navdb.selection_count = 1;
  ASSERT_TRUE(set_direct_course_to_candidate(fmc(), 0));
  const float vor_lat = fmc().navdb.vors[0].lat, vor_lon = fmc().navdb.vors[0].lon;
  const double true_course = std::atan2(std::sin(vor_lon * kRad) * std::cos(vor_lat * kRad), std::sin(vor_lat * kRad)) / kRad;
  EXPECT_NEAR(fmc().lateral.direct_true_course, true_course, 0.01);
  EXPECT_NEAR(fmc().lateral.intc_course, true_course - testing::kFixtureVariation, 0.01);
  EXPECT_FALSE(set_direct_course_to_candidate(fmc(), 1)) << "past the list";
  fmc().navdb.selection_list[0] = {7, table_kind::kTempWaypoint};
  EXPECT_FALSE(set_direct_course_to_candidate(fmc(), 0)) << "no such temporary waypoint";
}

}  // namespace
}  // namespace lunavex
