#include "fmc/model/plan/procedure_points.h"

#include <algorithm>
#include <string>

#include "fmc/fmc.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_edit.h"
#include "fmc/navdb/arrival_runway.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/procedures.h"
#include "fmc/navdb/search.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

using runtime::FixedText;

// What one side's insertion differs in: the staged kind that makes the point's type, and the
// type word the staged fix carries.
struct ProcedureKind {
  std::int16_t staged_kind;
  const char* type;
};
constexpr ProcedureKind kSid{table_kind::kStagedSidPoint, "SID"};
constexpr ProcedureKind kStar{table_kind::kStagedStarPoint, "STR"};

int leg_count(const ProcedureLists& lists) {
  return std::clamp<int>(lists.leg_count, 0, static_cast<int>(lists.segment.size()));
}

// "NAME.TRANS", as wide as a VIA field.
FixedText<12> procedure_label(const FixedText<28>& name, const FixedText<5>& transition) {
  return FixedText<12>(name.trimmed() + "." + transition.trimmed());
}

// The position of a database candidate; false for a kind that has none here.
bool candidate_position(const NavDatabase& nav, const SelectionCandidate& c, float& lat, float& lon) {
  const auto at = static_cast<std::size_t>(c.record_index);
  const auto fits = [&](const auto& table) { return c.record_index >= 0 && at < table.size(); };
  switch (c.table_kind) {
    case table_kind::kVor:
      if (!fits(nav.vors)) return false;
      lat = nav.vors[at].lat, lon = nav.vors[at].lon;
      return true;
    case table_kind::kNdb:
      if (!fits(nav.ndbs)) return false;
      lat = nav.ndbs[at].lat, lon = nav.ndbs[at].lon;
      return true;
    case table_kind::kIntersection:
      if (!fits(nav.intersections)) return false;
      lat = nav.intersections[at].lat, lon = nav.intersections[at].lon;
      return true;
    default: return false;
  }
}

// Among several candidates of the leg's ident: one at the leg's very position at once, else
// the nearest (the earlier one on equal distances).
SelectionCandidate choose_candidate(NavDatabase& nav, const ProcedureSegment& leg) {
  const int count = std::min<int>(nav.selection_count, static_cast<int>(nav.selection_list.size()));
  SelectionCandidate best = nav.selection_list[0];
  float best_distance = 9999;
  for (int i = 0; i < count; ++i) {
    const SelectionCandidate c = nav.selection_list[static_cast<std::size_t>(i)];
    float lat = 0, lon = 0;
    if (!candidate_position(nav, c, lat, lon)) continue;
    if (lat == leg.lat && lon == leg.lon) return c;
    const float distance = great_circle_distance(nav, leg.lat, leg.lon, lat, lon);
    if (distance < best_distance) {
      best_distance = distance;
      best = c;
    }
  }
  return best;
}

// The frequency a taken candidate gives the point: a station's own, "000.00" for any fix.
FixedText<6> candidate_frequency(const NavDatabase& nav, const SelectionCandidate& c) {
  const auto at = static_cast<std::size_t>(c.record_index);
  if (c.table_kind == table_kind::kVor && c.record_index >= 0 && at < nav.vors.size()) return nav.vors[at].frequency;
  if (c.table_kind == table_kind::kNdb && c.record_index >= 0 && at < nav.ndbs.size()) return nav.ndbs[at].frequency;
  return FixedText<6>("000.00");
}

// Keeps a fix that no table knows for later look-ups, while the table has room.
void record_temporary_waypoint(Fmc& fmc, const ProcedureSegment& leg) {
  RouteState& route = fmc.route;
  if (route.temp_waypoint_count < 0 || route.temp_waypoint_count >= static_cast<std::int32_t>(kTemporaryWaypoints)) return;
  TemporaryWaypoint& entry = route.temp_waypoints[static_cast<std::size_t>(route.temp_waypoint_count++)];
  entry.ident = leg.ident.view();
  entry.latitude = leg.lat;
  entry.longitude = leg.lon;
}

