// Damaged files for every reader of the program's files: from a valid file of the build, a
// fixed-seed generator makes copies cut at record boundaries and inside records, with bytes
// flipped, whole numbers set to -1, 0, the largest value and past it, floats set to NaN and
// infinities and texts grown too long; each reader takes each copy. It must not crash or hang;
// a refused file leaves what was loaded before as it was; an accepted one gives only values
// within their ranges. Each case is named with its seed and number, and COCKPIT_SWEEP_SEED
// runs one seed again; COCKPIT_SWEEP_LONG=1 makes ten times as many cases (the soak).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fmc/core/kit/config.h"
#include "fmc/core/overlays/help.h"
#include "fmc/extras/tutorial.h"
#include "fmc/model/plan/gate_positions.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/program_folder.h"
#include "fmc/model/plan/saved_plans.h"
#include "fmc/model/plan/sim_plan_import.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/nav_database.h"
#include "fmc/navdb/procedures.h"
#include "platform/sound/wave.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
using namespace lunavex;

// Feeds damaged copies of valid files to the readers and checks what each one leaves behind.
// `damaged_copies` turns good bytes into named cases; the file tests write one case at a time
// where the reader looks for it, then tell from an exception, a message, a flag or a result
// whether it was taken. NavDataSweep gives each case a fresh copy of the good tables, while
// PlanFileSweep keeps one cockpit through a whole test, so state carries over between cases unless
// the loop puts it back. `read_bytes` returns an empty string for a file it cannot open, hence the
// checks for empty good files.
std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the
// reader that follows sees the whole file. Binary mode keeps line ends as they are in the damaged
// bytes.
void write_bytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The variable is read as a decimal number up to the first character that is not a digit; text
// without a number gives seed 0, not the default.
std::uint32_t sweep_seed() {
  const char* seed = std::getenv("COCKPIT_SWEEP_SEED");
  return seed != nullptr ? static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)) : 20261216u;
}

// Only the exact text "1" turns the soak on; "yes" or "10" leaves the normal number of cases.
int case_scale() {
  const char* soak = std::getenv("COCKPIT_SWEEP_LONG");
  return soak != nullptr && std::string(soak) == "1" ? 10 : 1;
}

// `what` tells the damage in words and goes into the failure message, so that a failing case can
// be found again; `bytes` is the whole file to write.
struct Damaged {
  std::string what;
  std::string bytes;
};

