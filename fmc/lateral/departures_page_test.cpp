// DEPARTURES on the test cockpit: the SID, transition and runway columns, their narrowing of
// each other, the SID's points in the route, the runway export, and the marks through EXEC.
#include "fmc/lateral/departures_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fmc/core/kit/page.h"
#include "fmc/core/shell/link_cycle.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/core/testing/gauge_session.h"
#include "fmc/lateral/testing/lateral_cockpit.h"
#include "fmc/model/plan/runway_setup.h"

namespace lunavex {
namespace {

using testing::Column;
using testing::LateralCockpit;

// KAAA with runways 04, 09R, 22 and 27L, each pair facing the other; seven SIDs, ALPHA1 with
// nine transitions for 27L, 04 and "ALL". KCCC has one runway without its other end and no SID
// file.
const std::string kDepartureData = std::string(testing::kLateralFixes) + R"(
AIRPORT KAAA 0.0 0.0 100
RUNWAY  KAAA 04  -0.01 -0.01 40 40 9000 -
RUNWAY  KAAA 27L 0.0 0.02 270 270 9000 110.3 ILS
RUNWAY  KAAA 09R 0.0 -0.02 90 90 9000 -
RUNWAY  KAAA 22  0.01 0.01 220 220 9000 -
AIRPORT KBBB 3.0 0.0 250
RUNWAY  KBBB 18 3.01 0.0 180 180 9000 -
AIRPORT KCCC 0.0 1.0 50
RUNWAY  KCCC 13 0.0 1.0 90 90 6076 -
SID KAAA ALPHA1 TRNA 27L
LEG ALPHA 0.3 0.05 3000 0 A
LEG BRAVO 0.6 -0.05 0 0 -
LEG CHARL 0.9 0.05 0 0 -
SID KAAA ALPHA1 TRNB 27L
LEG ALPHA 0.3 0.05 0 0 -
SID KAAA ALPHA1 TRNC 04
LEG ALPHA 0.3 0.05 0 0 -
SID KAAA ALPHA1 TRND 04
LEG BRAVO 0.6 -0.05 0 0 -
SID KAAA ALPHA1 TRNE ALL
LEG ALPHA 0.3 0.05 0 0 -
SID KAAA ALPHA1 TRNF ALL
LEG BRAVO 0.6 -0.05 0 0 -
SID KAAA ALPHA1 TRNG 27L
LEG CHARL 0.9 0.05 0 0 -
SID KAAA ALPHA1 TRNH 04
LEG CHARL 0.9 0.05 0 0 -
SID KAAA ALPHA1 TRNI ALL
LEG DELTA 1.2 -0.05 0 0 -
SID KAAA BRAVO1 BRV27 27L
LEG BRAVO 0.6 -0.05 0 0 -
SID KAAA CHARL1 CHR04 04
LEG CHARL 0.9 0.05 0 0 -
SID KAAA DELTA1 DLT09 09R
LEG DELTA 1.2 -0.05 0 0 -
SID KAAA ECHO1 ECH22 22
LEG ECHOO 1.5 0.05 0 0 -
SID KAAA FOXT1 FOXAL ALL
LEG FOXTR 1.8 -0.05 0 0 -
SID KAAA GOLF1 GLF22 22
LEG GOLFF 2.1 0.05 0 0 -
)";

// A route point as the comparisons read it: ident, type, VIA and position.
std::vector<std::string> route_of(const FlightPlanRecord& plan) {
  std::vector<std::string> out;
  for (int i = 0; i <= plan.dest_index; ++i) {
    const auto at = static_cast<std::size_t>(i);
    out.push_back(plan.ident[at].trimmed() + "/" + plan.type[at].trimmed() + "/" + plan.via[at].trimmed() + "/" +
                  std::to_string(plan.latitude[at]) + "," + std::to_string(plan.longitude[at]));
  }
  return out;
}

class Departures : public ::testing::Test, public LateralCockpit {
 protected:
  Departures() : LateralCockpit(kDepartureData) {}

