// The standard atmosphere and the airspeeds.
#include "aero/atmosphere.h"

#include <cmath>

namespace aero {

namespace {
constexpr double kMpsPerKt = 0.514444;
constexpr double kSeaLevelSound = 661.4786;  // kt, in the standard atmosphere
}  // namespace

// The sea level's temperature shifts the whole profile but not the pressure at 0 ft: at 0 ft and
// 30 C the pressure ratio stays 1 while the density ratio is 288.15 / 303.15, about 0.951.
Air air_at(double altitude_ft, double sea_level_c) {
  Air a;
  const double t0 = sea_level_c + 273.15;
  const double h = altitude_ft * 0.3048;
  const double lapse = 0.0065;
  double t = 0, p = 0;
  if (h <= 11000) {
    t = t0 - lapse * h;
    p = std::pow(t / t0, 5.25588);
  } else {
    const double t11 = t0 - lapse * 11000;
    t = t11;
    // The decay starts from the lower layer's pressure at 11 km, so the two branches meet without
    // a step.
    p = std::pow(t11 / t0, 5.25588) * std::exp(-(h - 11000) / (287.053 * t11 / 9.80665));
  }
  a.temperature_c = t - 273.15;
  a.pressure_ratio = p;
  a.density_ratio = p * 288.15 / t;  // against the standard sea level's density
  a.speed_of_sound_kt = std::sqrt(1.4 * 287.053 * t) / kMpsPerKt;
  return a;
}

double calibrated_airspeed(double mach, double pressure_ratio) {
  const double impact = std::pow(1.0 + 0.2 * mach * mach, 3.5) - 1.0;  // over the static pressure
  // The pressure ratio turns the impact pressure into a share of the sea level's; the power 1 /
  // 3.5 then undoes the 3.5 above.
  return kSeaLevelSound * std::sqrt(5.0 * (std::pow(1.0 + pressure_ratio * impact, 0.2857142857) - 1.0));
}

double mach_of_calibrated_airspeed(double cas, double pressure_ratio) {
  const double ratio = cas / kSeaLevelSound;
  const double impact = std::pow(1.0 + 0.2 * ratio * ratio, 3.5) - 1.0;  // over the sea level's pressure
  // Dividing refers the impact pressure back to the local static pressure, so the ratio must be
  // above zero.
  return std::sqrt(5.0 * (std::pow(1.0 + impact / pressure_ratio, 0.2857142857) - 1.0));
}

double cas_of_tas(const Air& air, double tas_kt) {
  return calibrated_airspeed(tas_kt / air.speed_of_sound_kt, air.pressure_ratio);
}

double tas_of_cas(const Air& air, double cas_kt) {
  return mach_of_calibrated_airspeed(cas_kt, air.pressure_ratio) * air.speed_of_sound_kt;
}

}  // namespace aero
