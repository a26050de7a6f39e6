#include "fmc/model/plan/route_edit.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/hold_table.h"
#include "fmc/model/plan/profile.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/navdb/geodesy.h"

namespace lunavex {

namespace {

using runtime::FixedText;

constexpr std::int16_t kSpeedConstraintMark = 1000;  // a point's speed above it is an entered one

}  // namespace

void move_route_point(Fmc& fmc, int from, int to) {
  FlightPlanRecord& p = fmc.route.flight_plan;
  const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
  p.ident[t] = p.ident[f];
  p.name[t] = p.name[f];
  p.latitude[t] = p.latitude[f];
  p.longitude[t] = p.longitude[f];
  p.type[t] = p.type[f];
  p.frequency[t] = localised_frequency(fmc, p.frequency[f]);
  p.via[t] = p.via[f];
  p.altitude1[t] = p.altitude1[f];
  p.altitude2[t] = p.altitude2[f];
  p.constraint[t] = p.constraint[f];
  p.course[t] = p.course[f];
  p.leg_distance[t] = p.leg_distance[f];
  p.elapsed_time[t] = p.elapsed_time[f];
  p.cum_distance[t] = p.cum_distance[f];
  p.speed[t] = p.speed[f];
  p.connected[t] = p.connected[f];
  p.eta[t] = p.eta[f];
  p.wind_speed[t] = p.wind_speed[f];
  p.wind_direction[t] = p.wind_direction[f];
}

namespace {

int hold_count(const Fmc& fmc) { return std::clamp<int>(fmc.lateral.hold_count, 0, kHoldSlots); }

void note_hold_exists(Fmc& fmc) { fmc.perf.entry_flags.hold_exists = runtime::to_bool16(hold_count(fmc) > 0); }

bool route_active(const Fmc& fmc) { return fmc.perf.flight_data.route_status == static_cast<std::int16_t>(RouteStatus::Active); }

}  // namespace

void mark_route_modified(Fmc& fmc) {
  fmc.route.activation_pending = false;
  fmc.perf.flight_data.route_status = static_cast<std::int16_t>(RouteStatus::Modified);
  send(fmc, fmlink::change::route_status, static_cast<std::int32_t>(RouteStatus::Modified));
}

namespace {

bool is_special_ident(const FixedText<7>& ident) {
  const std::string t = ident.trimmed();
  return t == "*PPOS" || t == "*INTC";
}

// The first row of the LEGS list (as last built) that a discontinuity follows.
std::optional<int> first_disconnected_row(const Fmc& fmc) {
  const LegsList& legs = fmc.route.legs_list;
  const int last = std::min<int>(legs.last_row, kLegsRows - 1);
  for (int r = 0; r <= last; ++r)
    if (!runtime::from_bool16(legs.connected[static_cast<std::size_t>(r)])) return r;
  return std::nullopt;
}

void refresh_profile(Fmc& fmc) {
  if (!runtime::from_bool16(fmc.perf.entry_flags.crz_altitude_entered)) return;
  fmc.route.highest_floor = 0;
  fmc.route.lowest_ceiling = 99999;
  recalc_profile(fmc);
}

// What an insertion puts in: a point of a database table, a staged point or a listed fix.
struct NewPointFields {
  std::string ident, name;
  float latitude = 0, longitude = 0;
  std::string type;
  FixedText<6> frequency{"000.00"};
};

template <class Table>
bool in_table(const Table& table, std::int32_t record) {
  return record >= 0 && static_cast<std::size_t>(record) < std::size(table);
}

template <class Fix>
NewPointFields listed_fix(const Fix& fix, const char* type) {
  return {fix.ident.trimmed(), fix.ident.trimmed(), fix.latitude, fix.longitude, type};
}

NewPointFields navaid(const NavaidRecord& n, const char* type) {
  return {n.ident.trimmed(), n.name.trimmed(), n.lat, n.lon, type, n.frequency};
}

NewPointFields staged(const NewPoint& p, const char* type, const FixedText<6>& frequency) {
  return {p.ident.trimmed(), p.ident.trimmed(), float(p.latitude), float(p.longitude), type, frequency};
}

// The fields of the selection-list entry `candidate`. Nothing for an entry or record that does
// not exist; an empty type for a kind no table has (the point then keeps what it holds).
std::optional<NewPointFields> candidate_fields(const Fmc& fmc, std::int16_t candidate) {
  const NavDatabase& nav = fmc.navdb;
  if (candidate < 0 || candidate >= nav.selection_count || static_cast<std::size_t>(candidate) >= nav.selection_list.size())
    return std::nullopt;
  const SelectionCandidate c = nav.selection_list[static_cast<std::size_t>(candidate)];
  const std::int32_t r = c.record_index;
  const auto at = static_cast<std::size_t>(std::max(r, 0));
  const NewPoint& procedure_fix = fmc.route.new_points[kProcedureNewPoint];
  switch (c.table_kind) {
    case table_kind::kVor:
      if (!in_table(nav.vors, r)) return std::nullopt;
      return navaid(nav.vors[at], "VOR");
    case table_kind::kIntersection: {
      if (!in_table(nav.intersections, r)) return std::nullopt;
      const IntersectionRecord& fix = nav.intersections[at];
      return NewPointFields{fix.ident.trimmed(), fix.ident.trimmed(), fix.lat, fix.lon, "ISC"};
    }
    case table_kind::kNdb:
      if (!in_table(nav.ndbs, r)) return std::nullopt;
      return navaid(nav.ndbs[at], "NDB");
    case table_kind::kStagedStarPoint: return staged(procedure_fix, "STR", procedure_fix.frequency);
    case table_kind::kStagedSidPoint: return staged(procedure_fix, "SID", procedure_fix.frequency);
    case table_kind::kLatLonPoint:
      return staged(fmc.route.new_points[kLatLonNewPoint], "LLN", FixedText<6>("000.00"));
    case table_kind::kNewUserWaypoint:
    case table_kind::kUserWaypoint:
      if (r < 1 || r > fmc.lateral.user_waypoint_count || !in_table(fmc.lateral.user_waypoints, r)) return std::nullopt;
      return listed_fix(fmc.lateral.user_waypoints[at], "ISC");
    case table_kind::kTempWaypoint:
      if (r >= fmc.route.temp_waypoint_count || !in_table(fmc.route.temp_waypoints, r)) return std::nullopt;
      return listed_fix(fmc.route.temp_waypoints[at], "ISC");
    default: return NewPointFields{};
  }
}

}  // namespace

void raise_holds_from(Fmc& fmc, int position) {
  for (int s = 0; s < hold_count(fmc); ++s) {
    auto& index = fmc.lateral.hold_table[static_cast<std::size_t>(s)].route_index;
    if (index >= position) ++index;
  }
}

namespace {

// Insertion step 2: the first discontinuity of the LEGS list closes when the point that the
// insertion pushes up is the one the route went on to after it. Row numbers are taken as point
// numbers; a point past the last index matches nothing. True when a discontinuity was found.
bool close_discontinuity(Fmc& fmc, int position) {
  const auto k = first_disconnected_row(fmc);
  if (!k) return false;
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const FixedText<7> pushed = plan.ident[static_cast<std::size_t>(position)];
  const auto matches = [&](int point) { return point < kPlanPoints && plan.ident[static_cast<std::size_t>(point)] == pushed; };
  if (matches(*k + 2)) plan.connected[static_cast<std::size_t>(*k + 1)] = runtime::kTrue16;
  if (matches(*k + 1)) plan.connected[static_cast<std::size_t>(*k)] = runtime::kTrue16;
  return true;
}

// Insertion step 4 and 5: the new point's own fields.
void fill_new_point(Fmc& fmc, int position, const NewPointFields& fields, std::string_view via, std::int32_t altitude1,
                    std::int32_t altitude2, std::string_view constraint) {
  FlightPlanRecord& p = fmc.route.flight_plan;
  const auto i = static_cast<std::size_t>(position);
  if (!fields.type.empty()) {
    p.ident[i] = fields.ident;
    p.name[i] = fields.name;
    p.latitude[i] = fields.latitude;
    p.longitude[i] = fields.longitude;
    p.type[i] = fields.type;
    p.frequency[i] = localised_frequency(fmc, fields.frequency);
  }
  p.via[i] = via;
  p.altitude1[i] = altitude1;
  p.altitude2[i] = altitude2;
  p.constraint[i] = constraint.substr(0, 1);
  p.course[i] = p.leg_distance[i] = p.elapsed_time[i] = p.cum_distance[i] = 0;
  p.speed[i] = 0;
  p.eta[i] = p.wind_speed[i] = p.wind_direction[i] = 0;
}

// Insertion step 8: where a discontinuity shows after the new point, and the route's status.
void connect_new_point(Fmc& fmc, int position) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const auto i = static_cast<std::size_t>(position);
  if (!route_active(fmc)) {
    fmc.route.activation_pending = false;
    plan.connected[i] = runtime::kTrue16;
    if (position >= 1) plan.connected[i - 1] = runtime::kTrue16;
    return;
  }
  if (position >= plan.dest_index) {  // the loop check left the destination here
    plan.connected[i] = runtime::kTrue16;
    mark_route_modified(fmc);
    return;
  }
  const PageId page = fmc.core.pages.page_id;
  const bool legs_or_select = (page >= 200 && page <= 299) || (page >= 700 && page <= 799);
  if (is_special_ident(plan.ident[i]) || !legs_or_select) {
    plan.connected[i] = runtime::kTrue16;
  } else if (fmc.perf.entry_flags.legs_edit_state == 3) {  // an intercept leg or course entered
    plan.connected[i] = runtime::kTrue16;
  } else if (position >= 1) {
    const bool continues = is_special_ident(plan.ident[i - 1]) || position == plan.dest_index - 1;
    plan.connected[i] = runtime::to_bool16(continues);
  }
  mark_route_modified(fmc);
}

// Removes points i+1 to j (i < j <= dest_index) and keeps the holds on their fixes. The fix
// that stays keeps the constraints of the copy that goes when it has none of its own: a
// procedure's point reinserted by an airway entry, or met by a DIRECT typed before it, keeps
// the procedure's altitude and speed.
void close_loop(Fmc& fmc, int i, int j) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const auto kept = static_cast<std::size_t>(i), gone = static_cast<std::size_t>(j);
  auto constrained = [&](int k) { return std::string_view("ABTM").find(constraint_letter(plan, k)) != std::string_view::npos; };
  if (!constrained(i) && constrained(j)) {
    plan.constraint[kept] = plan.constraint[gone];
    plan.altitude1[kept] = plan.altitude1[gone];
    plan.altitude2[kept] = plan.altitude2[gone];
  }
  if (plan.speed[kept] <= kSpeedConstraintMark && plan.speed[gone] > kSpeedConstraintMark) plan.speed[kept] = plan.speed[gone];
  const int removed = j - i;
  for (int from = j + 1; from <= plan.dest_index; ++from) move_route_point(fmc, from, from - removed);
  plan.dest_index = static_cast<std::int16_t>(plan.dest_index - removed);

