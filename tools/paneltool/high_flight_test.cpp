// Flights above FL200 on the flight fixture, and a pilot's edits typed on the CDU in flight:
// the path descent from a high cruise, flown in the managed vertical mode and speed by the
// module's pitch, trim and thrust on simhost's own aircraft (nothing it checks pinned), against
// the path and the altitudes the FMC predicts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gauges/autoflight/great_circle.h"
#include "gauges/autoflight/vnav.h"
#include "gauges/module/module.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "testkit/testkit.h"
#include "tools/paneltool/flight_fixture.h"
#include "tools/paneltool/route_flight.h"

namespace {

using namespace paneltool::flight;
using namespace pellwick::vmode;

constexpr double kOffPath = 300;  // ft from the FMC's path

// NM along the route from (lat, lon) on the leg into point `to` to point `end`, by the
// guidance's great circle.
double route_distance(Flight& f, double lat, double lon, int to, int end) {
  auto distance = [](double lat1, double lon1, std::pair<double, double> p) {
    return pellwick::fmgs_great_circle_distance(static_cast<float>(lat1), static_cast<float>(lon1),
                                                static_cast<float>(p.first), static_cast<float>(p.second));
  };
  double d = distance(lat, lon, f.point(to));
  for (int i = to + 1; i <= end; ++i) d += distance(f.point(i - 1).first, f.point(i - 1).second, f.point(i));
  return d;
}

// The high flights' route (from XWST, 150 NM west of the flight's origin) entered, the cruise
// altitude `cruise` typed on PERF INIT, the aircraft flown at it in NAV on the simulator's
// holds until the FMC's profile is exported, then handed to the managed vertical mode and speed
// with the autothrust.
void cruise_in_managed_modes(Flight& f, int cruise) {
  try {
    f.FixtureFlight::enter_route(testkit::fixture_text("flight/high_route.txt"));
  } catch (const std::exception& failed) {
    FAIL() << failed.what();
  }
  ASSERT_EQ(f.plan().num_wpt, 7);
  const std::string level = std::to_string(cruise);
  for (const std::string& step : {std::string("cdu:INITREF"), std::string("cdu:6L"), std::string("cdu:3L"),
                                  "cdu:type:" + level, std::string("cdu:1R"), std::string("cdu:EXEC")})
    f.run(step);
  for (const std::string& step : {std::string("event:0x1FF01=1"), "event:0x1024C=" + level, std::string("event:0x1022D=0"),
                                  std::string("event:0x101F5=280"), "state:aplt_Alt=" + level,
                                  std::string("state:aplt_HMode=3"), std::string("state:aplt_AP1=0"),
                                  std::string("event:0x10100=0")})
    f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.perf().crz_altitude == cruise && f.perf().tgt_altitude == 1000; }, 30s))
      << f.run("cdu:screen");
  for (const char* step : {"state:aplt_AThr=1", "state:aplt_VMode=1", "state:aplt_SMode=1", "event:0x1FF01=0"}) f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.module().autoflight.vnav.vnav_mode_value == kCruise; }, 10s));
}

// What a descent flight saw: the largest distance from the guidance's path while descending on
// it, the altitude as each point was passed (not sequenced), the IAS passing 10000 ft.
struct DescentLog {
  double worst_off_path = 0;
  double worst_off_path_at = 0;  // ft of altitude where it was
  std::vector<std::optional<double>> passing;
  std::optional<double> ias_at_limit;
  double fastest_below_limit = 0;
  int vnav_word_changes = 0;
};

