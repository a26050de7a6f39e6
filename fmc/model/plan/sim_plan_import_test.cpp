// Importing the simulator's flight plans on the test cockpit: by company route name on RTE
// page 1 and from the list of the plan folder, and what a file that cannot be used leaves.
#include "fmc/model/plan/sim_plan_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/program_folder.h"
#include "fmc/navdb/loaders.h"
#include "fmc/model/plan/route_activation.h"
#include "fmc/navdb/test_support.h"

namespace lunavex {
namespace {

using testing::Cockpit;
using testing::Column;

// Drives plan imports through the test cockpit: plan files go into a temporary simulator folder, a
// name is entered on RTE page 1 or a list line is picked, and the route records, scratchpad and
// screens are checked. The fixture loads navigation data built from this table first. The table
// puts KSEA at longitude -122.3118 while the plan files say -122.3095, so a test can tell which
// source a position came from. BTG and MYFIX are absent from it, so those points must come from
// the file.
constexpr std::string_view kAirports = R"(
AIRPORT KSEA 47.4498 -122.3118 433
AIRPORT KPDX 45.5887 -122.5975 30
AIRPORT KBFI 47.5300 -122.3020 21
VOR  SEA 47.4350 -122.3095 116.80 SEATTLE
NDB  BF 47.5300 -122.3000 362 BOEING
FIX  ALPHA 1.0 0.0
)";

// Departure in degrees and minutes, destination in degrees, minutes and seconds; a TOC and a
// TOD entry, entries ending in a comma, a "+LOCWAY" entry and one with an airway.
constexpr std::string_view kSeattlePortland = R"([flightplan]
title=KSEA to KPDX
description=KSEA, KPDX
type=IFR
routetype=2
cruising_altitude=21000
departure_id=KSEA, N47* 26.99', W122* 18.57', +000433.00
departure_position=16L
destination_id=KPDX, N45* 35' 19.32", W122* 35' 51.00", +000030.00
departure_name=SEATTLE-TACOMA INTL
destination_name=PORTLAND INTL
waypoint.0=KSEA, A, N47* 26.99', W122* 18.57', +000433.00, 
waypoint.1=SEA, V, N47* 26' 6.00", W122* 18' 34.20", +000000.00, 
waypoint.2=TOC, U, N47* 10.00', W122* 25.00', +021000.00, 
waypoint.3=XXMYFIX, U+LOCWAY, N46* 30.00', W122* 40.00', +000000.00,
waypoint.4=BTG, V, N45* 44.87', W122* 35.47', +000000.00, V23
waypoint.5=TOD, U, N45* 50.00', W122* 36.00', +021000.00, 
waypoint.6=KPDX, A, N45* 35' 19.32", W122* 35' 51.00", +000030.00, 
)";

// A plan file with the two airports and `waypoints` lines.
std::string plan_file(const std::string& waypoints) {
  // The waypoints are appended as they stand, so the caller ends each line with a newline. An
  // empty string gives a plan of the two airports alone.
  return "[flightplan]\n"
         "departure_id=KSEA, N47* 26.99', W122* 18.57', +000433.00\n"
         "destination_id=KPDX, N45* 35.32', W122* 35.85', +000030.00\n" +
         waypoints;
}

// `count` waypoint lines W0, W1, ... a minute of latitude apart.
std::string numbered_waypoints(int count) {
  std::string lines;
  // The remainder keeps the minutes from 0 to 59, so W60 has the latitude of W0 again. Each line
  // has five commas, the last one closing an empty airway field.
  for (int i = 0; i < count; ++i)
    lines += "waypoint." + std::to_string(i) + "=W" + std::to_string(i) + ", I, N46* " + std::to_string(i % 60) +
             ".00', W122* 30.00', +000000.00,\n";
  return lines;
}

