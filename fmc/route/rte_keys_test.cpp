// Building a route on the RTE pages key by key: airports, runway, flight number, airways and
// waypoints, ACTIVATE, ERASE and EXEC, as the pilot does it on the test cockpit.
#include "fmc/route/rte_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/shell/link_cycle.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/gauge_session.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_test_support.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/test_support.h"

namespace lunavex {
namespace {

using testing::Cockpit;
using testing::Column;

// KAAA and KBBB 150 NM apart on the meridian, KCCC to the east; airway J12 runs ALPHA, BRAVO,
// CHARL, DELTA from south to north, and only the airway knows CHARL. KSEA is there so that its
// first three letters are no airport.
constexpr std::string_view kRteData = R"(
AIRPORT KAAA 0.0 0.0 100
RUNWAY  KAAA 16L 0.01 0.0 160 160 9000 -
RUNWAY  KAAA 34R -0.01 0.0 340 340 9000 -
AIRPORT KBBB 2.5 0.0 250
AIRPORT KCCC 0.0 3.0 500
AIRPORT KSEA 47.4 -122.3 433
VOR  ABC 1.2 0.4 113.60 ABC ONE
VOR  ABC 1.4 -0.4 114.20 ABC TWO
NDB  AA 0.6 0.0 365 ALPHA NDB
FIX  ALPHA 0.5 0.0
FIX  BRAVO 1.0 0.0
FIX  DELTA 2.0 0.0
AIRWAY J12 1 ALPHA 0.5 0.0
AIRWAY J12 1 BRAVO 1.0 0.0
AIRWAY J12 1 CHARL 1.5 0.0
AIRWAY J12 1 DELTA 2.0 0.0
)";

// The test cockpit with the route fixture, RTE page 1 shown.
class RteCockpit {
 public:
  explicit RteCockpit(std::string_view data = kRteData) {
    testing::build_data(nav_data.path(), data);
    load_navigation_tables(fmc().navdb, nav_data.path());
    cockpit.show_page(page::kRteFirst);
  }
  Fmc& fmc() { return cockpit.fmc(); }
  FlightPlanRecord& plan() { return fmc().route.flight_plan; }

  // Types the text (or puts a text no key can type) and presses the key.
  void enter(const std::string& text, std::string_view key) {
    if (std::all_of(text.begin(), text.end(), Cockpit::can_type))
      cockpit.type(text);
    else
      cockpit.set_scratchpad(text);
    cockpit.press(key);
  }
  std::vector<std::string> idents() {
    std::vector<std::string> out;
    for (int i = 0; i <= plan().dest_index; ++i) out.push_back(plan().ident[static_cast<std::size_t>(i)].trimmed());
    return out;
  }
  std::string data(int row, Column column) { return cockpit.screen().data(row, column); }
  // Both airports and a direct line to ALPHA, made active.
  void enter_executed_route() {
    enter("KAAA", "1L");
    enter("KBBB", "1R");
    enter("ALPHA", "4R");
    cockpit.press("6R");
    cockpit.press("EXEC");
  }
  void complete_init() {
    fmc().perf.flight_data.pos_init_complete = runtime::kTrue16;
    fmc().perf.flight_data.perf_init_complete = runtime::kTrue16;
    fmc().perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
  }

