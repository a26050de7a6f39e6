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
      // Sequenced in order at the sequencing distance of the true airspeed, in both blocks, and
      // announced to the FMC with a 3.
      EXPECT_EQ(now, active + 1);
      EXPECT_EQ(f.plan().current_point, now);
      const auto& wb = f.module().fmc_link.write_back;
      EXPECT_TRUE(wb.change_dirty && wb.pending_fltplan_change == fmlink::kChangedByGauge);
      const auto [plat, plon] = f.point(active);
      const double reach = std::clamp((f.fs2k().tas + 25.0) * 0.01, 2.25, 5.25);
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

// Route distance in NM from (lat, lon) on the leg into point `to` to point `end`, by the
// guidance's own great circle (the distances its path is built from).
double gauge_route_distance(Flight& f, double lat, double lon, int to, int end) {
  auto distance = [](double lat1, double lon1, std::pair<double, double> to_point) {
    return pellwick::fmgs_great_circle_distance(static_cast<float>(lat1), static_cast<float>(lon1),
                                                static_cast<float>(to_point.first), static_cast<float>(to_point.second));
  };
  double d = distance(lat, lon, f.point(to));
  for (int i = to + 1; i <= end; ++i) d += distance(f.point(i - 1).first, f.point(i - 1).second, f.point(i));
  return d;
}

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
  // simulator holds it) down to 1000 ft on 3 degrees, and 5 NM, before the last point.
  EXPECT_NEAR(altitude, 12000, 50);
  const double along = (altitude - 1000) / std::tan(3 * kPi / 180) / kFeetPerNm + 5;
  int on_leg = last;
  while (on_leg > 1 && gauge_route_distance(f, f.point(on_leg - 1).first, f.point(on_leg - 1).second, on_leg, last) < along)
    --on_leg;
  EXPECT_NEAR(gauge_route_distance(f, gauge_lat, gauge_lon, on_leg, last), along, 0.05);

  // The gauge's path altitude at each point of the descent is the FMC's prediction there.
  int descent_points = 0;
  for (int i = f.change().current_point; i < last; ++i) {
    if (f.plan().wpt[i].phase != fmlink::kPhaseDescent) continue;
    ++descent_points;
    const double path = pellwick::fmgs_descent_path_altitude(
        gauge_route_distance(f, f.point(i).first, f.point(i).second, i, last), f.perf().tgt_altitude);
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
  // The new cruise altitude brings a new ECON descent speed: DES is set back to 290 kt, whose
  // slowing allowance (5 NM) is the gauge's.
  for (const char* step : {"cdu:INITREF", "cdu:6L", "cdu:3L", "cdu:type:16000", "cdu:1R", "cdu:EXEC", "cdu:DES",
                           "cdu:type:/290", "cdu:2L", "cdu:EXEC", "cdu:DEPARR", "cdu:2R", "cdu:1L", "cdu:2L", "cdu:EXEC"})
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

// The route flown end to end from 2000 ft above the origin on the runway heading at 200 kt: the
// FCU set as its panel does once LNAV and VNAV are offered (the fixture's fcu.txt, or the same
// by clicks on the FCU when `by_clicks` is set), the FCU altitude set down to 1000 ft when the
// FMC asks for it, and every second and every sequencing checked against the route and the
// predictions the FMC exported. Returns the route-point table; the checks run when `check` is
// set.
nlohmann::json fly_the_profile(bool check, bool by_clicks = false) {
  // NM past a sequencing from which the aircraft is on the new leg: at the 300 kt of the cruise
  // the turns take longer than the lateral flights' 3 NM to settle.
  constexpr double kSettled = 5.0;
  Flight f(0, testkit::fixture_text("flight/departure.txt"));
  f.enter_route();
  if (::testing::Test::HasFatalFailure()) return {};
  EXPECT_TRUE(f.advance_until(
      [&] { return f.panel().lnav == fmlink::kModeAvailable && f.panel().vnav == fmlink::kModeAvailable; }, 10s))
      << "LNAV and VNAV offered";
  if (by_clicks) {
    set_fcu_by_clicks(f);
  } else {
    f.run_file("flight/fcu.txt");
  }

  pellwick::Module& m = f.module();
  const lunavex::VnavProfile fmc_profile = f.cdu().fmc().perf.vnav_profile;
  const double cruise = f.perf().crz_altitude;
  const int last = f.plan().num_wpt;
  EXPECT_EQ(cruise, 12000);
  const auto& v = m.fmc_link.feed.values;
  const auto& vnav = m.autoflight.vnav;
  const auto& ap = m.fmc_blocks.as<fmlink::FM_Autopilot>();
  const auto& flight = f.sim().host().aircraft.model.flight();

  int active = f.change().current_point;
  double since_sequencing = 0, last_lat = f.lat(), last_lon = f.lon();
  std::int32_t speed_target = f.perf().spd_var;
  double speed_settles_at = 30;
  std::optional<double> descent_started_at;
  int descent_throttle_events = 0;
  std::size_t events_seen = f.sim().key_events().log().size();
  auto observe = [&](const paneltool::RouteTick& tick) {
    if (!check) return;
    const std::string at = " at second " + std::to_string(tick.second);
    // Lateral: on the leg from 3 NM after each turn, each point sequenced in order at its
    // sequencing distance.
    since_sequencing += great_circle(last_lat, last_lon, f.lat(), f.lon()).distance;
    last_lat = f.lat(), last_lon = f.lon();
    if (tick.sequenced >= 0) {
      EXPECT_EQ(f.change().current_point, tick.sequenced + 1) << at;
      const auto [plat, plon] = f.point(tick.sequenced);
      const double reach = std::clamp((f.fs2k().tas + 25.0) * 0.01, 2.25, 5.25);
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
      EXPECT_LE(great_circle(f.lat(), f.lon(), fmc_profile.td_lat, fmc_profile.td_lon).distance, 5.0)
          << "RESET MCP ALTITUDE within 5 NM of the FMC's top of descent";
    }
    const bool descending = vnav.vnav_mode_value == pellwick::vmode::kDescent ||
                            vnav.vnav_mode_value == pellwick::vmode::kPathIntercept;
    if (descending && !descent_started_at) {
      descent_started_at = tick.second;
      EXPECT_LE(great_circle(f.lat(), f.lon(), fmc_profile.td_lat, fmc_profile.td_lon).distance, 0.5)
          << "the descent starts at the FMC's top of descent";
    }
    if (vnav.vnav_mode_value == pellwick::vmode::kDescent && ap.vertical_mode == 10) {
      EXPECT_GE(v.vertical_speed, -4000) << "on the path" << at;
      EXPECT_LE(v.vertical_speed, 50) << "on the path" << at;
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
    if ((climb || mode == pellwick::vmode::kCruise || mode == pellwick::vmode::kDescent) &&
        tick.second >= speed_settles_at) {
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
  if (flown.reset_second && descent_started_at) {
    EXPECT_LT(*flown.reset_second, *descent_started_at);
  }
  // The points against the FMC's predictions by phase.
  EXPECT_EQ(static_cast<int>(flown.points.size()), last) << table.dump(1);
  for (const paneltool::RoutePointRow& row : flown.points) {
    if (row.index >= last) continue;  // the destination: checked above
    const int phase = f.plan().wpt[row.index].phase;
    if (phase == fmlink::kPhaseClimb) {
      EXPECT_NEAR(row.altitude, row.predicted_altitude, 1500) << "climb point " << row.ident;
    } else if (phase == fmlink::kPhaseCruise) {
      EXPECT_NEAR(row.altitude, cruise, 100) << "cruise point " << row.ident;
    } else if (phase == fmlink::kPhaseDescent) {
      // Sequenced before the point: the FMC's 3-degree path there lies that much higher. Below
      // 10000 ft the aircraft may lie higher by the height its slowing to 250 kt took: the
      // energy of the speed it lost, which the path's slower descent gives back only gradually.
      const double path = row.predicted_altitude + row.distance * std::tan(3 * kPi / 180) * kFeetPerNm;
      const double fps = 1.6878;  // ft/s per kt
      const double slowing = row.altitude < 10000 ? (std::pow(f.perf().desspd * fps, 2) - std::pow(250 * fps, 2)) / (2 * 32.174) : 0;
      EXPECT_GE(row.altitude, path - 300) << "descent point " << row.ident;
      EXPECT_LE(row.altitude, path + 300 + slowing) << "descent point " << row.ident;
    }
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

}  // namespace