// Gives each test a cockpit of its own with two temporary folders, one for navigation data and one
// standing as the simulator's root. The accessors return references to the cockpit's live records,
// so a test that assigns through them changes the state the pages and the import work on.
class SimPlanImport : public ::testing::Test {
 protected:
  // The tables must be built into the folder before they are loaded from it. The simulator root
  // starts without plans, so a test finds just the files it writes, unless it points the root
  // elsewhere.
  SimPlanImport() {
    testing::build_data(nav_data.path(), kAirports);
    load_navigation_tables(fmc().navdb, nav_data.path());
    fmc().core.config.sim_root = sim_root.path();
  }
  Fmc& fmc() { return cockpit.fmc(); }
  FlightPlanRecord& plan() { return fmc().route.flight_plan; }
  FlightDataRecord& data() { return fmc().perf.flight_data; }

  // The name carries its extension, which lets a test also place a file that is no plan. The
  // default folder is the one used while fs2002_flag is 0.
  void write_plan_file(const std::string& name, std::string_view text, const char* folder = "Pilots") {
    testing::write_file(sim_root.path() / folder / name, text);
  }
  // The company route typed into 2L of RTE page 1.
  void enter_co_route(const std::string& name) {
    // The page is shown anew for every entry because a refused name can leave the cockpit on page
    // 800. The scratchpad has to be filled before 2L, which takes its text.
    cockpit.show_page(100);
    cockpit.set_scratchpad(name);
    cockpit.press("2L");
  }
  std::vector<std::string> idents() {
    std::vector<std::string> out;
    // dest_index is the index of the destination itself, so the bound is inclusive: a dest_index
    // of 2 gives three idents. Points left over beyond it are not read.
    for (int i = 0; i <= plan().dest_index; ++i) out.push_back(plan().ident[static_cast<std::size_t>(i)].trimmed());
    return out;
  }
  // A route in place before the import: KBFI to KSEA over ALPHA, with REF AIRPORT and company
  // route of its own.
  void route_before() {
    // Written straight into the records, so a loop can restore the same starting state before each
    // case whatever the case before it did.
    plan().origin.ident = "KBFI";
    plan().dest.ident = "KSEA";
    plan().ident[0] = "KBFI";
    plan().ident[1] = "ALPHA";
    plan().ident[2] = "KSEA";
    plan().dest_index = 2;
    data().co_route = "OLDROUTE";
    data().ref_airport = "KBFI";
    data().gate = "KBFI03";
    // These two flags mark REF AIRPORT and GATE as entered by the pilot, which is what makes an
    // import leave them alone.
    fmc().perf.entry_flags.ref_airport_entered = runtime::kTrue16;
    fmc().perf.entry_flags.gate_entered = runtime::kTrue16;
  }
  void expect_route_before() {
    // Comparing the whole list also catches a changed dest_index, since the list would then be
    // longer or shorter.
    EXPECT_EQ(idents(), (std::vector<std::string>{"KBFI", "ALPHA", "KSEA"}));
    EXPECT_EQ(plan().origin.ident.trimmed(), "KBFI");
    EXPECT_EQ(data().co_route.trimmed(), "OLDROUTE");
    EXPECT_EQ(data().ref_airport.trimmed(), "KBFI");
    EXPECT_EQ(data().gate.trimmed(), "KBFI03");
  }

  // The folders are declared before the cockpit, so they exist before it and outlast it: members
  // are destroyed in reverse order.
  testing::TempFolder nav_data;
  testing::TempFolder sim_root;
  Cockpit cockpit;
};

