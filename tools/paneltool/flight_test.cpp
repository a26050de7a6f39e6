// The end-to-end flight: the FMC program run beside the module on the headless simulator, as
// paneltool --fmc runs them, its route entered and activated by paneltool's cdu: steps from
// the flight fixture (testdata/flight/), and the simulator's aircraft flown along it by the
// module's guidance: laterally on the simulator's altitude and airspeed holds, and end to end
// from the climb to the descent by the module's pitch, trim and thrust. Every second of
// simulated flight is checked against the legs and predictions the FMC exported, on a sphere
// computed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "aero/turns.h"
#include "fmc/core/kit/page_ids.h"
#include "fmc/core/testing/program_folder.h"
#include "fmc/core/testing/screen_reader.h"
#include "fmc/navdb/test_support.h"
#include "gauges/autoflight/great_circle.h"
#include "gauges/autoflight/vnav.h"
#include "gauges/module/exports.h"
#include "gauges/module/module.h"
#include "gauges/panels/artwork.h"
#include "gauges/testing/panel.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "sim/aircraft.h"
#include "sim/headless.h"
#include "testkit/testkit.h"
#include "tools/paneltool/flight_fixture.h"
#include "tools/headless_fmc/headless_fmc.h"
#include "tools/paneltool/route_flight.h"
#include "tools/paneltool/steps.h"

namespace {

using namespace paneltool::flight;

// How far before point `i` LNAV sequences it: where the turn there must begin (the radius at the
// true airspeed `tas` times the tangent of half the turn, no less than half a mile and no more
// than half the next leg), never further out than the sequencing distance of the airspeed.
double sequencing_lead(Flight& f, int i, double tas) {
  const double sequencing = std::clamp((tas + 25.0) * 0.01, 2.25, 5.25);
  if (i + 1 > f.plan().num_wpt) return sequencing;
  const auto [alat, alon] = f.point(i - 1);
  const auto [blat, blon] = f.point(i);
  const auto [clat, clon] = f.point(i + 1);
  const Geo in = great_circle(alat, alon, blat, blon), out = great_circle(blat, blon, clat, clon);
  double turn = std::fabs(std::fmod(out.course - in.course + 540.0, 360.0) - 180.0);
  turn = std::min(turn, 120.0);
  const double needed = aero::turn_radius_nm(tas) * std::tan(turn * 0.5 * kPi / 180.0);
  return std::min(std::max(std::min(needed, out.distance * 0.5), 0.5), sequencing);
}

// Flies the fixture's route moved `shift` degrees of latitude: entered on the CDU, then in NAV
// at 5000 ft and 250 kt from 3 NM right of the first leg to the end of the route.
void fly_the_route_in_nav(double shift) {
  const double lat0 = 50.0 + shift;
  std::ostringstream scenario;
  scenario << "start air " << lat0 - 3.0 / 60 << " 0.08 5000 90 250\nengines running\n";
  Flight f(shift, scenario.str());
  ASSERT_NO_FATAL_FAILURE(f.enter_route());
  for (const char* step : {"event:0x1FF01=1", "event:0x1024C=5000", "event:0x1022D=0", "event:0x101F5=250",
                           "state:aplt_HMode=3", "state:aplt_AP1=0", "event:0x10100=0"})
    f.run(step);

  const int last = f.plan().num_wpt;
  int active = f.change().current_point;
  ASSERT_EQ(active, 1);
  double flown = 0, since_sequencing = 0;
  auto [last_lat, last_lon] = std::make_pair(f.lat(), f.lon());
  bool converged = false, engaged = false;
  int sequenced = 0;
  std::optional<int> legs_check_at;  // the second at which the LEGS page is read
  int second = 0;
  for (int tick = 0; tick < 60 * 60 * 18; ++tick) {
    f.sim().advance(55ms);
    if (f.panel().lnav == fmlink::kModeEngaged) engaged = true;
    if (engaged && f.panel().lnav != fmlink::kModeEngaged) break;  // the end of the route
    const int now = f.change().current_point;
    if (now != active) {
      // Sequenced in order where the turn at the point must begin (within the sequencing
      // distance of the true airspeed), in both blocks, and announced to the FMC with a 3.
      EXPECT_EQ(now, active + 1);
      EXPECT_EQ(f.plan().current_point, now);
      const auto& wb = f.module().fmc_link.write_back;
      EXPECT_TRUE(wb.change_dirty && wb.pending_fltplan_change == fmlink::kChangedByGauge);
      const auto [plat, plon] = f.point(active);
      const double reach = sequencing_lead(f, active, f.fs2k().tas);
      EXPECT_NEAR(great_circle(f.lat(), f.lon(), plat, plon).distance, reach, 0.5) << "at point " << active;
      active = now;
      ++sequenced;
      since_sequencing = 0;
      legs_check_at = second + 3;
    }
    if (tick % 18 != 17) continue;
    ++second;

    const double step = great_circle(last_lat, last_lon, f.lat(), f.lon()).distance;
    flown += step, since_sequencing += step;
    last_lat = f.lat(), last_lon = f.lon();
    const auto [alat, alon] = f.point(active - 1);
    const auto [blat, blon] = f.point(active);
    const double xtk = cross_track(alat, alon, blat, blon, f.lat(), f.lon());
    EXPECT_NEAR(f.change().crs_deviation, xtk, 0.05) << "second " << second;
    if (!converged && std::fabs(xtk) < 0.3) {
      converged = true;
      EXPECT_LE(flown, 10.0) << "the cross-track below 0.3 NM within 10 NM";
    }
    if (sequenced > 0 && since_sequencing >= 3.0) {
      EXPECT_LE(std::fabs(xtk), 0.3) << "leg to point " << active << " at second " << second;
      const double magnetic = great_circle(alat, alon, blat, blon).course - f.fs2k().mag_var;
      EXPECT_LE(angle_between(f.change().crs, magnetic), 1.0) << "leg to point " << active;
    }
    if (legs_check_at && second == *legs_check_at) {
      // The FMC took the point over; its LEGS page lists it first, except the destination, in
      // whose place the page draws the end of the route.
      EXPECT_EQ(f.cdu().fmc().route.flight_plan.current_point, active);
      f.cdu().press("LEGS");
      if (active < last) {
        EXPECT_EQ(f.cdu().screen().data(1, lunavex::testing::Column::Left), f.plan().wpt[active].ident.trimmed())
            << "the FMC's active point\n" << f.run("cdu:screen");
      }
      legs_check_at.reset();
    }
  }
  EXPECT_TRUE(converged);
  EXPECT_EQ(sequenced, last - 1) << "every point from the first to the last";
  EXPECT_EQ(f.change().current_point, last);
  EXPECT_EQ(f.panel().lnav, fmlink::kModeAvailable) << "the end of the route";
  EXPECT_EQ(f.panel().vnav, fmlink::kModeAvailable);
  const fmlink::FM_Performance& p = f.perf();
  for (double word : {double(p.alt_hold), double(p.spd_hold), double(p.mach_hold), double(p.alt_var), double(p.vvi_var),
                      double(p.spd_var), double(p.mach_var), double(p.vnav_mode), double(p.hdg_hold), double(p.hdg_var)})
    EXPECT_EQ(word, 0.0);
  const std::string printed = f.run("print:block:PERF");
  EXPECT_NE(printed.find("hdg_hold = 0"), std::string::npos) << printed;
}

TEST(FlightNorth, TheRouteIsFlownInNavAlongItsLegs) { fly_the_route_in_nav(0); }

// vpt[2] and vpt[3] of a printed flight-plan block ("vpt = a b c d ...").
std::pair<double, double> printed_top_of_descent(const std::string& printed) {
  std::istringstream in(printed);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("vpt =", 0) != 0) continue;
    std::istringstream words(line.substr(5));
    double v[4] = {};
    for (double& x : v) words >> x;
    return {v[2], v[3]};
  }
  ADD_FAILURE() << "no vpt in\n" << printed;
  return {0, 0};
}

