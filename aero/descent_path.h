#pragma once
// The shape of the path descent, which the FMC's profile predicts and the guidance flies alike:
// straight down from the cruise at the path's gradient to its end, except where the aircraft
// has to slow: where it crosses the speed limit's altitude, and before each point it must pass
// at a lower speed than it flies. There the path runs level for as long as the slowing takes.
// A level stretch slows any aircraft at idle thrust; a shallower slope need not.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace aero {

// NM of level flight in which the aircraft slows from `from_kt` to `to_kt`: 1 NM for each 10 kt,
// the rule the descent's other deceleration allowances follow; none when it is not faster.
inline double deceleration_distance(double from_kt, double to_kt) { return std::max(0.0, from_kt - to_kt) / 10.0; }

// NM before its end point at which a descent path ends: the room to slow from the descent speed
// `speed_kt` to 240 kt, 1 NM per 10 kt (less for a slower descent speed), where the path ends
// below 10000 ft from a cruise above it; 2 NM more with an arrival runway. The FMC's profile and
// the guidance both end the path here, so that the aircraft flies the path the FMC predicts.
inline double path_end_allowance(double end_altitude, double cruise_altitude, double speed_kt, bool runway) {
  constexpr double kSlowingAltitude = 10000;  // ft
  constexpr double kSlowedSpeed = 240;        // kt
  constexpr double kRunwayAllowance = 2;      // NM
  double allowance = runway ? kRunwayAllowance : 0;
  if (end_altitude < kSlowingAltitude && cruise_altitude > kSlowingAltitude) allowance += (speed_kt - kSlowedSpeed) / 10.0;
  return allowance;
}

// A point of the descent to be passed at no more than `speed_kt`, `nm` NM before the path's end.
struct SpeedPoint {
  double nm = 0;
  double speed_kt = 0;
};

// A level stretch of the path: from `from_nm` before the path's end back `length_nm` further,
// flown at `altitude`.
struct LevelStretch {
  double from_nm = 0;
  double length_nm = 0;
  double altitude = 0;
};

struct DescentPath {
  double end_altitude = 0;    // ft at the path's end
  double gradient = 0;        // ft per NM
  double limit_altitude = 0;  // ft of the speed limit's stretch (just above the limit's altitude)
  std::vector<LevelStretch> stretches;  // from the path's end back
};

namespace detail {

// The stretches for the given lengths (the limit's, then each point's), laid from the end back;
// returns the slowings in the order met from the end (a point by its index, the limit as -1).
// A point's stretch ends at the point; one whose point lies within a stretch already laid
// follows it, so that it ends before its point. A point at or above `from_altitude` lies before
// the top of descent: neither it nor any point before it slows the path.
inline std::vector<int> lay_stretches(DescentPath& p, const std::vector<SpeedPoint>& points, bool limit_crossed,
                                  double from_altitude, double limit_nm, const std::vector<double>& point_nm) {
  std::vector<int> order;
  p.stretches.clear();
  double nm = 0, altitude = p.end_altitude;
  bool limit_laid = !limit_crossed;
  auto lay = [&](int which, double at, double length) {
    order.push_back(which);
    if (length > 0) p.stretches.push_back({at, length, altitude});
    nm = at + length;
  };
  for (std::size_t i = 0; i <= points.size(); ++i) {
    const bool last = i == points.size();
    const double at = last ? 0 : std::max(points[i].nm, nm);
    if (!limit_laid) {
      const double limit_at = nm + (p.limit_altitude - altitude) / p.gradient;
      if (last || limit_at <= at) {
        altitude = p.limit_altitude;
        lay(-1, limit_at, limit_nm);
        limit_laid = true;
      }
    }
    if (last) break;
    const double point_at = std::max(points[i].nm, nm);
    const double point_altitude = altitude + (point_at - nm) * p.gradient;
    if (point_altitude >= from_altitude) break;
    altitude = point_altitude;
    lay(static_cast<int>(i), point_at, point_nm[i]);
  }
  return order;
}

}  // namespace detail

// The path of a descent to `end_altitude` from `from_altitude` at descent speed `speed_kt`, with
// the speed limit `limit_kt` below `limit_altitude` and the points `points` to be passed slower:
// a level stretch where the path crosses the limit's altitude, and one ending at each point the
// aircraft reaches faster than its speed, each as long as slowing from the speed flown before it
// takes. A descent that starts below the limit's stretch flies no faster than the limit.
// The limit's stretch lies a little above its altitude, so that an aircraft levelling onto it
// stays above the altitude while it is still faster than the limit.
inline DescentPath descent_path(double end_altitude, double from_altitude, double gradient, double limit_altitude,
                                double speed_kt, double limit_kt, std::vector<SpeedPoint> points = {}) {
  constexpr double kAboveLimit = 200.0;  // ft
  constexpr int kRounds = 8;
  DescentPath p{end_altitude, gradient, limit_altitude + kAboveLimit, {}};
  const bool limit_crossed = limit_kt > 0 && end_altitude < limit_altitude && from_altitude > p.limit_altitude;
  double first_kt = speed_kt;
  if (limit_kt > 0 && from_altitude <= p.limit_altitude) first_kt = std::min(first_kt, limit_kt);
  std::erase_if(points, [](const SpeedPoint& s) { return s.nm <= 0 || s.speed_kt <= 0; });
  std::stable_sort(points.begin(), points.end(), [](const SpeedPoint& a, const SpeedPoint& b) { return a.nm < b.nm; });

  // Each slowing's length depends on the speed flown before it, so on the order in which the
  // aircraft meets the points and the limit's altitude, which the lengths move in turn: a few
  // rounds settle it (the first one lays the order of the straight path).
  double limit_nm = 0;
  std::vector<double> point_nm(points.size(), 0.0);
  std::vector<int> order = detail::lay_stretches(p, points, limit_crossed, from_altitude, limit_nm, point_nm);
  for (int round = 0; round < kRounds; ++round) {
    double new_limit_nm = 0;
    std::vector<double> new_point_nm(points.size(), 0.0);
    double kt = first_kt;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      const double to_kt = *it < 0 ? limit_kt : points[static_cast<std::size_t>(*it)].speed_kt;
      (*it < 0 ? new_limit_nm : new_point_nm[static_cast<std::size_t>(*it)]) = deceleration_distance(kt, to_kt);
      kt = std::min(kt, to_kt);
    }
    if (new_limit_nm == limit_nm && new_point_nm == point_nm) break;
    limit_nm = new_limit_nm;
    point_nm = std::move(new_point_nm);
    order = detail::lay_stretches(p, points, limit_crossed, from_altitude, limit_nm, point_nm);
  }
  return p;
}

// The path's altitude `nm` before its end (negative past it).
inline double path_altitude(const DescentPath& p, double nm) {
  double level = 0;
  for (const LevelStretch& s : p.stretches) level += std::clamp(nm - s.from_nm, 0.0, s.length_nm);
  return p.end_altitude + (nm - level) * p.gradient;
}

// NM before its end at which the path leaves `altitude` on its way down (the level stretches
// below the altitude counted).
inline double path_distance(const DescentPath& p, double altitude) {
  double nm = (altitude - p.end_altitude) / p.gradient;
  for (const LevelStretch& s : p.stretches)
    if (altitude > s.altitude) nm += s.length_nm;
  return nm;
}

}  // namespace aero
