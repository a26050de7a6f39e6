// The vertical guidance: the managed speeds and the target rules as tables, the mode step on the
// test panel with the FMC program's plan and targets written into the shared blocks and the
// aircraft's state set as the feed step leaves it, and climbs flown by the simulator stand-in's
// aircraft on its altitude hold.
#include "gauges/autoflight/vnav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "gauges/autoflight/great_circle.h"
#include "gauges/autoflight/guidance.h"
#include "gauges/autoflight/guidance_test_panel.h"
#include "gauges/autoflight/managed_speeds.h"
#include "gauges/module/module.h"
#include "gauges/testing/panel.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "testkit/testkit.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using testing::Panel;
using testing::PanelSetup;

constexpr double kPi = 3.14159265358979;
constexpr double kFeetPerNm = 6076.12;

// Distance in NM on the guidance's sphere (3437.749674527867 NM per radian), by the haversine.
double distance_nm(double lat1, double lon1, double lat2, double lon2) {
  const double r = kPi / 180.0;
  const double dp = (lat2 - lat1) * r, dl = (lon2 - lon1) * r;
  const double h = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(lat1 * r) * std::cos(lat2 * r) * std::sin(dl / 2) * std::sin(dl / 2);
  return 2 * 3437.749674527867 * 3.14159 / kPi * std::asin(std::sqrt(h));
}

TEST(VnavRules, TheTargetAltitudeFollowsTheFmcTargetBoundedByTheFcuAndTheCruise) {
  const struct {
    double h, tgt, fcu, crz, want;
  } cases[] = {
      {9800, 10000, 5000, 30000, 10000},   // 200 ft from the target: the target itself
      {10200, 10000, 15000, 30000, 10000},
      {9799, 10000, 5000, 30000, 5000},    // 201 ft below: the FCU altitude below it bounds it
      {9799, 10000, 15000, 30000, 10000},  // ... and the target below the FCU altitude
      {10201, 10000, 15000, 30000, 15000}, // above: the higher of the two
      {10201, 10000, 5000, 30000, 10000},
      {14000, 12000, 8000, 12000, 8000},   // target = cruise with the FCU below: the FCU, from above too
      {5000, 12000, 8000, 12000, 8000},
      {5000, 12000, 15000, 12000, 12000},
      {5000, 20000, 25000, 12000, 12000},  // never above the cruise altitude
  };
  for (const auto& c : cases)
    EXPECT_EQ(fmgs_vnav_target_rule(c.h, c.tgt, c.fcu, c.crz), c.want) << c.h << " " << c.tgt << " " << c.fcu << " " << c.crz;

  const struct {
    double h, step, fcu, want;
  } steps[] = {{31000, 31000, 20000, 31000}, {29000, 31000, 35000, 31000}, {29000, 31000, 30000, 30000},
               {33000, 31000, 20000, 31000}, {33000, 31000, 32000, 32000}};
  for (const auto& c : steps) EXPECT_EQ(fmgs_vnav_step_rule(c.h, c.step, c.fcu), c.want) << c.h << " " << c.fcu;
}

TEST(ManagedSpeeds, MachConvertsToCalibratedAirspeedTruncated) {
  EXPECT_EQ(fmgs_mach_to_cas(26000, 0.78f), 321);  // 321.79
  EXPECT_EQ(fmgs_mach_to_cas(0, 0.5f), 330);       // at sea level CAS is TAS: 0.5 x 661.48
  EXPECT_LT(fmgs_mach_to_cas(35000, 0.78f), fmgs_mach_to_cas(26000, 0.78f)) << "less at higher altitudes";
  const SpeedLimit limit = speed_limit(250100);
  EXPECT_EQ(limit.speed, 250);
  EXPECT_EQ(limit.altitude, 10000);
}

// The test panel with a route north along the Greenwich meridian as the FMC exports it: the
// origin at 49N (also point 0), then one point per degree of latitude up to 54N, each 60 NM
// from the last; VNAV and LNAV engaged and the aircraft in cruise at 35000 ft on the second leg.
class VnavStep : public testing::GuidancePanel {
 protected:
  VnavStep() {
    write_route();
    st().vnav_mode_value = vmode::kCruise;
    st().traced_mode = vmode::kCruise;
  }

  // The route, the targets and the aircraft's state as the FMC and the feed step leave them.
  void write_route() {
    auto& plan = this->plan();
    plan.dept_lat = 49, plan.dept_lon = 0;
    for (int i = 0; i <= 5; ++i) {
      plan.wpt[i].lat = 49.0f + i, plan.wpt[i].lon = 0;
      plan.wpt[i].speed = 290;
      plan.wpt[i].phase = fmlink::kPhaseCruise;
    }
    plan.num_wpt = 5;
    plan.current_point = change().current_point = 2;
    perf().descent_pt = fmlink::kDescentToDestination;
    perf().crz_altitude = perf().mcp_altitude = 35000;
    perf().tgt_altitude = 10000;
    perf().clbspd = 280, perf().desspd = 290, perf().crzspd = 300;
    perf().clbmach = 0.76f, perf().crzmach = 0.78f, perf().desmach = 0.77f;
    perf().step_trigger = 0;
    perf().destype = 0;
    change().spd_alt_rest = 250100;
    fm_panel().lnav = fmlink::kModeEngaged;
    fm_panel().vnav = fmlink::kModeEngaged;
    // The FCU in the managed speed: a selected speed would be held by the pitch instead.
    m().state.aplt_SMode = 1;
    auto& v = feed();
    v.altitude = 35000, v.height_agl = 35000, v.vertical_speed = 0;
    v.lat = 50.5f, v.lon = 0, v.true_heading = 0;
    v.tas = 450, v.ias = 280, v.ground_speed = 450, v.mach = 0.78f;
  }

  VnavState& st() { return m().autoflight.vnav; }

  // One mode step with a fresh write-back record, as the tick gives it.
  LinkWriteBack step() {
    m().fmc_link.write_back = {};
    fmgs_vnav_mode_step(m());
    return m().fmc_link.write_back;
  }
  // The top of descent the step computes now.
  void compute_top_of_descent() {
    st().tod_counter = 49;
    step();
  }
};

