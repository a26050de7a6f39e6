// Bad entries on every page: each line-select key of each page pressed with each entry of one
// table of odd entries, on the build's program folder with a route, PERF INIT done and an
// arrival chosen. After each press: the key came back within a bound, the scratchpad holds the
// entry left alone, nothing, or one of the FMC's messages, and the flight plan stays within its
// limits. COCKPIT_SWEEP_LONG=1 adds the soak: three more rounds on the one cockpit, the
// entries typed key by key where the keys can type them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fmc/core/kit/page.h"
#include "fmc/core/kit/page_ids.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/program_folder.h"
#include "fmc/extras/settings_page.h"
#include "fmc/model/aircraft/flight_data.h"
#include "fmc/model/plan/flight_plan.h"

namespace {

using namespace lunavex;
using lunavex::testing::Cockpit;
using lunavex::testing::ProgramFolder;

// The odd entries: nothing, the delete word, separators alone, letters where numbers go, too
// long, too big, negative, exponents, two decimal marks, blanks.
const std::vector<std::string> kBadEntries = {
    "",      "DELETE", "/",         "//",          "ABC",     std::string(30, '9'), "99999999", "-5", "/-5",
    "1E9",   "1.5.5",  ".",         "/.",          "./",      "999/999/999",        " ",        "A/B", "0",
    "-0",    "FL999",  "999.9/999", "/ABCDEFGHIJ", "5/5/5/5", "XYZZY",
};

const std::vector<std::string> kLineKeys = {"1L", "2L", "3L", "4L", "5L", "6L", "1R", "2R", "3R", "4R", "5R", "6R"};

// How the pilot reaches a page family from any page: its keys, or for the pages only a menu
// opens, the routine the menu calls.
struct Reach {
  int group;  // the suites share the pages out, so that they run side by side
  const char* name;
  PageFamily family;
  std::vector<std::string> keys;
  void (*open)(Cockpit&) = nullptr;
};

const std::vector<Reach>& reaches() {
  static const std::vector<Reach> list = {
      // SPY names a VOR and an NDB: the HOLD AT entry on the route as set up asks which (the
      // first page of its group, before entries elsewhere change the route).
      {3, "SELECT DESIRED WPT", page::kSelect, {"HOLD", "2L", "3L"}},
      {0, "INIT/REF INDEX", page::kInitRefFamily, {"INITREF", "6L"}},
      {1, "IDENT", page::kIdentFamily, {"INITREF", "6L", "1L"}},
      {2, "POS INIT", page::kPosInitFamily, {"INITREF", "6L", "2L"}},
      {3, "POS REF", page::kPosRefFamily, {"INITREF", "6L", "2L", "NEXT"}},
      {0, "PERF INIT", page::kPerfInitFamily, {"INITREF", "6L", "3L"}},
      {1, "PERF LIMITS", page::kPerfLimitsFamily, {"INITREF", "6L", "3L", "NEXT"}},
      {2, "TAKEOFF REF", page::kTakeoffRefFamily, {"INITREF", "6L", "4L"}},
      {3, "APPROACH REF", page::kApproachRefFamily, {"INITREF", "6L", "5L"}},
      {0, "RTE", page::kRte, {"RTE"}},
      {1, "RTE 2", page::kRte, {"RTE", "NEXT"}},
      {2, "LEGS", page::kLegs, {"LEGS"}},
      {3, "DEP/ARR INDEX", page::kDepArrIndexFamily, {"DEPARR"}},
      {0, "DEPARTURES", page::kDepartures, {"DEPARR", "1L"}},
      {1, "ARRIVALS", page::kArrivals, {"DEPARR", "2R"}},
      {2, "PROGRESS", page::kProgressFamily, {"PROG"}},
      {3, "IMPORT/EXPORT", page::kImportExportFamily, {"RTE", "3R"}},
      {0, "CLB", page::kClb, {"CLB"}},
      {1, "CRZ", page::kCrz, {"CRZ"}},
      {2, "DES", page::kDes, {"DES"}},
      {3, "FIX INFO", page::kFixInfoFamily, {"FIX"}},
      {0, "N1 LIMIT", page::kN1LimitFamily, {"N1"}},
      // With a route and no hold the HOLD key shows the LEGS page's HOLD AT line.
      {1, "HOLD AT", page::kLegs, {"HOLD"}},
      {3, "ALTN DEST", page::kAltnDestFamily, {}, [](Cockpit& c) { c.show_page(page::kAltnDest); }},
      {0, "SETTINGS", page::kSettingsFamily, {}, [](Cockpit& c) { open_settings_page(c.fmc()); }},
  };
  return list;
}

// What is wrong with the flight plan, "" when nothing: the counts within the point arrays,
// every position of the origin, the destination and the points up to the last one finite and
// on the globe, altitudes and speeds within what any page takes: a constraint of three digits
// is a flight level, so FL999 (99900 ft) and five digits (99999 ft) are taken as entered.
std::string plan_fault(const FlightPlanRecord& plan) {
  std::ostringstream fault;
  if (plan.dest_index < 0 || plan.dest_index >= kPlanPoints) fault << "destination index " << plan.dest_index << "; ";
  if (plan.current_point < 0 || plan.current_point >= kPlanPoints) fault << "active point " << plan.current_point << "; ";
  const auto place = [&](const char* what, int i, float lat, float lon) {
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180)
      fault << what << " " << i << " at " << lat << "," << lon << "; ";
  };
  place("origin", 0, plan.origin.latitude, plan.origin.longitude);
  place("destination", 0, plan.dest.latitude, plan.dest.longitude);
  const int last = std::clamp<int>(plan.dest_index, 0, kPlanPoints - 1);
  for (int i = 0; i <= last; ++i) {
    const auto n = static_cast<std::size_t>(i);
    place("point", i, plan.latitude[n], plan.longitude[n]);
    for (std::int32_t altitude : {plan.altitude1[n], plan.altitude2[n]})
      if (altitude < -2000 || altitude > 99999) fault << "point " << i << " altitude " << altitude << "; ";
    if (plan.speed[n] < 0 || plan.speed[n] >= 2000) fault << "point " << i << " speed " << plan.speed[n] << "; ";
  }
  return fault.str();
}