  // The route KAAA DELTA ECHOO KBBB, active, and DEPARTURES opened from RTE page 1.
  void open_from_rte(std::string_view origin = "KAAA") {
    enter_route(origin, {{"DELTA"}, {"ECHOO"}}, "KBBB");
    cockpit.show_page(page::kRteFirst);
    cockpit.set_scratchpad("");
    cockpit.press("3L");
  }
  std::string left(int row) { return cockpit.screen().data(row, Column::Left); }
  std::string right(int row) { return cockpit.screen().data(row, Column::Right); }
  std::vector<std::string> column(Column side, int from = 1, int to = 5) {
    std::vector<std::string> out;
    for (int row = from; row <= to; ++row) out.push_back(cockpit.screen().data(row, side));
    return out;
  }
  FlightDataRecord& data() { return fmc().perf.flight_data; }
  const fmlink::PlanRunway& staged_departure_runway() { return fmc().core.link.staging.fltplan.rwy[0]; }
  const std::string& pad() { return cockpit.scratchpad(); }
};

constexpr const char* kNothing = "<nothing>";

TEST_F(Departures, OpenedFromTheRoutePageListsSidsAndRunwaysOverTwoPages) {
  open_from_rte();
  EXPECT_EQ(cockpit.page(), page::kDeparturesFirst);
  EXPECT_EQ(cockpit.screen().title(), "KAAA DEPARTURES");
  EXPECT_EQ(cockpit.screen().page_number(), "1 / 2");
  EXPECT_EQ(cockpit.screen().label(1, Column::Left), "SIDS");
  EXPECT_EQ(cockpit.screen().label(1, Column::Right), "RUNWAYS");
  EXPECT_EQ(column(Column::Left), (std::vector<std::string>{"ALPHA1", "BRAVO1", "CHARL1", "DELTA1", "ECHO1"}));
  EXPECT_EQ(column(Column::Right), (std::vector<std::string>{"04", "09R", "22", "27L", kNothing}));
  EXPECT_EQ(left(6), "< INDEX");
  EXPECT_EQ(right(6), "ROUTE >");

  cockpit.press("NEXT");
  EXPECT_EQ(cockpit.screen().page_number(), "2 / 2");
  EXPECT_EQ(column(Column::Left), (std::vector<std::string>{"FOXT1", "GOLF1", kNothing, kNothing, kNothing}));
  EXPECT_EQ(column(Column::Right), (std::vector<std::string>(5, kNothing)));
  cockpit.press("NEXT");  // no wrap
  EXPECT_EQ(cockpit.page(), page::kDeparturesFirst + 1);

  // A key on page 2 acts on page 2's rows and shows page 1 again.
  cockpit.press("1L");
  EXPECT_EQ(cockpit.page(), page::kDeparturesFirst);
  EXPECT_EQ(left(1), "FOXT1 <SEL>");
  EXPECT_EQ(cockpit.screen().page_number(), "1 / 1");
}

TEST_F(Departures, ATransitionBringsTheSidIntoTheRouteAndItsDeselectionPutsBackTheOpeningPlan) {
  open_from_rte();
  const std::vector<std::string> opened = route_of(fmc().route.procedure_snapshot);
  ASSERT_EQ(route_of(plan()), opened);
  add_hold({"ECHOO", 12000, 210});  // set after the page opened

  cockpit.press("1L");
  EXPECT_EQ(left(1), "ALPHA1 <SEL>");
  EXPECT_EQ(cockpit.screen().label(2, Column::Left), "TRANS");
  EXPECT_EQ(column(Column::Left, 2), (std::vector<std::string>{"TRNA - 27L", "TRNB - 27L", "TRNC - 04", "TRND - 04"}));
  EXPECT_EQ(cockpit.screen().page_number(), "1 / 3");
  cockpit.press("NEXT");
  EXPECT_EQ(column(Column::Left, 2), (std::vector<std::string>{"TRNE", "TRNF", "TRNG - 27L", "TRNH - 04"}));
  cockpit.press("NEXT");
  EXPECT_EQ(column(Column::Left, 2), (std::vector<std::string>{"TRNI", kNothing, kNothing, kNothing}));
  EXPECT_EQ(column(Column::Right, 1, 4), (std::vector<std::string>(4, kNothing)));  // page 3: runways end on page 1
  cockpit.press("PREV");
  cockpit.press("PREV");
  EXPECT_TRUE(pad().empty());

  cockpit.press("2L");
  EXPECT_EQ(left(2), "TRNA - 27L <SEL>");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "CHARL", "DELTA", "ECHOO", "KBBB"}));
  EXPECT_EQ(plan().type[1].trimmed(), "SID");
  EXPECT_EQ(holds(), (std::vector<std::string>{"ECHOO@5"}));
  EXPECT_EQ(column(Column::Right), (std::vector<std::string>{"27L", kNothing, kNothing, kNothing, kNothing}));
  cockpit.press("LEGS");
  EXPECT_EQ(cockpit.screen().data(1, Column::Left), "ALPHA");
  EXPECT_EQ(cockpit.screen().data(3, Column::Left), "CHARL");
  cockpit.show_page(page::kDeparturesFirst);

  cockpit.press("2L");
  EXPECT_EQ(left(2), "TRNA - 27L");
  EXPECT_EQ(route_of(plan()), opened);
  EXPECT_EQ(holds(), (std::vector<std::string>{"ECHOO@2"}));
  EXPECT_EQ(column(Column::Right, 1, 4), (std::vector<std::string>{"04", "09R", "22", "27L"}));

  cockpit.press("1L");
  EXPECT_EQ(data().sid_state, 0);
  EXPECT_EQ(data().sid_name.trimmed(), "");
  EXPECT_EQ(column(Column::Left), (std::vector<std::string>{"ALPHA1", "BRAVO1", "CHARL1", "DELTA1", "ECHO1"}));
  EXPECT_EQ(route_of(plan()), opened);
}