TEST_F(VnavStep, ClimbSpeedsTakeTheLimitTheThrustReductionHeightAndTheActivePoint) {
  fm_panel().lnav = fmlink::kModeAvailable;
  perf().tr_alt = 1500;
  fm_panel().v2_plus_20 = 165;
  const struct {
    float altitude, height;
    std::int32_t want;
  } cases[] = {{9000, 9000, 250}, {10000, 10000, 250}, {10500, 10500, 280}, {1400, 1400, 165}, {1500, 1500, 250}};
  for (const auto& c : cases) {
    feed().altitude = c.altitude, feed().height_agl = c.height;
    EXPECT_EQ(fmgs_climb_speed_target(m()), c.want) << c.altitude;
  }
  // With LNAV the active point's speed bounds the climb, unless it lies in the descent or at
  // the cruise altitude.
  feed().altitude = feed().height_agl = 12000;
  fm_panel().lnav = fmlink::kModeEngaged;
  plan().wpt[2].speed = 265.7f;
  EXPECT_EQ(fmgs_climb_speed_target(m()), 265);
  plan().wpt[2].phase = fmlink::kPhaseDescent;
  EXPECT_EQ(fmgs_climb_speed_target(m()), 280);
  st().vnav_target_alt = 12000;
  EXPECT_EQ(fmgs_capture_climb_speed(m()), 265) << "the capture has no phase test";
  plan().wpt[2].alt_1 = 35000;
  EXPECT_EQ(fmgs_capture_climb_speed(m()), 280);
  // The capture judges at the target altitude: 9000 ft lies under the limit.
  st().vnav_target_alt = 9000;
  plan().wpt[2].alt_1 = 0;
  plan().wpt[2].speed = 300;
  EXPECT_EQ(fmgs_capture_climb_speed(m()), 250);
  st().vnav_target_alt = 1000;
  EXPECT_EQ(fmgs_capture_climb_speed(m()), 165) << "below the thrust-reduction height";
  // A hold flies its own speed.
  change().hold_status = 1;
  plan().cur_hold = 1;
  plan().hold_pt[1].speed = 210;
  EXPECT_EQ(fmgs_climb_speed_target(m()), 210);
  EXPECT_EQ(fmgs_capture_climb_speed(m()), 210);
}

TEST_F(VnavStep, TheDescentSpeedOnlyFallsAndSlowsForTheActivePoint) {
  fm_panel().lnav = fmlink::kModeAvailable;
  feed().altitude = 20000;
  st().vnav_target_alt = 10000;
  EXPECT_EQ(fmgs_descent_speed_target(m()), 290);
  EXPECT_EQ(st().descent_speed_memory, 290);
  st().descent_speed_memory = 250;  // from an earlier constraint
  EXPECT_EQ(fmgs_descent_speed_target(m()), 250);
  EXPECT_EQ(st().descent_speed_memory, 250);

  // The limit: within 1500 ft above its altitude with the target below it, and below it.
  st().descent_speed_memory = 0;
  const struct {
    float altitude, target;
    std::int32_t want;
  } limits[] = {{11500, 8000, 250}, {11501, 8000, 290}, {11000, 10000, 290}, {9999, 10000, 250}};
  for (const auto& c : limits) {
    feed().altitude = c.altitude, st().vnav_target_alt = c.target;
    st().descent_speed_memory = 0;
    EXPECT_EQ(fmgs_descent_speed_target(m()), c.want) << c.altitude << " " << c.target;
  }

  // With LNAV: the active point's speed once it is near enough to slow down for it:
  // (280 - 240) x 0.1 + 5 = 9 NM.
  fm_panel().lnav = fmlink::kModeEngaged;
  feed().altitude = 20000, st().vnav_target_alt = 10000, feed().ias = 280;
  plan().wpt[2].speed = 240;
  const struct {
    float lat;
    std::int32_t want;
  } near[] = {{51.0f - 9.5f / 60, 290}, {51.0f - 8.5f / 60, 240}};
  for (const auto& c : near) {
    feed().lat = c.lat;
    st().descent_speed_memory = 0;
    EXPECT_EQ(fmgs_descent_speed_target(m()), c.want) << c.lat;
  }
  // The last point takes the point before it, or 250 with no point before it.
  feed().lat = 50.95f;
  plan().num_wpt = 2;
  plan().wpt[1].speed = 230;
  st().descent_speed_memory = 0;
  EXPECT_EQ(fmgs_descent_speed_target(m()), 230);
  plan().num_wpt = 1;
  change().current_point = 1;
  feed().lat = 49.95f;
  st().descent_speed_memory = 0;
  EXPECT_EQ(fmgs_descent_speed_target(m()), 250);

  // A hold's speed leaves the memory alone.
  change().hold_status = 1;
  plan().cur_hold = 0;
  plan().hold_pt[0].speed = 220;
  EXPECT_EQ(fmgs_descent_speed_target(m()), 220);
  EXPECT_EQ(st().descent_speed_memory, 250);
}

TEST_F(VnavStep, TheTopOfDescentLiesItsPathAndAllowanceBeforeTheConstraintPoint) {
  // 25000 ft down on 3 degrees (318.4 ft per NM) to the point itself: a path that ends at
  // 10000 ft, not below it, leaves no room to slow before the point. 78.51 NM before 54N, on the
  // leg from 52N to 53N.
  const double along = 25000 / std::tan(3 * kPi / 180) / kFeetPerNm;
  ASSERT_NEAR(along, 78.51, 0.005);
  st().tod_counter = 49;
  const LinkWriteBack wb = step();
  const float lat = plan().vpt[2], lon = plan().vpt[3];
  EXPECT_NEAR(distance_nm(lat, lon, 53, 0) + distance_nm(53, 0, 54, 0), along, 0.02);
  EXPECT_LT(distance_nm(lat, lon, lat, 0), 0.1) << "on the leg";
  EXPECT_TRUE(wb.flight_plan_dirty && wb.change_dirty);
  EXPECT_EQ(wb.pending_fltplan_change, fmlink::kChangedByGauge);
  EXPECT_EQ(st().vnav_mode_value, vmode::kCruise);
  EXPECT_EQ(st().tod_counter, 0);

  // A constraint point that is not the last.
  perf().descent_pt = 4;
  compute_top_of_descent();
  EXPECT_NEAR(distance_nm(plan().vpt[2], plan().vpt[3], 52, 0) + 60, along, 0.02);

  // More than the legs ahead: back from the active point toward the aircraft, off the route.
  perf().descent_pt = fmlink::kDescentToDestination;
  change().current_point = 4;
  feed().lat = 52.5f, feed().lon = 0.5f;
  compute_top_of_descent();
  const double from_active = distance_nm(53, 0, plan().vpt[2], plan().vpt[3]);
  EXPECT_NEAR(from_active, along - 60, 0.02);
  EXPECT_NEAR(from_active + distance_nm(plan().vpt[2], plan().vpt[3], 52.5, 0.5), distance_nm(53, 0, 52.5, 0.5), 0.02)
      << "on the line to the aircraft";

  // The first point active: no point at all.
  change().current_point = 0;
  plan().vpt[2] = -90, plan().vpt[3] = 0;
  compute_top_of_descent();
  EXPECT_EQ(plan().vpt[2], -90.0f);
}

