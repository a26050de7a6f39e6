// Inserting and deleting route points on the test cockpit: the plan, the holds, what waits for
// the gauge module and what the pilot sees afterwards.
#include "fmc/model/plan/route_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/search.h"
#include "fmc/navdb/test_support.h"

namespace lunavex {
namespace {

using testing::Cockpit;

// Points of the plans below lie on the prime meridian a degree (60 NM) apart, far from the
// fixes of the database unless a test puts them there.
constexpr std::string_view kFixes = R"(
AIRPORT KAAA 0.0 0.0 100
AIRPORT KBBB 9.0 0.0 250
VOR  AAV 0.5 0.0 113.60 ALPHA VOR
NDB  AA 0.6 0.0 365 ALPHA NDB
FIX  ALPHA 1.5 0.0
FIX  BRAVO 2.5 0.0
)";

constexpr PageId kRtePage = 100, kLegsPage = 200, kSelectPage = 700;

class RouteEdit : public ::testing::Test {
 protected:
  RouteEdit() {
    testing::build_data(nav_data.path(), kFixes);
    load_navigation_tables(fmc().navdb, nav_data.path());
    fmc().route.return_page = kLegsPage;
  }
  Fmc& fmc() { return cockpit.fmc(); }
  FlightPlanRecord& plan() { return fmc().route.flight_plan; }
  int route_status() { return fmc().perf.flight_data.route_status; }

  // KAAA, the named points one degree apart, KBBB; all connected.
  void write_route(const std::vector<std::string>& idents) {
    plan() = FlightPlanRecord();
    plan().origin.ident = "KAAA";
    plan().dest.ident = "KBBB";
    plan().dest.latitude = 9.0f;
    for (std::size_t i = 0; i < idents.size(); ++i) {
      plan().ident[i] = idents[i];
      plan().name[i] = idents[i];
      plan().type[i] = "ISC";
      plan().frequency[i] = "000.00";
      plan().via[i] = "DIRECT";
      plan().constraint[i] = "N";
      plan().latitude[i] = static_cast<float>(i) + 0.1f;
      plan().connected[i] = runtime::kTrue16;
    }
    plan().dest_index = static_cast<std::int16_t>(idents.size() - 1);
  }
  // KAAA, P1 .. Pn, KBBB.
  void write_route_of(int en_route) {
    std::vector<std::string> idents{"KAAA"};
    for (int i = 1; i <= en_route; ++i) idents.push_back("P" + std::to_string(i));
    idents.push_back("KBBB");
    write_route(idents);
  }
  void activate() { fmc().perf.flight_data.route_status = static_cast<std::int16_t>(RouteStatus::Active); }
  // The next case starts with an empty change queue.
  void clear_queue() { fmc().core.link.queue_count = 0; }
  std::vector<std::string> idents() const {
    std::vector<std::string> out;
    const FlightPlanRecord& p = cockpit_plan();
    for (int i = 0; i <= p.dest_index; ++i) out.push_back(p.ident[static_cast<std::size_t>(i)].trimmed());
    return out;
  }
  const FlightPlanRecord& cockpit_plan() const { return const_cast<Cockpit&>(cockpit).fmc().route.flight_plan; }
  bool connected(int i) { return runtime::from_bool16(plan().connected[static_cast<std::size_t>(i)]); }

  void add_hold(const std::string& fix, std::int16_t route_index) {
    auto& holds = fmc().lateral.hold_table;
    const auto slot = static_cast<std::size_t>(fmc().lateral.hold_count++);
    holds[slot].hold_fix_ident = fix;
    holds[slot].route_index = route_index;
    fmc().perf.entry_flags.hold_exists = runtime::kTrue16;
  }
  // The holds as "FIX@index", slot by slot.
  std::vector<std::string> holds() {
    std::vector<std::string> out;
    for (int s = 0; s < fmc().lateral.hold_count; ++s) {
      const HoldRecord& h = fmc().lateral.hold_table[static_cast<std::size_t>(s)];
      out.push_back(h.hold_fix_ident.trimmed() + "@" + std::to_string(h.route_index));
    }
    return out;
  }

