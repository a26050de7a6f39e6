// The selection list on the test cockpit: same-named navigation aids and fixes, the FIX INFO
// reference fix and the gate positions of the REF AIRPORT, six items a page.
#include "fmc/route/select_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "fmc/core/testing/cockpit.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_test_support.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/search.h"
#include "fmc/navdb/test_support.h"

namespace lunavex {
namespace {

using testing::Cockpit;
using testing::Column;
using testing::write_plan;

// Two VORs ABC far apart and an NDB ABC; two intersections ABCDE; seven intersections MULTI.
constexpr std::string_view kSameNames = R"(
AIRPORT KAAA 0.0 0.0 100
AIRPORT KBBB 9.0 0.0 250
AIRPORT KSEA 47.4498 -122.3118 433
VOR  ABC 1.0 0.0 113.60 ABLE EAST
VOR  ABC 40.0 -100.0 115.20 ABLE WEST
NDB  ABC 2.0 0.5 365 ABLE BEACON
FIX  ABCDE 3.0 0.0
FIX  ABCDE -33.5 151.25
FIX  MULTI 1.0 1.0
FIX  MULTI 2.0 1.0
FIX  MULTI 3.0 1.0
FIX  MULTI 4.0 1.0
FIX  MULTI 5.0 1.0
FIX  MULTI 6.0 1.0
FIX  MULTI 7.0 1.0
)";

constexpr PageId kRtePage = 100, kPosInitPage = 20, kFixInfoPage = 1200;

class SelectPage : public ::testing::Test {
 protected:
  SelectPage() {
    testing::build_data(nav_data.path(), kSameNames);
    load_navigation_tables(fmc().navdb, nav_data.path());
    fmc().core.config.sim_root = sim_root.path();
  }
  Fmc& fmc() { return cockpit.fmc(); }
  FlightPlanRecord& plan() { return fmc().route.flight_plan; }

  // What the RTE page's TO entry leaves when an ident has several matches: the search's list,
  // the insertion point and its own page to come back to, and the list on its first page.
  void open_list(std::string_view ident, const char* mode, std::int16_t insert_position = 1) {
    find_ident_in_databases(fmc().navdb, ident);
    fmc().route.insert_position = insert_position;
    fmc().route.return_page = kRtePage;
    fmc().core.pages.selection_mode = mode;
    cockpit.show_page(700);
  }

  // One drawing of the page shown: its texts in drawing order.
  std::vector<std::string> draw() { return cockpit.screen().texts(); }
  std::string label(int row) { return cockpit.screen().label(row, Column::Left); }
  std::string data(int row, Column column = Column::Left) { return cockpit.screen().data(row, column); }

  std::vector<std::string> idents() {
    std::vector<std::string> out;
    for (int i = 0; i <= plan().dest_index; ++i) out.push_back(plan().ident[static_cast<std::size_t>(i)].trimmed());
    return out;
  }

  testing::TempFolder nav_data;
  testing::TempFolder sim_root;
  Cockpit cockpit;
};

TEST_F(SelectPage, SameNamedStationsAreListedWithNameFrequencyAndPosition) {
  open_list("ABC", "Waypoint");
  const std::string empty;
  const std::vector<std::string> want = {
      "SELECT DESIRED WAYPOINT", "1 / 1", "",
      // label rows left, then right
      "ABC - (VOR) ABLE EAST", "ABC - (VOR) ABLE WEST", "ABC - (NDB) ABLE BEACON", empty, empty, empty,
      empty, empty, empty, empty, empty, empty,
      // data rows left, then right
      "113.60", "115.20", fmc().navdb.ndbs[0].frequency.str(), empty, empty, empty,
      format_latitude(1.0f) + "     " + format_longitude(0.0f), format_latitude(40.0f) + "     " + format_longitude(-100.0f),
      format_latitude(2.0f) + "     " + format_longitude(0.5f), empty, empty, empty};
  EXPECT_EQ(draw(), want);
  EXPECT_EQ(fmc().route.select_page_count, 1);
}

TEST_F(SelectPage, IntersectionsShowDashesForTheFrequency) {
  open_list("ABCDE", "Waypoint");
  EXPECT_EQ(label(1), "ABCDE");
  EXPECT_EQ(label(2), "ABCDE");
  EXPECT_EQ(data(1), "---.--");
  EXPECT_EQ(data(2), "---.--");
  EXPECT_EQ(data(2, Column::Right), format_latitude(-33.5f) + "     " + format_longitude(151.25f));
  EXPECT_EQ(data(3), "");
}

TEST_F(SelectPage, ChosenStationGoesDirectIntoThePlanAndTheOpenerShows) {
  write_plan(plan(), {{"KAAA"}, {"KBBB", "DIRECT", "", 9.0f, 0.0f}});
  recalc_flight_plan(fmc());
  open_list("ABC", "Waypoint");
  cockpit.set_scratchpad("ABC");

  cockpit.press("2L");
  EXPECT_EQ(cockpit.page(), kRtePage);
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "ABC", "KBBB"}));
  EXPECT_FLOAT_EQ(float(plan().latitude[1]), 40.0f);
  EXPECT_FLOAT_EQ(float(plan().longitude[1]), -100.0f);
  EXPECT_EQ(plan().frequency[1].str(), "115.20");
  EXPECT_EQ(plan().type[1].str(), "VOR");
  EXPECT_EQ(fmc().route.selected_candidate, 1);
  // The key leaves the scratchpad alone; RTE page 1 shows the new route line.
  EXPECT_EQ(cockpit.scratchpad(), "ABC");
  draw();
  EXPECT_EQ(data(4), "DIRECT");
  EXPECT_EQ(data(4, Column::Right), "ABC");
}

