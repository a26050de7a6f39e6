// The path descent from a high cruise with constraints typed on LEGS in flight: the FMC's profile
// carries the slowing to each point's speed and ends the path where it leaves room to slow, and
// the module's guidance flies the same path on simhost's own aircraft (nothing it checks pinned).
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fmc/core/testing/screen_reader.h"
#include "gauges/autoflight/great_circle.h"
#include "gauges/autoflight/vnav.h"
#include "tools/paneltool/flight_fixture.h"
#include "tools/paneltool/high_descent.h"

namespace {

using namespace paneltool::flight;

// A constraint typed on LEGS at a point of the high route (WESTA is 1).
struct Constraint {
  int point;
  const char* ident;
  const char* entry;     // speed "/" altitude, as typed
  int speed;             // kt; 0 for none
  int altitude;          // ft; 0 for none
};

// Types `c.entry` on the LEGS row of its point (on whichever page shows it) and executes it.
void enter_on_legs(Flight& f, const Constraint& c) {
  f.run("cdu:LEGS");
  std::string key;
  for (int page = 0; page < 3 && key.empty(); ++page) {
    for (int row = 1; row <= 5 && key.empty(); ++row)
      if (f.cdu().screen().data(row, lunavex::testing::Column::Left) == c.ident) key = "cdu:" + std::to_string(row) + "R";
    if (key.empty()) f.run("cdu:NEXT");
  }
  ASSERT_FALSE(key.empty()) << c.ident << " not on LEGS\n" << f.run("cdu:screen");
  for (const std::string& step : {std::string("cdu:type:") + c.entry, key, std::string("cdu:EXEC")}) f.run(step);
}

// A flight's constraints, typed on LEGS while cruising at FL300 on the high route; the last is
// the one the checks run to.
struct Typed {
  const char* name;
  std::vector<Constraint> constraints;
  int target;  // ft: the descent target the FMC exports once they are executed
};

// The pilot types the constraints on LEGS at FL300. The FMC's top of descent and its predicted
// altitudes carry the slowings and end the path where its profile does, as the guidance flies
// it: the aircraft leaves FL300 at the FMC's T/D, and to the last constraint keeps within 300 ft
// of the path, passes each point within 300 ft of the FMC's prediction, each speed constraint
// within 10 kt and each altitude within 300 ft.
void PrintTo(const Typed& typed, std::ostream* out) { *out << typed.name; }

class DescentSlowing : public ::testing::TestWithParam<Typed> {};

TEST_P(DescentSlowing, TheDescentIsFlownAsTheFmcPredicts) {
  const Typed& typed = GetParam();
  const int last_constraint = typed.constraints.back().point;
  Flight f(0, "start air 50.0 -3.7 30000 90 280\nengines running\n");
  ASSERT_NO_FATAL_FAILURE(cruise_in_managed_modes(f, 30000));
  const lunavex::FlightPlanRecord& route = f.cdu().fmc().route.flight_plan;
  for (const Constraint& c : typed.constraints) {
    ASSERT_EQ(f.plan().wpt[c.point].ident.trimmed(), c.ident);
    ASSERT_NO_FATAL_FAILURE(enter_on_legs(f, c));
  }
  // Exported to the module: the points' speeds, and the descent's target.
  const auto exported = [&] {
    for (const Constraint& c : typed.constraints)
      if (c.speed > 0 && f.plan().wpt[c.point].speed != static_cast<float>(c.speed)) return false;
    return f.perf().tgt_altitude == static_cast<float>(typed.target);
  };
  ASSERT_TRUE(f.advance_until(exported, 10s)) << f.run("cdu:screen");
  const lunavex::VnavProfile fmc_profile = f.cdu().fmc().perf.vnav_profile;
  std::vector<double> predicted;
  for (int i = 0; i <= last_constraint; ++i) predicted.push_back(route.path_altitude[static_cast<std::size_t>(i)]);

  const auto& vnav = f.module().autoflight.vnav;
  std::optional<double> left_cruise_from_td;
  const auto watch_start = [&] {
    if (!left_cruise_from_td && vnav.vnav_mode_value == pellwick::vmode::kDescent &&
        f.module().fmc_link.feed.values.altitude < 30000 - 50)
      left_cruise_from_td = great_circle(f.lat(), f.lon(), fmc_profile.td_lat, fmc_profile.td_lon).distance;
  };
  nlohmann::json table;
  const DescentLog log = fly_the_descent(f, table, watch_start, last_constraint);
  ASSERT_TRUE(left_cruise_from_td);
  RecordProperty("left_cruise_nm_from_td", std::to_string(*left_cruise_from_td));
  RecordProperty("worst_off_path_ft", std::to_string(log.worst_off_path));
  EXPECT_LE(*left_cruise_from_td, 0.5) << "NM from the FMC's top of descent where the aircraft left the cruise level";
  EXPECT_LE(std::fabs(log.worst_off_path), kOffPath) << "ft off the path at " << log.worst_off_path_at << " ft\n"
                                                     << table.dump(1);
  for (int i = 1; i <= last_constraint; ++i) {
    if (f.plan().wpt[i].phase != fmlink::kPhaseDescent) continue;
    const auto passing = log.passing[static_cast<std::size_t>(i)];
    ASSERT_TRUE(passing) << "point " << i;
    RecordProperty("point_" + std::to_string(i) + "_above_fmc_ft", std::to_string(*passing - predicted[static_cast<std::size_t>(i)]));
    EXPECT_NEAR(*passing, predicted[static_cast<std::size_t>(i)], kOffPath) << "point " << i;
  }
  for (const Constraint& c : typed.constraints) {
    const auto at = static_cast<std::size_t>(c.point);
    ASSERT_TRUE(log.passing[at] && log.ias_passing[at]) << c.ident;
    RecordProperty(std::string(c.ident) + "_kt", std::to_string(*log.ias_passing[at]));
    RecordProperty(std::string(c.ident) + "_ft", std::to_string(*log.passing[at]));
    if (c.speed > 0) EXPECT_NEAR(*log.ias_passing[at], c.speed, 10) << "kt passing " << c.ident;
    if (c.altitude > 0) EXPECT_NEAR(*log.passing[at], c.altitude, kOffPath) << "ft passing " << c.ident;
  }
}

constexpr int kOrbix = 6;

INSTANTIATE_TEST_SUITE_P(
    Typed, DescentSlowing,
    ::testing::Values(
        // MORAV 260 kt (at about FL190, the descent's 290 kt above it), NESTO 220 kt (near the
        // speed limit's altitude, below its 250 kt) and ORBIX at 6000 ft, above the path there.
        Typed{"SpeedsAndAnAtBelow10000",
              {{4, "MORAV", "260/", 260, 0}, {5, "NESTO", "220/", 220, 0}, {kOrbix, "ORBIX", "/6000", 0, 6000}},
              6000},
        // ORBIX at 11000 ft: the path ends above the speed limit's altitude, at the point itself
        // with no room to slow before it.
        Typed{"AnAtAbove10000", {{kOrbix, "ORBIX", "/11000", 0, 11000}}, 11000}),
    [](const ::testing::TestParamInfo<Typed>& info) { return std::string(info.param.name); });

}  // namespace
