/*
 * Makes a point of the flight plan the active one, either directly or through an intercept point
 * placed in front of it. Opening the edit copies the plan to legs_backup and sets legs_edit_state
 * to 2; state 3 selects the intercept path in activate_direct_to. The crossing found by
 * intersect_courses waits in fmc.lateral until insert_intercept_point turns it into a temporary
 * waypoint, so it has to be worked out before activation. Activation settles the plan and
 * current_point first, and set_active_waypoint then flags the point and passes the plan to the
 * link.
 */
#include "fmc/model/plan/direct_to.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_edit.h"
#include "fmc/model/plan/route_points.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "link/protocol.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

// The search and the insertion share this ident; it is the sole mark by which an earlier intercept
// point is found again and replaced.
constexpr std::string_view kIntcIdent = "*INTC";

// A destination index outside the arrays is pulled back into them, so loops that include this
// index visit at least point 0 and never run past the last slot.
int last_point(const FlightPlanRecord& plan) { return std::clamp<int>(plan.dest_index, 0, kPlanPoints - 1); }

struct Position {
  float lat = 0, lon = 0;
};

// The position of the record a selection-list candidate names; nothing for an entry past the
// list or a record outside its table.
std::optional<Position> candidate_position(const Fmc& fmc, std::int16_t candidate) {
  const NavDatabase& nav = fmc.navdb;
  if (candidate < 0 || candidate >= nav.selection_count || static_cast<std::size_t>(candidate) >= nav.selection_list.size())
    return std::nullopt;
  const SelectionCandidate c = nav.selection_list[static_cast<std::size_t>(candidate)];
  const std::int32_t r = c.record_index;
  // The used count is held against the table's own size as well, so a count larger than the array
  // cannot let an index past its end.
  const auto in = [r](const auto& table, std::int32_t used) {
    return r >= 0 && r < used && static_cast<std::size_t>(r) < std::size(table);
  };
  // Raising a negative index to 0 only keeps the cast in range; `in` tests the original index and
  // turns a negative one away before `at` is used.
  const auto at = static_cast<std::size_t>(std::max(r, 0));
  switch (c.table_kind) {
    case table_kind::kVor:
      if (!in(nav.vors, static_cast<std::int32_t>(nav.vors.size()))) return std::nullopt;
      return Position{nav.vors[at].lat, nav.vors[at].lon};
    case table_kind::kIntersection:
      if (!in(nav.intersections, static_cast<std::int32_t>(nav.intersections.size()))) return std::nullopt;
      return Position{nav.intersections[at].lat, nav.intersections[at].lon};
    case table_kind::kNdb:
      if (!in(nav.ndbs, static_cast<std::int32_t>(nav.ndbs.size()))) return std::nullopt;
      return Position{nav.ndbs[at].lat, nav.ndbs[at].lon};
    // The staged kinds and the lat/lon kind each read one fixed slot of new_points, so the record
    // index plays no part and is not checked.
    case table_kind::kStagedStarPoint:
    case table_kind::kStagedSidPoint: {
      const NewPoint& p = fmc.route.new_points[kProcedureNewPoint];
      return Position{p.latitude, p.longitude};
    }
    case table_kind::kLatLonPoint: {
      const NewPoint& p = fmc.route.new_points[kLatLonNewPoint];
      return Position{p.latitude, p.longitude};
    }
    case table_kind::kNewUserWaypoint:
    case table_kind::kUserWaypoint:
      if (!in(fmc.lateral.user_waypoints, static_cast<std::int32_t>(kUserWaypoints))) return std::nullopt;
      return Position{fmc.lateral.user_waypoints[at].latitude, fmc.lateral.user_waypoints[at].longitude};
    case table_kind::kTempWaypoint:
      if (!in(fmc.route.temp_waypoints, fmc.route.temp_waypoint_count)) return std::nullopt;
      return Position{fmc.route.temp_waypoints[at].latitude, fmc.route.temp_waypoints[at].longitude};
    default: return std::nullopt;
  }
}

// An inverse sine or cosine only of an argument it is defined for.
std::optional<double> checked_arcsin(double x) {
  // The two range tests alone would let NaN through, because both comparisons are false for it.
  if (!std::isfinite(x) || x < -1.0 || x > 1.0) return std::nullopt;
  return arcsin(x);
}
std::optional<double> checked_arccos(double x) {
  if (!std::isfinite(x) || x < -1.0 || x > 1.0) return std::nullopt;
  return arccos(x);
}

