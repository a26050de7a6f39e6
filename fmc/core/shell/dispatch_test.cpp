// Line-select, PREV/NEXT and EXEC, driven by keys pressed on the CDU.
#include "fmc/core/shell/dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fmc/core/shell/page_dispatch.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/program_folder.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/search.h"
#include "testkit/testkit.h"

namespace lunavex {
namespace {

using testing::Cockpit;
using Strings = std::vector<std::string>;

// A row whose two pages agree checks that the key leaves the page alone, as 6L does on page 30.
// Each row gets a fresh cockpit, so nothing set by one key can help the next.
TEST(LineSelect, PromptsLeadToTheirPages) {
  struct Case {
    PageId from;
    const char* key;
    PageId to;
  };
  const Case cases[] = {
      {0, "1L", 10},    {0, "2L", 20},    {0, "3L", 40},    {0, "4L", 60},  {0, "5L", 80}, {0, "6L", 0},
      {0, "1R", 0},     {10, "6L", 0},    {10, "6R", 20},   {20, "6L", 0},  {20, "6R", 100},
      {40, "6L", 0},    {40, "6R", 60},   {50, "6L", 0},    {60, "4L", 20}, {60, "5L", 40},
      {60, "6L", 0},    {60, "4R", 100},  {80, "6L", 0},    {450, "6R", 100}, {520, "6R", 100},
      {800, "6L", 100}, {30, "6L", 30},   {600, "1L", 600}, {1601, "6L", 1601}, {610, "6R", 610},
      {901, "1L", 901}, {1200, "6R", 1200},
  };
  for (const auto& k : cases) {
    Cockpit c;
    c.fmc().route.flight_plan.dest.ident = "EHAM";  // APPROACH REF needs a destination
    c.show_page(k.from);
    c.press(k.key);
    EXPECT_EQ(c.page(), k.to) << k.from << " " << k.key;
  }
}

TEST(LineSelect, OnlyExactKeyTextsAct) {
  Cockpit c;
  // The texts fail for different reasons: "1 L", "1LL", "Prev" and the empty text by their length,
  // "7L", "0R" and "L1" by the first character, "1l" by its small letter. Page 0 is a telling
  // start because a valid 1L there would lead to page 10.
  for (const char* key : {"1l", "1 L", "1LL", "7L", "0R", "L1", "", "Prev"}) {
    c.show_page(0);
    handle_line_select_key(c.fmc(), key);
    EXPECT_EQ(c.page(), 0) << key;
  }
}

TEST(LineSelect, TakeoffRefToDeparturesNeedsBothAirports) {
  Cockpit c;
  c.show_page(60);
  // Typed text is put in first to show that the message does not destroy it: the message takes the
  // scratchpad and "ABC" moves to saved_scratchpad. The key goes on to page 100 although it was
  // refused.
  c.type("ABC");
  c.press("5R");  // origin still four zero bytes
  EXPECT_EQ(c.scratchpad(), "AIRPORTS NOT SET");
  EXPECT_EQ(c.fmc().core.pages.saved_scratchpad, "ABC");
  EXPECT_EQ(c.page(), 100);

  c.show_page(60);
  c.fmc().route.flight_plan.origin.ident = "EGLL";
  // Four blanks count as no airport, just as four zero bytes do, so one airport set is not enough.
  c.fmc().route.flight_plan.dest.ident = "    ";
  c.press("5R");
  EXPECT_EQ(c.scratchpad(), "AIRPORTS NOT SET");
  EXPECT_EQ(c.page(), 100);
}

TEST(LineSelect, DepArrIndexRejectsWhatIsNotThere) {
  Cockpit c;
  c.fmc().route.flight_plan.origin.ident = "EGLL";  // the page shows only with both airports
  c.fmc().route.flight_plan.dest.ident = "EHAM";
  c.show_page(300);
  c.press("1R");
  EXPECT_EQ(c.scratchpad(), "KEY FUNCTION INOP");
  EXPECT_EQ(c.page(), 300);
  // CLR takes the first message away, so 1L starts without a message in the scratchpad.
  c.press("CLR");
  c.fmc().route.flight_plan.origin.ident = "ZZZZ";  // no such airport
  c.press("1L");
  EXPECT_EQ(c.scratchpad(), "NOT IN DATABASE");
  EXPECT_EQ(c.page(), 300);
}

TEST(LineSelect, ImportExportKeys) {
  Cockpit c;
  c.show_page(800);
  c.press("1L");
  EXPECT_EQ(c.page(), 700);
  // Page 700 serves more than one list: the gate key of POS INIT opens it too, with the mode
  // "Gatrix". The page number alone would therefore not show that the right list was asked for.
  EXPECT_EQ(c.fmc().core.pages.selection_mode, "FS2000");
  c.show_page(800);
  c.press("6R");
  EXPECT_EQ(c.page(), 100);
}

TEST(LineSelect, PosInitGateKeyUsesAPickedGateOnceThenOpensTheGateList) {
  Cockpit c;
  auto& data = c.fmc().perf.flight_data;
  c.show_page(20);
  c.press("3L");  // no gate picked, no REF AIRPORT: nothing
  EXPECT_EQ(c.page(), 20);

  // KSEA with a gate file that lists no gate.
  testkit::TempFolder sim_root;
  // The file exists but is empty, so the airport is known to have a gate file while no gate can be
  // read from it. The temporary folder must outlive the key presses that look into it.
  testkit::write_file(sim_root.path() / "Gatrix" / "Positions" / "KSEA.pf2", "");
  c.fmc().core.config.sim_root = sim_root.path();
  data.ref_airport = "KSEA";
  c.fmc().perf.entry_flags.ref_airport_entered = runtime::kTrue16;
  // The flag is worded the other way round: false means a gate is picked. The first press uses the
  // pick up, sets the flag back to true and stays on the page; only the second press opens the
  // list.
  data.gate_not_chosen = runtime::kFalse16;  // a gate was picked from the list
  c.press("3L");
  EXPECT_EQ(c.page(), 20);
  EXPECT_NE(data.gate_not_chosen, 0);

  c.press("3L");
  EXPECT_EQ(c.page(), 700);
  EXPECT_EQ(c.fmc().core.pages.selection_mode, "Gatrix");
}

TEST(LineSelect, PosInitGateKeyJumpsOnlyToAGateWithinTenMiles) {
  // The rows lie on both sides of the ten-mile limit, close enough to catch a wrong limit or a
  // wrong unit; exactly ten is left untested.
  const std::pair<double, bool> cases[] = {{0.0, true}, {9.9, true}, {10.2, false}, {200.0, false}};
  for (auto [miles, jumps] : cases) {
    Cockpit c;
    auto& data = c.fmc().perf.flight_data;
    data.gate_lat = 51.47f;
    data.gate_lon = -0.4543f;
    data.gate_heading = 90.0f;
    data.gate_not_chosen = runtime::kFalse16;
    c.fmc().perf.entry_flags.gate_entered = runtime::kTrue16;  // picked from the gate list
    // Only the latitude is moved, because one minute of arc along a meridian is one nautical mile.
    // 9.9 miles are 0.165 degrees, and no correction for the longitude is needed.
    c.fmc().core.link.sim_state.lat = static_cast<float>(51.47 + miles / 60.0);
    c.fmc().core.link.sim_state.lon = -0.4543f;
    c.show_page(20);
    c.press("3L");
    EXPECT_EQ(!c.simulator_writes().empty(), jumps) << miles;
    // The pick is used up whether or not the jump was sent, so a refused jump cannot go off later
    // when the aircraft comes nearer.
    EXPECT_NE(data.gate_not_chosen, 0) << miles;
    EXPECT_EQ(c.page(), 20);
  }
}

TEST(PageKeys, StayWithinTheirFamily) {
  struct Case {
    PageId from;
    const char* key;
    PageId to;
  };
  // The last page of each family follows from the counts set in the loop: three route pages end at
  // 102, two LEGS pages at 201, two departure pages at 401 and three selection pages at 702. The
  // final row shows that the key's text must match in case as well.
  const Case cases[] = {
      {20, "Next", 30},  {20, "Prev", 20},  {30, "Prev", 20},  {30, "Next", 30},  {40, "Next", 50},
      {50, "Prev", 40},  {50, "Next", 50},  {100, "Prev", 100}, {100, "Next", 101}, {102, "Next", 102},
      {102, "Prev", 101}, {200, "Next", 201}, {201, "Next", 201}, {400, "Next", 401}, {401, "Next", 401},
      {500, "Prev", 500}, {700, "Next", 701}, {702, "Next", 702}, {600, "Next", 600}, {10, "Prev", 10},
      {100, "next", 100},
  };
  for (const auto& k : cases) {
    Cockpit c;
    c.fmc().route.rte_page_count = 3;
    c.fmc().lateral.legs_page_count = 2;
    c.fmc().lateral.departures_page_count = 2;
    c.fmc().route.select_page_count = 3;
    c.show_page(k.from);
    handle_page_key(c.fmc(), k.key);
    EXPECT_EQ(c.page(), k.to) << k.from << " " << k.key;
  }
}

TEST(PageKeys, AlternatesStopAtTheEnteredCountOrAtTheFifthNearest) {
  Cockpit c;
  c.fmc().lateral.altn_count = 2;
  c.show_page(1600);
  // Page 1600 comes before the pages of the single alternates, so two entered alternates allow
  // 1601 and 1602, and the third press stays on 1602.
  for (PageId want : {1601, 1602, 1602}) {
    c.press("NEXT");
    EXPECT_EQ(c.page(), want);
  }
  // In this mode the entered count no longer sets the limit. From 1602 three of the five presses
  // move on to 1605 and the other two stay there.
  c.fmc().perf.flight_data.altn_mode = 1;
  for (int i = 0; i < 5; ++i) c.press("NEXT");
  EXPECT_EQ(c.page(), 1605);
  c.press("PREV");
  EXPECT_EQ(c.page(), 1604);
}

TEST(PageKeys, LegsMapCentreStepsByFivePoints) {
  Cockpit c;
  auto& lateral = c.fmc().lateral;
  lateral.map_plan_mode = true;
  lateral.legs_page_count = 3;
  c.fmc().route.flight_plan.dest_index = 12;
  c.show_page(201);
  // Both the page and the map's centre go back: point 7 less five is 2, while page 201 becomes
  // 200.
  c.fmc().perf.flight_data.legs_step_index = 7;
  c.press("PREV");
  EXPECT_EQ(int{c.fmc().perf.flight_data.legs_step_index}, 2);
  EXPECT_EQ(c.page(), 200);
  // Here 2 - 5 would be -3, so the point is held at 1, and it moves even though there is no
  // earlier page to show.
  c.press("PREV");  // first page: the point still moves, not below 1
  EXPECT_EQ(int{c.fmc().perf.flight_data.legs_step_index}, 1);
  EXPECT_EQ(c.page(), 200);

  c.show_page(201);
  c.fmc().perf.flight_data.legs_step_index = 3;  // not on page 2
  c.press("PREV");
  EXPECT_EQ(int{c.fmc().perf.flight_data.legs_step_index}, 3);

  c.show_page(202);
  // Point 11 plus five is 16, past the destination at 12, so the centre is set to 11 and the page
  // stays the last of three.
  c.fmc().perf.flight_data.legs_step_index = 11;
  c.press("NEXT");  // beyond the destination: the point before it
  EXPECT_EQ(int{c.fmc().perf.flight_data.legs_step_index}, 11);
  EXPECT_EQ(c.page(), 202);

  // Outside plan mode the page keys must leave the centre alone, so the same press that gave 2
  // above now leaves 7.
  lateral.map_plan_mode = false;
  c.show_page(201);
  c.fmc().perf.flight_data.legs_step_index = 7;
  c.press("PREV");
  EXPECT_EQ(int{c.fmc().perf.flight_data.legs_step_index}, 7);
}

TEST(ExecWords, LightingWordsActOnAnyPage) {
  // The third word has blanks around it and small letters: the scratchpad is trimmed and put in
  // capitals before the comparison, while the blank between the two words has to be there.
  const std::pair<const char*, int> cases[] = {
      {"DAY", 0}, {"NIGHT", 1}, {"  night light ", 2}, {"NIGHT OFF", 3}};
  for (auto [word, mode] : cases) {
    Cockpit c;
    c.show_page(100);
    // A route without a discontinuity: the RTE page keeps its pending EXEC.
    c.fmc().route.flight_plan.current_point = 1;
    c.fmc().route.flight_plan.connected[0] = runtime::kTrue16;
    // A pending route change is set up on the very page that could execute it. If the bit is still
    // there afterwards, the word was consumed before the page's EXEC was reached.
    c.fmc().core.pages.pending_modifications = PendingModifications::Route;
    c.set_scratchpad(word);
    c.press("EXEC");
    EXPECT_EQ(c.fmc().core.config.lighting_mode, mode) << word;
    EXPECT_TRUE(c.fmc().core.config.lighting_override);
    EXPECT_EQ(c.scratchpad(), "");
    EXPECT_EQ(c.fmc().core.pages.pending_modifications, PendingModifications::Route) << "the page is not looked at";
    // The picture shows the face and the knob of the new mode, not the old ones.
    const auto& screen = c.fmc().core.screen;
    const auto& shown = c.picture().pixels();
    // A pixel near the corner stands for the face, and the middle of the knob, drawn from (406,
    // 349), stands for the knob. Comparing them with the surfaces now loaded proves that both were
    // repainted in the new mode.
    EXPECT_EQ(shown.pixel(3, 3), screen.face_surface->pixel(3, 3)) << word;
    const auto& knob = *screen.knob_surfaces.at(static_cast<std::size_t>(screen.knob_position));
    EXPECT_EQ(shown.pixel(406 + knob.width() / 2, 349 + knob.height() / 2), knob.pixel(knob.width() / 2, knob.height() / 2))
        << word;
  }
}

TEST(ExecWords, WordWithoutItsBlankFallsThroughToThePage) {
  Cockpit c;
  c.show_page(100);
  c.fmc().core.pages.pending_modifications = PendingModifications::Route;
  // The text begins with "NIGHT" but equals none of the words, so a comparison by prefix would
  // wrongly take it. The page's EXEC runs instead, which shows in route_status, and the scratchpad
  // keeps its text.
  c.set_scratchpad("NIGHTLIGHT");
  c.press("EXEC");
  EXPECT_EQ(c.scratchpad(), "NIGHTLIGHT");
  EXPECT_EQ(c.fmc().core.config.lighting_mode, 0);
  EXPECT_EQ(c.fmc().perf.flight_data.route_status, 1);
}

TEST(ExecWords, PowerOffDarkensTheKeysAndPowerOnWakesThem) {
  Cockpit c;
  c.set_scratchpad("POWER OFF");
  c.press("EXEC");
  EXPECT_EQ(c.scratchpad(), "");
  // With the power off neither a letter nor a page key has an effect: the scratchpad stays empty
  // and the page stays at 10.
  c.press("A");
  c.press("LEGS");
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(c.page(), 10);
  // A dark CDU's EXEC key does nothing; the keyboard's Enter still reaches the dispatch.
  c.set_scratchpad("POWER ON");
  c.press("EXEC");
  EXPECT_EQ(c.scratchpad(), "POWER ON");
  handle_exec_key(c.fmc());
  EXPECT_EQ(c.scratchpad(), "");
  c.press("A");
  EXPECT_EQ(c.scratchpad(), "A");
}

TEST(Exec, RouteExecActivatesAndPromotesSelections) {
  Cockpit c;
  auto& data = c.fmc().perf.flight_data;
  // The four states cover the three cases: 1 is promoted to 2, while 2 and 0 stay as they are, so
  // an unselected runway does not become an active one.
  data.sid_state = 1;
  data.star_state = 2;
  data.arr_rwy_state = 0;
  data.dep_rwy_state = 1;
  c.fmc().route.erase_offered = true;
  c.fmc().route.activate_armed = true;
  // The hold's bit goes in beside the route's to prove that executing the route clears its own bit
  // and no other.
  c.fmc().core.pages.pending_modifications = PendingModifications::Route | PendingModifications::Hold;
  // The second route page is used on purpose: EXEC belongs to the whole family and not just to
  // page 100.
  c.show_page(101);
  EXPECT_TRUE(c.exec_lit());
  c.press("EXEC");
  EXPECT_EQ(data.route_status, 1);
  EXPECT_EQ(c.fmc().core.link.staging.change.route_status, 1);
  EXPECT_EQ(c.queued(), Strings{"CHNG route_status"});
  EXPECT_EQ(c.fmc().core.pages.pending_modifications, PendingModifications::Hold);
  EXPECT_NE(c.fmc().perf.entry_flags.route_executed, 0);
  EXPECT_EQ(int{data.sid_state}, 2);
  EXPECT_EQ(int{data.dep_rwy_state}, 2);
  EXPECT_EQ(int{data.star_state}, 2);
  EXPECT_EQ(int{data.arr_rwy_state}, 0);
  EXPECT_FALSE(c.fmc().route.erase_offered);
  EXPECT_FALSE(c.fmc().route.activate_armed);
  // The light goes out although the hold is still pending, so on this page that bit alone does not
  // light it.
  EXPECT_FALSE(c.exec_lit());
}

TEST(Exec, LegsAndArrivalsExecuteOnlyAModifiedRoute) {
  struct Case {
    PageId page;
    std::int16_t status;
    bool executes;
  };
  // Status 2 and -1 are modified routes and execute, while 1 is already active. Pages 501 and 450
  // do not execute even at status 2, which shows that the page is tested as well as the status.
  const Case cases[] = {{200, 2, true}, {250, -1, true}, {200, 1, false}, {500, 2, true},
                        {500, 1, false}, {501, 2, false}, {450, 2, false}};
  for (const auto& k : cases) {
    Cockpit c;
    c.fmc().perf.flight_data.route_status = k.status;
    c.fmc().perf.entry_flags.legs_edit_state = 2;
    c.fmc().lateral.intc_course_entered = true;
    c.fmc().core.pages.pending_modifications = PendingModifications::Route;
    c.show_page(k.page);
    c.press("EXEC");
    EXPECT_EQ(c.fmc().perf.flight_data.route_status, k.executes ? 1 : k.status) << k.page;
    // Without a route the LEGS page's drawing puts the bit out as well: its empty list counts as
    // discontinuous.
    const bool bit_stays = !k.executes && !(k.page >= 200 && k.page <= 299);
    EXPECT_EQ(c.fmc().core.pages.pending_modifications, bit_stays ? PendingModifications::Route : 0) << k.page;
    // Executing from LEGS also ends the edit and forgets the intercept course. Page 500 executes
    // the route too but must leave both as they were, 2 and true.
    const bool legs = k.page >= 200 && k.page <= 299 && k.executes;
    EXPECT_EQ(c.fmc().perf.entry_flags.legs_edit_state, legs ? 0 : 2) << k.page;
    EXPECT_EQ(c.fmc().lateral.intc_course_entered, !legs) << k.page;
  }
}

TEST(Exec, WithoutThePagesBitNothingHappens) {
  for (PageId page : {40, 100, 900, 1000, 1100, 1400, 1500, 9999, 50, 600}) {
    Cockpit c;
    // One hold exists, so page 1500 is refused for its missing bit and not for a missing hold.
    c.fmc().lateral.hold_count = 1;
    // An executed hold and executed climb, cruise and descent copies: their pages' drawings
    // light nothing.
    c.fmc().lateral.hold_table[0].executed = runtime::kTrue16;
    c.fmc().perf.clb_mod_copy.status = 1;
    c.fmc().perf.crz_mod_copy.status = 1;
    c.fmc().perf.des_mod_copy.status = 1;
    c.show_page(page);
    // Sets all the bits but the page's own, the hardest case for the test of the bit. The
    // complement is computed as an int, so it is cut back to eight bits: a page bit of 4 leaves
    // 251.
    c.fmc().core.pages.pending_modifications = static_cast<std::uint8_t>(~exec_bit_of_page(page));
    // "ABC" is not a CDU word, so EXEC passes on to the page; finding it unchanged shows that no
    // message was written either.
    c.set_scratchpad("ABC");
    c.press("EXEC");
    EXPECT_EQ(c.fmc().core.pages.pending_modifications, static_cast<std::uint8_t>(~exec_bit_of_page(page))) << page;
    EXPECT_EQ(c.scratchpad(), "ABC") << page;
    EXPECT_TRUE(c.queued().empty()) << page;
    EXPECT_EQ(c.page(), page);
  }
}

TEST(Exec, PerfInitMarksItExecuted) {
  Cockpit c;
  c.show_page(40);
  // The cruise bit is there to show that it survives. Executing PERF INIT marks the page complete
  // in the CDU's own data and queues nothing to be sent.
  c.fmc().core.pages.pending_modifications = PendingModifications::PerfInit | PendingModifications::Crz;
  c.press("EXEC");
  EXPECT_NE(c.fmc().perf.flight_data.perf_init_complete, 0);
  EXPECT_EQ(c.fmc().core.pages.pending_modifications, PendingModifications::Crz);
  EXPECT_TRUE(c.queued().empty());
}

TEST(Exec, ClimbCommitsThePageAndSendsItInOrder) {
  Cockpit c;
  auto& page = c.fmc().perf.clb_mod_copy;
  // The status 2 and speed mode 3 come first, then Mach, speed and cruise altitude. Execution
  // copies them into the flight data and turns the status from 2 to 3.
  page = {2, 3, 0.74f, 280, 35000};
  c.fmc().perf.flight_data.route_entered = runtime::kTrue16;
  c.fmc().core.pages.pending_modifications = PendingModifications::Clb;
  c.show_page(900);
  c.press("EXEC");
  const auto& data = c.fmc().perf.flight_data;
  EXPECT_EQ(data.clbspd, 280);
  EXPECT_FLOAT_EQ(data.clbmach, 0.74f);
  EXPECT_EQ(data.clb_spd_mode, 3);
  EXPECT_EQ(data.crz_altitude, 35000);
  EXPECT_EQ(data.climb_status, 3);
  EXPECT_NE(c.fmc().perf.entry_flags.crz_altitude_entered, 0);
  const auto& out = c.fmc().core.link.staging;
  EXPECT_FLOAT_EQ(out.perf.crz_altitude, 35000.0f);
  EXPECT_EQ(out.perf.clbspd, 280);
  EXPECT_EQ(out.change.perf_change, 2);
  // The status sent is not the one kept: climb_status is 3 in the flight data but goes out as 0.
  EXPECT_EQ(out.change.climb_status, 0);
  EXPECT_EQ(out.change.fltplan_change, 2);
  // The order counts here as well as the content: the performance values are queued before
  // perf_change, and the flight plan before fltplan_change.
  EXPECT_EQ(c.queued(), (Strings{"PERF crz_altitude", "PERF clbspd", "PERF clbmach", "CHNG perf_change",
                                 "CHNG climb_status", "FLTP ALL", "CHNG fltplan_change"}));
  EXPECT_EQ(c.fmc().core.pages.pending_modifications, 0);
}

TEST(Exec, PhaseStatusesMoveFromPendingToExecuted) {
  // The pending states 0 and 2 become 1 and 3. The last two rows start from executed states, which
  // must stay as they are.
  const std::pair<std::int16_t, std::int16_t> cases[] = {{0, 1}, {2, 3}, {1, 1}, {3, 3}};
  for (auto [before, after] : cases) {
    Cockpit c;
    c.fmc().perf.des_mod_copy.status = before;
    c.fmc().core.pages.pending_modifications = PendingModifications::Des;
    c.show_page(1100);
    c.press("EXEC");
    EXPECT_EQ(c.fmc().perf.flight_data.descent_status, after) << before;
    const auto q = c.queued();
    const bool queued = std::find(q.begin(), q.end(), "CHNG descent_status") != q.end();
    // A status that did not change is not sent again, so only the two pending starts queue it.
    EXPECT_EQ(queued, before == 0 || before == 2) << before;
  }
}

TEST(Exec, DescentAsksForTheCaptureWhenArmed) {
  Cockpit c;
  // The status 1 is already an executed one, so no descent_status appears in the queue; the armed
  // capture takes its place between perf_change and the flight plan.
  c.fmc().perf.des_mod_copy = {1, 1, 1, 0.78f, 290};
  c.fmc().perf.descent_capture_armed = true;
  c.fmc().core.pages.pending_modifications = PendingModifications::Des;
  c.show_page(1100);
  c.press("EXEC");
  EXPECT_EQ(c.fmc().perf.flight_data.destype, 1);
  EXPECT_EQ(c.fmc().perf.flight_data.desspd, 290);
  EXPECT_EQ(c.fmc().core.link.staging.change.descent_capture, 1);
  EXPECT_EQ(c.queued(), (Strings{"PERF destype", "PERF desspd", "PERF desmach", "CHNG perf_change",
                                 "CHNG descent_capture", "FLTP ALL", "CHNG fltplan_change"}));
}

TEST(Exec, CruiseAtTheOldLevelRequestsAStepWhenTheGaugeDiffers) {
  struct Case {
    float aircraft_altitude;
    bool step;
  };
  // The step is asked for only when the aircraft is less than 100 ft from the old level of 33000:
  // 99 ft above or below counts, 100 ft does not.
  const Case cases[] = {{33099.0f, true}, {32901.0f, true}, {33100.0f, false}, {31000.0f, false}};
  for (const auto& k : cases) {
    Cockpit c;
    c.fmc().perf.flight_data.crz_altitude = 33000;
    c.fmc().core.link.sim_state.altitude = k.aircraft_altitude;
    c.fmc().core.link.incoming.perf.crz_altitude = 33000.0f;
    c.fmc().perf.crz_mod_copy.crz_altitude = 35000;
    c.fmc().perf.crz_mod_copy.status = 3;
    c.fmc().core.pages.pending_modifications = PendingModifications::Crz;
    c.show_page(1000);
    c.press("EXEC");
    const auto q = c.queued();
    // step_trigger must be first in the queue, ahead of the new cruise values.
    EXPECT_EQ(!q.empty() && q[0] == "PERF step_trigger", k.step) << k.aircraft_altitude;
    EXPECT_EQ(c.fmc().core.link.staging.perf.step_trigger, k.step ? 1 : 0);
    // The new level is stored in every case; the aircraft's altitude decides about the step alone.
    EXPECT_EQ(c.fmc().perf.flight_data.crz_altitude, 35000);
  }
}

TEST(Exec, CruiseClearsAStepToTheNewLevel) {
  Cockpit c;
  auto& page = c.fmc().perf.crz_mod_copy;
  page.crz_altitude = 37000;
  // The planned step leads to the very level being executed, so it has nothing left to do and its
  // entry is cleared.
  page.step_to_altitude = 37000;
  page.step_entered = runtime::kTrue16;
  page.status = 0;
  // At 10000 ft the aircraft is far from cruising, so no step_trigger may appear at the head of
  // the queue.
  c.fmc().core.link.sim_state.altitude = 10000.0f;
  c.fmc().core.pages.pending_modifications = PendingModifications::Crz;
  c.show_page(1000);
  c.press("EXEC");
  EXPECT_EQ(page.step_entered, 0);
  EXPECT_EQ(c.fmc().perf.flight_data.cruise_status, 1);
  EXPECT_EQ(c.queued(), (Strings{"PERF crzspd", "PERF crzmach", "PERF crz_altitude", "CHNG perf_change",
                                 "CHNG cruise_status", "FLTP ALL", "CHNG fltplan_change"}));
}

TEST(Exec, N1LimitSendsTheEngineRating) {
  // The first three ratings go out as 24, 22 and 20. Rating 5 is outside the known ones and leaves
  // the staged value as it was.
  const std::pair<std::int16_t, std::int32_t> cases[] = {{0, 24}, {1, 22}, {2, 20}, {5, -7}};
  for (auto [rating, exported] : cases) {
    Cockpit c;
    auto& data = c.fmc().perf.flight_data;
    data.to_rating_sel = rating;
    data.clb_rating_sel = 2;
    data.thr_red_alt = 1800;
    // A value that no rating produces is put in beforehand, so an untouched field can be told from
    // a written one.
    c.fmc().core.link.staging.perf.eng_rating = -7;
    c.fmc().perf.entry_flags.to_rating_executed = runtime::kFalse16;
    c.fmc().core.pages.pending_modifications = PendingModifications::N1Limit;
    c.show_page(1400);
    c.press("EXEC");
    EXPECT_EQ(c.fmc().core.link.staging.perf.eng_rating, exported) << rating;
    EXPECT_EQ(c.fmc().core.link.staging.perf.clbtype, 2);
    EXPECT_EQ(c.fmc().core.link.staging.perf.tr_alt, 1800);
    // The selection is taken over even when it has no exported value, and the queue is the same
    // for all four rows.
    EXPECT_EQ(data.to_rating, rating);
    EXPECT_NE(c.fmc().perf.entry_flags.to_rating_executed, 0);
    EXPECT_EQ(c.queued(), (Strings{"PERF eng_rating", "PERF clbtype", "PERF tr_alt", "CHNG perf_change"}));
  }
}

TEST(Exec, HoldExecutesOnlyAHoldThatExists) {
  Cockpit c;
  c.fmc().lateral.hold_count = 2;
  c.fmc().core.pages.pending_modifications = PendingModifications::Hold;
  // Two holds occupy pages 1500 and 1501, so 1502 is the first page without one. There EXEC must
  // change nothing and must keep the bit pending.
  for (PageId page : {1502, 1505, 1599}) {
    c.show_page(page);
    c.press("EXEC");
    EXPECT_EQ(c.fmc().core.pages.pending_modifications, PendingModifications::Hold) << page;
    EXPECT_EQ(c.fmc().perf.entry_flags.hold_exists, 0) << page;
  }
  // The page number less 1500 is the index in the table, so this executes entry 1 and leaves entry
  // 0 alone.
  c.show_page(1501);
  c.press("EXEC");
  EXPECT_NE(c.fmc().lateral.hold_table[1].executed, 0);
  EXPECT_EQ(c.fmc().lateral.hold_table[0].executed, 0);
  EXPECT_NE(c.fmc().perf.entry_flags.hold_exists, 0);
  EXPECT_EQ(c.fmc().core.pages.pending_modifications, 0);
}

TEST(Exec, SettingsGoBackToTheRememberedPage) {
  Cockpit c;
  // The page to return to is unlike the page shown and the starting page, so arriving at 1200
  // proves that the remembered value was used.
  c.fmc().extras.settings_return_page = 1200;
  c.fmc().extras.settings_changed = true;
  c.fmc().core.pages.pending_modifications = PendingModifications::Settings;
  c.show_page(9999);
  c.press("EXEC");
  EXPECT_EQ(c.page(), 1200);
  EXPECT_FALSE(c.fmc().extras.settings_changed);
  EXPECT_EQ(c.fmc().core.pages.pending_modifications, 0);
}

}  // namespace
}  // namespace lunavex