// The FMC's mark taken off, so that what the block holds next is the gauge's, and the managed
// vertical mode engaged in cruise: the top of descent the gauge computes there.
std::pair<double, double> gauges_top_of_descent(Flight& f) {
  f.run("block:FLTP.vpt[2]=-90");
  f.run("block:FLTP.vpt[3]=0");
  f.run("state:aplt_VMode=1");
  const auto& vnav = f.module().autoflight.vnav;
  if (!f.advance_until([&] { return vnav.vnav_mode_value == pellwick::vmode::kCruise && vnav.tod_counter == 0; }, 10s))
    ADD_FAILURE() << "no top of descent computed in cruise";
  return printed_top_of_descent(f.run("print:block:FLTP"));
}

// In cruise at 12000 ft past LUMEN with NAV engaged, the FMC has sent its descent target to the
// destination (1000 ft above it, no arrival runway, 5 NM of deceleration at 290 kt); with VNAV
// engaged the gauge's own top of descent lies where the FMC's does, and its path meets the FMC's
// predicted altitudes. Near the top of descent DES NOW takes the aircraft down to the path; the
// gauge's answer ends the FMC's request.
TEST(FlightVertical, TheGaugesTopOfDescentIsTheFmcsAndDesNowMeetsThePath) {
  Flight f(0, "start air 50.11 1.07 12000 64 250\nengines running\n");
  ASSERT_NO_FATAL_FAILURE(f.enter_route());
  for (const char* step : {"event:0x1FF01=1", "event:0x1024C=12000", "event:0x1022D=0", "event:0x101F5=250",
                           "state:aplt_Alt=12000", "state:aplt_HMode=3", "state:aplt_AP1=0", "event:0x10100=0"})
    f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.perf().tgt_altitude == 1000 && f.change().current_point >= 3; }, 120s))
      << "the descent target, LUMEN sequenced";
  const int last = f.plan().num_wpt;
  ASSERT_TRUE(f.perf().descent_pt == last || f.perf().descent_pt == fmlink::kDescentToDestination);
  const auto [fmc_lat, fmc_lon] = printed_top_of_descent(f.run("print:block:FLTP"));
  EXPECT_LT(fmc_lat, 51.0) << "the FMC's top of descent exported";
  const auto gauge_top = gauges_top_of_descent(f);
  auto& vnav = f.module().autoflight.vnav;
  const double altitude = f.module().fmc_link.feed.values.altitude;
  const double gauge_lat = gauge_top.first, gauge_lon = gauge_top.second;
  ASSERT_NE(gauge_lat, -90.0) << "the gauge's top of descent";
  EXPECT_LT(great_circle(fmc_lat, fmc_lon, gauge_lat, gauge_lon).distance, 0.2);
  // Where it lies by our own arithmetic: from the aircraft's altitude (12000 ft as the
  // simulator holds it) down to 1000 ft on 3 degrees, with 4 NM level at 10000 ft to slow from
  // the descent's 290 kt to the limit's 250, and 5 NM, before the last point.
  EXPECT_NEAR(altitude, 12000, 50);
  EXPECT_EQ(f.perf().desspd, 290);
  const double along = (altitude - 1000) / std::tan(3 * kPi / 180) / kFeetPerNm + 4 + 5;
  int on_leg = last;
  while (on_leg > 1 && gauge_route_distance(f, f.point(on_leg - 1).first, f.point(on_leg - 1).second, on_leg, last) < along)
    --on_leg;
  EXPECT_NEAR(gauge_route_distance(f, gauge_lat, gauge_lon, on_leg, last), along, 0.05);

  // The gauge's path altitude at each point of the descent is the FMC's prediction there.
  int descent_points = 0;
  for (int i = f.change().current_point; i < last; ++i) {
    if (f.plan().wpt[i].phase != fmlink::kPhaseDescent) continue;
    ++descent_points;
    const double path =
        pellwick::fmgs_descent_path_altitude(f.module(), gauge_route_distance(f, f.point(i).first, f.point(i).second, i, last));
    EXPECT_NEAR(path, f.plan().wpt[i].alt_1, 20) << "point " << i;
  }
  EXPECT_GE(descent_points, 1);

  // 3 NM before the top of descent, the FCU altitude set down to 5000 ft: DES NOW.
  ASSERT_TRUE(f.advance_until([&] { return great_circle(f.lat(), f.lon(), gauge_lat, gauge_lon).distance < 3; }, 900s));
  EXPECT_EQ(vnav.vnav_mode_value, pellwick::vmode::kCruise);
  f.run("state:aplt_Alt=5000");
  for (const char* step : {"cdu:DES", "cdu:6R", "cdu:EXEC"}) f.run(step);
  ASSERT_TRUE(f.cdu().fmc().perf.descent_capture_armed);
  ASSERT_TRUE(f.advance_until([&] { return vnav.vnav_mode_value == pellwick::vmode::kPathIntercept; }, 5s));
  const auto& ap = f.module().fmc_blocks.as<fmlink::FM_Autopilot>();
  EXPECT_TRUE(f.advance_until([&] { return ap.vertical_mode == 10 && ap.target_vs == -1000; }, 2s))
      << "toward the path at 1000 ft/min";
  // The simulator's altitude hold flies the intercept's 1000 ft/min down.
  for (const char* step : {"event:0x101F4=-1000", "event:0x1024C=1000"}) f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return vnav.vnav_mode_value != pellwick::vmode::kPathIntercept; }, 600s));
  EXPECT_EQ(vnav.vnav_mode_value, pellwick::vmode::kDescent);
  EXPECT_LE(std::abs(f.change().gld_altitude), 50) << "on the path";
  EXPECT_TRUE(f.advance_until([&] { return !f.cdu().fmc().perf.descent_capture_armed; }, 3s))
      << "the FMC's request ended by the gauge's 3";
  EXPECT_EQ(f.change().descent_capture, 0);
}