// Looks the leg up and stages it in the procedure NewPoint with its own ident and position;
// entry 0 of the selection list then names the staged fix. Every leg is staged, also one that
// only the temporary or user waypoints know, so its point carries the procedure's type and
// the procedure's removal finds it. False for a blank ident: the leg is left out.
bool resolve_fix(Fmc& fmc, const ProcedureSegment& leg, ProcedureKind kind) {
  NavDatabase& nav = fmc.navdb;
  nav.selection_count = 0;
  find_ident_in_databases(nav, leg.ident.view(), fmc.route.temp_waypoints, fmc.route.temp_waypoint_count,
                          fmc.lateral.user_waypoints, fmc.lateral.user_waypoint_count);
  if (nav.selection_count < 0) return false;

  SelectionCandidate taken{0, kind.staged_kind};
  FixedText<6> frequency("000.00");
  if (nav.selection_count == 0 || nav.selection_list.empty()) {
    record_temporary_waypoint(fmc, leg);
    nav.selection_list.assign(1, taken);
  } else {
    taken = nav.selection_count == 1 ? nav.selection_list[0] : choose_candidate(nav, leg);
    frequency = candidate_frequency(nav, taken);
  }
  nav.selection_list[0] = {taken.record_index, kind.staged_kind};
  nav.selection_count = static_cast<std::int32_t>(nav.selection_list.size());

  NewPoint& staged = fmc.route.new_points[kProcedureNewPoint];
  staged.ident = leg.ident.view();
  staged.latitude = leg.lat;
  staged.longitude = leg.lon;
  staged.frequency = frequency;
  staged.type = kind.type;
  return true;
}

struct ConstraintEntry {
  std::string letter;
  std::int32_t altitude1 = 0, altitude2 = 0;
};

// The leg's code as the route's constraint: "M " keeps its two altitudes lower first.
ConstraintEntry map_constraint(const ProcedureSegment& leg) {
  const std::string_view code = leg.constraint.view();
  if (code == "A " || code == "B " || code == "T ") return {std::string(code.substr(0, 1)), leg.alt1, 0};
  if (code == "M ") return {"M", std::min(leg.alt1, leg.alt2), std::max(leg.alt1, leg.alt2)};
  return {"N", 0, 0};
}

// Inserts the staged leg at `position` with the procedure's label; the page does not change.
void insert_leg(Fmc& fmc, const ProcedureSegment& leg, int position, const FixedText<12>& label) {
  RouteState& route = fmc.route;
  route.selected_candidate = 0;
  route.insert_position = static_cast<std::int16_t>(position);
  route.return_page = fmc.core.pages.page_id;
  const ConstraintEntry c = map_constraint(leg);
  insert_waypoint(fmc, 0, route.insert_position, label.view(), c.altitude1, c.altitude2, c.letter);
}

bool is_blank(const ProcedureSegment& leg) { return leg.ident.trimmed().empty(); }

// Deletes every point whose type is `type`, from the destination down.
void remove_points_of_type(Fmc& fmc, std::string_view type) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  for (int i = std::min<int>(plan.dest_index, kPlanPoints - 1); i >= 0; --i)
    if (plan.type[static_cast<std::size_t>(i)].view() == type) delete_waypoint(fmc, fmc.route.selected_candidate, static_cast<std::int16_t>(i));
}

}  // namespace

std::int16_t find_runway_point_index(const Fmc& fmc) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const int last = std::min<int>(plan.dest_index, kPlanPoints - 1);
  for (int i = 0; i <= last; ++i)
    if (plan.type[static_cast<std::size_t>(i)].view() == "RWY") return static_cast<std::int16_t>(i);
  return plan.dest_index;
}