  testing::TempFolder nav_data;
  Cockpit cockpit;
};

class RteKeys : public ::testing::Test, public RteCockpit {};

TEST_F(RteKeys, TheAirportsMakeTheRouteAndTheFirstOriginSetsPosInit) {
  enter("KAAA", "1L");
  EXPECT_EQ(data(1, Column::Left), "KAAA");
  EXPECT_EQ(data(4, Column::Left), "");  // no destination yet: no route rows
  enter("KBBB", "1R");
  EXPECT_EQ(data(1, Column::Right), "KBBB");
  EXPECT_EQ(data(4, Column::Left), "-----");
  EXPECT_EQ(data(4, Column::Right), "-----");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "KBBB"}));
  EXPECT_EQ(plan().constraint[1].view(), "T");
  EXPECT_EQ(plan().altitude1[1], 250);
  EXPECT_EQ(data(6, Column::Left), "");  // nothing changed, nothing to erase
  EXPECT_EQ(cockpit.scratchpad(), "");

  cockpit.press("6R");  // ACTIVATE still needs POS INIT, which the origin has filled in
  ASSERT_EQ(cockpit.page(), page::kPosInit);
  EXPECT_EQ(cockpit.screen().data(2, Column::Left), "KAAA");
  EXPECT_EQ(cockpit.screen().data(3, Column::Left), "ANY GATE");
}

TEST_F(RteKeys, AnAirwayLineInsertsItsFixesAndEraseGoesBackToTheExecutedRoute) {
  complete_init();
  enter_executed_route();
  ASSERT_EQ(cockpit.screen().title(), "ACT RTE");

  enter("J12", "5L");
  EXPECT_EQ(data(5, Column::Left), "J12");
  enter("DELTA", "5R");
  EXPECT_EQ(cockpit.screen().title(), "MOD RTE");
  EXPECT_EQ(data(4, Column::Left), "DIRECT");
  EXPECT_EQ(data(4, Column::Right), "ALPHA");
  EXPECT_EQ(data(5, Column::Left), "J12");
  EXPECT_EQ(data(5, Column::Right), "DELTA");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "CHARL", "DELTA", "KBBB"}));
  const char* vias[] = {"DIRECT", "J12", "J12", "J12", "DIRECT"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(plan().via[i].trimmed(), vias[i]) << i;
  // CHARL came from the airway alone: a temporary waypoint, an intersection without frequency.
  EXPECT_EQ(plan().type[3].view(), "ISC");
  EXPECT_EQ(plan().frequency[3].view(), "000.00");
  EXPECT_EQ(plan().latitude[3], 1.5f);
  EXPECT_EQ(fmc().route.temp_waypoint_count, 1);
  EXPECT_EQ(data(6, Column::Left), "< ERASE");

  cockpit.press("6L");
  EXPECT_EQ(cockpit.screen().title(), "ACT RTE");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "KBBB"}));
  EXPECT_TRUE(runtime::from_bool16(fmc().perf.entry_flags.route_executed));
  EXPECT_EQ(data(5, Column::Left), "-----");
  EXPECT_EQ(data(6, Column::Left), "");

  // The second time CHARL is the temporary waypoint already made.
  enter("J12", "5L");
  enter("DELTA", "5R");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "CHARL", "DELTA", "KBBB"}));
  EXPECT_EQ(fmc().route.temp_waypoint_count, 1);
}

TEST_F(RteKeys, ANewOriginKeepsItAloneWithPosInitFollowingAndEraseBringsTheRouteBack) {
  enter("KAAA", "1L");
  enter("KBBB", "1R");
  enter("ALPHA", "4R");
  // A gate position chosen at KAAA: a jump would be armed.
  fmc().perf.flight_data.gate = "KAAA05";
  fmc().perf.flight_data.gate_not_chosen = runtime::kFalse16;

  enter("KCCC", "1L");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KCCC"}));
  EXPECT_EQ(plan().dest.ident.trimmed(), "");
  EXPECT_EQ(data(1, Column::Left), "KCCC");
  EXPECT_EQ(data(1, Column::Right), "    ");  // cleared to zero characters
  EXPECT_EQ(data(6, Column::Left), "< ERASE");
  EXPECT_EQ(fmc().perf.flight_data.route_status, -1);
  cockpit.show_page(page::kPosInit);
  EXPECT_EQ(cockpit.screen().data(2, Column::Left), "KCCC");
  EXPECT_EQ(cockpit.screen().data(3, Column::Left), "ANY GATE");
  EXPECT_TRUE(runtime::from_bool16(fmc().perf.flight_data.gate_not_chosen));  // no jump to the airport's point

  cockpit.show_page(page::kRteFirst);
  cockpit.press("6L");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "KBBB"}));
  EXPECT_EQ(data(4, Column::Right), "ALPHA");
  EXPECT_EQ(fmc().perf.flight_data.ref_airport.trimmed(), "KAAA");
  EXPECT_EQ(data(6, Column::Left), "");
}

