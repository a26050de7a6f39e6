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

#include "fmc/core/testing/screen_reader.h"
#include "gauges/autoflight/great_circle.h"
#include "gauges/autoflight/vnav.h"
#include "gauges/module/module.h"
#include "gauges/testing/racetrack.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "testkit/testkit.h"
#include "tools/paneltool/flight_fixture.h"
#include "tools/paneltool/high_descent.h"
#include "tools/paneltool/route_flight.h"

namespace {

using namespace paneltool::flight;
using namespace pellwick::vmode;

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
  RecordProperty("worst_off_path_ft", std::to_string(log.worst_off_path));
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
    RecordProperty("point_" + std::to_string(i) + "_above_fmc_ft",
                   std::to_string(*passing - route.path_altitude[static_cast<std::size_t>(i)]));
    EXPECT_NEAR(*passing, route.path_altitude[static_cast<std::size_t>(i)], kOffPath) << "point " << i << "\n"
                                                                                      << table.dump(1);
  }
  EXPECT_GE(descent_points, 2);
  ASSERT_TRUE(log.ias_at_limit);
  RecordProperty("ias_at_10000_kt", std::to_string(*log.ias_at_limit));
  EXPECT_LE(*log.ias_at_limit, 255) << "kt passing 10000 ft";
  EXPECT_LE(log.fastest_below_limit, 260) << "kt below 10000 ft";
  EXPECT_EQ(log.vnav_word_changes, 0) << "the VNAV word before the end of the route";
  EXPECT_EQ(f.panel().vnav, fmlink::kModeAvailable) << "VNAV off at the end of the route";
  EXPECT_NEAR(f.module().fmc_link.feed.values.altitude, 1000, 100) << "at the end of the route";
}

// FL370: the highest cruise the FMC takes (its TRIP/MAX altitude's ceiling).
INSTANTIATE_TEST_SUITE_P(Cruise, HighDescent, ::testing::Values(24000, 30000, 37000));

// Cruising at FL320 in the managed modes, the pilot enters 280 kt as the cruise speed on CRZ,
// then a step climb to FL370 there, the FCU set to it. Wherever it levels at FL370 (captured, or
// inside the level's band after a slow end: the rule tests in vnav_test pin that case, which the
// aircraft at full climb thrust no longer flies here) the step's trigger is cleared; the cruise
// speed stays the pilot's through the altitude change and a new cost index. At "RESET MCP
// ALTITUDE" the FCU is set down: the descent starts at the top of descent, not at once, and
// follows the FMC's path as before; the VNAV word changes only at the end of the route.
TEST(HighStep, AStepClimbEndsTheStepAndTheEnteredCruiseSpeedStays) {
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
  double climb_end_fpm = 0;  // ft/min in the last 300 ft of the climb
  const bool levelled = f.advance_until(
      [&] {
        if (f.panel().vnav != vnav_word) ++vnav_word_changes, vnav_word = f.panel().vnav;
        if (v.altitude > 36700 && v.altitude < 36900) climb_end_fpm = v.vertical_speed;
        return vnav.vnav_mode_value == kCruise && std::fabs(v.altitude - 37000) < 250;
      },
      20min);
  ASSERT_TRUE(levelled) << v.altitude;
  EXPECT_TRUE(f.advance_until([&] { return f.perf().step_trigger == 0; }, 3s)) << "the step ended at the new level";
  RecordProperty("step_end_fpm", std::to_string(climb_end_fpm));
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
  RecordProperty("descent_began_nm_from_td", std::to_string(*descent_from_td));
  RecordProperty("worst_off_path_ft", std::to_string(log.worst_off_path));
  EXPECT_LE(*descent_from_td, 1.0) << "NM from the FMC's top of descent where the descent began";
  EXPECT_LE(std::fabs(log.worst_off_path), kOffPath) << "ft off the path at " << log.worst_off_path_at << " ft\n"
                                                     << table.dump(1);
  EXPECT_EQ(vnav_word_changes + log.vnav_word_changes, 0) << "the VNAV word before the end of the route";
  EXPECT_EQ(f.panel().vnav, fmlink::kModeAvailable) << "VNAV off at the end of the route";
  EXPECT_NEAR(v.altitude, 1000, 100) << "at the end of the route";
}

