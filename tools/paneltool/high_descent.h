#pragma once
// The high flights' start and their path descent, shared by the flight tests above FL200: the
// high route entered and cruised in the managed modes, and the descent flown to the end of the
// route with what it saw against the FMC's path and points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gauges/autoflight/vnav.h"
#include "gauges/module/module.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "testkit/testkit.h"
#include "tools/paneltool/flight_fixture.h"
#include "tools/paneltool/route_flight.h"

namespace paneltool::flight {

constexpr double kOffPath = 300;  // ft from the FMC's path

// The high flights' route (from XWST, 150 NM west of the flight's origin) entered, the cruise
// altitude `cruise` typed on PERF INIT, the aircraft flown at it in NAV on the simulator's
// holds until the FMC's profile is exported, then handed to the managed vertical mode and speed
// with the autothrust.
// A route of the fixture's steps (`route`, a fixture file) entered, then the cruise level
// `cruise` typed on PERF INIT and executed.
inline void enter_route_and_cruise_level(Flight& f, const std::string& route, int cruise) {
  try {
    f.FixtureFlight::enter_route(testkit::fixture_text(route));
  } catch (const std::exception& failed) {
    FAIL() << failed.what();
  }
  for (const std::string& step : {std::string("cdu:INITREF"), std::string("cdu:6L"), std::string("cdu:3L"),
                                  "cdu:type:" + std::to_string(cruise), std::string("cdu:1R"), std::string("cdu:EXEC")})
    f.run(step);
}

inline void cruise_in_managed_modes(Flight& f, int cruise) {
  ASSERT_NO_FATAL_FAILURE(enter_route_and_cruise_level(f, "flight/high_route.txt", cruise));
  ASSERT_EQ(f.plan().num_wpt, 7);
  const std::string level = std::to_string(cruise);
  for (const std::string& step : {std::string("event:0x1FF01=1"), "event:0x1024C=" + level, std::string("event:0x1022D=0"),
                                  std::string("event:0x101F5=280"), "state:aplt_Alt=" + level,
                                  std::string("state:aplt_HMode=3"), std::string("state:aplt_AP1=0"),
                                  std::string("event:0x10100=0")})
    f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.perf().crz_altitude == cruise && f.perf().tgt_altitude == 1000; }, 30s))
      << f.run("cdu:screen");
  for (const char* step : {"state:aplt_AThr=1", "state:aplt_VMode=1", "state:aplt_SMode=1", "event:0x1FF01=0"}) f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.module().autoflight.vnav.vnav_mode_value == pellwick::vmode::kCruise; }, 10s));
}

// What a descent flight saw: the largest distance from the guidance's path while descending on
// it, the altitude as each point was passed (not sequenced), the IAS passing 10000 ft.
struct DescentLog {
  double worst_off_path = 0;
  double worst_off_path_at = 0;  // ft of altitude where it was
  std::vector<std::optional<double>> passing;
  std::vector<std::optional<double>> ias_passing;  // kt as each point was passed
  std::optional<double> ias_at_limit;
  double fastest_below_limit = 0;
  int vnav_word_changes = 0;
};

inline DescentLog fly_the_descent(Flight& f, nlohmann::json& table, const std::function<void()>& also = {}, int until = 99) {
  DescentLog log;
  pellwick::Module& m = f.module();
  const auto& v = m.fmc_link.feed.values;
  const auto& vnav = m.autoflight.vnav;
  const lunavex::FlightPlanRecord& route = f.cdu().fmc().route.flight_plan;
  const int last = f.plan().num_wpt;
  log.passing.resize(static_cast<std::size_t>(last) + 1);
  log.ias_passing.resize(static_cast<std::size_t>(last) + 1);
  std::int32_t vnav_word = f.panel().vnav;
  const paneltool::RouteFlight flown = paneltool::fly_route(f.sim(), f.fmc(), 1000, 1h, [&](const paneltool::RouteTick&) {
    if (also) also();
    if (f.panel().vnav != vnav_word) ++log.vnav_word_changes, vnav_word = f.panel().vnav;
    const int active = f.change().current_point;
    if (active >= 1 && active <= last) {
      const double along = route.total_distance - gauge_route_distance(f, f.lat(), f.lon(), active, last);
      for (int i = 1; i < last; ++i)
        if (!log.passing[static_cast<std::size_t>(i)] && along >= route.cum_distance[static_cast<std::size_t>(i)]) {
          log.passing[static_cast<std::size_t>(i)] = v.altitude;
          log.ias_passing[static_cast<std::size_t>(i)] = v.ias;
        }
    }
    // The path from the top of descent to the last constraint (`until`, sequenced: the next
    // target's path begins there).
    const bool before_until = active <= until;
    if (vnav.vnav_mode_value == pellwick::vmode::kDescent && before_until &&
        std::abs(f.change().gld_altitude) > std::abs(log.worst_off_path)) {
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

}  // namespace paneltool::flight
