// Saved plans on the test cockpit: SAVE and LOAD on the FLT PLAN IMPORT/EXPORT page, the
// saved-plan list, refused files and names, and CLEAR ROUTE with and without the gauge module.
#include "fmc/model/plan/saved_plans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/shell/link_cycle.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/gauge_session.h"
#include "fmc/model/plan/route_activation.h"
#include "fmc/model/plan/route_test_support.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/test_support.h"

namespace lunavex {
namespace {

namespace fs = std::filesystem;
using testing::Cockpit;
using testing::Column;

// The tests open this page with show_page or by setting page_id. On it 3L is LOAD, 3R is SAVE and
// 6R is CLEAR ROUTE, the keys the tests below press.
constexpr PageId kImportExport = 800;

// Binary mode keeps the byte count exact, since the tests compare sizes and fixed offsets. A file
// that cannot be opened reads as an empty string, which the size checks then report.
std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so the file is flushed and closed at the end of the statement, before
// a load or a listing reads it. Truncation keeps the tail of a longer old file from surviving.
void write_bytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Callers name T explicitly because it sets the width: put<std::int16_t>(b, at, 99) changes two
// bytes, while a bare 99 would be an int and spill over into the next field. Nothing checks the
// bounds, so offset plus the value's size must lie within the string.
template <class T>
void put(std::string& bytes, std::size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The first byte at which two images differ; -1 when they are equal.
long first_difference(const std::string& a, const std::string& b) {
  // Images of unequal size count as differing at the shorter length, even when an earlier byte
  // differs too. The callers compare the result with -1, so the exact place matters just for the
  // failure message.
  if (a.size() != b.size()) return static_cast<long>(std::min(a.size(), b.size()));
  // This form of std::mismatch takes no end for the second range and relies on it being as long as
  // the first, which the size check above ensures.
  const auto [at, _] = std::mismatch(a.begin(), a.end(), b.begin());
  return at == a.end() ? -1 : static_cast<long>(at - a.begin());
}

// Copies the value out instead of casting a pointer, because the image is packed and its fields
// are often unaligned: the first hold's altitude sits at 35105 + 76 = 35181. As with put, the
// caller must keep the offset in range.
template <class T>
T get(const std::string& bytes, std::size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Where a field of the file starts, counted from 0.
template <auto Member>
constexpr std::size_t at() {
  // This is the offset in the packed image, not in the struct in memory, where bool is one byte
  // and members are aligned. For example hold_count follows the two-byte current_hold_index at
  // 4113, so it is at 4115, the number the save test reads.
  return SavedPlanImage::offset_of<Member>();
}

// NaN makes every ordered comparison false, so a check written as "below the minimum or above the
// maximum" would let it through. That is why it gets cases of its own beside the plain
// out-of-range numbers.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Infinity passes a "not negative" check, so a leg length or distance needs an upper bound or a
// finiteness test to refuse it.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Where entry `i` of a per-point array of the live flight plan (or, for a single value, the
// value itself) starts in the file.
template <auto Member>
constexpr std::size_t plan_at(std::size_t i) {
  // The stride of 4 fits arrays of 4-byte values such as latitude or cum_distance; texts and
  // 16-bit arrays would need another one. With i = 1 the result is the plan's start at 22156, plus
  // the array's offset in the record, plus 4.
  return at<&SavedPlanFile::flight_plan>() + FlightPlanRecordImage::offset_of<Member>() + 4 * i;
}

// The longitude is derived as latitude plus one, so points made with different latitudes differ in
// both coordinates: "SIDFX" at 3.0 lies at 3, 4 and "OTHER" at 0.0 lies at 0, 1.
NewPoint staged_point(std::string_view ident, float latitude, std::string_view frequency, std::string_view type) {
  NewPoint point;
  point.ident = ident;
  point.latitude = latitude;
  point.longitude = latitude + 1.0f;
  point.frequency = frequency;
  point.type = type;
  return point;
}

// A cockpit with the two-airport database, a "Saved Plans" folder and a route KAAA ALPHA KBBB
// entered on RTE page 1, a hold at ALPHA and a FIX INFO fix.
class SavedPlans : public ::testing::Test {
 protected:
  // The navigation tables must be loaded before a route is typed, since the entries are looked up
  // there. The folder is made here because saving does not make it.
  SavedPlans() {
    testing::build_data(nav_data.path(), testing::kRouteAirports);
    load_navigation_tables(fmc().navdb, nav_data.path());
    fs::create_directory(plans_folder());
  }

  Fmc& fmc() { return cockpit.fmc(); }
  FlightPlanRecord& plan() { return fmc().route.flight_plan; }
  // Spelled out here instead of calling saved_plans_folder, so the tests check the folder's name
  // independently. It also keeps pointing at the cockpit's own folder when a test changes
  // app_folder.
  fs::path plans_folder() { return cockpit.folder() / "Saved Plans"; }

  // The text has to be in the scratchpad before the key goes down, because the key takes whatever
  // the scratchpad holds at that moment.
  void enter(const std::string& text, std::string_view key) {
    cockpit.set_scratchpad(text);
    cockpit.press(key);
  }

  // The route goes in through the RTE page's keys, while the hold and the FIX INFO fix are written
  // straight into the state. Slot 0 and hold_count are set together, as are the fix and its flag,
  // so that the saved file is consistent and loads again.
  void enter_route_with_hold_and_fix() {
    cockpit.show_page(page::kRteFirst);
    enter("KAAA", "1L");
    enter("KBBB", "1R");
    enter("ALPHA", "4R");
    // The points are KAAA 0, ALPHA 1 and KBBB 2. A failed ASSERT leaves this helper alone, not the
    // calling test, so later failures in the test may stem from here.
    ASSERT_EQ(plan().dest_index, 2);
    HoldRecord& hold = fmc().lateral.hold_table[0];
    hold.hold_fix_ident = "ALPHA";
    hold.turn_dir = "L";
    hold.inbound_course = 270.0f;
    // Index of ALPHA in the route above; it must stay within the route, since a hold at point 99
    // makes the file refused.
    hold.route_index = 1;
    hold.altitude = 12000;
    fmc().lateral.hold_count = 1;
    FixInfoRecord& fix = fmc().lateral.fix_info;
    fix.ref_ident = "AAV";
    fix.ref_lat = 0.5f;
    fix.line_count = 1;
    fix.line_radial[0] = 90.0f;
    fmc().lateral.fix_info_set = true;
  }

  // Goes through the page's SAVE key and not save_plan, so the tests also see the messages it puts
  // in the scratchpad.
  void save_as(const std::string& name) {
    cockpit.show_page(kImportExport);
    enter(name, "3R");
  }

  // Directory order is unspecified, so a test expecting more than one file sorts the result first.
  // The iterator throws when the folder is missing; tests that remove the folder use fs::exists
  // instead.
  std::vector<std::string> files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(plans_folder())) names.push_back(e.path().filename().string());
    return names;
  }

  // Everything a plan keeps of the route, the holds, FIX INFO and the performance records.
  std::string state_image() {
    // The capture is a separate copy on the heap, so blanking fields in it leaves the program's
    // state as it was.
    auto file = capture_saved_plan(fmc());
    // These fields are blanked because a load may set them from something other than the file: the
    // link flag follows the real link, and the change block gets new change words. A difference in
    // them therefore goes unseen here and needs its own check. The performance and flight plan
    // blocks stay in the comparison.
    file->screen_scale = 0;
    file->link_lost = false;
    std::memset(static_cast<void*>(&file->change_block), 0, sizeof file->change_block);
    std::memset(static_cast<void*>(&file->panel_block), 0, sizeof file->panel_block);
    return write_saved_plan_image(*file);
  }

  // Declared before the cockpit so that it is destroyed after it, and the database folder outlasts
  // the program that loaded from it.
  testing::TempFolder nav_data;
  Cockpit cockpit;
};

TEST_F(SavedPlans, ThePageShowsItsPromptsAndItsKeysLeadOn) {
  cockpit.show_page(kImportExport);
  auto screen = cockpit.screen();
  EXPECT_EQ(screen.title(), "FLT PLAN IMPORT/EXPORT");
  EXPECT_EQ(screen.page_number(), "1/1");
  EXPECT_EQ(screen.label(1, Column::Left), "IMPORT FLT PLAN");
  EXPECT_EQ(screen.label(3, Column::Left), "IMPORT FMC DATA");
  EXPECT_EQ(screen.label(3, Column::Right), "EXPORT FMC DATA");
  EXPECT_EQ(screen.data(1, Column::Left), "< FS2000");
  EXPECT_EQ(screen.data(3, Column::Left), "< LOAD");
  EXPECT_EQ(screen.data(6, Column::Left), "< ROUTE");
  EXPECT_EQ(screen.data(3, Column::Right), "SAVE >");
  EXPECT_EQ(screen.data(6, Column::Right), "CLEAR ROUTE >");
  ASSERT_EQ(screen.lines(), 1);  // the divider over row 6
  const LineListEntry& divider = fmc().core.screen.line_list[0];
  // Equal y values make the divider horizontal.
  EXPECT_EQ(divider.y1, divider.y2);

  fmc().core.startup.fs2002_flag = 1;
  EXPECT_EQ(cockpit.screen().data(1, Column::Left), "< FS2002");
  cockpit.press("1L");
  // The flag changes the prompt to "FS2002", but the selection mode stays "FS2000" for both, so
  // code that tests the mode must not expect the prompt's text.
  EXPECT_EQ(fmc().core.pages.selection_mode, "FS2000");
  EXPECT_EQ(cockpit.page(), page::kSelectFirst);

  cockpit.show_page(kImportExport);
  cockpit.press("3L");
  EXPECT_EQ(fmc().core.pages.selection_mode, "FMCPLANS");
  EXPECT_EQ(cockpit.screen().title(), "SELECT FMC FILE");

  cockpit.show_page(kImportExport);
  cockpit.press("6L");
  EXPECT_EQ(cockpit.page(), page::kRteFirst);
}

// The positions are written as plain numbers and not through at(), so a change of layout that save
// and load both followed would still fail here. Files already saved depend on these positions.
TEST_F(SavedPlans, SaveWritesEveryFieldAtItsPosition) {
  enter_route_with_hold_and_fix();
  // The name counts file positions from 1, so the word is read back below at offset 4137. The
  // value equals the name to make a misplaced word easy to recognise.
  fmc().route.saved_plan_reserved.word_4138 = 4138;
  ProgressRecord& progress = fmc().lateral.progress_record;
  progress.from_ident = "DET";
  progress.dest_ident = "KBBB";
  progress.from_altitude = 34000;
  progress.to_bearing = 123.5f;
  progress.dest_fuel = 12.5f;
  save_as("TRIP1");
  EXPECT_EQ(cockpit.scratchpad(), "SAVE COMPLETED");
  EXPECT_EQ(cockpit.page(), kImportExport);
  EXPECT_EQ(files(), std::vector<std::string>{"TRIP1.fmc"});

  const std::string bytes = read_bytes(plans_folder() / "TRIP1.fmc");
  ASSERT_EQ(bytes.size(), 53647u);
  // Thirty blanks are what makes the list offer the plan later; a plan with a flight file name is
  // left out.
  EXPECT_EQ(bytes.substr(0, 30), std::string(30, ' '));
  // The text is 23 characters long and is padded with 7 blanks to fill its 30-byte field.
  EXPECT_EQ(bytes.substr(30, 30), "KAAA to KBBB - FMC ONLY       ");
  EXPECT_EQ(bytes.substr(60, 8), "FMCAIRAC");
  EXPECT_EQ(get<std::int16_t>(bytes, 4137), 4138);
  EXPECT_EQ(get<std::int16_t>(bytes, 4115), 1);                        // hold count
  // A flag takes two bytes in the file and true is stored as -1, not 1. The next field,
  // route_line_index, accordingly starts at 4149.
  EXPECT_EQ(get<std::int16_t>(bytes, 4147), -1);                       // FIX INFO fix set
  EXPECT_EQ(bytes.substr(6251, 5), "AAV  ");                           // FIX INFO fix
  EXPECT_EQ(bytes.substr(22156 + 132, 7), "KAAA   ");                  // live plan, point 0
  EXPECT_EQ(get<std::int16_t>(bytes, 22156 + 12936), 2);                // its destination index
  // The progress record: four texts of 7, 7, 7 and 4 bytes, then sixteen 4-byte values.
  const std::size_t progress_at = 36000;
  // The texts take 7 + 7 + 7 + 4 = 25 bytes, so dest_ident starts at 21 and the numbers at 25. The
  // value at 37 is the fourth number (25 + 3 * 4) and the one at 85 the last (25 + 15 * 4), which
  // ends the record at 89.
  EXPECT_EQ(bytes.substr(progress_at, 7), "DET    ");
  EXPECT_EQ(bytes.substr(progress_at + 21, 4), "KBBB");
  EXPECT_EQ(get<std::int32_t>(bytes, progress_at + 25), 34000);
  EXPECT_EQ(get<float>(bytes, progress_at + 37), 123.5f);
  EXPECT_EQ(get<float>(bytes, progress_at + 85), 12.5f);
  const std::size_t hold = 35105;
  // A seven-character ident padded with blanks, directly followed by the one-character turn
  // direction.
  EXPECT_EQ(bytes.substr(hold, 8), "ALPHA  L");
  EXPECT_EQ(get<float>(bytes, hold + 8), 270.0f);
  EXPECT_EQ(get<std::int16_t>(bytes, hold + 74), 1);                   // route index
  EXPECT_EQ(get<std::int32_t>(bytes, hold + 76), 12000);
  EXPECT_EQ(bytes.substr(hold + 162, 2), std::string(2, '\0'));        // the slot's two zero bytes

  // Saving again under the same name overwrites the plan; a message showing is taken as a name.
  save_as("TRIP1");
  cockpit.press("3R");
  EXPECT_EQ(cockpit.scratchpad(), "SAVE COMPLETED");
  // Sorted because the directory may list the two files in either order.
  auto names = files();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"SAVE COMPLETED.fmc", "TRIP1.fmc"}));
}

