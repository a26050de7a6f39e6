#pragma once
// The campaign's own geometry and air data, written apart from the guidance's so that an
// invariant never checks a rule with the rule's own arithmetic: great circles on a sphere of
// 3440.065 NM, cross- and along-track distances, points along a course, a holding pattern's
// racetrack, and the standard atmosphere's speeds.

#include <utility>

namespace campaign {

inline constexpr double kEarthNm = 3440.065;
inline constexpr double kFeetPerNm = 6076.12;

struct LatLon {
  double lat = 0, lon = 0;
};

double distance_nm(LatLon a, LatLon b);
// The initial course from a to b, degrees true 0..360.
double course_deg(LatLon a, LatLon b);
// The point `distance` NM from `from` on the initial course `course`.
LatLon point_along(LatLon from, double course, double distance);
// NM right (+) or left (-) of the great circle from a to b.
double cross_track_nm(LatLon a, LatLon b, LatLon p);
// NM along the great circle from a toward b to the foot of p on it (negative before a).
double along_track_nm(LatLon a, LatLon b, LatLon p);
// Degrees from a to b the short way, -180..180.
double turn_deg(double a, double b);

// A holding pattern: the inbound leg ends at the fix on `inbound` course (true), the turns go
// right or left, the straight legs are `leg_nm` long and the turns `diameter_nm` across.
struct Racetrack {
  LatLon fix;
  double inbound = 0;
  bool right = true;
  double leg_nm = 0;
  double diameter_nm = 0;
};
// NM from p to the racetrack's path (0 on it), on a plane tangent at the fix.
double distance_to_racetrack(const Racetrack& r, LatLon p);

// The standard atmosphere: the calibrated airspeed of a Mach number at a pressure altitude, the
// Mach number of a calibrated airspeed, and the true airspeed of a Mach number.
double cas_of_mach(double mach, double altitude_ft);
double mach_of_cas(double cas_kt, double altitude_ft);
double tas_of_mach(double mach, double altitude_ft);
double tas_of_cas(double cas_kt, double altitude_ft);
// The turn diameter, NM, at a true airspeed and bank.
double turn_diameter_nm(double tas_kt, double bank_deg);

}  // namespace campaign