TEST_F(SimPlanImport, CoRouteEntryImportsThePlanOfThatName) {
  write_plan_file("KSEAKPDX.pln", kSeattlePortland);
  enter_co_route("KSEAKPDX");

  EXPECT_EQ(cockpit.page(), 100);
  EXPECT_EQ(cockpit.scratchpad(), "");
  EXPECT_EQ(data().co_route.trimmed(), "KSEAKPDX");
  // TOC and TOD take no point; the airports stand over the first and last waypoint.
  EXPECT_EQ(idents(), (std::vector<std::string>{"KSEA", "SEA", "MYFIX", "BTG", "KPDX"}));
  // V23 stands in waypoint.4, but that entry becomes point 3 because the TOC entry before it takes
  // no point.
  EXPECT_EQ(plan().via[3].trimmed(), "V23");
  EXPECT_EQ(plan().via[2].trimmed(), "DIRECT");  // a blank airway
  EXPECT_EQ(plan().type[1].str(), "VOR");
  // The entry's type is "U+LOCWAY", so the suffix must not keep it from being read as a user
  // point. Its ident XXMYFIX arrives as MYFIX, without the leading XX.
  EXPECT_EQ(plan().type[2].str(), "USR");
  for (int i = 0; i <= plan().dest_index; ++i) EXPECT_EQ(plan().connected[static_cast<std::size_t>(i)], runtime::kTrue16) << i;

  // Degrees and minutes, and degrees, minutes and seconds, of the same position agree; W is
  // west.
  EXPECT_NEAR(float(plan().longitude[1]), -122.3095, 1e-5);
  // 26 minutes 6 seconds is 26/60 + 6/3600 = 0.435 degrees.
  EXPECT_NEAR(float(plan().latitude[1]), 47.435, 1e-5);
  EXPECT_NEAR(float(plan().latitude[2]), 46.5, 1e-5);
  EXPECT_NEAR(float(plan().latitude[4]), 45.5887, 1e-5);
  EXPECT_NEAR(float(plan().longitude[4]), -122.5975, 1e-5);
  // Point 0 stands where the origin stands, the airport of the database.
  EXPECT_EQ(plan().latitude[0], plan().origin.latitude);
  EXPECT_EQ(plan().longitude[0], plan().origin.longitude);
  // The file's W122* 18.57' would be -122.3095, off by 0.0023 and far outside the tolerance, so
  // this passes with the database position alone.
  EXPECT_NEAR(float(plan().longitude[0]), -122.3118, 1e-5);
  // The airports with their elevations and the letter T.
  EXPECT_EQ(plan().altitude1[0], 433);
  EXPECT_EQ(plan().constraint[0].str(), "T");
  EXPECT_EQ(plan().altitude1[4], 30);
  EXPECT_EQ(plan().constraint[4].str(), "T");
  // The altitude +000000.00 in the file sets no constraint: N leaves the point's altitude to the
  // vertical profile.
  EXPECT_EQ(plan().constraint[2].str(), "N");

  // RTE page 1: the company route in the small font and the first route lines.
  auto screen = cockpit.screen();
  const auto co_route = screen.data_text(2, Column::Left);
  // Stops the test here when the line is empty, as the checks below dereference the optional.
  ASSERT_TRUE(co_route);
  EXPECT_EQ(co_route->text, "KSEAKPDX");
  EXPECT_FALSE(co_route->large);
  EXPECT_EQ(screen.data(1, Column::Left), "KSEA");
  EXPECT_EQ(screen.data(1, Column::Right), "KPDX");
  EXPECT_EQ(screen.data(4, Column::Left), "DIRECT");
  EXPECT_EQ(screen.data(4, Column::Right), "SEA");
  EXPECT_EQ(screen.data(5, Column::Left), "DIRECT");
  EXPECT_EQ(screen.data(5, Column::Right), "MYFIX");

  // POS INIT: the origin as REF AIRPORT with any gate, as nothing was entered.
  cockpit.show_page(20);
  EXPECT_EQ(cockpit.screen().data(2, Column::Left), "KSEA");
  EXPECT_EQ(cockpit.screen().data(3, Column::Left), "ANY GATE");
}

TEST_F(SimPlanImport, EnteredRefAirportAndGateStay) {
  write_plan_file("KSEAKPDX.pln", kSeattlePortland);
  route_before();
  enter_co_route("KSEAKPDX");
  // Shows that the import took place; otherwise the kept KBFI values below would prove nothing.
  EXPECT_EQ(idents().front(), "KSEA");
  EXPECT_EQ(data().ref_airport.trimmed(), "KBFI");
  EXPECT_EQ(data().gate.trimmed(), "KBFI03");
}