// The test sets a value in many parts of the state, saves, overwrites them with other values and
// loads twice: once through the list's keys and once by a direct call. The state image taken
// before the save is the yardstick for the second load.
TEST_F(SavedPlans, APlanComesBackWholeFromTheList) {
  enter_route_with_hold_and_fix();
  // With a count of 1 the entry in use is number 1, not 0, so a user waypoint must be written one
  // slot further than a zero-based reading of the count suggests.
  fmc().lateral.user_waypoints[1] = UserWaypoint{runtime::FixedText<7>("USR01"), 1.5f, 2.5f};
  fmc().lateral.user_waypoint_count = 1;
  fmc().lateral.progress_record.from_ident = "KAAA";
  fmc().lateral.progress_record.to_eta = 1234.5f;
  // The last of the 500 entries; the table runs from 78 to 78 + 500 * 8 = 4078, so a table cut
  // short by one entry would show here.
  fmc().route.saved_plan_reserved.table[499] = "RESERVED";
  // Rows 10 and 60 lie on either side of the cut after row 49: the first must come back from the
  // file, the second must keep whatever is in memory at the load.
  fmc().route.legs_list.wind_direction[10] = 10.0f;
  fmc().route.legs_list.wind_direction[60] = 60.0f;
  fmc().route.new_points[kProcedureNewPoint] = staged_point("SIDFX", 3.0f, "112.30", "VOR");
  fmc().perf.flight_data.cost_index = 42;
  fmc().perf.crz_mod_copy.step_to_altitude = 37000;
  // Set before the reference image and the save, so the file stores active point 0. The load has
  // to turn that into 1, which the end of the test checks.
  fmc().core.link.incoming.change.current_point = 0;
  fmc().core.link.incoming.fltplan.cur_hold = fmlink::kNoHold;
  const std::string saved = state_image();
  save_as("TRIP1");
  ASSERT_EQ(cockpit.scratchpad(), "SAVE COMPLETED");

  // Everything changes after the save.
  fmc().route.flight_plan = FlightPlanRecord();
  fmc().lateral.hold_count = 0;
  fmc().lateral.hold_table[0] = HoldRecord{};
  fmc().lateral.fix_info = FixInfoRecord{};
  fmc().lateral.user_waypoint_count = 0;
  fmc().lateral.progress_record = ProgressRecord{};
  fmc().route.saved_plan_reserved = SavedPlanReserved{};
  fmc().route.legs_list.wind_direction[10] = 1.0f;
  fmc().route.legs_list.wind_direction[60] = 6.0f;
  fmc().route.new_points[kProcedureNewPoint] = staged_point("OTHER", 0.0f, "999.99", "NDB");
  fmc().perf.flight_data.cost_index = 7;
  fmc().perf.crz_mod_copy.step_to_altitude = 0;

  cockpit.show_page(kImportExport);
  cockpit.press("3L");
  // The label shows the description as stored, with its trailing blanks, so all 30 characters are
  // compared.
  EXPECT_EQ(cockpit.screen().label(1, Column::Left), "KAAA to KBBB - FMC ONLY       ");
  EXPECT_EQ(cockpit.screen().data(1, Column::Left), "< TRIP1");
  cockpit.press("1L");
  EXPECT_EQ(cockpit.scratchpad(), "FMC LOADED");
  EXPECT_EQ(cockpit.page(), page::kRteFirst);
  EXPECT_EQ(plan().dest_index, 2);
  EXPECT_EQ(plan().ident[1].trimmed(), "ALPHA");

  // Loaded again without the RTE page, which lists the legs afresh when it draws.
  fmc().route.legs_list.wind_direction[10] = 1.0f;
  fmc().route.legs_list.wind_direction[60] = 6.0f;
  fmc().route.new_points[kProcedureNewPoint] = staged_point("OTHER", 0.0f, "999.99", "NDB");
  // The blanks around the name check that loading trims it, as saving does.
  load_plan(fmc(), " TRIP1 ");
  EXPECT_EQ(cockpit.scratchpad(), "FMC LOADED");

  // The legs list keeps wind directions past row 49, which the file leaves out; the staged point
  // keeps its frequency and type.
  EXPECT_EQ(fmc().route.legs_list.wind_direction[10], 10.0f);
  EXPECT_EQ(fmc().route.legs_list.wind_direction[60], 6.0f);
  fmc().route.legs_list.wind_direction[60] = 60.0f;
  const NewPoint& staged = fmc().route.new_points[kProcedureNewPoint];
  EXPECT_EQ(staged.ident.view(), "SIDFX");
  EXPECT_EQ(staged.latitude, 3.0f);
  // After the load the staged point is a mixture: ident and latitude come from the file, which
  // keeps 13 bytes of the point, while the frequency is still that of "OTHER".
  EXPECT_EQ(staged.frequency.view(), "999.99");
  fmc().route.new_points[kProcedureNewPoint] = staged_point("SIDFX", 3.0f, "112.30", "VOR");
  EXPECT_EQ(first_difference(state_image(), saved), -1);
  EXPECT_EQ(fmc().route.saved_plan_reserved.table[499].view(), "RESERVED");

  // The gauge module gets the change words 2 and active point 1 for the stored 0.
  const fmlink::FM_Change& change = fmc().core.link.outgoing.change;
  EXPECT_EQ(change.current_point, 1);
  EXPECT_EQ(change.panel_change, fmlink::kChangedByFmc);
  EXPECT_EQ(change.perf_change, fmlink::kChangedByFmc);
  EXPECT_EQ(change.fltplan_change, fmlink::kChangedByFmc);
  // Not linked: the link stays lost whatever the file says.
  EXPECT_TRUE(fmc().core.link.link_missing);
}