// A climb from 2000 ft over XWST to the cruise altitude typed on PERF INIT, flown in the managed
// modes with the autothrust: the T/C the FMC shows (FM_Flight_Plan `vpt`, the ND's mark) five
// minutes before the aircraft levels, or when the climb began where it is shorter, lies within
// 3 NM of where it levels. The climb to FL370 flies its Mach through the tropopause, and its T/C
// lies on the 97 NM leg from WESTA to KAPRI, whose great circle turns 2 degrees along it: a point
// placed back from KAPRI on the reverse of the leg's first course lies 2.4 NM beside the leg.
class HighClimb : public ::testing::TestWithParam<int> {};

TEST_P(HighClimb, TheTopOfClimbShownFiveMinutesBeforeIsWhereTheAircraftLevels) {
  const int cruise = GetParam();
  Flight f(0, "start air 50.0 -4.0 2000 90 200\nengines running\n");
  try {
    f.FixtureFlight::enter_route(testkit::fixture_text("flight/high_route.txt"));
  } catch (const std::exception& failed) {
    FAIL() << failed.what();
  }
  const std::string level = std::to_string(cruise);
  for (const std::string& step : {std::string("cdu:INITREF"), std::string("cdu:6L"), std::string("cdu:3L"),
                                  "cdu:type:" + level, std::string("cdu:1R"), std::string("cdu:EXEC")})
    f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.perf().crz_altitude == cruise; }, 10s)) << f.run("cdu:screen");
  f.run_file("flight/fcu.txt");
  f.run("state:aplt_Alt=" + level);
  const auto& v = f.module().fmc_link.feed.values;
  // The T/C shown at each second of the climb (none while the FMC shows none).
  std::vector<std::optional<std::pair<double, double>>> shown;
  int tick = 0;
  const bool levelled = f.advance_until(
      [&] {
        if (++tick % 18 == 0) {
          const float* vpt = f.plan().vpt;
          shown.push_back(vpt[0] == fmlink::kNoTopOfClimbLat && vpt[1] == 0 ? std::nullopt
                                                                            : std::optional(std::pair<double, double>(vpt[0], vpt[1])));
        }
        return std::fabs(v.altitude - cruise) < 50;
      },
      40min);
  ASSERT_TRUE(levelled) << v.altitude;
  const std::size_t before = shown.size() > 300 ? shown.size() - 300 : 0;
  auto earliest = std::find_if(shown.begin() + static_cast<std::ptrdiff_t>(before), shown.end(),
                               [](const auto& point) { return point.has_value(); });
  ASSERT_NE(earliest, shown.end()) << "no T/C shown in the climb";
  const double off = great_circle((*earliest)->first, (*earliest)->second, f.lat(), f.lon()).distance;
  RecordProperty("tc_off_nm", std::to_string(off));
  RecordProperty("climb_s", std::to_string(shown.size()));
  EXPECT_LE(off, 3.0) << "NM from the T/C shown " << shown.size() - static_cast<std::size_t>(earliest - shown.begin())
                      << " s before to where the aircraft levelled";
}

INSTANTIATE_TEST_SUITE_P(Cruise, HighClimb, ::testing::Values(12000, 20000, 30000, 34000, 37000));

}  // namespace

// NM right (+) or left of the leg into point `to`.
double off_leg(Flight& f, int to) {
  const auto [alat, alon] = f.point(to - 1);
  const auto [blat, blon] = f.point(to);
  return cross_track(alat, alon, blat, blon, f.lat(), f.lon());
}

