#include "fmc/model/plan/predictions.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/periodic.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/thrust_model.h"
#include "fmc/navdb/geodesy.h"
#include "runtime/rounding.h"

namespace lunavex {
namespace {

using runtime::from_bool16;

// ---- the walk --------------------------------------------------------------------------------

constexpr double kSpeedLimitAltitude = 10000;     // ft: the speed limit and the band boundary
constexpr std::int16_t kClimbSpeedLimit = 250;    // kt below the boundary in the climb
constexpr float kDescentSpeedBelowLimit = 240;    // kt at or below the boundary in the descent
constexpr double kDescentPathAngle = 0.0523598775598;  // 3 degrees, in radians
constexpr double kDescentFuelFlow = 700;          // per hour
constexpr double kLegFuelFactor = 2;
constexpr double kCruiseTemperatureUnknown = -32;  // deg C while no T/C OAT is entered
constexpr long kStepCap = 100L * 3600;             // 100 hours of one-second steps

enum class Phase { Climb, Cruise, Descent };

// One walk along the route: altitude, distance flown and time from the origin, the ground speed
// of the step before, and the leg being flown.
class LegWalk {
 public:
  explicit LegWalk(Fmc& fmc)
      : fmc_(fmc),
        plan_(fmc.route.flight_plan),
        fd_(fmc.perf.flight_data),
        models_(fmc.perf.models),
        cruise_altitude_(fd_.crz_altitude),
        tc_(fmc.perf.vnav_profile.tc_distance),
        td_position_(static_cast<double>(plan_.total_distance) - fmc.perf.vnav_profile.td_distance),
        altitude_(plan_.origin.elevation) {}

  void run() {
    const int last = last_plan_point(plan_);
    if (last < 1) return;
    int reached = 0;  // the last point the walk got to
    try {
      start_leg(0);
      regauge(std::min(kClimbSpeedLimit, fd_.clbspd));
      for (int i = 0; i < last; ++i) {
        start_leg(i);
        const auto to = static_cast<std::size_t>(i + 1);
        end_ = plan_.cum_distance[to];
        leg_fuel_ = 0;
        if (phase_ == Phase::Climb) climb_section();
        if (phase_ == Phase::Cruise && !ended_) cruise_section();
        if (phase_ == Phase::Descent && !ended_) descent_section();
        if (ended_) break;
        plan_.fuel_used[to] = static_cast<float>(leg_fuel_ * kLegFuelFactor);
        plan_.elapsed_time[to] = distance_ >= end_ ? static_cast<float>(time_ / 60.0) : 0.0f;
        reached = i + 1;
      }
    } catch (const runtime::Overflow&) {
      // A model value past the whole-number range ends the walk like a step without distance.
    }
    // The points the walk did not reach have no prediction.
    for (int k = reached + 1; k <= last; ++k) {
      plan_.elapsed_time[static_cast<std::size_t>(k)] = 0;
      plan_.fuel_used[static_cast<std::size_t>(k)] = 0;
    }
  }

 private:
  // The leg from point i to point i + 1: its first point's wind and its magnetic course.
  void start_leg(int i) {
    const auto from = static_cast<std::size_t>(i);
    wind_speed_ = plan_.wind_speed[from];
    wind_direction_ = plan_.wind_direction[from];
    float course = plan_.course[from + 1];
    magnetic_course_ = subtract_angle_360(course, fmc_.core.link.sim_state.mag_var);
  }

  std::int32_t whole_altitude() const { return runtime::to_int32(altitude_); }

  double ground_speed(float true_airspeed) const {
    return ground_speed_on_course(wind_speed_, wind_direction_, true_airspeed, magnetic_course_);
  }

  // The previous ground speed taken anew from a speed at the present altitude.
  void regauge(float speed) { previous_ground_speed_ = ground_speed(models_.true_airspeed(speed, whole_altitude())); }

  // One second at a ground speed: the mean of the two speeds over the second. A step that gains
  // no distance, or one past the cap, ends the walk instead.
  bool advance(double speed) {
    const double gain = (previous_ground_speed_ + speed) / 7200;
    if (!(gain > 0) || time_ >= kStepCap) {
      ended_ = true;
      return false;
    }
    distance_ += gain;
    previous_ground_speed_ = speed;
    ++time_;
    return true;
  }