// The SID's points carry "<SID>.<TRANSITION>" from the moment they go in: RTE shows the first
// eight characters of it as the first line's VIA, the plan the whole label.
TEST_F(Departures, TheSidsPointsCarryItsNameAndTransition) {
  open_from_rte();
  cockpit.press("1L");  // ALPHA1
  cockpit.press("2L");  // TRNA, for 27L
  ASSERT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "CHARL", "DELTA", "ECHOO", "KBBB"}));
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(plan().via[static_cast<std::size_t>(i)].trimmed(), "ALPHA1.TRNA") << i;
  EXPECT_EQ(plan().via[3].trimmed(), "DIRECT");
  cockpit.press("RTE");
  ASSERT_EQ(cockpit.page(), page::kRteFirst);
  EXPECT_EQ(cockpit.screen().data(4, Column::Left), "ALPHA1.T");
  EXPECT_EQ(cockpit.screen().data(4, Column::Right), "CHARL");
}

TEST_F(Departures, ARunwayChosenFirstNarrowsTheSidsAndStaysChosenWhenASidNarrowsTheRunways) {
  open_from_rte();
  cockpit.press("4R");
  EXPECT_EQ(column(Column::Right), (std::vector<std::string>{"<SEL> 27L", kNothing, kNothing, kNothing, kNothing}));
  EXPECT_EQ(column(Column::Left, 1, 3), (std::vector<std::string>{"ALPHA1", "BRAVO1", "FOXT1"}));
  EXPECT_EQ(left(4), kNothing);

  // ALPHA1 lists only the 27L and "ALL" transitions now.
  cockpit.press("1L");
  EXPECT_EQ(column(Column::Left, 2), (std::vector<std::string>{"TRNA - 27L", "TRNB - 27L", "TRNE", "TRNF"}));
  cockpit.press("1L");  // deselected: the SIDs narrow to the runway again
  EXPECT_EQ(column(Column::Left, 1, 3), (std::vector<std::string>{"ALPHA1", "BRAVO1", "FOXT1"}));

  // BRAVO1 serves 27L alone: the runway list narrows to it and 27L is its first entry now.
  cockpit.press("2L");
  EXPECT_EQ(left(1), "BRAVO1 <SEL>");
  EXPECT_EQ(left(2), "BRV27 - 27L");
  EXPECT_EQ(fmc().navdb.departure_runways.size(), 1u);
  EXPECT_EQ(data().dep_rwy_index, 0);
  EXPECT_EQ(right(1), "<SEL> 27L");
  cockpit.press("6R");
  EXPECT_EQ(cockpit.page(), page::kRteFirst);
  EXPECT_EQ(cockpit.screen().data(3, Column::Left), "27L");

  // 1R: the SID goes first, then the runway; every runway and SID returns.
  cockpit.show_page(page::kDeparturesFirst);
  cockpit.press("1R");
  EXPECT_EQ(data().sid_state, 0);
  EXPECT_EQ(data().dep_rwy_state, 0);
  EXPECT_EQ(column(Column::Right, 1, 4), (std::vector<std::string>{"04", "09R", "22", "27L"}));
  EXPECT_EQ(column(Column::Left), (std::vector<std::string>{"ALPHA1", "BRAVO1", "CHARL1", "DELTA1", "ECHO1"}));
}

