#include "fmc/model/plan/vnav_targets.h"

#include <algorithm>
#include <optional>
#include <string>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/fmc.h"
#include "fmc/navdb/arrival_runway.h"
#include "runtime/rounding.h"

namespace lunavex {
namespace {

constexpr std::int16_t kPilotSpeed = 1000;       // a pilot's speed is stored as 1000 + kt
constexpr std::int16_t kRunwayPointSpeed = 210;  // kt at a runway point below the restriction
constexpr std::int16_t kCruiseTargetPoint = 888;
constexpr std::int16_t kDestinationTargetPoint = 999;
constexpr std::int32_t kNoDescentAltitude = 99999;
constexpr std::int32_t kTargetAboveDestination = 1000;  // ft

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The T/D's distance from the origin.
float td_along_track(const Fmc& fmc) {
  return fmc.route.flight_plan.total_distance - fmc.perf.vnav_profile.td_distance;
}

// The last point the target searches look at: with a runway selected on the arrival side the
// runway point, otherwise the point before the destination.
int last_searched_point(const Fmc& fmc) {
  const int last = last_plan_point(fmc.route.flight_plan);
  return fmc.perf.flight_data.arr_rwy_state == 1 ? last - 2 : last - 1;
}

// The altitude of the hold at route point k, when one is there.
std::optional<double> hold_altitude_at(const Fmc& fmc, int k) {
  const int count = std::clamp<int>(fmc.lateral.hold_count, 0, kHoldSlots);
  for (int h = 0; h < count; ++h) {
    const HoldRecord& hold = fmc.lateral.hold_table[at(h)];
    if (hold.route_index == k) return hold.altitude;
  }
  return std::nullopt;
}

// The middle of an "M" window; the sum is 32-bit arithmetic.
double window_middle(const FlightPlanRecord& plan, int k) {
  const long long sum = static_cast<long long>(plan.altitude2[at(k)]) + plan.altitude1[at(k)];
  return runtime::to_int32(static_cast<double>(sum)) / 2.0;
}

// The climb target at point k, when it has one: a hold, a "T" or "B" altitude, an "M" window.
std::optional<double> climb_target_at(const Fmc& fmc, int k) {
  if (const auto hold = hold_altitude_at(fmc, k)) return hold;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const char c = constraint_letter(plan, k);
  if (c == 'T' || c == 'B') return plan.altitude1[at(k)];
  if (c == 'M') return window_middle(plan, k);
  return std::nullopt;
}

// The descent target at point k, when it has one: a hold, a "T" altitude, an "A" the path
// does not lie above, an "M" window the path does not lie strictly inside.
std::optional<double> descent_target_at(const Fmc& fmc, int k) {
  if (const auto hold = hold_altitude_at(fmc, k)) return hold;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const auto p = at(k);
  const std::int32_t first = plan.altitude1[p], second = plan.altitude2[p], path = plan.path_altitude[p];
  switch (constraint_letter(plan, k)) {
    case 'T':
      return first;
    case 'A':
      if (path <= first) return first;
      break;
    case 'B':
      if (path >= first) return first;
      break;
    case 'M':
      if (!(std::min(first, second) < path && path < std::max(first, second))) return window_middle(plan, k);
      break;
    default:
      break;
  }
  return std::nullopt;
}

struct Target {
  int point;
  double altitude;
};

// The first point from `start` to `last` that lies in the phase and has a target there.
template <class InPhase, class TargetAt>
std::optional<Target> first_target(int start, int last, InPhase in_phase, TargetAt target_at) {
  for (int k = start; k <= last; ++k) {
    if (!in_phase(k)) continue;
    if (const auto altitude = target_at(k)) return Target{k, *altitude};
  }
  return std::nullopt;
}

// The route index of the selected arrival runway's "RW" point; none when no runway of the
// list is selected or no point carries its ident and name.
std::optional<int> runway_point_index(const Fmc& fmc) {
  const RunwayRecord* runway = arrival_runway_at(fmc.navdb, fmc.perf.flight_data.arr_rwy_index);
  if (runway == nullptr) return std::nullopt;
  const std::string ident = "RW" + runway->ident.trimmed();
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  for (int k = 0; k <= last_plan_point(plan); ++k)
    if (plan.ident[at(k)].trimmed() == ident && plan.name[at(k)].trimmed() == ident) return k;
  return std::nullopt;
}

// The point the gauge module descends to: the descent target's, or without one the
// destination, or with a runway selected its "RW" point, once the plan was exported.
void export_descent_point(Fmc& fmc) {
  const FlightDataRecord& fd = fmc.perf.flight_data;
  std::optional<std::int32_t> point;
  if (fd.des_tgt_point != kDestinationTargetPoint)
    point = fd.des_tgt_point;
  else if (!runtime::from_bool16(fmc.core.link.flight_plan_exported))
    point = kDestinationTargetPoint;
  else if (fd.arr_rwy_state == 0)
    point = fmc.route.flight_plan.dest_index;
  else
    point = runway_point_index(fmc);  // none: the last value stays
  if (point)
    send(fmc, fmlink::perf::descent_pt, *point);
  else
    queue(fmc, fmlink::perf::descent_pt);
}

}  // namespace

void assign_waypoint_speeds(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const FlightDataRecord& fd = fmc.perf.flight_data;
  const PerfState& perf = fmc.perf;
  const float tc = perf.vnav_profile.tc_distance;
  const float td = td_along_track(fmc);
  const int last = last_plan_point(plan);
  const auto restriction = runtime::narrow_int16(perf.spd_rest_speed);
  for (int i = 1; i < last; ++i) {
    const auto p = at(i);
    const float d = plan.cum_distance[p];
    std::int16_t& speed = plan.speed[p];
    if (d >= tc && d <= td) {
      speed = fd.crzspd;
    } else if (speed >= kPilotSpeed) {
      // A pilot's speed stays in the climb and the descent.
    } else if (d < tc) {
      // Under the speed limit where the climb passes the point: a constrained point's own
      // altitude is only the least it is passed at ("6000A" passed at FL190 is above the limit).
      const bool restricted = plan.path_altitude[p] <= perf.spd_rest_altitude;
      speed = restricted ? std::min(fd.clbspd, restriction) : fd.clbspd;
    } else {
      speed = descent_point_speed(fmc, i);
    }
  }
  if (fd.arr_rwy_state != 0 && last >= 1) plan.speed[at(last - 1)] = 0;
}

std::int16_t descent_point_speed(const Fmc& fmc, int point) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const PerfState& perf = fmc.perf;
  const auto p = at(point);
  if (plan.speed[p] >= kPilotSpeed) return static_cast<std::int16_t>(plan.speed[p] - kPilotSpeed);
  if (plan.altitude1[p] > perf.spd_rest_altitude) return perf.flight_data.desspd;
  return plan.type[p].trimmed() == "RWY" ? kRunwayPointSpeed : runtime::narrow_int16(perf.spd_rest_speed);
}

