#include "fmc/model/plan/vnav_predictions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "aero/climb.h"
#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/perf_entry.h"
#include "fmc/core/kit/periodic.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/vertical_profile.h"
#include "fmc/navdb/geodesy.h"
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
constexpr float kAtCruiseAltitude = 100;     // ft: the cruise predictions run this close to it
constexpr double kSlowestCruise = 100;       // kt: at or below it no T/D is predicted
constexpr double kStandingGroundSpeed = 300;  // kt, for a step descent while the aircraft stands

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

// A climb from the aircraft's altitude in one-second steps under one wind: the distance grows by
// the mean of the ground speeds before and after each step.
class ClimbIntegration {
 public:
  ClimbIntegration(Fmc& fmc, float wind_speed, float wind_direction)
      : fmc_(fmc), altitude_(fmc.core.link.sim_state.altitude), wind_speed_(wind_speed), wind_direction_(wind_direction) {}

  // The ground speed at `speed` along `course` at the present altitude, taken afresh.
  void regauge(float speed, float course) { ground_speed_ = ground_speed(speed, course); }

  // Climbs at `speed` along `course` while the altitude is below `target` and `go_on` holds
  // (both tested before each step), a day of steps at most; with a Mach `mach` on the managed
  // climb's schedule of the two.
  template <class Condition>
  void climb(std::int16_t speed, float target, float course, Condition go_on, float mach = 0) {
    auto flown = [&](float at) { return mach > 0 ? scheduled_climb_speed(speed, mach, at) : static_cast<float>(speed); };
    while (altitude_ < target && go_on() && steps_ < kMaxClimbSteps) {
      const auto& sim = fmc_.core.link.sim_state;
      const std::int32_t rate = fmc_.perf.models.climb_descent_rate(sim.fuel_percent, runtime::to_int32(altitude_), 0,
                                                                    runtime::to_int16(flown(altitude_)));
      const double climbed = mach > 0 ? scheduled_climb_rate(rate, speed, mach, altitude_) : rate;
      altitude_ = static_cast<float>(altitude_ + climbed / 60.0);
      const double next = ground_speed(flown(altitude_), course);
      distance_ += (next + ground_speed_) / 7200;
      ground_speed_ = next;
      ++steps_;
      mark(flown(altitude_));
    }
  }

  // Takes the speed up from `speed` (kt, carried out) towards `to_speed` as the climb does at the
  // speed-limit altitude (aero::kAcceleratingClimbRate, the rest of the thrust into speed).
  void accelerate(float& speed, float to_speed, float target, float course) {
    const auto& sim = fmc_.core.link.sim_state;
    while (speed < to_speed && altitude_ < target && steps_ < kMaxClimbSteps) {
      const std::int32_t rate = fmc_.perf.models.climb_descent_rate(sim.fuel_percent, runtime::to_int32(altitude_), 0,
                                                                    runtime::to_int16(speed));
      const double gained = climb_speed_gain(rate, speed, runtime::to_int32(altitude_));
      if (!(gained > 0)) break;
      speed = std::min(to_speed, static_cast<float>(speed + gained));
      altitude_ = static_cast<float>(altitude_ + aero::kAcceleratingClimbRate / 60);
      const double next = ground_speed(speed, course);
      distance_ += (next + ground_speed_) / 7200;
      ground_speed_ = next;
      ++steps_;
      mark(speed);
    }
  }

  float altitude() const { return altitude_; }
  double distance() const { return distance_; }
  long steps() const { return steps_; }
  // The true airspeed (kt) where the climb had flown `distance` NM; past its end, the last.
  double true_airspeed_at(double distance) const {
    for (const auto& [d, tas] : trail_)
      if (d >= distance) return tas;
    return trail_.empty() ? 0 : trail_.back().second;
  }

 private:
  double true_airspeed_of(float speed) const { return fmc_.perf.models.true_airspeed(speed, runtime::to_int32(altitude_)); }
  double ground_speed(float speed, float course) const {
    return ground_speed_on_course(wind_speed_, wind_direction_, static_cast<float>(true_airspeed_of(speed)), course);
  }
  // Every tenth step's distance and true airspeed, for the turns on the way.
  void mark(float speed) {
    if (steps_ % 10 == 0) trail_.emplace_back(distance_, true_airspeed_of(speed));
  }

  Fmc& fmc_;
  float altitude_;
  float wind_speed_;
  float wind_direction_;
  double distance_ = 0;
  double ground_speed_ = 0;
  long steps_ = 0;
  std::vector<std::pair<double, double>> trail_;
};

// Which T/D goes out beside the T/C: in the climb the FMC's own profile's, so a route changed
// in the climb takes its new T/D along; at the cruise altitude the gauge module's, which is
// the one in force in the cruise.
enum class DescentPoint { Own, Gauge };

