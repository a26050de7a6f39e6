// ARRIVALS and DEP/ARR INDEX on the test cockpit: the STAR, transition and landing runway with
// RWY EXT, the runway points in the route, the route light and EXEC on the first page, the
// index page with its chart prompts, and what the index keys keep of the lists.
#include "fmc/lateral/arrivals_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "fmc/core/kit/page.h"
#include "fmc/core/testing/program_folder.h"
#include "fmc/lateral/dep_arr_index_page.h"
#include "fmc/lateral/testing/lateral_cockpit.h"
#include "fmc/model/aircraft/flight_data_ops.h"
#include "fmc/model/plan/route_edit.h"
#include "fmc/navdb/geodesy.h"

namespace lunavex {
namespace {

using testing::Column;
using testing::LateralCockpit;

// KBBB (elevation 250 ft) with runways 09 and 27 facing each other; STARs: ARR1 with a 27 and
// an "ALL" transition, ARR2 for 09 alone, ARR3 with five "ALL" transitions. KAAA has SIDs. The
// fixes are the lateral pages' own.
const std::string kArrivalData = std::string(R"(
AIRPORT KAAA 0.0 0.0 100
RUNWAY  KAAA 36 -0.01 0.0 0 0 9000 -
RUNWAY  KAAA 18 0.01 0.0 180 180 9000 -
AIRPORT KBBB 3.0 0.0 250
RUNWAY  KBBB 27 3.0 0.02 270 270 8000 109.9 ILS
RUNWAY  KBBB 09 3.0 -0.02 90 90 8000 -
SID  KAAA DEP1 DTRA 36
LEG  ALPHA 0.3 0.05 0 0 -
SID  KAAA DEP2 DTRB ALL
LEG  BRAVO 0.6 -0.05 0 0 -
STAR KBBB ARR1 TRA 27
LEG  GOLFF 2.1 0.05 9000 0 A
LEG  HOTEL 2.4 -0.05 0 0 -
STAR KBBB ARR1 TRB ALL
LEG  HOTEL 2.4 -0.05 0 0 -
STAR KBBB ARR2 TRC 09
LEG  HOTEL 2.4 -0.05 0 0 -
STAR KBBB ARR3 T1 ALL
LEG  GOLFF 2.1 0.05 0 0 -
STAR KBBB ARR3 T2 ALL
LEG  GOLFF 2.1 0.05 0 0 -
STAR KBBB ARR3 T3 ALL
LEG  GOLFF 2.1 0.05 0 0 -
STAR KBBB ARR3 T4 ALL
LEG  GOLFF 2.1 0.05 0 0 -
STAR KBBB ARR3 T5 ALL
LEG  GOLFF 2.1 0.05 0 0 -
)") + std::string(testing::kLateralFixes);

class Arrivals : public ::testing::Test, public LateralCockpit {
 protected:
  Arrivals() : LateralCockpit(kArrivalData) {}