// Cruising at 16000 ft past LUMEN, the STAR NEST1 chosen on the CDU: it begins at NESTO, which
// the route already holds, "at or above 8000", far below the descent's path there (about 13000
// ft). NESTO keeps the STAR's constraint, which binds nothing: the FMC's top of descent keeps
// the slowing allowance of the path's end at 1000 ft, and the gauge's own top of descent, from
// the FMC's target (the destination, the "at or above" passed over), lies where the FMC's does.
TEST(FlightVertical, AStarsAtOrAboveBelowThePathLeavesTheTopOfDescentWhereTheGaugePutsIt) {
  Flight f(0, "start air 50.11 1.07 16000 64 250\nengines running\n");
  ASSERT_NO_FATAL_FAILURE(f.enter_route());
  // The new cruise altitude keeps the descent speed of 290 kt the pilot entered on DES, whose
  // slowing allowance (5 NM) is the gauge's; the ECON speed of the cost index (299 kt) would put
  // the FMC's top of descent 0.9 NM before the gauge's.
  for (const char* step : {"cdu:INITREF", "cdu:6L", "cdu:3L", "cdu:type:16000", "cdu:1R", "cdu:EXEC", "cdu:DEPARR",
                           "cdu:2R", "cdu:1L", "cdu:2L", "cdu:EXEC"})
    f.run(step);
  const lunavex::FlightPlanRecord& route = f.cdu().fmc().route.flight_plan;
  std::vector<std::string> idents;
  for (int i = 0; i <= route.dest_index; ++i) idents.push_back(route.ident[static_cast<std::size_t>(i)].trimmed());
  ASSERT_EQ(idents, (std::vector<std::string>{"XORG", "KAPRI", "LUMEN", "MORAV", "NESTO", "ORBIX", "XDST"}));
  EXPECT_EQ(route.constraint[4].view(), "A");
  EXPECT_EQ(route.altitude1[4], 8000);
  EXPECT_GT(route.path_altitude[4], 10000) << "the path passes NESTO above 10000 ft";

  for (const char* step : {"event:0x1FF01=1", "event:0x1024C=16000", "event:0x1022D=0", "event:0x101F5=250",
                           "state:aplt_Alt=16000", "state:aplt_HMode=3", "state:aplt_AP1=0", "event:0x10100=0"})
    f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.perf().crz_altitude == 16000 && f.change().current_point >= 3; }, 120s));
  const lunavex::VnavProfile fmc_profile = f.cdu().fmc().perf.vnav_profile;
  EXPECT_EQ(f.perf().desspd, 290);
  EXPECT_EQ(f.perf().tgt_altitude, 1000) << "the \"at or above\" below the path is no target";
  const auto [gauge_lat, gauge_lon] = gauges_top_of_descent(f);
  ASSERT_NE(gauge_lat, -90.0) << "the gauge's top of descent";
  const double apart = great_circle(fmc_profile.td_lat, fmc_profile.td_lon, gauge_lat, gauge_lon).distance;
  EXPECT_LT(apart, 0.5) << "the FMC's top of descent " << apart << " NM from the gauge's";
}

TEST(FlightSouth, TheRouteMovedTo34SouthIsFlownTheSameWay) { fly_the_route_in_nav(-84); }

// Cruising at 12000 ft past LUMEN in the managed vertical mode, the pilot sets the FCU to 14000 ft
// and enters 14000 as the cruise altitude on the CRZ page: a step climb. VNAV climbs at the
// cruise speed (mode 0 with the step's trigger), captures 14000 ft as the cruise altitude and
// cruises there with the trigger cleared; the descent speed stays the pilot's, and the FMC's top
// of descent from the new level lies where the gauge puts its own.
TEST(FlightVertical, AStepClimbFromTheCrzPage) {
  using namespace pellwick::vmode;
  Flight f(0, "start air 50.11 1.07 12000 64 250\nengines running\n");
  ASSERT_NO_FATAL_FAILURE(f.enter_route());
  for (const char* step : {"event:0x1FF01=1", "event:0x1024C=12000", "event:0x1022D=0", "event:0x101F5=250",
                           "state:aplt_Alt=12000", "state:aplt_HMode=3", "state:aplt_AP1=0", "event:0x10100=0"})
    f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.change().current_point == 3; }, 120s));
  // The managed vertical mode and speed, the module's pitch and trim flying them.
  for (const char* step : {"state:aplt_AThr=1", "state:aplt_VMode=1", "state:aplt_SMode=1", "event:0x1FF01=0"}) f.run(step);
  pellwick::Module& m = f.module();
  const auto& v = m.fmc_link.feed.values;
  const auto& vnav = m.autoflight.vnav;
  // Settled at the cruise level (the step is a step only from there).
  ASSERT_TRUE(f.advance_until(
      [&] { return vnav.vnav_mode_value == kCruise && std::fabs(v.altitude - 12000) < 20 && std::fabs(v.vertical_speed) < 100; },
      180s));

  for (const char* step : {"state:aplt_Alt=14000", "cdu:CRZ", "cdu:type:14000", "cdu:1L", "cdu:EXEC"}) f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.perf().step_trigger == 1; }, 5s)) << f.run("cdu:screen");
  EXPECT_EQ(f.perf().step_altitude, 14000);
  std::vector<std::int32_t> modes;
  double highest = 0;
  const bool levelled = f.advance_until(
      [&] {
        if (modes.empty() || modes.back() != vnav.vnav_mode_value) modes.push_back(vnav.vnav_mode_value);
        highest = std::max(highest, double(v.altitude));
        if (vnav.vnav_mode_value == kClimb) {
          EXPECT_EQ(f.perf().step_trigger, 1);
          // Within a knot: the speed steps write the words every third tick.
          EXPECT_NEAR(f.perf().spd_var, f.perf().crzspd, 1) << "the step climbs at the cruise speed";
        }
        return vnav.vnav_mode_value == kCruise && modes.size() > 1;
      },
      5min);
  ASSERT_TRUE(levelled) << ::testing::PrintToString(modes);
  // The step's trigger starts the climb from the cruise in the tick it is set: the cruise is no
  // level held until a target changes.
  EXPECT_EQ(modes, (std::vector<std::int32_t>{kCruise, kClimb, kCruiseCaptureBelow, kCruise}));
  EXPECT_NEAR(v.altitude, 14000, 50);
  EXPECT_LE(highest, 14100);
  EXPECT_EQ(f.perf().step_trigger, 0) << "the trigger cleared by the capture";
  EXPECT_EQ(f.perf().crz_altitude, 14000);
  // The FMC's top of descent from 14000 ft against the gauge's.
  ASSERT_TRUE(f.advance_until([&] { return f.cdu().fmc().perf.flight_data.crz_altitude == 14000; }, 5s));
  const lunavex::VnavProfile fmc_profile = f.cdu().fmc().perf.vnav_profile;
  const auto [gauge_lat, gauge_lon] = gauges_top_of_descent(f);
  ASSERT_NE(gauge_lat, -90.0) << "the gauge's top of descent";
  EXPECT_EQ(f.perf().desspd, 290) << "the descent speed the pilot entered";
  EXPECT_LT(great_circle(fmc_profile.td_lat, fmc_profile.td_lon, gauge_lat, gauge_lon).distance, 0.5);
}

