#pragma once
// Positions on the sphere on which a minute of arc of a great circle is one nautical mile: the
// way the simulator stand-in moves its aircraft and measures its radio stations.

namespace aero {

struct LatLon {
  double lat = 0, lon = 0;  // degrees, north and east positive; longitude -180 up to 180
};

// Great-circle distance in NM and initial course in degrees true (0 up to 360) from `a` to `b`.
double distance_nm(LatLon a, LatLon b);
double course_to(LatLon a, LatLon b);
// The point `distance` NM from `from` along the great circle that starts on `course` (true).
LatLon destination(LatLon from, double course, double distance);
// An angle brought into 0 up to 360, and the signed difference a - b within -180 up to 180.
double normal_degrees(double degrees);
double angle_difference(double a, double b);

}  // namespace aero