TEST_F(RteKeys, TheSameOriginAgainTakesNoBackupAndClearsNothing) {
  enter("KAAA", "1L");
  enter("KBBB", "1R");
  enter("ALPHA", "4R");
  enter("KAAA", "1L");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "KBBB"}));
  EXPECT_EQ(data(6, Column::Left), "");
  EXPECT_FALSE(fmc().route.rte_backup.taken);
}

TEST_F(RteKeys, ANewDestinationRemovesTheArrivalPointsOnly) {
  enter("KAAA", "1L");
  enter("KBBB", "1R");
  testing::write_plan(plan(), {{"KAAA"},
                               {"P1", "DIRECT", "SID"},
                               {"ALPHA"},
                               {"S1", "DIRECT", "STR"},
                               {"RX-16", "DIRECT", "RWY"},
                               {"RW16", "DIRECT", "RWY"},
                               {"S2", "DIRECT", "STR"},
                               {"MA-16", "DIRECT", "RWY"},
                               {"KBBB"}});
  fmc().perf.flight_data.star_name = "STAR1";
  fmc().perf.flight_data.star_state = 2;
  fmc().perf.flight_data.arr_rwy_state = 2;
  fmc().perf.flight_data.rwy_ext = 12.0f;

  enter("KCCC", "1R");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "P1", "ALPHA", "KCCC"}));
  EXPECT_EQ(plan().constraint[3].view(), "T");
  EXPECT_EQ(plan().altitude1[3], 500);
  EXPECT_EQ(plan().dest.ident.trimmed(), "KCCC");
  EXPECT_EQ(fmc().perf.flight_data.star_name.trimmed(), "");
  EXPECT_EQ(fmc().perf.flight_data.star_state, 0);
  EXPECT_EQ(fmc().perf.flight_data.arr_rwy_state, 0);
  EXPECT_EQ(float(fmc().perf.flight_data.rwy_ext), 0.0f);
  EXPECT_EQ(data(6, Column::Left), "< ERASE");
}

TEST_F(RteKeys, ARunwayOfTheOriginIsSelectedAndNothingTypedOpensTheDepartures) {
  enter("KAAA", "1L");
  enter("KBBB", "1R");
  enter("RW16L", "3L");
  EXPECT_EQ(data(3, Column::Left), "16L");
  EXPECT_EQ(fmc().perf.flight_data.dep_rwy_state, 1);
  EXPECT_EQ(fmc().perf.flight_data.dep_rwy_index, 0);
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "KBBB"}));  // no runway point yet

  cockpit.press("3L");
  EXPECT_EQ(cockpit.page(), page::kDeparturesFirst);
  EXPECT_EQ(fmc().lateral.procedure_side, "Dept");
  EXPECT_EQ(fmc().navdb.departure_runways.size(), 2u);
}

