// The holding pattern guidance on the test panel: the capture radius and what the capture
// writes, the entry sectors, the holds it must not read, and whole holds flown by a small
// aircraft of the test's own that turns at the standard rate toward the heading the guidance
// sets: the entries' phases, the racetrack, EXIT HOLD and a hold at the last point.
#include "gauges/autoflight/hold_guidance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gauges/autoflight/great_circle.h"
#include "gauges/autoflight/guidance.h"
#include "gauges/autoflight/guidance_test_panel.h"
#include "gauges/module/module.h"
#include "gauges/testing/racetrack.h"
#include "link/blocks.h"
#include "link/protocol.h"

namespace pellwick {
namespace {

using testing::Racetrack;

constexpr double kPi = 3.14159265358979;

TEST(HoldEntrySector, HalfOpenSectorsOfBothTurnDirections) {
  const struct {
    float heading, inbound;
    std::int32_t turn;
    std::int32_t want;
  } cases[] = {
      // Right-hand, inbound 0: direct from 290 to 110, teardrop to 180, parallel to 290.
      {100, 0, 0, 3}, {109.9f, 0, 0, 3}, {110, 0, 0, 2}, {179.9f, 0, 0, 2}, {180, 0, 0, 1}, {289.9f, 0, 0, 1},
      {290, 0, 0, 3}, {360, 0, 0, 3}, {-10, 0, 0, 3}, {0, 0, 0, 3},
      // Left-hand, inbound 0: direct from 250 to 70, parallel to 180, teardrop to 250.
      {69.9f, 0, 1, 3}, {70, 0, 1, 1}, {180, 0, 1, 2}, {249.9f, 0, 1, 2}, {250, 0, 1, 3},
      // Another inbound course: the difference counts, across north.
      {190, 80, 0, 2}, {190, 90, 0, 3}, {300, 270, 0, 3}, {20, 270, 0, 2}, {100, 270, 0, 1},
      // A turn direction other than 0 or 1 is a right-hand hold.
      {110, 0, 7, 2}, {110, 0, -1, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fmgs_hold_entry_sector(c.heading, c.inbound, c.turn), c.want)
        << "heading " << c.heading << " inbound " << c.inbound << " turn " << c.turn;
  EXPECT_EQ(fmgs_hold_entry_sector(std::nanf(""), 0, 0), kEntryDirect);
}

// A right-hand hold at point 1 of a three-point route, built as the FMC program builds it:
// the fix at 50N 1E, inbound on true `inbound`, the turn 4.4 NM across, the legs 4 NM long, and
// a teardrop entry path. The aircraft south of the fix, LNAV engaged at 5000 ft.
class HoldGuidance : public testing::GuidancePanel {
 protected:
  static constexpr float kFixLat = 50, kFixLon = 1;
  static constexpr double kDiameter = 4.4, kLeg = 4.0;

  HoldGuidance() {
    auto& plan = this->plan();
    plan.dept_lat = 49.5f, plan.dept_lon = 1;
    const float points[][2] = {{49.8f, 1}, {kFixLat, kFixLon}, {50.3f, 1}};
    for (int i = 0; i < 3; ++i) plan.wpt[i].lat = points[i][0], plan.wpt[i].lon = points[i][1];
    plan.num_wpt = 2;
    plan.current_point = change().current_point = 1;
    plan.num_hold_pt = 1;
    plan.cur_hold = 0;
    build_hold(0, 0);
    fm_panel().lnav = fmlink::kModeEngaged;
    auto& v = feed();
    v.height_agl = 5000;
    v.tas = v.ground_speed = 250, v.ias = 250;
    v.mag_var = 0;
    place(180, 12, 0);
  }

  fmlink::PlanHold& hold() { return plan().hold_pt[0]; }
  LnavState& st() { return m().autoflight.lnav; }

  static GuidancePoint from(GuidancePoint p, double course, double distance) { return fmgs_dest_point(p, course, distance); }

  // The pattern on true inbound course `inbound`; the exported inbound course is `magnetic`.
  void build_hold(float inbound, float magnetic, std::int32_t turn = 0) {
    fmlink::PlanHold& h = hold();
    h = {};
    const double side = turn == 1 ? -90 : 90;
    const GuidancePoint fix{kFixLat, kFixLon};
    const GuidancePoint c0 = from(fix, inbound + side, kDiameter);
    const GuidancePoint c1 = from(c0, inbound + 180, kLeg);
    const GuidancePoint c2 = from(c1, inbound - side, kDiameter);
    h.fix_lat = fix.lat, h.fix_lon = fix.lon;
    const GuidancePoint corners[] = {c0, c1, c2};
    for (int k = 0; k < 3; ++k) h.corner[2 * k] = corners[k].lat, h.corner[2 * k + 1] = corners[k].lon;
    h.inbound_course = magnetic;
    h.turn_dir = turn;
    h.speed = 230;
    const GuidancePoint leads[] = {from(fix, inbound, 10), from(c0, inbound + 180, kLeg + 10),
                                   from(fix, inbound + 180 - side / 90 * 30, 2 * kDiameter + 10)};
    for (int k = 0; k < 3; ++k) h.extra_lat[k] = leads[k].lat, h.extra_lon[k] = leads[k].lon;
    // The teardrop: out 30 degrees off the outbound course, and back on the inbound track.
    const GuidancePoint path[] = {fix, from(fix, inbound + 180 - side / 90 * 30, 2 * kDiameter),
                                  from(fix, inbound + 180, 2 * kDiameter)};
    for (int k = 0; k < 3; ++k) h.entry_lat[k] = path[k].lat, h.entry_lon[k] = path[k].lon;
    h.entry_count = 2;
  }

  // The aircraft `distance` NM from the fix on the bearing `bearing`, heading `heading` true.
  void place(double bearing, double distance, double heading) {
    const GuidancePoint p = from({kFixLat, kFixLon}, bearing, distance);
    lat_ = p.lat, lon_ = p.lon;
    feed().lat = p.lat, feed().lon = p.lon;
    feed().true_heading = feed().mag_heading = static_cast<float>(heading);
  }

  // One tick of the two hold steps as the link's tick runs them, with a fresh write-back.
  LinkWriteBack tick() {
    m().fmc_link.write_back = {};
    fmgs_hold_arrival(m());
    fmgs_lnav_step(m());
    return m().fmc_link.write_back;
  }

  // Flies up to `ticks` ticks: the test's aircraft turns toward the commanded heading at 3
  // degrees a second and moves on at its ground speed; `each` sees every tick after the move
  // and ends the flight by returning true.
  void fly(int ticks, const std::function<bool(const LinkWriteBack&)>& each = {}) {
    for (int i = 0; i < ticks; ++i) {
      const LinkWriteBack wb = tick();
      auto& v = feed();
      double turn = std::remainder(static_cast<double>(perf().hdg_var) + v.mag_var - v.true_heading, 360.0);
      const double most = 3.0 * 0.055;
      turn = std::clamp(turn, -most, most);
      const double heading = std::fmod(v.true_heading + turn + 360.0, 360.0);
      // A few thousandths of a mile a tick: moved on the plane, kept in double precision.
      const double step = v.ground_speed * 0.055 / 3600 / 60;
      lat_ += step * std::cos(heading * kPi / 180);
      lon_ += step * std::sin(heading * kPi / 180) / std::cos(lat_ * kPi / 180);
      v.lat = static_cast<float>(lat_), v.lon = static_cast<float>(lon_);
      v.true_heading = v.mag_heading = static_cast<float>(heading);
      if (each && each(wb)) return;
    }
  }

  double lat_ = 0, lon_ = 0;  // the test's aircraft

  Racetrack racetrack() {
    const auto& h = hold();
    return Racetrack({h.fix_lat, h.fix_lon}, {h.corner[0], h.corner[1]}, {h.corner[2], h.corner[3]},
                     {h.corner[4], h.corner[5]});
  }
};

bool untouched(const LinkWriteBack& wb) {
  return !wb.flight_plan_dirty && !wb.panel_dirty && !wb.performance_dirty && !wb.change_dirty &&
         wb.pending_fltplan_change == 0 && wb.pending_panel_change == 0 && wb.pending_perf_change == 0;
}

TEST_F(HoldGuidance, CapturesWithinTheRadiusOfTheSpeedDifferenceAndAtLeastTenMiles) {
  const struct {
    std::int32_t speed;
    float ias;
    double distance;
    bool captured;
  } cases[] = {
      {250, 330, 9.9, true}, {250, 330, 10.1, false},   // 8 NM raised to 10
      {250, 400, 14.9, true}, {250, 400, 15.1, false},  // 15 NM
      {250, 100, 14.9, true}, {250, 245, 10.1, false},  // slower than the hold speed counts the same
  };
  for (const auto& c : cases) {
    perf().holding = 0, perf().spd_var = 0, perf().spd_hold = 0;
    change().hold_status = 0;
    hold().speed = c.speed;
    feed().ias = c.ias;
    place(180, c.distance, 0);
    st().hold_started = 1;
    m().fmc_link.write_back = {};
    fmgs_hold_arrival(m());
    const LinkWriteBack& wb = m().fmc_link.write_back;
    const std::string what = std::to_string(c.speed) + " kt at " + std::to_string(c.ias) + ", " + std::to_string(c.distance);
    ASSERT_EQ(perf().holding, c.captured ? 1 : 0) << what;
    if (!c.captured) {
      EXPECT_TRUE(untouched(wb)) << what;
      continue;
    }
    EXPECT_EQ(change().hold_status, fmlink::hold_captured) << what;
    EXPECT_EQ(perf().spd_var, c.speed) << what;
    EXPECT_EQ(perf().spd_hold, 1) << what;
    EXPECT_TRUE(wb.performance_dirty && wb.change_dirty) << what;
    EXPECT_EQ(wb.pending_perf_change, fmlink::kChangedByGauge) << what;
    EXPECT_EQ(st().hold_capture_point, 1) << what;
    EXPECT_EQ(st().hold_started, 0) << "the entry is chosen afresh: " << what;
  }
}

TEST_F(HoldGuidance, TheCaptureReachesTheFmcAsAThreeThroughTheTick) {
  // The tick's own feed step places the aircraft from the simulator's variables: the fix moved
  // to where the simulator's aircraft is.
  panel.advance(std::chrono::milliseconds(55));
  ASSERT_EQ(perf().holding, 0);
  hold().fix_lat = feed().lat, hold().fix_lon = feed().lon;
  panel.advance(std::chrono::milliseconds(55));
  EXPECT_EQ(perf().holding, 1);
  EXPECT_EQ(change().hold_status, fmlink::hold_captured);
  EXPECT_EQ(change().perf_change, fmlink::kChangedByGauge);
}

TEST_F(HoldGuidance, AHoldNeverExecutedIsNotCapturedAndLnavFliesOn) {
  for (float& c : hold().corner) c = 0;
  place(180, 8, 0);
  const auto before = image();
  m().fmc_link.write_back = {};
  fmgs_hold_arrival(m());
  EXPECT_TRUE(untouched(m().fmc_link.write_back));
  EXPECT_TRUE(image() == before);
  tick();
  EXPECT_EQ(perf().holding, 0);
  EXPECT_EQ(perf().hdg_hold, 1) << "LNAV steered on the leg";
}

TEST_F(HoldGuidance, IndexesOutsideTheirTablesLeaveEverythingAsItWas) {
  const struct {
    const char* what;
    std::int32_t cur_hold, num_hold_pt, current_point, num_wpt, holding;
  } cases[] = {
      {"hold 5", 5, 1, 1, 2, 1},         {"hold 98", 98, 1, 1, 2, 1},       {"hold at the count", 1, 1, 1, 2, 1},
      {"hold -1", -1, 1, 1, 2, 1},       {"count 7", 0, 7, 1, 2, 1},        {"count -1", 0, -1, 1, 2, 1},
      {"point 150", 0, 1, 150, 2, 1},    {"last point 150", 0, 1, 1, 150, 1}, {"exit with hold 5", 5, 1, 1, 2, 2},
      {"capture with hold 5", 5, 5, 1, 2, 0},
  };
  place(180, 2, 0);
  for (const auto& c : cases) {
    plan().cur_hold = c.cur_hold, plan().num_hold_pt = c.num_hold_pt;
    change().current_point = c.current_point, plan().num_wpt = c.num_wpt;
    perf().holding = c.holding;
    change().hold_status = fmlink::hold_captured;
    st().hold_started = 0;
    const LnavState state_before = st();
    const auto before = image();
    m().fmc_link.write_back = {};
    fmgs_hold_arrival(m());
    fmgs_hold_step(m());
    EXPECT_TRUE(untouched(m().fmc_link.write_back)) << c.what;
    EXPECT_TRUE(image() == before) << c.what;
    EXPECT_EQ(std::memcmp(&st(), &state_before, sizeof state_before), 0) << c.what;
  }
}

// The phases a hold went through, each once as it began.
struct PhaseLog {
  std::vector<std::int32_t> phases;
  void note(std::int32_t phase) {
    if (phases.empty() || phases.back() != phase) phases.push_back(phase);
  }
};

TEST_F(HoldGuidance, EachEntryFliesItsPhasesAndThenTheRacetrack) {
  const struct {
    const char* what;
    double bearing, heading;  // where the aircraft starts, 9 NM from the fix, and its heading
    float entry_count;
    std::int32_t entry;
    std::vector<std::int32_t> phases;  // the first five
    int settling;  // circuits before the racetrack is checked
  } cases[] = {
      {"direct, from the south", 180, 0, 2, kEntryDirect, {0, 2, 4, 2, 4}, 0},
      {"teardrop, from the north-west", 330, 150, 2, kEntryTeardrop, {0, 1, 4, 2, 4}, 0},
      // Over the fix on the outbound course, the first half of the first circuit cuts across
      // the pattern to the outbound leg.
      {"a parallel pick without a path flies the direct entry", 20, 200, 0, kEntryDirect, {0, 2, 4, 2, 4}, 1},
      {"a parallel pick on the teardrop's path flies that path", 20, 200, 2, kEntryTeardrop, {0, 1, 4, 2, 4}, 0},
  };
  for (const auto& c : cases) {
    perf().holding = 0;
    change().hold_status = 0;
    hold().entry_count = c.entry_count;
    place(c.bearing, 9, c.heading);  // captured at once, on this heading
    PhaseLog log;
    int circuits = 0;
    double farthest = 0;
    bool on_racetrack = false;
    const Racetrack track = racetrack();
    fly(40000, [&](const LinkWriteBack&) {
      if (perf().holding == 0) return true;
      const std::int32_t before = log.phases.empty() ? -1 : log.phases.back();
      log.note(st().hold_phase);
      if (before == 4 && st().hold_phase == 2) ++circuits;
      if (st().hold_phase == 2 && circuits >= c.settling) on_racetrack = true;
      if (on_racetrack) farthest = std::max(farthest, track.distance(feed().lat, feed().lon));
      return circuits == 3 + c.settling;
    });
    EXPECT_EQ(st().hold_entry, c.entry) << c.what;
    ASSERT_GE(log.phases.size(), 5u) << c.what;
    EXPECT_EQ(std::vector<std::int32_t>(log.phases.begin(), log.phases.begin() + 5), c.phases) << c.what;
    EXPECT_EQ(circuits, 3 + c.settling) << c.what;
    EXPECT_LT(farthest, 1.5) << c.what << ": NM off the racetrack";
  }
}

TEST_F(HoldGuidance, TheTrueInboundCourseIsTakenFromTheFixToItsFirstLeadPoint) {
  // Built on 80 true and exported as the 90 the crew entered: heading 195 is 115 degrees off
  // the true course, a teardrop, where the exported 90 would give the direct entry. (190, on
  // the sector's edge, goes either way with the last bit of the computed course.)
  build_hold(80, 90);
  EXPECT_NEAR(fmgs_hold_true_inbound(hold()), 80.0, 0.05);
  perf().holding = 1;
  place(10, 2, 195);
  tick();
  EXPECT_EQ(st().hold_entry, kEntryTeardrop);
}

TEST_F(HoldGuidance, ExitHoldFinishesTheCircuitOverTheFixAndHandsOnTheNextPoint) {
  place(180, 12, 0);
  fly(3000);  // into the hold
  ASSERT_EQ(perf().holding, 1);
  // On to the beginning of the next first half.
  int guard = 0;
  while (st().hold_phase != 4 && guard++ < 8000) fly(1);
  while (st().hold_phase != 2 && guard++ < 8000) fly(1);
  ASSERT_EQ(st().hold_phase, 2);

  // EXIT HOLD: seen at once, the FMC's acknowledgement kept.
  perf().holding = 2;
  LinkWriteBack wb = tick();
  EXPECT_EQ(change().hold_status, fmlink::hold_exit_seen);
  EXPECT_TRUE(wb.change_dirty);
  change().hold_status = fmlink::hold_exit_armed;
  tick();
  EXPECT_EQ(change().hold_status, fmlink::hold_exit_armed);

  PhaseLog log;
  log.note(st().hold_phase);
  LinkWriteBack left{};
  fly(20000, [&](const LinkWriteBack& w) {
    if (perf().holding != 0) {
      log.note(st().hold_phase);
      return false;
    }
    left = w;
    log.note(-1);
    return true;
  });
  EXPECT_EQ(log.phases, (std::vector<std::int32_t>{2, 4, -1}));
  EXPECT_EQ(perf().holding, 0);
  EXPECT_EQ(change().hold_status, fmlink::hold_exited);
  EXPECT_EQ(change().current_point, 2);
  EXPECT_EQ(plan().current_point, 2);
  EXPECT_EQ(plan().cur_hold, fmlink::kNoHold);
  EXPECT_EQ(left.pending_perf_change, fmlink::kChangedByGauge);
  EXPECT_EQ(left.pending_fltplan_change, fmlink::kChangedByGauge);
  EXPECT_TRUE(left.flight_plan_dirty && left.change_dirty && left.performance_dirty);
  // Out of the hold, over the fix heading north: LNAV flies the leg to point 2.
  EXPECT_LT(racetrack().distance(feed().lat, feed().lon), 1.5);
  fly(600);
  const GreatCircle to_next = fmgs_great_circle(feed().lat, feed().lon, 50.3f, 1);
  EXPECT_LT(std::fabs(std::remainder(to_next.course - feed().true_heading, 360.0)), 10.0) << "toward point 2";
}

TEST_F(HoldGuidance, LeavingAHoldAtTheLastPointDisengagesLnavAndVnav) {
  plan().wpt[2] = plan().wpt[1];
  change().current_point = plan().current_point = 2;
  fm_panel().vnav = fmlink::kModeEngaged;
  place(180, 9, 0);
  fly(1500);
  ASSERT_EQ(perf().holding, 1);
  ASSERT_EQ(st().hold_capture_point, 2);
  m().autoflight.fcu_lnav_engaged = m().autoflight.fcu_vnav_engaged = true;  // NAV and managed on the FCU
  perf().holding = 2;
  LinkWriteBack left{};
  fly(20000, [&](const LinkWriteBack& w) {
    left = w;
    return perf().holding == 0;
  });
  EXPECT_EQ(perf().holding, 0);
  EXPECT_EQ(change().hold_status, fmlink::hold_exited);
  EXPECT_EQ(fm_panel().lnav, fmlink::kModeAvailable);
  EXPECT_EQ(fm_panel().vnav, fmlink::kModeAvailable);
  EXPECT_EQ(plan().cur_hold, fmlink::kNoHold);
  EXPECT_EQ(change().current_point, 2) << "no point past the last";
  EXPECT_EQ(left.pending_panel_change, fmlink::kChangedByGauge);
  EXPECT_EQ(left.pending_fltplan_change, fmlink::kChangedByGauge);
  EXPECT_TRUE(left.panel_dirty && left.flight_plan_dirty && left.change_dirty);
  // The end of the route: the FCU's managed modes are left, and nothing engages LNAV again.
  EXPECT_FALSE(m().autoflight.fcu_lnav_engaged);
  EXPECT_FALSE(m().autoflight.fcu_vnav_engaged);
  EXPECT_TRUE(fmgs_route_ended(m()));
}

TEST_F(HoldGuidance, TheHoldStateStartsAfreshAtAReconnect) {
  place(180, 5, 0);
  fly(200);
  ASSERT_EQ(st().hold_started, 1);
  panel.reconnect();
  const LnavState fresh{};
  EXPECT_EQ(std::memcmp(&m().autoflight.lnav, &fresh, sizeof fresh), 0);
}

}  // namespace
}  // namespace pellwick