// An import over a flown route is a new route: the old route's runway, procedures and RWY EXT
// go, a hold whose fix the new plan holds moves with it and the others go; the route is
// modified, and ERASE brings back the route flown.
TEST_F(SimPlanImport, AnImportIsANewRoute) {
  write_plan_file("KSEAKPDX.pln", kSeattlePortland);
  const std::vector<std::string> flown = {"KBFI", "BTG", "ALPHA", "KSEA"};
  plan().origin.ident = "KBFI";
  plan().dest.ident = "KSEA";
  for (std::size_t i = 0; i < flown.size(); ++i) plan().ident[i] = flown[i];
  plan().dest_index = 3;
  auto& lateral = fmc().lateral;
  // BTG is in both routes, at point 1 here and point 3 in the new plan, so its hold must be kept
  // with a new index. ALPHA is missing from the new plan, so its hold must go and the count fall
  // from 2 to 1.
  lateral.hold_table[0].hold_fix_ident = "BTG";
  lateral.hold_table[0].route_index = 1;
  lateral.hold_table[1].hold_fix_ident = "ALPHA";
  lateral.hold_table[1].route_index = 2;
  lateral.hold_count = 2;
  fmc().perf.entry_flags.hold_exists = runtime::kTrue16;
  RunwayRecord runway{};
  runway.ident = "22";
  fmc().navdb.departure_runways = {runway};
  // The index refers to the single runway put into the table above. The selection states start at
  // 2 so that a reset to 0 can be seen.
  data().dep_rwy_state = 2;
  data().dep_rwy_index = 0;
  data().dep_rwy = "22";
  data().sid_state = data().sid_trans_state = 2;
  data().star_state = data().star_trans_state = data().arr_rwy_state = 2;
  data().rwy_ext = 12;
  fmc().perf.entry_flags.rwy_ext_entered = runtime::kTrue16;
  data().route_status = 1;
  data().route_entered = runtime::kTrue16;
  // The backup is what ERASE restores, so it is taken after the flown route, its holds and its
  // selections are complete and before the import.
  take_rte_backups(fmc());
  cockpit.show_page(100);
  // Proves the runway is displayed before the import, so that the dashes expected later are the
  // import's doing.
  ASSERT_EQ(cockpit.screen().data(3, Column::Left), "22");

  enter_co_route("KSEAKPDX");
  ASSERT_EQ(idents(), (std::vector<std::string>{"KSEA", "SEA", "MYFIX", "BTG", "KPDX"}));
  for (std::int16_t state : {data().dep_rwy_state, data().sid_state, data().sid_trans_state, data().star_state,
                             data().star_trans_state, data().arr_rwy_state})
    EXPECT_EQ(state, 0);
  EXPECT_EQ(data().rwy_ext, 0.0f);
  EXPECT_EQ(fmc().perf.entry_flags.rwy_ext_entered, runtime::kFalse16);
  // The count is asserted before the table entry is read: the surviving hold must be the first
  // one.
  ASSERT_EQ(lateral.hold_count, 1);
  EXPECT_EQ(lateral.hold_table[0].hold_fix_ident.trimmed(), "BTG");
  EXPECT_EQ(lateral.hold_table[0].route_index, 3);
  EXPECT_EQ(data().route_status, 2);
  auto screen = cockpit.screen();
  EXPECT_EQ(screen.data(3, Column::Left), "---");
  EXPECT_NE(screen.title().find("MOD RTE"), std::string::npos) << screen.title();
  EXPECT_EQ(screen.data(6, Column::Left), "< ERASE");

  cockpit.press("6L");
  EXPECT_EQ(idents(), flown);
  EXPECT_EQ(data().route_status, 1);
  EXPECT_EQ(data().dep_rwy_state, 2);
  EXPECT_EQ(lateral.hold_table[0].route_index, 1);
}