TEST_F(SavedPlans, RefreshBindsTheAirportsAndSelectionsToTheDatabase) {
  enter_route_with_hold_and_fix();
  FlightDataRecord& data = fmc().perf.flight_data;
  // Name and index disagree on purpose. The binding goes by the name, so the stored 5 must give
  // way to the place of "36" in the reloaded list, which is 1.
  data.dep_rwy = "36";
  data.dep_rwy_index = 5;
  data.arr_rwy = "09";
  data.arr_rwy_index = 3;
  plan().origin.latitude = 45.0f;  // the database's position comes back
  plan().dest.ident = "ZZZZ";      // an airport the database lacks stays as stored
  plan().dest.latitude = 7.0f;
  save_as("BIND");
  cockpit.show_page(kImportExport);
  cockpit.press("3L");
  cockpit.press("1L");
  ASSERT_EQ(cockpit.scratchpad(), "FMC LOADED");
  EXPECT_EQ(plan().origin.latitude, 0.0f);
  EXPECT_EQ(plan().origin.runway_count, 2);
  EXPECT_EQ(plan().origin.runways_listed, 2);
  EXPECT_EQ(plan().dest.ident.view(), "ZZZZ");
  EXPECT_EQ(plan().dest.latitude, 7.0f);
  // The runway text keeps its padding to five characters, hence view() with blanks here and
  // trimmed() for the blanked one below.
  EXPECT_EQ(data.dep_rwy.view(), "36   ");
  EXPECT_EQ(data.dep_rwy_index, 1);
  EXPECT_EQ(data.arr_rwy.trimmed(), "");  // not in the reloaded list: blanked
  EXPECT_EQ(data.arr_rwy_index, 0);
}