  // KAAA DELTA ECHOO KBBB (route status as given), then DEP ARR and 2R.
  void open_arrivals(std::int16_t status = 1) {
    enter_route("KAAA", {{"DELTA"}, {"ECHOO"}}, "KBBB", {}, 1, status);
    cockpit.press("DEPARR");
    cockpit.press("2R");
  }
  std::string left(int row) { return cockpit.screen().data(row, Column::Left); }
  std::string right(int row) { return cockpit.screen().data(row, Column::Right); }
  FlightDataRecord& data() { return fmc().perf.flight_data; }
  const std::string& pad() { return cockpit.scratchpad(); }
  int index_of(const std::string& ident) {
    const auto all = idents();
    const auto at = std::find(all.begin(), all.end(), ident);
    return at == all.end() ? -1 : static_cast<int>(at - all.begin());
  }
  std::int32_t altitude_of(const std::string& ident) { return plan().altitude1[static_cast<std::size_t>(index_of(ident))]; }
  // The route made `points` long: made-up points after ECHOO, each a copy of it a little
  // further north, then the destination.
  void lengthen_route(int points) {
    FlightPlanRecord& p = plan();
    const int dest = p.dest_index;
    move_route_point(fmc(), dest, points - 1);
    for (int i = dest; i < points - 1; ++i) {
      move_route_point(fmc(), 2, i);
      p.ident[static_cast<std::size_t>(i)] = "W" + std::to_string(i);
      p.latitude[static_cast<std::size_t>(i)] = 1.5f + 0.01f * static_cast<float>(i);
    }
    p.dest_index = static_cast<std::int16_t>(points - 1);
  }
  double distance_from_runway(const std::string& ident) {
    const auto i = static_cast<std::size_t>(index_of(ident));
    return great_circle_distance(fmc().navdb, 3.0f, 0.02f, plan().latitude[i], plan().longitude[i]);
  }
};

constexpr const char* kNothing = "<nothing>";

TEST_F(Arrivals, PageCountsFollowTheLongestColumn) {
  enter_route("KAAA", {}, "KBBB");
  fmc().lateral.procedure_side = "Dest";
  cockpit.show_page(page::kArrivalsFirst);
  struct Case {
    int stars, transitions, pages;
  };
  const Case cases[] = {{5, 0, 1}, {6, 0, 2}, {10, 0, 2}, {11, 0, 3}, {1, 4, 1}, {1, 5, 2}};
  ProcedureLists& stars = fmc().navdb.stars;
  for (const Case& c : cases) {
    stars.procedures.assign(static_cast<std::size_t>(c.stars), ProcedureName{});
    stars.procedure_count = static_cast<std::int16_t>(c.stars);
    stars.transitions.assign(static_cast<std::size_t>(c.transitions), ProcedureTransition{});
    stars.transition_count = static_cast<std::int16_t>(c.transitions);
    EXPECT_EQ(cockpit.screen().page_number(), "1 / " + std::to_string(c.pages)) << c.stars << " " << c.transitions;
  }
}

TEST_F(Arrivals, ARunwayBringsItsThreePointsAndRunwayExtension) {
  open_arrivals();
  EXPECT_EQ(cockpit.page(), page::kArrivalsFirst);
  EXPECT_EQ(cockpit.screen().title(), "KBBB ARRIVALS");
  EXPECT_EQ(left(1), "ARR1");
  EXPECT_EQ(right(1), "09");
  EXPECT_EQ(right(2), "27");
  const float dest_lat = plan().dest.latitude, dest_lon = plan().dest.longitude;
  fmc().core.link.queue_count = 0;

  cockpit.press("2R");
  EXPECT_EQ(right(1), "<SEL> 27");
  EXPECT_EQ(cockpit.screen().label(3, Column::Right), "RWY EXT");
  EXPECT_EQ(right(3), "12.0 NM");
  EXPECT_EQ(right(2), kNothing);
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "DELTA", "ECHOO", "RX-27", "RW27", "MA-27", "KBBB"}));
  // 12 NM of a 3-degree path over 250 ft: 4071 ft, cut to 4000.
  EXPECT_EQ(altitude_of("RX-27"), 4000);
  EXPECT_EQ(altitude_of("RW27"), 250);
  EXPECT_EQ(altitude_of("MA-27"), 4000);
  EXPECT_NEAR(distance_from_runway("RX-27"), 12.0, 0.01);
  EXPECT_FLOAT_EQ(plan().dest.latitude, dest_lat);
  EXPECT_FLOAT_EQ(plan().dest.longitude, dest_lon);
  EXPECT_FLOAT_EQ(plan().latitude[static_cast<std::size_t>(plan().dest_index)], dest_lat);

  const fmlink::PlanRunway& rwy = fmc().core.link.staging.fltplan.rwy[1];
  EXPECT_EQ(rwy.ident.trimmed(), "27");
  EXPECT_FLOAT_EQ(rwy.lon, 0.02f);
  EXPECT_FLOAT_EQ(rwy.opposite_lon, -0.02f);
  EXPECT_FLOAT_EQ(rwy.heading, 270.0f);
  EXPECT_FLOAT_EQ(rwy.opposite_heading, 90.0f);
  EXPECT_EQ(fmc().core.link.staging.change.fltplan_change, 2);
  const auto queued = cockpit.queued();
  const auto rwy_at = std::find(queued.begin(), queued.end(), "FLTP rwy");
  ASSERT_NE(rwy_at, queued.end());
  EXPECT_NE(std::find(rwy_at, queued.end(), "CHNG fltplan_change"), queued.end());

  // The runway's other keys do nothing while it is chosen.
  cockpit.press("4R");
  EXPECT_EQ(right(1), "<SEL> 27");
  EXPECT_EQ(index_of("RX-27"), 3);
}