// Sends `lat`, `lon` as the T/C in FM_Flight_Plan `vpt`[0..1], the T/D in `vpt`[2..3] and the
// other six values as the gauge module last wrote them.
void send_top_of_climb(Fmc& fmc, float lat, float lon, DescentPoint descent) {
  auto& out = fmc.core.link.staging.fltplan.vpt;
  std::copy(std::begin(fmc.core.link.incoming.fltplan.vpt), std::end(fmc.core.link.incoming.fltplan.vpt), std::begin(out));
  out[0] = lat;
  out[1] = lon;
  if (descent == DescentPoint::Own) {
    out[2] = fmc.perf.vnav_profile.td_lat;
    out[3] = fmc.perf.vnav_profile.td_lon;
  }
  queue(fmc, fmlink::fltplan::vpt);
  send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
}

// The T/C `distance` NM of flight ahead of the aircraft along the route from the gauge module's
// active point on. A led turn at a point passed on the way covers more of the route than is
// flown (turn_cut_at, at the true airspeed `tas_at` gives for the distance flown to it):
// the T/C lies that much further along. Nothing is placed without an active leg or when the
// route ends first.
template <class TrueAirspeedAt>
void place_top_of_climb(Fmc& fmc, double distance, TrueAirspeedAt tas_at) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const std::int32_t active = fmc.core.link.incoming.change.current_point;
  if (active < 1 || active > plan.dest_index || active >= static_cast<std::int32_t>(kPlanPoints)) return;
  const auto c = static_cast<std::size_t>(active);
  const double to_active = distance_from_aircraft(fmc, c);
  const double from_previous = distance_from_aircraft(fmc, c - 1);

  float lat = 0, lon = 0;
  if (distance < to_active) {
    point_on_leg(plan, c, from_previous + distance, lat, lon);
  } else if (distance == to_active) {
    lat = plan.latitude[c];
    lon = plan.longitude[c];
  } else {
    std::size_t i = c;
    double reached = to_active, cuts = 0;
    while (distance + cuts > reached) {
      if (i >= static_cast<std::size_t>(plan.dest_index)) return;  // the route ends short of the T/C
      cuts += turn_cut_at(plan, i, tas_at(reached - cuts));
      reached += plan.cum_distance[i + 1] - plan.cum_distance[i];
      ++i;
    }
    // On a later leg too from its first point (the course back from its last point is not the
    // leg's course reversed).
    point_on_leg(plan, i, plan.cum_distance[i] - plan.cum_distance[i - 1] - (reached - distance - cuts), lat, lon);
  }
  send_top_of_climb(fmc, lat, lon, DescentPoint::Own);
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
    if (!gone) send_top_of_climb(fmc, kNoPointLatitude, 0, DescentPoint::Gauge);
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

  // Under the wind of the origin point, along the aircraft's heading.
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  ClimbIntegration climb(fmc, plan.wind_speed[0], plan.wind_direction[0]);
  // To the T/C the climb below the speed-limit altitude is flown at the limit speed, and the
  // climb speed taken up above it, from the aircraft's own speed when it is on the way.
  const std::int16_t page_speed = fmc.perf.clb_mod_copy.speed;
  const std::int16_t low_speed = std::min(kSpeedLimit, page_speed);
  climb.regauge(low_speed, sim.true_heading);
  climb.climb(low_speed, target, sim.true_heading, [&] {
    return climb.altitude() <= kSpeedLimitAltitude && (to_cruise || climb.distance() <= first_leg);
  });
  const float page_mach = to_cruise ? fmc.perf.clb_mod_copy.mach : 0.0f;
  if (to_cruise) {
    // Up to the speed the climb's schedule asks for where the aircraft is.
    const float scheduled = page_mach > 0 ? scheduled_climb_speed(page_speed, page_mach, climb.altitude()) : page_speed;
    float speed = low_speed;
    if (sim.altitude > kSpeedLimitAltitude) speed = std::clamp(static_cast<float>(sim.ias), speed, std::max(speed, scheduled));
    climb.regauge(speed, sim.true_heading);
    climb.accelerate(speed, scheduled, target, sim.true_heading);
  }
  climb.regauge(page_mach > 0 ? scheduled_climb_speed(page_speed, page_mach, climb.altitude()) : page_speed,
                sim.true_heading);
  climb.climb(page_speed, target, sim.true_heading, [] { return true; }, page_mach);

  if (to_cruise) distance = climb.distance();
  minutes += climb.steps() / 60.0;
  const std::string text = time_of_day_text(sim.hour, sim.minute + minutes) + " Z / " +
                           format_entry_number(distance, "#.0") + " NM";
  if (to_cruise) place_top_of_climb(fmc, distance, [&](double flown) { return climb.true_airspeed_at(flown); });
  return text;
}