// The path ends where the FMC's profile ends it: before the point by the room to slow from the
// descent speed to 240 kt (1 NM per 10 kt) when it ends below 10000 ft, and 2 NM more with an
// arrival runway (its runway point two before the destination). The top of descent moves back
// by as much.
TEST_F(VnavStep, TheTopOfDescentMovesBackByTheRoomToSlowBeforeThePathsEnd) {
  const double g = std::tan(3 * kPi / 180) * kFeetPerNm;
  const struct {
    float target;
    std::int32_t desspd;
    bool runway;
    double allowance;  // NM before the last point, worked by hand
    double level;      // NM level at 10200 ft to slow to 250 kt, for a target below 10000 ft
  } cases[] = {
      {9000, 290, false, 5, 4},   // (290 - 240) / 10; (290 - 250) / 10
      {9000, 260, false, 2, 1},   // (260 - 240) / 10; (260 - 250) / 10
      {9000, 260, true, 4, 1},    // 2 more with the runway
      {12000, 290, true, 2, 0},   // above 10000 ft: the runway's alone
      {10000, 320, false, 0, 0},  // at 10000 ft, not below it
  };
  for (const auto& c : cases) {
    perf().tgt_altitude = c.target, perf().desspd = c.desspd;
    plan().wpt[3].type_code = c.runway ? fmlink::kTypeRunway : fmlink::kTypeIntersection;
    compute_top_of_descent();
    const double along = (35000 - c.target) / g + c.level + c.allowance;  // 74 to 91 NM: the leg 52N-53N
    EXPECT_NEAR(distance_nm(plan().vpt[2], plan().vpt[3], 53, 0) + 60, along, 0.02)
        << c.target << " ft, " << c.desspd << " kt, runway " << c.runway;
  }
  // The descent flies the same path: it ends at 9000 ft 5 NM before the last point, and 10 NM up
  // from there (4 of them level at 10200 ft) it lies 6 NM of slope higher.
  perf().tgt_altitude = 9000, perf().desspd = 290, perf().mcp_altitude = 9000;
  plan().wpt[3].type_code = fmlink::kTypeIntersection;
  st().tod_passed = 1;
  change().current_point = 5;
  for (const auto& [to_go, path] : {std::pair{5.0, 9000.0}, std::pair{15.0, 9000 + 6 * g}}) {
    feed().lat = static_cast<float>(54 - to_go / 60), feed().altitude = static_cast<float>(path);
    st().vnav_mode_value = vmode::kDescent;
    step();
    EXPECT_NEAR(change().gld_altitude, 0, 2.0) << to_go << " NM to go";
  }
}

TEST_F(VnavStep, PassingTheTopOfDescentWarnsThenDescendsWhenTheFcuAltitudeIsBelow) {
  compute_top_of_descent();
  const float td = plan().vpt[2];
  // 5 NM before it the warning comes on, as a pending panel word no answer overwrites.
  const struct {
    double before;
    std::int32_t warning;
  } cases[] = {{5.2, 0}, {4.9, fmlink::kTodNoticeRaised}};
  for (const auto& c : cases) {
    fm_panel().descent_warning = 0;
    feed().lat = static_cast<float>(td - c.before / 60);
    const LinkWriteBack wb = step();
    EXPECT_EQ(fm_panel().descent_warning, c.warning) << c.before;
    if (c.warning != 0)
      EXPECT_EQ(wb.pending_panel_change, fmlink::kChangedByGauge);
    else
      EXPECT_LT(wb.pending_panel_change, fmlink::kChangedByGauge);
    EXPECT_EQ(st().vnav_mode_value, vmode::kCruise);
  }
  // Behind: passed, but the descent waits for the FCU altitude below the cruise.
  feed().lat = td + 1.0f / 60;
  step();
  EXPECT_EQ(st().tod_passed, 1);
  EXPECT_EQ(st().vnav_mode_value, vmode::kCruise);
  perf().mcp_altitude = 11000;
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kDescent);
  // Once the automatic descent has been used, a passed point starts none.
  st() = VnavState{};
  st().vnav_mode_value = vmode::kCruise;
  st().tod_enabled = 0;
  step();
  EXPECT_EQ(st().tod_passed, 0);
  EXPECT_EQ(st().vnav_mode_value, vmode::kCruise);
}

TEST_F(VnavStep, CapturesWriteTheSpeedWordsOrTheMachWordsFrom26000Ft) {
  // From 26000 ft the Mach words, the Mach no faster than the speed (280 kt): at 26000 ft 0.76
  // is faster and 280 kt's Mach is flown, at 36000 ft it is slower and flown itself.
  const struct {
    float target;
    bool mach;
    float mach_flown;
  } cases[] = {{26000, true, fmgs_cas_to_mach(26000, 280)}, {36000, true, 0.76f}, {25900, false, 0.0f}};
  perf().crz_altitude = perf().mcp_altitude = 37000;
  for (const auto& c : cases) {
    perf().tgt_altitude = c.target;
    feed().altitude = c.target - 400, feed().vertical_speed = 1000;  // within 1000 x 0.5: captured
    st().vnav_mode_value = vmode::kClimb;
    step();
    EXPECT_EQ(st().vnav_mode_value, vmode::kClimbCapture) << c.target;
    EXPECT_EQ(ap().vertical_mode, 8);
    EXPECT_EQ(ap().target_altitude, static_cast<std::int32_t>(c.target));
    EXPECT_EQ(ap().target_vs, 1000);
    EXPECT_EQ(perf().mach_hold, c.mach ? 1 : 0) << c.target;
    EXPECT_EQ(perf().spd_hold, c.mach ? 0 : 1) << c.target;
    EXPECT_EQ(perf().mach_var, c.mach_flown) << c.target;
    EXPECT_EQ(perf().spd_var, c.mach ? fmgs_mach_to_cas(c.target, c.mach_flown) : 280) << c.target;
  }
  // An FCU altitude below the FMC's target is captured as the FCU's: VNAV ends.
  perf().tgt_altitude = 12000, perf().mcp_altitude = 11000;
  feed().altitude = 10500, feed().vertical_speed = 1500;
  st().vnav_mode_value = vmode::kClimb;
  const LinkWriteBack wb = step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kNone);
  EXPECT_EQ(fm_panel().vnav, fmlink::kModeAvailable);
  EXPECT_EQ(ap().vertical_mode, 6);
  EXPECT_EQ(ap().target_altitude, 11000);
  EXPECT_TRUE(wb.panel_dirty);
}

