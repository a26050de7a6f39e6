/*
 * Finds where a radial, a distance circle or the abeam point of a fix meets the route ahead, and
 * stores it with distance, time and altitude. The search walks the legs from the active one on,
 * the mode picks the geometry, and the first accepted point is recorded and announced; otherwise
 * the fix record is put back and a message shown. Helpers hand results over through shared fields:
 * great_circle_distance leaves its course in gc_course, and the crossing functions leave their
 * points in fmc.lateral, so each must be read before the next call replaces it.
 */
#include "fmc/model/plan/fix_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/direct_to.h"
#include "fmc/model/plan/fix_predictions.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "link/protocol.h"

namespace lunavex {

namespace {

// NM per radian of arc: a nautical mile is one minute of arc.
constexpr double kNmPerRadian = 60 * 180 / kPi;
// A point closer than this to a leg's great circle lies on the leg.
constexpr double kOnLegNm = 0.1;
// Slack at the leg's ends for positions rounded to 32-bit floats.
constexpr double kLegEndSlackNm = 0.001;

// Used for positions on the unit sphere and for the normals of great circles.
struct Vec {
  double x, y, z;
};
Vec unit(double lat, double lon) {
  const double p = lat * kPi / 180, l = lon * kPi / 180;
  return {std::cos(p) * std::cos(l), std::cos(p) * std::sin(l), std::sin(p)};
}
double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(const Vec& a) { return std::sqrt(dot(a, a)); }

// Corrects one turn at most: -5 becomes 355, 365 becomes 5. The second test is not an else,
// because a tiny negative angle plus 360 can round to exactly 360 and must then become 0.
float wrap_360(float angle) {
  if (angle < 0) angle += 360;
  if (angle >= 360) angle -= 360;
  return angle;
}

// Checks against the size of the plan arrays, not against the destination.
bool on_plan(int index) { return index >= 0 && index < kPlanPoints; }

// Taken at the fix, not at the aircraft, because radials are counted from the fix.
float fix_variation(Fmc& fmc) {
  const FixInfoRecord& fix = fmc.lateral.fix_info;
  return get_magnetic_variation(fmc.navdb, fix.ref_lat, fix.ref_lon);
}

// The position at the flat picture's (x, y) about a centre: its course and distance from it.
std::pair<float, float> plane_point_position(float centre_lat, float centre_lon, double x, double y) {
  // x points east and y north, so atan2 takes x first: (1, 0) gives course 90, (0, 1) gives 0. The
  // longitude is worked out from the new latitude, so the latitude has to come first.
  const double distance = std::sqrt(x * x + y * y);
  double course = std::atan2(x, y) * 180 / kPi;
  if (course < 0) course += 360;
  const float lat = destination_latitude(centre_lat, course, distance);
  const float lon = destination_longitude(centre_lat, centre_lon, course, lat, distance);
  return {lat, lon};
}

struct RoutePoint {
  float lat = 0, lon = 0;
};

// The index is not checked here; callers keep it inside the plan arrays.
RoutePoint route_point(const FlightPlanRecord& plan, int index) {
  const auto at = static_cast<std::size_t>(index);
  return {plan.latitude[at], plan.longitude[at]};
}

// A point the search found on the leg from route point `leg` to the next.
struct LegHit {
  int leg = 0;
  float lat = 0, lon = 0;
};

// The point has to lie between the ends of the leg and, on the active leg, must not have been
// passed yet.
bool accepted_on_leg(Fmc& fmc, int i, float lat, float lon) {
  return point_within_leg_bounds(fmc, lat, lon, static_cast<std::int16_t>(i), static_cast<std::int16_t>(i + 1)) &&
         is_point_ahead_of_aircraft(fmc, static_cast<std::int16_t>(i + 1), lat, lon);
}

std::optional<LegHit> radial_on_leg(Fmc& fmc, int i) {
  const FixInfoRecord& fix = fmc.lateral.fix_info;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  // The entered radial is magnetic; adding the variation makes it true, for example 350 + 15 wraps
  // to 5.
  const float radial = wrap_360(fmc.lateral.fix_entered_radial + fix_variation(fmc));
  const RoutePoint from = route_point(plan, i);
  // course[i + 1] belongs to the leg that ends at point i + 1, so it is flown from point i.
  if (!radial_intersection(fmc, from.lat, from.lon, plan.course[static_cast<std::size_t>(i + 1)], fix.ref_lat, fix.ref_lon, radial))
    return std::nullopt;
  const float lat = fmc.lateral.radial_hit_lat, lon = fmc.lateral.radial_hit_lon;
  // The crossing on the reciprocal side lies on the radial's great circle, not on the radial.
  if (!point_within_leg_bounds(fmc, lat, lon, static_cast<std::int16_t>(i), static_cast<std::int16_t>(i + 1)) ||
      !course_within_3_degrees(fmc, fix.ref_lat, fix.ref_lon, lat, lon, radial) ||
      !is_point_ahead_of_aircraft(fmc, static_cast<std::int16_t>(i + 1), lat, lon))
    return std::nullopt;
  return LegHit{i, lat, lon};
}

// A leg can cut the circle twice. Of the accepted crossings the one nearer the leg's start wins:
// with cuts at 10 and 30 NM the first is taken, but once the aircraft has passed it on the active
// leg the second is.
std::optional<LegHit> circle_on_leg(Fmc& fmc, int i) {
  const FixInfoRecord& fix = fmc.lateral.fix_info;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const RoutePoint a = route_point(plan, i), b = route_point(plan, i + 1);
  const std::int16_t count =
      leg_circle_intersection(fmc, a.lon, b.lon, fix.ref_lon, a.lat, b.lat, fix.ref_lat, fmc.lateral.fix_entered_distance);
  std::optional<LegHit> best;
  float best_distance = 0;
  bool tie = false;
  // The clamp keeps the index inside the two stored crossings whatever count comes back.
  for (std::size_t s = 0; s < static_cast<std::size_t>(std::clamp<int>(count, 0, 2)); ++s) {
    const float lat = fmc.lateral.circle_hit_lat[s], lon = fmc.lateral.circle_hit_lon[s];
    if (!accepted_on_leg(fmc, i, lat, lon)) continue;
    const float from_start = great_circle_distance(fmc.navdb, a.lat, a.lon, lat, lon);
    if (!best || from_start < best_distance) {
      best = LegHit{i, lat, lon};
      best_distance = from_start;
      // A nearer crossing makes an earlier tie meaningless.
      tie = false;
    } else if (from_start == best_distance) {
      tie = true;
    }
  }
  // Two crossings exactly as far from the leg's start: the leg gives no point.
  if (tie) return std::nullopt;
  return best;
}

// Abeam is where a line from the fix at right angles to the leg's course meets the leg. Both
// directions are tried because the fix may lie on either side.
std::optional<LegHit> abeam_on_leg(Fmc& fmc, int i) {
  const FixInfoRecord& fix = fmc.lateral.fix_info;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const RoutePoint from = route_point(plan, i);
  const float course = plan.course[static_cast<std::size_t>(i + 1)];
  std::optional<LegHit> nearest;
  float nearest_distance = 0;
  // The c2 side first: on equal distances it is the one taken.
  for (const float side : {wrap_360(course - 90), wrap_360(course + 90)}) {
    if (!radial_intersection(fmc, from.lat, from.lon, course, fix.ref_lat, fix.ref_lon, side)) continue;
    // Copied at once, since the second direction writes to the same two fields.
    const float lat = fmc.lateral.radial_hit_lat, lon = fmc.lateral.radial_hit_lon;
    const float distance = great_circle_distance(fmc.navdb, fix.ref_lat, fix.ref_lon, lat, lon);
    if (!nearest || distance < nearest_distance) {
      nearest = LegHit{i, lat, lon};
      nearest_distance = distance;
    }
  }
  // Just the nearer crossing is tested; if it is off the leg, the farther one is not tried in its
  // place.
  if (!nearest || !accepted_on_leg(fmc, i, nearest->lat, nearest->lon)) return std::nullopt;
  return nearest;
}

// The first point on the legs from the active leg on, or nothing.
std::optional<LegHit> search_route(Fmc& fmc, FixLineMode mode) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const int cp = plan.current_point;
  if (cp < 1) return std::nullopt;  // no active leg
  // Each leg reads point i + 1, so the last index is held to both the destination and the end of
  // the arrays.
  const int last = std::min<int>(plan.dest_index, kPlanPoints - 1);
  // Leg i runs from point i to i + 1, so the active leg is cp - 1. With the active point 3 and the
  // destination 6, legs 2 to 5 are searched.
  for (int i = cp - 1; i <= last - 1; ++i) {
    std::optional<LegHit> hit;
    switch (mode) {
      case FixLineMode::Radial: hit = radial_on_leg(fmc, i); break;
      case FixLineMode::Distance: hit = circle_on_leg(fmc, i); break;
      case FixLineMode::Abeam: hit = abeam_on_leg(fmc, i); break;
    }
    // A position that is no number counts as no hit, and the search goes on to the next leg.
    if (hit && std::isfinite(hit->lat) && std::isfinite(hit->lon)) return hit;
  }
  return std::nullopt;
}

// Distance to go along the route from the aircraft to a point on the leg from route point i.
float distance_to_go(Fmc& fmc, const LegHit& hit) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const auto& aircraft = fmc.core.link.sim_state;
  const int cp = plan.current_point;
  // On the active leg the aircraft is already past the start, so the distance is measured straight
  // from it.
  if (hit.leg == cp - 1) return great_circle_distance(fmc.navdb, aircraft.lat, aircraft.lon, hit.lat, hit.lon);
  const RoutePoint active = route_point(plan, cp), start = route_point(plan, hit.leg);
  const double to_active = great_circle_distance(fmc.navdb, aircraft.lat, aircraft.lon, active.lat, active.lon);
  const double on_leg = great_circle_distance(fmc.navdb, start.lat, start.lon, hit.lat, hit.lon);
  // The middle part is the route between the active point and the start of the leg. With 12 NM to
  // the active point, cumulative distances of 100 there and 180 at the leg's start, and 5 NM on
  // the leg, the result is 12 + 80 + 5 = 97.
  return static_cast<float>(to_active + (double(plan.cum_distance[static_cast<std::size_t>(hit.leg)]) -
                                         plan.cum_distance[static_cast<std::size_t>(cp)]) + on_leg);
}