  // The search the pages run, then the first candidate inserted as a plain waypoint.
  bool insert(const std::string& ident, int position) {
    find_ident_in_databases(fmc().navdb, ident, fmc().route.temp_waypoints, fmc().route.temp_waypoint_count,
                            fmc().lateral.user_waypoints, fmc().lateral.user_waypoint_count);
    return insert_waypoint(fmc(), 0, static_cast<std::int16_t>(position), "DIRECT", 0, 0, "N");
  }
  void remove(int index) { delete_waypoint(fmc(), fmc().route.selected_candidate, static_cast<std::int16_t>(index)); }

  long count_queued(const std::string& entry) {
    const auto q = cockpit.queued();
    return std::count(q.begin(), q.end(), entry);
  }
  std::int32_t staged_route_status() { return fmc().core.link.staging.change.route_status; }

  // Whether the profile was refreshed: the refresh resets the altitude bounds first.
  void mark_bounds() {
    fmc().route.highest_floor = 1234;
    fmc().route.lowest_ceiling = 5678;
  }
  bool profile_refreshed() { return fmc().route.highest_floor == 0 && fmc().route.lowest_ceiling == 99999; }

  testing::TempFolder nav_data;
  Cockpit cockpit;
};

TEST_F(RouteEdit, AVorInsertedIntoAnInactivePlanTakesItsPlaceAndItsHoldsMoveOn) {
  write_route_of(4);  // KAAA P1 P2 P3 P4 KBBB
  plan().connected[2] = runtime::kFalse16;
  add_hold("P2", 2);
  add_hold("P3", 3);
  add_hold("P4", 4);
  fmc().core.pages.page_id = kSelectPage;
  fmc().route.return_page = kRtePage;

  ASSERT_TRUE(insert("AAV", 3));
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "P1", "P2", "AAV", "P3", "P4", "KBBB"}));
  EXPECT_EQ(plan().dest_index, 6);
  EXPECT_EQ(plan().type[3].trimmed(), "VOR");
  EXPECT_EQ(plan().name[3].trimmed(), "ALPHA VOR");
  EXPECT_EQ(plan().frequency[3].view(), "113.60");
  EXPECT_FLOAT_EQ(plan().latitude[3], 0.5f);
  EXPECT_EQ(plan().via[3].trimmed(), "DIRECT");
  EXPECT_EQ(plan().constraint[3].view(), "N");
  EXPECT_FLOAT_EQ(plan().latitude[4], 3.1f);  // P3 moved whole
  EXPECT_TRUE(connected(2));
  EXPECT_TRUE(connected(3));
  EXPECT_EQ(holds(), (std::vector<std::string>{"P2@2", "P3@4", "P4@5"}));
  EXPECT_EQ(route_status(), -1);
  EXPECT_EQ(count_queued("CHNG route_status"), 0);
  EXPECT_EQ(cockpit.page(), kRtePage);
}

TEST_F(RouteEdit, AnInsertionIntoAnActiveRouteModifiesItAndBreaksTheRouteOnlyFromTheLegsPage) {
  struct Case {
    PageId page;
    int position;
    bool discontinuity_after;
  };
  // KAAA P1 P2 P3 P4 KBBB; the new point at 2 is mid-route, at 5 the last before KBBB.
  const Case cases[] = {{kLegsPage, 2, true}, {kSelectPage, 2, true}, {kLegsPage, 5, false}, {kRtePage, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page) + " position " + std::to_string(c.position));
    write_route_of(4);
    activate();
    recalc_flight_plan(fmc());
    fmc().core.pages.page_id = c.page;
    fmc().route.activation_pending = true;

    ASSERT_TRUE(insert("ALPHA", c.position));
    EXPECT_EQ(plan().ident[static_cast<std::size_t>(c.position)].trimmed(), "ALPHA");
    EXPECT_EQ(plan().type[static_cast<std::size_t>(c.position)].trimmed(), "ISC");
    EXPECT_EQ(connected(c.position), !c.discontinuity_after);
    EXPECT_TRUE(connected(c.position - 1));
    EXPECT_EQ(route_status(), 2);
    EXPECT_FALSE(fmc().route.activation_pending);
    EXPECT_EQ(staged_route_status(), 2);
    EXPECT_EQ(count_queued("CHNG route_status"), 1);

    // The LEGS list shows the empty row of a ROUTE DISCONTINUITY right after the new point.
    recalc_flight_plan(fmc());
    const LegsList& legs = fmc().route.legs_list;
    int row = 0;
    while (row < legs.last_row && legs.ident[static_cast<std::size_t>(row)].trimmed() != "ALPHA") ++row;
    ASSERT_LT(row, legs.last_row);
    EXPECT_EQ(legs.ident[static_cast<std::size_t>(row) + 1].trimmed().empty(), c.discontinuity_after);

    cockpit.press("RTE");
    EXPECT_EQ(cockpit.screen().title(), "MOD RTE");
    clear_queue();
  }
}