TEST_F(RteKeys, RefusedEntriesChangeNothingAndClrBringsTheTextBack) {
  enter("KAAA", "1L");
  enter("KBBB", "1R");
  enter("9999", "2R");
  EXPECT_EQ(data(2, Column::Right), "9999");
  const auto plan_before = write_flight_plan_image(plan());

  struct Case {
    const char* text;
    const char* key;
    const char* message;
  };
  const Case cases[] = {
      {"rw16L", "3L", "INVALID ENTRY"},   // the prefix is upper case
      {"RW99", "3L", "NOT IN DATABASE"},  // no such runway
      {"RW", "3L", "NOT IN DATABASE"},
      {"10000", "2R", "INVALID ENTRY"},
      {"-1", "2R", "INVALID ENTRY"},
      {"ABC", "2R", "INVALID ENTRY"},
      {"delete", "1L", "INVALID ENTRY"},
      {"KSE", "1L", "DATA NOT FOUND"},  // three letters of KSEA are no airport
      {"ZZZZ", "1R", "DATA NOT FOUND"},
      {"ALPHA", "5R", "INVALID ENTRY"},  // the line above has no TO
      {"J12", "5L", "INVALID ENTRY"},    // nor can a VIA follow it
  };
  for (const Case& c : cases) {
    enter(c.text, c.key);
    EXPECT_EQ(cockpit.scratchpad(), c.message) << c.text << " " << c.key;
    cockpit.press("CLR");
    EXPECT_EQ(cockpit.scratchpad(), c.text);
    cockpit.set_scratchpad("");
    EXPECT_EQ(write_flight_plan_image(plan()), plan_before) << c.text << " " << c.key;
  }
  EXPECT_EQ(data(2, Column::Right), "9999");
  EXPECT_EQ(data(3, Column::Left), "---");

  // A fix no table holds: the TO cell stays blank.
  enter("ZZZZZ", "4R");
  EXPECT_EQ(cockpit.scratchpad(), "DATA NOT FOUND");
  EXPECT_EQ(data(4, Column::Right), "-----");
  EXPECT_EQ(write_flight_plan_image(plan()), plan_before);
}

TEST_F(RteKeys, BeforeADestinationOnlyThePageOneFieldsWork) {
  enter("KAAA", "1L");
  for (const char* key : {"3L", "4L", "5L", "4R", "5R"}) {
    enter("ALPHA", key);
    EXPECT_EQ(cockpit.scratchpad(), "INVALID ENTRY") << key;
    cockpit.set_scratchpad("");
  }
  enter("1234", "2R");
  EXPECT_EQ(cockpit.scratchpad(), "");
  cockpit.press("3R");
  EXPECT_EQ(cockpit.page(), page::kImportExport);
  cockpit.show_page(page::kRteFirst);
  // No simulator plans yet: the company route is not found.
  enter("KAAKBB", "2L");
  EXPECT_EQ(cockpit.scratchpad(), "DATA NOT FOUND");
  EXPECT_EQ(cockpit.page(), page::kImportExport);
  cockpit.show_page(page::kRteFirst);
  cockpit.set_scratchpad("");
  cockpit.press("1L");
  EXPECT_EQ(cockpit.scratchpad(), "INVALID ENTRY");  // an empty entry on 1L
}

TEST_F(RteKeys, AFixOfSeveralOpensTheSelectionListAndAFixThePlanHoldsMovesUp) {
  enter("KAAA", "1L");
  enter("KBBB", "1R");
  enter("ALPHA", "4R");
  enter("BRAVO", "5R");
  ASSERT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "KBBB"}));

  // ALPHA again after BRAVO: it goes in front of the first ALPHA, which then leaves the loop.
  cockpit.press("NEXT");
  enter("ALPHA", "1R");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "KBBB"}));
  EXPECT_EQ(plan().constraint[1].view(), "N");

  cockpit.show_page(page::kRteFirst);
  cockpit.press("NEXT");
  enter("ABC", "1R");
  EXPECT_EQ(cockpit.page(), page::kSelectFirst);
  EXPECT_EQ(fmc().core.pages.selection_mode, "Waypoint");
  EXPECT_EQ(fmc().navdb.selection_count, 2);
  EXPECT_EQ(fmc().route.insert_position, 3);  // in front of the destination
  EXPECT_EQ(fmc().route.return_page, page::kRteFirst + 1);
  EXPECT_TRUE(fmc().route.erase_offered);
  EXPECT_TRUE(fmc().route.activate_armed);
}

