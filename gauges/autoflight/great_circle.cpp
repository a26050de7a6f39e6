#include "gauges/autoflight/great_circle.h"

#include <algorithm>
#include <cmath>

namespace pellwick {

namespace {

constexpr double kHalfDegreeRad = 0.00872663888888889;
constexpr double kTwiceNmPerRadian = 6875.499349055734;
constexpr float kMinutesToDegrees = 0.016666668f;
// Differences this small are nudged so that no tangent or sine below divides by zero.
constexpr double kNudgeLimit = 0.0002777, kNudge = 0.0005554;

double nudged(double value) { return value >= -kNudgeLimit && value <= kNudgeLimit ? value + kNudge : value; }
double held(double value) { return std::clamp(value, -1.0, 1.0); }
// A distance in NM as the angle it spans at the earth's centre, radians.
double central_angle(float distance) { return distance * static_cast<double>(kMinutesToDegrees) * kGuidanceDegToRad; }

// Napier's analogies; right for pairs whose latitudes do not sum below zero. X = atan(u) and
// Y = atan(v) are the half-sum and half-difference of the two angles at the pole's triangle.
struct Napier {
  double u, v, a;  // tan X, tan Y, half the latitude difference in radians
};
Napier napier_terms(double lat1, double lon1, double lat2, double lon2) {
  const double dlat = nudged(lat2 - lat1);
  const double dlon = nudged(lon2 - lon1);
  const double sum = nudged(std::fabs(lat1 + lat2));
  const double a = dlat * kHalfDegreeRad, b = dlon * kHalfDegreeRad, m = sum * kHalfDegreeRad;
  const double k = 1.0 / std::tan(b);
  return {k * std::cos(a) / std::sin(m), k * std::sin(a) / std::cos(m), a};
}
// The distance from the terms: sin(atan(t)) taken as t / sqrt(1 + t^2), which spares the sines
// of the two angles.
double napier_distance(const Napier& n) {
  const double sin_x = n.u / std::sqrt(1.0 + n.u * n.u);
  const double sin_y = n.v / std::sqrt(1.0 + n.v * n.v);
  return kTwiceNmPerRadian * std::atan(sin_x * std::tan(n.a) / sin_y);
}
GreatCircle napier(double lat1, double lon1, double lat2, double lon2) {
  const Napier n = napier_terms(lat1, lon1, lat2, lon2);
  const double x = std::atan(n.u) * kGuidanceRadToDeg;
  const double y = std::atan(n.v) * kGuidanceRadToDeg;
  GreatCircle gc;
  gc.course = static_cast<float>(normalise_degrees(x - y));
  gc.distance = napier_distance(n);
  return gc;
}

}  // namespace

double normalise_degrees(double angle) {
  if (angle < 0) angle += 360.0;
  if (angle > 360.0) angle -= 360.0;
  return angle;
}

GreatCircle fmgs_great_circle(float lat1, float lon1, float lat2, float lon2) {
  if (static_cast<double>(lat1) + lat2 >= 0) return napier(lat1, lon1, lat2, lon2);
  // The analogies take the latitudes' sum by its magnitude, which turns a southern course
  // round: the pair is computed as its mirror image north of the equator and the course
  // mirrored back. The distance is the mirror's, which is the pair's own.
  GreatCircle gc = napier(-static_cast<double>(lat1), lon1, -static_cast<double>(lat2), lon2);
  gc.course = static_cast<float>(normalise_degrees(180.0 - gc.course));
  return gc;
}

double fmgs_great_circle_distance(float lat1, float lon1, float lat2, float lon2) {
  // A southern pair's distance is its northern mirror's.
  const double sign = static_cast<double>(lat1) + lat2 >= 0 ? 1.0 : -1.0;
  return napier_distance(napier_terms(sign * lat1, lon1, sign * lat2, lon2));
}

double fmgs_dest_latitude(float lat1, float course, float distance) {
  const double c = (90.0 - lat1) * kGuidanceDegToRad;
  const double d = central_angle(distance);
  const double cosine = std::cos(course * kGuidanceDegToRad) * std::sin(c) * std::sin(d) + std::cos(c) * std::cos(d);
  return 90.0 - std::acos(held(cosine)) * kGuidanceRadToDeg;
}

double fmgs_dest_longitude(float lat1, float lon1, float course, float lat2, float distance) {
  const double c1 = (90.0 - lat1) * kGuidanceDegToRad;
  const double c2 = (90.0 - lat2) * kGuidanceDegToRad;
  const double d = central_angle(distance);
  double q = (std::cos(d) - std::cos(c1) * std::cos(c2)) / (std::sin(c1) * std::sin(c2));
  if (q > 0.999999999 && q < 1.000000001) q = 0.999999999;
  if (q > -1.000000001 && q < -0.999999999) q = -0.999999999;
  const double side = std::sin(course * kGuidanceDegToRad);
  // Due north or south the longitude stays.
  if (side == 0.0 || std::isnan(q)) return lon1;
  double lon2 = lon1 + (side > 0 ? 1.0 : -1.0) * std::acos(held(q)) * kGuidanceRadToDeg;
  if (lon2 <= -180.0) lon2 += 360.0;
  if (lon2 > 180.0) lon2 -= 360.0;
  return lon2;
}

GuidancePoint fmgs_dest_point(GuidancePoint from, double course, double distance) {
  const double lat = fmgs_dest_latitude(from.lat, static_cast<float>(course), static_cast<float>(distance));
  const double lon = fmgs_dest_longitude(from.lat, from.lon, static_cast<float>(course), static_cast<float>(lat),
                                         static_cast<float>(distance));
  return {static_cast<float>(lat), static_cast<float>(lon)};
}

}  // namespace pellwick