TEST_F(RouteEdit, ASecondChangeOfAModifiedRouteQueuesTheStatusOnce) {
  write_route_of(4);
  activate();
  fmc().core.pages.page_id = kRtePage;
  ASSERT_TRUE(insert("ALPHA", 2));
  ASSERT_TRUE(insert("BRAVO", 4));
  remove(1);
  EXPECT_EQ(route_status(), 2);
  EXPECT_EQ(count_queued("CHNG route_status"), 1);
}

TEST_F(RouteEdit, FillingADiscontinuityClosesItAndLeavesTheProfileAlone) {
  // The gap after P1 (row 1 of the LEGS list) is filled by a point inserted before P2.
  write_route_of(4);
  plan().connected[1] = runtime::kFalse16;
  recalc_flight_plan(fmc());
  fmc().perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
  mark_bounds();

  ASSERT_TRUE(insert("ALPHA", 2));
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "P1", "ALPHA", "P2", "P3", "P4", "KBBB"}));
  for (int i = 0; i <= plan().dest_index; ++i) EXPECT_TRUE(connected(i)) << i;
  EXPECT_FALSE(profile_refreshed());

  // A continuous route refreshes the profile after an insertion, but only with a cruise altitude.
  recalc_flight_plan(fmc());
  mark_bounds();
  ASSERT_TRUE(insert("BRAVO", 3));
  EXPECT_TRUE(profile_refreshed());
  fmc().perf.entry_flags.crz_altitude_entered = runtime::kFalse16;
  mark_bounds();
  ASSERT_TRUE(insert("AAV", 3));
  EXPECT_FALSE(profile_refreshed());
}

TEST_F(RouteEdit, AnActiveRouteFilledFromTheLegsPageMovesTheGapBehindTheNewPoint) {
  write_route_of(4);
  plan().connected[1] = runtime::kFalse16;
  activate();
  recalc_flight_plan(fmc());
  fmc().core.pages.page_id = kLegsPage;
  ASSERT_TRUE(insert("ALPHA", 2));
  EXPECT_TRUE(connected(1));
  EXPECT_FALSE(connected(2));
}