TEST_F(RteKeys, AFullPlanRefusesEveryToAndAnAirwayThatWouldNotFitChangesNothing) {
  enter("KAAA", "1L");
  enter("KBBB", "1R");
  // A plan of `points` points: fixes running south from KAAA (no loop closes), then ALPHA.
  auto fill_to = [&](int points) {
    auto& p = plan();
    for (int i = 1; i < points - 2; ++i) {
      const auto at = static_cast<std::size_t>(i);
      p.ident[at] = "W" + std::to_string(i);
      p.latitude[at] = -0.01f * static_cast<float>(i);
      p.type[at] = "ISC";
      p.via[at] = "DIRECT";
      p.connected[at] = runtime::kTrue16;
    }
    p.ident[static_cast<std::size_t>(points - 2)] = "ALPHA";
    p.latitude[static_cast<std::size_t>(points - 2)] = 0.5f;
    p.ident[static_cast<std::size_t>(points - 1)] = "KBBB";
    p.latitude[static_cast<std::size_t>(points - 1)] = 2.5f;
    p.dest_index = static_cast<std::int16_t>(points - 1);
    recalc_flight_plan(fmc());
  };
  // The key of the entry line's VIA or TO cell, with its page shown.
  auto entry_key = [&](char side) {
    const int line = fmc().route.route_line_index.last_line + kFirstRouteLine + 1;
    cockpit.show_page(static_cast<PageId>(page::kRteFirst + line / 5));
    return std::to_string(line % 5 + 1) + side;
  };

  fill_to(99);
  const auto full = write_flight_plan_image(plan());
  for (const char* fix : {"BRAVO", "ALPHA", "ABC"}) {  // a new fix, one the plan holds, one of two
    enter(fix, entry_key('R'));
    EXPECT_EQ(cockpit.scratchpad(), "INVALID ENTRY") << fix;
    EXPECT_NE(cockpit.page(), page::kSelectFirst) << fix;
    cockpit.press("CLR");
    EXPECT_EQ(cockpit.scratchpad(), fix);
    cockpit.set_scratchpad("");
    EXPECT_EQ(write_flight_plan_image(plan()), full) << fix;
  }

  // Room for three points: ALPHA to DELTA counts four.
  fill_to(96);
  const auto before = write_flight_plan_image(plan());
  enter("J12", entry_key('L'));
  enter("DELTA", entry_key('R'));
  EXPECT_EQ(cockpit.scratchpad(), "INVALID ENTRY");
  EXPECT_EQ(write_flight_plan_image(plan()), before);
  EXPECT_EQ(fmc().route.temp_waypoint_count, 0);

  // Room for four: it goes in.
  fill_to(95);
  cockpit.set_scratchpad("");
  enter("J12", entry_key('L'));
  enter("DELTA", entry_key('R'));
  EXPECT_EQ(cockpit.scratchpad(), "");
  EXPECT_EQ(plan().dest_index, 97);
  EXPECT_EQ(plan().ident[96].trimmed(), "DELTA");
}

TEST_F(RteKeys, ActivateNeedsPosInitAndPerfInitUnlessATOArmedIt) {
  enter("KAAA", "1L");
  enter("KBBB", "1R");
  fmc().perf.flight_data.pos_init_complete = runtime::kFalse16;
  cockpit.press("6R");
  EXPECT_EQ(cockpit.page(), page::kPosInit);
  fmc().perf.flight_data.pos_init_complete = runtime::kTrue16;
  cockpit.show_page(page::kRteFirst);
  cockpit.press("6R");
  EXPECT_EQ(cockpit.page(), page::kPerfInit);

  // A TO arms ACTIVATE whatever the pages say; it marks where ERASE blanks from.
  cockpit.show_page(page::kRteFirst);
  fmc().perf.flight_data.pos_init_complete = runtime::kFalse16;
  enter("ALPHA", "4R");
  EXPECT_EQ(data(6, Column::Right), "ACTIVATE >");
  cockpit.press("6R");
  EXPECT_EQ(cockpit.page(), page::kRteFirst);
  EXPECT_TRUE(cockpit.exec_lit());
  EXPECT_TRUE(fmc().route.activation_pending);
  EXPECT_EQ(fmc().route.route_lines.backup_line_end, 4);
  EXPECT_EQ(data(6, Column::Left), "");

  // Without the armed TO the route needs every page and a cruise altitude.
  cockpit.press("EXEC");
  enter("BRAVO", "5R");
  fmc().route.activate_armed = false;
  cockpit.press("6R");
  EXPECT_EQ(cockpit.page(), page::kPosInit);
  cockpit.show_page(page::kRteFirst);
  complete_init();
  cockpit.press("6R");
  EXPECT_TRUE(cockpit.exec_lit());
  EXPECT_EQ(fmc().route.route_lines.backup_line_end, 5);
}

