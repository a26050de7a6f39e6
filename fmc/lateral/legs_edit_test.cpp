// The LEGS 6L and 6R keys on the test cockpit: DIRECT TO and ERASE, INTC LEG TO and INTC CRS,
// HOLD AT, map STEP, the RTE DATA view and the way to POS INIT and PERF INIT.
#include "fmc/lateral/legs_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fmc/core/kit/page.h"
#include "fmc/lateral/testing/lateral_cockpit.h"
#include "link/protocol.h"

namespace lunavex {
namespace {

using testing::Column;
using testing::LateralCockpit;

// Five NUL characters, the same text the page code draws as empty entry boxes. The count
// constructor is needed: a literal passed as a C string would end at its first NUL and compare as
// an empty string.
const std::string kBoxes(5, '\0');
constexpr double kRad = 3.14159265358979323846 / 180;

// Haversine distance, with one minute of arc taken as one nautical mile: the central angle in
// degrees times 60. It is worked out apart from the navigation code, so a mistake there cannot
// hide in the expected value.
double nm_apart(double lat1, double lon1, double lat2, double lon2) {
  const double dlat = (lat2 - lat1) * kRad, dlon = (lon2 - lon1) * kRad;
  const double h = std::pow(std::sin(dlat / 2), 2) + std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::pow(std::sin(dlon / 2), 2);
  return 2 * std::asin(std::sqrt(h)) / kRad * 60;
}

// Initial great-circle course in degrees true. atan2 gives -180 to 180; adding 360 before fmod
// brings that into 0 to under 360, so -90 becomes 270.
double course_to(double lat1, double lon1, double lat2, double lon2) {
  const double dlon = (lon2 - lon1) * kRad, a = lat1 * kRad, b = lat2 * kRad;
  const double c = std::atan2(std::sin(dlon) * std::cos(b), std::cos(a) * std::sin(b) - std::sin(a) * std::cos(b) * std::cos(dlon));
  return std::fmod(c / kRad + 360, 360);
}

// The lateral fixture with PAPA and TANGO on the meridian 0.6667 E: the leg PAPA - TANGO runs
// due north.
std::string navdata() {
  // PAPA and TANGO share one longitude, so an eastbound track crosses their leg at 0.6667 E and
  // the expected intercept point can be read off the aircraft's latitude.
  return std::string(testing::kLateralData) + "FIX  PAPA 0.5 0.6667\nFIX  TANGO 1.0 0.6667\n";
}

// KAAA ALPHA PAPA TANGO DELTA KBBB, active at ALPHA, LEGS page 1 shown, the gauge module linked.
class LegsEdit : public ::testing::Test, public LateralCockpit {
 protected:
  // The last call draws the page, which rebuilds the legs list. The line keys read rows from that
  // list and not from the plan, so a key pressed without a drawing would work on stale rows.
  LegsEdit() : LateralCockpit(navdata()) {
    enter_route("KAAA", {{"ALPHA"}, {"PAPA"}, {"TANGO"}, {"DELTA"}}, "KBBB");
    set_linked(true);
    aircraft(0, 0, 90);
    cockpit.show_page(page::kLegsFirst);
    cockpit.screen().texts();
  }
  // Sets all that the intercept geometry takes from the aircraft: its position and its true, not
  // magnetic, heading.
  void aircraft(float lat, float lon, float heading) {
    set_aircraft(lat, lon);
    fmc().core.link.sim_state.true_heading = heading;
  }
  const std::string& pad() { return cockpit.scratchpad(); }
  // 0 is no edit, 1 the DIRECT TO and INTC LEG prompts, 2 an open direct-to, 3 an intercept made.
  std::int16_t state() { return fmc().perf.entry_flags.legs_edit_state; }
  void clear_queue() { fmc().core.link.queue_count = 0; }
  std::vector<int> to_flags() {
    std::vector<int> out;
    // The destination is a point of the plan too, so the loop includes dest_index.
    for (int i = 0; i <= plan().dest_index; ++i) out.push_back(plan().to_flag[static_cast<std::size_t>(i)]);
    return out;
  }
  // DIR INTC, then the entry on the key.
  void intercept(const std::string& entry, const std::string& key) {
    cockpit.press("DIRINIT");
    // A fatal assertion leaves only this helper, not the calling test. State 1 is reached only
    // when no edit was open before: DIR INTC pressed during an edit ends it instead.
    ASSERT_EQ(state(), 1);
    enter(entry, key);
  }
};

TEST_F(LegsEdit, DirectToFromSixLeftAndErase) {
  cockpit.press("DIRINIT");
  EXPECT_EQ(cockpit.screen().label(6, Column::Left), "DIRECT TO");
  EXPECT_EQ(cockpit.screen().data(6, Column::Left), kBoxes);
  EXPECT_EQ(cockpit.screen().label(6, Column::Right), "INTC LEG");
  const FlightPlanRecord before = plan();
  // 6L returns on an empty entry before it takes the backup or changes the state, so the prompt
  // stays open.
  cockpit.press("6L");  // nothing typed
  EXPECT_EQ(state(), 1);
  EXPECT_EQ(plan().current_point, 1);

  // 6L copies the plan to legs_backup, turns to the first page and runs 1L with the entry still in
  // the scratchpad. TANGO is point 3, counted from KAAA as 0.
  enter("TANGO", "6L");
  EXPECT_EQ(cockpit.page(), page::kLegsFirst);
  EXPECT_EQ(state(), 2);
  EXPECT_EQ(plan().current_point, 3);
  EXPECT_TRUE(fmc().route.legs_backup.ident == before.ident);
  EXPECT_EQ(fmc().route.legs_backup.current_point, 1);
  EXPECT_EQ(cockpit.screen().data(6, Column::Left), "< ERASE");
  // Kept for the end of the ERASE check: ERASE restores the plan and its active point, but the
  // route stays modified and EXEC stays as it was.
  const std::uint8_t exec_bit = fmc().core.pages.pending_modifications & PendingModifications::Route;
  const std::int16_t status = fmc().perf.flight_data.route_status;
  ASSERT_EQ(status, 2) << "the direct-to modified the active route";

  clear_queue();
  cockpit.press("6L");
  EXPECT_TRUE(plan().ident == before.ident);
  EXPECT_EQ(plan().current_point, 1);
  EXPECT_EQ(state(), 0);
  // The gauge module is told only the old active point, which 1L saved when the direct-to was
  // entered.
  EXPECT_EQ(cockpit.queued(), (std::vector<std::string>{"CHNG current_point"}));
  EXPECT_EQ(fmc().core.link.staging.change.current_point, 1);
  EXPECT_TRUE(fmc().core.cycle.point_set_by_fmc);
  EXPECT_EQ(fmc().perf.flight_data.route_status, status);
  EXPECT_EQ(fmc().core.pages.pending_modifications & PendingModifications::Route, exec_bit);

  // DELETE through DIRECT TO: the edit opens and 1L deletes its row's point.
  cockpit.press("DIRINIT");
  // 1L takes DELETE as a deletion beside row 1, so ALPHA goes. The deletion also sets the edit
  // state to 0, which takes the ERASE prompt away although the backup was made.
  enter("DELETE", "6L");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "PAPA", "TANGO", "DELTA", "KBBB"}));
  EXPECT_TRUE(fmc().route.legs_backup.ident == before.ident) << "the backup was taken";
  EXPECT_EQ(state(), 0);
}