bool insert_sid_waypoints(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const ProcedureLists& sids = fmc.navdb.sids;
  const int legs = leg_count(sids);
  const auto points = std::count_if(sids.segment.begin(), sids.segment.begin() + legs, [](const auto& l) { return !is_blank(l); });
  if (!route_has_room(plan, static_cast<int>(points))) return false;

  fmc.navdb.selection_list.clear();
  fmc.navdb.selection_count = 0;
  const FixedText<12> label = procedure_label(fmc.perf.flight_data.sid_name, fmc.perf.flight_data.sid_trans);
  plan.via[0] = label;
  for (int k = legs - 1; k >= 0; --k) {
    const ProcedureSegment& leg = sids.segment[static_cast<std::size_t>(k)];
    if (!resolve_fix(fmc, leg, kSid)) continue;
    insert_leg(fmc, leg, 1, label);
  }
  // The SID ends where the route goes on by another way: that point's predecessor goes DIRECT.
  const std::string joined = label.trimmed();
  for (int i = 1; i <= std::min<int>(plan.dest_index, kPlanPoints - 1); ++i)
    if (plan.via[static_cast<std::size_t>(i)].trimmed() != joined) {
      plan.via[static_cast<std::size_t>(i - 1)] = "DIRECT";
      break;
    }
  return true;
}

bool insert_star_waypoints(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const ProcedureLists& stars = fmc.navdb.stars;
  const int legs = leg_count(stars);
  const std::string destination = plan.dest.ident.trimmed();
  const auto names_destination = [&](const ProcedureSegment& leg) { return leg.ident.trimmed() == destination; };
  const auto points = std::count_if(stars.segment.begin(), stars.segment.begin() + legs,
                                    [&](const auto& l) { return !is_blank(l) && !names_destination(l); });
  if (!route_has_room(plan, static_cast<int>(points))) return false;

  fmc.navdb.selection_list.clear();
  fmc.navdb.selection_count = 0;
  const FixedText<12> label = procedure_label(fmc.perf.flight_data.star_name, fmc.perf.flight_data.star_trans);
  for (int k = 0; k < legs; ++k) {
    const ProcedureSegment& leg = stars.segment[static_cast<std::size_t>(k)];
    if (names_destination(leg) || !resolve_fix(fmc, leg, kStar)) continue;
    const int position = find_runway_point_index(fmc);
    rebuild_legs_list(fmc);
    insert_leg(fmc, leg, position, label);
  }
  if (plan.dest_index >= 1) plan.via[static_cast<std::size_t>(plan.dest_index - 1)] = "DIRECT";
  return true;
}

void remove_sid_waypoints(Fmc& fmc) { remove_points_of_type(fmc, "SID"); }
void remove_star_waypoints(Fmc& fmc) { remove_points_of_type(fmc, "STR"); }

std::string plan_airport_ident(const PlanAirport& airport) {
  std::string ident = airport.ident.str();
  for (char& ch : ident)
    if (ch == '\0') ch = ' ';
  return ident;
}

ProcedureSide procedure_side(const Fmc& fmc, bool departure) {
  const auto& airport = departure ? fmc.route.flight_plan.origin : fmc.route.flight_plan.dest;
  const auto& data = fmc.perf.flight_data;
  ProcedureSide side;
  side.airport = runtime::trim(plan_airport_ident(airport));
  side.runway_position = airport.runway_position;
  side.full_runway_count = airport.runway_count;
  // A chosen runway that its list no longer holds narrows nothing.
  const auto& runways = departure ? fmc.navdb.departure_runways : fmc.navdb.arrival_runways;
  const std::string ident = departure ? data.dep_rwy.trimmed() : data.arr_rwy.trimmed();
  side.runway_selected = (departure ? data.dep_rwy_state : data.arr_rwy_state) != 0 &&
                         listed_runway_index(runways, airport.runways_listed, ident) >= 0;
  if (side.runway_selected) side.runway_ident = ident;
  side.selected_procedure = departure ? data.sid_name.trimmed() : data.star_name.trimmed();
  side.selected_index = departure ? data.sid_index : data.star_index;
  return side;
}

}  // namespace lunavex