// Procedures of the database the plan is bound to again: one SID and one STAR with a transition each.
constexpr std::string_view kProcedureAirports = R"(
AIRPORT KAAA 0.0 0.0 100
RUNWAY  KAAA 18 0.01 0.0 180 180 9000 -
AIRPORT KBBB 2.5 0.0 250
VOR  AAV 0.5 0.0 113.60 ALPHA VOR
NDB  AA 0.6 0.0 365 ALPHA NDB
FIX  ALPHA 1.0 0.0
AIRWAY J12 1 AAV 0.5 0.0
AIRWAY J12 1 ALPHA 1.0 0.0
SID  KAAA OTHER1 TRANX ALL
LEG  AAV 0.5 0.0 0 0 -
SID  KAAA DEP1 TRANA ALL
LEG  ALPHA 1.0 0.0 0 0 -
STAR KBBB ARR1 TRANB ALL
LEG  ALPHA 1.0 0.0 0 0 -
)";

TEST(SavedPlanRefresh, ProceduresTheDatabaseLacksAreDropped) {
  struct Case {
    const char *sid, *sid_trans, *star, *star_trans;
    const char *want_sid, *want_sid_trans, *want_star, *want_star_trans;
    int sid_index, star_index;
  };
  // The first row finds everything: DEP1 is KAAA's second SID, so its zero-based index is 1, and
  // ARR1 is KBBB's first STAR, index 0. An index of 0 also stands beside a dropped procedure, so
  // the name, not the index, tells whether one is selected.
  const Case cases[] = {
      {"DEP1", "TRANA", "ARR1", "TRANB", "DEP1", "TRANA", "ARR1", "TRANB", 1, 0},
      {"DEP1", "GONE", "ARR1", "GONE", "DEP1", "GONE", "", "", 1, 0},  // only a STAR goes with its transition
      {"GONE1", "TRANA", "GONE1", "", "", "", "", "", 0, 0},
  };
  testing::TempFolder nav_data;
  testing::build_data(nav_data.path(), kProcedureAirports);
  Cockpit cockpit;
  Fmc& fmc = cockpit.fmc();
  load_navigation_tables(fmc.navdb, nav_data.path());
  for (const Case& c : cases) {
    // Written afresh for each case, so that changes refresh_loaded_plan made to the plan do not
    // carry over to the next one.
    testing::write_plan(fmc.route.flight_plan, {{"KAAA"}, {"KBBB", "DIRECT", "", 2.5f, 0.0f}});
    FlightDataRecord& data = fmc.perf.flight_data;
    data.sid_name = c.sid;
    data.sid_trans = c.sid_trans;
    // A stale index of 7 matches no procedure here, so the expected 0 or 1 can come just from a
    // new lookup or a reset. The states start at 2 for the same purpose: they stay 2 when the
    // procedure is kept and become 0 when it is dropped.
    data.sid_index = 7;
    data.sid_state = 2;
    data.star_name = c.star;
    data.star_trans = c.star_trans;
    data.star_index = 7;
    data.star_state = 2;
    refresh_loaded_plan(fmc);
    EXPECT_EQ(data.sid_name.trimmed(), c.want_sid) << c.sid << " " << c.sid_trans;
    EXPECT_EQ(data.sid_trans.trimmed(), c.want_sid_trans) << c.sid << " " << c.sid_trans;
    EXPECT_EQ(data.star_name.trimmed(), c.want_star) << c.star << " " << c.star_trans;
    EXPECT_EQ(data.star_trans.trimmed(), c.want_star_trans) << c.star << " " << c.star_trans;
    EXPECT_EQ(data.sid_index, c.sid_index) << c.sid;
    EXPECT_EQ(data.star_index, c.star_index) << c.star;
    // The wanted state follows from the wanted name, so the table needs no column for it.
    EXPECT_EQ(data.sid_state, std::string_view(c.want_sid).empty() ? 0 : 2) << c.sid;
    EXPECT_EQ(data.star_state, std::string_view(c.want_star).empty() ? 0 : 2) << c.star;
  }
}