// A flight in cruise at `cruise` ft (16000 unless given; the flight starts there) past LUMEN in
// NAV: once MORAV is active, point `point` (a row of LEGS from it) takes "at `altitude`", and the
// managed vertical mode and speed are engaged with the module's pitch and trim flying them (the
// simulator's altitude hold off).
void cruise_past_lumen_with_a_descent_constraint(Flight& f, int point, int altitude, int cruise = 16000) {
  ASSERT_NO_FATAL_FAILURE(f.enter_route());
  if (cruise == 16000) {
    f.run_file("flight/descent_level.txt");
  } else {
    for (const std::string& step : {std::string("cdu:INITREF"), std::string("cdu:6L"), std::string("cdu:3L"),
                                    "cdu:type:" + std::to_string(cruise), std::string("cdu:1R"), std::string("cdu:EXEC")})
      f.run(step);
  }
  const std::string level = std::to_string(cruise);
  for (const std::string& step : {std::string("event:0x1FF01=1"), "event:0x1024C=" + level, std::string("event:0x1022D=0"),
                                  std::string("event:0x101F5=250"), "state:aplt_Alt=" + level, std::string("state:aplt_HMode=3"),
                                  std::string("state:aplt_AP1=0"), std::string("event:0x10100=0")})
    f.run(step);
  constexpr int kMorav = 3;
  ASSERT_TRUE(f.advance_until([&] { return f.perf().crz_altitude == cruise && f.change().current_point == kMorav; }, 120s));
  const std::string entry = "cdu:type:/" + std::to_string(altitude), key = "cdu:" + std::to_string(point - kMorav + 1) + "R";
  for (const std::string& step : {std::string("cdu:LEGS"), entry, key, std::string("cdu:EXEC")}) f.run(step);
  const lunavex::FlightPlanRecord& route = f.cdu().fmc().route.flight_plan;
  EXPECT_EQ(route.constraint[static_cast<std::size_t>(point)].view(), "T") << f.run("cdu:screen");
  EXPECT_EQ(route.altitude1[static_cast<std::size_t>(point)], altitude);
  ASSERT_TRUE(f.advance_until([&] { return f.perf().tgt_altitude == altitude; }, 10s)) << "the descent's target";
  for (const char* step : {"state:aplt_AThr=1", "state:aplt_VMode=1", "state:aplt_SMode=1", "event:0x1FF01=0"}) f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.module().autoflight.vnav.vnav_mode_value == pellwick::vmode::kCruise; }, 10s));
  EXPECT_EQ(f.perf().descent_pt, point);
}

// Cruising at 16000 ft past LUMEN with NESTO "at 11000": VNAV descends on the path from the top
// of descent, which ends at NESTO itself (above 10000 ft the FMC's profile leaves no room to slow
// before it), into the capture of 11000 ft; sequenced, it comes down no lower than 11000 ft until
// NESTO is passed, at 11000 ft. There the pilot chooses SPD DES: the descent on from NESTO is a
// speed descent, its pitch by the
// speed steps at the descent thrust with no speed hold and no path deviation, slowing to the limit
// by 10000 ft and never faster below it, down to the destination's 1000 ft, captured and held.
TEST(FlightVertical, AnIntermediateLevelOfTheDescentThenASpeedDescent) {
  using namespace pellwick::vmode;
  constexpr int kNesto = 4;
  Flight f(0, "start air 50.11 1.07 16000 64 250\nengines running\n");
  ASSERT_NO_FATAL_FAILURE(cruise_past_lumen_with_a_descent_constraint(f, kNesto, 11000));
  ASSERT_EQ(f.cdu().fmc().route.flight_plan.ident[kNesto].trimmed(), "NESTO");
  pellwick::Module& m = f.module();
  const auto& v = m.fmc_link.feed.values;
  const auto& vnav = m.autoflight.vnav;
  const auto& ap = m.fmc_blocks.as<fmlink::FM_Autopilot>();
  std::vector<std::int32_t> modes;
  bool speed_descent = false;
  int speed_descent_seconds = 0;
  const lunavex::FlightPlanRecord& route = f.cdu().fmc().route.flight_plan;
  std::optional<double> passing_nesto;
  auto observe = [&](const paneltool::RouteTick& tick) {
    const std::string at = " at second " + std::to_string(tick.second);
    const std::int32_t mode = vnav.vnav_mode_value;
    if (modes.empty() || modes.back() != mode) modes.push_back(mode);
    const int active = f.change().current_point;
    if (!passing_nesto && active > kNesto &&
        route.total_distance - gauge_route_distance(f, f.lat(), f.lon(), active, f.plan().num_wpt) >=
            route.cum_distance[kNesto])
      passing_nesto = v.altitude;
    if (passing_nesto && !speed_descent) {
      for (const char* step : {"cdu:DES", "cdu:5R", "cdu:EXEC"}) f.run(step);
      speed_descent = true;
    }
    if (speed_descent && f.perf().destype == 1 && mode == kDescent) {
      ++speed_descent_seconds;
      EXPECT_EQ(ap.vertical_mode, 7) << "pitch by the speed steps" << at;
      EXPECT_EQ(f.change().gld_altitude, 0) << at;
      EXPECT_EQ(f.perf().spd_hold, 0) << "no speed hold: the thrust is the descent's" << at;
    }
    if (v.altitude < 10000 && mode >= 0) {
      EXPECT_LE(f.perf().spd_var, 250) << "mode " << mode << at;
      EXPECT_LE(v.ias, 260) << "mode " << mode << at;
    }
  };
  const paneltool::RouteFlight flown = paneltool::fly_route(f.sim(), f.fmc(), 1000, 1h, observe);
  const nlohmann::json table = paneltool::route_table_json(flown);
  EXPECT_TRUE(flown.completed) << table.dump(1);
  EXPECT_TRUE(speed_descent);
  EXPECT_EQ(f.perf().destype, 1);
  EXPECT_GT(speed_descent_seconds, 60) << "seconds of the speed descent";
  // NESTO passed at its constraint.
  ASSERT_TRUE(passing_nesto) << table.dump(1);
  EXPECT_NEAR(*passing_nesto, 11000, 100);
  // The path into the capture of 11000 ft, down to it at NESTO once sequenced, then the speed
  // descent, near idle thrust, to the capture and level of the destination's 1000 ft before the
  // end of the route.
  const std::vector<std::int32_t> flown_modes{kCruise, kDescent, kDescentCapture, kDescent, kDescentCapture,
                                              kDescentLevel};
  EXPECT_EQ(modes, flown_modes);
  EXPECT_LT(v.altitude, 2500) << "at the end of the route";
}