  void climb_step(std::int16_t speed) {
    const float fuel_percent = fmc_.core.link.sim_state.fuel_percent;
    altitude_ += models_.climb_descent_rate(fuel_percent, whole_altitude(), 0, speed) / 60.0;
    if (!advance(ground_speed(models_.true_airspeed(speed, whole_altitude())))) return;
    const std::int32_t altitude = whole_altitude();
    leg_fuel_ += models_.fuel_flow(altitude, n1_at_altitude(fmc_, altitude)) / 3600.0;
  }

  void cruise_step(float temperature) {
    altitude_ = cruise_altitude_;
    if (!advance(ground_speed(models_.true_airspeed(fd_.crzspd, cruise_altitude_)))) return;
    const float n1 = models_.cruise_n1_limit(temperature, static_cast<float>(cruise_altitude_));
    leg_fuel_ += models_.fuel_flow(cruise_altitude_, n1) / 3600.0;
  }

  // The altitude falls along the path by the distance of the step before.
  void descent_step(float speed) {
    altitude_ -= std::tan(kDescentPathAngle) * (distance_ - reference_distance_) * kFeetPerNm;
    reference_distance_ = distance_;
    if (!advance(ground_speed(models_.true_airspeed(speed, whole_altitude())))) return;
    leg_fuel_ += kDescentFuelFlow / 3600;
  }

  bool short_of(double limit) const { return distance_ <= limit; }

  void climb_section() {
    const std::int16_t low_speed = std::min(kClimbSpeedLimit, fd_.clbspd);
    while (!ended_ && altitude_ < cruise_altitude_ && altitude_ <= kSpeedLimitAltitude && short_of(end_) &&
           short_of(tc_) && short_of(td_position_))
      climb_step(low_speed);
    regauge(fd_.clbspd);
    while (!ended_ && altitude_ < cruise_altitude_ && short_of(end_) && short_of(tc_) && short_of(td_position_))
      climb_step(fd_.clbspd);
    if (distance_ < end_) phase_ = Phase::Cruise;
  }

  void cruise_section() {
    const double temperature = from_bool16(fmc_.perf.entry_flags.tc_oat_entered)
                                   ? (fd_.tc_oat - 32) * 5.0 / 9.0
                                   : kCruiseTemperatureUnknown;
    const auto t = static_cast<float>(temperature);
    while (!ended_ && altitude_ <= kSpeedLimitAltitude && short_of(end_) && short_of(td_position_)) cruise_step(t);
    regauge(fd_.crzspd);
    while (!ended_ && short_of(end_) && short_of(td_position_)) cruise_step(t);
    if (distance_ < end_) phase_ = Phase::Descent;
  }

  void descent_section() {
    regauge(fd_.desspd);
    reference_distance_ = distance_;
    while (!ended_ && altitude_ > kSpeedLimitAltitude && short_of(end_) && distance_ >= td_position_)
      descent_step(fd_.desspd);
    regauge(kDescentSpeedBelowLimit);
    while (!ended_ && altitude_ <= kSpeedLimitAltitude && short_of(end_) && distance_ >= td_position_)
      descent_step(kDescentSpeedBelowLimit);
  }

  Fmc& fmc_;
  FlightPlanRecord& plan_;
  const FlightDataRecord& fd_;
  const PerformanceModels& models_;
  const std::int32_t cruise_altitude_;
  const double tc_;
  const double td_position_;

  double altitude_;
  double distance_ = 0;
  long time_ = 0;  // seconds
  double previous_ground_speed_ = 0;
  Phase phase_ = Phase::Climb;
  double reference_distance_ = 0;
  bool ended_ = false;

  double end_ = 0;  // NM from the origin to the end of the leg
  double leg_fuel_ = 0;
  float wind_speed_ = 0, wind_direction_ = 0, magnetic_course_ = 0;
};

// ---- ETAs ------------------------------------------------------------------------------------

// hh x 100 + mm of a count of minutes below a day.
double eta_of_minutes(double minutes) {
  const double hours = std::trunc(minutes / 60);
  return hours * 100 + (minutes - hours * 60);
}

// The hour of the day an ETA falls in, the clock's hour moved on by whole hours; nullopt when
// it leaves 16 bits (an aircraft all but standing: the simulator's ground speed of a parked
// aircraft is the wind's, 0.01 kt in calm air, so a point far ahead lies years away).
std::optional<std::int16_t> eta_hour(std::int32_t clock_hour, double hours_on) {
  try {
    std::int16_t hour = runtime::to_int16(clock_hour + hours_on);
    if (hour >= 24) hour = static_cast<std::int16_t>(hour % 24);
    return hour;
  } catch (const runtime::Overflow&) {
    return std::nullopt;
  }
}

// The ETAs of the active point and of the points after it. The aircraft's position is taken as
// it stands, or with `origin_for_zero` a latitude or longitude of exactly 0 is the origin's.
// With `export_etas` the ETAs of points 0 to 98 are staged in FM_Change `eta`. False when a
// value was not finite or the active point lies outside the plan; the ETAs written so far
// stay. When the active point lies beyond any time of day the ETAs from it on are 0, no ETA,
// which the pages and the ND show as unknown.
bool compute_etas(Fmc& fmc, bool origin_for_zero, bool export_etas) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const auto& sim = fmc.core.link.sim_state;
  const int active = plan.current_point;
  const int last = last_plan_point(plan);
  if (active < 0 || active >= kPlanPoints) return false;