// Damaged copies of `good`, a file of `record`-byte records after a `header` (record 0 for a
// text file): cuts at the first and last record boundaries and inside records, then `count`
// random damages of one kind each.
std::vector<Damaged> damaged_copies(const std::string& good, std::size_t header, std::size_t record, int count,
                                    std::uint32_t seed) {
  std::vector<Damaged> out;
  const std::size_t size = good.size();
  // Positions at or past the end are dropped, since they would give the undamaged file. Callers
  // may therefore ask for a boundary that falls exactly on the end.
  auto cut = [&](std::size_t at) {
    if (at < size) out.push_back({"cut at " + std::to_string(at), good.substr(0, at)});
  };
  cut(0);
  cut(1);
  if (record > 0) {
    // The `min` keeps the unsigned subtraction from wrapping when the file is shorter than its
    // header. With no header, 29-byte records and 300 bytes there are 10 whole records: the first
    // loop cuts at 0, 29, 58, 87 and 116, the second at 203, 232, 261 and 290 and, 14 bytes
    // further on, at 217, 246 and 275; 304 lies past the end and is dropped.
    const std::size_t records = (size - std::min(size, header)) / record;
    for (std::size_t r = 0; r <= std::min<std::size_t>(records, 4); ++r) cut(header + r * record);
    for (std::size_t r = records > 3 ? records - 3 : 0; r <= records; ++r) {
      cut(header + r * record);
      cut(header + r * record + record / 2);
    }
  } else {
    // With record 0 there are no boundaries to aim at, so one cut at half the size takes their
    // place; `header` has no effect then.
    cut(size / 2);
  }
  cut(size - 1);

  // One generator serves the whole list, so a case depends on the draws before it: to repeat case
  // 40, the list must be built from the start with the same seed and the same good file. The
  // mapping done by `uniform_int_distribution` is the standard library's own, so another library
  // may give other positions.
  std::mt19937 random(seed);
  // Picks a start from which `width` bytes still fit: in a 100-byte file a 4-byte value starts at
  // 96 at the latest.
  auto place = [&](std::size_t width) {
    return size > width ? std::uniform_int_distribution<std::size_t>(0, size - width)(random) : 0;
  };
  // The 16-bit case narrows these same numbers, which changes some of them: the largest 32-bit
  // value and 0xFFFF become -1, the smallest becomes 0, 0x8000 becomes -32768 and 100000 becomes
  // -31072. The text in `what` shows the value after narrowing.
  const std::int32_t whole[] = {-1, 0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
                                0x7FFF, 0x8000, 0xFFFF, 100000};
  const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), 1e30f, -1e30f};
  // Files under 4 bytes get no random damage: `place` would return 0 for them and the 4-byte
  // copies would write past the end of the string.
  for (int i = 0; i < count && size >= 4; ++i) {
    std::string bytes = good;
    std::ostringstream what;
    what << "seed " << seed << " case " << i << ": ";
    switch (random() % 5) {
      case 0: {
        const std::size_t at = place(1);
        // The mask runs from 1 to 255 and is never 0, so the byte is sure to change.
        bytes[at] = static_cast<char>(bytes[at] ^ static_cast<char>(1 + random() % 255));
        what << "byte " << at << " flipped";
        break;
      }
      case 1: {
        const std::size_t at = place(4);
        const std::int32_t v = whole[random() % std::size(whole)];
        std::memcpy(bytes.data() + at, &v, 4);
        what << "32-bit " << v << " at " << at;
        break;
      }
      case 2: {
        const std::size_t at = place(2);
        const std::int16_t v = static_cast<std::int16_t>(whole[random() % std::size(whole)]);
        std::memcpy(bytes.data() + at, &v, 2);
        what << "16-bit " << v << " at " << at;
        break;
      }
      case 3: {
        const std::size_t at = place(4);
        const float v = odd[random() % std::size(odd)];
        std::memcpy(bytes.data() + at, &v, 4);
        what << "float " << v << " at " << at;
        break;
      }
      default: {
        const std::size_t at = place(1);
        // Inserts instead of overwriting: the file grows by 300 bytes and everything after `at`
        // moves, so fixed-size records behind it are read out of step.
        bytes.insert(at, std::string(300, 'Q'));
        what << "300 letters at " << at;
        break;
      }
    }
    out.push_back({what.str(), std::move(bytes)});
  }
  return out;
}

// The limits themselves count as on the globe: latitude 90 and longitude -180 pass, 90.5 fails.
// NaN and the infinities fail too.
bool on_globe(float lat, float lon) { return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180; }

// ---- the navigation data tables --------------------------------------------------------------

// The build's Data folder, the file under test replaced by each damaged copy in a folder of
// the test's own (the others linked).
class NavDataSweep : public ::testing::Test {
 protected:
  NavDataSweep() {
    for (const auto& entry : fs::directory_iterator(built / "Data"))
      fs::create_symlink(entry.path(), folder.path() / entry.path().filename());
    load_navigation_tables(good, built / "Data");
    load_mouse_list(good, built / "Data");
  }