TEST_F(SavedPlans, ABadFileIsRefusedAndChangesNothing) {
  enter_route_with_hold_and_fix();
  save_as("GOOD");
  const std::string good = read_bytes(plans_folder() / "GOOD.fmc");
  ASSERT_EQ(good.size(), 53647u);
  // The live route and hold count now differ from those in the file. A load that copied part of a
  // bad file before refusing it would change them and show up in the comparison.
  fmc().route.flight_plan = FlightPlanRecord();
  fmc().lateral.hold_count = 0;

  using Patch = void (*)(std::string&);
  // Each patch spoils one thing in a plan that otherwise loads. Many values are the first past a
  // limit: there are five hold slots, so a count of 6 is one too many and index 5 is one beyond
  // the last slot, 4. The two sizes lie one byte on either side of 53,647. A new rule in the
  // reader's checks needs a row here.
  const std::pair<const char*, Patch> cases[] = {
      {"53,646 bytes", [](std::string& b) { b.pop_back(); }},
      {"53,648 bytes", [](std::string& b) { b.push_back('\0'); }},
      {"another marker", [](std::string& b) { b.replace(60, 8, "FMCAIRAB"); }},
      {"destination index 99",
       [](std::string& b) { put<std::int16_t>(b, at<&SavedPlanFile::flight_plan>() + 12936, 99); }},
      {"active point -1", [](std::string& b) { put<std::int16_t>(b, at<&SavedPlanFile::flight_plan>() + 12947, -1); }},
      {"six holds", [](std::string& b) { put<std::int16_t>(b, at<&SavedPlanFile::hold_count>(), 6); }},
      {"hold index 5", [](std::string& b) { put<std::int16_t>(b, at<&SavedPlanFile::current_hold_index>(), 5); }},
      {"hold fix at point 99", [](std::string& b) { put<std::int16_t>(b, at<&SavedPlanFile::holds>() + 74, 99); }},
      {"100 user waypoints", [](std::string& b) { put<std::int16_t>(b, at<&SavedPlanFile::user_waypoint_count>(), 100); }},
      {"legs row 100", [](std::string& b) { put<std::int16_t>(b, at<&SavedPlanFile::legs_list>(), 100); }},
      {"route line 100",
       [](std::string& b) { put<std::int16_t>(b, at<&SavedPlanFile::route_line_index>() + 1900, 100); }},
      {"FIX INFO line 3", [](std::string& b) { put<std::int16_t>(b, at<&SavedPlanFile::fix_info_last_line>(), 3); }},
      {"knob frame 8", [](std::string& b) { put<std::int16_t>(b, at<&SavedPlanFile::knob_position>(), 8); }},
      {"tick 20", [](std::string& b) { put<std::int16_t>(b, at<&SavedPlanFile::update_tick_counter>(), 20); }},
      {"FLTP 99 points", [](std::string& b) { put<std::int32_t>(b, at<&SavedPlanFile::fltplan_block>() + 44, 99); }},
      {"FLTP 6 holds", [](std::string& b) { put<std::int32_t>(b, at<&SavedPlanFile::fltplan_block>() + 5304, 6); }},
      {"FLTP hold 5", [](std::string& b) { put<std::int32_t>(b, at<&SavedPlanFile::fltplan_block>() + 5308, 5); }},
      {"FLTP active point 120",
       [](std::string& b) { put<std::int32_t>(b, at<&SavedPlanFile::fltplan_block>() + 48, 120); }},
      // Positions and distances no route can hold.
      {"a point past the pole", [](std::string& b) { put<float>(b, plan_at<&FlightPlanRecord::latitude>(1), 91.0f); }},
      {"a point past the date line",
       [](std::string& b) { put<float>(b, plan_at<&FlightPlanRecord::longitude>(1), -180.5f); }},
      {"a point at no position", [](std::string& b) { put<float>(b, plan_at<&FlightPlanRecord::latitude>(2), kNaN); }},
      {"an endless leg", [](std::string& b) { put<float>(b, plan_at<&FlightPlanRecord::cum_distance>(1), kInf); }},
      {"a leg of negative length",
       [](std::string& b) { put<float>(b, plan_at<&FlightPlanRecord::leg_distance>(1), -1.0f); }},
      {"a route of no length", [](std::string& b) { put<float>(b, plan_at<&FlightPlanRecord::total_distance>(0), kNaN); }},
      {"an unused point at no position",
       [](std::string& b) { put<float>(b, plan_at<&FlightPlanRecord::longitude>(60), kNaN); }},
      {"the snapshot's point at no position",
       [](std::string& b) {
         // The snapshot is a second flight plan record with its own start at 9152; plan_at reaches
         // the live plan alone, so the offset is put together by hand.
         put<float>(b, at<&SavedPlanFile::procedure_snapshot>() + FlightPlanRecordImage::offset_of<&FlightPlanRecord::latitude>(),
                    kNaN);
       }},
      {"the hold fix at no position",
       [](std::string& b) { put<float>(b, at<&SavedPlanFile::holds>() + HoldRecordImage::offset_of<&HoldRecord::hold_fix_lat>(), kNaN); }},
      {"a user waypoint at no position",
       [](std::string& b) {
         // The saved route has no user waypoints, so the count is raised to bring entry 1 into use
         // before its position is spoilt.
         put<std::int16_t>(b, at<&SavedPlanFile::user_waypoint_count>(), 1);
         // An entry takes 15 bytes, so 15 skips entry 0 and 7 skips the ident of entry 1, which
         // gives its latitude at 6418 + 22 = 6440.
         put<float>(b, at<&SavedPlanFile::user_waypoints>() + 15 + 7, kInf);
       }},
      {"the FIX INFO fix at no position",
       [](std::string& b) { put<float>(b, at<&SavedPlanFile::fix_info>() + FixInfoRecordImage::offset_of<&FixInfoRecord::ref_lat>(), kNaN); }},
      {"a FIX INFO line of negative distance",
       [](std::string& b) {
         put<float>(b, at<&SavedPlanFile::fix_info>() + FixInfoRecordImage::offset_of<&FixInfoRecord::line_distance>(), -5.0f);
       }},
  };
  for (const auto& [what, patch] : cases) {
    // Starts from the good bytes again, so the patches do not add up and a refusal can be put down
    // to the one named in the row.
    std::string bytes = good;
    patch(bytes);
    write_bytes(plans_folder() / "BAD.fmc", bytes);
    const std::string before = state_image();
    // The error message takes the scratchpad's place, and what was typed must move to
    // saved_scratchpad; the marker text "TYPED" makes that visible.
    cockpit.set_scratchpad("TYPED");
    load_plan(fmc(), "BAD");
    EXPECT_EQ(cockpit.scratchpad(), "INVALID - OLD FILE FORMAT") << what;
    EXPECT_EQ(fmc().core.pages.saved_scratchpad, "TYPED") << what;
    EXPECT_EQ(first_difference(state_image(), before), -1) << what;
  }

  // The marker is compared upper-cased.
  std::string lower = good;
  lower.replace(60, 8, "fmcairac");
  write_bytes(plans_folder() / "LOWER.fmc", lower);
  // This file also shows that the good plan loads after the long run of refusals: the destination
  // index goes from 0 to 2 and the hold count from 0 to 1.
  load_plan(fmc(), "LOWER");
  EXPECT_EQ(cockpit.scratchpad(), "FMC LOADED");
  EXPECT_EQ(plan().dest_index, 2);
  EXPECT_EQ(fmc().lateral.hold_count, 1);
}