// The STAR KELS1 chosen on the CDU in cruise at 12000 ft before NESTO: it turns 55 degrees left
// at NESTO, 135 degrees right at KELSO and 90 degrees left at VOREN. Flown in NAV on the
// simulator's holds at 250 kt, the aircraft never lies more than 1.5 NM off the leg it turns onto.
TEST(HighTurns, TheStarsLargeTurnsEndOnTheirNextLegs) {
  Flight f(0, "start air 50.11 1.07 12000 64 250\nengines running\n");
  ASSERT_NO_FATAL_FAILURE(f.enter_route());
  // ARRIVALS: KELS1, the second STAR, its transition NESTO, executed.
  for (const char* step : {"cdu:DEPARR", "cdu:2R", "cdu:2L", "cdu:2L", "cdu:EXEC"}) f.run(step);
  const lunavex::FlightPlanRecord& route = f.cdu().fmc().route.flight_plan;
  std::vector<std::string> idents;
  for (int i = 0; i <= route.dest_index; ++i) idents.push_back(route.ident[static_cast<std::size_t>(i)].trimmed());
  ASSERT_EQ(idents, (std::vector<std::string>{"XORG", "KAPRI", "LUMEN", "MORAV", "NESTO", "KELSO", "VOREN", "XDST"}));
  for (const char* step : {"event:0x1FF01=1", "event:0x1024C=12000", "event:0x1022D=0", "event:0x101F5=250",
                           "state:aplt_Alt=12000", "state:aplt_HMode=3", "state:aplt_AP1=0", "event:0x10100=0"})
    f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.plan().num_wpt == 7 && f.change().current_point >= 3; }, 120s));
  // The largest distance outside each leg (on the side away from the turn onto it) from its
  // sequencing to the next.
  auto turn_right = [&](int at) {
    const double in = great_circle(f.point(at - 1).first, f.point(at - 1).second, f.point(at).first, f.point(at).second).course;
    const double out = great_circle(f.point(at).first, f.point(at).second, f.point(at + 1).first, f.point(at + 1).second).course;
    return std::fmod(out - in + 540.0, 360.0) - 180.0 > 0;
  };
  std::vector<double> farthest(8, 0.0);
  bool engaged = false;
  for (int tick = 0; tick < 18 * 60 * 30; ++tick) {
    f.sim().advance(55ms);
    if (f.panel().lnav == fmlink::kModeEngaged) engaged = true;
    if (engaged && f.panel().lnav != fmlink::kModeEngaged) break;
    const int active = f.change().current_point;
    if (active >= 5 && active <= 7 && tick % 18 == 0) {
      const double outside = turn_right(active - 1) ? -off_leg(f, active) : off_leg(f, active);
      farthest[static_cast<std::size_t>(active)] = std::max(farthest[static_cast<std::size_t>(active)], outside);
    }
  }
  EXPECT_TRUE(engaged);
  EXPECT_EQ(f.change().current_point, 7) << "the end of the route";
  for (int leg = 5; leg <= 7; ++leg) RecordProperty("outside_" + idents[static_cast<std::size_t>(leg)] + "_nm", std::to_string(farthest[static_cast<std::size_t>(leg)]));
  for (int leg = 5; leg <= 7; ++leg)
    EXPECT_LE(farthest[static_cast<std::size_t>(leg)], 1.5) << "NM off the leg into " << idents[static_cast<std::size_t>(leg)];
}