TEST_F(Arrivals, RunwayExtensionEntries) {
  open_arrivals();
  cockpit.press("2R");
  cockpit.type("5.5");
  cockpit.press("3R");
  EXPECT_EQ(right(3), "05.5 NM");
  EXPECT_TRUE(pad().empty());
  const auto all = idents();
  EXPECT_EQ(std::count(all.begin(), all.end(), "RX-27"), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), "MA-27"), 1);
  EXPECT_NEAR(distance_from_runway("RX-27"), 5.5, 0.01);

  for (const auto& [entry, shown] : {std::pair<const char*, const char*>{"1", "01.0 NM"}, {"25", "25.0 NM"}}) {
    cockpit.type(entry);
    cockpit.press("3R");
    EXPECT_EQ(right(3), shown) << entry;
  }
  for (const char* bad : {"0.9", "25.1", "DELETE", "", "ABC"}) {
    enter(bad, "3R");
    EXPECT_EQ(pad(), "INVALID ENTRY") << bad;
    EXPECT_FLOAT_EQ(data().rwy_ext, 25.0f) << bad;
    EXPECT_EQ(right(3), "25.0 NM") << bad;
    cockpit.press("CLR");
    EXPECT_EQ(pad(), bad) << bad;
    fmc().core.pages.scratchpad.clear();
  }
}

TEST_F(Arrivals, StarPointsGoBeforeTheRunwayPointsAndLeaveWithTheirTransition) {
  open_arrivals();
  cockpit.press("2R");  // 27: ARR1 (27 and ALL) and ARR3 (ALL) remain
  EXPECT_EQ(left(1), "ARR1");
  EXPECT_EQ(left(2), "ARR3");
  EXPECT_EQ(left(3), kNothing);
  cockpit.press("1L");
  EXPECT_EQ(left(1), "ARR1 <SEL>");
  EXPECT_EQ(cockpit.screen().label(2, Column::Left), "TRANS");
  EXPECT_EQ(left(2), "TRA - 27");
  EXPECT_EQ(left(3), "TRB");
  cockpit.press("2L");
  EXPECT_EQ(left(2), "TRA - 27 <SEL>");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "DELTA", "ECHOO", "GOLFF", "HOTEL", "RX-27", "RW27", "MA-27", "KBBB"}));
  EXPECT_EQ(plan().type[3].trimmed(), "STR");
  EXPECT_EQ(right(1), "<SEL> 27");

  cockpit.press("2L");
  EXPECT_EQ(left(1), "ARR1 <SEL>");
  EXPECT_EQ(left(2), "TRA - 27");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "DELTA", "ECHOO", "RX-27", "RW27", "MA-27", "KBBB"}));

  cockpit.press("1R");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "DELTA", "ECHOO", "KBBB"}));
  EXPECT_EQ(data().arr_rwy_state, 0);
  EXPECT_EQ(data().star_state, 1);  // the STAR stays chosen
  EXPECT_FALSE(runtime::from_bool16(fmc().perf.entry_flags.rwy_ext_entered));
  EXPECT_EQ(right(3), kNothing);
  EXPECT_EQ(cockpit.screen().label(3, Column::Right), kNothing);
  // The STAR serves both runways again.
  EXPECT_EQ(right(1), "09");
  EXPECT_EQ(right(2), "27");
  cockpit.press("2R");
  EXPECT_EQ(right(3), "12.0 NM");
  EXPECT_EQ(index_of("RX-27"), 3);
}

// GOLFF typed as a DIRECT point before the STAR that begins there: the STAR's copy of it goes
// with the loop the two close, and the point that stays keeps the STAR's "at or above".
TEST_F(Arrivals, AFixTypedBeforeTheStarKeepsTheStarsConstraint) {
  enter_route("KAAA", {{"DELTA"}, {"GOLFF"}}, "KBBB");
  cockpit.press("DEPARR");
  cockpit.press("2R");
  cockpit.press("2R");  // 27
  cockpit.press("1L");  // ARR1
  cockpit.press("2L");  // TRA: GOLFF "at or above 9000", HOTEL
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "DELTA", "GOLFF", "HOTEL", "RX-27", "RW27", "MA-27", "KBBB"}));
  const auto golf = static_cast<std::size_t>(index_of("GOLFF"));
  EXPECT_EQ(plan().constraint[golf].view(), "A");
  EXPECT_EQ(plan().altitude1[golf], 9000);
}