TEST_F(SelectPage, SevenMatchesTakeTwoPagesAndRowsWithoutItemsDoNothing) {
  write_plan(plan(), {{"KAAA"}, {"KBBB", "DIRECT", "", 9.0f, 0.0f}});
  recalc_flight_plan(fmc());
  open_list("MULTI", "Waypoint");
  EXPECT_EQ(cockpit.screen().page_number(), "1 / 2");
  EXPECT_EQ(data(6, Column::Right), format_latitude(6.0f) + "     " + format_longitude(1.0f));

  cockpit.press("PREV");  // no wrap backwards
  EXPECT_EQ(cockpit.page(), 700);
  cockpit.press("NEXT");
  EXPECT_EQ(cockpit.page(), 701);
  EXPECT_EQ(cockpit.screen().page_number(), "2 / 2");
  EXPECT_EQ(data(1, Column::Right), format_latitude(7.0f) + "     " + format_longitude(1.0f));
  EXPECT_EQ(label(2), "");
  cockpit.press("NEXT");  // none forwards
  EXPECT_EQ(cockpit.page(), 701);

  cockpit.press("2L");  // no item 7: nothing at all
  EXPECT_EQ(cockpit.page(), 701);
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "KBBB"}));

  cockpit.press("1L");  // item 6, the seventh match
  EXPECT_EQ(cockpit.page(), kRtePage);
  EXPECT_FLOAT_EQ(float(plan().latitude[1]), 7.0f);
}

TEST_F(SelectPage, APlanWithoutRoomRefusesTheChoiceOnTheOpenersPage) {
  plan() = FlightPlanRecord();
  for (int i = 0; i < kMaxRoutePoints; ++i) {
    plan().ident[static_cast<std::size_t>(i)] = "P" + std::to_string(i);
    plan().connected[static_cast<std::size_t>(i)] = runtime::kTrue16;
  }
  plan().dest_index = kMaxRoutePoints - 1;
  const std::vector<std::string> before = idents();
  open_list("ABC", "Waypoint", 5);

  cockpit.press("1L");
  EXPECT_EQ(cockpit.page(), kRtePage);
  EXPECT_EQ(cockpit.scratchpad(), "INVALID ENTRY");
  EXPECT_EQ(idents(), before);
  EXPECT_TRUE(cockpit.queued().empty());
}

