#include "fmc/model/plan/sim_plan_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "fmc/core/kit/config.h"
#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/flight_data_ops.h"
#include "fmc/model/plan/field_parser.h"
#include "fmc/model/plan/hold_table.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_edit.h"
#include "fmc/navdb/geodesy.h"
#include "platform/sys/paths.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

constexpr const char* kSection = "flightplan";
// A plan of the most points the route holds takes a few kilobytes; anything far larger, or
// with far more waypoint entries, is no plan file, and reading it key by key would take long.
constexpr std::uintmax_t kLargestPlanFile = 32 * 1024;
constexpr int kMostWaypointEntries = 250;

std::string read_value(const std::filesystem::path& file, const std::string& key) {
  return read_ini_string(kSection, key, file);
}

// Field n of the parser, trimmed.
std::string field(const Parser& p, int n) { return runtime::trim(p.Field(static_cast<std::int16_t>(n))); }

// Every point slot loses its route data; the other per-point fields keep their values.
void reset_route_points(const Fmc& fmc, FlightPlanRecord& plan) {
  const auto frequency = localised_frequency(runtime::FixedText<6>("000.00"), fmc.core.startup.decimal_separator);
  for (std::size_t i = 0; i < kPlanPoints; ++i) {
    plan.altitude1[i] = plan.altitude2[i] = 0;
    plan.constraint[i] = "N";
    plan.course[i] = plan.leg_distance[i] = plan.elapsed_time[i] = plan.cum_distance[i] = 0;
    plan.frequency[i] = frequency;
    plan.latitude[i] = plan.longitude[i] = 0;
    plan.ident[i] = "";
    plan.name[i] = "";
    plan.via[i] = "";
    plan.type[i] = "";
  }
  plan.total_distance = 0;
  plan.dest_index = 0;
}

// The point type of a waypoint's type letter; nothing leaves the type as it is.
const char* point_type(char letter) {
  switch (letter) {
    case 'A':
    case 'U': return "USR";
    case 'I': return "ISC";
    case 'V': return "VOR";
    case 'N': return "NDB";
    default: return nullptr;
  }
}

// Latitude and longitude from fields n and n + 1; nothing when either does not convert or the
// latitude lies past a pole.
struct Position {
  double lat = 0, lon = 0;
};

std::optional<Position> read_position(const Parser& p, int n) {
  const auto lat = sim_plan_coordinate(field(p, n));
  const auto lon = sim_plan_coordinate(field(p, n + 1));
  if (!lat || !lon || std::fabs(*lat) > 90) return std::nullopt;
  return Position{*lat, *lon};
}

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// One waypoint entry as a point: ident, name, type, position and airway. Nothing for an entry
// that is skipped.
struct SimPlanPoint {
  std::string ident;
  const char* type = nullptr;
  Position position;
  std::string airway;
};

std::optional<SimPlanPoint> read_waypoint_entry(const std::string& value) {
  const auto commas = std::count(value.begin(), value.end(), ',');
  if (commas != 4 && commas != 5) return std::nullopt;
  Parser p;
  p.Text(value);
  if (p.NumberOfFields() < 5) return std::nullopt;
  SimPlanPoint point;
  if (commas == 5 && !ends_with(value, ",")) {
    if (p.NumberOfFields() < 6) return std::nullopt;
    point.airway = field(p, 6);
  }
  const std::string ident = field(p, 1), type = field(p, 2);
  point.ident = ends_with(type, "+LOCWAY") ? runtime::mid(ident, 3) : ident;
  if (runtime::trim(point.ident).empty()) return std::nullopt;
  if (!type.empty()) point.type = point_type(type[0]);
  const auto position = read_position(p, 3);
  if (!position) return std::nullopt;
  point.position = *position;
  return point;
}

// REF AIRPORT and GATE follow the origin unless the pilot entered them.
void follow_origin_on_pos_init(Fmc& fmc) {
  auto& flags = fmc.perf.entry_flags;
  if (flags.ref_airport_entered != 0) return;
  FlightDataRecord& data = fmc.perf.flight_data;
  const PlanAirport& origin = fmc.route.flight_plan.origin;
  data.ref_airport = origin.ident.str();
  data.ref_airport_lat = origin.latitude;
  data.ref_airport_lon = origin.longitude;
  flags.ref_airport_entered = kTrue16;
  if (flags.gate_entered != 0) return;
  data.gate_lat = data.ref_airport_lat;
  data.gate_lon = data.ref_airport_lon;
  data.gate = "ANY GATE";
  flags.gate_entered = kTrue16;
}

// An imported plan is a new route: the procedure and runway choices and RWY EXT of the last
// one go as a departure clear takes them, and the holds follow their fixes into the new plan
// or go.
void take_new_route(Fmc& fmc, const FlightPlanRecord& plan) {
  fmc.route.flight_plan = plan;
  reset_procedure_selections(fmc.perf.flight_data, fmc.perf.entry_flags);
  holds_follow_plan(fmc);
}

}  // namespace