  // Loads `file` damaged every way into a copy of the good tables; `loader` throws to refuse.
  // `check` says what is wrong with an accepted table ("" when nothing).
  void sweep(const char* file, std::size_t header, std::size_t record,
             const std::function<void(NavDatabase&, const fs::path&)>& loader,
             const std::function<std::string(const NavDatabase&)>& check,
             const std::function<bool(const NavDatabase&, const NavDatabase&)>& same) {
    const std::string bytes = read_bytes(built / "Data" / file);
    ASSERT_FALSE(bytes.empty()) << file;
    // The entry is a link to the build's own file. It has to go before the first write, which
    // would otherwise follow the link and damage the build's Data folder. From then on the name is
    // a plain file in the test's folder, and the last damaged copy stays there for later sweeps of
    // the same test.
    fs::remove(folder.path() / file);
    for (const auto& d : damaged_copies(bytes, header, record, 60 * case_scale(), sweep_seed())) {
      write_bytes(folder.path() / file, d.bytes);
      // Each case starts from the good tables, so what one damaged file loaded cannot hide or
      // cause a fault in the next, and `good` stays fit for the comparison after a refusal.
      NavDatabase nav = good;
      // Only NavDataError counts as a refusal. Another exception type is not caught here and fails
      // the test, ending the sweep.
      bool refused = false;
      try {
        loader(nav, folder.path());
      } catch (const NavDataError&) {
        refused = true;
      }
      if (refused) {
        EXPECT_TRUE(same(nav, good)) << file << " " << d.what << ": refused, but the table changed";
      } else {
        EXPECT_EQ(check(nav), "") << file << " " << d.what;
      }
    }
  }

  const fs::path built = lunavex::testing::built_program_folder();
  testkit::TempFolder folder{"nav_sweep"};
  NavDatabase good;
};

template <class T>
std::string places(const std::vector<T>& records, std::int32_t last, const char* what) {
  std::ostringstream fault;
  // `last` is an index, so it must stay below the record count. The size is cast to signed because
  // an empty table may have -1 as its last index: -1 >= 0 is false, whereas an unsigned comparison
  // would turn -1 into a huge number and report it.
  if (last >= static_cast<std::int32_t>(records.size())) fault << what << " last " << last << " of " << records.size() << "; ";
  for (std::size_t i = 0; i < records.size(); ++i)
    if (!on_globe(records[i].lat, records[i].lon)) {
      fault << what << " " << i << " at " << records[i].lat << "," << records[i].lon << "; ";
      // One bad record is enough to fail the case; stopping here keeps the message short when a
      // shifted file puts thousands of records off the globe.
      break;
    }
  return fault.str();
}

TEST_F(NavDataSweep, AirportsVorsNdbsAndIntersections) {
  // For these four tables `same` compares the record count and the last index, not the records
  // themselves.
  sweep("fmcapt1.fmc", 0, 29, load_airports,
        [](const NavDatabase& n) { return places(n.airports, n.airport_last, "airport"); },
        [](const NavDatabase& a, const NavDatabase& b) { return a.airports.size() == b.airports.size() && a.airport_last == b.airport_last; });
  sweep("fmcvor.fmc", 0, 46, load_vors, [](const NavDatabase& n) { return places(n.vors, n.vor_last, "VOR"); },
        [](const NavDatabase& a, const NavDatabase& b) { return a.vors.size() == b.vors.size() && a.vor_last == b.vor_last; });
  sweep("fmcndb.fmc", 0, 46, load_ndbs, [](const NavDatabase& n) { return places(n.ndbs, n.ndb_last, "NDB"); },
        [](const NavDatabase& a, const NavDatabase& b) { return a.ndbs.size() == b.ndbs.size() && a.ndb_last == b.ndb_last; });
  sweep("fmcisc.fmc", 0, 20, load_intersections,
        [](const NavDatabase& n) { return places(n.intersections, n.isc_last, "intersection"); },
        [](const NavDatabase& a, const NavDatabase& b) { return a.intersections.size() == b.intersections.size() && a.isc_last == b.isc_last; });
}

