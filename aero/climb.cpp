// The climb fits and the climb N1 table.
#include "aero/climb.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "aero/engine_tables.h"
#include "aero/units.h"
#include "runtime/rounding.h"

namespace aero {

namespace {

// One mode's four fits in x = altitude / 2000, powers x^4 .. 1: full fuel at the upper and
// lower reference speeds, empty at the upper and lower. The lower reference speed is the
// base, the upper one base + span.
struct RateFits {
  std::array<double, 5> full_upper, empty_upper, full_lower, empty_lower;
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

namespace {
constexpr double kFpmPerKt = kFeetPerNm / 60.0;       // ft/min in a knot
constexpr double kGravityKtPerS = 9.80665 / 0.514444;  // kt/s
}  // namespace

double energy_acceleration(double excess_fpm, double climb_fpm, double tas_kt) {
  return kGravityKtPerS * (excess_fpm - climb_fpm) / (std::max(tas_kt, 30.0) * kFpmPerKt);
}

double held_speed_climb_factor(double tas_kt, double tas_gain_per_ft) {
  // Climbing at v ft/min the true airspeed grows by tas_gain_per_ft * v / 60 kt/s, which takes
  // (as energy_acceleration reads it) that much more climb: v * tas_gain_per_ft * tas / 60 / g.
  // A true airspeed falling as the aircraft climbs gives its energy to the climb.
  return std::max(0.2, 1.0 + tas_gain_per_ft * std::max(tas_kt, 30.0) * kFpmPerKt / (60.0 * kGravityKtPerS));
}

namespace {
double troposphere_pressure_ratio(double altitude) { return std::pow(1.0 - 6.875586e-6 * altitude, 5.2558797); }
}  // namespace

double mach_to_cas(double altitude, double mach) { return calibrated_airspeed(mach, troposphere_pressure_ratio(altitude)); }

double cas_to_mach(double altitude, double cas) {
  return mach_of_calibrated_airspeed(cas, troposphere_pressure_ratio(altitude));
}

double managed_climb_speed(double altitude, double speed, double mach) {
  if (altitude >= kClimbMachAltitude) return mach_to_cas(altitude, mach);
  if (altitude <= kClimbBlendFrom) return speed;
  const double at_mach = std::trunc(mach_to_cas(kClimbMachAltitude, mach));
  return speed + (at_mach - speed) * (altitude - kClimbBlendFrom) / (kClimbMachAltitude - kClimbBlendFrom);
}

double climb_n1(double tat, double altitude) {
  // The band whose low edge the altitude last reached; the first one below it.
  const engine::ClimbN1Band* band = &engine::kClimbN1[0];
  for (const engine::ClimbN1Band& b : engine::kClimbN1)
    if (altitude >= b.low) band = &b;
  return evaluate(band->n1, std::max(engine::climb_x(tat), band->floor));
}

}  // namespace aero