TEST_F(RteKeys, EraseBeforeAnyBackupOnlyTakesThePromptAway) {
  enter("KAAA", "1L");
  enter("KBBB", "1R");
  enter("ALPHA", "4R");
  ASSERT_EQ(data(6, Column::Left), "< ERASE");
  cockpit.press("6L");
  EXPECT_EQ(data(6, Column::Left), "");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "KBBB"}));
  EXPECT_EQ(plan().origin.ident.trimmed(), "KAAA");
}

// Airways whose fixes the database holds several times. J30 runs START, XYZ, QRS, EQL, FAR,
// ENDPT: XYZ has a VOR at its airway position after a nearer-looking one, QRS a far and a near
// VOR, EQL two NDBs at the same distance, FAR two VORs on the far side of the earth. J40 has
// the same missing fix twice in a row.
constexpr std::string_view kAirwayData = R"(
AIRPORT KAAA 0.0 0.0 100
AIRPORT KBBB 20.0 0.0 250
VOR  XYZ 5.0 5.2 113.10 XYZ NEAR
VOR  XYZ 5.0 5.0 113.20 XYZ EXACT
VOR  QRS 6.0 7.0 113.30 QRS FAR
VOR  QRS 6.0 6.5 113.40 QRS NEAR
NDB  EQL 7.0 1.0 301 EQL EAST
NDB  EQL 7.0 -1.0 302 EQL WEST
VOR  FAR -10.0 -170.0 113.50 FAR ONE
VOR  FAR -10.5 -170.5 113.60 FAR TWO
FIX  START 4.0 4.0
FIX  ENDPT 8.0 8.0
FIX  OTHER 9.0 9.0
AIRWAY J30 1 START 4.0 4.0
AIRWAY J30 1 XYZ 5.0 5.0
AIRWAY J30 1 QRS 6.0 6.0
AIRWAY J30 1 EQL 7.0 0.0
AIRWAY J30 1 FAR 10.0 10.0
AIRWAY J30 1 ENDPT 8.0 8.0
AIRWAY J40 1 START 4.0 4.0
AIRWAY J40 1 DUPE1 4.5 4.5
AIRWAY J40 1 DUPE1 4.6 4.6
AIRWAY J40 1 ENDPT 8.0 8.0
)";

// KAAA, START, KBBB on RTE page 1; line 4 waits for its VIA and TO.
class AirwayEntry : public ::testing::Test, public RteCockpit {
 protected:
  AirwayEntry() : RteCockpit(kAirwayData) {
    enter("KAAA", "1L");
    enter("KBBB", "1R");
    enter("START", "4R");
  }
  std::vector<float> longitudes() {
    std::vector<float> out;
    for (int i = 0; i <= plan().dest_index; ++i) out.push_back(plan().longitude[static_cast<std::size_t>(i)]);
    return out;
  }
};

