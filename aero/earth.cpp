// Great circles on the sphere of one NM to the minute of arc.
#include "aero/earth.h"

#include <cmath>
#include <numbers>

namespace aero {

namespace {
constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kNmPerRadian = 60.0 / kRad;
}  // namespace

double normal_degrees(double degrees) {
  // fmod keeps the sign of its argument, so -90 stays -90 and needs the turn added to become 270.
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  // A tiny negative angle plus 360 can round to exactly 360, which would leave the half-open
  // range.
  return d >= 360.0 ? 0.0 : d;
}

double angle_difference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  // Exactly -180 becomes 180, so opposite directions have one answer; 350 against 10 gives 340,
  // then -20.
  if (d <= -180.0) d += 360.0;
  return d;
}

double distance_nm(LatLon a, LatLon b) {
  const double p1 = a.lat * kRad, p2 = b.lat * kRad;
  const double dp = p2 - p1, dl = (b.lon - a.lon) * kRad;
  const double h = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
  // Rounding can lift h just above 1 for opposite points, where asin would give NaN.
  return 2.0 * std::asin(std::sqrt(std::fmin(1.0, h))) * kNmPerRadian;
}

double course_to(LatLon a, LatLon b) {
  const double p1 = a.lat * kRad, p2 = b.lat * kRad, dl = (b.lon - a.lon) * kRad;
  const double y = std::sin(dl) * std::cos(p2);
  const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
  return normal_degrees(std::atan2(y, x) / kRad);
}

LatLon destination(LatLon from, double course, double distance) {
  const double d = distance / kNmPerRadian, c = course * kRad, p1 = from.lat * kRad;
  const double p2 = std::asin(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(c));
  const double l2 = from.lon * kRad + std::atan2(std::sin(c) * std::sin(d) * std::cos(p1), std::cos(d) - std::sin(p1) * std::sin(p2));
  // Crossing the date line wraps here: 181 becomes -179. remainder can return either end, so -180
  // is folded onto 180.
  double lon = std::remainder(l2 / kRad, 360.0);
  if (lon == -180.0) lon = 180.0;
  return {p2 / kRad, lon};
}

}  // namespace aero