TEST_F(Departures, ExecMakesTheChoicesActiveAndEraseMakesThemSelectedAgain) {
  open_from_rte();
  cockpit.press("4R");
  cockpit.press("1L");
  cockpit.press("2L");
  const std::vector<std::string> route = idents();
  cockpit.press("LEGS");  // the modified route lights EXEC
  cockpit.press("RTE");
  ASSERT_EQ(cockpit.page(), page::kRteFirst);
  ASSERT_TRUE(cockpit.exec_lit());
  cockpit.press("EXEC");
  cockpit.show_page(page::kDeparturesFirst);
  EXPECT_EQ(left(1), "ALPHA1 <ACT>");
  EXPECT_EQ(left(2), "TRNA - 27L <ACT>");
  EXPECT_EQ(right(1), "<ACT> 27L");
  EXPECT_EQ(left(6), "< ERASE");
  cockpit.press("2L");  // an active transition is not deselected
  cockpit.press("1R");
  EXPECT_EQ(right(1), "<ACT> 27L");
  EXPECT_EQ(idents(), route);

  cockpit.press("6L");
  EXPECT_EQ(cockpit.page(), page::kDeparturesFirst);
  EXPECT_EQ(left(1), "ALPHA1 <SEL>");
  EXPECT_EQ(left(2), "TRNA - 27L <SEL>");
  EXPECT_EQ(right(1), "<SEL> 27L");
  EXPECT_EQ(left(6), "< INDEX");
  EXPECT_EQ(idents(), route);
  cockpit.press("6L");
  EXPECT_EQ(cockpit.page(), page::kDepArrIndex);
}

// A SID that ends "at or below 6000" at BRAVO, and airway L98 from BRAVO by DELTA to FOXTR.
const std::string kAirwayJoinData = std::string(testing::kLateralFixes) + R"(
AIRPORT KAAA 0.0 0.0 100
RUNWAY  KAAA 36 -0.01 0.0 0 0 9000 -
AIRPORT KBBB 3.0 0.0 250
SID KAAA LAMA1 LAM 36
LEG ALPHA 0.3 0.05 3000 0 A
LEG BRAVO 0.6 -0.05 6000 0 B
AIRWAY L98 1 BRAVO 0.6 -0.05
AIRWAY L98 1 DELTA 1.2 -0.05
AIRWAY L98 1 FOXTR 1.8 -0.05
)";

class AirwayAfterSid : public ::testing::Test, public LateralCockpit {
 protected:
  AirwayAfterSid() : LateralCockpit(kAirwayJoinData) { fmc().perf.flight_data.trans_alt = 18000; }
  // The LEGS data line of the first row that shows `ident`, its right side; "" when none does.
  std::string legs_altitude(const std::string& ident) {
    cockpit.press("LEGS");
    for (int page = 0; page < 4; ++page, cockpit.press("NEXT"))
      for (int row = 1; row <= 5; ++row)
        if (cockpit.screen().data(row, Column::Left) == ident) return cockpit.screen().data(row, Column::Right);
    return "";
  }
};

// The airway joined at the SID's last point inserts that fix again and the copy the SID put
// there goes: the point keeps the SID's "at or below" on LEGS, and the profile flies it.
TEST_F(AirwayAfterSid, TheSidsLastPointKeepsItsConstraintWhenAnAirwayJoinsThere) {
  enter_route("KAAA", {}, "KBBB");
  cockpit.show_page(page::kRteFirst);
  cockpit.set_scratchpad("");
  cockpit.press("3L");  // DEPARTURES
  cockpit.press("1L");  // LAMA1
  cockpit.press("2L");  // its transition
  ASSERT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "KBBB"}));
  EXPECT_NE(legs_altitude("BRAVO").find("6000B"), std::string::npos) << legs_altitude("BRAVO");

  cockpit.press("RTE");
  enter("L98", "5L");
  enter("FOXTR", "5R");
  ASSERT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "DELTA", "FOXTR", "KBBB"}));
  EXPECT_EQ(plan().via[2].trimmed(), "L98");
  EXPECT_EQ(plan().constraint[2].view(), "B");
  EXPECT_EQ(plan().altitude1[2], 6000);
  EXPECT_NE(legs_altitude("BRAVO").find("6000B"), std::string::npos) << legs_altitude("BRAVO");
  EXPECT_NE(legs_altitude("ALPHA").find("3000A"), std::string::npos) << legs_altitude("ALPHA");
  // The airway's own fixes carry none.
  EXPECT_EQ(plan().constraint[3].view(), "N");
}