DescentLog fly_the_descent(Flight& f, nlohmann::json& table, const std::function<void()>& also = {}) {
  DescentLog log;
  pellwick::Module& m = f.module();
  const auto& v = m.fmc_link.feed.values;
  const auto& vnav = m.autoflight.vnav;
  const lunavex::FlightPlanRecord& route = f.cdu().fmc().route.flight_plan;
  const int last = f.plan().num_wpt;
  log.passing.resize(static_cast<std::size_t>(last) + 1);
  std::int32_t vnav_word = f.panel().vnav;
  const paneltool::RouteFlight flown = paneltool::fly_route(f.sim(), f.fmc(), 1000, 1h, [&](const paneltool::RouteTick&) {
    if (also) also();
    if (f.panel().vnav != vnav_word) ++log.vnav_word_changes, vnav_word = f.panel().vnav;
    const int active = f.change().current_point;
    if (active >= 1 && active <= last) {
      const double along = route.total_distance - route_distance(f, f.lat(), f.lon(), active, last);
      for (int i = 1; i < last; ++i)
        if (!log.passing[static_cast<std::size_t>(i)] && along >= route.cum_distance[static_cast<std::size_t>(i)])
          log.passing[static_cast<std::size_t>(i)] = v.altitude;
    }
    if (vnav.vnav_mode_value == kDescent && std::abs(f.change().gld_altitude) > std::abs(log.worst_off_path)) {
      log.worst_off_path = f.change().gld_altitude;
      log.worst_off_path_at = v.altitude;
    }
    if (!log.ias_at_limit && v.altitude < 10000) log.ias_at_limit = v.ias;
    if (v.altitude < 10000) log.fastest_below_limit = std::max(log.fastest_below_limit, double(v.ias));
  });
  table = paneltool::route_table_json(flown);
  EXPECT_TRUE(flown.completed) << table.dump(1);
  return log;
}

// A path descent from a high cruise: from the top of descent to the end of the path the aircraft
// stays within 300 ft of the FMC's path, passes every point within 300 ft of the FMC's
// prediction, and slows to the limit's 250 kt by 10000 ft as the profile plans; the VNAV word
// changes only when the route ends.
class HighDescent : public ::testing::TestWithParam<int> {};

TEST_P(HighDescent, TheDescentFromTheCruiseStaysOnTheFmcsPathAndSlowsAsPlanned) {
  const int cruise = GetParam();
  Flight f(0, "start air 50.0 -3.7 " + std::to_string(cruise) + " 90 280\nengines running\n");
  ASSERT_NO_FATAL_FAILURE(cruise_in_managed_modes(f, cruise));
  nlohmann::json table;
  const DescentLog log = fly_the_descent(f, table);
  EXPECT_LE(std::fabs(log.worst_off_path), kOffPath) << "ft off the path at " << log.worst_off_path_at << " ft\n"
                                                     << table.dump(1);
  const lunavex::FlightPlanRecord& route = f.cdu().fmc().route.flight_plan;
  const int last = f.plan().num_wpt;
  int descent_points = 0;
  for (int i = 1; i < last; ++i) {
    if (f.plan().wpt[i].phase != fmlink::kPhaseDescent) continue;
    ++descent_points;
    const auto passing = log.passing[static_cast<std::size_t>(i)];
    ASSERT_TRUE(passing) << "point " << i;
    EXPECT_NEAR(*passing, route.path_altitude[static_cast<std::size_t>(i)], kOffPath) << "point " << i << "\n"
                                                                                      << table.dump(1);
  }
  EXPECT_GE(descent_points, 2);
  ASSERT_TRUE(log.ias_at_limit);
  EXPECT_LE(*log.ias_at_limit, 255) << "kt passing 10000 ft";
  EXPECT_LE(log.fastest_below_limit, 260) << "kt below 10000 ft";
  EXPECT_EQ(log.vnav_word_changes, 0) << "the VNAV word before the end of the route";
  EXPECT_EQ(f.panel().vnav, fmlink::kModeAvailable) << "VNAV off at the end of the route";
  EXPECT_NEAR(f.module().fmc_link.feed.values.altitude, 1000, 100) << "at the end of the route";
}

// FL370: the highest cruise the FMC takes (its TRIP/MAX altitude's ceiling).
INSTANTIATE_TEST_SUITE_P(Cruise, HighDescent, ::testing::Values(24000, 30000, 37000));