// Cruising at 16000 ft past LUMEN with NESTO "at 9000", just below the speed limit's altitude:
// the capture of 9000 ft would begin some 1,800 ft above it, above the limit's altitude and at the
// descent speed, and carry 280 kt through 10,000 ft. The path's level stretch above the limit's
// altitude is flown first: the capture waits until the aircraft has slowed to the limit, and
// flies no faster than the limit, so that below 10,000 ft the aircraft never exceeds it and still
// passes NESTO at 9000 ft.
TEST(FlightSpeedLimit, AnAtJustBelowTheLimitsAltitudeIsCapturedSlowed) {
  using namespace pellwick::vmode;
  constexpr int kNesto = 4;
  Flight f(0, "start air 50.11 1.07 16000 64 250\nengines running\n");
  ASSERT_NO_FATAL_FAILURE(cruise_past_lumen_with_a_descent_constraint(f, kNesto, 9000));
  const auto& v = f.module().fmc_link.feed.values;
  const auto& vnav = f.module().autoflight.vnav;
  std::vector<std::int32_t> modes;
  bool past_nesto = false;
  double fastest_below_limit = 0, lowest = 1e9;
  auto observe = [&](const paneltool::RouteTick& tick) {
    const std::string at = " at second " + std::to_string(tick.second) + ", " + std::to_string(v.altitude) + " ft";
    const std::int32_t mode = vnav.vnav_mode_value;
    if (modes.empty() || modes.back() != mode) modes.push_back(mode);
    if (tick.sequenced == kNesto) past_nesto = true;
    lowest = std::min<double>(lowest, v.altitude);
    if (v.altitude < 10000) {
      fastest_below_limit = std::max<double>(fastest_below_limit, v.ias);
      EXPECT_LE(f.perf().spd_var, 250) << "mode " << mode << at;
    }
  };
  const paneltool::RouteFlight flown = paneltool::fly_route(f.sim(), f.fmc(), 1000, 1h, [&](const paneltool::RouteTick& t) {
    if (!past_nesto) observe(t);
  });
  const nlohmann::json table = paneltool::route_table_json(flown);
  EXPECT_LE(fastest_below_limit, 260) << "kt below 10,000 ft";
  EXPECT_GT(lowest, 8900) << "ft, before NESTO";
  const auto nesto = std::find_if(flown.points.begin(), flown.points.end(),
                                  [&](const paneltool::RoutePointRow& r) { return r.index == kNesto; });
  ASSERT_NE(nesto, flown.points.end()) << table.dump(1);
  EXPECT_NEAR(nesto->altitude, 9000, 100) << table.dump(1);
  // The capture begins below the stretch, slowed, and may end just before NESTO or at it.
  using Modes = std::vector<std::int32_t>;
  EXPECT_TRUE(modes == Modes({kCruise, kDescent, kDescentCapture}) ||
              modes == Modes({kCruise, kDescent, kDescentCapture, kDescentLevel}))
      << ::testing::PrintToString(modes);
}

// Cruising at FL200 past LUMEN with ORBIX "at 9000" (its top of descent some 15 NM ahead), the
// pilot chooses SPD DES before the top of descent: from there the speed steps fly the pitch at the
// module's descent thrust (40 % N1 below 20,000 ft), which lies close to the engines' idle up
// there, so the aircraft comes down steeply enough to capture 9000 ft and hold it by ORBIX, as the
// path descent does, slowing to the limit by 10,000 ft. With the ground idle at every altitude
// the same thrust let it sink a few hundred ft/min and it crossed ORBIX thousands of feet high.
TEST(FlightVertical, ASpeedDescentFromTheCruiseMeetsItsConstraint) {
  using namespace pellwick::vmode;
  constexpr int kOrbix = 5;
  Flight f(0, "start air 50.11 1.07 20000 64 250\nengines running\n");
  ASSERT_NO_FATAL_FAILURE(cruise_past_lumen_with_a_descent_constraint(f, kOrbix, 9000, 20000));
  ASSERT_EQ(f.cdu().fmc().route.flight_plan.ident[kOrbix].trimmed(), "ORBIX");
  for (const char* step : {"cdu:DES", "cdu:5R", "cdu:EXEC"}) f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.perf().destype == 1; }, 10s)) << f.run("cdu:screen");
  EXPECT_EQ(f.module().autoflight.vnav.vnav_mode_value, kCruise) << "chosen before the top of descent";
  EXPECT_FALSE(f.module().autoflight.vnav.tod_passed);
  pellwick::Module& m = f.module();
  const auto& v = m.fmc_link.feed.values;
  const auto& vnav = m.autoflight.vnav;
  const auto& ap = m.fmc_blocks.as<fmlink::FM_Autopilot>();
  std::vector<std::int32_t> modes;
  int descent_seconds = 0;
  // The speed descent's mean vertical speed, from its first second to the capture.
  std::optional<std::pair<double, double>> descent_from, descent_to;
  bool past_orbix = false;
  auto observe = [&](const paneltool::RouteTick& tick) {
    const std::string at = " at second " + std::to_string(tick.second) + ", " + std::to_string(v.altitude) + " ft";
    const std::int32_t mode = vnav.vnav_mode_value;
    if (modes.empty() || modes.back() != mode) modes.push_back(mode);
    if (tick.sequenced == kOrbix) past_orbix = true;
    if (mode == kDescent && tick.whole_second) {
      ++descent_seconds;
      EXPECT_EQ(ap.vertical_mode, 7) << "pitch by the speed steps" << at;
      EXPECT_EQ(f.change().gld_altitude, 0) << at;
      EXPECT_EQ(f.perf().spd_hold, 0) << "no speed hold: the thrust is the descent's" << at;
      if (!descent_from) descent_from.emplace(tick.second, v.altitude);
      descent_to.emplace(tick.second, v.altitude);
    }
    if (v.altitude < 10000 && mode >= 0) {
      EXPECT_LE(f.perf().spd_var, 250) << "mode " << mode << at;
      EXPECT_LE(v.ias, 260) << "mode " << mode << at;
    }
  };
  // Flown until ORBIX lies behind: the descent past it is the other flights'.
  const paneltool::RouteFlight flown = paneltool::fly_route(f.sim(), f.fmc(), 1000, 1h, [&](const paneltool::RouteTick& t) {
    if (!past_orbix) observe(t);
  });
  const nlohmann::json table = paneltool::route_table_json(flown);
  EXPECT_EQ(f.perf().destype, 1);
  EXPECT_GT(descent_seconds, 120) << "seconds of the speed descent";
  ASSERT_TRUE(descent_from && descent_to);
  const double mean_fpm = (descent_to->second - descent_from->second) / (descent_to->first - descent_from->first) * 60.0;
  EXPECT_LT(mean_fpm, -1700) << "the speed descent's mean ft/min";
  const auto orbix = std::find_if(flown.points.begin(), flown.points.end(),
                                  [&](const paneltool::RoutePointRow& r) { return r.index == kOrbix; });
  ASSERT_NE(orbix, flown.points.end()) << table.dump(1);
  EXPECT_NEAR(orbix->altitude, 9000, 100) << table.dump(1);
  EXPECT_EQ(orbix->vnav_mode, kDescentLevel) << table.dump(1);
  EXPECT_LE(orbix->ias, 260) << table.dump(1);
  const std::vector<std::int32_t> flown_modes{kCruise, kDescent, kDescentCapture, kDescentLevel};
  EXPECT_EQ(modes, flown_modes);
}