// Covers two kinds of refusal with different messages: a name that could lead out of the folder
// gives "INVALID ENTRY" and keeps the typed text, while a name of blanks trims to nothing and asks
// for a file name.
TEST_F(SavedPlans, UnsafeOrEmptyNamesWriteNothing) {
  enter_route_with_hold_and_fix();
  for (const char* name : {"..\\x", "a/b", "C:x", "../x"}) {
    save_as(name);
    EXPECT_EQ(cockpit.scratchpad(), "INVALID ENTRY") << name;
    EXPECT_EQ(fmc().core.pages.saved_scratchpad, name) << name;
  }
  EXPECT_TRUE(files().empty());
  // From inside "Saved Plans", "../x.fmc" is x.fmc in the program folder, so this is where a name
  // taken literally would have landed.
  EXPECT_FALSE(fs::exists(cockpit.folder() / "x.fmc"));

  save_as("   ");
  EXPECT_EQ(cockpit.scratchpad(), "ENTER A FILENAME");
  EXPECT_TRUE(files().empty());

  // Without the folder the save fails too: it is not made.
  fs::remove(plans_folder());
  // The name itself is acceptable this time, so the same message now stands for a file that could
  // not be written.
  save_as("TRIP1");
  EXPECT_EQ(cockpit.scratchpad(), "INVALID ENTRY");
  EXPECT_FALSE(fs::exists(plans_folder()));
}

TEST_F(SavedPlans, TheListShowsPlansSavedWithoutAFlight) {
  enter_route_with_hold_and_fix();
  // Saved out of order, so the sorted list below cannot be mere creation order.
  for (const char* name : {"C", "A", "B"}) save_as(name);
  // B was saved with a flight; a file too short for its head and a name over 44 characters.
  std::string b = read_bytes(plans_folder() / "B.fmc");
  // Eight characters replace eight blanks, so nothing shifts and the file keeps its size. The
  // flight file name is no longer blank, which alone takes B off the list.
  b.replace(0, 8, "FLIGHT01");
  write_bytes(plans_folder() / "B.fmc", b);
  write_bytes(plans_folder() / "SHORT.fmc", "      ");
  fs::copy_file(plans_folder() / "A.fmc", plans_folder() / (std::string(45, 'L') + ".fmc"));
  // Exactly 44 characters is the longest name listed; the 45-character copy above is left out. The
  // capital ".FMC" checks that the extension is matched in either case.
  fs::copy_file(plans_folder() / "A.fmc", plans_folder() / (std::string(44, 'M') + ".FMC"));
  write_bytes(plans_folder() / "notes.txt", "x");

  std::vector<std::string> names;
  for (const auto& entry : list_saved_plans(fmc())) names.push_back(entry.name);
  // SHORT is listed although its head cannot be read: a missing head counts as blank, and the file
  // is judged later, when it is loaded.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "C", std::string(44, 'M'), "SHORT"}));

  cockpit.show_page(page::kSelectFirst);
  fmc().core.pages.selection_mode = "FMCPLANS";
  auto screen = cockpit.screen();
  EXPECT_EQ(screen.page_number(), "1 / 1");
  EXPECT_EQ(screen.data(2, Column::Left), "< C");
  EXPECT_EQ(screen.label(4, Column::Left), std::string(30, ' '));  // SHORT: head unreadable, description blank
  EXPECT_EQ(screen.data(4, Column::Left), "< SHORT");
  EXPECT_EQ(screen.data(5, Column::Left), "");

  // A row without a plan does nothing; SHORT is refused as a file.
  cockpit.press("5L");
  EXPECT_EQ(cockpit.page(), page::kSelectFirst);
  cockpit.press("4L");
  // The list does no check of its own, so the refusal comes from the load. The page changes to RTE
  // all the same, with the message showing there.
  EXPECT_EQ(cockpit.scratchpad(), "INVALID - OLD FILE FORMAT");
  EXPECT_EQ(cockpit.page(), page::kRteFirst);

  // Without the folder the list is empty.
  fs::remove_all(plans_folder());
  EXPECT_TRUE(list_saved_plans(fmc()).empty());
}