// The scratchpad texts a bad entry may leave besides the entry itself and the FMC's messages.
bool accepted(const std::string& entry, const std::string& pad) {
  // A line key on an empty (or blank) scratchpad copies the line's value down into it.
  if (entry.find_first_not_of(' ') == std::string::npos) return true;
  // The chart views of the DEP/ARR INDEX say they are loading whatever the scratchpad held.
  return pad == "LOADING SIDS STANDBY..." || pad == "LOADING STARS STANDBY...";
}

// What is wrong with the PERF values, "" when nothing: weights and reserves finite and not
// negative, the numbers of PERF INIT and the PERF LIMITS pairs within what a pilot can enter.
std::string flight_data_fault(const FlightDataRecord& d) {
  std::ostringstream fault;
  const auto weight = [&](const char* what, float v) {
    if (!std::isfinite(v) || v < 0 || v > 1000) fault << what << " " << v << "; ";
  };
  weight("gross weight", d.gw);
  weight("zero-fuel weight", d.zfw);
  weight("reserves", d.reserves);
  const auto whole = [&](const char* what, std::int32_t v, std::int32_t low, std::int32_t high) {
    if (v < low || v > high) fault << what << " " << v << "; ";
  };
  whole("cost index", d.cost_index, 0, 200);
  whole("cruise altitude", d.crz_altitude, 0, 99999);
  whole("transition altitude", d.trans_alt, 0, 99999);
  whole("cruise wind direction", d.crz_wind_dir, 0, 360);
  whole("cruise wind speed", d.crz_wind_speed, 0, 999);
  for (std::int16_t speed : {d.clb_min_spd, d.crz_min_spd, d.des_min_spd, d.clb_max_spd, d.crz_max_spd})
    whole("limit speed", speed, 0, 999);
  for (float mach : {d.clb_min_mach, d.crz_min_mach, d.des_min_mach, d.clb_max_mach, d.crz_max_mach})
    if (!std::isfinite(mach) || mach < 0 || mach >= 1) fault << "limit Mach " << mach << "; ";
  return fault.str();
}