// Climbing from the origin to a cruise at FL200 in the managed modes, KAPRI (in the climb above
// 10000 ft) takes "250/" on LEGS: the managed speed stays at 250 kt from KAPRI's sequencing, some
// miles before it, until the aircraft has passed it, and the aircraft passes it within 10 kt of
// it.
TEST(HighConstraints, ASpeedConstraintHoldsUntilItsPointIsPassed) {
  constexpr int kKapri = 1;  // KAPRI
  Flight f(0, testkit::fixture_text("flight/departure.txt"));
  ASSERT_NO_FATAL_FAILURE(f.enter_route());
  for (const char* step : {"cdu:INITREF", "cdu:6L", "cdu:3L", "cdu:type:20000", "cdu:1R", "cdu:EXEC", "cdu:LEGS",
                           "cdu:type:250/", "cdu:1R", "cdu:EXEC"})
    f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.plan().wpt[kKapri].speed == 250 && f.perf().crz_altitude == 20000; }, 10s))
      << f.run("cdu:screen");
  f.run_file("flight/fcu.txt");
  f.run("state:aplt_Alt=20000");
  const lunavex::FlightPlanRecord& route = f.cdu().fmc().route.flight_plan;
  const auto& v = f.module().fmc_link.feed.values;
  std::optional<double> ias_passing;
  std::int32_t fastest_target = 0;  // kt, from LUMEN's sequencing until it is passed
  ASSERT_TRUE(f.advance_until(
      [&] {
        const int active = f.change().current_point;
        if (active < kKapri || active > kKapri + 1) return false;
        const double along = route.total_distance - gauge_route_distance(f, f.lat(), f.lon(), active, f.plan().num_wpt);
        if (along >= route.cum_distance[kKapri]) {
          ias_passing = v.ias;
          return true;
        }
        if (active == kKapri + 1) fastest_target = std::max(fastest_target, f.perf().spd_var);
        return false;
      },
      30min));
  EXPECT_EQ(f.module().autoflight.vnav.vnav_mode_value, kClimb) << "KAPRI passed in the climb";
  EXPECT_GT(fastest_target, 0) << "sequenced before it was passed";
  EXPECT_LE(fastest_target, 250) << "kt: the managed speed between KAPRI's sequencing and its passing";
  ASSERT_TRUE(ias_passing);
  RecordProperty("ias_passing_kapri_kt", std::to_string(*ias_passing));
  RecordProperty("fastest_target_kt", std::to_string(fastest_target));
  EXPECT_NEAR(*ias_passing, 250, 10) << "kt passing KAPRI";
}

// Cruising at FL300 on the high route, NESTO takes "at or below 9000" on LEGS, below the path
// there (about 12000 ft): the FMC's path ends at 9000 ft before NESTO, its target is NESTO's,
// and the aircraft follows that path within 300 ft to NESTO, passes NESTO at or below 9000 ft
// (within 300 ft of it) and goes on to the destination.
TEST(HighConstraints, AnAtOrBelowUnderThePathBindsTheDescent) {
  constexpr int kNesto = 5;  // on the high route: WESTA is 1
  Flight f(0, "start air 50.0 -3.7 30000 90 280\nengines running\n");
  ASSERT_NO_FATAL_FAILURE(cruise_in_managed_modes(f, 30000));
  ASSERT_EQ(f.plan().wpt[kNesto].ident.trimmed(), "NESTO");
  for (const char* step : {"cdu:LEGS", "cdu:type:/9000B"}) f.run(step);
  // NESTO's row on the first page of LEGS.
  std::string key;
  for (int row = 1; row <= 5 && key.empty(); ++row)
    if (f.cdu().screen().data(row, lunavex::testing::Column::Left) == "NESTO") key = "cdu:" + std::to_string(row) + "R";
  ASSERT_FALSE(key.empty()) << f.run("cdu:screen");
  for (const std::string& step : {key, std::string("cdu:EXEC")}) f.run(step);
  const lunavex::FlightPlanRecord& route = f.cdu().fmc().route.flight_plan;
  ASSERT_EQ(route.constraint[kNesto].view(), "B") << f.run("cdu:screen");
  ASSERT_TRUE(f.advance_until([&] { return f.perf().tgt_altitude == 9000; }, 10s)) << "NESTO's 9000 ft the descent's target";
  nlohmann::json table;
  const DescentLog log = fly_the_descent(f, table, {}, kNesto);
  RecordProperty("worst_off_path_ft", std::to_string(log.worst_off_path));
  ASSERT_TRUE(log.passing[kNesto]);
  RecordProperty("nesto_passed_ft", std::to_string(*log.passing[kNesto]));
  EXPECT_LE(*log.passing[kNesto], 9000 + kOffPath) << table.dump(1);
  EXPECT_GE(*log.passing[kNesto], 9000 - kOffPath) << table.dump(1);
  EXPECT_LE(std::fabs(log.worst_off_path), kOffPath) << "ft off the path at " << log.worst_off_path_at << " ft";
  EXPECT_NEAR(f.module().fmc_link.feed.values.altitude, 1000, 100) << "at the end of the route";
}