TEST_F(RouteEdit, AFixFlownAgainWithinOneMileClosesTheLoop) {
  struct Case {
    float nm_apart;
    std::vector<std::string> want;
  };
  // ALPHA is at 1.5N; the plan's own ALPHA lies the given distance north of it.
  const Case cases[] = {
      {0.0f, {"KAAA", "P1", "ALPHA", "P4", "KBBB"}},
      {0.95f, {"KAAA", "P1", "ALPHA", "P4", "KBBB"}},
      {1.1f, {"KAAA", "P1", "ALPHA", "P3", "ALPHA", "P4", "KBBB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nm_apart);
    write_route({"KAAA", "P1", "ALPHA", "P3", "P4", "KBBB"});
    plan().latitude[2] = 1.5f + c.nm_apart / 60.0f;
    ASSERT_TRUE(insert("ALPHA", 4));
    EXPECT_EQ(idents(), c.want);
    EXPECT_EQ(plan().dest_index, static_cast<int>(c.want.size()) - 1);
    EXPECT_EQ(plan().ident[static_cast<std::size_t>(plan().dest_index)].trimmed(), "KBBB");
  }
}

TEST_F(RouteEdit, HoldsFollowTheirFixesThroughALoop) {
  // The airway entry inserts a fix again at its own index: one copy stays, with the hold.
  write_route({"KAAA", "P1", "ALPHA", "P3", "KBBB"});
  plan().latitude[2] = 1.5f;
  add_hold("ALPHA", 2);
  add_hold("P3", 3);
  ASSERT_TRUE(insert("ALPHA", 2));
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "P1", "ALPHA", "P3", "KBBB"}));
  EXPECT_EQ(holds(), (std::vector<std::string>{"ALPHA@2", "P3@3"}));

  // A hold on a point inside the loop goes with it; later holds move down with their fixes.
  write_route({"KAAA", "ALPHA", "P2", "P3", "P4", "KBBB"});
  plan().latitude[1] = 1.5f;
  fmc().lateral.hold_count = 0;
  add_hold("P2", 2);
  add_hold("P4", 4);
  ASSERT_TRUE(insert("ALPHA", 3));
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "P3", "P4", "KBBB"}));
  EXPECT_EQ(holds(), (std::vector<std::string>{"P4@3"}));
  EXPECT_EQ(fmc().lateral.hold_table[1].route_index, 0);  // the freed slot is cleared
  EXPECT_TRUE(fmc().lateral.hold_table[1].hold_fix_ident.trimmed().empty());
  EXPECT_TRUE(runtime::from_bool16(fmc().perf.entry_flags.hold_exists));
}

TEST_F(RouteEdit, DeletingFromAnActiveRouteOpensAGapOnlyBetweenEnRoutePoints) {
  struct Case {
    int index;
    bool gap;      // a discontinuity follows point index - 1
    int status;    // the route's status afterwards
  };
  // KAAA P1 .. P6 KBBB: 8 points, the destination at 7.
  const Case cases[] = {{4, true, 2}, {1, false, 2}, {6, false, 2}, {7, true, 2}, {0, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    write_route_of(6);
    activate();
    const std::string gone = plan().ident[static_cast<std::size_t>(c.index)].trimmed();
    const std::string next = plan().ident[static_cast<std::size_t>(c.index) + 1].trimmed();
    remove(c.index);
    EXPECT_EQ(plan().dest_index, 6);
    const auto left = idents();
    EXPECT_EQ(std::count(left.begin(), left.end(), gone), 0);
    if (c.index < 7) {
      EXPECT_EQ(plan().ident[static_cast<std::size_t>(c.index)].trimmed(), next);
    }
    if (c.index >= 1) {
      EXPECT_EQ(connected(c.index - 1), !c.gap);
    }
    for (int i = 0; i < plan().dest_index; ++i) {
      if (i != c.index - 1) {
        EXPECT_TRUE(connected(i)) << i;
      }
    }
    EXPECT_EQ(route_status(), c.status);
    EXPECT_EQ(count_queued("CHNG route_status"), c.status == 2 ? 1 : 0);
    // The old last entry is cleared.
    EXPECT_TRUE(plan().ident[7].trimmed().empty());
    EXPECT_EQ(plan().constraint[7].view(), "N");
    EXPECT_TRUE(connected(7));
    clear_queue();
  }
}

TEST_F(RouteEdit, DeletingAPresentPositionPointKeepsTheRouteActiveAndContinuous) {
  write_route({"KAAA", "P1", "P2", "*PPOS", "P4", "P5", "KBBB"});
  activate();
  remove(3);
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "P1", "P2", "P4", "P5", "KBBB"}));
  EXPECT_TRUE(connected(2));
  EXPECT_EQ(route_status(), 1);
  EXPECT_EQ(count_queued("CHNG route_status"), 0);
}

