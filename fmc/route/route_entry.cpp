#include "fmc/route/route_entry.h"

#include <cstdlib>
#include <optional>
#include <set>
#include <string_view>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_edit.h"
#include "fmc/model/plan/route_points.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/search.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

constexpr float kFarAway = 9999.0f;  // NM: the nearest candidate must lie closer than this

template <std::size_t N>
bool blank(const runtime::FixedText<N>& cell) {
  return cell.trimmed().empty();
}

void discard_selection(NavDatabase& nav) {
  nav.selection_list.clear();
  nav.selection_count = 0;
}

// The identifier search over the database, then the temporary and the user waypoints.
void search(Fmc& fmc, std::string_view ident) {
  find_ident_in_databases(fmc.navdb, ident, fmc.route.temp_waypoints, fmc.route.temp_waypoint_count,
                          fmc.lateral.user_waypoints, fmc.lateral.user_waypoint_count);
}

void rebuild_lines(Fmc& fmc) {
  rebuild_legs_list(fmc);
  rebuild_route_lines(fmc);
}

void recalc_and_rebuild(Fmc& fmc) {
  recalc_flight_plan(fmc);
  rebuild_lines(fmc);
}

void offer(Fmc& fmc, bool erase, bool activate) {
  fmc.route.erase_offered = erase;
  fmc.route.activate_armed = activate;
}

struct Position {
  float lat = 0, lon = 0;
};

// Where a database candidate lies, and its ident as the database holds it.
std::optional<Position> candidate_position(const NavDatabase& nav, const SelectionCandidate& c) {
  const auto at = static_cast<std::size_t>(c.record_index);
  if (c.record_index < 0) return std::nullopt;
  if (c.table_kind == table_kind::kVor && at < nav.vors.size()) return Position{nav.vors[at].lat, nav.vors[at].lon};
  if (c.table_kind == table_kind::kNdb && at < nav.ndbs.size()) return Position{nav.ndbs[at].lat, nav.ndbs[at].lon};
  if (c.table_kind == table_kind::kIntersection && at < nav.intersections.size())
    return Position{nav.intersections[at].lat, nav.intersections[at].lon};
  return std::nullopt;
}

std::string database_ident(const NavDatabase& nav, const SelectionCandidate& c) {
  const auto at = static_cast<std::size_t>(c.record_index);
  if (c.record_index < 0) return "";
  if (c.table_kind == table_kind::kVor && at < nav.vors.size()) return nav.vors[at].ident.trimmed();
  if (c.table_kind == table_kind::kNdb && at < nav.ndbs.size()) return nav.ndbs[at].ident.trimmed();
  if (c.table_kind == table_kind::kIntersection && at < nav.intersections.size())
    return nav.intersections[at].ident.trimmed();
  return "";
}

// Among several candidates: one at exactly the fix's position at once, else the nearest
// (the first of equal distances), else the first.
SelectionCandidate choose_candidate(NavDatabase& nav, const AirwayFix& fix) {
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(nav.selection_count), nav.selection_list.size());
  float best_distance = kFarAway;
  std::size_t best = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto position = candidate_position(nav, nav.selection_list[i]);
    if (!position) continue;
    if (position->lat == fix.lat && position->lon == fix.lon) return nav.selection_list[i];
    const float distance = great_circle_distance(nav, fix.lat, fix.lon, position->lat, position->lon);
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return nav.selection_list[best];
}

// An airway's fixes from entry to exit fit when the plan has room for each of them and the
// temporary waypoint table for each ident that no table holds.
bool airway_fits(Fmc& fmc) {
  NavDatabase& nav = fmc.navdb;
  const int entry = nav.airway_entry_index, exit = nav.airway_exit_index;
  if (!route_has_room(fmc.route.flight_plan, std::abs(exit - entry) + 1)) return false;
  std::set<std::string> missing;
  const int step = exit > entry ? 1 : -1;
  for (int k = entry;; k += step) {
    const AirwayFix& fix = nav.airway_fixes[static_cast<std::size_t>(k)];
    search(fmc, fix.ident.view());
    if (nav.selection_count == 0) missing.insert(fix.ident.trimmed());
    if (k == exit) break;
  }
  discard_selection(nav);
  return fmc.route.temp_waypoint_count + static_cast<std::int64_t>(missing.size()) <=
         static_cast<std::int64_t>(kTemporaryWaypoints);
}