// Cruising at FL320 in the managed modes, the pilot enters 280 kt as the cruise speed on CRZ,
// then a step climb to FL370 there, the FCU set to it; the climb ends slowly near the aircraft's
// ceiling. Wherever it levels at FL370 the step's trigger is cleared; the cruise speed stays the
// pilot's through the altitude change and a new cost index. At "RESET MCP ALTITUDE" the FCU is
// set down: the descent starts at the top of descent, not at once, and follows the FMC's path
// as before; the VNAV word changes only at the end of the route.
TEST(HighStep, ASlowStepClimbEndsTheStepAndTheEnteredCruiseSpeedStays) {
  Flight f(0, "start air 50.0 -3.7 32000 90 280\nengines running\n");
  ASSERT_NO_FATAL_FAILURE(cruise_in_managed_modes(f, 32000));
  pellwick::Module& m = f.module();
  const auto& v = m.fmc_link.feed.values;
  const auto& vnav = m.autoflight.vnav;
  ASSERT_TRUE(f.advance_until([&] { return std::fabs(v.vertical_speed) < 100 && vnav.vnav_mode_value == kCruise; }, 120s));
  for (const char* step : {"cdu:CRZ", "cdu:type:280", "cdu:2L", "cdu:EXEC"}) f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.perf().crzspd == 280; }, 5s)) << f.run("cdu:screen");
  for (const char* step : {"state:aplt_Alt=37000", "cdu:CRZ", "cdu:type:37000", "cdu:1L", "cdu:EXEC"}) f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.perf().step_trigger == 1; }, 5s)) << f.run("cdu:screen");
  EXPECT_EQ(f.perf().crzspd, 280) << "the entered cruise speed through the new cruise altitude";
  std::int32_t vnav_word = f.panel().vnav;
  int vnav_word_changes = 0;
  double slowest_end = 0;  // ft/min in the last 300 ft of the climb
  const bool levelled = f.advance_until(
      [&] {
        if (f.panel().vnav != vnav_word) ++vnav_word_changes, vnav_word = f.panel().vnav;
        if (v.altitude > 36700 && v.altitude < 36900) slowest_end = v.vertical_speed;
        return vnav.vnav_mode_value == kCruise && std::fabs(v.altitude - 37000) < 250;
      },
      20min);
  ASSERT_TRUE(levelled) << v.altitude;
  EXPECT_TRUE(f.advance_until([&] { return f.perf().step_trigger == 0; }, 3s)) << "the step ended at the new level";
  EXPECT_LT(slowest_end, 500) << "ft/min: the climb ends slowly, inside the level's band before its capture";
  for (const char* step : {"cdu:INITREF", "cdu:6L", "cdu:3L", "cdu:type:80", "cdu:5L", "cdu:EXEC"}) f.run(step);
  f.run("wait:1000");
  EXPECT_EQ(f.perf().crzspd, 280) << "the entered cruise speed through a new cost index";

  nlohmann::json table;
  const lunavex::VnavProfile fmc_profile = f.cdu().fmc().perf.vnav_profile;
  std::optional<double> descent_from_td;
  const auto watch_start = [&] {
    if (!descent_from_td && vnav.vnav_mode_value == kDescent)
      descent_from_td = great_circle(f.lat(), f.lon(), fmc_profile.td_lat, fmc_profile.td_lon).distance;
  };
  const DescentLog log = fly_the_descent(f, table, watch_start);
  ASSERT_TRUE(descent_from_td);
  EXPECT_LE(*descent_from_td, 1.0) << "NM from the FMC's top of descent where the descent began";
  EXPECT_LE(std::fabs(log.worst_off_path), kOffPath) << "ft off the path at " << log.worst_off_path_at << " ft\n"
                                                     << table.dump(1);
  EXPECT_EQ(vnav_word_changes + log.vnav_word_changes, 0) << "the VNAV word before the end of the route";
  EXPECT_EQ(f.panel().vnav, fmlink::kModeAvailable) << "VNAV off at the end of the route";
  EXPECT_NEAR(v.altitude, 1000, 100) << "at the end of the route";
}

}  // namespace