  const float lat = origin_for_zero && sim.lat == 0 ? plan.origin.latitude : sim.lat;
  const float lon = origin_for_zero && sim.lon == 0 ? plan.origin.longitude : sim.lon;
  const auto a = static_cast<std::size_t>(active);
  const double distance = great_circle_distance(fmc.navdb, lat, lon, plan.latitude[a], plan.longitude[a]);
  const double speed = sim.ground_speed > 0 ? sim.ground_speed : 300.0;
  const double minutes = distance / speed * 60 + sim.minute;
  if (!std::isfinite(minutes)) return false;

  auto store = [&](std::size_t point, double eta) {
    plan.eta[point] = static_cast<float>(eta);
    if (export_etas && point < std::size(fmc.core.link.staging.change.eta))
      fmc.core.link.staging.change.eta[point] = plan.eta[point];
  };

  if (minutes >= 60) {
    const double hours_on = std::trunc(minutes / 60);
    const std::optional<std::int16_t> hour = eta_hour(sim.hour, hours_on);
    if (!hour) {
      for (int j = active; j <= last; ++j) store(static_cast<std::size_t>(j), 0);
      return true;
    }
    store(a, *hour * 100.0 + (minutes - hours_on * 60));
  } else {
    store(a, sim.hour * 100.0 + minutes);
  }

  for (int j = active + 1; j <= last; ++j) {
    const auto p = static_cast<std::size_t>(j);
    const double before = plan.eta[p - 1];
    const double hours = std::trunc(before / 100);
    double of_day = hours * 60 + (before - hours * 100) + (plan.elapsed_time[p] - plan.elapsed_time[p - 1]);
    if (!std::isfinite(of_day)) return false;
    // Into the day both ways: a point predicted before the one ahead of it (no prediction)
    // counts back from midnight.
    of_day = std::fmod(of_day, 1440);
    if (of_day < 0) of_day += 1440;
    store(p, eta_of_minutes(of_day));
  }
  return true;
}

}  // namespace

void predict_legs(Fmc& fmc) {
  LegWalk(fmc).run();
  compute_etas(fmc, false, false);
}

float n1_at_altitude(Fmc& fmc, std::int32_t altitude) {
  FlightDataRecord& fd = fmc.perf.flight_data;
  const EntryFlags& flags = fmc.perf.entry_flags;
  if (!from_bool16(flags.oat_entered)) return 95.0f;
  const float aircraft_altitude = fmc.core.link.sim_state.altitude;
  if (altitude < fd.thr_red_alt) {
    if (fd.to_rating >= 0 && fd.to_rating <= 2) {
      const auto rating = static_cast<std::int16_t>(kRatingFull - 2 * fd.to_rating);
      const bool assumed = from_bool16(flags.sel_entered);
      if (assumed && fd.sel > fd.oat)
        fd.to_n1 = takeoff_n1_assumed_temp(fd.oat, fd.sel, aircraft_altitude, rating);
      else
        fd.to_n1 = takeoff_n1(static_cast<float>(assumed ? fd.sel : fd.oat), aircraft_altitude, rating);
    }
    fd.to_n1_2 = fd.to_n1;
    return fd.to_n1;
  }
  // The temperature of the standard atmosphere where the aircraft is, raised by T/R ALT.
  const double h = (static_cast<double>(aircraft_altitude) + fd.thr_red_alt) / 1000;
  const double temperature = 0.0021 * h * h - 2.0432 * h + 15.144;
  return climb_n1(static_cast<float>(temperature), static_cast<float>(altitude) + static_cast<float>(fd.thr_red_alt),
                  fd.clb_rating);
}

void update_eta(Fmc& fmc) {
  run_periodic(fmc, "update_eta", [&] {
    if (compute_etas(fmc, true, true)) queue(fmc, fmlink::change::eta);
  });
}

}  // namespace lunavex