TEST_F(VnavStep, TheDescentFliesThePathVerticalSpeedWithinItsLimits) {
  // Slower than every speed the descent flies: the path is flown, not given way to the speed.
  feed().ias = 240, feed().mach = 0.7f;
  perf().mcp_altitude = 10000;
  st().tod_passed = 1;
  feed().vertical_speed = -1500;
  feed().ground_speed = 360;
  // 15 NM before point 4 (53N) and one leg to the last point: 75 NM to go, on a path that ends
  // at the last point (at 10000 ft, no room to slow after it).
  change().current_point = 4;
  feed().lat = 52.75f;
  const double d = 75;
  const double path = std::tan(3 * kPi / 180) * d * kFeetPerNm + 10000;  // 75 x 318.4 + 10000 = 33882 ft
  const double path_rate = -std::tan(3 * kPi / 180) * kFeetPerNm * 360 / 60;
  // On the path's rate, with the height off it spread over a minute: below it, less steep, and
  // level while far below; above it, steeper.
  for (float altitude : {static_cast<float>(path - 300), static_cast<float>(path + 300), 25000.0f}) {
    feed().altitude = altitude;
    st().vnav_mode_value = vmode::kDescent;
    step();
    EXPECT_EQ(st().vnav_mode_value, vmode::kDescent);
    EXPECT_EQ(ap().vertical_mode, 10);
    EXPECT_EQ(ap().target_altitude, 10000);
    EXPECT_NEAR(ap().target_vs, std::clamp(path_rate - (altitude - path), -4000.0, 0.0), 1.0) << altitude;
    EXPECT_NEAR(change().gld_altitude, altitude - path, 2.0) << "above (+) or below the path, 6076.12 ft per NM";
    EXPECT_EQ(change().vnav_state, 1);
    // The descent speed; from 26000 ft the descent Mach, no faster than it.
    EXPECT_EQ(perf().spd_hold, altitude < 26000 ? 1 : 0) << altitude;
    EXPECT_EQ(perf().spd_var, altitude < 26000 ? 290 : std::min(290, fmgs_mach_to_cas(altitude, perf().desmach))) << altitude;
  }
  // No distance or ground speed left: the limit toward the target; at or below it, level.
  const struct {
    float lat, ground_speed, altitude;
    std::int32_t vs;
  } limits[] = {{53.95f, 360, 20000, -4000}, {52, 0, 20000, -4000}, {52, -5, 9000, 0}};
  change().current_point = 5;
  feed().vertical_speed = -100;
  perf().mcp_altitude = 8000;
  for (const auto& c : limits) {
    feed().lat = c.lat, feed().ground_speed = c.ground_speed, feed().altitude = c.altitude;
    st().vnav_mode_value = vmode::kDescent;
    step();
    ASSERT_EQ(st().vnav_mode_value, vmode::kDescent) << c.lat;
    EXPECT_EQ(ap().target_vs, c.vs) << c.lat << " " << c.ground_speed;
  }
  // A path above the cruise altitude is held to it.
  feed().lat = 50, feed().altitude = 30000, feed().ground_speed = 360;
  step();
  EXPECT_EQ(change().gld_altitude, 30000 - 35000);
  // The FMC's top of descent is taken off the plan once descending.
  plan().vpt[2] = 52.6f, plan().vpt[3] = 0.1f;
  step();
  EXPECT_EQ(plan().vpt[2], -90.0f);
  EXPECT_EQ(plan().vpt[3], 0.0f);
}

// A point of the descent to be passed slower than the descent speed levels the path before it,
// for 1 NM per 10 kt; a point of the cruise does not. The aircraft sits on the path each time: no
// deviation, and level on the stretch.
TEST_F(VnavStep, ThePathRunsLevelBeforeAPointOfTheDescentToBePassedSlower) {
  // Slower than every speed the descent flies: the path is flown, not given way to the speed.
  feed().ias = 240, feed().mach = 0.7f;
  perf().mcp_altitude = 10000;
  st().tod_passed = 1;
  feed().ground_speed = 360;
  change().current_point = 4;
  plan().wpt[4].speed = 250;  // 53N, 60 NM before the last point, where the path ends
  const double g = std::tan(3 * kPi / 180) * kFeetPerNm;
  const struct {
    std::int32_t phase;
    double to_go;     // NM to the last point
    double path;      // ft
    bool level;
  } cases[] = {
      {fmlink::kPhaseDescent, 62, 10000 + 60 * g, true},        // on the 4 NM ending at 53N
      {fmlink::kPhaseDescent, 70, 10000 + (70 - 4) * g, false},  // above it
      {fmlink::kPhaseDescent, 50, 10000 + 50 * g, false},        // past the point
      {fmlink::kPhaseCruise, 62, 10000 + 62 * g, false},
  };
  for (const auto& c : cases) {
    plan().wpt[4].phase = c.phase;
    feed().lat = static_cast<float>(54 - c.to_go / 60);
    change().current_point = c.to_go > 60 ? 4 : 5;
    feed().altitude = static_cast<float>(c.path);
    st().vnav_mode_value = vmode::kDescent;
    step();
    EXPECT_NEAR(change().gld_altitude, 0, 2.0) << c.to_go << " NM, phase " << c.phase;
    if (c.level)
      EXPECT_EQ(ap().target_vs, 0) << c.to_go;
    else
      EXPECT_LT(ap().target_vs, -1500) << c.to_go;
  }
}

// After sequencing a point with an "at" 11400 ft, 2 NM before it, the descent to the next target
// keeps above 11400 ft until the point is passed, and comes down to it by the point even where
// the next target's path lies above it. That path ends 1 NM after the point (lying 545 ft below
// the aircraft there) or 6 NM after it (1047 ft above).
TEST_F(VnavStep, TheDescentKeepsAboveTheAltitudeOfAPointSequencedButNotPassed) {
  // Slower than every speed the descent flies: the path is flown, not given way to the speed.
  feed().ias = 240, feed().mach = 0.7f;
  perf().mcp_altitude = 10000;
  st().tod_passed = 1;
  perf().descent_pt = 5;
  plan().wpt[4].restriction = fmlink::kAt;
  plan().wpt[4].alt_1 = 11400;
  plan().wpt[4].phase = fmlink::kPhaseDescent;
  change().current_point = 5;
  // Not passed, 100 ft above it: at 360 kt 20 s before the point, down at 300 ft/min to reach it
  // there, whichever side the next path lies; at 90 kt 80 s before, within the minute: 100
  // ft/min. Below it, level. Passed: the path's rate.
  const struct {
    float lat;
    float altitude;
    float ground_speed;
    float end_after;                 // NM after the point where the next path ends
    std::optional<std::int32_t> vs;  // ft/min; none: steeper than 1500 ft/min
  } cases[] = {{53 - 2.0f / 60, 11500, 360, 1, -300},
               {53 - 2.0f / 60, 11500, 360, 6, -300},
               {53 - 2.0f / 60, 11500, 90, 1, -100},
               {53 - 2.0f / 60, 11300, 360, 1, 0},
               {53 + 0.5f / 60, 11500, 360, 1, std::nullopt}};
  for (const auto& c : cases) {
    plan().wpt[5].lat = 53 + c.end_after / 60;
    feed().lat = c.lat, feed().altitude = c.altitude, feed().ground_speed = c.ground_speed;
    st().vnav_mode_value = vmode::kDescent;
    step();
    if (c.vs)
      EXPECT_NEAR(ap().target_vs, *c.vs, 3) << c.lat << " " << c.altitude << " " << c.ground_speed << " " << c.end_after;
    else
      EXPECT_LT(ap().target_vs, -1500) << c.lat << " " << c.altitude;
  }
}