TEST_F(NavDataSweep, TheIndexesAirwaysAndCduKeys) {
  sweep("fmcids.fmc", 22, 0, load_nav_index,
        [](const NavDatabase& n) {
          std::ostringstream fault;
          // An accepted airport index must have a length that is a whole multiple of 5: 0, 5 and
          // 10 pass, 12 is reported.
          if (n.airport_index.size() % 5 != 0) fault << "airport index of " << n.airport_index.size() << "; ";
          return fault.str();
        },
        [](const NavDatabase& a, const NavDatabase& b) { return a.airport_index == b.airport_index && a.vor_index == b.vor_index; });
  sweep("fmcrte.fmc", 12, 0, load_airway_data,
        [](const NavDatabase& n) {
          std::ostringstream fault;
          if (n.airway_index_length < 0) fault << "airway index length " << n.airway_index_length << "; ";
          return fault.str();
        },
        [](const NavDatabase& a, const NavDatabase& b) { return a.airway_index == b.airway_index; });
  sweep("mouse_list.fmc", 0, 29, load_mouse_list,
        [](const NavDatabase& n) {
          std::ostringstream fault;
          if (n.cdu_key_last >= static_cast<std::int32_t>(n.cdu_keys.size())) fault << "key last " << n.cdu_key_last << "; ";
          return fault.str();
        },
        [](const NavDatabase& a, const NavDatabase& b) { return a.cdu_keys.size() == b.cdu_keys.size(); });
}

// ---- saved plans, the simulator's plans, the settings ----------------------------------------

// The build's program folder with a route EGLL BPK SPY EHAM saved as GOOD.
class PlanFileSweep : public ::testing::Test {
 protected:
  PlanFileSweep() : cockpit(folder.program()) {
    // Steps that start with "t:" are typed into the scratchpad without the prefix; the others are
    // key presses. The order matters, as each line key takes the text typed just before it.
    for (const char* step : {"RTE", "t:EGLL", "1L", "t:EHAM", "1R", "t:BPK", "4R", "t:SPY", "5R", "1L", "6R", "EXEC"}) {
      const std::string_view s(step);
      if (s.starts_with("t:")) cockpit.type(s.substr(2));
      else cockpit.press(s);
    }
    fs::create_directories(saved_plans_folder(fmc()));
    // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor. A failed save is reported here, but the test body still runs.
    EXPECT_TRUE(save_plan(fmc(), "GOOD"));
  }
  Fmc& fmc() { return cockpit.fmc(); }
  FlightPlanRecord& plan() { return fmc().route.flight_plan; }

  // Must stay declared before `cockpit`, which is built from its program folder; members are also
  // destroyed in reverse, so the cockpit goes before the folder.
  lunavex::testing::ProgramFolder folder{"reader_sweep"};
  lunavex::testing::Cockpit cockpit;
};

std::string plan_fault(const FlightPlanRecord& plan) {
  std::ostringstream fault;
  if (plan.dest_index < 0 || plan.dest_index >= kPlanPoints) fault << "destination index " << plan.dest_index << "; ";
  if (plan.current_point < 0 || plan.current_point >= kPlanPoints) fault << "active point " << plan.current_point << "; ";
  // A destination index out of range has been reported above, but the loop still runs. The clamp
  // keeps it inside the 100-entry arrays: 32767 is walked as 99 and -1 as 0.
  const int last = std::clamp<int>(plan.dest_index, 0, kPlanPoints - 1);
  for (int i = 0; i <= last; ++i) {
    const auto n = static_cast<std::size_t>(i);
    if (!on_globe(plan.latitude[n], plan.longitude[n])) fault << "point " << i << " off the globe; ";
    if (!std::isfinite(plan.leg_distance[n]) || plan.leg_distance[n] < 0) fault << "point " << i << " leg " << plan.leg_distance[n] << "; ";
  }
  return fault.str();
}

