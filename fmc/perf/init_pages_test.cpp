// IDENT, INIT/REF INDEX, POS INIT and POS REF, driven by CDU keys and read off the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fmc/core/kit/config.h"
#include "fmc/core/kit/screen.h"
#include "fmc/core/shell/page_dispatch.h"
#include "fmc/core/shell/render.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/flight_data_ops.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/test_support.h"
#include "platform/draw/draw.h"

namespace lunavex {
namespace {

using lunavex::testing::Cockpit;
using lunavex::testing::TempFolder;

// Reads a whole fixture file into a string. A file that cannot be opened gives an empty string and
// no error here, so a wrong folder shows up later, as missing airports or database texts. The
// folder comes from COCKPIT_SOURCE_DIR, or is the working directory when that is not set.
std::string fixture_text(const std::string& name) {
  const char* root = std::getenv("COCKPIT_SOURCE_DIR");
  std::ifstream in(std::filesystem::path(root ? root : ".") / "testdata" / "idpages" / name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The screen as the tests read it: sides by letter, as the keys beside them are named.
class Screen {
 public:
  explicit Screen(Cockpit& cockpit) : cockpit_(cockpit) {}
  void redraw() { update_screen(cockpit_.fmc(), true); }
  std::string title() { return cockpit_.screen().title(); }
  std::string page_number() { return cockpit_.screen().page_number(); }
  std::string label(int row, char side) { return cockpit_.screen().label(row, column(side)); }
  std::string data(int row, char side) { return cockpit_.screen().data(row, column(side)); }
  bool opaque(int row, char side) {
    // A cell with no text at all counts as not opaque, so a false result alone does not prove that
    // something is drawn there.
    const auto t = cockpit_.screen().data_text(row, column(side));
    return t && t->opaque;
  }
  int dividers() { return cockpit_.screen().lines(); }

 private:
  static testing::Column column(char side) { return side == 'L' ? testing::Column::Left : testing::Column::Right; }
  Cockpit& cockpit_;
};

// GoogleTest builds a new fixture for each test, so units, entries and the scratchpad never carry
// over from one test to the next.
class InitPages : public ::testing::Test {
 protected:
  // The members exist before this body runs, so the cockpit is already there when the tables are
  // loaded into its Fmc. The data files must be built first, because the loader reads them from
  // the same folder.
  InitPages() {
    testing::build_data(data_.path(), fixture_text("pos_init_nav.txt"));
    load_navigation_tables(fmc().navdb, data_.path());
    fmc().core.config.ident_name = "Corvane A319";
    fmc().core.config.transition_altitude = 6000;
    set_flight_data_startup_values(fmc());
  }
  Fmc& fmc() { return cockpit.fmc(); }
  // The gauge module's blocks linked, with the aircraft at a position.
  void link_with_aircraft_at(float lat, float lon, float ground_speed = 0) {
    // panel_active is what makes the pages accept the simulator's position; the coordinates alone
    // are not enough.
    fmc().perf.flight_data.panel_active = kTrue16;
    fmc().core.link.sim_state.lat = lat;
    fmc().core.link.sim_state.lon = lon;
    fmc().core.link.sim_state.ground_speed = ground_speed;
  }
  // Types into the scratchpad as it stands, so a test must empty it first if a message or an older
  // entry is still there.
  void enter_ref_airport(const std::string& ident) {
    cockpit.type(ident);
    cockpit.press("2L");
  }

  std::filesystem::path config_file() { return config_file_path(fmc()); }

  TempFolder data_;
  Cockpit cockpit;
  // Holds a reference to cockpit and must therefore stay declared after it.
  Screen screen{cockpit};
};

TEST_F(InitPages, TheProgramStartsOnIdentWithTheDatabaseAndItsPeriod) {
  EXPECT_EQ(cockpit.page(), 10);
  EXPECT_EQ(screen.title(), "IDENT");
  EXPECT_EQ(screen.page_number(), "1 / 1");
  EXPECT_EQ(screen.label(1, 'L'), "MODEL");
  EXPECT_EQ(screen.data(1, 'L'), "Corvane A319");
  EXPECT_EQ(screen.label(2, 'L'), "NAV DATA");
  EXPECT_EQ(screen.data(2, 'L'), "LUNATEST");
  EXPECT_EQ(screen.data(4, 'L'), "548925-08-01 (U10.3)");
  EXPECT_EQ(screen.data(1, 'R'), "23.5K");
  EXPECT_EQ(screen.label(2, 'R'), "ACTIVE");
  EXPECT_EQ(screen.data(2, 'R'), "JAN01JAN28/04");
  EXPECT_EQ(screen.data(3, 'R'), "JAN01JAN28/04");
  EXPECT_EQ(screen.data(5, 'R'), "LBS >");
  EXPECT_EQ(screen.data(6, 'L'), "< INDEX");
  EXPECT_EQ(screen.data(6, 'R'), "POS INIT >");
  EXPECT_EQ(screen.dividers(), 1);
}

TEST_F(InitPages, UnitsToggleIsSavedAtOnce) {
  // The first press expects 1, so the unit starts at 0. The odd number of presses ends on 1, so
  // the restart check below cannot pass merely by finding the starting value.
  const std::pair<std::int16_t, std::string> presses[] = {{1, "KGS >"}, {0, "LBS >"}, {1, "KGS >"}};
  for (const auto& [units, shown] : presses) {
    cockpit.press("5R");
    EXPECT_EQ(fmc().core.config.units, units);
    EXPECT_EQ(screen.data(5, 'R'), shown);
    EXPECT_EQ(read_ini_int("FMC_MAIN", "Units", config_file()), units);
  }
  // A restart reads the unit back.
  platform::Os os;
  // Uses the same application folder, so read_settings finds the file that the key presses wrote.
  Fmc restarted(os, fmc().app_folder);
  read_settings(restarted);
  EXPECT_EQ(restarted.core.config.units, 1);
}

TEST_F(InitPages, AnUnknownUnitIsNeitherShownNorToggled) {
  // The whole file is compared, since even saving the unchanged value 2 would count as a failure.
  const std::string file_before = testing::read_file(config_file());
  fmc().core.config.units = 2;
  cockpit.press("5R");
  EXPECT_EQ(fmc().core.config.units, 2);
  EXPECT_EQ(screen.data(5, 'R'), "");
  EXPECT_EQ(testing::read_file(config_file()), file_before);  // nothing saved
}

TEST_F(InitPages, IndexReachesEachPage) {
  fmc().route.flight_plan.dest.ident = "EHAM";  // APPROACH REF needs a destination
  struct Case {
    const char* key;
    PageId page;
  };
  // Each key on the index and the page number it must open, with the index shown again before each
  // press.
  const Case cases[] = {{"1L", 10}, {"2L", 20}, {"3L", 40}, {"4L", 60}, {"5L", 80}};
  for (const auto& c : cases) {
    cockpit.show_page(0);
    EXPECT_EQ(screen.title(), "INIT / REF INDEX");
    cockpit.press(c.key);
    EXPECT_EQ(cockpit.page(), c.page) << c.key;
  }
  cockpit.show_page(0);
  EXPECT_EQ(screen.data(1, 'L'), "< IDENT");
  EXPECT_EQ(screen.data(5, 'L'), "< APPROACH");
  EXPECT_EQ(screen.dividers(), 0);
  // These keys have no action on the index. The page is not shown again between presses, so one
  // wrong jump would also upset the checks that follow.
  for (const char* key : {"1R", "2R", "3R", "4R", "5R", "6R", "6L"}) {
    cockpit.press(key);
    EXPECT_EQ(cockpit.page(), 0) << key;
  }
  // Without a destination APPROACH falls back to the index.
  fmc().route.flight_plan.dest.ident = "    ";
  // Four blanks stand for no destination, and the dispatch then ends on page 0 in place of the
  // approach page.
  cockpit.press("5L");
  EXPECT_EQ(cockpit.page(), 0);
}

TEST_F(InitPages, IdentAndPosInitPromptsLeadOn) {
  // No page is shown first: the program starts on IDENT, and its 6R leads to POS INIT.
  cockpit.press("6R");
  EXPECT_EQ(cockpit.page(), 20);
  EXPECT_EQ(screen.title(), "POS INIT");
  EXPECT_EQ(screen.page_number(), "1 / 2");
  cockpit.press("NEXT");
  EXPECT_EQ(screen.title(), "POS REF");
  EXPECT_EQ(screen.page_number(), "2 / 2");
  cockpit.press("PREV");
  EXPECT_EQ(cockpit.page(), 20);
  cockpit.press("6R");
  EXPECT_EQ(cockpit.page(), 100);
  cockpit.show_page(20);
  cockpit.press("6L");
  EXPECT_EQ(cockpit.page(), 0);
  cockpit.show_page(10);
  cockpit.press("6L");
  EXPECT_EQ(cockpit.page(), 0);
}

TEST_F(InitPages, RefAirportSetsTheAirportAndAnyGate) {
  cockpit.show_page(20);
  enter_ref_airport("EGKK");
  EXPECT_EQ(cockpit.scratchpad(), "");
  EXPECT_EQ(screen.data(2, 'L'), "EGKK");
  // The expected text is built with the program's own formatters, so this checks which position is
  // shown and how the two halves are joined, not the number format itself.
  EXPECT_EQ(screen.data(2, 'R'), format_latitude(51.1481f) + "     " + format_longitude(-0.1903f));
  EXPECT_EQ(screen.data(3, 'L'), "ANY GATE");
  // With no gate chosen, the gate row takes the airport's own position.
  EXPECT_EQ(screen.data(3, 'R'), screen.data(2, 'R'));
  EXPECT_FALSE(screen.opaque(3, 'L'));
  const auto& data = fmc().perf.flight_data;
  EXPECT_EQ(data.pos_init_complete, kTrue16);
  EXPECT_EQ(data.gate_not_chosen, kTrue16);

  // A second airport replaces the gate by the new airport as a whole.
  enter_ref_airport("EHAM");
  EXPECT_EQ(screen.data(2, 'L'), "EHAM");
  EXPECT_EQ(screen.data(3, 'L'), "ANY GATE");
  // The position is checked as well as the texts, because \"ANY GATE\" reads the same for both
  // airports and would hide a gate position left over from EGKK.
  EXPECT_FLOAT_EQ(float(data.gate_lat), 52.3086f);
  EXPECT_FLOAT_EQ(float(data.gate_lon), 4.7639f);
}

TEST_F(InitPages, RefAirportRefusesWhatIsNoWholeAirportIdent) {
  cockpit.show_page(20);
  // Fragments of EGKK and EGLL, a station ident that lies inside EGLL, and a stranger.
  for (const char* entry : {"EGK", "GKK", "LL", "KK", "ZZZZ", "EGKKX"}) {
    // Only an exact match may pass: \"EGK\" begins EGKK, \"KK\" ends it, and \"EGKKX\" is one
    // letter too long.
    enter_ref_airport(entry);
    EXPECT_EQ(cockpit.scratchpad(), "DATA NOT FOUND") << entry;
    EXPECT_TRUE(cockpit.msg_lit());
    EXPECT_EQ(fmc().perf.entry_flags.ref_airport_entered, kFalse16) << entry;
    EXPECT_EQ(screen.data(2, 'L'), "");
    cockpit.press("CLR");  // the entry comes back
    EXPECT_EQ(cockpit.scratchpad(), entry);
    // Empties the restored entry, or the next ident would be typed behind it.
    cockpit.set_scratchpad("");
  }
}

TEST_F(InitPages, RefAirportDeleteAndBlankKey) {
  cockpit.show_page(20);
  cockpit.press("2L");  // nothing entered yet
  EXPECT_EQ(cockpit.scratchpad(), "DATA NOT FOUND");
  // Removes the message before the next ident is typed.
  cockpit.set_scratchpad("");

  enter_ref_airport("EGLL");
  cockpit.press("2L");  // blank: the airport comes down into the scratchpad
  EXPECT_EQ(cockpit.scratchpad(), "EGLL");
  EXPECT_EQ(fmc().perf.entry_flags.ref_airport_entered, kTrue16);

  auto& data = fmc().perf.flight_data;
  // A value other than zero, so that a heading kept by DELETE can be told from one that was
  // cleared with the latitude.
  data.gate_heading = 123.0f;
  cockpit.set_scratchpad("DELETE");
  cockpit.press("2L");
  EXPECT_EQ(cockpit.scratchpad(), "");
  EXPECT_EQ(screen.data(2, 'L'), "");
  EXPECT_EQ(screen.data(3, 'L'), "");
  EXPECT_EQ(data.ref_airport.str(), "    ");
  EXPECT_FLOAT_EQ(float(data.gate_lat), 0.0f);
  EXPECT_FLOAT_EQ(float(data.gate_heading), 123.0f);  // kept
  EXPECT_EQ(data.pos_init_complete, kTrue16);         // kept once set
  EXPECT_EQ(fmc().perf.entry_flags.gate_entered, kFalse16);

  // After the deletion the blank key must answer as it did before any airport was entered.
  cockpit.press("2L");
  EXPECT_EQ(cockpit.scratchpad(), "DATA NOT FOUND");
}

TEST_F(InitPages, WithoutTheGaugeModuleThereIsNoPosition) {
  // The simulator state below holds a latitude and a speed on purpose: the pages must ignore them
  // while panel_active is false, and not merely find zeros.
  fmc().perf.flight_data.panel_active = kFalse16;
  fmc().core.link.sim_state.lat = 51.0f;
  fmc().core.link.sim_state.ground_speed = 140.0f;
  cockpit.show_page(20);
  EXPECT_EQ(screen.label(1, 'R'), "LAST POS");
  EXPECT_EQ(screen.data(1, 'R'), "NO DATA AVAILABLE");
  cockpit.show_page(30);
  // Row 1 is the FMC position, rows 2 and 4 the two IRS positions; they share one source and so
  // show the same text.
  for (int row : {1, 2, 4}) {
    EXPECT_EQ(screen.data(row, 'L'), "NO DATA AVAILABLE") << row;
    EXPECT_EQ(screen.data(row, 'R'), "---KT") << row;
  }
  EXPECT_EQ(screen.label(1, 'L'), "FMC POS");
  EXPECT_EQ(screen.label(2, 'L'), "IRS L");
  EXPECT_EQ(screen.label(4, 'L'), "IRS R");
  EXPECT_EQ(screen.label(1, 'R'), "GS");
  EXPECT_EQ(screen.dividers(), 1);
}

TEST_F(InitPages, LinkedPagesShowTheStartPositionAndThePresentOne) {
  auto& data = fmc().perf.flight_data;
  // The stored position differs from the present one set below, so a page that read the wrong pair
  // would fail: POS INIT must show 51.15, POS REF 51.5.
  data.last_pos_lat = 51.15f;
  data.last_pos_lon = -0.19f;
  link_with_aircraft_at(51.5f, -0.45f, 245.4f);
  cockpit.show_page(20);
  EXPECT_EQ(screen.data(1, 'R'), format_latitude(51.15f) + "     " + format_longitude(-0.19f));
  cockpit.show_page(30);
  const std::string here = format_latitude(51.5f) + "     " + format_longitude(-0.45f);
  for (int row : {1, 2, 4}) {
    EXPECT_EQ(screen.data(row, 'L'), here) << row;
    // The speed of 245.4 is shown as a whole number, 245.
    EXPECT_EQ(screen.data(row, 'R'), "245KT") << row;
  }
  // No key is pressed before the next check, so the screen must follow the simulator state by
  // itself. Zero is a valid speed and must not turn into dashes while the link is up.
  fmc().core.link.sim_state.ground_speed = 0.0f;
  EXPECT_EQ(screen.data(1, 'R'), "0KT");
}

TEST_F(InitPages, GmtIsTheSimulatorTimeAndTheComputersDate) {
  auto& sim = fmc().core.link.sim_state;
  sim.hour = 14;
  sim.minute = 5;
  sim.second = 59;
  // Noon UTC keeps the date the same in every time zone the test may run in.
  cockpit.window_system().set_wall_clock(std::chrono::sys_days{std::chrono::year{2026} / 6 / 15} +
                                         std::chrono::hours{12});
  cockpit.show_page(20);
  EXPECT_EQ(screen.label(5, 'L'), "GMT - MON/DY");
  // The digit after the point is the tens of seconds, cut and not rounded: 59 seconds give 5. The
  // date comes from the wall clock set above, the time from the simulator.
  EXPECT_EQ(screen.data(5, 'L'), "1405.5 - 06/15");
}

// A gate chosen from the gate list, as the selection page leaves it.
void choose_gate(Fmc& fmc, const char* name, float lat, float lon) {
  // Writes the record directly and skips the selection page. gate_entered and gate_not_chosen are
  // separate flags and must be set together, true and false, for 3L to take the gate as chosen.
  auto& data = fmc.perf.flight_data;
  data.gate = name;
  data.gate_lat = lat;
  data.gate_lon = lon;
  data.gate_heading = 270.0f;
  fmc.perf.entry_flags.gate_entered = kTrue16;
  data.gate_not_chosen = kFalse16;
}

TEST_F(InitPages, GateKeyJumpsOnlyToAChosenGateNearby) {
  cockpit.show_page(20);
  enter_ref_airport("EGKK");
  // Puts the aircraft on the airport's own position, so the distances below depend on the gate's
  // latitude alone.
  link_with_aircraft_at(51.1481f, -0.1903f);

  // 0.2 degrees of latitude is 12 NM: too far; the choice is dropped all the same.
  choose_gate(fmc(), "EGKK07", 51.3481f, -0.1903f);
  EXPECT_TRUE(screen.opaque(3, 'L'));
  EXPECT_EQ(screen.data(3, 'L'), "EGKK07");
  cockpit.press("3L");
  EXPECT_TRUE(cockpit.simulator_writes().empty());
  // This flag decides what the next 3L does: once it is true again, the key opens the gate list
  // and no longer tries a jump.
  EXPECT_EQ(fmc().perf.flight_data.gate_not_chosen, kTrue16);
  EXPECT_FALSE(screen.opaque(3, 'L'));
  EXPECT_EQ(cockpit.page(), 20);

  // The next 3L opens the gate list of the reference airport (a gate file without gates).
  TempFolder sim_root;
  fmc().core.config.sim_root = sim_root.path();
  // The gate file may be empty, but it must exist under the simulator's folder before 3L is
  // pressed.
  testing::write_file(sim_root.path() / "Gatrix" / "Positions" / "EGKK.pf2", "");
  cockpit.press("3L");
  EXPECT_EQ(cockpit.page(), 700);
  EXPECT_EQ(fmc().core.pages.selection_mode, "Gatrix");

  // A gate 3 NM away is jumped to; the desktop's bell rings after each of the five steps.
  EXPECT_EQ(cockpit.window_system().beeps(), 0);
  cockpit.show_page(20);
  // 51.1981 less 51.1481 is 0.05 degrees, and 0.05 x 60 gives the 3 NM.
  choose_gate(fmc(), "EGKK03", 51.1981f, -0.1903f);
  cockpit.press("3L");
  EXPECT_FALSE(cockpit.simulator_writes().empty());
  EXPECT_EQ(cockpit.window_system().beeps(), 5);
  // A successful jump also uses up the choice, so pressing 3L again does not move the aircraft a
  // second time.
  EXPECT_EQ(fmc().perf.flight_data.gate_not_chosen, kTrue16);
  EXPECT_EQ(cockpit.page(), 20);
}

TEST_F(InitPages, NoGateJumpAfterARouteClear) {
  cockpit.show_page(20);
  enter_ref_airport("EGKK");
  choose_gate(fmc(), "EGKK03", 51.1981f, -0.1903f);
  reset_route_flight_data(fmc());
  reset_route_entry_flags(fmc());
  // The clear leaves the gate marked as chosen, and the test rests on that. If it ever changed,
  // the checks below would pass without proving anything, so the test stops here.
  ASSERT_EQ(fmc().perf.flight_data.gate_not_chosen, kFalse16);

  // The aircraft sits at 0, 0, where the cleared gate position points.
  link_with_aircraft_at(0.0f, 0.0f);
  cockpit.press("3L");
  EXPECT_TRUE(cockpit.simulator_writes().empty());
  EXPECT_EQ(fmc().perf.flight_data.gate_not_chosen, kTrue16);
  cockpit.press("3L");  // no reference airport after the clear: nothing
  EXPECT_EQ(cockpit.page(), 20);
}

}  // namespace
}  // namespace lunavex
