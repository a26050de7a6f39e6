#pragma once
// The aircraft's own turn, which the FMC's hold geometry and the lateral guidance's turn lead
// both assume and simhost's autopilot flies: a coordinated turn at 25 degrees of bank.

#include <algorithm>
#include <cmath>

namespace aero {

inline constexpr double kTurnBankDegrees = 25.0;

// Radius (NM) of a turn at `tas_kt` knots of true airspeed and `bank_degrees` of bank.
inline double turn_radius_nm(double tas_kt, double bank_degrees = kTurnBankDegrees) {
  constexpr double kMetresPerSecondPerKt = 1852.0 / 3600.0, kGravity = 9.80665, kMetresPerNm = 1852.0;
  const double v = tas_kt * kMetresPerSecondPerKt;
  return v * v / (kGravity * std::tan(bank_degrees * 3.14159265358979 / 180.0)) / kMetresPerNm;
}

// True airspeed (kt) of an indicated airspeed (kt) at a pressure altitude (ft) on a standard
// day, by the air's density as simhost's aircraft flies it (the stratosphere isothermal from
// 11 km).
inline double true_airspeed_standard(double ias_kt, double altitude_ft) {
  constexpr double kT0 = 288.15, kLapse = 0.0065, kTropopause = 11000.0;  // K, K/m, m
  const double h = altitude_ft * 0.3048;
  const double t = kT0 - kLapse * std::min(h, kTropopause);
  double pressure = std::pow(t / kT0, 5.25588);
  if (h > kTropopause) pressure *= std::exp(-(h - kTropopause) / (287.053 * t / 9.80665));
  return ias_kt / std::sqrt(pressure * kT0 / t);
}

}  // namespace aero
