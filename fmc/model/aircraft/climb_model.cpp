#include "fmc/model/aircraft/climb_model.h"

#include <algorithm>
#include <array>

#include "fmc/fmc.h"
#include "fmc/model/aircraft/polynomial.h"
#include "fmc/navdb/geodesy.h"
#include "runtime/rounding.h"

namespace lunavex {
namespace {

// One mode's four fits in x = altitude / 2000, powers x^4 .. 1: full fuel at the upper and
// lower reference speeds, empty at the upper and lower. The lower reference speed is the
// base, the upper one base + span.
struct RateFits {
  Polynomial<5> full_upper, empty_upper, full_lower, empty_lower;
  double base, span;
};

constexpr std::array<RateFits, 2> kRateFits = {{
    {{-0.0239, -0.6467, 38.251, -674.75, 6010.4},
     {0.0176, -1.3295, 36.798, -741.16, 8445.1},
     {-0.4604, 18.194, -236.1, 853.72, 3263.6},
     {-0.253, 9.649, -107.59, -67.026, 7453.9},
     230, 60},
    {{0, 1.1325, -33.276, -14.53, 4694.6},
     {-0.1105, 6.1888, -116.17, 444.64, 6020.1},
     {-0.1792, 8.3255, -128.94, 466.35, 3953.2},
     {-0.1537, 6.2965, -78.11, -87.308, 7448.1},
     271, 64},
}};

constexpr std::int32_t kMinimumRate = 500;  // ft/min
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

float true_airspeed(float speed, std::int32_t altitude) {
  const auto h = static_cast<double>(static_cast<float>(altitude));
  return static_cast<float>(speed * (1 + 0.01072 * h / 1000 + 0.000256 * h * h / 1000000));
}

std::int32_t climb_descent_rate(float fuel_percent, std::int32_t altitude, std::int16_t mode, std::int16_t speed) {
  if (mode != 0 && mode != 1) return kMinimumRate;
  const RateFits& fits = kRateFits[static_cast<std::size_t>(mode)];
  const double x = altitude / 2000.0;
  const double f = static_cast<float>(fuel_percent / 100);
  const double upper = evaluate(fits.empty_upper, x) + f * (evaluate(fits.full_upper, x) - evaluate(fits.empty_upper, x));
  const double lower = evaluate(fits.empty_lower, x) + f * (evaluate(fits.full_lower, x) - evaluate(fits.empty_lower, x));
  // The speed's place between the reference speeds, in hundredths, is 16-bit arithmetic.
  const std::int16_t hundredths = runtime::narrow_int16((speed - static_cast<long long>(fits.base)) * 100);
  const double s = hundredths / fits.span;
  const std::int32_t rate = runtime::to_int32(lower + (s / 100) * (upper - lower));
  return rate < kMinimumRate ? kMinimumRate : rate;
}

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