// The step of the intersection that needs the initial course from one point to the other:
// arccos of c, or 2 pi less it when the other point lies to the east (longitudes positive west).
std::optional<double> initial_course(double c, double east_test) {
  const auto a = checked_arccos(c);
  if (!a) return std::nullopt;
  // An arccosine covers only 0 to 180 degrees, so the side must come from the sign: an arccosine
  // of 90 degrees stays 90 for a point to the east and becomes 270 for one to the west.
  return east_test < 0 ? *a : kTwoPi - *a;
}

// Room for the intercept point: a free temporary waypoint, and a free point in the plan unless
// an earlier "*INTC" point makes way for it.
bool intercept_has_room(const Fmc& fmc) {
  // The count is also the slot insert_intercept_point writes next, so it must lie between 0 and
  // one below the table size.
  if (fmc.route.temp_waypoint_count < 0 || fmc.route.temp_waypoint_count >= static_cast<std::int32_t>(kTemporaryWaypoints))
    return false;
  return route_has_room(fmc.route.flight_plan) || find_intc_waypoint(fmc) != kNoIntcPoint;
}

// Intercept edit: the earlier intercept point goes, and a new "*INTC" point at the intercept
// goes in directly in front of the target. Returns the new point's index.
std::int16_t insert_intercept_point(Fmc& fmc, std::string_view ident) {
  RouteState& route = fmc.route;
  // Removing the earlier point comes before looking up the target, because the removal can shift
  // it: with the earlier point at 3 and the target at 4, the target ends up at 3.
  const std::int16_t earlier = find_intc_waypoint(fmc);
  if (earlier != kNoIntcPoint) {
    route.insert_position = earlier;
    route.selected_candidate = 0;
    delete_waypoint(fmc, route.selected_candidate, route.insert_position);
    recalc_flight_plan(fmc);
    rebuild_legs_list(fmc);
  }
  // The target moved down when the earlier point stood in front of it.
  route.insert_position = find_waypoint_index(route.flight_plan, ident, ident);

  const auto slot = static_cast<std::size_t>(route.temp_waypoint_count);
  route.temp_waypoints[slot].ident = kIntcIdent;
  route.temp_waypoints[slot].latitude = fmc.lateral.intc_point_lat;
  route.temp_waypoints[slot].longitude = fmc.lateral.intc_point_lon;
  NavDatabase& nav = fmc.navdb;
  if (nav.selection_list.empty()) nav.selection_list.resize(1);
  // The new waypoint is offered as the sole candidate, number 0. The entry takes the count before
  // it is raised below, since that is the slot just filled.
  nav.selection_list[0] = SelectionCandidate{route.temp_waypoint_count, table_kind::kTempWaypoint};
  nav.selection_count = 1;
  route.return_page = fmc.core.pages.page_id;
  ++route.temp_waypoint_count;
  route.selected_candidate = 0;
  insert_waypoint(fmc, route.selected_candidate, route.insert_position, "DIRECT", 0, 0, "N");
  recalc_flight_plan(fmc);
  rebuild_legs_list(fmc);
  return route.insert_position;
}

}  // namespace

std::int16_t find_intc_waypoint(const Fmc& fmc) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  for (int i = 0; i <= last_point(plan); ++i)
    if (plan.ident[static_cast<std::size_t>(i)].trimmed() == kIntcIdent) return static_cast<std::int16_t>(i);
  return kNoIntcPoint;
}

bool open_direct_to_edit(Fmc& fmc, std::string_view ident) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const std::string wanted = runtime::trim(ident);
  int found = -1;
  for (int i = 0; i <= last_point(plan) && found < 0; ++i)
    if (plan.ident[static_cast<std::size_t>(i)].trimmed() == wanted) found = i;
  if (found < 0) return false;

  auto& state = fmc.perf.entry_flags.legs_edit_state;
  // With an edit already open the backup must stay as it is: copying again would overwrite the
  // plan from before the edit with a changed one.
  if (state != 2 && state != 3) {
    state = 2;
    fmc.route.legs_backup = plan;
  }
  if (!fmc.route.legs_list.ident[1].trimmed().empty() && !fmc.lateral.intc_course_entered) {
    const auto at = static_cast<std::size_t>(found);
    fmc.lateral.direct_true_course = plan.course[at];
    // The variation at the point is subtracted from the true course: 90 degrees with a variation
    // of 5 presets 85.
    fmc.lateral.intc_course = plan.course[at] - get_magnetic_variation(fmc.navdb, plan.latitude[at], plan.longitude[at]);
  }
  return true;
}

