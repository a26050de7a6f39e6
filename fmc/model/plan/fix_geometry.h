#pragma once
// The FIX INFO geometry: the aircraft's radial and distance from the reference fix, the points
// where a radial, a distance circle or the abeam line of the fix meets the route ahead of the
// aircraft, and the removal of a RAD/DIS line.

#include <cstdint>
#include <utility>

namespace lunavex {

struct Fmc;

// What intersect_fix_line_with_route looks for on the route.
enum class FixLineMode : std::int16_t { Radial = 0, Distance = 1, Abeam = 2 };

// The aircraft's magnetic radial (0 to under 360) and great-circle distance from the FIX INFO
// fix, into the record, and the fix marked as computed. Runs with or without a fix (an empty
// record lies at 0, 0). A result that is no number leaves the record as it was.
void update_fix_radial_distance(Fmc& fmc);

// A distance (NM) and course (degrees) from the fix as (x east, y north) in the flat picture.
std::pair<float, float> course_distance_to_xy(float distance, float course);

// The line through (x1, y1) and (x2, y2) cut with the circle of radius r about (xc, yc), in the
// flat picture: 0, 1 or 2 solutions into the working values' plane_hits, and each as the
// position at its course and distance from the FIX INFO fix into circle_hit_lat/lon.
std::int16_t line_circle_intersection(Fmc& fmc, float x1, float x2, float xc, float y1, float y2, float yc, float r);

// The leg from point 1 to point 2 cut with the circle of radius r (NM) about the centre, in a
// flat picture about the centre: 0, 1 or 2 positions into circle_hit_lat/lon.
std::int16_t leg_circle_intersection(Fmc& fmc, float lon1, float lon2, float lon_c, float lat1, float lat2, float lat_c,
                                     float r);

// Where the great circle from point 1 on true course1 meets the one from point 2 on course2,
// into radial_hit_lat/lon; false, with nothing written, when they have no crossing ahead.
bool radial_intersection(Fmc& fmc, float lat1, float lon1, float course1, float lat2, float lon2, float course2);

// True when the position lies on the leg from route point a to route point b: under 0.1 NM
// off its great circle and between its ends along it.
bool point_within_leg_bounds(Fmc& fmc, float lat, float lon, std::int16_t a, std::int16_t b);

// True when the position, on the leg that ends at route point k, is still ahead of the aircraft:
// on a later leg, or on the active leg no farther from the active point than the aircraft is.
bool is_point_ahead_of_aircraft(Fmc& fmc, std::int16_t k, float lat, float lon);

// Searches the legs from the active leg on for the first point on the entered radial or
// distance (line n, 0 to 2) or abeam the fix, and records it with its distance to go, ETA and
// altitude; a line also goes to the gauge module. Without such a point (or an active point)
// "INTERCEPT NOT AVAILABLE" shows and nothing changes.
void intersect_fix_line_with_route(Fmc& fmc, FixLineMode mode, std::int16_t n);

// Removes RAD/DIS line n (0 to 2): the lines behind it move up, the last place is cleared, and
// the gauge module is told.
void remove_fix_line(Fmc& fmc, std::int16_t n);

}  // namespace lunavex
