#include "fmc/model/aircraft/climb_model.h"

#include <algorithm>

#include "fmc/fmc.h"
#include "fmc/navdb/geodesy.h"
#include "runtime/rounding.h"

namespace lunavex {
namespace {

constexpr float kSpeedLimitAltitude = 10000;  // ft: the lower segment ends above it

std::pair<float, float> climb_segment(const Fmc& fmc, float& ground_speed, float speed, float& altitude, float target,
                                      float& distance, double limit, std::int16_t from_point, bool below_speed_limit) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const auto j = static_cast<std::size_t>(std::clamp<int>(from_point, 0, kPlanPoints - 2));
  const float fuel_percent = fmc.core.link.sim_state.fuel_percent;
  const std::int16_t whole_speed = runtime::to_int16(speed);
  float course = plan.course[j + 1];
  const float magnetic_course = subtract_angle_360(course, fmc.core.link.sim_state.mag_var);
  while (altitude < target && (!below_speed_limit || altitude <= kSpeedLimitAltitude) && distance <= limit) {
    const std::int32_t rate = climb_descent_rate(fuel_percent, runtime::to_int32(altitude), 0, whole_speed);
    altitude = static_cast<float>(altitude + rate / 60.0);
    const float tas = true_airspeed(speed, runtime::to_int32(altitude));
    const auto next = static_cast<float>(ground_speed_on_course(plan.wind_speed[j], plan.wind_direction[j], tas, magnetic_course));
    distance = static_cast<float>(distance + (static_cast<double>(ground_speed) + next) / 7200);
    ground_speed = next;
  }
  return {altitude, distance};
}

}  // namespace

std::pair<float, float> integrate_climb_segment(const Fmc& fmc, float& ground_speed, float speed, float& altitude,
                                                float target, float& distance, double limit, std::int16_t from_point) {
  return climb_segment(fmc, ground_speed, speed, altitude, target, distance, limit, from_point, true);
}

std::pair<float, float> integrate_upper_climb_segment(const Fmc& fmc, float& ground_speed, float speed,
                                                      float& altitude, float target, float& distance, double limit,
                                                      std::int16_t from_point) {
  return climb_segment(fmc, ground_speed, speed, altitude, target, distance, limit, from_point, false);
}

}  // namespace lunavex