  for (int s = hold_count(fmc) - 1; s >= 0; --s) {
    auto& index = fmc.lateral.hold_table[static_cast<std::size_t>(s)].route_index;
    if (index == j)
      index = static_cast<std::int16_t>(i);
    else if (index > i && index < j)
      remove_hold_slot(fmc, s);
    else if (index > j)
      index = static_cast<std::int16_t>(index - removed);
  }
  note_hold_exists(fmc);
}

}  // namespace

void remove_route_loops(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  bool changed = true;
  while (changed && plan.dest_index > 1) {
    changed = false;
    const int last = std::min<int>(plan.dest_index, kPlanPoints - 1) - 1;
    for (int i = 1; i <= last && !changed; ++i) {
      for (int j = i + 1; j <= last && !changed; ++j) {
        const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
        if (plan.ident[a] != plan.ident[b]) continue;
        if (great_circle_distance(fmc.navdb, plan.latitude[a], plan.longitude[a], plan.latitude[b], plan.longitude[b]) > 1.0f)
          continue;
        close_loop(fmc, i, j);
        changed = true;
      }
    }
  }
}

bool insert_waypoint(Fmc& fmc, std::int16_t candidate, std::int16_t position, std::string_view via,
                     std::int32_t altitude1, std::int32_t altitude2, std::string_view constraint) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  if (!route_has_room(plan) || position < 0 || position > plan.dest_index) return false;
  const auto fields = candidate_fields(fmc, candidate);
  if (!fields) return false;

  raise_holds_from(fmc, position);
  const bool discontinuity_found = close_discontinuity(fmc, position);
  for (int i = plan.dest_index; i >= position; --i) move_route_point(fmc, i, i + 1);
  fill_new_point(fmc, position, *fields, via, altitude1, altitude2, constraint);
  ++plan.dest_index;
  remove_route_loops(fmc);
  // The new point may have gone with a loop it closed; the flags then fall on the point now there.
  connect_new_point(fmc, std::min<int>(position, plan.dest_index));
  if (!discontinuity_found) refresh_profile(fmc);
  fmc.core.pages.page_id = fmc.route.return_page;
  return true;
}

