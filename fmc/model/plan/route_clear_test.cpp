// Clearing the departure or the arrival side of the route, finding a route point by its ident,
// and holds finding their fixes again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fmc/fmc.h"
#include "fmc/model/plan/hold_table.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_clear.h"
#include "fmc/model/plan/route_edit.h"
#include "fmc/model/plan/route_points.h"
#include "fmc/model/plan/route_test_support.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/test_support.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

using testing::write_plan;

// gtest builds a new fixture for each test, so a test starts with its own data folder, navigation
// tables and Fmc, and no route or hold carries over from another test.
class RouteClear : public ::testing::Test {
 protected:
  RouteClear() {
    testing::build_data(data.path(), testing::kRouteAirports);
    load_navigation_tables(fmc.navdb, data.path());
  }
  FlightPlanRecord& plan() { return fmc.route.flight_plan; }
  // Runs up to and including dest_index, so the destination comes last and comparing the whole
  // list also checks how many points the plan has.
  std::vector<std::string> idents() {
    std::vector<std::string> out;
    for (int i = 0; i <= plan().dest_index; ++i) out.push_back(plan().ident[static_cast<std::size_t>(i)].trimmed());
    return out;
  }
  // Fills the slot at hold_count and then raises the count. The index is stored as given, even
  // where it disagrees with the plan, so a test can set up a hold that has to find its fix again.
  void add_hold(const char* fix, std::int16_t index) {
    HoldRecord& hold = fmc.lateral.hold_table[static_cast<std::size_t>(fmc.lateral.hold_count++)];
    hold.hold_fix_ident = fix;
    hold.route_index = index;
    fmc.perf.entry_flags.hold_exists = runtime::kTrue16;
  }

  // The order of these members matters: os points to win and fmc is built from os, so both must
  // exist before fmc and outlive it.
  testing::TempFolder data;
  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  Fmc fmc{os, "."};
};

TEST_F(RouteClear, DeptKeepsTheOriginAloneAndResetsTheRouteRecords) {
  write_plan(plan(), {{"KAAA"}, {"ALPHA"}, {"BRAVO"}, {"KBBB"}}, 1);
  // Comes back below as altitude1 of point 0: the clear copies the origin entry before it empties
  // the plan, then makes the point from that copy.
  plan().origin.elevation = 100;
  recalc_flight_plan(fmc);
  add_hold("BRAVO", 2);
  // The values set from here on differ from what the clear must leave, so a reset that is skipped
  // shows up. cost_index, gw and gw_entered are the exceptions: they must survive.
  FlightDataRecord& fd = fmc.perf.flight_data;
  fd.route_status = 1;
  fd.cost_index = 123;
  fd.gw = 150.0f;
  fd.ref_airport = "KAAA";
  fmc.perf.entry_flags.ref_airport_entered = runtime::kTrue16;
  fmc.perf.entry_flags.gw_entered = runtime::kTrue16;
  fmc.lateral.fix_info.ref_ident = "ALPHA";
  fmc.lateral.fix_info.line_count = 2;
  fmc.lateral.fix_info.export_radial = {10, 20, 30};
  fmc.lateral.progress_record.from_ident = "ALPHA";
  fmc.perf.vnav_profile.tc_distance = 50;
  fmc.perf.tc_passed = true;
  fmc.route.activate_armed = true;
  // A row far down the list, to show that the blanking covers the later display lines as well as
  // the first ones.
  fmc.route.route_lines.via[120] = "J12";
  fmc.route.route_lines.backup_line_end = 7;

  // Blanks and lower case on purpose: the text has to be trimmed and upper-cased to match "DEPT",
  // otherwise the clear of the whole route would run instead.
  std::string which = " dept ";
  clear_route(fmc, which);

  EXPECT_EQ(idents(), std::vector<std::string>{"KAAA"});
  EXPECT_EQ(plan().origin.ident.trimmed(), "KAAA");
  // str() gives the raw characters, so this tells a record reset to zero bytes from one filled
  // with blanks.
  EXPECT_EQ(plan().dest.ident.str(), std::string(4, '\0'));
  EXPECT_EQ(plan().altitude1[0], 100);
  EXPECT_EQ(plan().constraint[0].view(), "T");
  EXPECT_EQ(plan().current_point, 0);
  // The records of the route start afresh; the performance entries stay.
  EXPECT_EQ(fd.route_status, -1);
  EXPECT_FALSE(runtime::from_bool16(fd.route_entered));
  EXPECT_EQ(fd.ref_airport.trimmed(), "");
  EXPECT_FALSE(runtime::from_bool16(fmc.perf.entry_flags.ref_airport_entered));
  EXPECT_EQ(fd.cost_index, 123);
  EXPECT_EQ(float(fd.gw), 150.0f);
  EXPECT_TRUE(runtime::from_bool16(fmc.perf.entry_flags.gw_entered));
  // The fix info is reset to blanks, unlike the plan's zero bytes, and view() compares them
  // untrimmed.
  EXPECT_EQ(fmc.lateral.fix_info.ref_ident.view(), "     ");
  EXPECT_EQ(fmc.lateral.fix_info.line_count, 0);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(fmc.lateral.fix_info.export_radial[i], 99999.0f);
    EXPECT_EQ(fmc.lateral.fix_info.export_distance[i], 99999.0f);
  }
  EXPECT_EQ(fmc.lateral.progress_record.from_ident.trimmed(), "");
  EXPECT_EQ(fmc.perf.vnav_profile.tc_distance, 0.0f);
  EXPECT_FALSE(fmc.perf.tc_passed);
  EXPECT_EQ(fmc.route.legs_list.last_row, 0);
  EXPECT_EQ(fmc.route.route_line_index.last_line, 0);
  EXPECT_EQ(fmc.route.route_lines.via[120].trimmed(), "");
  EXPECT_EQ(fmc.route.route_lines.to[3].trimmed(), "");
  EXPECT_EQ(fmc.route.route_lines.backup_line_end, 0);
  EXPECT_FALSE(fmc.route.activate_armed);
  // The hold's fix went with the route.
  EXPECT_EQ(fmc.lateral.hold_count, 0);
  EXPECT_FALSE(runtime::from_bool16(fmc.perf.entry_flags.hold_exists));
}