TEST_F(LegsEdit, InterceptLegTo) {
  // Heading 090 along the equator crosses the leg PAPA - TANGO at 0N 0.6667E, 60 NM before TANGO.
  clear_queue();
  // The inbound course to TANGO is 0, so its reverse, 180, is drawn back from TANGO and crossed
  // with the aircraft's track. The crossing counts because it is within 500 NM and the course from
  // it to TANGO is within 3 degrees of 0.
  intercept("TANGO", "6R");
  EXPECT_EQ(pad(), "");
  EXPECT_EQ(state(), 3);
  ASSERT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "PAPA", "*INTC", "TANGO", "DELTA", "KBBB"}));
  EXPECT_LT(nm_apart(plan().latitude[3], plan().longitude[3], 0, 0.6667), 0.01);
  EXPECT_EQ(plan().current_point, 3);
  EXPECT_EQ(to_flags(), (std::vector<int>{0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(fmc().perf.flight_data.route_status, 2);
  const std::vector<std::string> queued = cockpit.queued();
  // Gives the position of the entry's first appearance, or the queue's size when it is absent. The
  // assertion below proves the last message is there; the two comparisons after it then prove the
  // earlier ones are too, in the order active point, plan data, change notice.
  const auto first = [&](const std::string& entry) { return std::find(queued.begin(), queued.end(), entry) - queued.begin(); };
  ASSERT_LT(first("CHNG fltplan_change"), static_cast<long>(queued.size()));
  EXPECT_LT(first("CHNG current_point"), first("FLTP ALL"));
  EXPECT_LT(first("FLTP ALL"), first("CHNG fltplan_change"));
  EXPECT_EQ(cockpit.screen().data(1, Column::Left), "(INTC)");

  // Again from further north: still one intercept point, now at the new crossing.
  cockpit.press("DIRINIT");  // ends the edit
  aircraft(0.2f, 0, 90);
  intercept("TANGO", "6R");
  const std::vector<std::string> now = idents();
  EXPECT_EQ(std::count(now.begin(), now.end(), "*INTC"), 1);
  // The index is taken from the active point, as the second intercept also makes its *INTC the
  // active point.
  const std::int16_t intc = plan().current_point;
  EXPECT_EQ(plan().ident[static_cast<std::size_t>(intc)].trimmed(), "*INTC");
  EXPECT_LT(nm_apart(plan().latitude[static_cast<std::size_t>(intc)], plan().longitude[static_cast<std::size_t>(intc)], 0.2, 0.6667), 0.05);
}

TEST_F(LegsEdit, InterceptLegToRefusals) {
  const struct {
    const char* what;
    float lat, lon, heading;
    const char* pad;
    std::int16_t state;
  } cases[] = {
      {"heading away", 0, 0, 270, "NOT ON INTERCEPT HEADING", 0},
      {"parallel to the leg", 0, 0, 0, "NOT ON INTERCEPT HEADING", 0},
      {"crossing beyond the point", 2, 0, 90, "NOT ON INTERCEPT HEADING", 0},
      {"crossing more than 500 NM away", -10, 0, 90, "TANGO", 1},
  };
  const std::vector<std::string> before = idents();
  for (const auto& c : cases) {
    aircraft(c.lat, c.lon, c.heading);
    fmc().perf.entry_flags.legs_edit_state = 0;
    cockpit.set_scratchpad("");
    intercept("TANGO", "6R");
    EXPECT_EQ(pad(), c.pad) << c.what;
    EXPECT_EQ(state(), c.state) << c.what;
    // The crossing is checked before 1L runs, so a refusal comes before anything is inserted.
    EXPECT_EQ(idents(), before) << c.what;
    EXPECT_EQ(plan().current_point, 1) << c.what;
  }
  // The 500 NM case left the edit at state 1, and DIR INTC would then close it instead of opening
  // it.
  fmc().perf.entry_flags.legs_edit_state = 0;
  cockpit.set_scratchpad("");
  set_linked(false);
  intercept("TANGO", "6R");
  EXPECT_EQ(pad(), "NOT CONTACTED TO FLTSIM");
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(idents(), before);
}

TEST_F(LegsEdit, EraseAfterAnInterceptPutsTheHoldBackOnItsFix) {
  fmc().lateral.hold_table[0].hold_fix_ident = "DELTA";
  // DELTA is point 4 here. The intercept point inserted before TANGO moves it to 5, and the hold
  // must move along.
  fmc().lateral.hold_table[0].route_index = 4;
  fmc().lateral.hold_count = 1;
  intercept("TANGO", "6R");
  ASSERT_EQ(idents()[5], "DELTA");
  ASSERT_EQ(holds(), (std::vector<std::string>{"DELTA@5"}));
  // The backup holds the plan but not the hold table. ERASE therefore has to match the holds to
  // their fixes again; otherwise this one would keep index 5, which is KBBB in the restored plan.
  cockpit.press("6L");
  EXPECT_EQ(idents()[4], "DELTA");
  EXPECT_EQ(holds(), (std::vector<std::string>{"DELTA@4"}));
  EXPECT_EQ(cockpit.screen().label(5, Column::Left), "HOLD AT") << "the hold row follows DELTA";
}

TEST_F(LegsEdit, InterceptCourse) {
  // A direct-to TANGO, then INTC CRS 090: the track into TANGO is 095.5 true (variation 5.5 E);
  // heading north from 0.9N 0.3E crosses it west of TANGO.
  enter("TANGO", "1L");
  ASSERT_EQ(state(), 2);
  aircraft(0.9f, 0.3f, 0);
  // 6R has no ident to work with: the target is the last entry 1L stored, here TANGO from the
  // direct-to.
  enter("090", "6R");
  EXPECT_EQ(state(), 3);
  EXPECT_EQ(pad(), "");
  // An entered course is stored plus 1000, which tells it from a preset one. The page takes the
  // 1000 off again and draws an entered course in the large font, a preset one in the small.
  EXPECT_FLOAT_EQ(fmc().lateral.intc_course, 1090);
  ASSERT_EQ(idents(), (std::vector<std::string>{"KAAA", "ALPHA", "PAPA", "*INTC", "TANGO", "DELTA", "KBBB"}));
  EXPECT_NEAR(course_to(plan().latitude[3], plan().longitude[3], plan().latitude[4], plan().longitude[4]),
              90 + testing::kFixtureVariation, 0.1);
  EXPECT_NEAR(plan().longitude[3], 0.3, 0.001);
  const auto shown = cockpit.screen().data_text(6, Column::Right);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->text, "090 >");
  EXPECT_TRUE(shown->large);

  // With nothing typed the course shown is entered again, from where the aircraft is now.
  aircraft(0.9f, 0.2f, 0);
  // The stored 1090 is reduced to 90 before it is entered again, so it ends as 1090 and not 2090.
  // TANGO is still the target because the first intercept ran 1L with TANGO in the scratchpad.
  cockpit.press("6R");
  EXPECT_EQ(state(), 3);
  EXPECT_FLOAT_EQ(fmc().lateral.intc_course, 1090);
  const std::vector<std::string> again = idents();
  EXPECT_EQ(std::count(again.begin(), again.end(), "*INTC"), 1);
  EXPECT_NEAR(plan().longitude[static_cast<std::size_t>(plan().current_point)], 0.2, 0.001);

  // Refusals change nothing.
  const std::vector<std::string> now = idents();
  const float lon_now = plan().longitude[static_cast<std::size_t>(plan().current_point)];
  // Below 0, above 360 and not a number: each is refused before the target or the crossing is
  // looked at.
  for (const char* course : {"-10", "400", "ABC"}) {
    cockpit.set_scratchpad("");
    enter(course, "6R");
    EXPECT_EQ(pad(), "INVALID ENTRY") << course;
    EXPECT_EQ(fmc().lateral.intc_course, 1090) << course;
  }
  cockpit.set_scratchpad("");
  set_linked(false);
  // 120 is in range, so the refusal comes from the missing link.
  enter("120", "6R");
  EXPECT_EQ(pad(), "NOT ON INTERCEPT HEADING");
  set_linked(true);
  // 1L with nothing typed copies the row: the edit's target is then no point of the plan.
  cockpit.set_scratchpad("");
  // 1L stores its entry as the edit's target before it checks for an empty one, so this press
  // replaces TANGO with an empty target.
  cockpit.press("1L");
  cockpit.set_scratchpad("");
  enter("120", "6R");
  EXPECT_EQ(pad(), "NOT ON INTERCEPT HEADING");
  EXPECT_EQ(idents(), now);
  EXPECT_EQ(plan().longitude[static_cast<std::size_t>(plan().current_point)], lon_now);
  EXPECT_EQ(fmc().lateral.intc_course, 1090);
}

// HOLD AT with the gross weight and the cruise altitude entered.
class HoldAt : public LegsEdit {
 protected:
  HoldAt() {
    auto& flags = fmc().perf.entry_flags;
    flags.gw_entered = runtime::kTrue16;
    flags.crz_altitude_entered = runtime::kTrue16;
    fmc().perf.flight_data.gw = 140;
    fmc().perf.flight_data.crz_altitude = 35000;
    // The speed is 220 only for a weight of 140, so a 220 KT hold also shows that the entered
    // gross weight reached the model.
    fmc().perf.models.holding_speed = [](std::int32_t, float weight) { return weight == 140 ? 220.0f : 0.0f; };
    // The altitudes lie around two limits: halves of a thousand for the rounding of the hold
    // altitude, and 14000 for the leg time.
    enter_route("KAAA", {{"ALPHA", 12500, 0, "T"}, {"PAPA", 13500, 0, "T"}, {"TANGO", 14000, 0, "T"}, {"DELTA", 14001, 0, "T"}},
                "KBBB");
    cockpit.screen().texts();
  }
  void hold_key() {
    cockpit.set_scratchpad("");
    cockpit.press("HOLD");
    // Without this flag 6L would ignore the fix typed next.
    ASSERT_TRUE(runtime::from_bool16(fmc().perf.entry_flags.hold_at_pending));
  }
};

TEST_F(HoldAt, TheHoldOfEachAltitude) {
  const struct {
    const char* fix;
    std::int32_t altitude;
    // Halves round to the even thousand: 12500 gives 12000 and 13500 gives 14000. The leg time
    // follows the point's own altitude, not the rounded one, so DELTA at 14001 gets 90 seconds
    // although its hold is at 14000.
    const char* leg_time;
  } cases[] = {{"ALPHA", 12000, "1.0 MIN"}, {"PAPA", 14000, "1.0 MIN"}, {"TANGO", 14000, "1.0 MIN"}, {"DELTA", 14000, "1.5 MIN"}};
  for (const auto& c : cases) {
    // A new hold goes in slot hold_count and opens that slot's page, so the count must return to 0
    // for slot 0 and the first HOLD page to be the ones checked.
    fmc().lateral.hold_count = 0;
    fmc().perf.entry_flags.hold_exists = runtime::kFalse16;
    cockpit.show_page(page::kLegsFirst);
    hold_key();
    EXPECT_EQ(cockpit.screen().label(6, Column::Centre), "HOLD AT") << c.fix;
    enter(c.fix, "6L");
    EXPECT_EQ(cockpit.page(), page::kHoldFirst) << c.fix;
    EXPECT_EQ(cockpit.screen().title(), "MOD RTE HOLD") << c.fix;
    EXPECT_TRUE(cockpit.exec_lit()) << c.fix;
    EXPECT_EQ(cockpit.screen().data(1, Column::Left), c.fix);
    EXPECT_EQ(cockpit.screen().data(4, Column::Left), c.leg_time) << c.fix;
    EXPECT_EQ(cockpit.screen().data(1, Column::Right), "220 KT") << c.fix;
    const HoldRecord& h = fmc().lateral.hold_table[0];
    EXPECT_EQ(h.altitude, c.altitude) << c.fix;
    EXPECT_EQ(h.turn_dir.trimmed(), "R");
    EXPECT_FALSE(runtime::from_bool16(fmc().perf.entry_flags.hold_at_pending));
    EXPECT_EQ(pad(), "");
  }
}

TEST_F(HoldAt, TheLegDistanceInCalmAirAndInAHeadWind) {
  const auto& h = fmc().lateral.hold_table[0];
  // 220 kt at 12000 ft is 220 x (1 + 0.01072 x 12 + 0.000256 x 144) = 256.41 kt true.
  const double tas = 220 * (1 + 0.01072 * 12 + 0.000256 * 144);
  hold_key();
  enter("ALPHA", "6L");
  // One minute at 256.41 kt is about 4.27 NM. The 12000 ft is the hold's rounded altitude, not
  // ALPHA's 12500.
  EXPECT_NEAR(h.leg_distance, tas * 60 / 3600, 0.001);
  EXPECT_NEAR(h.inbound_course, plan().course[1] - testing::kFixtureVariation, 1e-4);

  // 40 kt straight down the next leg: the outbound leg is flown 40 kt slower.
  fmc().lateral.hold_count = 0;
  fmc().perf.entry_flags.hold_exists = runtime::kFalse16;
  plan().wind_speed[1] = 40;
  // ALPHA is point 1, so course[2] is the leg leaving it, which the hold takes as its outbound
  // direction. The leg shrinks to about 3.61 NM.
  plan().wind_direction[1] = plan().course[2];
  cockpit.show_page(page::kLegsFirst);
  hold_key();
  enter("ALPHA", "6L");
  EXPECT_NEAR(h.leg_distance, (tas - 40) * 60 / 3600, 0.001);
}

TEST_F(HoldAt, RefusalsAndEntriesThatDoNothing) {
  hold_key();
  // The search stops before the destination. An ident it does not find only clears the scratchpad,
  // and HOLD AT stays pending.
  enter("KBBB", "6L");  // the destination carries no hold
  EXPECT_EQ(pad(), "");
  EXPECT_EQ(fmc().lateral.hold_count, 0);
  EXPECT_EQ(cockpit.page(), page::kLegsFirst);
  EXPECT_EQ(cockpit.screen().label(6, Column::Centre), "HOLD AT");

  fmc().perf.flight_data.legs_data_mode = 1;
  enter("ALPHA", "6L");
  // In the RTE DATA view 6L does not reach HOLD AT, so the entry stays typed.
  EXPECT_EQ(pad(), "ALPHA");
  EXPECT_EQ(fmc().lateral.hold_count, 0);
  fmc().perf.flight_data.legs_data_mode = 0;

  fmc().lateral.hold_count = 5;
  // ALPHA is still in the scratchpad, so the fix is found and the refusal comes from the full
  // table: slots run from 0 to 4.
  enter("", "6L");
  EXPECT_EQ(pad(), "INVALID ENTRY");
  EXPECT_EQ(fmc().lateral.hold_count, 5);
}

TEST_F(LegsEdit, SixRightPromptsAndTheDataView) {
  auto& data = fmc().perf.flight_data;
  EXPECT_EQ(cockpit.screen().data(6, Column::Right), "POS INIT >");
  cockpit.press("6R");
  EXPECT_EQ(cockpit.page(), page::kPosInit);
  // The prompts have an order: POS INIT hides PERF INIT, and both hide the DATA and LEGS toggle.
  data.pos_init_complete = runtime::kTrue16;
  cockpit.show_page(page::kLegsFirst);
  EXPECT_EQ(cockpit.screen().data(6, Column::Right), "PERF INIT >");
  cockpit.press("6R");
  EXPECT_EQ(cockpit.page(), page::kPerfInit);
  data.perf_init_complete = runtime::kTrue16;
  cockpit.show_page(page::kLegsFirst);
  cockpit.press("6R");
  EXPECT_EQ(data.legs_data_mode, 1);
  EXPECT_EQ(cockpit.screen().data(6, Column::Right), "LEGS >");
  cockpit.press("6R");
  EXPECT_EQ(data.legs_data_mode, 0);

  // A discontinuity stops the toggle.
  plan().connected[2] = runtime::kFalse16;
  // 6R looks for a gap in the legs list, so the changed plan must be drawn before the key can see
  // it.
  cockpit.screen().texts();
  cockpit.press("6R");
  EXPECT_EQ(data.legs_data_mode, 0);
  EXPECT_EQ(cockpit.page(), page::kLegsFirst);
}

TEST_F(LegsEdit, StepMovesTheMapCentre) {
  fmc().lateral.map_plan_mode = true;
  auto& step = fmc().perf.flight_data.legs_step_index;
  const struct {
    std::int16_t from, to;
    const char* ident;
    // The destination is point 5, so 4 wraps to 1 instead of reaching it, and an index left beyond
    // the route, like 9, returns to 1 as well.
    std::int32_t point;
  } cases[] = {{0, 1, "ALPHA", 1}, {1, 2, "PAPA", 2}, {3, 4, "DELTA", 4}, {4, 1, "ALPHA", 1}, {9, 1, "ALPHA", 1}};
  for (const auto& c : cases) {
    step = c.from;
    clear_queue();
    cockpit.press("6R");
    EXPECT_EQ(step, c.to) << c.from;
    // The map point goes out before the change notice that announces it.
    EXPECT_EQ(cockpit.queued(), (std::vector<std::string>{"PANL MapCtrPoint", "CHNG panel_change"})) << c.from;
    EXPECT_EQ(fmc().core.link.staging.panel.MapCtrPoint, c.point) << c.from;
    EXPECT_EQ(fmc().core.link.staging.change.panel_change, 2) << c.from;
  }
  // "<CTR>" stands on the row of the step.
  step = 2;
  EXPECT_EQ(cockpit.screen().data(2, Column::Centre), "<CTR>");
  EXPECT_EQ(cockpit.screen().data(6, Column::Right), "STEP >");

  // A discontinuity stops the step.
  plan().connected[2] = runtime::kFalse16;
  cockpit.screen().texts();
  clear_queue();
  cockpit.press("6R");
  // With a gap in the list 6R passes over STEP to the prompts after it, so neither the index nor
  // the gauge module's map changes.
  EXPECT_EQ(step, 2);
  EXPECT_TRUE(cockpit.queued().empty());
}

}  // namespace
}  // namespace lunavex