// A hold at WESTA at FL340 on the high route, built and executed on LEGS HOLD with 1-minute legs
// at 250 kt (about 400 kt true), its inbound course 20 degrees left of the arrival: a direct
// entry. Flown in NAV on the simulator's altitude hold with the autothrust, the aircraft keeps
// within 0.5 NM of the racetrack the FMC exports (and the ND draws) through two circuits.
TEST(HighHold, AHoldAtFl340IsFlownOnTheRacetrackItDraws) {
  constexpr int kWesta = 1;  // on the high route; the cruise at FL340 passes it
  const pellwick::GuidancePoint xwst{50.0f, -4.0f}, westa{50.0f, -2.0f};
  const double course = great_circle(xwst.lat, xwst.lon, westa.lat, westa.lon).course;
  const pellwick::GuidancePoint start = pellwick::fmgs_dest_point(westa, course + 180, 20);
  Flight f(0, "start air " + std::to_string(start.lat) + " " + std::to_string(start.lon) + " 34000 " +
                  std::to_string(course) + " 400\nengines running\n");
  try {
    f.FixtureFlight::enter_route(testkit::fixture_text("flight/high_route.txt"));
  } catch (const std::exception& failed) {
    FAIL() << failed.what();
  }
  for (const char* step : {"cdu:INITREF", "cdu:6L", "cdu:3L", "cdu:type:34000", "cdu:1R", "cdu:EXEC"}) f.run(step);
  ASSERT_EQ(f.plan().wpt[kWesta].ident.trimmed(), "WESTA");
  for (const char* step : {"cdu:LEGS", "cdu:HOLD", "cdu:type:WESTA", "cdu:6L"}) f.run(step);
  ASSERT_EQ(f.cdu().screen().title(), "MOD RTE HOLD") << f.run("cdu:screen");
  const float arrival = f.cdu().fmc().lateral.hold_table[0].inbound_course;
  const int inbound = static_cast<int>(std::fmod(std::lround(arrival - 20) + 720.0, 360.0));
  for (const std::string& step : {"cdu:type:" + std::to_string(inbound), std::string("cdu:3L"), std::string("cdu:type:250"),
                                  std::string("cdu:1R"), std::string("cdu:type:1"), std::string("cdu:4L"),
                                  std::string("cdu:EXEC")})
    f.run(step);
  ASSERT_EQ(f.cdu().screen().title(), "RTE HOLD") << f.run("cdu:screen");
  // Built for the altitude the FMC predicts at WESTA, late in its climb: beyond the turn fits.
  EXPECT_GT(f.cdu().fmc().lateral.hold_table[0].altitude, 30000);
  ASSERT_TRUE(f.advance_until([&] { return f.plan().num_hold_pt == 1; }, 3s));
  for (const char* step : {"event:0x1FF01=1", "event:0x1024C=34000", "event:0x1022D=0", "event:0x101F5=250",
                           "state:aplt_HMode=3", "state:aplt_AP1=0", "state:aplt_AThr=1", "event:0x10100=0"})
    f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.perf().holding == 1; }, 10min)) << "the hold captured";
  const fmlink::PlanHold& hold = f.plan().hold_pt[0];
  const pellwick::testing::Racetrack track({hold.fix_lat, hold.fix_lon}, {hold.corner[0], hold.corner[1]},
                                           {hold.corner[2], hold.corner[3]}, {hold.corner[4], hold.corner[5]});
  const pellwick::LnavState& st = f.module().autoflight.lnav;
  // After the direct entry's first half (the turn from the arrival), two circuits: four halves.
  int halves = 0;
  std::int32_t phase = st.hold_phase;
  bool on_racetrack = false;
  double farthest = 0;
  int ticks = 0;
  const bool done = f.advance_until(
      [&] {
        if (st.hold_phase != phase) {
          phase = st.hold_phase;
          if (on_racetrack) ++halves;
          if (!on_racetrack && phase == 4) on_racetrack = true;
        }
        if (on_racetrack && ++ticks % 18 == 0) farthest = std::max(farthest, track.distance(f.lat(), f.lon()));
        return halves == 4 || f.perf().holding == 0;
      },
      40min);
  ASSERT_TRUE(done);
  EXPECT_EQ(halves, 4) << "two circuits, still holding";
  RecordProperty("farthest_off_racetrack_nm", std::to_string(farthest));
  EXPECT_LT(farthest, 0.5) << "NM off the racetrack";
}