TEST_F(AirwayEntry, EachAirwayFixTakesTheCandidateAtItsPositionElseTheNearestElseTheFirst) {
  enter("J30", "5L");
  enter("ENDPT", "5R");
  ASSERT_EQ(idents(), (std::vector<std::string>{"KAAA", "START", "XYZ", "QRS", "EQL", "FAR", "ENDPT", "KBBB"}));
  // XYZ: the exact one, though the first lies nearer than most; QRS: the nearer; EQL: the first
  // of two at one distance; FAR: both 9999 NM or more away, so the first.
  EXPECT_EQ(longitudes(), (std::vector<float>{0.0f, 4.0f, 5.0f, 6.5f, 1.0f, -170.0f, 8.0f, 0.0f}));
  EXPECT_EQ(plan().frequency[2].view(), "113.20");
  EXPECT_EQ(plan().type[4].view(), "NDB");
  const char* vias[] = {"DIRECT", "J30", "J30", "J30", "J30", "J30", "DIRECT"};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(plan().via[i].trimmed(), vias[i]) << i;
  EXPECT_EQ(fmc().navdb.airway_entry_index, kNotOnAirway);
  EXPECT_EQ(fmc().navdb.airway_exit_index, kNotOnAirway);
}

TEST_F(AirwayEntry, AnAirwayJoinedAfterItsExitIsFlownBackwards) {
  enter("DIRECT", "5L");
  enter("ENDPT", "5R");
  cockpit.press("NEXT");
  enter("J30", "1L");
  enter("XYZ", "1R");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "START", "ENDPT", "FAR", "EQL", "QRS", "XYZ", "KBBB"}));
  for (std::size_t i = 2; i < 6; ++i) EXPECT_EQ(plan().via[i].trimmed(), "J30") << i;
  EXPECT_EQ(plan().via[6].trimmed(), "DIRECT");
}

TEST_F(AirwayEntry, ARepeatedMissingFixGoesInOnceAsOneTemporaryWaypoint) {
  enter("J40", "5L");
  enter("ENDPT", "5R");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "START", "DUPE1", "ENDPT", "KBBB"}));
  EXPECT_EQ(fmc().route.temp_waypoint_count, 1);
  EXPECT_EQ(fmc().route.temp_waypoints[0].ident.trimmed(), "DUPE1");
  EXPECT_EQ(plan().latitude[2], 4.5f);
}

TEST_F(AirwayEntry, TheTemporaryTableMustHaveRoomForTheMissingFixes) {
  auto& route = fmc().route;
  for (std::size_t i = 0; i < kTemporaryWaypoints; ++i) route.temp_waypoints[i].ident = "T" + std::to_string(i);
  route.temp_waypoint_count = static_cast<std::int32_t>(kTemporaryWaypoints);
  const auto before = write_flight_plan_image(plan());
  enter("J40", "5L");
  enter("ENDPT", "5R");
  EXPECT_EQ(cockpit.scratchpad(), "INVALID ENTRY");
  EXPECT_EQ(write_flight_plan_image(plan()), before);
  EXPECT_EQ(route.temp_waypoint_count, static_cast<std::int32_t>(kTemporaryWaypoints));

  // Room for one: DUPE1 is one ident, however often the airway names it.
  route.temp_waypoint_count = static_cast<std::int32_t>(kTemporaryWaypoints) - 1;
  cockpit.set_scratchpad("");
  enter("J40", "5L");
  enter("ENDPT", "5R");
  EXPECT_EQ(cockpit.scratchpad(), "");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "START", "DUPE1", "ENDPT", "KBBB"}));
}

TEST_F(AirwayEntry, AVIAThatDoesNotLeadToTheFixMakesADirectLineWithoutAMessage) {
  const char* vias[] = {"J30", "direct", "J99"};  // the fix is not on J30; no airway "direct" or J99
  for (const char* via : vias) {
    enter(via, "5L");
    enter("OTHER", "5R");
    EXPECT_EQ(cockpit.scratchpad(), "") << via;
    EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "START", "OTHER", "KBBB"})) << via;
    EXPECT_EQ(data(5, Column::Left), "DIRECT") << via;
    EXPECT_EQ(data(5, Column::Right), "OTHER") << via;
    plan().ident[2] = plan().ident[3];  // take OTHER out again
    plan().latitude[2] = plan().latitude[3];
    plan().longitude[2] = plan().longitude[3];
    plan().dest_index = 2;
    recalc_flight_plan(fmc());
  }
}