bool has_pilot_speed(const Fmc& fmc, int point) { return fmc.route.flight_plan.speed[at(point)] >= kPilotSpeed; }

void update_climb_target_altitude(Fmc& fmc, std::int16_t active_point, bool export_target) {
  FlightDataRecord& fd = fmc.perf.flight_data;
  fd.clb_tgt_point = kCruiseTargetPoint;
  fd.clb_tgt_altitude = fd.crz_altitude;
  const int last = last_searched_point(fmc);
  const int start = std::max<int>(active_point, 0);
  if (start > last) return;

  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const float tc = fmc.perf.vnav_profile.tc_distance;
  double target = fd.crz_altitude;
  const auto found = first_target(
      start, last, [&](int k) { return plan.cum_distance[at(k)] <= tc; }, [&](int k) { return climb_target_at(fmc, k); });
  if (found) {
    target = found->altitude;
    fd.clb_tgt_point = static_cast<std::int16_t>(found->point);
    fd.clb_tgt_altitude = runtime::to_int32(target);
  }
  if (export_target) send(fmc, fmlink::perf::tgt_altitude, static_cast<float>(target));
}

void update_descent_target_altitude(Fmc& fmc, std::int16_t active_point, bool export_target) {
  FlightDataRecord& fd = fmc.perf.flight_data;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  fd.des_tgt_point = kDestinationTargetPoint;
  fd.des_tgt_altitude = plan.dest.elevation + kTargetAboveDestination;
  const int last = last_searched_point(fmc);
  const int start = std::max<int>(active_point, 0);
  if (start > last) {
    // The destination active without an arrival runway: the descent goes on to 1000 ft above
    // it. Left unsent, the target of the point before it (its constraint) would hold the
    // aircraft there to the end of the route.
    if (export_target && fd.arr_rwy_state == 0 && start == last_plan_point(plan)) {
      send(fmc, fmlink::perf::tgt_altitude, static_cast<float>(fd.des_tgt_altitude));
      export_descent_point(fmc);
    }
    return;
  }

  const float td = td_along_track(fmc);
  double target = fd.des_tgt_altitude;
  const auto found = first_target(
      start, last, [&](int k) { return plan.cum_distance[at(k)] >= td; }, [&](int k) { return descent_target_at(fmc, k); });
  if (found) {
    target = found->altitude;
    fd.des_tgt_point = static_cast<std::int16_t>(found->point);
    fd.des_tgt_altitude = runtime::to_int32(target);
  }
  if (export_target) send(fmc, fmlink::perf::tgt_altitude, static_cast<float>(target));

  // The end of the descent: the lowest altitude of the points from the start on past the T/D.
  fd.ed_altitude = kNoDescentAltitude;
  bool any = false;
  for (int k = start; k < last_plan_point(plan); ++k) {
    if (plan.cum_distance[at(k)] < td) continue;
    fd.ed_altitude = any ? std::min(fd.ed_altitude, plan.altitude1[at(k)]) : plan.altitude1[at(k)];
    any = true;
  }
  export_descent_point(fmc);
}

}  // namespace lunavex