// The same cruise with ORBIX, the last point before the destination, "at 7000": the path descent
// levels there until ORBIX is sequenced; with the destination active the FMC sends the
// destination's 1000 ft as the target, and the descent goes on to it by the end of the route.
TEST(FlightVertical, ALevelAtTheLastPointGoesOnToTheDestination) {
  using namespace pellwick::vmode;
  constexpr int kOrbix = 5;
  Flight f(0, "start air 50.11 1.07 16000 64 250\nengines running\n");
  ASSERT_NO_FATAL_FAILURE(cruise_past_lumen_with_a_descent_constraint(f, kOrbix, 7000));
  const auto& vnav = f.module().autoflight.vnav;
  std::vector<std::int32_t> modes;
  const paneltool::RouteFlight flown = paneltool::fly_route(f.sim(), f.fmc(), 1000, 1h, [&](const paneltool::RouteTick&) {
    if (modes.empty() || modes.back() != vnav.vnav_mode_value) modes.push_back(vnav.vnav_mode_value);
  });
  const nlohmann::json table = paneltool::route_table_json(flown);
  EXPECT_TRUE(flown.completed) << table.dump(1);
  const auto orbix = std::find_if(flown.points.begin(), flown.points.end(),
                                  [&](const paneltool::RoutePointRow& r) { return r.index == kOrbix; });
  ASSERT_NE(orbix, flown.points.end()) << table.dump(1);
  EXPECT_NEAR(orbix->altitude, 7000, 100);
  EXPECT_EQ(orbix->vnav_mode, kDescentLevel);
  EXPECT_EQ(f.perf().tgt_altitude, 1000) << "the destination's target";
  EXPECT_NEAR(f.module().fmc_link.feed.values.altitude, 1000, 100) << "at the end of the route";
  const std::vector<std::int32_t> from_the_level{kDescentLevel, kDescent};
  EXPECT_NE(std::search(modes.begin(), modes.end(), from_the_level.begin(), from_the_level.end()), modes.end())
      << ::testing::PrintToString(modes);
}

// A click on the FCU's area for `action`, where its artwork places it.
std::string fcu_click(pellwick::artwork::Action action, bool right = false) {
  const auto at = pellwick::testing::area_centre("APLT", action);
  if (!at) {
    ADD_FAILURE() << "no FCU area for action " << static_cast<int>(action);
    return "wait:0";
  }
  return "click:APLT@" + std::to_string(at->first) + "," + std::to_string(at->second) + (right ? ":right" : "");
}

// The FCU set by a pilot's clicks on the main panel, as the fixture's fcu.txt sets it: the
// altitude window from 100 ft up to 12000 in steps of 1000, AP1 and A/THR, then the heading,
// altitude and speed knobs pushed: NAV, the managed vertical mode and the managed speed.
void set_fcu_by_clicks(Flight& f) {
  using pellwick::artwork::Action;
  std::vector<std::string> steps;
  for (int i = 0; i < 12; ++i) steps.push_back(fcu_click(Action::ApltAltitudeInc, true));
  for (Action a : {Action::ApltAp1, Action::ApltAthr, Action::ApltHeadingKnob, Action::ApltAltitudeKnob,
                   Action::ApltSpeedKnob})
    steps.push_back(fcu_click(a));
  for (const std::string& step : steps) f.run(step);
  const pellwick::StateStore& s = f.module().state;
  EXPECT_EQ(s.aplt_Alt, 12000);
  EXPECT_EQ(s.aplt_AP1, 0) << "AP1 engaged";
  EXPECT_TRUE(s.aplt_AThr);
  EXPECT_EQ(s.aplt_HMode, 3) << "NAV";
  EXPECT_EQ(s.aplt_VMode, 1) << "managed";
  EXPECT_EQ(s.aplt_SMode, 1) << "managed";
}

// At "RESET MCP ALTITUDE" the pilot turns the altitude knob down from 12000 to 1000 ft.
void reset_fcu_by_clicks(Flight& f) {
  for (int i = 0; i < 11; ++i) f.run(fcu_click(pellwick::artwork::Action::ApltAltitudeDec, true));
  EXPECT_EQ(f.module().state.aplt_Alt, 1000);
}

// What a profile flight changes of the fixture's route before the FCU is set, and what it
// checks besides the checks of every profile flight.
struct Profile {
  // A point whose altitude constraint the aircraft levels at, by the time it sequences it, in
  // the vertical mode `level_mode` after the capture `capture_mode`.
  struct Level {
    int point;
    std::string constraint;  // the constraint's letter: B at or below, T at
    int altitude;
    std::int32_t capture_mode, level_mode, after_mode;
  };
  int cruise = 12000;                  // ft
  const char* changes = nullptr;       // a fixture file of CDU steps
  bool speed_descent = false;          // SPD DES
  std::vector<Level> levels;
  int climb_points = 0;                // points the FMC puts in the climb
};