TEST_F(AirwayEntry, AnAirwayFileThatCannotBeReadMakesADirectLine) {
  std::filesystem::resize_file(nav_data.path() / "fmcrte.fmc", 8);
  enter("J30", "5L");
  enter("ENDPT", "5R");
  EXPECT_EQ(cockpit.scratchpad(), "");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "START", "ENDPT", "KBBB"}));
  EXPECT_EQ(plan().via[1].trimmed(), "DIRECT");
}

TEST_F(AirwayEntry, ATOThatNamesThePreviousFixOnTheAirwayIsRefused) {
  const auto before = write_flight_plan_image(plan());
  enter("J30", "5L");
  enter("START", "5R");
  EXPECT_EQ(cockpit.scratchpad(), "INVALID ENTRY");
  EXPECT_EQ(write_flight_plan_image(plan()), before);
  EXPECT_FALSE(fmc().route.erase_offered);
  EXPECT_FALSE(fmc().route.activate_armed);
}

TEST_F(AirwayEntry, LongEntriesAreCutToTheirCells) {
  enter("J30ABCDEFG", "5L");
  EXPECT_EQ(data(5, Column::Left), "J30ABCDE");
  cockpit.set_scratchpad("");
  enter("DIRECT", "5L");
  enter("ENDPTXY", "5R");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "START", "ENDPT", "KBBB"}));
}

// With the gauge module's blocks linked: EXEC tells the gauge module, the next tick sends the plan.
class RteKeysLinked : public testing::GaugeSessionTest {
 protected:
  void SetUp() override {
    GaugeSessionTest::SetUp();
    if (HasFatalFailure()) return;
    rte = std::make_unique<RteCockpit>();
    link_panel_blocks(rte->fmc());
    ASSERT_TRUE(all_blocks_linked(rte->fmc()));
  }
  void close_fmc() override { rte.reset(); }

  std::unique_ptr<RteCockpit> rte;
};

TEST_F(RteKeysLinked, ADirectLineActivatedAndExecutedReachesTheGaugeModule) {
  RteCockpit& c = *rte;
  c.enter("KAAA", "1L");
  c.enter("KBBB", "1R");
  c.enter("ALPHA", "4R");
  EXPECT_EQ(c.data(4, Column::Left), "DIRECT");
  EXPECT_EQ(c.data(4, Column::Right), "ALPHA");
  EXPECT_EQ(c.data(6, Column::Left), "< ERASE");
  EXPECT_EQ(c.data(6, Column::Right), "ACTIVATE >");

  c.cockpit.press("6R");
  EXPECT_TRUE(c.cockpit.exec_lit());
  EXPECT_EQ(c.data(6, Column::Left), "");
  c.cockpit.press("EXEC");
  EXPECT_EQ(c.cockpit.screen().title(), "ACT RTE");
  const auto queued = c.cockpit.queued();
  EXPECT_NE(std::find(queued.begin(), queued.end(), "CHNG route_status"), queued.end());

  fmc_form::CurrPositionTimer_Timer(c.fmc());
  const auto dump = testing::run_tool(in_session(LINKTOOL_PATH), "dump FLTP");
  ASSERT_EQ(dump.status, 0) << dump.out;
  EXPECT_NE(dump.out.find("num_wpt = 2\n"), std::string::npos) << dump.out;
  const char* idents[] = {"KAAA", "ALPHA", "KBBB"};
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_NE(dump.out.find("wpt[" + std::to_string(i) + "].ident = \"" + idents[i] + "\"\n"), std::string::npos) << i;
  EXPECT_EQ(blocks->as<fmlink::FM_Change>().route_status, 1);
}

}  // namespace
}  // namespace lunavex