TEST_F(RouteEdit, DeletingAHeldPointRemovesThatHoldOnly) {
  // Two holds on the same fix ident at different points: the slot, not the ident, decides.
  write_route({"KAAA", "P1", "SAME", "P3", "P4", "SAME", "P6", "KBBB"});
  add_hold("SAME", 5);
  add_hold("SAME", 2);
  add_hold("P6", 6);
  add_hold("P1", 1);
  remove(2);
  EXPECT_EQ(holds(), (std::vector<std::string>{"SAME@4", "P6@5", "P1@1"}));
  EXPECT_EQ(fmc().lateral.hold_table[3].route_index, 0);
  EXPECT_TRUE(fmc().lateral.hold_table[3].hold_fix_ident.trimmed().empty());
  EXPECT_TRUE(runtime::from_bool16(fmc().perf.entry_flags.hold_exists));

  // The last hold gone, no hold exists.
  write_route_of(3);
  fmc().lateral.hold_count = 0;
  add_hold("P2", 2);
  remove(2);
  EXPECT_TRUE(holds().empty());
  EXPECT_FALSE(runtime::from_bool16(fmc().perf.entry_flags.hold_exists));
}

TEST_F(RouteEdit, TwoInsertionsAtOnePositionPlaceTheSecondFirst) {
  write_route_of(2);
  ASSERT_TRUE(insert("ALPHA", 1));
  ASSERT_TRUE(insert("BRAVO", 1));
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "BRAVO", "ALPHA", "P1", "P2", "KBBB"}));
}

TEST_F(RouteEdit, ListedAndStagedFixesGoInByTheirKind) {
  struct Case {
    std::string separator;
    std::int16_t kind;
    std::string ident, type, frequency;
    float latitude;
  };
  auto& route = fmc().route;
  auto& lateral = fmc().lateral;
  route.temp_waypoints[0] = {runtime::FixedText<7>("TMP01"), 4.25f, 0.5f};
  route.temp_waypoint_count = 1;
  lateral.user_waypoints[1] = {runtime::FixedText<7>("USR0101"), 5.25f, 0.75f};
  lateral.user_waypoint_count = 1;
  route.new_points[kProcedureNewPoint] = {runtime::FixedText<5>("PROC1"), 6.25f, 1.0f, runtime::FixedText<6>("110.30"),
                                          runtime::FixedText<3>("XXX")};
  route.new_points[kLatLonNewPoint] = {runtime::FixedText<5>("N07W0"), 7.25f, 1.25f, runtime::FixedText<6>("111.11"),
                                       runtime::FixedText<3>("XXX")};
  const Case cases[] = {
      {".", table_kind::kTempWaypoint, "TMP01", "ISC", "000.00", 4.25f},
      {",", table_kind::kTempWaypoint, "TMP01", "ISC", "000,00", 4.25f},
      {".", table_kind::kUserWaypoint, "USR0101", "ISC", "000.00", 5.25f},
      {",", table_kind::kNewUserWaypoint, "USR0101", "ISC", "000,00", 5.25f},
      {".", table_kind::kStagedStarPoint, "PROC1", "STR", "110.30", 6.25f},
      {",", table_kind::kStagedSidPoint, "PROC1", "SID", "110,30", 6.25f},
      {",", table_kind::kLatLonPoint, "N07W0", "LLN", "000,00", 7.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ident + " kind " + std::to_string(c.kind) + " " + c.separator);
    write_route_of(2);
    plan().frequency[1] = "112.50";
    fmc().core.startup.decimal_separator = c.separator;
    const std::int32_t record = c.kind == table_kind::kUserWaypoint || c.kind == table_kind::kNewUserWaypoint ? 1 : 0;
    fmc().navdb.selection_list.assign(1, SelectionCandidate{record, c.kind});
    fmc().navdb.selection_count = 1;
    ASSERT_TRUE(insert_waypoint(fmc(), 0, 1, "DIRECT", 0, 0, "N"));
    EXPECT_EQ(plan().ident[1].trimmed(), c.ident);
    EXPECT_EQ(plan().name[1].trimmed(), c.ident);
    EXPECT_EQ(plan().type[1].view(), c.type);
    EXPECT_EQ(plan().frequency[1].view(), c.frequency);
    EXPECT_FLOAT_EQ(plan().latitude[1], c.latitude);
    // A moved point's frequency takes the separator too.
    EXPECT_EQ(plan().frequency[2].view(), c.separator == "," ? "112,50" : "112.50");
  }
}

