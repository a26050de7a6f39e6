#include "fmc/perf/vnav_predictions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/periodic.h"
#include "fmc/fmc.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/perf/perf_entry.h"
#include "link/protocol.h"
#include "runtime/rounding.h"

namespace lunavex {
namespace {

constexpr const char* kClimbDashes = "---- Z / --.- NM";
constexpr float kGroundHeight = 100;      // ft above ground: below it no climb is predicted
constexpr float kTopOfClimbReached = 500;  // ft from the cruise altitude: the T/C is passed
constexpr float kSpeedLimitAltitude = 10000;
constexpr std::int16_t kSpeedLimit = 250;  // kt below the speed-limit altitude
// A climb integration never runs longer than a day of one-second steps.
constexpr long kMaxClimbSteps = 86400;
constexpr float kNoPointLatitude = -90;

// A route index checked against the plan: a prediction never reads past the destination.
std::size_t route_point(const FlightPlanRecord& plan, long index) {
  if (index < 0 || index > plan.dest_index || index >= static_cast<long>(kPlanPoints))
    throw std::out_of_range("route point outside the flight plan");
  return static_cast<std::size_t>(index);
}

float distance_from_aircraft(Fmc& fmc, std::size_t point) {
  const auto& sim = fmc.core.link.sim_state;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  return great_circle_distance(fmc.navdb, sim.lat, sim.lon, plan.latitude[point], plan.longitude[point]);
}

// The climb from the aircraft's altitude in one-second steps: the ground speed along the
// aircraft's heading under the wind of the origin point, the distance by the mean of the
// ground speeds of a step.
class ClimbIntegration {
 public:
  explicit ClimbIntegration(Fmc& fmc) : fmc_(fmc), altitude_(fmc.core.link.sim_state.altitude) {}

  // Climbs at `speed` while `go_on` holds (tested before each step) and the altitude is below
  // the target; the ground speed is taken afresh at the start.
  template <class Condition>
  void climb(std::int16_t speed, float target, Condition go_on) {
    ground_speed_ = ground_speed(speed);
    while (altitude_ < target && go_on() && steps_ < kMaxClimbSteps) {
      const auto& sim = fmc_.core.link.sim_state;
      const std::int32_t rate =
          fmc_.perf.models.climb_descent_rate(sim.fuel_percent, runtime::to_int32(altitude_), 0, speed);
      altitude_ = static_cast<float>(altitude_ + rate / 60.0);
      const double next = ground_speed(speed);
      distance_ += (next + ground_speed_) / 7200;
      ground_speed_ = next;
      ++steps_;
    }
  }

  float altitude() const { return altitude_; }
  double distance() const { return distance_; }
  long steps() const { return steps_; }

 private:
  double ground_speed(std::int16_t speed) const {
    const auto& sim = fmc_.core.link.sim_state;
    const FlightPlanRecord& plan = fmc_.route.flight_plan;
    const float tas = fmc_.perf.models.true_airspeed(speed, runtime::to_int32(altitude_));
    return ground_speed_on_course(plan.wind_speed[0], plan.wind_direction[0], tas, sim.true_heading);
  }

  Fmc& fmc_;
  float altitude_;
  double distance_ = 0;
  double ground_speed_ = 0;
  long steps_ = 0;
};

// Sends `lat`, `lon` as the T/C in FM_Flight_Plan `vpt`[0..1], the other eight values as the
// gauge module last wrote them.
void send_top_of_climb(Fmc& fmc, float lat, float lon) {
  auto& out = fmc.core.link.staging.fltplan.vpt;
  std::copy(std::begin(fmc.core.link.incoming.fltplan.vpt), std::end(fmc.core.link.incoming.fltplan.vpt), std::begin(out));
  out[0] = lat;
  out[1] = lon;
  queue(fmc, fmlink::fltplan::vpt);
  send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
}

// The T/C `distance` NM ahead of the aircraft along the route from the gauge module's active
// point on. Nothing is placed without an active leg or when the route ends first.
void place_top_of_climb(Fmc& fmc, double distance) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const std::int32_t active = fmc.core.link.incoming.change.current_point;
  if (active < 1 || active > plan.dest_index || active >= static_cast<std::int32_t>(kPlanPoints)) return;
  const auto c = static_cast<std::size_t>(active);
  const double to_active = distance_from_aircraft(fmc, c);
  const double from_previous = distance_from_aircraft(fmc, c - 1);

