#include "aero/climb.h"
#include "gauges/autoflight/managed_speeds.h"

#include <algorithm>
#include <cmath>

#include "gauges/autoflight/great_circle.h"
#include "gauges/autoflight/guidance_blocks.h"
#include "gauges/module/module.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

constexpr std::int32_t kLastPointSpeed = 250;  // kt at the last point without a point before it
constexpr double kLimitBand = 1500;            // ft above the limit altitude where it still holds
constexpr int kHolds = 5;

using Blocks = GuidanceBlocks;
Blocks blocks_of(Module& m) { return guidance_blocks(m); }
bool in_plan(std::int32_t index) { return in_plan_table(index); }

// The active hold's speed while the FMC reports a hold; nothing without one or with a hold
// index outside the block's table.
bool hold_speed(const Blocks& b, std::int32_t& speed) {
  const std::int32_t hold = b.plan->cur_hold;
  if (b.change->hold_status == 0 || hold < 0 || hold >= kHolds) return false;
  speed = b.plan->hold_pt[hold].speed;
  return true;
}

// The speed of the point the aircraft sequenced last while it has not yet passed it: its
// constraint holds until the point lies behind. 0 when there is none to hold.
std::int32_t speed_of_point_not_yet_passed(const Blocks& b, const SimFeedValues& feed) {
  const std::int32_t point = point_not_yet_passed(b, feed);
  return point < 0 ? 0 : std::max(0, runtime::truncate_to_int32(b.plan->wpt[point].speed));
}

// The climb speed judged at `height` (against the thrust-reduction height) and `altitude`
// (against the speed limit), with or without the active point's descent-phase test.
std::int32_t climb_speed(Module& m, double height, double altitude, bool phase_test) {
  const Blocks b = blocks_of(m);
  if (!b.mapped()) return 0;
  std::int32_t v = 0;
  if (hold_speed(b, v)) return v;
  v = height >= b.perf->tr_alt ? b.perf->clbspd : b.panel->v2_plus_20;
  const SpeedLimit limit = speed_limit(b.change->spd_alt_rest);
  if (limit.altitude >= altitude && v > limit.speed) v = limit.speed;
  const std::int32_t point = b.change->current_point;
  if (b.panel->lnav == fmlink::kModeEngaged && in_plan(point)) {
    const fmlink::PlanWaypoint& w = b.plan->wpt[point];
    const double cruise = b.perf->crz_altitude;
    const bool beyond_climb = (phase_test && w.phase == fmlink::kPhaseDescent) || w.alt_1 >= cruise || w.alt_2 >= cruise;
    const std::int32_t speed = runtime::truncate_to_int32(w.speed);
    // A point that carries no speed (the destination's 0) sets no limit.
    if (!beyond_climb && speed > 0) v = std::min(v, speed);
    const std::int32_t behind = speed_of_point_not_yet_passed(b, m.fmc_link.feed.values);
    if (behind > 0) v = std::min(v, behind);
  }
  return v;
}

// `v` held to the speed limit below its altitude, and in the band above it while the descent's
// target lies below it.
std::int32_t descent_speed_within_limit(const Blocks& b, const VnavState& st, double h, std::int32_t v) {
  const SpeedLimit limit = speed_limit(b.change->spd_alt_rest);
  if (h >= limit.altitude && h <= limit.altitude + kLimitBand && st.vnav_target_alt < limit.altitude && v > limit.speed)
    v = limit.speed;
  if (limit.altitude > h && v > limit.speed) v = limit.speed;
  return v;
}

}  // namespace

std::int32_t point_not_yet_passed(const GuidanceBlocks& b, const SimFeedValues& feed) {
  const std::int32_t point = b.change->current_point;
  if (b.panel->lnav != fmlink::kModeEngaged || !in_plan(point) || point < 2 || point > b.plan->num_wpt) return -1;
  const fmlink::PlanWaypoint& left = b.plan->wpt[point - 1];
  const fmlink::PlanWaypoint& next = b.plan->wpt[point];
  // Passed once the aircraft lies ahead of the point along the leg it now flies.
  const float leg = fmgs_great_circle(left.lat, left.lon, next.lat, next.lon).course;
  const GreatCircle to_aircraft = fmgs_great_circle(left.lat, left.lon, feed.lat, feed.lon);
  double off = std::fabs(static_cast<double>(to_aircraft.course) - leg);
  if (off > 180.0) off = 360.0 - off;
  return off < 90.0 ? -1 : point - 1;
}