class PageSweep : public ::testing::Test {
 protected:
  PageSweep() : cockpit(folder.program()) {
    // EGLL to EHAM by BPK and SPY, executed; PERF INIT with weights, reserves and a cruise
    // altitude; the SUGOL1 arrival.
    for (const char* step : {"RTE", "t:EGLL", "1L", "t:EHAM", "1R", "t:BPK", "4R", "t:SPY", "5R", "1L", "6R", "EXEC",
                             "INITREF", "6L", "3L", "t:120.0", "3L", "t:5.0", "4L", "t:12000", "1R", "EXEC",
                             "DEPARR", "2R", "1L", "EXEC"})
      do_step(step);
    EXPECT_EQ(plan_fault(plan()), "");
    EXPECT_GT(plan().dest_index, 2) << "the route was not entered";
  }

  void do_step(std::string_view step) {
    if (step.starts_with("t:")) cockpit.type(step.substr(2));
    else cockpit.press(step);
  }
  FlightPlanRecord& plan() { return cockpit.fmc().route.flight_plan; }

  // Shows the page; false when the keys lead elsewhere, a failure unless the soak's entries
  // took away what the page needs (the route).
  bool reach(const Reach& r, bool soak = false) {
    cockpit.set_scratchpad("");
    if (r.open != nullptr) r.open(cockpit);
    for (const auto& key : r.keys) cockpit.press(key);
    const bool there = in_family(cockpit.page(), r.family);
    if (!soak) {
      EXPECT_TRUE(there) << r.name << " reached page " << cockpit.page();
    }
    return there;
  }

  // Each line key with each bad entry on the page; on a page the key left, the page is
  // reached again before the next entry.
  // False after a finding: the damaged state would only repeat it on the next pages.
  bool sweep(const Reach& r, bool typed) {
    if (!reach(r, typed)) return true;
    for (const auto& key : kLineKeys) {
      for (const auto& entry : kBadEntries) {
        if (!in_family(cockpit.page(), r.family) && !reach(r, typed)) return true;
        cockpit.set_scratchpad("");
        if (typed && !entry.empty() && std::all_of(entry.begin(), entry.end(), Cockpit::can_type)) cockpit.type(entry);
        else cockpit.set_scratchpad(entry);
        const std::string context = std::string(r.name) + " " + key + " with \"" + entry + "\"";
        const auto started = std::chrono::steady_clock::now();
        cockpit.press(key);
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(took, std::chrono::seconds(5)) << context << " took that long";
        const std::string& pad = cockpit.scratchpad();
        EXPECT_TRUE(pad.empty() || pad == entry || is_fmc_message(pad) || accepted(entry, pad))
            << context << " left \"" << pad << "\"";
        const std::string fault = plan_fault(plan()) + flight_data_fault(cockpit.fmc().perf.flight_data);
        EXPECT_EQ(fault, "") << context;
        if (!fault.empty()) return false;
      }
    }
    return true;
  }

  void sweep_group(int group) {
    for (const auto& r : reaches())
      if (r.group == group && !sweep(r, false)) return;
  }

  ProgramFolder folder{"page_sweep"};
  Cockpit cockpit;
};

class PageSweepA : public PageSweep {};
class PageSweepB : public PageSweep {};
class PageSweepC : public PageSweep {};
class PageSweepD : public PageSweep {};
TEST_F(PageSweepA, EveryLineKeyTakesEveryBadEntrySafely) { sweep_group(0); }
TEST_F(PageSweepB, EveryLineKeyTakesEveryBadEntrySafely) { sweep_group(1); }
TEST_F(PageSweepC, EveryLineKeyTakesEveryBadEntrySafely) { sweep_group(2); }
TEST_F(PageSweepD, EveryLineKeyTakesEveryBadEntrySafely) { sweep_group(3); }

TEST_F(PageSweep, TheSoakTypesTheEntriesRoundAfterRound) {
  const char* soak = std::getenv("COCKPIT_SWEEP_LONG");
  if (soak == nullptr || std::string_view(soak) != "1") GTEST_SKIP() << "COCKPIT_SWEEP_LONG=1 runs it";
  for (int round = 0; round < 3; ++round)
    for (const auto& r : reaches())
      if (!sweep(r, true)) return;
}

}  // namespace