// The route flown end to end from 2000 ft above the origin on the runway heading at 200 kt: the
// FCU set as its panel does once LNAV and VNAV are offered (the fixture's fcu.txt, or the same
// by clicks on the FCU when `by_clicks` is set), the FCU altitude set down to 1000 ft when the
// FMC asks for it, and every second and every sequencing checked against the route and the
// predictions the FMC exported. Returns the route-point table; the checks run when `check` is
// set.
nlohmann::json fly_the_profile(bool check, bool by_clicks = false, const Profile& profile = {}) {
  // NM past a sequencing from which the aircraft is on the new leg: at the 300 kt of the cruise
  // the turns take longer than the lateral flights' 3 NM to settle.
  constexpr double kSettled = 5.0;
  // NM from the FMC's top of climb within which the aircraft reaches the cruise altitude.
  constexpr double kTopOfClimb = 3.0;
  Flight f(0, testkit::fixture_text("flight/departure.txt"));
  f.enter_route();
  if (::testing::Test::HasFatalFailure()) return {};
  if (profile.changes != nullptr) {
    f.run_file(profile.changes);
    EXPECT_TRUE(f.advance_until(
        [&] { return f.perf().crz_altitude == profile.cruise && f.perf().destype == (profile.speed_descent ? 1 : 0); }, 10s))
        << "the changes exported";
    f.run("wait:1000");
  }
  EXPECT_TRUE(f.advance_until(
      [&] { return f.panel().lnav == fmlink::kModeAvailable && f.panel().vnav == fmlink::kModeAvailable; }, 10s))
      << "LNAV and VNAV offered";
  if (by_clicks) {
    set_fcu_by_clicks(f);
  } else {
    f.run_file("flight/fcu.txt");
    if (profile.cruise != 12000) f.run("state:aplt_Alt=" + std::to_string(profile.cruise));
  }

  pellwick::Module& m = f.module();
  const lunavex::VnavProfile fmc_profile = f.cdu().fmc().perf.vnav_profile;
  const lunavex::FlightPlanRecord& route = f.cdu().fmc().route.flight_plan;
  const double cruise = f.perf().crz_altitude;
  const int last = f.plan().num_wpt;
  EXPECT_EQ(cruise, profile.cruise);
  EXPECT_EQ(f.perf().destype, profile.speed_descent ? 1 : 0);
  for (const Profile::Level& level : profile.levels) {
    const auto at = static_cast<std::size_t>(level.point);
    EXPECT_EQ(route.constraint[at].view(), level.constraint) << "point " << level.point;
    EXPECT_EQ(route.altitude1[at], level.altitude) << "point " << level.point;
  }
  int climb_points = 0;
  for (int i = 1; i < last; ++i) climb_points += f.plan().wpt[i].phase == fmlink::kPhaseClimb ? 1 : 0;
  EXPECT_EQ(climb_points, profile.climb_points);
  const auto& v = m.fmc_link.feed.values;
  const auto& vnav = m.autoflight.vnav;
  const auto& ap = m.fmc_blocks.as<fmlink::FM_Autopilot>();
  const auto& flight = f.sim().host().aircraft.model.flight();

  int active = f.change().current_point;
  double since_sequencing = 0, last_lat = f.lat(), last_lon = f.lon();
  std::int32_t speed_target = f.perf().spd_var;
  double speed_settles_at = 30;
  std::optional<double> descent_started_at, top_of_climb_at;
  bool left_cruise = false;
  std::vector<std::optional<double>> altitude_passing(static_cast<std::size_t>(last) + 1);  // ft, at each point
  std::vector<std::int32_t> modes;  // the vertical modes flown, each once as it began
  int descent_throttle_events = 0;
  std::size_t events_seen = f.sim().key_events().log().size();
  auto observe = [&](const paneltool::RouteTick& tick) {
    if (!check) return;
    const std::string at = " at second " + std::to_string(tick.second);
    // Along the route: where the aircraft first comes within 50 ft of the cruise altitude, and
    // its altitude as it passes each point (not where it sequences it, some miles before).
    const int now_active = f.change().current_point;
    if (now_active >= 1 && now_active <= last) {
      const double along = route.total_distance - gauge_route_distance(f, f.lat(), f.lon(), now_active, last);
      if (!top_of_climb_at && v.altitude >= cruise - 50) top_of_climb_at = along;
      for (int i = 1; i < last; ++i)
        if (!altitude_passing[static_cast<std::size_t>(i)] && along >= route.cum_distance[static_cast<std::size_t>(i)])
          altitude_passing[static_cast<std::size_t>(i)] = v.altitude;
    }
    if (modes.empty() || modes.back() != vnav.vnav_mode_value) modes.push_back(vnav.vnav_mode_value);
    // Lateral: on the leg from 3 NM after each turn, each point sequenced in order at its
    // sequencing distance.
    since_sequencing += great_circle(last_lat, last_lon, f.lat(), f.lon()).distance;
    last_lat = f.lat(), last_lon = f.lon();
    if (tick.sequenced >= 0) {
      EXPECT_EQ(f.change().current_point, tick.sequenced + 1) << at;
      const auto [plat, plon] = f.point(tick.sequenced);
      const double reach = sequencing_lead(f, tick.sequenced, f.fs2k().tas);
      EXPECT_NEAR(great_circle(f.lat(), f.lon(), plat, plon).distance, reach, 0.5) << "point " << tick.sequenced;
      active = f.change().current_point;
      since_sequencing = 0;
    }
    if (since_sequencing >= kSettled && active <= last) {
      const auto [alat, alon] = f.point(active - 1);
      const auto [blat, blon] = f.point(active);
      EXPECT_LE(std::fabs(cross_track(alat, alon, blat, blon, f.lat(), f.lon())), 0.3) << "leg to " << active << at;
    }
    // Vertical: never above the cruise altitude, the pitch target within its limits.
    EXPECT_LE(v.altitude, cruise + 100) << at;
    EXPECT_GE(m.autoflight.pitch.pitch_target, -5.0f) << at;
    EXPECT_LE(m.autoflight.pitch.pitch_target, 20.0f) << at;
    if (tick.reset) {
      EXPECT_FALSE(descent_started_at) << "RESET MCP ALTITUDE before the descent";
      // 5 NM by the FMC's own sphere.
      EXPECT_LE(great_circle(f.lat(), f.lon(), fmc_profile.td_lat, fmc_profile.td_lon).distance, 5.05)
          << "RESET MCP ALTITUDE within 5 NM of the FMC's top of descent";
    }
    const bool descending = vnav.vnav_mode_value == pellwick::vmode::kDescent ||
                            vnav.vnav_mode_value == pellwick::vmode::kPathIntercept;
    if (descending && !descent_started_at) descent_started_at = tick.second;
    // The aircraft leaves the cruise level at the FMC's top of descent (the mode begins a few
    // seconds before, while the pitch turns onto the path).
    if (descent_started_at && !left_cruise && v.altitude < cruise - 50) {
      left_cruise = true;
      EXPECT_LE(great_circle(f.lat(), f.lon(), fmc_profile.td_lat, fmc_profile.td_lon).distance, 0.5)
          << "the descent leaves the cruise level at the FMC's top of descent";
    }
    if (vnav.vnav_mode_value == pellwick::vmode::kDescent && ap.vertical_mode == 10) {
      EXPECT_FALSE(profile.speed_descent) << at;
      EXPECT_GE(v.vertical_speed, -4000) << "on the path" << at;
      EXPECT_LE(v.vertical_speed, 50) << "on the path" << at;
    }
    // The speed descent flies the pitch by the speed steps, with no path deviation.
    if (profile.speed_descent && vnav.vnav_mode_value == pellwick::vmode::kDescent) {
      EXPECT_EQ(ap.vertical_mode, 7) << at;
      EXPECT_EQ(f.change().gld_altitude, 0) << at;
    }
    // The descent's thrust: events sent, the levers where the speed hold sets them.
    const auto& log = f.sim().key_events().log();
    for (; events_seen < log.size(); ++events_seen)
      if (descent_started_at && (log[events_seen].id == 0x1011C || log[events_seen].id == 0x1011D))
        ++descent_throttle_events;
    if (descent_started_at && flight.levers_held) {
      EXPECT_NEAR(f.sim().variables().get(0x80), flight.held_lever[0], 1) << at;
    }
    // Speed: in the climb, where the pitch flies the managed target, in the cruise and the
    // descent, where the simulator's speed hold does, the target is flown from 30 s after it
    // changed, and a second more for every knot it changed by (the aircraft slows by about one
    // a second); never 0, and below 10000 ft never above 250 kt, nor the aircraft above 260.
    if (f.perf().spd_var != speed_target) {
      speed_settles_at = tick.second + 30 + std::abs(f.perf().spd_var - speed_target);
      speed_target = f.perf().spd_var;
    }
    const std::int32_t mode = vnav.vnav_mode_value;
    const bool climb = mode == pellwick::vmode::kClimb;
    // In the path descent the slowing to the limit's speed, asked for from 1500 ft above its
    // altitude, is done on the path's level stretch just above it.
    const bool slowing_for_the_limit = mode == pellwick::vmode::kDescent && v.altitude >= 10000 && speed_target == 250;
    if ((climb || mode == pellwick::vmode::kCruise || mode == pellwick::vmode::kDescent) &&
        tick.second >= speed_settles_at && !slowing_for_the_limit) {
      EXPECT_NEAR(v.ias, speed_target, 10) << "mode " << mode << at;
    }
    if (mode >= 0) EXPECT_GT(f.perf().spd_var, 0) << "mode " << mode << at;
    if (v.altitude < 10000 && mode >= 0) {
      EXPECT_LE(f.perf().spd_var, 250) << "mode " << mode << at;
      EXPECT_LE(v.ias, 260) << "mode " << mode << at;
    }
  };
  const paneltool::RouteFlight flown =
      by_clicks ? paneltool::fly_route(f.sim(), f.fmc(), [&] { reset_fcu_by_clicks(f); }, 1h, observe)
                : paneltool::fly_route(f.sim(), f.fmc(), 1000, 1h, observe);
  const nlohmann::json table = paneltool::route_table_json(flown);
  if (!check) return table;

  EXPECT_TRUE(flown.completed) << table.dump(1);
  EXPECT_TRUE(top_of_climb_at) << "the cruise altitude reached";
  if (top_of_climb_at) {
    EXPECT_NEAR(*top_of_climb_at, fmc_profile.tc_distance, kTopOfClimb) << "NM from the origin, the FMC's top of climb";
  }
  EXPECT_EQ(f.panel().lnav, fmlink::kModeAvailable);
  EXPECT_EQ(f.panel().vnav, fmlink::kModeAvailable);
  EXPECT_NEAR(v.altitude, 1000, 100) << "at the last point";

  // Three minutes past the end of the route: the FCU holds the heading of the last leg, the
  // altitude it was at and a speed it flies, with LNAV and VNAV off all the while.
  const double last_course = great_circle(f.point(last - 1).first, f.point(last - 1).second, f.point(last).first,
                                          f.point(last).second).course;
  int lnav_or_vnav_seconds = 0;
  for (int second = 1; second <= 180; ++second) {
    f.sim().advance(990ms);
    const std::string at = " at second " + std::to_string(second) + " past the end";
    EXPECT_LE(angle_between(v.true_heading, last_course), 5.0) << at;
    EXPECT_NEAR(v.altitude, m.state.aplt_Alt, 100) << at;
    EXPECT_GE(v.ias, 180) << at;
    if (f.panel().lnav != fmlink::kModeAvailable || f.panel().vnav != fmlink::kModeAvailable) ++lnav_or_vnav_seconds;
  }
  EXPECT_EQ(lnav_or_vnav_seconds, 0) << "LNAV or VNAV engaged again";
  EXPECT_EQ(m.state.aplt_HMode, 0) << "HDG";
  EXPECT_EQ(m.state.aplt_VMode, 0) << "V/S";
  EXPECT_EQ(m.state.aplt_SMode, 0) << "selected speed";
  EXPECT_GT(descent_throttle_events, 0) << "the descent's throttle events";
  EXPECT_TRUE(flown.reset_second) << "RESET MCP ALTITUDE shown";
  EXPECT_TRUE(descent_started_at);
  EXPECT_TRUE(left_cruise) << "the descent left the cruise level";
  if (flown.reset_second && descent_started_at) {
    EXPECT_LT(*flown.reset_second, *descent_started_at);
  }
  // The points against the FMC's predictions by phase.
  EXPECT_EQ(static_cast<int>(flown.points.size()), last) << table.dump(1);
  int climb_points_flown = 0;
  for (const paneltool::RoutePointRow& row : flown.points) {
    if (row.index >= last) continue;  // the destination: checked above
    const int phase = f.plan().wpt[row.index].phase;
    const auto level = std::find_if(profile.levels.begin(), profile.levels.end(),
                                    [&](const Profile::Level& l) { return l.point == row.index; });
    if (phase == fmlink::kPhaseClimb) ++climb_points_flown;
    if (level != profile.levels.end()) {
      // Levelled at the constraint's altitude by the time the point is sequenced; the next
      // target is taken up from there.
      EXPECT_NEAR(row.altitude, level->altitude, 100) << "constraint point " << row.ident;
      EXPECT_EQ(row.vnav_mode, level->level_mode) << "constraint point " << row.ident;
      continue;
    }
    if (phase == fmlink::kPhaseClimb) {
      // As the aircraft passes the point: the climb flown as predicted.
      const auto passing = altitude_passing[static_cast<std::size_t>(row.index)];
      EXPECT_TRUE(passing) << "climb point " << row.ident;
      if (passing) EXPECT_NEAR(*passing, row.predicted_altitude, 1000) << "climb point " << row.ident;
    } else if (phase == fmlink::kPhaseCruise) {
      EXPECT_NEAR(row.altitude, cruise, 100) << "cruise point " << row.ident;
    } else if (phase == fmlink::kPhaseDescent) {
      // Sequenced before the point: the FMC's 3-degree path there lies that much higher. Below
      // 10000 ft the aircraft may lie higher by the height its slowing to 250 kt took: the
      // energy of the speed it lost, which the path's slower descent gives back only gradually.
      const double path =
          std::min(cruise, row.predicted_altitude + row.distance * std::tan(3 * kPi / 180) * kFeetPerNm);
      const double fps = 1.6878;  // ft/s per kt
      const double slowing = row.altitude < 10000 ? (std::pow(f.perf().desspd * fps, 2) - std::pow(250 * fps, 2)) / (2 * 32.174) : 0;
      // A speed descent goes down at idle thrust, steeper than the path: never above it.
      if (!profile.speed_descent) EXPECT_GE(row.altitude, path - 300) << "descent point " << row.ident;
      EXPECT_LE(row.altitude, path + 300 + slowing) << "descent point " << row.ident;
    }
  }
  EXPECT_EQ(climb_points_flown, profile.climb_points);
  // Each intermediate level captured and held between two climbs or descents: modes 3 and 5,
  // or 4 and 6.
  for (const Profile::Level& level : profile.levels) {
    const std::vector<std::int32_t> sequence{level.after_mode, level.capture_mode, level.level_mode, level.after_mode};
    EXPECT_NE(std::search(modes.begin(), modes.end(), sequence.begin(), sequence.end()), modes.end())
        << "point " << level.point << ": " << ::testing::PrintToString(modes);
  }
  return table;
}

// The flight twice: once with the FCU set by state and event steps, once by a pilot's clicks on
// it. The second meets the same tolerances, and both print the same table: the clicks set what
// the steps set at the same moments, and two flights of one start are the same.
TEST(FlightProfile, TheRouteIsFlownEndToEndInNavAndTheManagedVerticalMode) {
  const nlohmann::json first = fly_the_profile(true);
  if (HasFatalFailure()) return;
  EXPECT_EQ(fly_the_profile(true, true), first) << "by clicks on the FCU, the same table";
}

// The route flown with LUMEN "at or below 8000": the climb captures and holds 8000 ft until
// LUMEN is sequenced, KAPRI, the first point of the climb, is passed at the altitude predicted
// there, and the cruise altitude is reached where the FMC's top of climb lies, after LUMEN; then
// on to the end of the route as the fixture's own profile.
TEST(FlightClimbLevel, AnIntermediateLevelInTheClimb) {
  using namespace pellwick::vmode;
  fly_the_profile(true, false,
                  {.changes = "flight/constraints.txt",
                   .levels = {{2, "B", 8000, kClimbCapture, kClimbLevel, kClimb}},
                   .climb_points = 2});
}

}  // namespace