// Every count and index of a saved plan set to -1, 0, its largest value, one past it and the
// largest 16-bit number, in the place the file keeps it.
std::vector<Damaged> saved_plan_counts(const std::string& good) {
  // Offsets come from the packed image, not from `offsetof` on the record, because the record in
  // memory has padding. Within the flight plan `current_point` lies at byte 12947 of the image but
  // at 12950 in memory, so the memory offset would damage other bytes than the count meant.
  constexpr std::size_t plan = SavedPlanImage::offset_of<&SavedPlanFile::flight_plan>();
  constexpr std::size_t fltp = SavedPlanImage::offset_of<&SavedPlanFile::fltplan_block>();
  const struct {
    const char* what;
    std::size_t at;
    int width;
    std::int32_t largest;
  } fields[] = {
      {"destination index", plan + FlightPlanRecordImage::offset_of<&FlightPlanRecord::dest_index>(), 2, kPlanPoints - 1},
      {"active point", plan + FlightPlanRecordImage::offset_of<&FlightPlanRecord::current_point>(), 2, kPlanPoints - 1},
      {"hold count", SavedPlanImage::offset_of<&SavedPlanFile::hold_count>(), 2, 5},
      {"hold index", SavedPlanImage::offset_of<&SavedPlanFile::current_hold_index>(), 2, 4},
      {"user waypoints", SavedPlanImage::offset_of<&SavedPlanFile::user_waypoint_count>(), 2, 99},
      {"FIX INFO last line", SavedPlanImage::offset_of<&SavedPlanFile::fix_info_last_line>(), 2, 2},
      {"legs rows", SavedPlanImage::offset_of<&SavedPlanFile::legs_list>(), 2, 99},
      {"FLTP points", fltp + offsetof(fmlink::FM_Flight_Plan, num_wpt), 4, 98},
      {"FLTP active point", fltp + offsetof(fmlink::FM_Flight_Plan, current_point), 4, 98},
  };
  std::vector<Damaged> out;
  // Nine fields with five values each give 45 cases. For the destination index the values are -1,
  // 0, 99, 100 and 32767; for the hold count -1, 0, 5, 6 and 32767. The entry for the legs rows
  // writes the first two bytes of `legs_list`.
  for (const auto& f : fields)
    for (const std::int32_t v : {-1, 0, f.largest, f.largest + 1, 32767}) {
      std::string bytes = good;
      if (f.width == 2) {
        const auto v16 = static_cast<std::int16_t>(v);
        std::memcpy(bytes.data() + f.at, &v16, 2);
      } else {
        std::memcpy(bytes.data() + f.at, &v, 4);
      }
      out.push_back({std::string(f.what) + " " + std::to_string(v), std::move(bytes)});
    }
  return out;
}

TEST_F(PlanFileSweep, SavedPlansAreTakenWholeOrNotAtAll) {
  const std::string good = read_bytes(saved_plan_path(fmc(), "GOOD"));
  ASSERT_FALSE(good.empty());
  // Loads the undamaged plan first. This proves that the good file is accepted, and gives `before`
  // a route as `load_plan` leaves it, against which refusals are compared byte by byte.
  load_plan(fmc(), "GOOD");
  ASSERT_EQ(cockpit.scratchpad(), "FMC LOADED");
  cockpit.set_scratchpad("");
  const FlightPlanRecord before = plan();
  auto cases = damaged_copies(good, 0, 0, 150 * case_scale(), sweep_seed());
  for (auto& d : saved_plan_counts(good)) cases.push_back(std::move(d));
  for (const auto& d : cases) {
    write_bytes(saved_plan_path(fmc(), "BAD"), d.bytes);
    // Puts back only the route. Whatever else an accepted file has set stays for the following
    // cases.
    plan() = before;
    load_plan(fmc(), "BAD");
    if (cockpit.scratchpad() == "FMC LOADED") {
      EXPECT_EQ(plan_fault(plan()), "") << d.what;
    } else {
      EXPECT_EQ(cockpit.scratchpad(), "INVALID - OLD FILE FORMAT") << d.what;
      EXPECT_EQ(std::memcmp(&plan(), &before, sizeof before), 0) << d.what << ": refused, but the route changed";
    }
    // The verdict is read from the scratchpad, so the old message must go: a load that wrote
    // nothing would otherwise be judged by the message of the case before.
    cockpit.set_scratchpad("");
  }
}