// The managed speed is never 0, and the 250 kt limit below 10000 ft holds in the captures and
// the path descent too.
TEST_F(VnavStep, TheManagedSpeedIsNeverZeroAndTheLimitHoldsInEveryMode) {
  // An active point that carries no speed (the destination's 0) bounds no climb.
  feed().altitude = feed().height_agl = 12000;
  plan().wpt[2].speed = 0;
  plan().wpt[2].phase = fmlink::kPhaseClimb;
  EXPECT_EQ(fmgs_climb_speed_target(m()), 280);

  // The descent's capture at the destination takes the descent speed, 250 kt below 10000 ft.
  change().current_point = plan().current_point = 5;
  plan().wpt[5].speed = 0;
  perf().tgt_altitude = perf().mcp_altitude = 3000;
  feed().lat = 53.9f, feed().altitude = feed().height_agl = 3500, feed().vertical_speed = -1500;
  st().vnav_mode_value = vmode::kDescent;
  st().descent_speed_memory = 0;
  step();
  ASSERT_EQ(st().vnav_mode_value, vmode::kDescentCapture);
  EXPECT_EQ(perf().spd_hold, 1);
  EXPECT_EQ(perf().spd_var, 250);

  // A level just below the limit's altitude, within the capture margin from above it: while the
  // aircraft is faster than the limit the capture waits (the path descent goes on, onto its
  // level stretch); slowed, it begins, at the limit rather than the point's 290 kt.
  change().current_point = plan().current_point = 2;
  plan().wpt[2].speed = 290;
  plan().wpt[2].phase = fmlink::kPhaseDescent;
  perf().tgt_altitude = perf().mcp_altitude = 9000;
  feed().lat = 50.5f, feed().altitude = feed().height_agl = 10500, feed().vertical_speed = -1800;
  const struct {
    float ias;
    std::int32_t mode;
  } at_the_limit[] = {{280, vmode::kDescent}, {256, vmode::kDescent}, {254, vmode::kDescentCapture}};
  for (const auto& c : at_the_limit) {
    feed().ias = c.ias;
    st().vnav_mode_value = vmode::kDescent;
    st().descent_speed_memory = 0;
    step();
    EXPECT_EQ(st().vnav_mode_value, c.mode) << c.ias << " kt";
  }
  EXPECT_EQ(ap().vertical_mode, 8);
  EXPECT_EQ(perf().spd_var, 250);
  // Below the limit's altitude and over the limit it waits while more than 500 ft above the
  // level (the descent's speed protection slows the aircraft first), and a capture begun gives
  // way to the descent if the speed runs over; within 500 ft it begins whatever the speed.
  feed().altitude = feed().height_agl = 9900, feed().ias = 280;
  st().vnav_mode_value = vmode::kDescent;
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kDescent);
  st().vnav_mode_value = vmode::kDescentCapture;
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kDescent) << "the capture gave way";
  feed().ias = 250;
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kDescentCapture) << "slowed, the capture begins";
  feed().altitude = feed().height_agl = 9400, feed().ias = 280;
  st().vnav_mode_value = vmode::kDescent;
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kDescentCapture);
  // A new cruise level below the limit's altitude is captured the same way, at the limit rather
  // than the cruise speed (300 kt), through the capture.
  perf().crz_altitude = perf().tgt_altitude = perf().mcp_altitude = 9000;
  feed().altitude = feed().height_agl = 10500, feed().ias = 254;
  st().vnav_mode_value = vmode::kDescent;
  for (const float altitude : {10500.0f, 10300.0f}) {
    feed().altitude = feed().height_agl = altitude;
    step();
    ASSERT_EQ(st().vnav_mode_value, vmode::kCruiseCaptureAbove) << altitude;
    EXPECT_EQ(perf().spd_var, 250) << altitude;
  }
  perf().crz_altitude = 35000;

  // The cruise altitude captured from below 10000 ft: the limit until through it, then the
  // cruise speed.
  change().current_point = plan().current_point = 2;
  perf().tgt_altitude = perf().mcp_altitude = perf().crz_altitude = 12000;
  feed().lat = 50.5f, feed().altitude = feed().height_agl = 9500, feed().vertical_speed = 3500;
  st().vnav_mode_value = vmode::kClimb;
  step();
  ASSERT_EQ(st().vnav_mode_value, vmode::kCruiseCaptureBelow);
  EXPECT_EQ(perf().spd_var, 250);
  feed().altitude = feed().height_agl = 10100;
  step();
  ASSERT_EQ(st().vnav_mode_value, vmode::kCruiseCaptureBelow);
  EXPECT_EQ(perf().spd_var, 300);
  // The same for an intermediate altitude of the FMC's in the climb, at the climb speed.
  perf().tgt_altitude = 11000;
  feed().altitude = feed().height_agl = 9200, feed().vertical_speed = 2500;  // within 2500 x 0.75 of it
  st().vnav_mode_value = vmode::kClimb;
  step();
  ASSERT_EQ(st().vnav_mode_value, vmode::kClimbCapture);
  EXPECT_EQ(perf().spd_var, 250);
  feed().altitude = feed().height_agl = 10100;
  step();
  ASSERT_EQ(st().vnav_mode_value, vmode::kClimbCapture);
  EXPECT_EQ(perf().spd_var, 280);

  // The path descent below the limit's altitude, 18 NM to go at 360 kt. On the path it flies
  // the path's rate; 1000 ft above it, that rate and 1000 ft a minute more, while the speed stays
  // a knot under the limit or is not gaining. Gaining from there, or faster, the path gives way
  // to the speed: the pitch holds the speed (FM_Autopilot mode 7, no speed hold for the thrust)
  // until the aircraft is back under it, so that the limit holds however the aircraft came onto
  // the path (a steep path gains a knot a second).
  perf().crz_altitude = 35000;
  perf().tgt_altitude = perf().mcp_altitude = 5000;
  change().current_point = plan().current_point = 5;
  feed().lat = 53.7f, feed().ground_speed = 360, feed().vertical_speed = -1000;
  const double on_path = std::tan(3 * kPi / 180) * (18 - 5) * kFeetPerNm + 5000;
  const double path_rate = -std::tan(3 * kPi / 180) * kFeetPerNm * 360 / 60;
  const struct {
    double above_path;
    float ias;
    bool gaining;
    std::optional<double> vs;  // none: given way to the speed
  } cases[] = {{0, 248, true, path_rate},     {0, 240, true, path_rate},     {1000, 248, true, path_rate - 1000},
               {0, 250, false, path_rate},    {0, 253, false, path_rate},    {0, 250, true, std::nullopt},
               {0, 290, true, std::nullopt},  {0, 260, true, std::nullopt},  {300, 257, true, std::nullopt}};
  for (const auto& c : cases) {
    feed().altitude = feed().height_agl = static_cast<float>(on_path + c.above_path);
    feed().ias = c.ias;
    st().vnav_mode_value = vmode::kDescent;
    st().descent_speed_memory = 0;
    st().speed_protection = 0;
    st().protection_last_ias = c.gaining ? c.ias - 0.1f : c.ias;
    step();
    ASSERT_EQ(st().vnav_mode_value, vmode::kDescent);
    if (c.vs) {
      EXPECT_EQ(perf().spd_var, 250) << c.ias;
      EXPECT_EQ(ap().vertical_mode, 10) << c.ias;
      EXPECT_NEAR(ap().target_vs, *c.vs, 2.0) << c.above_path << " ft above, " << c.ias << " kt" << (c.gaining ? ", gaining" : "");
    } else {
      EXPECT_EQ(ap().vertical_mode, 7) << c.ias;
      EXPECT_EQ(perf().spd_hold, 0) << c.ias;
    }
  }
  // Over the limit just above its altitude (1000 ft above the path, 139 ft above 10000 ft) the
  // path holds the aircraft above the altitude, levelling onto it, rather than pitching down
  // through it on the speed.
  feed().altitude = feed().height_agl = static_cast<float>(on_path + 1000);
  feed().ias = 257;
  st().speed_protection = 0;
  st().protection_last_ias = 256.9f;
  step();
  EXPECT_EQ(ap().vertical_mode, 10);
  EXPECT_NEAR(ap().target_vs, -(on_path + 1000 - 10000), 2.0);
  // Given way, the pitch holds the speed until the aircraft is 2 kt under it again.
  feed().altitude = feed().height_agl = static_cast<float>(on_path);
  for (const auto& [ias, path] : {std::pair{255.0f, false}, std::pair{249.0f, false}, std::pair{247.5f, true}}) {
    feed().ias = ias;
    step();
    EXPECT_EQ(ap().vertical_mode, path ? 10 : 7) << ias;
  }
}

