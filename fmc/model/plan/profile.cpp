#include "fmc/model/plan/profile.h"

#include <algorithm>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/cruise_wind.h"
#include "fmc/model/plan/leg_geometry.h"
#include "fmc/model/plan/predictions.h"
#include "fmc/model/plan/vnav_targets.h"

namespace lunavex {
namespace {

using runtime::from_bool16;

constexpr std::int32_t kNoCeiling = 99999;

// The last point the constraint scans look at.
int last_scanned_point(const Fmc& fmc) {
  const int last = last_plan_point(fmc.route.flight_plan);
  return fmc.perf.flight_data.arr_rwy_state == 1 ? last - 2 : last - 1;
}

// Step 7's refusal: the descent would start before the climb ends.
void refuse_profile(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  reject(fmc, FmcMessage::UnableCrzAltitude);
  for (int i = 0; i <= last_plan_point(plan); ++i)
    if (constraint_letter(plan, i) == 'N') plan.altitude1[static_cast<std::size_t>(i)] = 0;
}

// Points between T/C and T/D without a constraint fly at the cruise altitude.
void set_cruise_points(Fmc& fmc, double tc, double td_position) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  for (int i = 1; i < last_plan_point(plan); ++i) {
    const auto p = static_cast<std::size_t>(i);
    if (constraint_letter(plan, i) == 'N' && plan.cum_distance[p] >= tc && plan.cum_distance[p] <= td_position)
      plan.altitude1[p] = fmc.perf.flight_data.crz_altitude;
  }
}

// A hold flies its fix's altitude to the nearest thousand feet, halves to even.
void set_hold_altitudes(Fmc& fmc) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const int count = std::clamp<int>(fmc.lateral.hold_count, 0, kHoldSlots);
  for (int h = 0; h < count; ++h) {
    HoldRecord& hold = fmc.lateral.hold_table[static_cast<std::size_t>(h)];
    if (hold.route_index < 0 || hold.route_index >= kPlanPoints) continue;
    hold.altitude = hold_altitude_at(plan.altitude1[static_cast<std::size_t>(hold.route_index)]);
  }
}

}  // namespace

void find_highest_floor(Fmc& fmc) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  std::int32_t& floor = fmc.route.highest_floor;
  for (int i = 1; i <= last_scanned_point(fmc); ++i) {
    const char c = constraint_letter(plan, i);
    if (c == 'B' || c == 'N') continue;
    const auto p = static_cast<std::size_t>(i);
    floor = std::max({floor, plan.altitude1[p], plan.altitude2[p]});
  }
}

void find_lowest_ceiling(Fmc& fmc) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  std::int32_t& ceiling = fmc.route.lowest_ceiling;
  for (int i = 1; i <= last_scanned_point(fmc); ++i) {
    const char c = constraint_letter(plan, i);
    if (c == 'A' || c == 'N') continue;
    const auto p = static_cast<std::size_t>(i);
    for (const std::int32_t altitude : {plan.altitude1[p], plan.altitude2[p]})
      if (altitude != 0 && altitude < ceiling) ceiling = altitude;
  }
}

namespace {

// The profile on legs that are up to date and a cruise altitude the constraints allow: the
// vertical profile, the cruise points, winds, speeds, predictions, hold altitudes and targets.
// False when the profile ends before it begins (the descent before the climb's end).
bool profile_on_current_legs(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const EntryFlags& flags = fmc.perf.entry_flags;
  fmc.perf.models.vertical_profile(fmc);
  const double tc = fmc.perf.vnav_profile.tc_distance;
  const double td_position = static_cast<double>(plan.total_distance) - fmc.perf.vnav_profile.td_distance;
  if (td_position < tc) return false;

  set_cruise_points(fmc, tc, td_position);
  if (from_bool16(flags.crz_wind_dir_entered) || from_bool16(flags.crz_wind_speed_entered))
    distribute_cruise_wind(fmc);
  assign_waypoint_speeds(fmc);
  predict_legs(fmc);
  set_hold_altitudes(fmc);
  update_climb_target_altitude(fmc, plan.current_point, false);
  update_descent_target_altitude(fmc, plan.current_point, false);
  return true;
}

// The cruise altitude within the route's constraints.
bool cruise_within_constraints(Fmc& fmc) {
  find_highest_floor(fmc);
  find_lowest_ceiling(fmc);
  const std::int32_t cruise = fmc.perf.flight_data.crz_altitude;
  const std::int32_t ceiling = fmc.route.lowest_ceiling;
  return !(cruise < fmc.route.highest_floor || (ceiling != kNoCeiling && cruise < ceiling));
}

}  // namespace

void recalc_profile(Fmc& fmc) {
  recompute_legs(fmc);
  if (!cruise_within_constraints(fmc)) return reject(fmc, FmcMessage::UnableCrzAltitude);
  if (!profile_on_current_legs(fmc)) return refuse_profile(fmc);
}

bool refresh_profile_in_flight(Fmc& fmc) {
  fmc.route.highest_floor = 0;
  fmc.route.lowest_ceiling = kNoCeiling;
  if (!cruise_within_constraints(fmc)) return false;
  return profile_on_current_legs(fmc);
}

}  // namespace lunavex
