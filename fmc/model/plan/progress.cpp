#include "fmc/model/plan/progress.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "fmc/fmc.h"
#include "fmc/model/plan/clock_eta.h"
#include "fmc/navdb/geodesy.h"
#include "runtime/rounding.h"

namespace lunavex {

namespace {

constexpr double kStandingSpeed = 300;  // kt, when the aircraft is not moving over the ground

// A route point index as an array index; nothing for one outside the plan's arrays. Every
// value read at such an index is left as it was.
std::optional<std::size_t> plan_slot(int index) {
  if (index < 0 || index >= kPlanPoints) return std::nullopt;
  return static_cast<std::size_t>(index);
}

// The time of day `later` minutes after the TO point's ETA, wrapped past 1440 minutes.
float time_of_day_after(float to_eta, double later) {
  const double hours = runtime::truncate_toward_zero(to_eta / 100.0);
  double t = (to_eta - 100 * hours) + 60 * hours + later;
  if (!std::isfinite(t)) return 0;
  if (t >= 1440) t = std::fmod(t, 1440.0);
  if (t < 60) return static_cast<float>(t);
  const double whole_hours = runtime::truncate_toward_zero(t / 60);
  return static_cast<float>((t - 60 * whole_hours) + 100 * whole_hours);
}

// The destination row from the TO point c: the distance along the rest of the route, the
// time from the points' predicted times and the fuel less what the remaining legs burn.
void destination_from_route(ProgressRecord& r, const FlightPlanRecord& plan, int c, int n) {
  if (const auto at = plan_slot(c)) r.dest_distance = plan.total_distance - plan.cum_distance[*at] + r.to_distance;
  if (const auto last = plan_slot(n), from = plan_slot(c); last && from)
    r.destination_eta = time_of_day_after(r.to_eta, double(plan.elapsed_time[*last]) - plan.elapsed_time[*from]);
  double burned = 0;
  for (int i = n; i >= c + 1; --i)
    if (const auto at = plan_slot(i)) burned += plan.fuel_used[*at];
  r.dest_fuel = static_cast<float>(r.to_fuel - burned / 1000);
}

}  // namespace

void calc_progress(Fmc& fmc) {
  ProgressRecord& r = fmc.lateral.progress_record;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const auto& sim = fmc.core.link.sim_state;
  const int c = plan.current_point;
  const int n = plan.dest_index;

  if (const auto at = plan_slot(c)) r.to_ident = plan.ident[*at];
  if (const auto at = plan_slot(c + 1)) r.next_ident = plan.ident[*at];
  r.dest_ident = plan.dest.ident;

  // A zeroed record (a cleared route) names the point before TO and has no passage data.
  if (r.from_altitude == 0 && r.from_time == 0 && r.from_fuel == 0) {
    if (const auto at = plan_slot(c - 1)) r.from_ident = plan.ident[*at];
    r.from_altitude = static_cast<std::int32_t>(kNoProgressData);
    r.from_time = kNoProgressData;
    r.from_fuel = kNoProgressData;
  }

  if (const auto at = plan_slot(c)) {
    r.to_lat = plan.latitude[*at];
    r.to_lon = plan.longitude[*at];
  }
  r.to_distance = great_circle_distance(fmc.navdb, sim.lat, sim.lon, r.to_lat, r.to_lon);
  float bearing = fmc.navdb.gc_course;
  r.to_bearing = subtract_angle_360(bearing, sim.mag_var);

  const double speed = eta_ground_speed(sim.ground_speed, kStandingSpeed);
  r.to_eta = eta_from_clock(sim.hour, sim.minute, 60.0 * r.to_distance / speed);
  r.to_fuel = static_cast<float>(sim.fuel_weight - sim.total_fuel_flow * r.to_distance / speed);

  if (c == n) {
    r.next_distance = r.to_distance;
    r.next_fuel = r.to_fuel;
    r.next_eta = r.to_eta;
    r.next_course = r.to_bearing;
    r.dest_distance = r.next_distance;
    r.dest_fuel = r.next_fuel;
    r.destination_eta = r.next_eta;
    return;
  }
  if (c > n) {
    destination_from_route(r, plan, c, n);
    return;
  }
  if (const auto next = plan_slot(c + 1)) {
    r.next_distance = r.to_distance + plan.leg_distance[*next];
    float course = plan.course[*next];
    r.next_course = subtract_angle_360(course, sim.mag_var);
    r.next_fuel = r.to_fuel - plan.fuel_used[*next] / 1000;
    if (const auto to = plan_slot(c))
      r.next_eta = time_of_day_after(r.to_eta, double(plan.elapsed_time[*next]) - plan.elapsed_time[*to]);
  }
  if (c == n - 1) {
    r.dest_distance = r.next_distance;
    r.dest_fuel = r.next_fuel;
    r.destination_eta = r.next_eta;
    return;
  }
  destination_from_route(r, plan, c, n);
}

}  // namespace lunavex