TEST_F(Arrivals, ExecOnTheFirstPageOnlyMakesTheChoicesActive) {
  open_arrivals(-1);  // entered, never activated: the runway points join the route
  fmc().perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
  cockpit.press("3L");  // ARR3, five transitions: two pages
  cockpit.press("2R");
  ASSERT_EQ(right(1), "<SEL> 27");
  EXPECT_EQ(cockpit.screen().page_number(), "1 / 2");
  EXPECT_TRUE(cockpit.exec_lit());
  cockpit.press("NEXT");
  ASSERT_EQ(cockpit.page(), page::kArrivalsFirst + 1);
  cockpit.press("EXEC");
  EXPECT_EQ(left(1), "ARR3 <SEL>");
  EXPECT_EQ(right(1), "<SEL> 27");
  cockpit.press("PREV");
  cockpit.press("EXEC");
  EXPECT_EQ(left(1), "ARR3 <ACT>");
  EXPECT_EQ(right(1), "<ACT> 27");
  EXPECT_EQ(data().route_status, 1);
  EXPECT_EQ(left(6), "< ERASE");
  const auto route = idents();
  cockpit.press("6L");
  EXPECT_EQ(left(1), "ARR3 <SEL>");
  EXPECT_EQ(right(1), "<SEL> 27");
  EXPECT_EQ(idents(), route);
  EXPECT_EQ(left(6), "< INDEX");
}

// On an active route a STAR, its transition and a runway make a modification that EXEC carries
// out from the first ARRIVALS page, LEGS or RTE, and ERASE then makes selected again, as a
// DEPARTURES choice; the runway's three points join the route without a discontinuity.
TEST_F(Arrivals, OnAnActiveRouteTheChoicesJoinTheRouteAndExecute) {
  const std::pair<const char*, PageId> exec_on[] = {
      {"ARRIVALS", page::kArrivalsFirst}, {"LEGS", page::kLegsFirst}, {"RTE", page::kRteFirst}};
  for (const auto& [name, page_id] : exec_on) {
    SCOPED_TRACE(name);
    open_arrivals(1);
    fmc().perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
    cockpit.press("1L");  // ARR1
    cockpit.press("2L");  // TRA - 27: GOLFF and HOTEL, and 27 the only runway left
    cockpit.press("1R");
    ASSERT_EQ(right(1), "<SEL> 27");
    EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "DELTA", "ECHOO", "GOLFF", "HOTEL", "RX-27", "RW27", "MA-27", "KBBB"}));
    EXPECT_EQ(data().route_status, 2);
    const LegsList& legs = fmc().route.legs_list;
    for (int r = 0; r <= legs.last_row; ++r)
      EXPECT_FALSE(legs.ident[static_cast<std::size_t>(r)].trimmed().empty()) << "a discontinuity on row " << r;
    EXPECT_TRUE(cockpit.exec_lit());

    cockpit.show_page(page_id);
    EXPECT_TRUE(cockpit.exec_lit());
    cockpit.press("EXEC");
    EXPECT_EQ(data().route_status, 1);
    EXPECT_FALSE(cockpit.exec_lit());
    cockpit.show_page(page::kLegsFirst);
    EXPECT_EQ(cockpit.screen().title(), "ACT RTE LEGS");
    cockpit.show_page(page::kArrivalsFirst);
    EXPECT_EQ(left(1), "ARR1 <ACT>");
    EXPECT_EQ(left(2), "TRA - 27 <ACT>");
    EXPECT_EQ(right(1), "<ACT> 27");

    const auto route = idents();
    cockpit.press("6L");
    EXPECT_EQ(left(1), "ARR1 <SEL>");
    EXPECT_EQ(right(1), "<SEL> 27");
    EXPECT_EQ(idents(), route);
    reset_arrival_flight_data(fmc());  // the next case starts from no choice
  }
}