// The T/D ahead at the present speed: level flight under the simulator's wind along the
// heading until past the T/D, or at once on a ground speed of 100 kt or less.
void predict_top_of_descent(Fmc& fmc) {
  const auto& sim = fmc.core.link.sim_state;
  auto& fd = fmc.perf.flight_data;
  const auto& vpt = fmc.core.link.incoming.fltplan.vpt;
  if (vpt[2] == kNoPointLatitude) return;  // no T/D
  const double to_descent = great_circle_distance(fmc.navdb, sim.lat, sim.lon, vpt[2], vpt[3]);
  const auto ground_speed = [&] {
    const float tas = fmc.perf.models.true_airspeed(sim.ias, runtime::to_int32(sim.altitude));
    return ground_speed_on_course(sim.wind_speed, sim.wind_direction, tas, sim.true_heading);
  };
  double flown = 0;
  double speed = ground_speed();
  long steps = 0;
  while (flown <= to_descent && std::isfinite(speed) && speed > kSlowestCruise && steps < kMaxClimbSteps) {
    const double next = ground_speed();
    flown += (speed + next) / 7200;
    speed = next;
    ++steps;
  }
  fd.tod_distance = static_cast<float>(flown);
  fd.tod_eta = static_cast<float>(time_of_day(sim.hour, sim.minute + steps / 60.0, false));
}

// A step climb: up to the step altitude at the climb speed, first along the heading below
// 10000 ft, then along the active leg's course, at most as far as the T/D.
void predict_step_climb(Fmc& fmc) {
  const auto& sim = fmc.core.link.sim_state;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  auto& page = fmc.perf.crz_mod_copy;
  const auto& vpt = fmc.core.link.incoming.fltplan.vpt;
  const double to_descent = great_circle_distance(fmc.navdb, sim.lat, sim.lon, vpt[2], vpt[3]);
  const float leg_course = plan.course[route_point(plan, plan.current_point)];
  const std::int16_t speed = fmc.perf.flight_data.clbspd;
  const auto step_altitude = static_cast<float>(page.step_to_altitude);

  ClimbIntegration climb(fmc, sim.wind_speed, sim.wind_direction);
  climb.regauge(speed, sim.true_heading);
  climb.climb(speed, step_altitude, sim.true_heading,
              [&] { return climb.altitude() <= kSpeedLimitAltitude && climb.distance() <= to_descent; });
  climb.regauge(speed, sim.true_heading);
  climb.climb(speed, step_altitude, leg_course, [&] { return climb.distance() <= to_descent; });
  page.step_distance = static_cast<float>(climb.distance());
  page.step_eta = static_cast<float>(time_of_day(sim.hour, sim.minute + climb.steps() / 60.0, false));
}

// A step descent on the 3-degree path at the present ground speed (300 kt while standing).
void predict_step_descent(Fmc& fmc) {
  const auto& sim = fmc.core.link.sim_state;
  auto& page = fmc.perf.crz_mod_copy;
  const double distance = (sim.altitude - page.step_to_altitude) / descent_path_gradient();
  const double speed = sim.ground_speed > 0 ? sim.ground_speed : kStandingGroundSpeed;
  page.step_distance = static_cast<float>(distance);
  page.step_eta = static_cast<float>(time_of_day(sim.hour, sim.minute + distance / speed * 60, true));
}

void cruise_prediction(Fmc& fmc) {
  const auto& sim = fmc.core.link.sim_state;
  const auto& page = fmc.perf.crz_mod_copy;
  if (!(std::fabs(sim.altitude - static_cast<float>(fmc.perf.flight_data.crz_altitude)) < kAtCruiseAltitude)) return;
  if (page.step_entered == 0) return predict_top_of_descent(fmc);
  const auto step_altitude = static_cast<float>(page.step_to_altitude);
  if (step_altitude > sim.altitude) predict_step_climb(fmc);
  else if (step_altitude < sim.altitude) predict_step_descent(fmc);
}

}  // namespace

double time_of_day(std::int32_t hour, double minute, bool whole_minute) {
  if (whole_minute) minute = runtime::round_half_even(minute);
  const double hours_on = std::floor(minute / 60);
  const double day_hour = std::fmod(std::fmod(hour + hours_on, 24) + 24, 24);
  return day_hour * 100 + (minute - 60 * hours_on);
}

std::string time_of_day_text(std::int32_t hour, double minute) {
  return format_entry_number(time_of_day(hour, minute, true), "0000");
}

std::string dist_time_climb(Fmc& fmc, std::int16_t target_point) {
  std::string text;
  run_periodic(fmc, "dist_time_climb", [&] { text = climb_prediction(fmc, target_point); });
  return text;
}

void distance_time_crz(Fmc& fmc) {
  run_periodic(fmc, "distance_time_crz", [&] { cruise_prediction(fmc); });
}

}  // namespace lunavex