TEST_F(RouteEdit, TheSearchFindsListedFixesForTheInsertion) {
  fmc().route.temp_waypoints[0] = {runtime::FixedText<7>("TMP01"), 4.25f, 0.5f};
  fmc().route.temp_waypoint_count = 1;
  fmc().lateral.user_waypoints[1] = {runtime::FixedText<7>("USR01"), 5.25f, 0.75f};
  fmc().lateral.user_waypoint_count = 1;
  write_route_of(2);
  ASSERT_TRUE(insert("TMP01", 1));
  ASSERT_TRUE(insert("USR01", 1));
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "USR01", "TMP01", "P1", "P2", "KBBB"}));
  EXPECT_FLOAT_EQ(plan().latitude[1], 5.25f);
  EXPECT_FLOAT_EQ(plan().longitude[2], 0.5f);
}

TEST_F(RouteEdit, AnInsertionThatCannotBeMadeChangesNothing) {
  struct Case {
    const char* why;
    int en_route;  // points between origin and destination
    int position;
    std::int16_t candidate;
    bool accepted;
  };
  const Case cases[] = {
      {"99 points: full", 97, 2, 0, false},
      {"98 points", 96, 2, 0, true},
      {"past the destination", 4, 6, 0, false},
      {"negative position", 4, -1, 0, false},
      {"no such candidate", 4, 2, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    write_route_of(c.en_route);
    activate();
    fmc().core.pages.page_id = kLegsPage;
    fmc().route.return_page = kRtePage;
    fmc().lateral.hold_count = 0;
    add_hold("P3", 3);
    const FlightPlanImage before = write_flight_plan_image(plan());

    find_ident_in_databases(fmc().navdb, "ALPHA");
    const bool accepted =
        insert_waypoint(fmc(), c.candidate, static_cast<std::int16_t>(c.position), "DIRECT", 0, 0, "N");
    EXPECT_EQ(accepted, c.accepted);
    if (c.accepted) {
      EXPECT_EQ(plan().dest_index, c.en_route + 2);
      EXPECT_EQ(holds(), (std::vector<std::string>{"P3@4"}));
      EXPECT_EQ(count_queued("CHNG route_status"), 1);
    } else {
      EXPECT_EQ(write_flight_plan_image(plan()), before);
      EXPECT_EQ(holds(), (std::vector<std::string>{"P3@3"}));
      EXPECT_TRUE(cockpit.queued().empty());
      EXPECT_EQ(route_status(), 1);
      EXPECT_EQ(cockpit.page(), kLegsPage);
    }
    clear_queue();
  }
}

TEST_F(RouteEdit, TheDiscontinuityCheckReadsNoPointPastThePlan) {
  // A LEGS list whose first gap lies at row 98: point 99 is compared, point 100 does not exist.
  // The bytes right after the last ident (the first name) spell the pushed ident, so reading
  // "point 100" would match and connect point 99.
  write_route_of(3);
  LegsList& legs = fmc().route.legs_list;
  legs.last_row = 99;
  for (auto& flag : legs.connected) flag = runtime::kTrue16;
  legs.connected[98] = runtime::kFalse16;
  plan().ident[99] = plan().ident[2];
  plan().name[0] = plan().ident[2].str();
  plan().connected[98] = runtime::kFalse16;
  plan().connected[99] = runtime::kFalse16;
  ASSERT_TRUE(insert("ALPHA", 2));
  EXPECT_TRUE(connected(98));   // point 99 matched the pushed point P2
  EXPECT_FALSE(connected(99));  // nothing past the plan did
}

}  // namespace
}  // namespace lunavex