  double lat = 0, lon = 0;
  if (distance < to_active) {
    double course = plan.course[c];
    const double along = from_previous + distance;
    lat = destination_latitude(plan.latitude[c - 1], course, along);
    lon = destination_longitude(plan.latitude[c - 1], plan.longitude[c - 1], course, lat, along);
  } else if (distance == to_active) {
    lat = plan.latitude[c];
    lon = plan.longitude[c];
  } else {
    std::size_t i = c;
    double reached = to_active;
    while (distance > reached) {
      if (i >= static_cast<std::size_t>(plan.dest_index)) return;  // the route ends short of the T/C
      reached += plan.cum_distance[i + 1] - plan.cum_distance[i];
      ++i;
    }
    double back = plan.course[i] - 180;
    if (back < 0) back += 360;
    const double before = reached - distance;
    lat = destination_latitude(plan.latitude[i], back, before);
    lon = destination_longitude(plan.latitude[i], plan.longitude[i], back, lat, before);
  }
  send_top_of_climb(fmc, static_cast<float>(lat), static_cast<float>(lon));
}

std::string climb_prediction(Fmc& fmc, std::int16_t target_point) {
  if (fmc.perf.tc_passed) return kClimbDashes;
  const auto& sim = fmc.core.link.sim_state;
  const auto& fd = fmc.perf.flight_data;
  const bool to_cruise = target_point == kCruiseTargetPoint;
  const auto target = static_cast<float>(fd.clb_tgt_altitude);

  if (to_cruise && sim.height_agl >= kGroundHeight && std::fabs(sim.altitude - target) < kTopOfClimbReached) {
    const auto& out = fmc.core.link.staging.fltplan.vpt;
    const auto& in = fmc.core.link.incoming.fltplan.vpt;
    const bool gone = out[0] == kNoPointLatitude && out[1] == 0 && in[0] == kNoPointLatitude && in[1] == 0;
    if (!gone) send_top_of_climb(fmc, kNoPointLatitude, 0);
    fmc.perf.tc_passed = true;
    return kClimbDashes;
  }
  if (sim.height_agl < kGroundHeight) return kClimbDashes;

  // To a constraint point: the rest of the active leg and the legs after it; the time starts
  // with the route's own prediction between the two points.
  double distance = 0, first_leg = 0, minutes = 0;
  if (!to_cruise) {
    const FlightPlanRecord& plan = fmc.route.flight_plan;
    const std::size_t active = route_point(plan, plan.current_point);
    const std::size_t point = route_point(plan, target_point);
    first_leg = distance = distance_from_aircraft(fmc, active);
    for (std::size_t k = active + 1; k <= point; ++k) distance += plan.leg_distance[k];
    minutes = plan.elapsed_time[point] - plan.elapsed_time[active];
  }

  ClimbIntegration climb(fmc);
  const std::int16_t page_speed = fmc.perf.clb_mod_copy.speed;
  climb.climb(std::min(kSpeedLimit, page_speed), target,
              [&] { return climb.altitude() <= kSpeedLimitAltitude && climb.distance() <= first_leg; });
  climb.climb(page_speed, target, [] { return true; });

  if (to_cruise) distance = climb.distance();
  minutes += climb.steps() / 60.0;
  const std::string text = time_of_day_text(sim.hour, sim.minute + minutes, false) + " Z / " +
                           format_entry_number(distance, "#.0") + " NM";
  if (to_cruise) place_top_of_climb(fmc, distance);
  return text;
}

}  // namespace

std::string time_of_day_text(std::int32_t hour, double minute, bool tenths) {
  const double scale = tenths ? 10 : 1;
  const double rounded = runtime::round_half_even(minute * scale) / scale;
  const double hours_on = std::floor(rounded / 60);
  const double minutes = rounded - 60 * hours_on;
  const double day_hour = std::fmod(std::fmod(hour + hours_on, 24) + 24, 24);
  return format_entry_number(day_hour * 100 + minutes, tenths ? "0000.0" : "0000");
}

std::string dist_time_climb(Fmc& fmc, std::int16_t target_point) {
  std::string text;
  run_periodic(fmc, "dist_time_climb", [&] { text = climb_prediction(fmc, target_point); });
  return text;
}

void distance_time_crz(Fmc&) {}

}  // namespace lunavex