TEST(RunwaySetup, OppositeIdents) {
  const std::pair<const char*, const char*> cases[] = {
      {"27L", "09R"}, {"09", "27"},   {"18C", "36C"},   {"18", "36"},     {"36", "18"}, {"04R", "22L"},
      {"SE/NW", "NW/SE"}, {"NW/SE", "SE/NW"}, {"S/N", "N/S"}, {"E/W", "W/E"}, {"SW/NE", "NE/SW"}, {"27L  ", "09R"},
  };
  for (const auto& [chosen, opposite] : cases) EXPECT_EQ(opposite_runway_ident(chosen).value_or("none"), opposite) << chosen;
  for (const char* none : {"", "  ", "N", "XY", "se/nw"}) EXPECT_FALSE(opposite_runway_ident(none)) << none;
}

TEST_F(Departures, WithoutASidFileRunwaysAreStillChosenAndALoneRunwaysFarEndIsDerived) {
  open_from_rte("KCCC");
  EXPECT_EQ(left(1), "- NONE -");
  EXPECT_EQ(cockpit.screen().page_number(), "1 / 1");
  for (const char* key : {"1L", "2L", "5L"}) {
    cockpit.press(key);
    EXPECT_EQ(data().sid_state, 0) << key;
    EXPECT_EQ(left(1), "- NONE -") << key;
  }

  cockpit.press("1R");
  EXPECT_EQ(right(1), "<SEL> 13");
  // No 31: the far end lies the runway's 6076 ft (one nautical mile) east along its heading.
  const fmlink::PlanRunway& rwy = staged_departure_runway();
  EXPECT_EQ(rwy.ident.trimmed(), "13");
  EXPECT_FLOAT_EQ(rwy.heading, 90.0f);
  EXPECT_FLOAT_EQ(rwy.opposite_heading, 270.0f);
  EXPECT_NEAR(rwy.opposite_lat, 0.0, 1e-5);
  EXPECT_NEAR(rwy.opposite_lon, 1.0 + 1.0 / 60, 2e-4);
  EXPECT_NEAR(plan().origin.longitude, rwy.opposite_lon, 1e-6);
  EXPECT_NEAR(plan().longitude[0], rwy.opposite_lon, 1e-6);
}

TEST_F(Departures, RefusedEntriesChangeNothing) {
  open_from_rte();
  // A runway whose ident has no opposite.
  fmc().navdb.departure_runways[0].ident = "";
  const std::vector<std::string> route = route_of(plan());
  cockpit.press("1R");
  EXPECT_EQ(pad(), "INVALID ENTRY");
  EXPECT_EQ(data().dep_rwy_state, 0);
  EXPECT_EQ(staged_departure_runway().ident.trimmed(), "");
  EXPECT_EQ(route_of(plan()), route);
  EXPECT_EQ(fmc().navdb.departure_runways.size(), 4u);
  EXPECT_TRUE(cockpit.queued().empty());
  cockpit.press("CLR");
  ASSERT_TRUE(pad().empty());

  // A transition of three points on a plan of 97.
  cockpit.press("1L");
  FlightPlanRecord& p = plan();
  const auto dest = static_cast<std::size_t>(p.dest_index);
  for (std::size_t i = dest; i < 96; ++i) {
    p.ident[i] = i % 2 ? "DELTA" : "ECHOO";
    p.latitude[i] = 1.2f + 0.01f * static_cast<float>(i);
  }
  p.ident[96] = "KBBB";
  p.dest_index = 96;
  const std::vector<std::string> full = route_of(p);
  const std::vector<std::string> transitions = column(Column::Left, 2);
  cockpit.press("2L");
  EXPECT_EQ(pad(), "INVALID ENTRY");
  EXPECT_EQ(route_of(plan()), full);
  EXPECT_EQ(data().sid_trans_state, 0);
  EXPECT_EQ(column(Column::Left, 2), transitions);
  EXPECT_EQ(column(Column::Right, 1, 4), (std::vector<std::string>{"04", "09R", "22", "27L"}));
}

