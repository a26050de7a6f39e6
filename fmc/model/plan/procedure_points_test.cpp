// SIDs and STARs in the route on the test cockpit, chosen the way the DEPARTURES and ARRIVALS
// transition keys do it: the legs read from the procedure file, the legs list rebuilt, the
// procedure inserted, the plan recalculated.
#include "fmc/model/plan/procedure_points.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fmc/core/testing/cockpit.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_test_support.h"
#include "fmc/model/plan/runway_points.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/procedures.h"
#include "fmc/navdb/test_support.h"

namespace lunavex {
namespace {

using testing::Cockpit;
using testing::write_plan;

// P1 a VOR and P2 an NDB where the SID's legs lie, P3 in no table. Two VORs VV, 800 NM and
// 3 NM from their leg; two VORs WW, one of them at its leg's very position.
constexpr std::string_view kProcedureData = R"(
AIRPORT KAAA 0.0 0.0 100
AIRPORT KBBB 2.5 0.0 433
RUNWAY  KBBB 09L 2.5 -0.05 90 92 9000 110.3 ILS
VOR  P1 0.5 0.0 113.10 PONE
VOR  VV 1.5 13.33 114.00 VV FAR
VOR  VV 1.5 0.05 115.00 VV NEAR
VOR  WW 1.6 0.01 116.00 WW BESIDE
VOR  WW 1.6 0.0 117.00 WW ON THE LEG
NDB  P2 1.0 0.0 345 PTWO
FIX  QONE 2.1 0.0
FIX  QTWO 2.2 0.0
SID  KAAA HOLTZ9 LAXXX ALL
LEG  P1 0.5 0.0 5000 7000 A
LEG  P2 1.0 0.0 12000 8000 M
LEG  P3 1.5 0.0 0 0 -
SID  KAAA NEAR1 VVV ALL
LEG  VV 1.5 0.0 0 0 -
LEG  WW 1.6 0.0 0 0 -
STAR KBBB ARR1 TRANB ALL
LEG  QONE 2.1 0.0 9000 0 B
LEG  QTWO 2.2 0.0 6000 0 T
LEG  KBBB 2.5 0.0 0 0 -
)";

class ProcedurePoints : public ::testing::Test {
 protected:
  ProcedurePoints() {
    testing::build_data(nav_data.path(), kProcedureData);
    load_navigation_tables(fmc().navdb, nav_data.path());
    cockpit.show_page(page::kDeparturesFirst);
    write_short_route();
  }
  Fmc& fmc() { return cockpit.fmc(); }
  FlightDataRecord& fd() { return fmc().perf.flight_data; }
  FlightPlanRecord& plan() { return fmc().route.flight_plan; }

  // KAAA, XRAY, KBBB; XRAY goes on by J12.
  void write_short_route() {
    write_plan(plan(), {{"KAAA"}, {"XRAY", "J12", "ISC", 2.0f, 0.0f}, {"KBBB", "DIRECT", "", 2.5f, 0.0f}});
    recalc_flight_plan(fmc());
  }
  // A transition key: the legs read, the legs list rebuilt, the procedure inserted, the plan
  // recalculated.
  bool choose(bool sid, const std::string& name, const std::string& transition) {
    ProcedureSide side;
    side.airport = sid ? "KAAA" : "KBBB";
    side.selected_procedure = name;
    bool found = false;
    const std::string key = transition + ".ALL";
    const auto read = sid ? get_sid_segments(fmc().navdb, side, key, found) : get_star_segments(fmc().navdb, side, key, found);
    EXPECT_TRUE(read.ok() && found) << name;
    (sid ? fd().sid_name : fd().star_name) = name;
    (sid ? fd().sid_trans : fd().star_trans) = transition;
    rebuild_legs_list(fmc());
    const bool inserted = sid ? insert_sid_waypoints(fmc()) : insert_star_waypoints(fmc());
    recalc_flight_plan(fmc());
    return inserted;
  }
  bool choose_sid(const std::string& name, const std::string& transition) { return choose(true, name, transition); }
  bool choose_star(const std::string& name, const std::string& transition) { return choose(false, name, transition); }
  void select_runway_09l() {
    const AirportRecord& kbbb = fmc().navdb.airports[1];
    ASSERT_TRUE(load_arrival_runways(fmc().navdb, kbbb.runway_position, kbbb.runway_count));
    fd().arr_rwy_index = 0;
    fd().rwy_ext = 12.0f;
    ASSERT_TRUE(insert_runway_waypoint(fmc()));
    ASSERT_TRUE(insert_runway_extension_waypoint(fmc()));
    recalc_flight_plan(fmc());
  }