TEST_F(SavedPlans, ClearRouteWithoutTheGaugeModuleLoadsTheEmptyPlanAndSendsNothing) {
  enter_route_with_hold_and_fix();
  fmc().perf.tc_passed = true;
  std::vector<std::pair<int, std::string>> block_actions;
  // The probe is called for block reads and writes. An empty list at the end therefore shows that
  // nothing was sent to the gauge module.
  fmc().core.link.file_map_probe = [&](std::int16_t action, std::string_view key) {
    block_actions.emplace_back(action, std::string(key));
  };
  cockpit.show_page(kImportExport);
  cockpit.press("6R");
  EXPECT_EQ(cockpit.page(), page::kRteFirst);
  EXPECT_EQ(plan().dest_index, 0);
  EXPECT_EQ(plan().origin.ident.trimmed(), "");
  EXPECT_EQ(fmc().lateral.hold_count, 0);
  EXPECT_EQ(fmc().lateral.fix_info.line_count, 0);
  EXPECT_FALSE(fmc().lateral.fix_info_set);
  EXPECT_FALSE(fmc().perf.tc_passed);
  // The outgoing image is prepared with the route-cleared value even though it is not sent without
  // a link.
  EXPECT_EQ(fmc().core.link.outgoing.change.current_point, fmlink::kRouteCleared);
  EXPECT_TRUE(block_actions.empty());
  EXPECT_FALSE(fmc().core.cycle.popup_resend_pending);
}

TEST_F(SavedPlans, ClearRouteWithoutTheEmptyPlanSaysSoAndKeepsTheRoute) {
  enter_route_with_hold_and_fix();
  testing::TempFolder elsewhere;
  // The program folder now points at an empty one, so "\Data\empty.fmc" cannot be found there and
  // the clear has nothing to load.
  fmc().app_folder = elsewhere.path();
  const std::string before = state_image();
  cockpit.show_page(kImportExport);
  cockpit.press("6R");
  EXPECT_EQ(cockpit.scratchpad(), "INVALID - OLD FILE FORMAT");
  EXPECT_EQ(cockpit.page(), page::kRteFirst);
  EXPECT_EQ(first_difference(state_image(), before), -1);
  EXPECT_EQ(plan().dest_index, 2);
}

// With the gauge module's blocks: a load and CLEAR ROUTE push the four blocks and read them back.
class SavedPlansLinked : public testing::GaugeSessionTest {
 protected:
  void SetUp() override {
    GaugeSessionTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone. Without this check the
    // set-up would go on without a gauge session.
    if (HasFatalFailure()) return;
    // Made after the base has set up the session, so that link_panel_blocks finds the blocks to
    // open.
    cockpit = std::make_unique<Cockpit>();
    link_panel_blocks(fmc());
    ASSERT_TRUE(all_blocks_linked(fmc()));
    fs::create_directory(cockpit->folder() / "Saved Plans");
    // Installed after linking, so the log starts with what the test itself causes. It holds the
    // fixture's address, which is sound because the fixture owns the cockpit and outlives it.
    fmc().core.link.file_map_probe = [this](std::int16_t action, std::string_view key) {
      block_actions.push_back((action == kFileMapWrite ? "write " : action == kFileMapRead ? "read " : "other ") +
                              std::string(key));
    };
  }
  // Ends the program on the base class's call and not with the fixture, which is why the cockpit
  // is held by a unique_ptr.
  void close_fmc() override { cockpit.reset(); }
  Fmc& fmc() { return cockpit->fmc(); }
  // The gauge module's side of a block, not the program's own image in core.link. A value set here
  // reaches the program at its next read, and what the program changes appears here after a write.
  fmlink::FM_Change& gauge_change() { return blocks->as<fmlink::FM_Change>(); }
  fmlink::FM_Panel& gauge_panel() { return blocks->as<fmlink::FM_Panel>(); }
  // Moves the simulator's clock on by one second, wrapping from 59 to 0, so that consecutive ticks
  // see different seconds; then it runs the update timer directly, without waiting for real time.
  void tick() {
    auto& fs2k = blocks->as<fmlink::FM_FS2K>();
    fs2k.second = (fs2k.second + 1) % 60;
    fmc_form::CurrPositionTimer_Timer(fmc());
  }

  std::unique_ptr<Cockpit> cockpit;
  std::vector<std::string> block_actions;
};

// The order is part of the check: the four writes come first, then the reads, both as Change,
// Performance, Panel, FltPlan.
const std::vector<std::string> kPushAndReadBack = {"write Change", "write Performance", "write Panel", "write FltPlan",
                                                   "read Change",  "read Performance",  "read Panel",  "read FltPlan"};

