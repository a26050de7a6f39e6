// The LEGS point entry keys 1L-5L on the test cockpit: copying, direct-to from 1L, inserting
// database, latitude/longitude and FIX INFO points, deleting points and holds.
#include "fmc/lateral/legs_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fmc/core/kit/page.h"
#include "fmc/lateral/testing/lateral_cockpit.h"
#include "link/protocol.h"

namespace lunavex {
namespace {

using testing::Column;
using testing::LateralCockpit;

// KAAA ALPHA BRAVO CHARL DELTA KBBB, active at ALPHA, LEGS page 1 shown.
class LegsKeys : public ::testing::Test, public LateralCockpit {
 protected:
  LegsKeys() {
    enter_route("KAAA", {{"ALPHA"}, {"BRAVO"}, {"CHARL"}, {"DELTA"}}, "KBBB");
    cockpit.show_page(page::kLegsFirst);
    cockpit.screen().texts();  // the page as the pilot sees it before the first key
  }
  const std::string& pad() { return cockpit.scratchpad(); }
  void clear_queue() { fmc().core.link.queue_count = 0; }
  void add_hold(const std::string& fix, std::int16_t index) {
    HoldRecord& h = fmc().lateral.hold_table[static_cast<std::size_t>(fmc().lateral.hold_count++)];
    h.hold_fix_ident = fix;
    h.route_index = index;
    h.target_speed = 220;
    h.altitude = 15000 + 1000 * fmc().lateral.hold_count;
    fmc().perf.entry_flags.hold_exists = runtime::kTrue16;
    cockpit.screen().texts();
  }
};

TEST_F(LegsKeys, AnEmptyScratchpadCopiesTheRowsIdent) {
  cockpit.press("1L");
  EXPECT_EQ(pad(), "ALPHA");
  cockpit.set_scratchpad("");
  cockpit.press("5L");  // the end mark
  EXPECT_EQ(pad(), "");
  // In the RTE DATA view the keys only recalculate.
  fmc().perf.flight_data.legs_data_mode = 1;
  enter("DELETE", "2L");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "CHARL", "DELTA", "KBBB"}));
}

TEST_F(LegsKeys, DirectToFromOneLeftAndItsUndo) {
  const FlightPlanRecord before = plan();
  enter("CHARL", "1L");
  EXPECT_EQ(plan().current_point, 3);
  EXPECT_EQ(fmc().perf.entry_flags.legs_edit_state, 2);
  EXPECT_EQ(cockpit.screen().data(1, Column::Left), "CHARL");
  EXPECT_EQ(cockpit.screen().title(), "MOD RTE LEGS");
  EXPECT_TRUE(cockpit.exec_lit());
  EXPECT_EQ(cockpit.screen().data(6, Column::Left), "< ERASE");
  EXPECT_EQ(cockpit.screen().label(6, Column::Right), "INTC CRS");
  const float preset = plan().course[3] - testing::kFixtureVariation;
  EXPECT_NEAR(fmc().lateral.intc_course, preset, 1e-3);
  EXPECT_EQ(cockpit.queued(),
            (std::vector<std::string>{"CHNG current_point", "CHNG route_status", "FLTP ALL", "CHNG fltplan_change"}));
  EXPECT_EQ(pad(), "");

  clear_queue();
  enter("XYZZY", "1L");
  EXPECT_EQ(pad(), "DATA NOT FOUND");
  EXPECT_TRUE(plan().ident == before.ident);
  EXPECT_EQ(plan().current_point, 3) << "this press leaves the active point where it found it";
  EXPECT_EQ(fmc().perf.entry_flags.legs_edit_state, 0);
  EXPECT_EQ(cockpit.queued(), (std::vector<std::string>{"CHNG current_point"}));
  cockpit.press("CLR");
  EXPECT_EQ(pad(), "XYZZY");
}

TEST_F(LegsKeys, SeveralMatchesOpenTheSelectionList) {
  enter("ABC", "3L");
  ASSERT_EQ(cockpit.page(), 700);
  EXPECT_EQ(fmc().core.pages.selection_mode, "Waypoint");
  cockpit.press("1L");
  EXPECT_EQ(cockpit.page(), page::kLegsFirst);
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "ABC", "CHARL", "DELTA", "KBBB"}));
}

TEST_F(LegsKeys, LatLonEntriesDeletionsAndRefusals) {
  enter("N4727.5W12218.0", "2L");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "LTLN0", "BRAVO", "CHARL", "DELTA", "KBBB"}));
  EXPECT_EQ(pad(), "");
  // A point put into an active route is followed by a discontinuity: nothing to delete there.
  ASSERT_EQ(cockpit.screen().label(3, Column::Left), "THEN");
  std::vector<std::string> now = idents();
  enter("DELETE", "3L");
  EXPECT_EQ(pad(), "INVALID ENTRY");
  EXPECT_EQ(idents(), now);
  cockpit.set_scratchpad("");

  enter("DELETE", "4L");  // row 4: BRAVO
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "LTLN0", "CHARL", "DELTA", "KBBB"}));
  EXPECT_EQ(pad(), "");

  now = idents();
  int end_mark = 0;
  for (int row = 1; row <= 5 && end_mark == 0; ++row)
    if (cockpit.screen().data(row, Column::Left) == "-----") end_mark = row;
  ASSERT_NE(end_mark, 0);
  enter("DELETE", std::to_string(end_mark) + "L");  // the end mark
  EXPECT_EQ(pad(), "INVALID ENTRY");
  EXPECT_EQ(idents(), now);
  cockpit.set_scratchpad("");
  enter("ABCDEFGHIJKLMNOP", "1L");  // 16 characters: no lat/lon, and the search refuses it
  EXPECT_EQ(pad(), "");
  EXPECT_EQ(idents(), now);
}

