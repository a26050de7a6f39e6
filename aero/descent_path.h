#pragma once
// The shape of the path descent, which the FMC's profile predicts and the guidance flies alike:
// straight down from the cruise at the path's gradient to its end, except where it crosses the
// speed limit's altitude, where it runs level for as long as slowing to the limit's speed takes.
// A level stretch slows any aircraft at idle thrust; a shallower slope need not.

#include <algorithm>

namespace aero {

// NM of level flight in which the aircraft slows from `from_kt` to `to_kt`: 1 NM for each 10 kt,
// the rule the descent's other deceleration allowances follow; none when it is not faster.
inline double deceleration_distance(double from_kt, double to_kt) { return std::max(0.0, from_kt - to_kt) / 10.0; }

struct DescentPath {
  double end_altitude = 0;    // ft at the path's end
  double gradient = 0;        // ft per NM
  double limit_altitude = 0;  // ft of the level stretch (just above the speed limit's)
  double level_nm = 0;        // its length; 0 when the path has none
};

// The path of a descent to `end_altitude` from `from_altitude` at descent speed `speed_kt`, with
// the speed limit `limit_kt` below `limit_altitude`: the level stretch only where the path
// crosses the limit's altitude.
// The stretch lies a little above the limit's altitude, so that an aircraft levelling onto it
// stays above the altitude while it is still faster than the limit.
inline DescentPath descent_path(double end_altitude, double from_altitude, double gradient, double limit_altitude,
                                double speed_kt, double limit_kt) {
  constexpr double kAboveLimit = 200.0;  // ft
  DescentPath p{end_altitude, gradient, limit_altitude + kAboveLimit, 0};
  if (limit_kt > 0 && end_altitude < limit_altitude && from_altitude > p.limit_altitude)
    p.level_nm = deceleration_distance(speed_kt, limit_kt);
  return p;
}

// The path's altitude `nm` before its end (negative past it).
inline double path_altitude(const DescentPath& p, double nm) {
  const double below_limit = (p.limit_altitude - p.end_altitude) / p.gradient;
  const double level = p.level_nm > 0 ? std::clamp(nm - below_limit, 0.0, p.level_nm) : 0.0;
  return p.end_altitude + (nm - level) * p.gradient;
}

// NM before its end at which the path leaves `altitude` on its way down (the level stretch
// counted when `altitude` lies above it).
inline double path_distance(const DescentPath& p, double altitude) {
  const double nm = (altitude - p.end_altitude) / p.gradient;
  return p.level_nm > 0 && altitude > p.limit_altitude ? nm + p.level_nm : nm;
}

}  // namespace aero