std::optional<double> sim_plan_coordinate(std::string_view text) {
  const std::string t = runtime::trim(text);
  if (t.size() < 4 || !std::isalpha(static_cast<unsigned char>(t[0]))) return std::nullopt;
  const std::size_t star = t.find('*');
  if (star == std::string::npos || star < 2) return std::nullopt;
  const auto degrees = parse_single(runtime::trim(std::string_view(t).substr(1, star - 1)));
  if (!degrees) return std::nullopt;
  // What lies between the asterisk and the closing mark.
  const std::string_view rest = std::string_view(t).substr(star + 1, t.size() - star - 2);
  double value = 0;
  if (t.back() == '\'') {
    const auto minutes = parse_single(runtime::trim(rest));
    if (!minutes) return std::nullopt;
    value = *degrees + *minutes / 60.0;
  } else if (t.back() == '"') {
    const std::size_t mark = rest.find('\'');
    if (mark == std::string_view::npos) return std::nullopt;
    const auto minutes = parse_single(runtime::trim(rest.substr(0, mark)));
    const auto seconds = parse_single(runtime::trim(rest.substr(mark + 1)));
    if (!minutes || !seconds) return std::nullopt;
    value = *degrees + (*minutes + *seconds / 60.0) / 60.0;
  } else {
    return std::nullopt;
  }
  const char hemisphere = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  // No coordinate lies past 180 degrees (a latitude past 90 is refused by its reader).
  if (!std::isfinite(value) || value < 0 || value > 180) return std::nullopt;
  return hemisphere == 'S' || hemisphere == 'W' ? -value : value;
}

bool read_sim_plan_airport(std::string_view which, const std::filesystem::path& file, FlightPlanRecord& plan) {
  const bool departure = which == "dept";
  const std::string entry = read_value(file, departure ? "departure_id" : "destination_id");
  if (entry.empty()) return false;
  Parser p;
  p.Text(entry);
  if (p.NumberOfFields() < 4) return false;
  const std::string ident = field(p, 1);
  const auto position = read_position(p, 2);
  const auto elevation = parse_long(field(p, 4));
  if (ident.empty() || !position || !elevation) return false;
  const std::string name = read_value(file, departure ? "departure_name" : "destination_name");

  PlanAirport& airport = departure ? plan.origin : plan.dest;
  // Another airport's name never stays with a new ident.
  if (!name.empty())
    airport.name = name;
  else if (airport.ident.trimmed() != runtime::trim(ident.substr(0, 4)))
    airport.name = "";
  airport.ident = ident;
  airport.latitude = static_cast<float>(position->lat);
  airport.longitude = static_cast<float>(position->lon);
  airport.elevation = *elevation;
  return true;
}

std::optional<int> read_sim_plan_waypoints(const std::filesystem::path& file, FlightPlanRecord& plan) {
  int kept = 0;
  for (int k = 0; k <= kMostWaypointEntries; ++k) {
    const std::string value = read_value(file, "waypoint." + std::to_string(k));
    if (value.empty()) return kept;
    const auto point = read_waypoint_entry(value);
    if (!point) continue;
    const std::string ident = runtime::trim(point->ident.substr(0, 7));
    if (ident == "TOC" || ident == "TOD") continue;
    if (kept >= kMaxRoutePoints) return std::nullopt;
    const auto i = static_cast<std::size_t>(kept++);
    plan.ident[i] = point->ident;
    plan.name[i] = point->ident;
    if (point->type) plan.type[i] = point->type;
    plan.latitude[i] = static_cast<float>(point->position.lat);
    plan.longitude[i] = static_cast<float>(point->position.lon);
    plan.altitude1[i] = plan.altitude2[i] = 0;
    plan.constraint[i] = "N";
    plan.via[i] = point->airway.empty() ? std::string("    ") : point->airway;
  }
  return std::nullopt;
}

bool import_sim_plan(Fmc& fmc, const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kLargestPlanFile) return false;
  const auto status = static_cast<RouteStatus>(fmc.perf.flight_data.route_status);
  const bool executed = status == RouteStatus::Active || status == RouteStatus::Modified;
  FlightPlanRecord plan = fmc.route.flight_plan;
  reset_route_points(fmc, plan);
  if (!read_sim_plan_airport("dept", file, plan) || !read_sim_plan_airport("dest", file, plan)) return false;
  const auto kept = read_sim_plan_waypoints(file, plan);
  if (!kept) return false;

  // The first and the last point are the airports, over the waypoints that stood there.
  plan.dest_index = static_cast<std::int16_t>(std::max(*kept - 1, 1));
  set_airport_point(plan, 0, plan.origin);
  set_airport_point(plan, plan.dest_index, plan.dest);
  for (int i = 0; i <= plan.dest_index; ++i) plan.connected[static_cast<std::size_t>(i)] = kTrue16;

  take_new_route(fmc, plan);
  follow_origin_on_pos_init(fmc);
  rebuild_legs_list(fmc);
  recalc_flight_plan(fmc);
  // Over a route flown (active, or modified since), the import is an edit of it: modified,
  // with ERASE back to the route executed last.
  if (executed) {
    mark_route_modified(fmc);
    fmc.route.erase_offered = true;
  }
  return true;
}

std::filesystem::path sim_plan_folder(const Fmc& fmc) {
  const char* folder = fmc.core.startup.fs2002_flag == 1 ? "\\flights\\myflts" : "\\Pilots";
  return platform::resolve_path(fmc.core.config.sim_root, folder);
}

bool load_co_route(Fmc& fmc, std::string& name) {
  const std::string plan_name = runtime::trim(name);
  if (!platform::is_plain_file_name(plan_name)) return false;
  const auto file = platform::resolve_path(sim_plan_folder(fmc), plan_name + ".pln");
  if (!import_sim_plan(fmc, file)) return false;
  fmc.perf.flight_data.co_route = plan_name;
  fmc.core.pages.page_id = page::kRteFirst;
  fmc.core.pages.scratchpad.clear();
  return true;
}

}  // namespace lunavex