// The rows of the page after the end mark are blank: whatever is typed beside them is refused
// and the plan and its active point stay.
TEST_F(LegsKeys, NothingGoesInBesideTheBlankRowsPastTheEndMark) {
  fmc().lateral.fix_copy_text = "ALPHA050/10";
  const FlightPlanRecord before = plan();
  for (const char* entry : {"ECHOO", "ABC", "N0130.0W00010.0", "ALPHA050/10", "DELTA"}) {
    for (const char* key : {"1L", "2L", "3L", "4L", "5L"}) {
      cockpit.show_page(page::kLegsFirst + 1);  // legs rows 6 to 10; row 5 holds the end mark
      cockpit.set_scratchpad("");
      enter(entry, key);
      EXPECT_EQ(pad(), "INVALID ENTRY") << entry << " " << key;
      EXPECT_TRUE(plan().ident == before.ident) << entry << " " << key;
      EXPECT_EQ(plan().current_point, before.current_point) << entry << " " << key;
    }
  }
  EXPECT_EQ(fmc().lateral.user_waypoint_count, 0);
  // Beside the end mark itself a point still goes in before the destination.
  cockpit.show_page(page::kLegsFirst);
  cockpit.set_scratchpad("");
  enter("ECHOO", "5L");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "CHARL", "DELTA", "ECHOO", "KBBB"}));
}

TEST_F(LegsKeys, DeleteBesideHoldRowsBySlot) {
  add_hold("BRAVO", 2);
  add_hold("BRAVO", 2);
  ASSERT_EQ(cockpit.screen().label(3, Column::Left), "HOLD AT");
  ASSERT_EQ(cockpit.screen().label(4, Column::Left), "HOLD AT");
  clear_queue();
  enter("DELETE", "4L");  // the second hold on BRAVO
  EXPECT_EQ(holds(), (std::vector<std::string>{"BRAVO@2"}));
  EXPECT_EQ(fmc().lateral.hold_table[0].altitude, 16000) << "the first hold stays";
  EXPECT_EQ(idents().size(), 6u) << "the point stays";
  EXPECT_EQ(cockpit.queued(), (std::vector<std::string>{"FLTP num_hold_pt", "FLTP hold_pt", "CHNG fltplan_change"}));
  EXPECT_EQ(fmc().core.link.staging.change.fltplan_change, fmlink::kChangedByFmc);
  EXPECT_EQ(pad(), "");

  // The hold being flown is protected on 1L and 2L, not on 3L to 5L.
  fmc().lateral.hold_table[0].active = runtime::kTrue16;
  incoming().fltplan.cur_hold = 0;
  incoming().change.hold_status = fmlink::hold_captured;
  plan().current_point = 2;  // BRAVO active: its hold on row 2
  ASSERT_EQ(cockpit.screen().label(2, Column::Left), "HOLD AT");
  enter("DELETE", "2L");
  EXPECT_EQ(pad(), "INVALID ENTRY");
  EXPECT_EQ(holds(), (std::vector<std::string>{"BRAVO@2"}));
  plan().current_point = 1;
  ASSERT_EQ(cockpit.screen().label(3, Column::Left), "HOLD AT");
  cockpit.set_scratchpad("");
  enter("DELETE", "3L");
  EXPECT_TRUE(holds().empty());
  EXPECT_FALSE(runtime::from_bool16(fmc().perf.entry_flags.hold_exists));
}

TEST_F(LegsKeys, FixInfoPointsBecomeUserWaypoints) {
  fmc().lateral.fix_info.ref_ident = "ABC";
  fmc().lateral.fix_info.line_lat[0] = 1.1f;
  fmc().lateral.fix_info.line_lon[0] = 0.3f;
  fmc().lateral.fix_copy_text = "ABC090/25";
  fmc().lateral.fix_copy_line = 0;
  enter("ABC090/25", "3L");
  enter("ABC090/25", "3L");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "ABC02", "ABC01", "CHARL", "DELTA", "KBBB"}));
  EXPECT_EQ(fmc().lateral.user_waypoint_count, 2);
  EXPECT_FLOAT_EQ(plan().latitude[4], 1.1f);

  fmc().lateral.fix_info.ref_ident = "ECHOO";
  fmc().lateral.fix_copy_text = "ECHOO270/10";
  fmc().lateral.fix_copy_line = 3;
  fmc().lateral.fix_info.abeam_lat = 1.4f;
  enter("ECHOO270/10", "2L");
  EXPECT_EQ(plan().ident[2].trimmed(), "ECHOO01");
  EXPECT_FLOAT_EQ(plan().latitude[2], 1.4f);

  // A full user waypoint table: refused, no waypoint made.
  fmc().lateral.user_waypoint_count = static_cast<std::int16_t>(kUserWaypoints - 1);
  const std::vector<std::string> now = idents();
  enter("ECHOO270/10", "2L");
  EXPECT_EQ(pad(), "INVALID ENTRY");
  EXPECT_EQ(idents(), now);
  EXPECT_EQ(fmc().lateral.user_waypoint_count, kUserWaypoints - 1);
}

}  // namespace
}  // namespace lunavex