TEST_F(SimPlanImport, NamesWithoutAUsablePlanChangeNothing) {
  write_plan_file("KSEAKPDX.pln", kSeattlePortland);
  write_plan_file("NODEPT.pln", "[flightplan]\ndestination_id=KPDX, N45* 35.32', W122* 35.85', +000030.00\n");
  write_plan_file("GARBAGE.pln", "\x01\x02 this is no plan file \xff\n===\n");
  // The departure latitude is plain decimal degrees without hemisphere letter or marks, while
  // everything else in the file reads well.
  write_plan_file("BADLAT.pln", "[flightplan]\ndeparture_id=KSEA, 47.4498, W122* 18.57', +000433.00\n"
                                "destination_id=KPDX, N45* 35.32', W122* 35.85', +000030.00\n");
  write_plan_file("TOOLONG.pln", plan_file(numbered_waypoints(120)));
  // One point over the limit of 99. The plan of exactly 99 points is accepted in the waypoint list
  // test, so the two pin the boundary.
  write_plan_file("JUSTOVER.pln", plan_file(numbered_waypoints(100)));
  // The latitude has the right form but lies beyond 90 degrees, so the range alone rules it out.
  write_plan_file("POLE.pln", "[flightplan]\ndeparture_id=KSEA, N95* 0.00', W122* 18.57', +000433.00\n"
                              "destination_id=KPDX, N45* 35.32', W122* 35.85', +000030.00\n");
  // Far more entries than any plan, though most would take no point; and a file far larger
  // than any plan.
  std::string many_tocs;
  // 251 is one more than the 250 entries allowed. As TOC takes no point, the limit of 99 points
  // cannot be what refuses this file.
  for (int i = 0; i < 251; ++i)
    many_tocs += "waypoint." + std::to_string(i) + "=TOC, U, N46* 0.00', W122* 0.00', +0,\n";
  write_plan_file("MANYTOC.pln", plan_file(many_tocs));
  // Two good waypoints and a comment line of 40 KiB: the size limit of 32 KiB is the sole reason
  // for refusal.
  write_plan_file("HUGE.pln", plan_file(numbered_waypoints(2)) + "; " + std::string(40 * 1024, 'x') + "\n");
  struct Case {
    std::string name;
    const char* message;
    PageId page;
  };
  // A name without a usable plan, the empty name included, leads to page 800 with DATA NOT FOUND.
  // A name holding a path separator is refused on RTE page 1 itself with INVALID ENTRY.
  const Case cases[] = {
      {"NOSUCHPLAN", "DATA NOT FOUND", 800}, {"NODEPT", "DATA NOT FOUND", 800},   {"GARBAGE", "DATA NOT FOUND", 800},
      {"BADLAT", "DATA NOT FOUND", 800},     {"TOOLONG", "DATA NOT FOUND", 800},  {"JUSTOVER", "DATA NOT FOUND", 800},
      {"POLE", "DATA NOT FOUND", 800},       {"MANYTOC", "DATA NOT FOUND", 800},  {"HUGE", "DATA NOT FOUND", 800},
      {"", "DATA NOT FOUND", 800},           {"..\\KSEAKPDX", "INVALID ENTRY", 100}, {"Pilots\\KSEAKPDX", "INVALID ENTRY", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    route_before();
    enter_co_route(c.name);
    EXPECT_EQ(cockpit.scratchpad(), c.message);
    EXPECT_EQ(cockpit.page(), c.page);
    expect_route_before();
    cockpit.press("CLR");
  }
}

TEST_F(SimPlanImport, WaypointListsOfEveryLength) {
  struct Case {
    const char* what;
    std::string waypoints;
    std::vector<std::string> want;
  };
  // The airports replace the first and last kept points: W0 to W3 become KSEA, W1, W2, KPDX. In
  // the case with bad entries W0, W4 and W5 are kept, leaving W4 between the airports. In the last
  // case reading stops at the missing waypoint.3, so W4 is never reached and W2 is the point
  // replaced by KPDX.
  const std::vector<Case> cases = {
      {"no waypoint entries", "", {"KSEA", "KPDX"}},
      {"one waypoint: the airports stand over it", numbered_waypoints(1), {"KSEA", "KPDX"}},
      {"the waypoints hold no airport", numbered_waypoints(4), {"KSEA", "W1", "W2", "KPDX"}},
      {"an entry of three commas, one of four fields and one coordinate in neither form are skipped",
       "waypoint.0=W0, I, N46* 0.00', W122* 30.00', +000000.00,\n"
       "waypoint.1=BAD1, I, N46* 1.00', W122* 30.00'\n"
       "waypoint.2=BAD2, I, N46* 2.00',, W122* 30.00', +0\n"
       "waypoint.3=BAD3, I, N46.5, W122* 30.00', +000000.00,\n"
       "waypoint.4=W4, I, N46* 4.00', W122* 30.00', +000000.00,\n"
       "waypoint.5=W5, I, N46* 5.00', W122* 30.00', +000000.00,\n",
       {"KSEA", "W4", "KPDX"}},
      {"the waypoint numbers end at the first gap", numbered_waypoints(3) + "waypoint.4=W4, I, N46* 4.00', W122* 30.00', 0,\n",
       {"KSEA", "W1", "KPDX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is rewritten under one name and the route of the previous case stays in place, so
    // an import must also replace a longer or shorter route without leftovers.
    write_plan_file("TEST.pln", plan_file(c.waypoints));
    enter_co_route("TEST");
    EXPECT_EQ(cockpit.scratchpad(), "");
    EXPECT_EQ(idents(), c.want);
  }
  // A plan of exactly 99 points fits.
  write_plan_file("TEST.pln", plan_file(numbered_waypoints(99)));
  enter_co_route("TEST");
  // Points run from 0 to 98. W0 and W98 give way to the airports, which leaves W97 as the last
  // waypoint of the file's own.
  EXPECT_EQ(plan().dest_index, 98);
  EXPECT_EQ(plan().ident[97].trimmed(), "W97");
}

TEST_F(SimPlanImport, CoordinatesInBothFormsWithTheirHemispheres) {
  // Worked by hand: 56/60 + 46/3600 = 0.9461111, and the S makes the sum -33.9461111. The minutes
  // form and the seconds form of W122 must agree, as 34.20 seconds is 0.57 minutes.
  const std::pair<const char*, double> cases[] = {
      {"N47* 26.99'", 47.4498333}, {"W122* 18.57'", -122.3095},   {"W122* 18' 34.20\"", -122.3095},
      {"S33* 56' 46.00\"", -33.9461111}, {"E151* 10.65'", 151.1775}, {"N0* 0.00'", 0.0},
  };
  for (auto [text, want] : cases) {
    const auto got = sim_plan_coordinate(text);
    ASSERT_TRUE(got) << text;
    EXPECT_NEAR(*got, want, 1e-6) << text;
  }
  // Each text departs from the two accepted forms, for instance by a missing hemisphere letter,
  // degree star or closing mark, or by seconds closed with a minute mark.
  for (const char* bad : {"N47.5", "47* 26.99'", "N47* 26.99", "N47 26.99'", "Nxx* 26.99'", "N47* 18' 34.20'", "N47* 18 34.20\"", ""})
    EXPECT_FALSE(sim_plan_coordinate(bad)) << bad;
}

TEST_F(SimPlanImport, ThePlanFolderIsListedAndAChoiceImports) {
  struct Case {
    std::int16_t fs2002_flag;
    const char* folder;
    const char* title;
  };
  const Case cases[] = {{0, "Pilots", "SELECT FS2000 FLIGHT PLAN"}, {1, "flights/myflts", "SELECT FS2002 FLIGHT PLAN"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // Cleared so that the second pass cannot succeed on the company route left by the first.
    data().co_route = "";
    fmc().core.startup.fs2002_flag = c.fs2002_flag;
    write_plan_file("KSEAKPDX.pln", kSeattlePortland, c.folder);
    write_plan_file("EGLLEHAM.pln", plan_file(""), c.folder);
    // A file with another extension must not appear, which the empty third line confirms.
    write_plan_file("notes.txt", "", c.folder);
    cockpit.show_page(800);
    cockpit.press("1L");
    auto screen = cockpit.screen();
    EXPECT_EQ(screen.title(), c.title);
    EXPECT_EQ(screen.page_number(), "1 / 1");
    // KSEAKPDX was written first, so this order shows that the list is sorted by name.
    EXPECT_EQ(screen.data(1, Column::Left), "EGLLEHAM");
    EXPECT_EQ(screen.data(2, Column::Left), "KSEAKPDX");
    EXPECT_EQ(screen.data(3, Column::Left), "");
    cockpit.press("3L");  // no third plan
    EXPECT_EQ(cockpit.page(), 700);
    cockpit.press("2L");
    EXPECT_EQ(cockpit.page(), 100);
    EXPECT_EQ(data().co_route.trimmed(), "KSEAKPDX");
    EXPECT_EQ(idents(), (std::vector<std::string>{"KSEA", "SEA", "MYFIX", "BTG", "KPDX"}));
  }
}

TEST_F(SimPlanImport, AListedPlanThatCannotBeUsedIsRefusedOnRtePageOne) {
  write_plan_file("AAA.pln", "[flightplan]\ntitle=nothing else\n");
  route_before();
  // Page 700 is opened directly here, without the key on page 800, so the test sets the selection
  // mode itself.
  fmc().core.pages.selection_mode = "FS2000";
  cockpit.show_page(700);
  cockpit.press("1L");
  EXPECT_EQ(cockpit.page(), 100);
  // The same kind of unusable file typed as a company route gives DATA NOT FOUND on page 800;
  // chosen from the list it is refused on page 100.
  EXPECT_EQ(cockpit.scratchpad(), "INVALID ENTRY");
  expect_route_before();
}

TEST_F(SimPlanImport, TheSamplePlansOfTheSimulatorRootImport) {
  // Replaces the fixture's temporary root. The navigation data stays the small table above, which
  // holds none of these airports, so the idents must come from the plan files.
  fmc().core.config.sim_root = testing::built_program_folder().parent_path().parent_path();
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"EGLLEHAM", {"EGLL", "BPK", "TOTRI", "MATCH", "CLN", "REDFA", "SPY", "EHAM"}},
      {"EGKKLFPG", {"EGKK", "BIG", "DVR", "KOK", "LFPG"}},
  };
  for (const auto& [name, want] : cases) {
    enter_co_route(name);
    EXPECT_EQ(cockpit.scratchpad(), "") << name;
    EXPECT_EQ(idents(), want) << name;
  }
}

TEST_F(SimPlanImport, SixHundredPlansAtMost) {
  // One file more than the list takes: P000 to P599 fill 100 pages of six lines, and P600 is left
  // out.
  for (int i = 0; i < 601; ++i) {
    char name[16];
    // Zero padding makes the order by name the same as the order by number, so P599 is the last
    // entry listed.
    std::snprintf(name, sizeof name, "P%03d.pln", i);
    // Empty files are enough, as the list needs the names and no plan is imported here.
    write_plan_file(name, "");
  }
  fmc().core.pages.selection_mode = "FS2000";
  // The list's pages start at 700, so 799 is the hundredth and last, and NEXT must not lead past
  // it.
  cockpit.show_page(799);
  EXPECT_EQ(cockpit.screen().page_number(), "100 / 100");
  EXPECT_EQ(cockpit.screen().data(6, Column::Left), "P599");
  cockpit.press("NEXT");
  EXPECT_EQ(cockpit.page(), 799);
}

}  // namespace
}  // namespace lunavex
