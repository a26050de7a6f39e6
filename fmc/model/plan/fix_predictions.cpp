#include "fmc/model/plan/fix_predictions.h"

#include <cmath>
#include <cstddef>
#include <exception>
#include <optional>

#include "fmc/fmc.h"
#include "fmc/model/plan/clock_eta.h"
#include "fmc/navdb/geodesy.h"
#include "runtime/rounding.h"

namespace lunavex {

namespace {

constexpr double kStandingSpeed = 300;   // kt, while the aircraft is not moving over the ground
constexpr double kClimbSpeedLimit = 250; // kt, below 10000 ft
constexpr double kSpeedLimitAltitude = 10000;
// The climb is integrated one second a step, for an hour at most: a rate model that never
// reaches the target cannot hold the program.
constexpr int kMaxClimbSteps = 3600;

struct PointOnLeg {
  float lat = 0, lon = 0;
};

std::optional<PointOnLeg> line_point(const FixInfoRecord& fix, std::int16_t n) {
  if (n == kAbeamAltitude) return PointOnLeg{fix.abeam_lat, fix.abeam_lon};
  if (n < 0 || n > 2) return std::nullopt;
  const auto k = static_cast<std::size_t>(n);
  return PointOnLeg{fix.line_lat[k], fix.line_lon[k]};
}

// A route point's altitude: the middle of a window, else its first altitude.
double planned_altitude(const FlightPlanRecord& plan, std::size_t p) {
  if (plan.constraint[p].view() == "M") return (double(plan.altitude1[p]) - plan.altitude2[p]) / 2 + plan.altitude2[p];
  return plan.altitude1[p];
}

// The climb from `from` ft at route point i toward `to` ft along the leg into point j, in
// one-second steps, until the distance flown passes `distance`: below 10000 ft at no more than
// 250 kt, then at the climb speed. Ends at the first step at or above `to`.
double climb_altitude(Fmc& fmc, std::size_t i, std::size_t j, double from, double to, double distance) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const auto& sim = fmc.core.link.sim_state;
  const auto& models = fmc.perf.models;
  const double climb_speed = fmc.perf.flight_data.clbspd;
  const double limited_speed = climb_speed < kClimbSpeedLimit ? climb_speed : kClimbSpeedLimit;
  float course = plan.course[j];
  subtract_angle_360(course, sim.mag_var);
  auto ground_speed = [&](double speed, double altitude) {
    const float tas = models.true_airspeed(static_cast<float>(speed), runtime::to_int32(altitude));
    return ground_speed_on_course(plan.wind_speed[i], plan.wind_direction[i], tas, course);
  };

  double altitude = from, flown = 0;
  double last_speed = ground_speed(limited_speed, altitude);
  int steps = 0;
  auto step = [&] {
    const std::int32_t rate = models.climb_descent_rate(sim.fuel_percent, runtime::to_int32(altitude), 0,
                                                        runtime::to_int16(limited_speed));
    altitude += rate / 60.0;
    const double speed = ground_speed(limited_speed, altitude);
    flown += (last_speed + speed) / 7200;
    last_speed = speed;
    ++steps;
  };
  while (altitude < to && altitude <= kSpeedLimitAltitude && flown <= distance && steps < kMaxClimbSteps) step();
  last_speed = ground_speed(climb_speed, altitude);
  while (altitude < to && flown <= distance && steps < kMaxClimbSteps) step();
  return altitude;
}

}  // namespace

float fix_line_eta(const Fmc& fmc, std::int16_t n) {
  const FixInfoRecord& fix = fmc.lateral.fix_info;
  double dtg = 0;
  if (n == kAbeamEta) dtg = fix.abeam_dtg;
  else if (n >= 0 && n <= 2) dtg = fix.line_dtg[static_cast<std::size_t>(n)];
  else return 0;
  const auto& sim = fmc.core.link.sim_state;
  const double speed = eta_ground_speed(sim.ground_speed, kStandingSpeed);
  const float eta = eta_from_clock(sim.hour, sim.minute, 60 * dtg / speed);
  return std::isfinite(eta) ? eta : 0;
}

float fix_line_altitude(Fmc& fmc, std::int16_t i, std::int16_t j, std::int16_t n) {
  const auto point = line_point(fmc.lateral.fix_info, n);
  if (!point || i < 0 || i >= kPlanPoints || j < 0 || j >= kPlanPoints) return 0;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const auto from_point = static_cast<std::size_t>(i), to_point = static_cast<std::size_t>(j);
  const double from = planned_altitude(plan, from_point), to = planned_altitude(plan, to_point);
  double altitude = from;
  try {
    if (to < from) {
      // Down a 3-degree path to the leg's end.
      const double d = great_circle_distance(fmc.navdb, point->lat, point->lon, plan.latitude[to_point], plan.longitude[to_point]);
      altitude = std::min(from, to + d * kFeetPerNm * std::tan(3 * kPi / 180));
    } else if (to > from) {
      const double d = great_circle_distance(fmc.navdb, plan.latitude[from_point], plan.longitude[from_point], point->lat, point->lon);
      altitude = climb_altitude(fmc, from_point, to_point, from, to, d);
    }
  } catch (const std::exception&) {
    return 0;  // a speed or altitude the models cannot take
  }
  return std::isfinite(altitude) ? static_cast<float>(altitude) : 0;
}

}  // namespace lunavex
