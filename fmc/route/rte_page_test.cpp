// The RTE pages on the test cockpit: what the pilot sees for a plan, page by page.
#include "fmc/route/rte_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fmc/core/shell/render.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_test_support.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/test_support.h"

namespace lunavex {
namespace {

using testing::Cockpit;
using testing::write_plan;

// The 27 texts of an RTE page, in the order the page draws them.
struct RteTexts {
  // Strings start empty, so a test fills in just the cells it expects to show text; an untouched
  // cell demands an empty text on the page.
  std::string title, page_number, scratchpad;
  std::array<std::string, 6> label_left, label_right, data_left, data_right;

  // The columns follow the three heading texts, so label 1L has index 3, label 1R 9, data 1L 15
  // and data 1R 21. Data 4L, for example, is 15 + 3 = 18. Tests that pick texts by number depend
  // on this order.
  std::vector<std::string> in_drawing_order() const {
    std::vector<std::string> out{title, page_number, scratchpad};
    for (const auto* column : {&label_left, &label_right, &data_left, &data_right})
      out.insert(out.end(), column->begin(), column->end());
    return out;
  }
};

// Rows 1 to 3 of page 1.
RteTexts first_page(std::string origin, std::string dest) {
  // The page number and rows 4 to 6 stay empty here, because they depend on the route and the init
  // state; the caller sets them.
  RteTexts t;
  t.title = "RTE";
  t.label_left = {"ORIGIN", "CO ROUTE", "RUNWAY", "", "", ""};
  t.label_right = {"DEST", "FLT NO", "IMPORT / EXPORT", "", "", ""};
  t.data_left = {origin, "- - - - - - - -", "---", "", "", ""};
  t.data_right = {dest, "- - - -", "FLTPLAN >", "", "", ""};
  return t;
}

// GoogleTest builds a new fixture for each test, so plans, flags and typed entries don't carry
// over from one test to the next. Within a test they do, which matters in the loops below.
class RtePage : public ::testing::Test {
 protected:
  RtePage() {
    // The files must be written before the tables are loaded from the same folder.
    testing::build_data(nav_data.path(), testing::kRouteAirports);
    load_navigation_tables(fmc().navdb, nav_data.path());
  }
  Fmc& fmc() { return cockpit.fmc(); }
  FlightDataRecord& fd() { return fmc().perf.flight_data; }
  FlightPlanRecord& plan() { return fmc().route.flight_plan; }

  // One drawing of the page shown: its texts in drawing order.
  std::vector<std::string> draw() { return cockpit.screen().texts(); }
  // The tests change a flag or a route line and read the cell straight away, so this relies on the
  // screen being drawn afresh for the call. Where a drawing itself changes state, keep one result
  // of draw() instead of calling this twice.
  std::string data(int row, testing::Column column) { return cockpit.screen().data(row, column); }

  // Ready to activate: POS INIT and PERF INIT complete and a cruise altitude entered.
  void complete_init() {
    // All three flags count for ACTIVATE: without the first the page asks for POS INIT, without
    // the second for PERF INIT, and without a cruise altitude it offers nothing.
    fd().pos_init_complete = runtime::kTrue16;
    fd().perf_init_complete = runtime::kTrue16;
    fmc().perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
  }
  // KAAA, ALPHA, BRAVO (J12), CHARL (J12), DELTA, KBBB: lines DIRECT / ALPHA, DIRECT / BRAVO and
  // J12 / DELTA.
  void enter_three_line_route() {
    // The airway is written at the point where the leg starts: J12 on BRAVO and CHARL covers BRAVO
    // to CHARL to DELTA. Both legs fold into one route line, so six points give three lines.
    write_plan(plan(), {{"KAAA"}, {"ALPHA"}, {"BRAVO", "J12"}, {"CHARL", "J12"}, {"DELTA"}, {"KBBB"}});
    recalc_flight_plan(fmc());
  }
  // A route of DIRECT points with `lines` route lines.
  void enter_route_of(int lines) {
    // Starting from an empty record drops the points of a longer route entered earlier in the same
    // test.
    plan() = FlightPlanRecord();
    plan().origin.ident = "KAAA";
    plan().dest.ident = "KBBB";
    // The airports take the first and last index, so the loop writes lines + 2 points. For 2 lines
    // these are KAAA, P1, P2 and KBBB, with the destination at index 3. For 0 lines only the two
    // airports remain.
    for (int i = 0; i <= lines + 1; ++i) {
      const auto p = static_cast<std::size_t>(i);
      plan().ident[p] = i == 0 ? "KAAA" : i == lines + 1 ? "KBBB" : "P" + std::to_string(i);
      // Every point is marked connected, so the route has no discontinuity.
      plan().connected[p] = runtime::kTrue16;
    }
    plan().dest_index = static_cast<std::int16_t>(lines + 1);
    recalc_flight_plan(fmc());
  }