TEST_F(PlanFileSweep, SimulatorPlansGiveOnlyPointsOnTheGlobe) {
  const std::string good =
      "[flightplan]\r\ntitle=EGLL to EHAM\r\ndeparture_id=EGLL, N51* 28.65', W0* 27.68', +000080.00\r\n"
      "destination_id=EHAM, N52* 18.53', E4* 45.83', -000011.00\r\n"
      "waypoint.0=EGLL, A, N51* 28.65', W0* 27.68', +000080.00,\r\n"
      "waypoint.1=BPK, V, N51* 44.98', W0* 6.40', +000000.00,\r\n"
      "waypoint.2=SPY, V, N52* 32.42', E4* 51.23', +000000.00,\r\n"
      "waypoint.3=EHAM, A, N52* 18.53', E4* 45.83', -000011.00,\r\n";
  const fs::path file = folder.root() / "bad.pln";
  write_bytes(file, good);
  FlightPlanRecord whole;
  ASSERT_EQ(read_sim_plan_waypoints(file, whole), 4) << "the good plan reads its four points";
  for (const auto& d : damaged_copies(good, 0, 0, 150 * case_scale(), sweep_seed())) {
    write_bytes(file, d.bytes);
    // A new record for each case is all zero bytes, so no point from an earlier copy can be taken
    // for one read from this file.
    FlightPlanRecord read;
    const auto count = read_sim_plan_waypoints(file, read);
    // An empty result is a refusal and ends the case; only plans that were accepted have their
    // points checked.
    if (!count) continue;
    EXPECT_GE(*count, 0) << d.what;
    EXPECT_LE(*count, kPlanPoints) << d.what;
    // The EXPECTs above report a bad count without stopping, so the count is clamped again here to
    // keep the index within the arrays.
    for (int i = 0; i < std::clamp(*count, 0, kPlanPoints); ++i)
      EXPECT_TRUE(on_globe(read.latitude[static_cast<std::size_t>(i)], read.longitude[static_cast<std::size_t>(i)]))
          << d.what << " point " << i;
  }
}

TEST_F(PlanFileSweep, TheSettingsFileNeverGivesAnUnusableScreen) {
  const fs::path file = config_file_path(fmc());
  const std::string good = read_bytes(file);
  ASSERT_FALSE(good.empty());
  for (const auto& d : damaged_copies(good, 0, 0, 100 * case_scale(), sweep_seed())) {
    write_bytes(file, d.bytes);
    // There is no refusal to look for here: whatever the file holds, the settings must be usable
    // afterwards. They are not reset between cases, so a value the reader leaves alone is the one
    // from the case before.
    read_settings(fmc());
    const auto& c = fmc().core.config;
    // The test for a finite value is needed beside the sign: infinity is greater than 0 and would
    // pass without it.
    EXPECT_TRUE(std::isfinite(c.screen_scale) && c.screen_scale > 0) << d.what << " gives a screen scale of " << c.screen_scale;
    EXPECT_TRUE(c.cdu_intensity >= 13 && c.cdu_intensity <= 255) << d.what;
    EXPECT_TRUE(c.lighting_mode >= 0 && c.lighting_mode <= 3) << d.what;
    EXPECT_TRUE(c.focus_time >= 2 && c.focus_time <= 30) << d.what;
  }
  write_bytes(file, good);
}

