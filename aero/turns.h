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

// How the lateral guidance leads a turn at a point: a turn larger than kLargestLedTurn is led as
// that one and the rest flown over the point; no lead takes more than kLeadOfNextLeg of the next
// leg, whose end it would pass otherwise.
inline constexpr double kLargestLedTurn = 120.0;  // degrees
inline constexpr double kLeadOfNextLeg = 0.5;

// NM before a point at which a turn of `turn_degrees` at `tas_kt` begins to end on the next leg
// of `next_leg_nm`: the radius times the tangent of half the (led) turn.
inline double turn_lead_nm(double tas_kt, double turn_degrees, double next_leg_nm) {
  constexpr double kRadPerDegree = 3.14159265358979 / 180.0;
  const double led = std::min(turn_degrees, kLargestLedTurn);
  return std::min(turn_radius_nm(tas_kt) * std::tan(led * 0.5 * kRadPerDegree), next_leg_nm * kLeadOfNextLeg);
}

// The route distance a led turn passes without flying it: the two leads along the legs less the
// arc between them (an arc of the radius that fits the lead). A climb timed along the route
// reaches each point after a turn this much sooner.
inline double turn_cut_nm(double tas_kt, double turn_degrees, double next_leg_nm) {
  constexpr double kRadPerDegree = 3.14159265358979 / 180.0;
  const double led = std::min(std::fabs(turn_degrees), kLargestLedTurn);
  if (led < 1.0 || !(tas_kt > 0) || !(next_leg_nm > 0)) return 0;
  const double lead = turn_lead_nm(tas_kt, led, next_leg_nm);
  const double radius = lead / std::tan(led * 0.5 * kRadPerDegree);
  return std::max(0.0, 2.0 * lead - radius * led * kRadPerDegree);
}

}  // namespace aero