bool set_direct_course_to_candidate(Fmc& fmc, std::int16_t candidate) {
  const auto to = candidate_position(fmc, candidate);
  if (!to) return false;
  // A valid candidate still answers true when no edit is open; only the presets are left alone.
  if (fmc.perf.entry_flags.legs_edit_state == 0) return true;
  const auto& aircraft = fmc.core.link.sim_state;
  // Called for the course it leaves in navdb.gc_course, which has to be read before another
  // distance call replaces it.
  great_circle_distance(fmc.navdb, aircraft.lat, aircraft.lon, to->lat, to->lon);
  fmc.lateral.direct_true_course = fmc.navdb.gc_course;
  fmc.lateral.intc_course = fmc.lateral.direct_true_course - get_magnetic_variation(fmc.navdb, to->lat, to->lon);
  return true;
}

// Solves the spherical triangle formed by the two points and the crossing. The distance and
// courses between the points give the angles at both, these give the angle at the crossing, and
// from that follows the distance from point 1, which with course1 yields the position. A step
// whose divisor is zero or whose argument is out of range ends the search with no result.
std::optional<CourseCrossing> course_crossing(float lat1, float lon1, float course1, float lat2, float lon2, float course2) {
  // Radians, longitudes positive west.
  const auto phi1 = static_cast<float>(deg_to_rad(lat1)), lambda1 = static_cast<float>(-deg_to_rad(lon1));
  const auto phi2 = static_cast<float>(deg_to_rad(lat2)), lambda2 = static_cast<float>(-deg_to_rad(lon2));
  const double theta13 = deg_to_rad(course1), theta23 = deg_to_rad(course2);
  const double d12 = radian_distance(phi1, lambda1, phi2, lambda2);

  const double below1 = std::sin(d12) * std::cos(phi1), below2 = std::sin(d12) * std::cos(phi2);
  // Both products are divisors in the course formulas; coincident points have a distance of 0 and
  // so no course from one to the other.
  if (below1 == 0 || below2 == 0) return std::nullopt;
  const auto theta12 = initial_course((std::sin(phi2) - std::sin(phi1) * std::cos(d12)) / below1, std::sin(lambda2 - lambda1));
  const auto theta21 = initial_course((std::sin(phi1) - std::sin(phi2) * std::cos(d12)) / below2, std::sin(lambda1 - lambda2));
  if (!theta12 || !theta21) return std::nullopt;

  // Adding half a turn before the modulo and removing it afterwards gives the short signed angle:
  // 350 less 10 is 340, 520 modulo 360 is 160, and 160 less 180 is -20.
  double alpha1 = mod_real(theta13 - *theta12 + kPi, kTwoPi) - kPi;
  double alpha2 = mod_real(*theta21 - theta23 + kPi, kTwoPi) - kPi;
  // Angles of opposite sign mean the courses leave the line between the points on different sides.
  // A product near zero, up to about 3.2e-8, means that a course runs almost along that line.
  if (std::sin(alpha1) * std::sin(alpha2) <= std::sqrt(1e-15)) return std::nullopt;
  alpha1 = std::fabs(alpha1);
  alpha2 = std::fabs(alpha2);

  // For points close together, angles of 45 degrees at both give 0.5 - 0.5, so about 90 degrees at
  // the crossing.
  const auto alpha3 = checked_arccos(std::sin(alpha1) * std::sin(alpha2) * std::cos(d12) - std::cos(alpha1) * std::cos(alpha2));
  if (!alpha3 || std::sin(*alpha3) == 0) return std::nullopt;
  const auto d13 = checked_arcsin(std::sin(d12) * std::sin(alpha2) / std::sin(*alpha3));
  if (!d13) return std::nullopt;
  const auto phi3_wide = checked_arcsin(std::sin(phi1) * std::cos(*d13) + std::cos(phi1) * std::sin(*d13) * std::cos(theta13));
  if (!phi3_wide) return std::nullopt;
  const auto phi3 = static_cast<float>(*phi3_wide);
  if (std::cos(phi3) == 0) return std::nullopt;
  const auto dlambda = checked_arcsin(std::sin(theta13) * std::sin(*d13) / std::cos(phi3));
  if (!dlambda) return std::nullopt;
  // The offset is subtracted because longitudes grow to the west here; the wrap keeps a crossing
  // beyond the 180 degree meridian in range.
  const auto lambda3 = static_cast<float>(mod_real(lambda1 - *dlambda + kPi, kTwoPi) - kPi);

  return CourseCrossing{rad_to_deg(phi3), -rad_to_deg(lambda3)};
}