TEST_F(SelectPage, ChosenFixBecomesTheFixInfoReferenceFix) {
  struct Case {
    const char* ident;
    const char* key;
    const char* want_ident;
    float lat, lon;
    std::int32_t fix_type;
  };
  const Case cases[] = {
      {"ABC", "1L", "ABC", 1.0f, 0.0f, 1},      // VOR
      {"ABC", "3L", "ABC", 2.0f, 0.5f, 2},      // NDB
      {"ABCDE", "2L", "ABCDE", -33.5f, 151.25f, 3},  // intersection
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ident) + " " + c.key);
    // A fix with two RAD/DIS lines and an abeam point from before.
    FixInfoRecord& fix = fmc().lateral.fix_info;
    fix.ref_ident = "OLDFX";
    fix.line_count = 2;
    fix.line_radial = {90.0f, 180.0f, 0.0f};
    fix.export_radial = {92.0f, 99999.0f, 99999.0f};
    fix.abeam_set = runtime::kTrue16;
    fmc().lateral.fix_info_set = false;
    fmc().core.link.queue_count = 0;
    // The aircraft one degree north of the new fix.
    fmc().core.link.sim_state.lat = c.lat + 1.0f;
    fmc().core.link.sim_state.lon = c.lon;
    open_list(c.ident, "Fix");
    cockpit.set_scratchpad(c.ident);

    cockpit.press(c.key);
    EXPECT_EQ(cockpit.queued(), (std::vector<std::string>{"CHNG fix_type", "CHNG fltplan_change", "FLTP fix_info"}));
    EXPECT_EQ(fmc().core.link.staging.change.fix_type, c.fix_type);
    EXPECT_EQ(fmc().core.link.staging.change.fltplan_change, 2);
    EXPECT_EQ(cockpit.page(), kFixInfoPage);
    EXPECT_EQ(cockpit.scratchpad(), "");
    EXPECT_EQ(fix.ref_ident.trimmed(), c.want_ident);
    EXPECT_FLOAT_EQ(float(fix.ref_lat), c.lat);
    EXPECT_FLOAT_EQ(float(fix.ref_lon), c.lon);
    // The old lines and abeam point are gone; the gauge module reads no line.
    EXPECT_EQ(fix.line_count, 0);
    EXPECT_EQ(fix.line_radial, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(fix.abeam_set, runtime::kFalse16);
    EXPECT_EQ(fix.export_radial, (std::array<float, 3>{99999.0f, 99999.0f, 99999.0f}));
    // The aircraft's radial and distance from the new fix.
    const float variation = get_magnetic_variation(fmc().navdb, c.lat, c.lon);
    float radial = 0.0f - variation;
    if (radial < 0) radial += 360.0f;
    EXPECT_NEAR(float(fix.aircraft_distance), 60.0f, 0.01f);
    EXPECT_NEAR(float(fix.aircraft_radial), radial, 0.01f);
    EXPECT_TRUE(fmc().lateral.fix_info_set);
  }
}

TEST_F(SelectPage, ARowWithoutACandidateLeavesTheFixAlone) {
  fmc().lateral.fix_info.ref_ident = "OLDFX";
  open_list("ABCDE", "Fix");
  cockpit.press("3L");
  EXPECT_EQ(cockpit.page(), 700);
  EXPECT_EQ(fmc().lateral.fix_info.ref_ident.trimmed(), "OLDFX");
  EXPECT_TRUE(cockpit.queued().empty());
}

// ---- gate positions --------------------------------------------------------------------

struct Gate {
  std::string ident;
  std::string name;
  float lat = 0, lon = 0, heading = 0;
};

// The gate file's bytes: one 52-byte record per gate, then `tail` bytes of one more record.
std::string gate_file_bytes(const std::vector<Gate>& gates, std::size_t tail = 0) {
  std::string bytes;
  auto append = [&bytes](const Gate& g, std::size_t size) {
    GatePositionRecord r;
    r.ident = g.ident;
    r.name = g.name;
    r.latitude = g.lat;
    r.longitude = g.lon;
    r.heading = g.heading;
    bytes.append(reinterpret_cast<const char*>(&r), size);
  };
  for (const Gate& g : gates) append(g, sizeof(GatePositionRecord));
  if (tail > 0) append({"KSEA", "CUT SHORT", 47.0f, -122.0f, 90.0f}, tail);
  return bytes;
}

// Ten gates 0.01 degrees apart: records 0-7 at KSEA, 8 and 9 of `last_two`.
std::vector<Gate> ten_gates(const std::string& record_8, const std::string& record_9) {
  std::vector<Gate> gates;
  for (int i = 0; i < 10; ++i) {
    const std::string ident = i == 8 ? record_8 : i == 9 ? record_9 : "KSEA";
    gates.push_back({ident, "GATE " + std::to_string(i), 47.44f + 0.001f * static_cast<float>(i),
                     -122.30f - 0.001f * static_cast<float>(i), 10.0f * static_cast<float>(i)});
  }
  return gates;
}

class GateList : public SelectPage {
 protected:
  GateList() {
    cockpit.show_page(kPosInitPage);
    cockpit.type("KSEA");
    cockpit.press("2L");  // REF AIRPORT KSEA, GATE ANY GATE
  }
  void write_gates(const std::string& bytes) {
    testing::write_file(sim_root.path() / "Gatrix" / "Positions" / "KSEA.pf2", bytes);
  }
};