  std::vector<std::string> idents() {
    std::vector<std::string> out;
    for (int i = 0; i <= plan().dest_index; ++i) out.push_back(plan().ident[static_cast<std::size_t>(i)].trimmed());
    return out;
  }
  std::string via(int i) { return plan().via[static_cast<std::size_t>(i)].trimmed(); }
  std::string type(int i) { return plan().type[static_cast<std::size_t>(i)].str(); }
  // "A 5000/0": the constraint letter and both altitudes of point i.
  std::string constraint(int i) {
    const auto at = static_cast<std::size_t>(i);
    return plan().constraint[at].str() + " " + std::to_string(plan().altitude1[at]) + "/" + std::to_string(plan().altitude2[at]);
  }

  testing::TempFolder nav_data;
  Cockpit cockpit;
};

TEST_F(ProcedurePoints, ASidGoesInAfterTheOriginInProcedureOrderUnderItsLabel) {
  ASSERT_TRUE(choose_sid("HOLTZ9", "LAXXX"));

  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "P1", "P2", "P3", "XRAY", "KBBB"}));
  EXPECT_EQ(constraint(1), "A 5000/0");
  EXPECT_EQ(constraint(2), "M 8000/12000");  // the lower altitude first
  EXPECT_EQ(constraint(3), "N 0/0");
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(type(i), "SID") << i;
  EXPECT_EQ(plan().frequency[1].str(), "113.10");
  EXPECT_EQ(plan().frequency[2].str(), "345   ");
  EXPECT_EQ(plan().frequency[3].str(), "000.00");
  EXPECT_EQ(plan().latitude[3], 1.5f);  // the leg's own position

  // "HOLTZ9.LAXXX" fills the 12 characters of the VIA field.
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(via(i), "HOLTZ9.LAXXX") << i;
  EXPECT_EQ(via(3), "DIRECT");
  EXPECT_EQ(via(4), "J12");
  EXPECT_EQ(cockpit.page(), page::kDeparturesFirst);

  cockpit.show_page(page::kRteFirst);
  using testing::Column;
  auto screen = cockpit.screen();
  EXPECT_EQ(screen.data(4, Column::Left), "HOLTZ9.L");
  EXPECT_EQ(screen.data(4, Column::Right), "P3");
  EXPECT_EQ(screen.data(5, Column::Left), "DIRECT");
  EXPECT_EQ(screen.data(5, Column::Right), "XRAY");
}

TEST_F(ProcedurePoints, AStarGoesInBeforeTheRunwayPointsOrElseBeforeTheDestination) {
  struct Case {
    bool runway_selected;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {true, {"KAAA", "XRAY", "QONE", "QTWO", "RX-09L", "RW09L", "MA-09L", "KBBB"}},
      {false, {"KAAA", "XRAY", "QONE", "QTWO", "KBBB"}},
  };
  for (const Case& c : cases) {
    write_short_route();
    if (c.runway_selected) select_runway_09l();
    cockpit.show_page(page::kArrivalsFirst);
    ASSERT_TRUE(choose_star("ARR1", "TRANB"));  // its last leg names KBBB and stays out

    SCOPED_TRACE(c.runway_selected ? "with a runway" : "without a runway");
    EXPECT_EQ(idents(), c.want);
    EXPECT_EQ(type(2), "STR");
    EXPECT_EQ(type(3), "STR");
    EXPECT_EQ(constraint(2), "B 9000/0");
    EXPECT_EQ(constraint(3), "T 6000/0");
    EXPECT_EQ(via(1), c.runway_selected ? "DIRECT" : "J12");  // the runway selection made it DIRECT
    EXPECT_EQ(via(2), "ARR1.TRANB");
    EXPECT_EQ(via(plan().dest_index - 1), "DIRECT");
    EXPECT_EQ(find_runway_point_index(fmc()), c.runway_selected ? 4 : plan().dest_index);
    EXPECT_EQ(cockpit.page(), page::kArrivalsFirst);
  }
}