TEST_F(VnavStep, DesNowInterceptsThePathAndAnswersTheFmcWithThree) {
  change().descent_capture = fmlink::kDescentNowRequested;
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kPathIntercept);
  // Above the path, 30 NM from the last point: toward it at 1000 ft/min.
  perf().mcp_altitude = 10000;
  change().current_point = 5;
  feed().lat = 53.5f, feed().altitude = 20000, feed().vertical_speed = -1000;
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kPathIntercept);
  EXPECT_EQ(ap().vertical_mode, 10);
  EXPECT_EQ(ap().target_vs, -1000);
  EXPECT_EQ(ap().target_altitude, 10000);
  const double path = std::tan(3 * kPi / 180) * 30 * kFeetPerNm + 10000;  // ending at the point, at 10000 ft
  EXPECT_NEAR(change().gld_altitude, 20000 - path, 2.0);
  EXPECT_EQ(change().descent_capture, fmlink::kDescentNowRequested);
  // Within 50 ft of the path: descending on it, and the hand-shake's 3.
  feed().altitude = static_cast<float>(path + 40);
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kDescent);
  EXPECT_EQ(change().descent_capture, fmlink::kDescentCaptured);
  EXPECT_EQ(st().tod_enabled, 0) << "the automatic descent is used up";
}

TEST_F(VnavStep, AClimbCapturesTheCruiseAltitudeAndAnFcuAltitudeBehindDisengages) {
  perf().crz_altitude = 12000, perf().tgt_altitude = 12000, perf().mcp_altitude = 12000;
  feed().altitude = 9000, feed().height_agl = 9000, feed().vertical_speed = 1800;
  st().vnav_mode_value = vmode::kNone;
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kClimb);
  EXPECT_EQ(ap().vertical_mode, 7);
  EXPECT_EQ(perf().spd_hold, 0);
  feed().altitude = 10300;  // 12000 - 1800 x 0.75 = 10650: not yet
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kClimb);
  feed().altitude = 10700;
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kCruiseCaptureBelow);
  EXPECT_EQ(ap().vertical_mode, 8);
  EXPECT_EQ(ap().target_altitude, 12000);
  EXPECT_EQ(ap().target_vs, 1800);
  EXPECT_EQ(perf().spd_hold, 1);
  EXPECT_EQ(perf().spd_var, 300);

  // The FCU altitude set below the climbing aircraft. VNAV is given up where the link keeps it:
  // the FCU's managed vertical mode is no longer engaged, so the link does not engage the word
  // again in the next tick (it toggled every tick with two writers).
  st().vnav_mode_value = vmode::kClimb;
  feed().altitude = 9000, feed().ias = 271.6f;
  perf().mcp_altitude = 8000;
  m().autoflight.fcu_vnav_engaged = true;
  const LinkWriteBack wb = step();
  EXPECT_EQ(fm_panel().vnav, fmlink::kModeAvailable);
  EXPECT_FALSE(m().autoflight.fcu_vnav_engaged);
  EXPECT_EQ(perf().alt_hold, 1);
  EXPECT_EQ(perf().alt_var, 9000);
  EXPECT_EQ(perf().spd_var, 271);
  EXPECT_EQ(wb.pending_panel_change, fmlink::kChangedByGauge);
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kNone) << "VNAV off: no vertical mode";
}

// A step climb to FL340 ending at 236 ft/min: 150 ft below the new level the capture's margin
// (118 ft) is not reached, but the target-change rule levels the aircraft inside its 250 ft band
// (mode 1). The step ends there: the trigger is cleared, and the cruise holds the new level
// instead of starting the step's climb again in the next tick.
TEST_F(VnavStep, AStepLevelledInsideTheBandByAnyRuleEndsTheStep) {
  perf().crz_altitude = perf().tgt_altitude = perf().mcp_altitude = 34000;
  perf().step_trigger = 1, perf().step_altitude = 34000;
  feed().altitude = feed().height_agl = 33850, feed().vertical_speed = 236;
  st().vnav_mode_value = vmode::kClimb;
  st().vnav_target_alt = st().previous_target_alt = 34000;
  const LinkWriteBack wb = step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kCruise);
  EXPECT_EQ(perf().step_trigger, 0);
  EXPECT_TRUE(wb.performance_dirty);
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kCruise) << "no climb started again";
  EXPECT_EQ(ap().vertical_mode, 9);
  EXPECT_EQ(ap().target_altitude, 34000);
  // Still on the way (500 ft below), the step goes on.
  perf().step_trigger = 1;
  feed().altitude = 33500, feed().vertical_speed = 1000;
  st().vnav_mode_value = vmode::kClimb;
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kClimb);
  EXPECT_EQ(perf().step_trigger, 1);
}