// Line n takes the point: position, distance and course from the fix, distance to go, ETA,
// altitude and the values the gauge module draws. False when a value comes out as no number.
bool record_line(Fmc& fmc, FixLineMode mode, std::int16_t n, const LegHit& hit, float dtg) {
  // Writes straight into the live record; after a false result the caller has to put the old
  // record back.
  FixInfoRecord& fix = fmc.lateral.fix_info;
  const auto k = static_cast<std::size_t>(n);
  fix.line_lat[k] = hit.lat;
  fix.line_lon[k] = hit.lon;
  fix.line_distance[k] = great_circle_distance(fmc.navdb, fix.ref_lat, fix.ref_lon, hit.lat, hit.lon);
  // Must directly follow the distance call above, which leaves the course from the fix to the
  // point in gc_course.
  const float true_course = wrap_360(fmc.navdb.gc_course);
  fix.line_dtg[k] = dtg;
  fix.line_leg_index[k] = static_cast<std::int16_t>(hit.leg);
  // A radial line keeps the entered radial as typed, free of rounding; a distance line gets its
  // radial from the point. Each kind exports its own value and marks the other as absent.
  if (mode == FixLineMode::Radial) {
    fix.line_radial[k] = fmc.lateral.fix_entered_radial;
    fix.export_radial[k] = true_course;
    fix.export_distance[k] = fmlink::kNoFixLine;
  } else {
    fix.line_radial[k] = wrap_360(true_course - fix_variation(fmc));
    fix.export_radial[k] = fmlink::kNoFixLine;
    fix.export_distance[k] = fmc.lateral.fix_entered_distance;
  }
  fix.line_eta[k] = fix_line_eta(fmc, n);
  fix.line_alt[k] = fix_line_altitude(fmc, static_cast<std::int16_t>(hit.leg), static_cast<std::int16_t>(hit.leg + 1), n);
  fix.line_count = std::max<std::int16_t>(fix.line_count, static_cast<std::int16_t>(n + 1));
  for (const float v : {fix.line_lat[k], fix.line_lon[k], fix.line_distance[k], fix.line_radial[k], fix.line_dtg[k],
                        fix.line_eta[k], fix.line_alt[k], fix.export_radial[k], fix.export_distance[k]})
    if (!std::isfinite(v)) return false;
  return true;
}

