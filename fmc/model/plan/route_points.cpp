/*
 * Finds and edits route points by ident, comparing trimmed idents up to the plan's destination
 * index. A latitude/longitude entry leaves the plan alone: the text is checked and converted, then
 * given an ident and put in a NewPoint slot with one selection candidate for it. Moving a point up
 * is repeated calls of delete_waypoint, which get their place through the route's shared
 * insert_position. User waypoints go into a table of their own.
 */
#include "fmc/model/plan/route_points.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "fmc/fmc.h"
#include "fmc/model/plan/flight_plan.h"
#include "fmc/model/plan/route_edit.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"
#include "runtime/val.h"

namespace lunavex {

namespace {

// The clamp keeps scans inside the point arrays: an index of -1 gives 0, so point 0 is still
// looked at, and one past the table gives its last point.
int last_point(const FlightPlanRecord& plan) { return std::clamp<int>(plan.dest_index, 0, kPlanPoints - 1); }

bool plan_has_ident(const FlightPlanRecord& plan, std::string_view ident) {
  for (int i = 0; i <= last_point(plan); ++i)
    if (plan.ident[static_cast<std::size_t>(i)].trimmed() == ident) return true;
  return false;
}

// One number column of the entry: nothing when it is not a number or is negative.
std::optional<double> column(const Fmc& fmc, std::string_view text) {
  const auto value = read_entry_number(fmc, text);
  if (!value || *value < 0) return std::nullopt;
  return value;
}

// The ident of a new latitude/longitude point: the first slot not given out yet; once all ten
// are, the first "LTLNn" that no point of the plan carries. Nothing when all ten are in the plan.
std::optional<std::string> latlon_ident(Fmc& fmc) {
  auto& slots = fmc.route.latlon_waypoint_names;
  for (std::size_t n = 0; n < slots.size(); ++n) {
    if (!slots[n].trimmed().empty()) continue;
    // The slot is used up when the ident is handed out, even if the point is never inserted.
    slots[n] = "LTLN" + std::to_string(n);
    return slots[n].trimmed();
  }
  for (std::size_t n = 0; n < slots.size(); ++n) {
    const std::string ident = "LTLN" + std::to_string(n);
    if (!plan_has_ident(fmc.route.flight_plan, ident)) return ident;
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> read_entry_number(const Fmc& fmc, std::string_view text) {
  const std::string& separator = fmc.core.startup.decimal_separator;
  const auto value = runtime::parse_locale_number(text, separator.empty() ? '.' : separator[0]);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

bool connect_runway_waypoint(Fmc& fmc, std::string_view ident) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const std::string wanted = runtime::trim(ident);
  for (int i = 0; i <= last_point(plan); ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (plan.ident[at].trimmed() != wanted || plan.type[at].trimmed() != "RWY") continue;
    // Point 0 ends the search, because at - 1 would lie outside the array.
    if (i == 0) return false;
    plan.connected[at - 1] = runtime::kTrue16;
    return true;
  }
  return false;
}

bool make_latlon_waypoint(Fmc& fmc) {
  NavDatabase& nav = fmc.navdb;
  std::fill(nav.selection_list.begin(), nav.selection_list.end(), SelectionCandidate{});
  nav.selection_count = 0;

  const std::string s = runtime::trim(fmc.core.pages.scratchpad);
  // The layout is 1 + 2 + 4 characters of latitude and 1 + 3 + 4 of longitude, 15 in all, so the
  // slices below stay in range.
  if (s.size() != 15) return false;
  const char ns = s[0], ew = s[7];
  if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W')) return false;
  const auto lat_deg = column(fmc, s.substr(1, 2)), lon_deg = column(fmc, s.substr(8, 3));
  if (!lat_deg || !lon_deg) return false;
  const double lat_degrees = runtime::round_half_even(*lat_deg), lon_degrees = runtime::round_half_even(*lon_deg);
  if (lat_degrees > 90 || lon_degrees > 180) return false;
  const auto lat_min = column(fmc, s.substr(3, 4)), lon_min = column(fmc, s.substr(11, 4));
  if (!lat_min || !lon_min || *lat_min > 60 || *lon_min > 60) return false;
  // N4727.5W12218.0 gives 47 + 27.5/60 = 47.4583 and 122 + 18/60 = 122.3. The totals need their
  // own check: 90 degrees passes alone, but N9030.0 makes 90.5.
  const double lat = *lat_min / 60 + lat_degrees, lon = *lon_min / 60 + lon_degrees;
  if (lat > 90 || lon > 180) return false;

  // Taken only after the checks, so a refused entry uses up no ident.
  const auto ident = latlon_ident(fmc);
  if (!ident) return false;
  NewPoint& point = fmc.route.new_points[kLatLonNewPoint];
  point.ident = *ident;
  point.latitude = static_cast<float>(ns == 'N' ? lat : -lat);
  point.longitude = static_cast<float>(ew == 'E' ? lon : -lon);
  point.frequency = "000.00";
  point.type = "LLN";
  if (nav.selection_list.empty()) nav.selection_list.resize(1);
  nav.selection_list[0] = SelectionCandidate{0, table_kind::kLatLonPoint};
  nav.selection_count = 1;
  return true;
}

void move_waypoint_up(Fmc& fmc, std::string_view ident, std::int16_t position) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const std::string wanted = runtime::trim(ident);
  bool again = true;
  // Indices shift with a delete, so each pass scans afresh. With position 3 and the ident at 5,
  // the passes delete 4, then 3, and the third finds it at 3 and returns.
  while (again) {
    again = false;
    for (int i = std::max<int>(position, 0); i <= last_point(plan); ++i) {
      if (plan.ident[static_cast<std::size_t>(i)].trimmed() != wanted) continue;
      if (i == position) return;
      // The point in front of index 1 is the origin, which must stay, so the scan goes on to a
      // later point of the same ident.
      if (i < 2) continue;
      fmc.route.insert_position = static_cast<std::int16_t>(i - 1);
      fmc.route.selected_candidate = 0;
      const std::int16_t before = plan.dest_index;
      delete_waypoint(fmc, fmc.route.selected_candidate, fmc.route.insert_position);
      again = plan.dest_index < before;  // a delete that changed nothing ends the search
      break;
    }
  }
}

std::int16_t add_user_waypoint(Fmc& fmc, std::string_view ident, float latitude, float longitude) {
  auto& lateral = fmc.lateral;
  // A negative count is taken as 0. Record 0 is not written here, which leaves 0 free to mean a
  // full table; with N records, N - 1 waypoints fit.
  const int next = std::max<int>(lateral.user_waypoint_count, 0) + 1;
  if (next >= static_cast<int>(kUserWaypoints)) return 0;
  UserWaypoint& w = lateral.user_waypoints[static_cast<std::size_t>(next)];
  w.ident = runtime::trim(ident);
  w.latitude = latitude;
  w.longitude = longitude;
  lateral.user_waypoint_count = static_cast<std::int16_t>(next);
  return static_cast<std::int16_t>(next);
}

}  // namespace lunavex
