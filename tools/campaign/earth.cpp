/*
 * Computes great-circle geometry in degrees and nautical miles, and converts between Mach,
 * calibrated and true airspeed. The functions keep no state: distance_nm and course_deg are the
 * base of the cross-track, along-track and racetrack distances, and temperature_ratio and
 * pressure_ratio are the base of the speed conversions. Angles are radians only inside a function.
 */
#include "tools/campaign/earth.h"

#include <algorithm>
#include <cmath>

namespace campaign {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

// ISA below 36089 ft (the troposphere) and the isothermal layer above it.
constexpr double kTropopauseFt = 36089.24;
constexpr double kSeaLevelK = 288.15;
constexpr double kLapsePerFt = 0.0019812;
constexpr double kSpeedOfSoundKt = 661.4786;  // at sea level

double temperature_ratio(double altitude_ft) {
  const double h = std::min(altitude_ft, kTropopauseFt);
  // At the tropopause this is (288.15 - 71.5) / 288.15, about 0.752, and the capped height holds
  // it there above.
  return (kSeaLevelK - kLapsePerFt * h) / kSeaLevelK;
}

double pressure_ratio(double altitude_ft) {
  const double theta = temperature_ratio(altitude_ft);
  const double delta = std::pow(theta, 5.25588);
  if (altitude_ft <= kTropopauseFt) return delta;
  // Theta is capped above the tropopause, so delta is the pressure ratio there; the exponential
  // starts at 1 and the two layers meet without a jump.
  return delta * std::exp(-(altitude_ft - kTropopauseFt) / 20805.8);
}

}  // namespace

double distance_nm(LatLon a, LatLon b) {
  const double p1 = a.lat * kRad, p2 = b.lat * kRad;
  const double dp = p2 - p1, dl = (b.lon - a.lon) * kRad;
  const double h = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
  // Rounding can carry h just past 1 for nearly opposite points, and asin would then return NaN.
  return 2 * kEarthNm * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

double course_deg(LatLon a, LatLon b) {
  const double p1 = a.lat * kRad, p2 = b.lat * kRad, dl = (b.lon - a.lon) * kRad;
  const double c = std::atan2(std::sin(dl) * std::cos(p2), std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl));
  double deg = c / kRad;
  if (deg < 0) deg += 360;
  return deg;
}

LatLon point_along(LatLon from, double course, double distance) {
  const double d = distance / kEarthNm, c = course * kRad, p1 = from.lat * kRad, l1 = from.lon * kRad;
  const double p2 = std::asin(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(c));
  // The longitude is not folded at 180; distance_nm and course_deg accept such a value, as they
  // only take sines and cosines of the difference.
  const double l2 = l1 + std::atan2(std::sin(c) * std::sin(d) * std::cos(p1), std::cos(d) - std::sin(p1) * std::sin(p2));
  return {p2 / kRad, l2 / kRad};
}

double cross_track_nm(LatLon a, LatLon b, LatLon p) {
  const double d13 = distance_nm(a, p) / kEarthNm;
  const double t13 = course_deg(a, p) * kRad, t12 = course_deg(a, b) * kRad;
  // The sine of the angle between the two courses gives the sign: p 10 NM off at 90 degrees to the
  // right gives about +10.
  return std::asin(std::sin(d13) * std::sin(t13 - t12)) * kEarthNm;
}

double along_track_nm(LatLon a, LatLon b, LatLon p) {
  const double d13 = distance_nm(a, p) / kEarthNm;
  const double xt = cross_track_nm(a, b, p) / kEarthNm;
  const double along = std::acos(std::clamp(std::cos(d13) / std::cos(xt), -1.0, 1.0)) * kEarthNm;
  const double rel = std::fabs(turn_deg(course_deg(a, b), course_deg(a, p)));
  // acos yields only a magnitude, so a point more than 90 degrees off the course counts as behind
  // a.
  return rel > 90 ? -along : along;
}

double turn_deg(double a, double b) {
  // fmod leaves less than a full turn either way, so one correction is enough: from 350 to 10
  // gives -340, then 20.
  double d = std::fmod(b - a, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

double distance_to_racetrack(const Racetrack& r, LatLon p) {
  // A plane tangent at the fix: x along the inbound course, y to the side the turns go.
  const double d = distance_nm(r.fix, p);
  const double bearing = course_deg(r.fix, p);
  const double rel = (bearing - r.inbound) * kRad;
  const double x = d * std::cos(rel);
  // Left-hand patterns are mirrored, so the rest handles right turns only.
  const double y = d * std::sin(rel) * (r.right ? 1.0 : -1.0);
  const double radius = r.diameter_nm / 2;
  // The inbound leg runs from x = -leg to 0 at y = 0, the outbound from 0 to -leg at y = D;
  // the turns are half circles about (0, R) ahead of the fix and (-leg, R) behind the leg.
  auto to_segment = [&](double y0) {
    const double cx = std::clamp(x, -r.leg_nm, 0.0);
    return std::hypot(x - cx, y - y0);
  };
  auto to_turn = [&](double cx, bool ahead) {
    // Each turn is only half a circle; on the leg's side of its centre the large value drops it
    // from the minimum.
    if (ahead ? x < cx : x > cx) return 1e9;
    return std::fabs(std::hypot(x - cx, y - radius) - radius);
  };
  return std::min({to_segment(0), to_segment(r.diameter_nm), to_turn(0, true), to_turn(-r.leg_nm, false)});
}

double cas_of_mach(double mach, double altitude_ft) {
  const double delta = pressure_ratio(altitude_ft);
  const double qc = delta * (std::pow(1 + 0.2 * mach * mach, 3.5) - 1);
  return kSpeedOfSoundKt * std::sqrt(5 * (std::pow(qc + 1, 1 / 3.5) - 1));
}

double mach_of_cas(double cas_kt, double altitude_ft) {
  const double v = cas_kt / kSpeedOfSoundKt;
  // The steps of cas_of_mach in reverse: impact pressure at sea level first, then divided by the
  // pressure ratio at altitude.
  const double qc = std::pow(1 + 0.2 * v * v, 3.5) - 1;
  const double delta = pressure_ratio(altitude_ft);
  return std::sqrt(5 * (std::pow(qc / delta + 1, 1 / 3.5) - 1));
}

double tas_of_mach(double mach, double altitude_ft) {
  return mach * kSpeedOfSoundKt * std::sqrt(temperature_ratio(altitude_ft));
}

double tas_of_cas(double cas_kt, double altitude_ft) { return tas_of_mach(mach_of_cas(cas_kt, altitude_ft), altitude_ft); }

double turn_diameter_nm(double tas_kt, double bank_deg) {
  const double v = tas_kt * 1852.0 / 3600.0;  // m/s
  // At 250 kt and 25 degrees the radius is about 3617 m, a diameter of 3.9 NM. The bank must not
  // be zero.
  const double radius_m = v * v / (9.80665 * std::tan(bank_deg * kRad));
  return 2 * radius_m / 1852.0;
}

}  // namespace campaign