// The airway of the VIA, loaded with the fixes where it is joined and left; false when it is
// not an airway line or the airway does not hold both fixes (or its file cannot be read).
bool load_airway_line(Fmc& fmc, const std::string& airway, const std::string& entry_fix, const std::string& exit_fix) {
  if (airway.empty() || airway == "DIRECT") return false;
  NavDatabase& nav = fmc.navdb;
  nav.airway_entry_fix = entry_fix;
  nav.airway_exit_fix = exit_fix;
  if (!load_airway_fixes(nav, airway)) return false;
  return nav.airway_entry_index != kNotOnAirway && nav.airway_exit_index != kNotOnAirway &&
         nav.airway_entry_index < nav.airway_fix_count && nav.airway_exit_index < nav.airway_fix_count;
}

// The TO cell takes the entry; the scratchpad empties and the page offers ERASE and ACTIVATE.
void accept_to(Fmc& fmc, int n, const std::string& to) {
  fmc.route.route_lines.to[static_cast<std::size_t>(n)] = to;
  fmc.core.pages.scratchpad.clear();
  offer(fmc, true, true);
}

void enter_airway_line(Fmc& fmc, int n, const std::string& to, std::string airway) {
  NavDatabase& nav = fmc.navdb;
  if (nav.airway_entry_index == nav.airway_exit_index) {  // the TO names the previous line's fix
    offer(fmc, false, false);
    return reject(fmc, FmcMessage::InvalidEntry);
  }
  if (!airway_fits(fmc)) return reject(fmc, FmcMessage::InvalidEntry);
  accept_to(fmc, n, to);
  const std::string entry_fix = nav.airway_entry_fix.trimmed();
  std::int16_t position = std::max<std::int16_t>(find_waypoint_index(fmc.route.flight_plan, entry_fix, entry_fix), 1);
  std::int16_t step = nav.airway_exit_index > nav.airway_entry_index ? 1 : -1;
  expand_airway(fmc, nav.airway_entry_index, nav.airway_exit_index, position, step, airway);
  nav.airway_entry_index = nav.airway_exit_index = kNotOnAirway;
  recalc_and_rebuild(fmc);
}

void enter_direct_line(Fmc& fmc, int n, const std::string& to) {
  // Even a fix the plan holds goes in once more before the older copy is taken out.
  if (!route_has_room(fmc.route.flight_plan)) return reject(fmc, FmcMessage::InvalidEntry);
  std::string fix = to;
  if (lookup_waypoint(fmc, fix)) {
    accept_to(fmc, n, to);
    fmc.route.route_lines.via[static_cast<std::size_t>(n)] = "DIRECT";
  } else {
    fmc.route.route_lines.to[static_cast<std::size_t>(n)] = "";
    offer(fmc, false, false);
  }
  recalc_and_rebuild(fmc);
}

}  // namespace

void enter_route_via(Fmc& fmc, std::int16_t& line) {
  const std::string entry = runtime::trim(fmc.core.pages.scratchpad);
  if (entry.empty()) return rebuild_lines(fmc);
  const int n = line;
  if (n < kFirstRouteLine + 1 || n >= kDisplayLines) return reject(fmc, FmcMessage::InvalidEntry);
  RouteLines& lines = fmc.route.route_lines;
  if (blank(lines.to[static_cast<std::size_t>(n - 1)])) {
    reject(fmc, FmcMessage::InvalidEntry);
    fmc.route.erase_offered = false;
    return rebuild_lines(fmc);
  }
  lines.via[static_cast<std::size_t>(n)] = entry;  // its first 8 characters
  fmc.core.pages.scratchpad.clear();
  fmc.route.erase_offered = true;
  lines.to[static_cast<std::size_t>(n)] = "";  // the line waits for its TO
  rebuild_lines(fmc);
}