TEST_F(ProcedurePoints, ACandidateAtTheLegsPositionOrElseTheNearestGivesTheFrequency) {
  ASSERT_TRUE(choose_sid("NEAR1", "VVV"));
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "VV", "WW", "XRAY", "KBBB"}));
  EXPECT_EQ(plan().frequency[1].str(), "115.00");  // 3 NM away, listed after the one 800 NM away
  EXPECT_EQ(plan().latitude[1], 1.5f);
  EXPECT_EQ(plan().longitude[1], 0.0f);
  EXPECT_EQ(plan().frequency[2].str(), "117.00");  // on the leg itself
  EXPECT_EQ(type(1), "SID");
}

TEST_F(ProcedurePoints, AFixNoTableKnowsIsRecordedOnceAndLeavesWithItsProcedure) {
  ASSERT_TRUE(choose_sid("HOLTZ9", "LAXXX"));
  ASSERT_EQ(fmc().route.temp_waypoint_count, 1);
  EXPECT_EQ(fmc().route.temp_waypoints[0].ident.trimmed(), "P3");

  remove_sid_waypoints(fmc());
  recalc_flight_plan(fmc());
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "XRAY", "KBBB"}));

  // The second time the temporary waypoint finds P3; it still goes in as a SID point.
  ASSERT_TRUE(choose_sid("HOLTZ9", "LAXXX"));
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "P1", "P2", "P3", "XRAY", "KBBB"}));
  EXPECT_EQ(type(3), "SID");
  remove_sid_waypoints(fmc());
  recalc_flight_plan(fmc());
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "XRAY", "KBBB"}));
  EXPECT_EQ(fmc().route.temp_waypoint_count, 1);

  // A full temporary table: the fix is still staged and inserted, and not recorded.
  for (auto& entry : fmc().route.temp_waypoints) entry.ident = "FULL";
  fmc().route.temp_waypoint_count = static_cast<std::int32_t>(kTemporaryWaypoints);
  ASSERT_TRUE(choose_sid("HOLTZ9", "LAXXX"));
  EXPECT_EQ(plan().ident[3].trimmed(), "P3");
  EXPECT_EQ(type(3), "SID");
  EXPECT_EQ(fmc().route.temp_waypoint_count, static_cast<std::int32_t>(kTemporaryWaypoints));
}

TEST_F(ProcedurePoints, RemovalTakesEveryPointOfItsTypeAndNothingElse) {
  ASSERT_TRUE(choose_sid("HOLTZ9", "LAXXX"));
  cockpit.show_page(page::kArrivalsFirst);
  ASSERT_TRUE(choose_star("ARR1", "TRANB"));
  plan().type[4] = "SID";  // a SID point away from the others: XRAY
  remove_sid_waypoints(fmc());
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "QONE", "QTWO", "KBBB"}));
  remove_star_waypoints(fmc());
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "KBBB"}));
  remove_star_waypoints(fmc());
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "KBBB"}));
}

TEST_F(ProcedurePoints, AProcedureNeedsRoomForEachPointItAdds) {
  struct Case {
    int plan_points;
    bool sid;
    const char* name;
    const char* transition;
    bool fits;
  };
  const Case cases[] = {
      {97, true, "HOLTZ9", "LAXXX", false},  // three legs: 100 points
      {97, true, "NEAR1", "VVV", true},      // two legs: 99
      {98, false, "ARR1", "TRANB", false},   // two points (the KBBB leg stays out): 100
      {97, false, "ARR1", "TRANB", true},
  };
  for (const Case& c : cases) {
    testing::write_long_plan(plan(), c.plan_points, 5.0f);  // well east of every procedure fix
    recalc_flight_plan(fmc());
    const auto image = write_flight_plan_image(plan());
    const bool inserted = choose(c.sid, c.name, c.transition);
    EXPECT_EQ(inserted, c.fits) << c.name << " into " << c.plan_points;
    if (c.fits)
      EXPECT_EQ(plan().dest_index, 98) << c.name;
    else
      EXPECT_EQ(write_flight_plan_image(plan()), image) << c.name;
  }
}

}  // namespace
}  // namespace lunavex