TEST_F(SavedPlansLinked, ALoadPushesTheBlocksAndReadsThemBack) {
  testing::write_plan(fmc().route.flight_plan, {{"KAAA", "", "", 0, 0}, {"ALPHA", "DIRECT", "ISC", 1, 0},
                                                {"KBBB", "", "", 2.5f, 0}});
  gauge_change().current_point = 2;
  ASSERT_TRUE(save_plan(fmc(), "LINKED"));
  // Saving reads the four blocks before it captures the state and writes none of them. The active
  // point 2 thus gets into the file from the gauge module's side.
  EXPECT_EQ(block_actions, (std::vector<std::string>{"read Change", "read Performance", "read Panel", "read FltPlan"}));
  // Changed after the save, so a 2 found at the end must have come out of the file.
  gauge_change().current_point = 0;
  block_actions.clear();

  load_plan(fmc(), "LINKED");
  EXPECT_EQ(fmc().core.pages.scratchpad, "FMC LOADED");
  EXPECT_EQ(block_actions, kPushAndReadBack);
  EXPECT_EQ(gauge_change().current_point, 2);  // the image as the gauge module held it at the save
  EXPECT_EQ(gauge_change().fltplan_change, fmlink::kChangedByFmc);
  EXPECT_FALSE(fmc().core.link.link_missing);
}

// With no gauge module answering the blocks: after CLEAR ROUTE the CDU keeps its power (the
// empty plan's panel image carries none) and RTE offers neither ERASE nor ACTIVATE, having
// nothing to go back to.
TEST_F(SavedPlansLinked, ClearRouteKeepsTheCduPoweredAndOffersNothingToGoBackTo) {
  gauge_panel().cdu_power_1 = 1;
  gauge_panel().cdu_power_2 = 1;
  // Lets the program read the panel's power before the page is drawn.
  tick();
  testing::write_plan(fmc().route.flight_plan, {{"KAAA", "", "", 0, 0}, {"ALPHA", "DIRECT", "ISC", 1, 0},
                                                {"KBBB", "", "", 2.5f, 0}});
  // Route entered, backups taken and both flags set: this is the state in which RTE offers ERASE
  // and ACTIVATE. The two asserts below confirm the prompts are there, without which their absence
  // after the clear would prove nothing.
  fmc().perf.flight_data.route_entered = runtime::kTrue16;
  take_rte_backups(fmc());
  fmc().route.erase_offered = true;
  fmc().route.activate_armed = true;
  fmc().core.pages.page_id = page::kRteFirst;
  ASSERT_EQ(cockpit->screen().data(6, Column::Left), "< ERASE");
  ASSERT_EQ(cockpit->screen().data(6, Column::Right), "ACTIVATE >");

  fmc().core.pages.page_id = kImportExport;
  cockpit->press("6R");
  ASSERT_EQ(cockpit->page(), page::kRteFirst);
  EXPECT_EQ(gauge_panel().cdu_power_1, 1);
  EXPECT_EQ(gauge_panel().cdu_power_2, 1);
  auto screen = cockpit->screen();
  EXPECT_NE(screen.title(), "<nothing>") << "the CDU is lit";
  EXPECT_NE(screen.data(6, Column::Left), "< ERASE");
  EXPECT_NE(screen.data(6, Column::Right), "ACTIVATE >");
  // The key is pressed although its prompt is gone: it must not bring back the route that
  // take_rte_backups put aside before the clear.
  cockpit->press("6L");
  EXPECT_EQ(fmc().route.flight_plan.dest_index, 0) << "ERASE has no route to bring back";
  // Further updates exchange blocks with the gauge module, so the power has to hold over several
  // of them and not just right after the clear.
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_EQ(gauge_panel().cdu_power_1, 1);
  EXPECT_NE(cockpit->screen().title(), "<nothing>");
}

// The empty plan's panel image overwrites the popup and lighting settings, so the clear reads them
// from the gauge module first and gives them back a few updates later. The test checks both
// halves: the order of the block actions, then the return.
TEST_F(SavedPlansLinked, ClearRouteResetsTheGaugeModuleAndGivesBackItsPopupAndLighting) {
  testing::write_plan(fmc().route.flight_plan, {{"KAAA", "", "", 0, 0}, {"KBBB", "", "", 2.5f, 0}});
  gauge_panel().fmc_visible = fmlink::popup_shown;
  gauge_panel().lts = 2;
  fmc().core.pages.page_id = kImportExport;
  cockpit->press("6R");
  EXPECT_EQ(cockpit->page(), page::kRteFirst);
  EXPECT_EQ(fmc().route.flight_plan.dest_index, 0);
  // The Panel block is read first, then the empty plan goes out twice: by the load and by the clear.
  std::vector<std::string> want{"read Panel"};
  // The whole sequence has 1 + 8 + 8 = 17 actions. The read of Panel must come first, since the
  // push that follows replaces the values it is meant to keep.
  want.insert(want.end(), kPushAndReadBack.begin(), kPushAndReadBack.end());
  want.insert(want.end(), kPushAndReadBack.begin(), kPushAndReadBack.end());
  EXPECT_EQ(block_actions, want);
  EXPECT_EQ(gauge_change().current_point, fmlink::kRouteCleared);
  EXPECT_EQ(gauge_panel().lts, 0);  // the empty plan's lighting

  // The log has been compared, and the ticks below cause block traffic of their own.
  fmc().core.link.file_map_probe = nullptr;
  // The clear left the change word set. Zeroing it shows that the value found at the end was
  // written again with the returned settings.
  gauge_change().panel_change = 0;
  tick();
  tick();
  // After two ticks the lighting is still the empty plan's 0; the third brings back the 2 and the
  // shown popup. A change to that delay has to be made here too.
  EXPECT_EQ(gauge_panel().lts, 0);
  tick();
  EXPECT_EQ(gauge_panel().fmc_visible, fmlink::popup_shown);
  EXPECT_EQ(gauge_panel().lts, 2);
  EXPECT_EQ(gauge_change().panel_change, fmlink::kChangedByFmc);
}

}  // namespace
}  // namespace lunavex