void delete_waypoint(Fmc& fmc, std::int16_t /*candidate*/, std::int16_t index) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const int dest = std::min<int>(plan.dest_index, kPlanPoints - 1);
  if (index < 0 || index > dest || dest < 1) return;
  const auto at = static_cast<std::size_t>(index);
  const bool ppos = plan.ident[at].trimmed() == "*PPOS";

  for (int s = hold_count(fmc) - 1; s >= 0; --s)
    if (fmc.lateral.hold_table[static_cast<std::size_t>(s)].route_index == index) remove_hold_slot(fmc, s);
  for (int s = 0; s < hold_count(fmc); ++s) {
    auto& hold_index = fmc.lateral.hold_table[static_cast<std::size_t>(s)].route_index;
    if (hold_index > index) --hold_index;
  }
  note_hold_exists(fmc);

  for (int i = index; i < dest; ++i) move_route_point(fmc, i + 1, i);
  const auto last = static_cast<std::size_t>(dest);
  plan.ident[last] = "";
  plan.name[last] = "";
  plan.type[last] = "";
  plan.frequency[last] = "";
  plan.via[last] = "";
  plan.latitude[last] = plan.longitude[last] = 0;
  plan.altitude1[last] = plan.altitude2[last] = 0;
  plan.course[last] = plan.leg_distance[last] = plan.elapsed_time[last] = plan.cum_distance[last] = 0;
  plan.speed[last] = 0;
  plan.eta[last] = plan.wind_speed[last] = plan.wind_direction[last] = 0;
  plan.constraint[last] = "N";
  plan.connected[last] = runtime::kTrue16;

  // The point before the gap: an active route shows a discontinuity where an en-route point
  // went, except after the first point and before the destination.
  if (index >= 1) {
    const bool active = route_active(fmc);
    const bool opens_gap = active && !ppos && index != 1 && index != dest - 1;
    plan.connected[at - 1] = runtime::to_bool16(!opens_gap);
    if (active && !ppos) mark_route_modified(fmc);
  }
  plan.dest_index = static_cast<std::int16_t>(dest - 1);
  if (!first_disconnected_row(fmc)) refresh_profile(fmc);
}

}  // namespace lunavex