  // Stands before the cockpit so that the folder object outlives it: members are destroyed in
  // reverse order of declaration.
  testing::TempFolder nav_data;
  Cockpit cockpit;
};

TEST_F(RtePage, NothingEnteredAsksForPosInit) {
  cockpit.press("RTE");
  ASSERT_EQ(cockpit.page(), 100);
  RteTexts want = first_page("    ", "    ");  // idents never set show nothing
  want.page_number = "1 / 1";
  // Index 5 is row 6. POS INIT is not complete, so the page offers that step in the place of
  // ACTIVATE.
  want.data_right[5] = "POS INIT >";
  EXPECT_EQ(draw(), want.in_drawing_order());
  EXPECT_EQ(cockpit.screen().lines(), 1);  // the divider
}

TEST_F(RtePage, ThreeRouteLinesReadyToActivateFillTwoPages) {
  enter_three_line_route();
  complete_init();
  fmc().route.erase_offered = true;
  cockpit.press("RTE");

  RteTexts page1 = first_page("KAAA", "KBBB");
  page1.page_number = "1 / 2";
  // VIA and TO head the first route row of a page: row 4 here, below the three fixed rows, and row
  // 1 on page 2.
  page1.label_left[3] = "VIA";
  page1.label_right[3] = "TO";
  page1.data_left[3] = "DIRECT";
  page1.data_right[3] = "ALPHA";
  page1.data_left[4] = "DIRECT";
  page1.data_right[4] = "BRAVO";
  page1.data_left[5] = "< ERASE";
  page1.data_right[5] = "ACTIVATE >";
  EXPECT_EQ(draw(), page1.in_drawing_order());

  cockpit.press("NEXT");
  RteTexts page2;
  page2.title = "RTE";
  page2.page_number = "2 / 2";
  page2.label_left[0] = "VIA";
  page2.label_right[0] = "TO";
  // Page 1 has room for two route lines, so the third opens page 2. The dashes below it are the
  // entry line for the next one.
  page2.data_left = {"J12", "-----", "", "", "", "< ERASE"};
  page2.data_right = {"DELTA", "-----", "", "", "", "ACTIVATE >"};
  EXPECT_EQ(draw(), page2.in_drawing_order());
  EXPECT_EQ(cockpit.screen().lines(), 1);
}

TEST_F(RtePage, LabelsAreSmallDataLargeAndACompanyRouteSmall) {
  enter_three_line_route();
  cockpit.press("RTE");
  // The texts are not needed; the call fills the display list that the reference below reads, and
  // later drawings show through the same reference.
  draw();
  const auto& list = fmc().core.screen.display_list;
  // Title, page number, scratchpad, 12 labels, 12 data cells.
  EXPECT_EQ(list[0].font_size, 14.0f);
  EXPECT_EQ(list[1].font_size, 10.0f);
  EXPECT_EQ(list[2].font_size, 14.0f);
  for (std::size_t i = 3; i < 15; ++i) EXPECT_EQ(list[i].font_size, 10.0f) << list[i].text;
  for (std::size_t i = 15; i < 27; ++i) EXPECT_EQ(list[i].font_size, 14.0f) << list[i].text;
  for (std::size_t i = 0; i < 27; ++i) EXPECT_TRUE(list[i].transparent) << i;

  // The blank route must stay last, because the check after the loop reads the text left by the
  // final drawing.
  const std::pair<const char*, float> co_routes[] = {{"KAAKBB1", 10.0f}, {"   ", 14.0f}};
  for (auto [co_route, size] : co_routes) {
    fd().co_route = co_route;
    draw();
    const auto& row2 = list[16];  // data 2L
    // Confirms that item 16 really is row 2 on the left: 15 for data 1L plus 1. The layout counts
    // its rows from 1.
    EXPECT_EQ(row2.slot, fmc().core.screen.layout.line_left[2]);
    EXPECT_EQ(row2.font_size, size) << co_route;
  }
  EXPECT_EQ(list[16].text, "- - - - - - - -");  // blanks only count as no company route
}

TEST_F(RtePage, ThePageCountGrowsByOneForEveryFiveLinesAndBoundsPrevAndNext) {
  // The entry line takes a row too. Page 1 holds two rows and later pages five, so 1 line + 1
  // entry fits page 1, 6 + 1 = 7 fills two pages, 7 + 1 = 8 needs a third and 12 + 1 = 13 a
  // fourth.
  const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {6, 2}, {7, 3}, {12, 4}};  // route lines, pages
  for (auto [lines, pages] : cases) {
    enter_route_of(lines);
    // The index counts from 0, so a route without lines gives -1.
    ASSERT_EQ(fmc().route.route_line_index.last_line, lines - 1);
    cockpit.show_page(100);
    EXPECT_EQ(cockpit.screen().page_number(), "1 / " + std::to_string(pages)) << lines;
    // Presses more often than there are pages to turn. With 3 pages, two of the four presses reach
    // page 102 and the other two must leave it there.
    for (int i = 0; i < pages + 1; ++i) cockpit.press("NEXT");
    EXPECT_EQ(cockpit.page(), 99 + pages) << lines;
    EXPECT_EQ(cockpit.screen().page_number(), std::to_string(pages) + " / " + std::to_string(pages));
    for (int i = 0; i < pages + 1; ++i) cockpit.press("PREV");
    EXPECT_EQ(cockpit.page(), 100) << lines;
  }
}

TEST_F(RtePage, APageBeyondTheCountShowsItsNumberAndNoRouteRows) {
  enter_three_line_route();
  // Goes to the page directly, since NEXT would stop at the last page, 101. The entry line belongs
  // to page 2, so not even dashes show here.
  cockpit.show_page(102);
  const auto texts = draw();
  RteTexts want;
  want.title = "RTE";
  want.page_number = "3 / 2";
  want.label_left[0] = "VIA";
  want.label_right[0] = "TO";
  want.data_right[5] = "POS INIT >";
  EXPECT_EQ(texts, want.in_drawing_order());
}

TEST_F(RtePage, RowsShowTheEntryLineAndATypedAirway) {
  write_plan(plan(), {{"KAAA"}, {"ALPHA"}, {"KBBB"}});
  recalc_flight_plan(fmc());
  cockpit.show_page(100);
  using testing::Column;
  EXPECT_EQ(data(4, Column::Left), "DIRECT");
  EXPECT_EQ(data(4, Column::Right), "ALPHA");
  EXPECT_EQ(data(5, Column::Left), "-----");
  EXPECT_EQ(data(5, Column::Right), "-----");

  // Route lines start at display index 3, which is row 4 of page 1, so index 4 is row 5.
  fmc().route.route_lines.via[4] = "UL9";  // typed into the entry line
  EXPECT_EQ(data(5, Column::Left), "UL9");
  EXPECT_EQ(data(5, Column::Right), "-----");

  // No route line: row 4 is the entry line, row 5 stays empty.
  write_plan(plan(), {{"KAAA"}, {"KBBB"}});
  recalc_flight_plan(fmc());
  fmc().route.route_lines.via[3] = "UL9";
  // Without a route line the typed airway does not show: the row keeps its dashes although index 3
  // holds UL9.
  EXPECT_EQ(data(4, Column::Left), "-----");
  EXPECT_EQ(data(4, Column::Right), "-----");
  EXPECT_EQ(data(5, Column::Left), "");
  EXPECT_EQ(data(5, Column::Right), "");

  // On a later page the row below an airway in the entry line shows dashes under VIA.
  enter_route_of(2);  // lines at display 3 and 4, the entry line at 5: page 2, row 1
  // Page 1 ends with display index 4, so index 5 is row 1 of page 2.
  fmc().route.route_lines.via[5] = "UL9";
  cockpit.show_page(101);
  EXPECT_EQ(data(1, Column::Left), "UL9");
  EXPECT_EQ(data(1, Column::Right), "-----");
  EXPECT_EQ(data(2, Column::Left), "-----");
  EXPECT_EQ(data(2, Column::Right), "");
}

TEST_F(RtePage, TheFirstDrawWithADestinationPointEntersTheRoute) {
  using testing::Column;
  write_plan(plan(), {{"KAAA"}});
  plan().dest.ident = runtime::FixedText<4>();
  cockpit.show_page(100);
  EXPECT_EQ(data(4, Column::Left), "");  // one airport only: no route rows
  EXPECT_EQ(data(5, Column::Left), "");
  EXPECT_FALSE(runtime::from_bool16(fd().route_entered));

  write_plan(plan(), {{"KAAA"}, {"ALPHA"}, {"KBBB"}});
  // Cleared so that the next drawing is the first to find both airports with the route not yet
  // entered. The test does not recalculate the plan itself.
  fd().route_entered = runtime::kFalse16;
  // Kept from a single drawing, because that drawing also sets the flag; reading the cell through
  // a second one would already give DIRECT.
  const auto first = draw();
  EXPECT_EQ(first[18], "-----");  // data 4L: both airports, route not yet entered
  EXPECT_TRUE(runtime::from_bool16(fd().route_entered));
  EXPECT_EQ(draw()[18], "DIRECT");
}

TEST_F(RtePage, TitleFlightNumberAndRunwayCells) {
  using testing::Column;
  cockpit.show_page(100);
  const std::pair<std::int16_t, const char*> titles[] = {{-1, "RTE"}, {0, "RTE"}, {1, "ACT RTE"}, {2, "MOD RTE"}};
  for (auto [status, title] : titles) {
    fd().route_status = status;
    EXPECT_EQ(cockpit.screen().title(), title) << status;
  }

  fd().flt_no = 0;
  fmc().perf.entry_flags.flt_no_entered = runtime::kTrue16;
  // The flag decides, not the value: flight number 0 shows as entered, and the same 0 shows dashes
  // once the flag is cleared.
  EXPECT_EQ(data(2, Column::Right), "0");
  fmc().perf.entry_flags.flt_no_entered = runtime::kFalse16;
  EXPECT_EQ(data(2, Column::Right), "- - - -");

  // The cases below need the runway list in memory: index 0 is 18 and index 1 is 36, so 2 is the
  // first index past the end.
  ASSERT_TRUE(load_departure_runways(fmc().navdb, fmc().navdb.airports[0].runway_position,
                                     fmc().navdb.airports[0].runway_count));
  struct Case {
    std::int16_t state, index;
    const char* shown;
  };
  // An index outside the loaded list shows the dashes.
  const Case runways[] = {{1, 1, "36"}, {2, 0, "18"}, {0, 1, "---"}, {1, 2, "---"}, {1, -1, "---"}};
  for (const Case& c : runways) {
    fd().dep_rwy_state = c.state;
    fd().dep_rwy_index = c.index;
    EXPECT_EQ(data(3, Column::Left), c.shown) << c.state << " " << c.index;
  }
}

TEST_F(RtePage, WhatOffersActivate) {
  struct Case {
    const char* what;
    bool armed, pos_init, perf_init, crz_altitude, pending, discontinuity;
    std::int16_t status;
    const char* want;
  };
  // Armed wins over everything else, even status 1 with no init done. Otherwise POS INIT comes
  // before PERF INIT, and after both an active route, a missing cruise altitude, a pending
  // activation or a discontinuity leaves the cell empty.
  const Case cases[] = {
      {"ready", false, true, true, true, false, false, -1, "ACTIVATE >"},
      {"modified", false, true, true, true, false, false, 2, "ACTIVATE >"},
      {"active", false, true, true, true, false, false, 1, ""},
      {"no cruise altitude", false, true, true, false, false, false, -1, ""},
      {"waiting for EXEC", false, true, true, true, true, false, -1, ""},
      {"a discontinuity", false, true, true, true, false, true, -1, ""},
      {"armed despite a discontinuity", true, true, true, true, false, true, -1, "ACTIVATE >"},
      {"POS INIT first", false, false, false, true, false, false, -1, "POS INIT >"},
      {"then PERF INIT", false, true, false, true, false, false, -1, "PERF INIT >"},
      {"armed before POS INIT", true, false, false, false, false, false, 1, "ACTIVATE >"},
  };
  for (const Case& c : cases) {
    write_plan(plan(), {{"KAAA"}, {"ALPHA"}, {"BRAVO"}, {"KBBB"}});
    // Set both ways in every case, so a break from the case before does not linger, and before the
    // recalculation, so that it works on the final links.
    plan().connected[1] = runtime::to_bool16(!c.discontinuity);
    recalc_flight_plan(fmc());
    fmc().route.activate_armed = c.armed;
    fd().pos_init_complete = runtime::to_bool16(c.pos_init);
    fd().perf_init_complete = runtime::to_bool16(c.perf_init);
    fmc().perf.entry_flags.crz_altitude_entered = runtime::to_bool16(c.crz_altitude);
    fmc().route.activation_pending = c.pending;
    fd().route_status = c.status;
    cockpit.show_page(100);
    EXPECT_EQ(data(6, testing::Column::Right), c.want) << c.what;
  }
}

TEST_F(RtePage, ADiscontinuityTurnsAPendingRouteExecDark) {
  write_plan(plan(), {{"KAAA"}, {"ALPHA"}, {"BRAVO"}, {"KBBB"}});
  recalc_flight_plan(fmc());
  complete_init();
  cockpit.show_page(100);
  // ACTIVATE lit EXEC.
  fmc().core.pages.pending_modifications |= PendingModifications::Route | PendingModifications::Hold;
  fmc().route.activation_pending = true;
  // A drawing of the unbroken route must leave EXEC lit, which ties the change further down to the
  // discontinuity.
  draw();
  EXPECT_TRUE(cockpit.exec_lit());
  EXPECT_TRUE(fmc().route.activation_pending);

  // No recalculation follows, so the drawing itself has to notice the break.
  plan().connected[2] = runtime::kFalse16;
  draw();
  EXPECT_FALSE(cockpit.exec_lit());
  EXPECT_FALSE(fmc().route.activation_pending);
  EXPECT_EQ(fmc().core.pages.pending_modifications, PendingModifications::Hold);  // only the route's bit
}

TEST_F(RtePage, EraseIsOfferedOnlyWhileTheFlagIsSet) {
  cockpit.show_page(100);
  EXPECT_EQ(data(6, testing::Column::Left), "");
  // The flag alone is enough: no route is entered here, and the page is not left and shown again.
  fmc().route.erase_offered = true;
  EXPECT_EQ(data(6, testing::Column::Left), "< ERASE");
}

}  // namespace
}  // namespace lunavex