TEST_F(GateList, ListEndsAtTheLastRecordOfTheReferenceAirport) {
  write_gates(gate_file_bytes(ten_gates("KPDX", "KPDX")));
  cockpit.press("3L");
  EXPECT_EQ(cockpit.page(), 700);
  EXPECT_EQ(cockpit.screen().title(), "SELECT AIRCRAFT POSITION");
  EXPECT_EQ(cockpit.screen().page_number(), "1 / 2");
  EXPECT_EQ(fmc().route.gate_count, 8);
  EXPECT_EQ(data(1).substr(0, 15), "KSEA00 - GATE 0");
  EXPECT_EQ(data(1).size(), 6u + 3u + 36u);  // the name as stored, all 36 characters
  EXPECT_EQ(label(1), "");
  EXPECT_EQ(data(1, Column::Right), "");
  cockpit.press("NEXT");
  EXPECT_EQ(data(2).substr(0, 15), "KSEA07 - GATE 7");
  EXPECT_EQ(data(3), "");

  // With record 9 at KSEA too, every record up to it is listed, KPDX's record 8 among them.
  write_gates(gate_file_bytes(ten_gates("KPDX", "KSEA")));
  EXPECT_EQ(data(3).substr(0, 15), "KPDX08 - GATE 8");
  EXPECT_EQ(data(4).substr(0, 15), "KSEA09 - GATE 9");
  EXPECT_EQ(fmc().route.gate_count, 10);
  EXPECT_EQ(cockpit.screen().page_number(), "2 / 2");
}

TEST_F(GateList, RecordsPastTheEndOrOfOtherAirportsAreNotListed) {
  struct Case {
    const char* what;
    std::string bytes;
    int want_count;
  };
  const std::vector<Case> cases = {
      {"a KSEA record cut short reads blank", gate_file_bytes({{"KSEA", "A1"}, {"KSEA", "A2"}}, 30), 2},
      {"a lower-case ident counts", gate_file_bytes({{"KPDX", "B1"}, {"ksea", "B2"}}), 2},
      {"no record of KSEA", gate_file_bytes({{"KPDX", "C1"}, {"KBFI", "C2"}}), 0},
      {"an empty file", "", 0},
  };
  cockpit.press("3L");  // the list page, without a file for now
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_gates(gate_file_bytes(ten_gates("KSEA", "KSEA")));  // a longer list first
    fmc().core.pages.selection_mode = "Gatrix";
    cockpit.show_page(700);
    ASSERT_EQ(cockpit.screen().page_number(), "1 / 2");
    write_gates(c.bytes);
    EXPECT_EQ(cockpit.screen().page_number(), "1 / 1");
    EXPECT_EQ(fmc().route.gate_count, c.want_count);
    EXPECT_EQ(data(c.want_count + 1), "");
    if (c.want_count > 0) {
      EXPECT_NE(data(c.want_count), "");
    }
  }
}

TEST_F(GateList, ChosenGateIsTheAircraftPositionAndArmsTheGateJump) {
  write_gates(gate_file_bytes(ten_gates("KSEA", "KSEA")));
  cockpit.press("3L");
  cockpit.press("6L");

  EXPECT_EQ(cockpit.page(), kPosInitPage);
  const auto& data_record = fmc().perf.flight_data;
  EXPECT_EQ(data_record.gate.trimmed(), "KSEA05");
  EXPECT_EQ(data_record.gate.str().size(), 256u);
  EXPECT_FLOAT_EQ(float(data_record.gate_lat), 47.445f);
  EXPECT_FLOAT_EQ(float(data_record.gate_lon), -122.305f);
  EXPECT_FLOAT_EQ(float(data_record.gate_heading), 50.0f);
  EXPECT_EQ(fmc().perf.entry_flags.gate_entered, runtime::kTrue16);
  EXPECT_EQ(data_record.gate_not_chosen, runtime::kFalse16);
  EXPECT_EQ(data(3), "KSEA05");
  EXPECT_TRUE(cockpit.queued().empty());

  // The next 3L, with the aircraft 3 NM away, moves it to the gate.
  fmc().perf.flight_data.panel_active = runtime::kTrue16;
  fmc().core.link.sim_state.lat = 47.495f;
  fmc().core.link.sim_state.lon = -122.305f;
  cockpit.press("3L");
  EXPECT_FALSE(cockpit.simulator_writes().empty());
  EXPECT_EQ(cockpit.page(), kPosInitPage);
}