// A gate chosen on POS INIT (its jump armed) lies on the globe with a heading.
TEST_F(PlanFileSweep, GateFilesPlaceTheAircraftOnlyOnTheGlobe) {
  GatePositionRecord gates[3];
  const float places[3][3] = {{51.4712f, -0.4560f, 90}, {51.4720f, -0.4570f, 180}, {51.4730f, -0.4580f, 270}};
  for (int i = 0; i < 3; ++i) {
    gates[i].ident = "EGLL";
    gates[i].name = "STAND " + std::to_string(501 + i);
    gates[i].latitude = places[i][0];
    gates[i].longitude = places[i][1];
    gates[i].heading = places[i][2];
  }
  // The file is the plain memory of the records, one after another, so this test relies on
  // GatePositionRecord having the same layout in memory as on disk.
  const std::string good(reinterpret_cast<const char*>(gates), sizeof gates);
  const fs::path file = folder.root() / "Gatrix" / "Positions" / "EGLL.pf2";
  fs::create_directories(file.parent_path());
  const auto pick_first_gate = [&] {
    // Marks the gate as not chosen before the keys are pressed. Without this a gate picked in an
    // earlier case would look like an acceptance of the present file.
    fmc().perf.flight_data.gate_not_chosen = kTrue16;
    for (const char* step : {"INITREF", "6L", "2L", "t:EGLL", "2L", "3L", "1L"}) {
      const std::string_view s(step);
      if (s.starts_with("t:")) cockpit.type(s.substr(2));
      else cockpit.press(s);
    }
  };
  const auto& data = fmc().perf.flight_data;
  write_bytes(file, good);
  pick_first_gate();
  // Proves that the key steps do reach a gate with the good file; if they did not, every damaged
  // case below would count as refused and the test would check nothing.
  ASSERT_EQ(data.gate_not_chosen, kFalse16) << "the steps pick no gate";
  ASSERT_FLOAT_EQ(data.gate_lat, 51.4712f);

  auto cases = damaged_copies(good, 0, sizeof(GatePositionRecord), 60 * case_scale(), sweep_seed());
  // Adds nine aimed cases, three fields with three values each. The offsets are those of the first
  // record, the one that the key steps pick. 1e30 is finite, so it may be accepted as a heading,
  // but as a latitude or longitude it is off the globe.
  for (const std::size_t field : {offsetof(GatePositionRecord, latitude), offsetof(GatePositionRecord, longitude),
                                  offsetof(GatePositionRecord, heading)})
    for (const float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f}) {
      std::string bytes = good;
      std::memcpy(bytes.data() + field, &v, 4);
      cases.push_back({"the first gate's field at " + std::to_string(field) + " " + std::to_string(v), bytes});
    }
  for (const auto& d : cases) {
    write_bytes(file, d.bytes);
    pick_first_gate();
    // A flag that is still true means that no gate was taken, which is a correct answer to a
    // damaged file and needs no further check.
    if (data.gate_not_chosen == kFalse16) {
      EXPECT_TRUE(on_globe(data.gate_lat, data.gate_lon) && std::isfinite(data.gate_heading))
          << d.what << ": gate at " << data.gate_lat << "," << data.gate_lon << " heading " << data.gate_heading;
    }
    cockpit.set_scratchpad("");
  }
}