// The altitude knob pushed in the cruise at FL350: an FCU altitude more than the level band (250
// ft) above the cruise level becomes a step to it (the trigger and the step altitude, the block handed to the
// FMC with the gauge's change word), which the cruise step then starts; the FCU altitude at or
// below that, a push outside the cruise or no push at all asks for nothing. A push is looked at
// by the tick after it only.
TEST_F(VnavStep, TheAltitudeKnobPushedInTheCruiseAboveTheCruiseLevelAsksForAStep) {
  const struct {
    std::int32_t mode;
    float fcu;
    bool pushed, steps;
  } cases[] = {{vmode::kCruise, 37000, true, true},   {vmode::kCruise, 35250, true, false},
               {vmode::kCruise, 35300, true, true},   {vmode::kCruise, 37000, false, false},
               {vmode::kClimb, 37000, true, false},   {vmode::kCruiseCaptureBelow, 37000, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", FCU " << c.fcu << (c.pushed ? " pushed" : ""));
    write_route();
    feed().altitude = feed().height_agl = c.mode == vmode::kClimb ? 33000 : 35000;
    st().vnav_mode_value = c.mode;
    st().vnav_target_alt = st().previous_target_alt = 35000;
    perf().step_altitude = 99999;
    perf().mcp_altitude = c.fcu;
    m().autoflight.fcu_altitude_pushed = c.pushed;
    const LinkWriteBack wb = step();
    EXPECT_FALSE(m().autoflight.fcu_altitude_pushed) << "looked at once";
    EXPECT_EQ(perf().step_trigger, c.steps ? 1 : 0);
    if (!c.steps) continue;
    EXPECT_EQ(perf().step_altitude, static_cast<std::int32_t>(c.fcu));
    EXPECT_EQ(wb.pending_perf_change, fmlink::kChangedByGauge);
    EXPECT_TRUE(wb.performance_dirty);
    EXPECT_EQ(st().vnav_mode_value, vmode::kClimb) << "the step's climb begins";
  }
}

TEST_F(VnavStep, ThePhaseWordFollowsTheModeTheThrustReductionHeightAndTheClimbType) {
  perf().tr_alt = 1500;
  const struct {
    std::int32_t mode;
    float height, altitude;
    std::int32_t clbtype, sel, rating, want;
  } cases[] = {
      {vmode::kClimb, 1500, 1500, 0, 999, 24, 3},         {vmode::kClimb, 1500, 1500, 1, 999, 24, 4},
      {vmode::kClimbCapture, 9000, 15000, 0, 999, 24, 6}, {vmode::kCruiseCaptureBelow, 9000, 14999, 2, 999, 24, 4},
      {vmode::kLevelChangeClimb, 1499, 1499, 0, 999, 24, 1}, {vmode::kClimb, 1000, 1000, 0, 40, 24, 2},
      {vmode::kLevelChangeCaptureBelow, 1000, 1000, 0, 999, 22, 2}, {vmode::kCruise, 30000, 30000, 0, 999, 24, 5},
      {vmode::kClimbLevel, 30000, 30000, 0, 999, 24, 5},  {vmode::kDescentLevel, 30000, 30000, 0, 999, 24, 5},
      {vmode::kToga, 50, 50, 0, 999, 24, 7},             {vmode::kDescent, 30000, 30000, 0, 999, 24, 0},
      {vmode::kNone, 30000, 30000, 0, 999, 24, 0},       {vmode::kPathIntercept, 30000, 30000, 0, 999, 24, 0},
  };
  for (const auto& c : cases) {
    st().vnav_mode_value = c.mode;
    feed().height_agl = c.height, feed().altitude = c.altitude;
    perf().clbtype = c.clbtype, perf().sel = c.sel, perf().eng_rating = c.rating;
    perf().vnav_mode = -1;
    m().fmc_link.write_back = {};
    fmgs_vnav_phase_step(m());
    EXPECT_EQ(perf().vnav_mode, c.want) << "mode " << c.mode << " at " << c.height;
    EXPECT_EQ(m().fmc_link.write_back.pending_perf_change, fmlink::kChangeAcknowledged);
  }
}

TEST_F(VnavStep, TheStatusWordsFollowVnavAndTheMode) {
  const struct {
    std::int32_t vnav, mode, climb, cruise, descent;
  } cases[] = {{1, vmode::kClimbCapture, 1, 0, 0}, {1, vmode::kCruise, 0, 1, 0}, {1, vmode::kPathIntercept, 0, 0, 1},
               {0, vmode::kCruise, 0, 0, 0},       {1, vmode::kToga, 0, 0, 0}};
  for (const auto& c : cases) {
    fm_panel().vnav = c.vnav;
    st().vnav_mode_value = c.mode;
    fmgs_vnav_status_step(m());
    EXPECT_EQ(change().climb_status, c.climb) << c.mode;
    EXPECT_EQ(change().cruise_status, c.cruise) << c.mode;
    EXPECT_EQ(change().descent_status, c.descent) << c.mode;
  }
  // Unchanged: nothing marked.
  m().fmc_link.write_back = {};
  fmgs_vnav_status_step(m());
  EXPECT_FALSE(m().fmc_link.write_back.change_dirty);
}

TEST_F(VnavStep, PlanIndexesOutsideTheirTablesStopTheStepBeforeAnyWrite) {
  const struct {
    std::int32_t current_point, num_wpt, descent_pt, cur_hold;
  } cases[] = {{150, 5, 999, 99}, {-1, 5, 999, 99}, {2, -3, 999, 99}, {2, 5, 500, 99}, {2, 5, 999, 7}};
  for (const auto& c : cases) {
    change().current_point = c.current_point;
    plan().num_wpt = c.num_wpt;
    perf().descent_pt = c.descent_pt;
    plan().cur_hold = c.cur_hold;
    st().tod_counter = 49;
    const auto before = image();
    const LinkWriteBack wb = step();
    EXPECT_TRUE(image() == before) << c.current_point << " " << c.num_wpt << " " << c.descent_pt << " " << c.cur_hold;
    EXPECT_FALSE(wb.change_dirty || wb.flight_plan_dirty || wb.performance_dirty || wb.panel_dirty);
  }
  // Sound indexes: the same step writes.
  change().current_point = 2, plan().num_wpt = 5, perf().descent_pt = 999, plan().cur_hold = 99;
  st().tod_counter = 49;
  EXPECT_TRUE(step().flight_plan_dirty);
}

TEST_F(VnavStep, LevelChangeAndTogaRunWithVnavOff) {
  fm_panel().vnav = fmlink::kModeAvailable;
  fm_panel().lvl_change = 1;
  perf().mcp_altitude = 20000;
  feed().altitude = 15000, feed().vertical_speed = 2000;
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kLevelChangeClimb);
  EXPECT_EQ(ap().vertical_mode, 5);
  feed().altitude = 19100;  // within 2000 x 0.5 of 20000
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kNone);
  EXPECT_EQ(ap().vertical_mode, 6);
  EXPECT_EQ(ap().target_altitude, 20000);
  EXPECT_EQ(ap().target_vs, 2000);
  EXPECT_EQ(fm_panel().lvl_change, 0);
  EXPECT_EQ(perf().spd_hold, 1);

  // Take-off: the pitch target by the speed on the ground.
  fm_panel().toga = 1;
  const struct {
    float height, ias, vs, pitch;
  } cases[] = {{0, 79, 0, -10}, {0, 80, 0, 15}, {500, 150, 400, 15}};
  for (const auto& c : cases) {
    feed().height_agl = c.height, feed().ias = c.ias, feed().vertical_speed = c.vs;
    step();
    EXPECT_EQ(st().vnav_mode_value, vmode::kToga);
    EXPECT_EQ(change().FltDir_Vertical, c.pitch) << c.height << " " << c.ias;
  }
  fm_panel().toga = 0;
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kNone);
}