// The abeam point has a single place of its own, so fixed selectors stand in for the line number
// in the time and altitude calls, and nothing is exported for drawing.
bool record_abeam(Fmc& fmc, const LegHit& hit, float dtg) {
  FixInfoRecord& fix = fmc.lateral.fix_info;
  fix.abeam_lat = hit.lat;
  fix.abeam_lon = hit.lon;
  fix.abeam_distance = great_circle_distance(fmc.navdb, fix.ref_lat, fix.ref_lon, hit.lat, hit.lon);
  // The inner wrap brings the raw course into range, the outer one corrects the step across north
  // that taking off the variation can cause.
  fix.abeam_radial = wrap_360(wrap_360(fmc.navdb.gc_course) - fix_variation(fmc));
  fix.abeam_dtg = dtg;
  fix.abeam_eta = fix_line_eta(fmc, kAbeamEta);
  fix.abeam_alt = fix_line_altitude(fmc, static_cast<std::int16_t>(hit.leg), static_cast<std::int16_t>(hit.leg + 1), kAbeamAltitude);
  fix.abeam_set = runtime::kTrue16;
  for (const float v : {fix.abeam_lat, fix.abeam_lon, fix.abeam_distance, fix.abeam_radial, fix.abeam_dtg, fix.abeam_eta, fix.abeam_alt})
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

void update_fix_radial_distance(Fmc& fmc) {
  FixInfoRecord& fix = fmc.lateral.fix_info;
  const auto& aircraft = fmc.core.link.sim_state;
  const float distance = great_circle_distance(fmc.navdb, fix.ref_lat, fix.ref_lon, aircraft.lat, aircraft.lon);
  const float radial = wrap_360(fmc.navdb.gc_course - fix_variation(fmc));
  // On a value that is no number the last good radial and distance stay, and the flag is not
  // touched.
  if (!std::isfinite(distance) || !std::isfinite(radial)) return;
  fix.aircraft_radial = radial;
  fix.aircraft_distance = distance;
  fmc.lateral.fix_info_set = true;
}

// Course runs clockwise from north, so sine gives x (east) and cosine y (north): 10 NM on course
// 90 is (10, 0).
std::pair<float, float> course_distance_to_xy(float distance, float course) {
  const double c = deg_to_rad(course);
  return {static_cast<float>(distance * std::sin(c)), static_cast<float>(distance * std::cos(c))};
}

// Puts the line into the circle's equation and solves the quadratic for t. From (-10, 0) to (10,
// 0) with radius 5 around the origin: a = 400, b = -400, c = 75, so t is 0.75 and 0.25 and x is 5
// and -5. t is not held to 0 to 1, so crossings beyond the two points come out as well and callers
// must test them against the leg.
std::int16_t line_circle_intersection(Fmc& fmc, float x1, float x2, float xc, float y1, float y2, float yc, float r) {
  // The line as (x1, y1) + t (dx, dy): any direction, north-south legs included.
  const double dx = double(x2) - x1, dy = double(y2) - y1;
  const double ox = double(x1) - xc, oy = double(y1) - yc;
  const double a = dx * dx + dy * dy;
  // Two equal points have no direction, and a is the divisor below.
  if (a == 0) return 0;
  const double b = 2 * (dx * ox + dy * oy);
  const double c = ox * ox + oy * oy - double(r) * r;
  const double disc = b * b - 4 * a * c;
  // Written as a negation so that a discriminant that is no number is turned away along with a
  // negative one.
  if (!(disc >= 0)) return 0;
  const std::int16_t count = disc == 0 ? 1 : 2;
  const double root = std::sqrt(disc);
  const std::array<double, 2> t = {(-b + root) / (2 * a), (-b - root) / (2 * a)};
  auto& lateral = fmc.lateral;
  const FixInfoRecord& fix = lateral.fix_info;
  for (std::size_t s = 0; s < static_cast<std::size_t>(count); ++s) {
    const double x = x1 + t[s] * dx, y = y1 + t[s] * dy;
    lateral.plane_hits[2 * s] = static_cast<float>(x);
    lateral.plane_hits[2 * s + 1] = static_cast<float>(y);
    // Reads x and y as distances from the fix, which fits a circle centred on the origin of the
    // plane.
    const auto [lat, lon] = plane_point_position(fix.ref_lat, fix.ref_lon, x, y);
    lateral.circle_hit_lat[s] = lat;
    lateral.circle_hit_lon[s] = lon;
  }
  return count;
}

// Lays the leg out flat around the centre, each end placed by its distance and course from there,
// and cuts it with the circle at the origin.
std::int16_t leg_circle_intersection(Fmc& fmc, float lon1, float lon2, float lon_c, float lat1, float lat2, float lat_c,
                                     float r) {
  const float d1 = great_circle_distance(fmc.navdb, lat_c, lon_c, lat1, lon1);
  // Uses the course of the call just above; the call for the second end replaces it.
  const auto [x1, y1] = course_distance_to_xy(d1, fmc.navdb.gc_course);
  const float d2 = great_circle_distance(fmc.navdb, lat_c, lon_c, lat2, lon2);
  const auto [x2, y2] = course_distance_to_xy(d2, fmc.navdb.gc_course);
  const std::int16_t count = line_circle_intersection(fmc, x1, x2, 0, y1, y2, 0, r);
  auto& lateral = fmc.lateral;
  for (std::size_t s = 0; s < static_cast<std::size_t>(count); ++s) {
    // Converted again around the given centre, so the result does not depend on the stored fix
    // position.
    const auto [lat, lon] = plane_point_position(lat_c, lon_c, lateral.plane_hits[2 * s], lateral.plane_hits[2 * s + 1]);
    lateral.circle_hit_lat[s] = lat;
    lateral.circle_hit_lon[s] = lon;
  }
  return count;
}

bool radial_intersection(Fmc& fmc, float lat1, float lon1, float course1, float lat2, float lon2, float course2) {
  const auto crossing = course_crossing(lat1, lon1, course1, lat2, lon2, course2);
  // Without a crossing the two hit fields keep their earlier values, so callers must look at the
  // result before reading them.
  if (!crossing) return false;
  fmc.lateral.radial_hit_lat = crossing->lat;
  fmc.lateral.radial_hit_lon = crossing->lon;
  return true;
}

// Two tests on the sphere: how far the point lies off the leg's great circle, and how far along
// it, both in NM.
bool point_within_leg_bounds(Fmc& fmc, float lat, float lon, std::int16_t a, std::int16_t b) {
  if (!on_plan(a) || !on_plan(b)) return false;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const RoutePoint pa = route_point(plan, a), pb = route_point(plan, b);
  const Vec start = unit(pa.lat, pa.lon), end = unit(pb.lat, pb.lon), p = unit(lat, lon);
  const Vec normal = cross(start, end);
  // The length of this cross product is the sine of the leg's angle, so near zero the ends
  // coincide and there is no circle to measure against.
  const double normal_length = length(normal);
  if (normal_length < 1e-12) {
    // A leg without length holds only its own point.
    return std::acos(std::clamp(dot(start, p), -1.0, 1.0)) * kNmPerRadian < kOnLegNm;
  }
  const Vec n = {normal.x / normal_length, normal.y / normal_length, normal.z / normal_length};
  const double off_track = std::asin(std::clamp(dot(p, n), -1.0, 1.0)) * kNmPerRadian;
  // The negated form also refuses a distance that is no number.
  if (!(std::fabs(off_track) < kOnLegNm)) return false;
  // Along the leg from its start, measured on the great circle.
  const double along = std::atan2(dot(cross(start, p), n), dot(start, p)) * kNmPerRadian;
  const double leg = std::atan2(normal_length, dot(start, end)) * kNmPerRadian;
  return along >= -kLegEndSlackNm && along <= leg + kLegEndSlackNm;
}

// k is the end point of the leg that holds the position. Legs after the active one are ahead, legs
// before it are flown, and just the active leg needs distances.
bool is_point_ahead_of_aircraft(Fmc& fmc, std::int16_t k, float lat, float lon) {
  const int cp = fmc.route.flight_plan.current_point;
  if (k > cp) return true;
  if (k < cp || !on_plan(cp)) return false;
  const RoutePoint active = route_point(fmc.route.flight_plan, cp);
  const auto& aircraft = fmc.core.link.sim_state;
  const float aircraft_to_go = great_circle_distance(fmc.navdb, aircraft.lat, aircraft.lon, active.lat, active.lon);
  const float point_to_go = great_circle_distance(fmc.navdb, lat, lon, active.lat, active.lon);
  // Both distances run to the active point: with the aircraft 20 NM out, a position 15 NM out is
  // ahead and one 25 NM out is behind. Equal distances count as ahead.
  return aircraft_to_go >= point_to_go;
}

// Works as all or nothing: either the whole line or abeam point is stored and announced, or the
// fix record is as before and nothing is sent.
void intersect_fix_line_with_route(Fmc& fmc, FixLineMode mode, std::int16_t n) {
  const bool line = mode == FixLineMode::Radial || mode == FixLineMode::Distance;
  // The line number must be 0 to 2 for radial and distance lines; the abeam mode does not use it.
  const auto hit = (line && (n < 0 || n > 2)) ? std::nullopt : search_route(fmc, mode);
  FixInfoRecord& fix = fmc.lateral.fix_info;
  // Taken after the search and before recording, because the record functions can fail with half
  // their values written.
  const FixInfoRecord before = fix;
  const bool recorded = hit && (line ? record_line(fmc, mode, n, *hit, distance_to_go(fmc, *hit))
                                     : record_abeam(fmc, *hit, distance_to_go(fmc, *hit)));
  if (!recorded) {
    fix = before;
    reject(fmc, FmcMessage::InterceptNotAvailable);
    return;
  }
  // The fix data is queued before the change notice. An abeam point has no drawn values, so it
  // sends the notice alone.
  if (line) queue(fmc, fmlink::fltplan::fix_info);
  send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
  fmc.core.pages.scratchpad.clear();
}

void remove_fix_line(Fmc& fmc, std::int16_t n) {
  if (n < 0 || n > 2) return;
  FixInfoRecord& fix = fmc.lateral.fix_info;
  // Goes upward so that each line is copied before it is overwritten.
  for (std::size_t k = static_cast<std::size_t>(n) + 1; k <= 2; ++k) {
    fix.line_radial[k - 1] = fix.line_radial[k];
    fix.line_distance[k - 1] = fix.line_distance[k];
    fix.line_eta[k - 1] = fix.line_eta[k];
    fix.line_dtg[k - 1] = fix.line_dtg[k];
    fix.line_alt[k - 1] = fix.line_alt[k];
    fix.line_lat[k - 1] = fix.line_lat[k];
    fix.line_lon[k - 1] = fix.line_lon[k];
    fix.export_radial[k - 1] = fix.export_radial[k];
    fix.export_distance[k - 1] = fix.export_distance[k];
  }
  fix.line_radial[2] = fix.line_distance[2] = fix.line_eta[2] = fix.line_dtg[2] = fix.line_alt[2] = 0;
  fix.line_lat[2] = fix.line_lon[2] = 0;
  // Zero would be a real radial, so the marker for no line is used here.
  fix.export_radial[2] = fix.export_distance[2] = fmlink::kNoFixLine;
  if (fix.line_count >= n + 1) --fix.line_count;
  queue(fmc, fmlink::fltplan::fix_info);
  send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
}

}  // namespace lunavex
