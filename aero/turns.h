#pragma once
// The aircraft's own turn, which the FMC's hold geometry and the lateral guidance's turn lead
// both assume and simhost's autopilot flies: a coordinated turn at 25 degrees of bank.

#include <cmath>

namespace aero {

inline constexpr double kTurnBankDegrees = 25.0;

// Radius (NM) of a turn at `tas_kt` knots of true airspeed and `bank_degrees` of bank.
inline double turn_radius_nm(double tas_kt, double bank_degrees = kTurnBankDegrees) {
  constexpr double kMetresPerSecondPerKt = 1852.0 / 3600.0, kGravity = 9.80665, kMetresPerNm = 1852.0;
  const double v = tas_kt * kMetresPerSecondPerKt;
  return v * v / (kGravity * std::tan(bank_degrees * 3.14159265358979 / 180.0)) / kMetresPerNm;
}

}  // namespace aero