namespace lunavex {
namespace {

using testing::Cockpit;

// The departures and arrivals keys read the airport's real procedure files.
TEST(LineSelect, DepArrIndexListsTheAirportsProcedures) {
  Cockpit c;
  load_navigation_tables(c.fmc().navdb, testing::built_program_folder() / "Data");
  const std::int32_t egll = find_airport_index(c.fmc().navdb, "EGLL");
  // A negative index means the airport was not found. Stopping here matters, because cast to an
  // unsigned index below it would point far outside the table.
  ASSERT_GE(egll, 0);
  const auto& airport = c.fmc().navdb.airports[static_cast<std::size_t>(egll)];
  for (PlanAirport* side : {&c.fmc().route.flight_plan.origin, &c.fmc().route.flight_plan.dest}) {
    side->ident = "EGLL";
    // The procedure and runway readers need the position and count from the airport table, so
    // setting the ident alone would not be enough.
    side->runway_position = airport.runway_position;
    side->runway_count = airport.runway_count;
  }

  c.show_page(300);
  c.press("1L");
  EXPECT_EQ(c.page(), 400);
  std::vector<std::string> sids;
  for (const auto& p : c.fmc().navdb.sids.procedures) sids.push_back(p.name.trimmed());
  // The list of procedures can hold more entries than are valid, so the names are cut to
  // procedure_count before they are compared.
  sids.resize(static_cast<std::size_t>(c.fmc().navdb.sids.procedure_count));
  EXPECT_EQ(sids, (std::vector<std::string>{"BPK7F", "BPK7G", "DET2F"}));
  EXPECT_FALSE(c.fmc().navdb.departure_runways.empty());

  c.show_page(300);
  c.press("2R");
  EXPECT_EQ(c.page(), 500);
  EXPECT_GT(c.fmc().navdb.stars.procedure_count, 0);
  EXPECT_TRUE(c.window_system().message_boxes().empty());
}

TEST(LineSelect, AnAirportWhoseRunwaysCannotBeReadShowsNoneOfTheLastAirports) {
  Cockpit c;
  load_navigation_tables(c.fmc().navdb, testing::built_program_folder() / "Data");
  const std::int32_t egll = find_airport_index(c.fmc().navdb, "EGLL");
  ASSERT_GE(egll, 0);
  const auto& airport = c.fmc().navdb.airports[static_cast<std::size_t>(egll)];
  auto& plan = c.fmc().route.flight_plan;
  for (PlanAirport* side : {&plan.origin, &plan.dest}) {
    side->ident = "EGLL";
    side->runway_position = airport.runway_position;
    side->runway_count = airport.runway_count;
  }
  // (key, the side's runway list) for DEP/ARR 1L, DEP/ARR 2R and TAKEOFF REF 5R.
  const struct {
    PageId page;
    const char* key;
    bool departure;
  } cases[] = {{300, "1L", true}, {300, "2R", false}, {60, "5R", true}};
  for (const auto& k : cases) {
    auto& runways = k.departure ? c.fmc().navdb.departure_runways : c.fmc().navdb.arrival_runways;
    PlanAirport& side = k.departure ? plan.origin : plan.dest;
    // The previous row left an impossible position behind, perhaps on this same side, so each row
    // first puts the real one back.
    side.runway_position = airport.runway_position;
    c.set_scratchpad("");
    c.show_page(k.page);
    c.press(k.key);
    // The list must be filled first; otherwise finding it empty after the failed read would prove
    // nothing.
    ASSERT_FALSE(runways.empty()) << k.key;  // EGLL's runways, read as they should be
    // The airport record now points past the end of the runway file.
    side.runway_position = 1 << 30;
    // The first press has left the page, so it is shown again before the key is repeated.
    c.show_page(k.page);
    c.press(k.key);
    EXPECT_TRUE(runways.empty()) << k.key;
    EXPECT_EQ(c.scratchpad(), "DATA NOT FOUND") << k.key;
  }
}

}  // namespace
}  // namespace lunavex