void enter_route_to(Fmc& fmc, std::int16_t& line) {
  discard_selection(fmc.navdb);
  const std::string entry = runtime::trim(fmc.core.pages.scratchpad);
  if (entry.empty()) return recalc_and_rebuild(fmc);
  const int n = line;
  if (n < kFirstRouteLine || n >= kDisplayLines) return reject(fmc, FmcMessage::InvalidEntry);
  RouteLines& lines = fmc.route.route_lines;
  const auto at = static_cast<std::size_t>(n);
  if (!blank(lines.to[at])) return reject(fmc, FmcMessage::InvalidEntry);
  if (n > kFirstRouteLine && blank(lines.to[at - 1])) {  // a TO needs the line before to end somewhere
    reject(fmc, FmcMessage::InvalidEntry);
    lines.via[at] = "";
    offer(fmc, false, false);
    return recalc_and_rebuild(fmc);
  }

  const std::string to = entry.substr(0, 5);
  // The first route line is always flown direct.
  const std::string airway = n > kFirstRouteLine ? lines.via[at].trimmed() : std::string();
  if (n > kFirstRouteLine && load_airway_line(fmc, airway, lines.to[at - 1].trimmed(), to))
    enter_airway_line(fmc, n, to, airway);
  else
    enter_direct_line(fmc, n, to);
}

bool lookup_waypoint(Fmc& fmc, std::string& ident) {
  NavDatabase& nav = fmc.navdb;
  discard_selection(nav);
  const std::string fix = runtime::trim(ident);
  search(fmc, fix);
  if (nav.selection_count <= 0) {
    reject(fmc, FmcMessage::DataNotFound);
    return false;
  }
  RouteState& route = fmc.route;
  // A new fix goes in front of the destination, one the plan holds in front of its first copy.
  route.insert_position = find_waypoint_index(route.flight_plan, fix, fix);
  route.return_page = fmc.core.pages.page_id;
  if (nav.selection_count > 1) {  // the pilot chooses; the selection list page inserts it
    fmc.core.pages.selection_mode = "Waypoint";
    fmc.core.pages.page_id = page::kSelectFirst;
  } else {
    route.selected_candidate = 0;
    if (!insert_waypoint(fmc, route.selected_candidate, route.insert_position, "DIRECT", 0, 0, "N")) {
      reject(fmc, FmcMessage::InvalidEntry);
      return false;
    }
  }
  fmc.core.pages.scratchpad.clear();
  return true;
}

void expand_airway(Fmc& fmc, std::int16_t& entry_index, std::int16_t& exit_index, std::int16_t& position,
                   std::int16_t& step, std::string& airway) {
  NavDatabase& nav = fmc.navdb;
  RouteState& route = fmc.route;
  const auto on_list = [&](int k) { return k >= 0 && k < nav.airway_fix_count; };
  if ((step != 1 && step != -1) || !on_list(entry_index) || !on_list(exit_index)) return;
  if ((exit_index - entry_index) * step < 0) return;

  std::string last_inserted;
  for (int k = entry_index;; k += step) {
    const AirwayFix fix = nav.airway_fixes[static_cast<std::size_t>(k)];
    const std::string fix_ident = fix.ident.trimmed();
    discard_selection(nav);
    search(fmc, fix.ident.view());
    std::string ident;
    if (nav.selection_count == 0) {
      // A fix no table holds becomes a temporary waypoint, unless it repeats the point before.
      const auto slot = static_cast<std::size_t>(route.temp_waypoint_count);
      if (fix_ident != last_inserted && slot < route.temp_waypoints.size()) {
        route.temp_waypoints[slot] = TemporaryWaypoint{runtime::FixedText<7>(fix_ident), fix.lat, fix.lon};
        ++route.temp_waypoint_count;
        nav.selection_list.push_back({static_cast<std::int32_t>(slot), table_kind::kTempWaypoint});
        nav.selection_count = 1;
        ident = fix_ident;
      }
    } else if (nav.selection_count > 0) {
      const SelectionCandidate chosen = nav.selection_count == 1 ? nav.selection_list[0] : choose_candidate(nav, fix);
      nav.selection_list[0] = chosen;
      const bool own_table = chosen.table_kind == table_kind::kTempWaypoint || chosen.table_kind == table_kind::kUserWaypoint;
      ident = own_table ? fix_ident : database_ident(nav, chosen);
    }

    if (!ident.empty() && ident != last_inserted) {
      last_inserted = ident;
      route.selected_candidate = 0;
      route.insert_position = position;
      route.return_page = fmc.core.pages.page_id;
      const std::string via = k == exit_index ? std::string("DIRECT") : airway;
      if (!insert_waypoint(fmc, route.selected_candidate, route.insert_position, via, 0, 0, "N")) break;
      ++position;
    }
    if (k == exit_index) break;
  }
}

}  // namespace lunavex
