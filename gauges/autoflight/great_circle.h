#pragma once
// The guidance's great-circle routines: distance and initial course between two points, and the
// point reached along a course, on a sphere with the module's own constants (pi as 3.14159,
// 3437.749674527867 NM per radian). The lateral, hold and vertical guidance share them.

namespace pellwick {

// Degrees to radians and back, and the module's other angle constants.
inline constexpr double kGuidanceDegToRad = 0.017453277777777776;
inline constexpr double kGuidanceRadToDeg = 57.29582790879778;
inline constexpr double kGuidanceNmPerRadian = 3437.749674527867;

struct GreatCircle {
  double distance = 0;  // NM
  float course = 0;     // initial course from the first point to the second, degrees 0..360
};

// Distance and initial course from (lat1, lon1) to (lat2, lon2), degrees. Points closer than
// 0.0002777 degrees in latitude or longitude, or on the equator, still give finite values.
GreatCircle fmgs_great_circle(float lat1, float lon1, float lat2, float lon2);

// The distance alone, the same as fmgs_great_circle's, for the walks along a route.
double fmgs_great_circle_distance(float lat1, float lon1, float lat2, float lon2);

// The latitude reached from latitude lat1 along `course` (degrees) over `distance` NM.
double fmgs_dest_latitude(float lat1, float course, float distance);
// Its longitude, from (lat1, lon1) with the latitude lat2 reached; -180 (exclusive) to 180.
double fmgs_dest_longitude(float lat1, float lon1, float course, float lat2, float distance);

// A position in degrees, north and east positive.
struct GuidancePoint {
  float lat = 0, lon = 0;
};
// The point reached from `from` along `course` over `distance` NM: the latitude first, then the
// longitude from it, both kept as the blocks keep them.
GuidancePoint fmgs_dest_point(GuidancePoint from, double course, double distance);
// Distance and initial course between two such points.
inline GreatCircle fmgs_great_circle(GuidancePoint from, GuidancePoint to) {
  return fmgs_great_circle(from.lat, from.lon, to.lat, to.lon);
}

// An angle in degrees normalised as the guidance does: below 0 gains 360, then above 360 loses
// 360, so 360 itself stays.
double normalise_degrees(double angle);

}  // namespace pellwick