TEST_F(Arrivals, WhatDoesNotFitTheRouteIsRefusedWithNothingChanged) {
  open_arrivals();
  // A runway brings three points: refused on a plan of 97.
  lengthen_route(97);
  const auto route = idents();
  fmc().core.link.queue_count = 0;
  cockpit.press("2R");
  EXPECT_EQ(pad(), "INVALID ENTRY");
  EXPECT_EQ(cockpit.page(), page::kArrivalsFirst);
  EXPECT_EQ(data().arr_rwy_state, 0);
  EXPECT_EQ(data().arr_rwy.trimmed(), "");
  EXPECT_FALSE(runtime::from_bool16(fmc().perf.entry_flags.rwy_ext_entered));
  EXPECT_EQ(idents(), route);
  EXPECT_TRUE(cockpit.queued().empty());
  EXPECT_EQ(fmc().core.link.staging.fltplan.rwy[1].ident.trimmed(), "");
  EXPECT_EQ(right(1), "09");
  EXPECT_EQ(right(2), "27");
  cockpit.press("CLR");

  // The transition TRA brings two STAR points: refused on a plan of 98.
  cockpit.press("1L");  // ARR1
  lengthen_route(98);
  const auto longer = idents();
  cockpit.press("2L");
  EXPECT_EQ(pad(), "INVALID ENTRY");
  EXPECT_EQ(idents(), longer);
  EXPECT_EQ(data().star_trans_state, 0);
  EXPECT_EQ(left(2), "TRA - 27");
  EXPECT_EQ(left(3), "TRB");
  cockpit.press("CLR");

  // The runway fills a plan of 96 to 99; a new RWY EXT moves its points through one more.
  lengthen_route(96);
  cockpit.press("2R");
  ASSERT_EQ(right(1), "<SEL> 27");
  ASSERT_EQ(static_cast<int>(idents().size()), 99);
  const auto full = idents();
  const float extension_lat = plan().latitude[static_cast<std::size_t>(index_of("RX-27"))];
  enter("5.5", "3R");
  EXPECT_EQ(pad(), "INVALID ENTRY");
  EXPECT_EQ(right(3), "12.0 NM");
  EXPECT_FLOAT_EQ(data().rwy_ext, 12.0f);
  EXPECT_EQ(idents(), full);
  EXPECT_FLOAT_EQ(plan().latitude[static_cast<std::size_t>(index_of("RX-27"))], extension_lat);
}

TEST_F(Arrivals, TheRouteLightFollowsTheRouteDiscontinuities) {
  for (const bool discontinuity : {false, true}) {
    enter_route("KAAA", {{.ident = "DELTA", .discontinuity_after = discontinuity}, {"ECHOO"}}, "KBBB", {}, 1, -1);
    fmc().perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
    fmc().core.pages.pending_modifications = discontinuity ? PendingModifications::Route : 0;
    fmc().route.activation_pending = true;
    cockpit.press("DEPARR");
    cockpit.press("2R");
    cockpit.screen();
    EXPECT_EQ(cockpit.exec_lit(), !discontinuity) << discontinuity;
    EXPECT_EQ(fmc().core.pages.pending_modifications & PendingModifications::Route, discontinuity ? 0 : PendingModifications::Route)
        << discontinuity;
    EXPECT_EQ(fmc().route.activation_pending, !discontinuity) << discontinuity;
  }
}

class DepArrIndex : public Arrivals {
 protected:
  // A program folder of the test's own: the build's artwork, and a Data folder that holds only
  // the procedure files the test gives it.
  DepArrIndex() {
    std::filesystem::create_directory_symlink(testing::built_program_folder() / "Images.Default",
                                              program / "Images.Default");
    std::filesystem::create_directories(program / "Data");
    fmc().app_folder = program.path();
  }
  // A procedure file of the fixture put where the chart prompts look for it.
  void give_chart_file(const char* kind, const char* airport) {
    const auto folder = program / "Data" / kind;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(nav_data / kind / (std::string(airport) + ".fmc"), folder / (std::string(airport) + ".fmc"));
  }
  testing::TempFolder program{"dep_arr_index"};
  std::vector<int> divider_heights() {
    std::vector<int> out;
    for (const auto& line : cockpit.screen().drawn_lines())
      if (line.y1 == line.y2) out.push_back(line.y1);
    return out;
  }
};