// A gate record at no place (off the globe, not a number, or without a heading) is refused
// with INVALID ENTRY: nothing is chosen and the list stays.
TEST_F(GateList, ADamagedGateIsNotChosen) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Gate damaged[] = {{"KSEA", "NAN LAT", nan, -122.3f, 90},  {"KSEA", "POLE", 90.5f, -122.3f, 90},
                          {"KSEA", "FAR EAST", 47.4f, 180.5f, 90}, {"KSEA", "INF LON", 47.4f, -inf, 90},
                          {"KSEA", "NAN HDG", 47.4f, -122.3f, nan}};
  for (const Gate& g : damaged) {
    SCOPED_TRACE(g.name);
    write_gates(gate_file_bytes({g}));
    cockpit.show_page(kPosInitPage);
    cockpit.press("3L");
    ASSERT_EQ(cockpit.page(), 700);
    cockpit.press("1L");
    EXPECT_EQ(cockpit.page(), 700);
    EXPECT_EQ(cockpit.scratchpad(), "INVALID ENTRY");
    EXPECT_EQ(fmc().perf.flight_data.gate_not_chosen, runtime::kTrue16);
    cockpit.set_scratchpad("");
  }
  write_gates(gate_file_bytes({{"KSEA", "GOOD", 47.4f, -122.3f, 90}}));
  cockpit.show_page(kPosInitPage);
  cockpit.press("3L");
  cockpit.press("1L");
  EXPECT_EQ(fmc().perf.flight_data.gate_not_chosen, runtime::kFalse16);
}

TEST_F(GateList, SecondPageChoosesItsOwnItems) {
  write_gates(gate_file_bytes(ten_gates("KSEA", "KSEA")));
  cockpit.press("3L");
  cockpit.press("NEXT");
  cockpit.press("4L");  // item 9
  EXPECT_EQ(fmc().perf.flight_data.gate.trimmed(), "KSEA09");
  cockpit.press("3L");  // declines the jump (the aircraft is far away)
  cockpit.press("3L");
  cockpit.press("NEXT");
  cockpit.press("5L");  // no item 10
  EXPECT_EQ(cockpit.page(), 701);
  EXPECT_EQ(fmc().perf.flight_data.gate.trimmed(), "KSEA09");
}

TEST_F(GateList, WithoutAGateFileTheListGoesBackToPosInit) {
  cockpit.press("3L");
  draw();
  EXPECT_EQ(cockpit.page(), kPosInitPage);
  EXPECT_EQ(fmc().perf.flight_data.gate.trimmed(), "ANY GATE");

  // A REF AIRPORT that is no airport ident names no file, even where one lies.
  testing::write_file(sim_root.path() / "Gatrix" / "Positions" / "KPDX.pf2", gate_file_bytes(ten_gates("KPDX", "KPDX")));
  testing::write_file(sim_root.path() / "Gatrix" / "x.pf2", gate_file_bytes(ten_gates("KSEA", "KSEA")));
  fmc().perf.flight_data.ref_airport = "..\\x";
  fmc().route.gate_count = 3;
  cockpit.press("3L");
  draw();
  EXPECT_EQ(cockpit.page(), kPosInitPage);
  EXPECT_EQ(fmc().route.gate_count, 3);

  // A gate file gone between the drawing and the key: the key does nothing.
  fmc().perf.flight_data.ref_airport = "KSEA";
  write_gates(gate_file_bytes(ten_gates("KSEA", "KSEA")));
  cockpit.press("3L");
  draw();
  ASSERT_EQ(cockpit.page(), 700);
  std::filesystem::remove(sim_root.path() / "Gatrix" / "Positions" / "KSEA.pf2");
  cockpit.press("1L");
  EXPECT_EQ(fmc().perf.flight_data.gate.trimmed(), "ANY GATE");
}

TEST_F(SelectPage, SavedPlansModeShowsItsTitleAndNoRowsYet) {
  fmc().core.pages.selection_mode = "FMCPLANS";
  cockpit.show_page(700);
  EXPECT_EQ(cockpit.screen().title(), "SELECT FMC FILE");
  EXPECT_EQ(cockpit.screen().page_number(), "1 / 1");
  EXPECT_EQ(data(1), "");
}

}  // namespace
}  // namespace lunavex