bool intersect_courses(Fmc& fmc, float lat1, float lon1, float course1, float lat2, float lon2, float course2) {
  const auto crossing = course_crossing(lat1, lon1, course1, lat2, lon2, course2);
  if (!crossing) return false;
  fmc.lateral.intc_point_lat = crossing->lat;
  fmc.lateral.intc_point_lon = crossing->lon;
  return true;
}

bool course_within_3_degrees(Fmc& fmc, float lat1, float lon1, float lat2, float lon2, float heading) {
  float hi = heading + 3;
  if (hi >= 360) hi -= 360;
  float lo = heading - 3;
  if (lo < 0) lo += 360;
  great_circle_distance(fmc.navdb, lat1, lon1, lat2, lon2);
  const float course = fmc.navdb.gc_course;
  // For heading 359 the bounds are 356 and 2. With the lower bound the larger, the window spans
  // north and a course of 1 passes by meeting either bound.
  if (lo < hi) return lo <= course && course <= hi;
  return course >= lo || course <= hi;
}

void set_active_waypoint(Fmc& fmc, std::int16_t index) {
  if (fmc.perf.flight_data.route_status == static_cast<std::int16_t>(RouteStatus::Active)) mark_route_modified(fmc);

  const std::int32_t cur_hold = fmc.core.link.incoming.fltplan.cur_hold;
  // The hold number indexes hold_table, so it is checked against the table's range; when it fails,
  // the hold step is skipped and the point is still made active.
  if (cur_hold != fmlink::kNoHold && fmc.core.link.incoming.change.hold_status != fmlink::hold_none &&
      cur_hold >= 0 && cur_hold < kHoldSlots) {
    fmc.lateral.hold_table[static_cast<std::size_t>(cur_hold)].exit_pending = runtime::kTrue16;
    send(fmc, fmlink::change::hold_status, static_cast<std::int32_t>(fmlink::hold_cancel));
  }

  FlightPlanRecord& plan = fmc.route.flight_plan;
  const int last = last_point(plan);
  const int flagged = index < 1 ? 0 : index;
  // Each flag up to the destination is rewritten, so the former direct-to point loses its flag in
  // the same pass.
  for (int i = 0; i <= last; ++i) plan.to_flag[static_cast<std::size_t>(i)] = i == flagged ? 1 : 0;

  queue(fmc, fmlink::fltplan::all);
  send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
}

bool activate_direct_to(Fmc& fmc, std::string_view ident) {
  const bool intercept = fmc.perf.entry_flags.legs_edit_state == 3;
  // Tested before the first change, since below this the new active point is already stored and
  // sent.
  if (intercept && !intercept_has_room(fmc)) return false;

  RouteState& route = fmc.route;
  FlightPlanRecord& plan = route.flight_plan;
  fmc.lateral.legs_saved_active_point = plan.current_point;
  route.insert_position = find_waypoint_index(plan, ident, ident);
  send(fmc, fmlink::change::current_point, static_cast<std::int32_t>(route.insert_position));
  plan.current_point = route.insert_position;
  fmc.core.cycle.point_set_by_fmc = true;

  if (intercept) {
    const std::int16_t at = insert_intercept_point(fmc, ident);
    // Without an earlier intercept point, a target at 4 hands its index to the new point, so the
    // index already sent still holds. If a removal shifted the target, the new index is sent as
    // well.
    if (plan.current_point != at) {
      plan.current_point = at;
      send(fmc, fmlink::change::current_point, static_cast<std::int32_t>(at));
    }
  }
  set_active_waypoint(fmc, route.insert_position);
  return true;
}

}  // namespace lunavex