TEST_F(VnavStep, AClearedRouteAllowsTheAutomaticDescentAgainAndForgetsTheDescentSpeed) {
  st().tod_enabled = 0;
  st().descent_speed_memory = 240;
  change().current_point = fmlink::kRouteCleared;
  for (int tick = 0; tick < 5 && st().tod_enabled == 0; ++tick) panel.advance(55ms);
  EXPECT_EQ(st().tod_enabled, 1);
  EXPECT_EQ(st().descent_speed_memory, 0);

  // The next route's cruise passes its top of descent and descends by itself.
  write_route();
  st().vnav_mode_value = vmode::kCruise;
  compute_top_of_descent();
  perf().mcp_altitude = 11000;
  feed().lat = plan().vpt[2] + 1.0f / 60;
  step();
  EXPECT_EQ(st().vnav_mode_value, vmode::kDescent);
}

TEST_F(VnavStep, EveryModeChangeAppendsOneTraceLine) {
  const auto trace = panel.root() / "PerformanceGauge.txt";
  std::filesystem::remove(trace);
  st().traced_mode = 0;
  st().vnav_mode_value = vmode::kNone;
  perf().crz_altitude = perf().tgt_altitude = perf().mcp_altitude = 12000;
  feed().altitude = 9000, feed().vertical_speed = 1800;
  step();  // climb: mode 0, as traced already
  step();
  feed().altitude = 10700;
  step();  // 10
  feed().altitude = 12000;
  ap().vertical_mode = 9;
  step();  // the capture's mode is kept until the pitch steps end it
  st().vnav_mode_value = vmode::kCruise;
  step();  // 1
  EXPECT_EQ(testkit::read_file(trace), "Current VNAV Mode - 10\nCurrent VNAV Mode - 1\n");
}

}  // namespace
}  // namespace pellwick

namespace pellwick {
namespace {

// A climb in VNAV from 9000 ft to the cruise altitude, 12000 ft, flown by the simulator's
// aircraft on its altitude hold at 1800 ft/min with the FCU in the managed vertical mode, then,
// VNAV engaged again, a climb toward 15000 ft whose FCU altitude is set below the aircraft.
TEST(VnavFlight, AClimbCapturesTheCruiseAltitudeAndTheFcuBelowEndsVnav) {
  testkit::TempFolder folder{"vnav-flight"};
  testkit::write_file(folder.path() / "scenario.txt", "start air 50 0 9000 0 250\nengines running\n");
  Panel panel(PanelSetup{.root = folder.path(), .scenario = folder.path() / "scenario.txt"});
  panel.advance(55ms);
  Module& m = panel.module();
  auto& perf = m.fmc_blocks.as<fmlink::FM_Performance>();
  auto& fm_panel = m.fmc_blocks.as<fmlink::FM_Panel>();
  auto& ap = m.fmc_blocks.as<fmlink::FM_Autopilot>();
  perf.crz_altitude = perf.tgt_altitude = 12000;
  perf.clbspd = 280, perf.crzspd = 300, perf.crzmach = 0.78f;
  fm_panel.vnav = fm_panel.lnav = fmlink::kModeAvailable;
  m.state.elec_bat_switch_1_pos = m.state.elec_bat_switch_2_pos = true;
  m.state.aplt_Alt = 12000;
  m.state.aplt_VMode = 1;  // managed
  auto& events = panel.sim().key_events();
  events.send(0x10100, 0);  // the master
  events.send(0x1FF01, 1);  // the simulator's altitude hold
  events.send(0x1024C, 12000);
  events.send(0x101F4, 1800);
  events.send(0x1022D, 0);  // its airspeed hold, with the autothrottle
  events.send(0x101F5, 250);
  events.send(0x10144, 0);

  std::vector<std::int32_t> modes;
  auto fly_until = [&](auto done, std::chrono::seconds limit) {
    for (auto t = 0ms; t < limit && !done(); t += 55ms) {
      panel.advance(55ms);
      const std::int32_t mode = m.autoflight.vnav.vnav_mode_value;
      if (modes.empty() || modes.back() != mode) modes.push_back(mode);
    }
    return done();
  };
  ASSERT_TRUE(fly_until([&] { return m.autoflight.vnav.vnav_mode_value == vmode::kCruiseCaptureBelow; }, 300s));
  const double captured_at = m.fmc_link.feed.values.altitude;
  EXPECT_GT(captured_at, 12000 - 1800 * 0.75 - 100) << "within the capture margin";
  EXPECT_LT(captured_at, 12000);
  EXPECT_EQ(ap.vertical_mode, 8);
  EXPECT_EQ(ap.target_altitude, 12000);
  EXPECT_EQ(perf.spd_hold, 1);
  EXPECT_EQ(perf.spd_var, 300);
  EXPECT_EQ(perf.mach_hold, 0);
  ASSERT_TRUE(fly_until([&] { return std::fabs(m.fmc_link.feed.values.altitude - 12000) < 20; }, 120s));

  // VNAV off (the FCU in V/S) and on again toward 15000 ft; at 13000 ft the FCU altitude is set
  // to 12500.
  m.state.aplt_VMode = 0;
  ASSERT_TRUE(fly_until([&] { return m.autoflight.vnav.vnav_mode_value == vmode::kNone; }, 5s));
  perf.crz_altitude = perf.tgt_altitude = 15000;
  m.state.aplt_Alt = 15000;
  perf.mcp_altitude = 15000;
  events.send(0x1024C, 15000);
  m.state.aplt_VMode = 1;
  ASSERT_TRUE(fly_until([&] { return m.fmc_link.feed.values.altitude > 13000; }, 300s));
  EXPECT_EQ(m.autoflight.vnav.vnav_mode_value, vmode::kClimb);
  m.state.aplt_Alt = 12500;
  perf.mcp_altitude = 12500;
  ASSERT_TRUE(fly_until([&] { return fm_panel.vnav != fmlink::kModeEngaged; }, 5s));
  EXPECT_EQ(perf.alt_hold, 1);
  EXPECT_NEAR(perf.alt_var, m.fmc_link.feed.values.altitude, 100);

  // The tick that disengaged VNAV had turned the climb toward the FCU altitude into a descent;
  // it writes no trace line.
  const std::vector<std::int32_t> want = {vmode::kNone, vmode::kClimb, vmode::kCruiseCaptureBelow,
                                          vmode::kNone, vmode::kClimb, vmode::kDescent};
  EXPECT_EQ(modes, want);
  std::string lines;
  for (std::size_t i = 0; i + 1 < want.size(); ++i) lines += "Current VNAV Mode - " + std::to_string(want[i]) + "\n";
  EXPECT_EQ(testkit::read_file(folder.path() / "PerformanceGauge.txt"), lines);
}

}  // namespace
}  // namespace pellwick