SpeedLimit speed_limit(std::int32_t spd_alt_rest) {
  SpeedLimit limit;
  limit.speed = spd_alt_rest / 1000;
  limit.altitude = static_cast<double>(spd_alt_rest - limit.speed * 1000) * 100.0;
  return limit;
}

std::int32_t fmgs_speed_within_limit(Module& m, std::int32_t speed, double level) {
  const fmlink::FM_Change* change = m.fmc_blocks.mapped<fmlink::FM_Change>();
  if (change == nullptr) return speed;
  const SpeedLimit limit = speed_limit(change->spd_alt_rest);
  const bool below = limit.altitude >= m.fmc_link.feed.values.altitude || level < limit.altitude;
  if (limit.speed > 0 && below && speed > limit.speed) return limit.speed;
  return speed;
}

std::int32_t fmgs_climb_speed_target(Module& m) {
  const SimFeedValues& v = m.fmc_link.feed.values;
  return climb_speed(m, v.height_agl, v.altitude, true);
}

std::int32_t fmgs_capture_climb_speed(Module& m) {
  const double target = m.autoflight.vnav.vnav_target_alt;
  return climb_speed(m, target, target, false);
}

std::int32_t fmgs_path_planned_speed(Module& m) {
  const Blocks b = blocks_of(m);
  if (!b.mapped() || b.change->hold_status != 0) return 0;
  const SimFeedValues& feed = m.fmc_link.feed.values;
  std::int32_t v = descent_speed_within_limit(b, m.autoflight.vnav, feed.altitude, b.perf->desspd);
  const std::int32_t behind = speed_of_point_not_yet_passed(b, feed);
  if (behind > 0) v = std::min(v, behind);
  return v;
}

std::int32_t fmgs_descent_speed_target(Module& m) {
  const Blocks b = blocks_of(m);
  if (!b.mapped()) return 0;
  std::int32_t v = 0;
  if (hold_speed(b, v)) return v;
  VnavState& st = m.autoflight.vnav;
  const SimFeedValues& feed = m.fmc_link.feed.values;
  if (st.descent_speed_memory == 0) st.descent_speed_memory = b.perf->desspd;
  v = std::min(st.descent_speed_memory, b.perf->desspd);

  v = descent_speed_within_limit(b, st, feed.altitude, v);

  const std::int32_t point = b.change->current_point;
  if (b.panel->lnav == fmlink::kModeEngaged && in_plan(point)) {
    std::int32_t s = kLastPointSpeed;
    if (point < b.plan->num_wpt)
      s = runtime::truncate_to_int32(b.plan->wpt[point].speed);
    else if (point >= 2)
      s = runtime::truncate_to_int32(b.plan->wpt[point - 1].speed);
    const fmlink::PlanWaypoint& w = b.plan->wpt[point];
    const double distance = fmgs_great_circle_distance(feed.lat, feed.lon, w.lat, w.lon);
    // Slow down in time for the point: 1 NM per 10 kt to lose, and 5 NM more.
    if (s > 0 && s <= v && (feed.ias - s) * 0.1 + 5.0 >= distance) v = s;
    const std::int32_t behind = speed_of_point_not_yet_passed(b, feed);
    if (behind > 0) v = std::min(v, behind);
  }
  st.descent_speed_memory = v;
  return v;
}

float fmgs_cas_to_mach(float altitude, double cas) { return static_cast<float>(aero::cas_to_mach(altitude, cas)); }

std::int32_t fmgs_mach_to_cas(float altitude, float mach) {
  return runtime::truncate_to_int32(aero::mach_to_cas(altitude, mach));
}

}  // namespace pellwick