TEST_F(PlanFileSweep, TutorialsHelpTextsAndProcedureFiles) {
  const fs::path program = folder.program();
  const fs::path built = lunavex::testing::built_program_folder();
  fs::create_directories(program / "Tutorials");
  fs::create_directories(program / "Help");
  // Tutorials: at most 199 steps; started, worked and ended whatever they hold.
  const std::string tutorial_good = read_bytes(built / "Tutorials" / "Route Entry.fmc");
  ASSERT_FALSE(tutorial_good.empty());
  write_bytes(program / "Tutorials" / "GOOD.fmc", tutorial_good);
  ASSERT_FALSE(read_tutorial_file(program / "Tutorials" / "GOOD.fmc").empty());
  for (const auto& d : damaged_copies(tutorial_good, 0, 66, 60 * case_scale(), sweep_seed())) {
    write_bytes(program / "Tutorials" / "BAD.fmc", d.bytes);
    const auto steps = read_tutorial_file(program / "Tutorials" / "BAD.fmc");
    EXPECT_LE(steps.size(), static_cast<std::size_t>(kMostTutorialSteps)) << d.what;
    std::string name = "BAD";
    // A tutorial that starts is worked with five EXEC presses and then ended, so that the next
    // case does not begin with one still running. One that does not start counts as refused.
    if (start_tutorial(fmc(), name)) {
      for (int i = 0; i < 5; ++i) cockpit.press("EXEC");
      end_tutorial(fmc());
    }
  }
  // The help texts: shown and laid out whatever the file holds.
  const std::string help_good = read_bytes(built / "Help" / "General.rtf");
  ASSERT_FALSE(help_good.empty());
  for (const auto& d : damaged_copies(help_good, 0, 0, 40 * case_scale(), sweep_seed())) {
    write_bytes(program / "Help" / "General.rtf", d.bytes);
    show_general_help(fmc());
    // No result is compared for the help texts: a case passes if showing the text and moving the
    // cockpit's time on by 100 ms raise no fault.
    cockpit.advance(std::chrono::milliseconds(100));
  }
  write_bytes(program / "Help" / "General.rtf", help_good);

  // SID and STAR files: refused whole (the lists as they were) or taken within the lists' room.
  for (const char* kind : {"SID", "STAR"}) {
    const fs::path data = program / "Data";
    const std::string good = read_bytes(data / kind / "EGLL.fmc");
    ASSERT_FALSE(good.empty()) << kind;
    NavDatabase& nav = fmc().navdb;
    const bool sid = std::string_view(kind) == "SID";
    // Fills the list from the good file first, so that a damaged file refused early has a list
    // that it could wrongly clear.
    ASSERT_TRUE((sid ? get_sids(nav, "EGLL") : get_stars(nav, "EGLL")).ok()) << kind;
    ASSERT_GT((sid ? nav.sids : nav.stars).procedure_count, 0) << kind << " of the good file";
    for (const auto& d : damaged_copies(good, 0, 0, 80 * case_scale(), sweep_seed())) {
      write_bytes(data / kind / "EGLL.fmc", d.bytes);
      ProcedureLists& lists = std::string_view(kind) == "SID" ? nav.sids : nav.stars;
      // Taken anew for each case, because an accepted damaged file replaces the list: a later
      // refusal must keep that count, not the count of the good file.
      const auto before = lists.procedure_count;
      const auto result = std::string_view(kind) == "SID" ? get_sids(nav, "EGLL") : get_stars(nav, "EGLL");
      if (result.ok()) {
        EXPECT_GE(lists.procedure_count, 0) << kind << " " << d.what;
        // The count may equal the room in the list but not pass it; anything that walks the list
        // by this count would otherwise run off its end.
        EXPECT_LE(static_cast<std::size_t>(lists.procedure_count), lists.procedures.size()) << kind << " " << d.what;
      } else {
        EXPECT_EQ(lists.procedure_count, before) << kind << " " << d.what << ": refused, but the list changed";
      }
    }
  }
}

// ---- sounds -----------------------------------------------------------------------------------

TEST(WaveSweep, DamagedWavesAreRefusedOrWhole) {
  // 4410 bytes of one-channel, 16-bit sound at 22050 Hz are 2205 samples, a tenth of a second.
  // `samples` holds bytes, so the check on the good image expects 4410.
  const platform::sound::Wave tone{"tone", platform::sound::pcm_format(1, 22050, 16), std::vector<std::uint8_t>(4410, 0x40)};
  const auto image = platform::sound::wave_image(tone);
  const std::string good(image.begin(), image.end());
  ASSERT_EQ(platform::sound::parse_wave(std::span(image), "good.wav").samples.size(), 4410u);
  for (const auto& d : damaged_copies(good, 44, 0, 200 * case_scale(), sweep_seed())) {
    // A view of the case's own bytes, not a copy; `d` outlives it, as both are used only within
    // this turn of the loop.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(d.bytes.data()), d.bytes.size());
    try {
      const auto wave = platform::sound::parse_wave(bytes, "sweep.wav");
      // Compared with the damaged size, as a copy may have been cut short or grown by 300 bytes. A
      // length field set to a huge value must not yield more sound than the file holds.
      EXPECT_LE(wave.samples.size(), d.bytes.size()) << d.what;
      EXPECT_GT(wave.format.channels, 0) << d.what;
    } catch (const platform::sound::WaveError&) {
      // refused, as a damaged sound should be
    }
  }
}

}  // namespace