TEST_F(DepArrIndex, ShowsTheAirportsAndTheChartPromptsOfTheirProcedureFiles) {
  enter_route("KAAA", {{"DELTA"}}, "KBBB");
  cockpit.press("DEPARR");
  ASSERT_EQ(cockpit.page(), page::kDepArrIndex);
  std::vector<int> plain;
  {
    auto screen = cockpit.screen();
    EXPECT_EQ(screen.title(), "DEP/ARR INDEX");
    EXPECT_EQ(screen.page_number(), "1 / 1");
    EXPECT_EQ(screen.data(1, Column::Left), "< DEP");
    EXPECT_EQ(screen.data(1, Column::Centre), "KAAA");
    EXPECT_EQ(screen.data(1, Column::Right), "ARR >");
    EXPECT_EQ(screen.data(2, Column::Centre), "KBBB");
    EXPECT_EQ(screen.data(2, Column::Right), "ARR >");
    EXPECT_EQ(screen.label(6, Column::Centre), "OTHER");
    EXPECT_EQ(screen.data(6, Column::Left), "< -----");
    EXPECT_EQ(screen.data(6, Column::Right), "----- >");
    // No chart file: no prompts, no dividers but row 6's.
    EXPECT_EQ(screen.data(4, Column::Left), kNothing);
    EXPECT_EQ(screen.data(3, Column::Centre), kNothing);
    plain = divider_heights();
  }
  give_chart_file("SID", "KAAA");
  {
    auto screen = cockpit.screen();
    EXPECT_EQ(screen.label(4, Column::Left), "VIEW SID CHARTS");
    EXPECT_EQ(screen.data(4, Column::Left), "< KAAA");
    EXPECT_EQ(screen.data(4, Column::Right), kNothing);
    EXPECT_EQ(screen.data(3, Column::Centre), "TERMINAL PROCEDURE CHARTS");
    // Two more dividers, over label rows 3 and 5.
    std::vector<int> added = divider_heights();
    for (int y : plain)
      if (const auto at = std::find(added.begin(), added.end(), y); at != added.end()) added.erase(at);
    std::sort(added.begin(), added.end());
    const auto& layout = fmc().core.screen.layout;
    EXPECT_EQ(added, (std::vector<int>{layout.label_left[3].y, layout.label_left[5].y}));
  }
  give_chart_file("STAR", "KBBB");
  {
    auto screen = cockpit.screen();
    EXPECT_EQ(screen.label(4, Column::Right), "VIEW STAR CHARTS");
    EXPECT_EQ(screen.data(4, Column::Right), "KBBB >");
    EXPECT_EQ(divider_heights().size(), plain.size() + 2);
  }
  cockpit.press("1R");
  EXPECT_EQ(pad(), "KEY FUNCTION INOP");
  cockpit.press("CLR");
  cockpit.press("4L");
  EXPECT_TRUE(fmc().core.chart.chart_shown);
}

TEST_F(DepArrIndex, WithoutBothAirportsTheRoutePageShows) {
  enter_route("KAAA", {{"DELTA"}}, "KBBB");
  plan().dest.ident = "";
  cockpit.press("DEPARR");
  cockpit.screen().texts();
  EXPECT_EQ(pad(), "AIRPORTS NOT SET");
  EXPECT_EQ(cockpit.page(), page::kRteFirst);
}

TEST_F(DepArrIndex, TheDepartureKeyReloadsTheListsOnlyWhileNothingIsChosen) {
  enter_route("KAAA", {{"DELTA"}}, "KBBB");
  cockpit.press("DEPARR");
  cockpit.press("1L");
  ASSERT_EQ(cockpit.page(), page::kDeparturesFirst);
  cockpit.press("1R");  // runway 18, the first: only DEP2 ("ALL") is left
  cockpit.press("1L");  // DEP2, the first of the narrowed list
  ASSERT_EQ(data().dep_rwy_index, 0);
  ASSERT_EQ(data().sid_index, 0);
  ASSERT_EQ(fmc().navdb.sids.procedure_count, 1);
  cockpit.press("6L");
  ASSERT_EQ(cockpit.page(), page::kDepArrIndex);
  cockpit.press("1L");
  EXPECT_EQ(fmc().navdb.sids.procedure_count, 1);
  EXPECT_EQ(left(1), "DEP2 <SEL>");
  EXPECT_EQ(left(2), "DTRB");
  EXPECT_EQ(right(1), "<SEL> 18");

  // Nothing chosen: lists left short are read whole again, every runway counted.
  cockpit.press("1L");
  cockpit.press("1R");
  ASSERT_EQ(data().sid_state + data().sid_trans_state + data().dep_rwy_state, 0);
  fmc().navdb.sids.procedures.resize(1);
  fmc().navdb.sids.procedure_count = 1;
  plan().origin.runways_listed = 1;
  cockpit.press("6L");
  cockpit.press("1L");
  EXPECT_EQ(fmc().navdb.sids.procedure_count, 2);
  EXPECT_EQ(plan().origin.runways_listed, 2);
  EXPECT_EQ(right(1), "18");
  EXPECT_EQ(right(2), "36");
}

}  // namespace
}  // namespace lunavex