// With the gauge module's blocks linked: the runway reaches the flight-plan block.
class DeparturesLinked : public testing::GaugeSessionTest {
 protected:
  void SetUp() override {
    GaugeSessionTest::SetUp();
    if (HasFatalFailure()) return;
    c = std::make_unique<LateralCockpit>(kDepartureData);
    link_panel_blocks(c->fmc());
    ASSERT_TRUE(all_blocks_linked(c->fmc()));
  }
  void close_fmc() override { c.reset(); }
  std::unique_ptr<LateralCockpit> c;
};

TEST_F(DeparturesLinked, AChosenRunwayIsExportedWithItsOppositeEndAndMovesTheOrigin) {
  c->enter_route("KAAA", {{"DELTA"}}, "KBBB");
  c->cockpit.show_page(page::kRteFirst);
  c->cockpit.press("3L");
  c->cockpit.press("4R");
  const auto queued = c->cockpit.queued();
  const auto rwy_at = std::find(queued.begin(), queued.end(), "FLTP rwy");
  const auto change_at = std::find(queued.begin(), queued.end(), "CHNG fltplan_change");
  ASSERT_NE(rwy_at, queued.end());
  ASSERT_NE(change_at, queued.end());
  EXPECT_LT(rwy_at, change_at);
  EXPECT_EQ(c->fmc().core.link.staging.change.fltplan_change, 2);

  // 27L at 0N 0.02E facing 270; its other end 09R at 0N 0.02W facing 090.
  const FlightPlanRecord& plan = c->plan();
  EXPECT_FLOAT_EQ(plan.origin.latitude, 0.0f);
  EXPECT_FLOAT_EQ(plan.origin.longitude, -0.02f);
  EXPECT_FLOAT_EQ(plan.longitude[0], -0.02f);

  fmc_form::CurrPositionTimer_Timer(c->fmc());
  const fmlink::PlanRunway& rwy = blocks->as<fmlink::FM_Flight_Plan>().rwy[0];
  EXPECT_EQ(rwy.ident.trimmed(), "27L");
  EXPECT_FLOAT_EQ(rwy.lat, 0.0f);
  EXPECT_FLOAT_EQ(rwy.lon, 0.02f);
  EXPECT_FLOAT_EQ(rwy.heading, 270.0f);
  EXPECT_FLOAT_EQ(rwy.opposite_lat, 0.0f);
  EXPECT_FLOAT_EQ(rwy.opposite_lon, -0.02f);
  EXPECT_FLOAT_EQ(rwy.opposite_heading, 90.0f);
  EXPECT_EQ(blocks->as<fmlink::FM_Flight_Plan>().rwy[1].ident.trimmed(), "");
}

// The origin stays at the chosen runway's far end through the recalculation a SID brings, and
// the block's departure position is point 0's.
TEST_F(DeparturesLinked, TheOriginStaysAtTheRunwayEndThroughASidInsertion) {
  c->enter_route("KAAA", {{"DELTA"}}, "KBBB");
  c->cockpit.show_page(page::kRteFirst);
  c->cockpit.press("3L");
  c->cockpit.press("4R");  // 27L: its far end 09R at 0N 0.02W
  c->cockpit.press("1L");  // ALPHA1
  c->cockpit.press("2L");  // TRNA
  ASSERT_EQ(c->idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "CHARL", "DELTA", "KBBB"}));
  const FlightPlanRecord& plan = c->plan();
  EXPECT_FLOAT_EQ(plan.origin.longitude, -0.02f);
  EXPECT_FLOAT_EQ(plan.longitude[0], -0.02f);

  fmc_form::CurrPositionTimer_Timer(c->fmc());
  const auto& block = blocks->as<fmlink::FM_Flight_Plan>();
  EXPECT_FLOAT_EQ(block.dept_lat, 0.0f);
  EXPECT_FLOAT_EQ(block.dept_lon, -0.02f);
  EXPECT_FLOAT_EQ(block.wpt[0].lat, block.dept_lat);
  EXPECT_FLOAT_EQ(block.wpt[0].lon, block.dept_lon);
}

}  // namespace
}  // namespace lunavex