TEST_F(RouteClear, DestTakesTheArrivalProcedureAndRunwayOutAndMakesTheDestinationAgain) {
  // The points are numbered 0 to 7. Once A1 has gone from 3, the three RWY points are deleted one
  // after the other, each at index 3 because the later points move down. KBBB thus goes from 7 to
  // 3, while D1 and ALPHA keep 1 and 2.
  write_plan(plan(), {{"KAAA"},
                      {"D1", "SID1.X", "SID"},
                      {"ALPHA"},
                      {"A1", "STAR1.Y", "STR"},
                      {"RX-36", "DIRECT", "RWY"},
                      {"RW36", "DIRECT", "RWY"},
                      {"MA-36", "DIRECT", "RWY"},
                      {"KBBB"}});
  plan().dest.elevation = 250;
  add_hold("ALPHA", 2);
  add_hold("A1", 3);
  FlightDataRecord& fd = fmc.perf.flight_data;
  fd.star_name = "STAR1";
  fd.star_state = 2;
  fd.arr_rwy = "36";
  fd.arr_rwy_state = 1;
  fd.rwy_ext = 8.0f;
  fd.sid_state = 2;
  fmc.perf.entry_flags.rwy_ext_entered = runtime::kTrue16;
  fmc.perf.entry_flags.route_executed = runtime::kTrue16;
  fmc.route.route_lines.to[5] = "RW36";

  std::string which = "Dest";
  clear_route(fmc, which);

  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "D1", "ALPHA", "KBBB"}));
  // The destination is made again at its new index 3, where altitude1 takes the elevation of 250
  // set above.
  EXPECT_EQ(plan().constraint[3].view(), "T");
  EXPECT_EQ(plan().altitude1[3], 250);
  EXPECT_EQ(plan().via[1].trimmed(), "SID1.X");
  EXPECT_EQ(fd.star_name.trimmed(), "");
  EXPECT_EQ(fd.star_state, 0);
  EXPECT_EQ(fd.arr_rwy.trimmed(), "");
  EXPECT_EQ(fd.arr_rwy_state, 0);
  EXPECT_EQ(float(fd.rwy_ext), 0.0f);
  // The departure selection is no part of a "DEST" clear, so its state of 2 stays.
  EXPECT_EQ(fd.sid_state, 2);
  EXPECT_FALSE(runtime::from_bool16(fmc.perf.entry_flags.rwy_ext_entered));
  EXPECT_FALSE(runtime::from_bool16(fmc.perf.entry_flags.route_executed));
  EXPECT_EQ(fmc.route.route_lines.to[5].trimmed(), "");
  // The hold on ALPHA stays with it; the one on the STAR fix went with its point.
  ASSERT_EQ(fmc.lateral.hold_count, 1);
  EXPECT_EQ(fmc.lateral.hold_table[0].hold_fix_ident.trimmed(), "ALPHA");
  EXPECT_EQ(fmc.lateral.hold_table[0].route_index, 2);
}

TEST_F(RouteClear, AWaypointIsFoundByItsFirstEnRouteOccurrence) {
  write_plan(plan(), {{"KAAA"}, {"A"}, {"B"}, {"A"}, {"KBBB"}});
  struct Case {
    const char* first;
    const char* second;
    std::int16_t index;
  };
  // A stands at 1 and 3, and the search returns 1. The destination index 4 doubles as the answer
  // when neither ident is found, so a caller cannot tell the two apart by the result.
  const Case cases[] = {
      {"A", "A", 1},  {" B ", "", 2},    {"C", "B", 2},  // the second ident when the first is not there
      {"KAAA", "KAAA", 4}, {"KBBB", "", 4},              // neither airport: the destination index
      {"a", "a", 4},                                     // case counts
  };
  for (const Case& c : cases) EXPECT_EQ(find_waypoint_index(plan(), c.first, c.second), c.index) << c.first;
}

TEST_F(RouteClear, HoldsFindTheirFixesAgainAfterThePlanWasPutBack) {
  write_plan(plan(), {{"KAAA"}, {"ALPHA"}, {"BRAVO"}, {"KBBB"}});
  add_hold("BRAVO", 5);  // where BRAVO was in the plan that was thrown away
  add_hold("CHARL", 3);  // a fix the plan no longer holds
  add_hold("KBBB", 3);   // the destination is not a point a hold stays on
  // The holds are matched by ident and not by their stored index: BRAVO moves from 5 to 2, while
  // KBBB is dropped although 3 is its right index.
  holds_follow_plan(fmc);
  ASSERT_EQ(fmc.lateral.hold_count, 1);
  EXPECT_EQ(fmc.lateral.hold_table[0].hold_fix_ident.trimmed(), "BRAVO");
  EXPECT_EQ(fmc.lateral.hold_table[0].route_index, 2);
  // One hold is left, so the flag must stay set even though two others were removed.
  EXPECT_TRUE(runtime::from_bool16(fmc.perf.entry_flags.hold_exists));
}

}  // namespace
}  // namespace lunavex
