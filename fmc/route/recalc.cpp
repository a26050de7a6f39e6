#include "fmc/route/recalc.h"

#include <cstring>

#include "fmc/fmc.h"
#include "fmc/lateral/fix_info_reset.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "fmc/perf/flight_data_ops.h"
#include "fmc/route/procedure_points.h"
#include "fmc/route/profile.h"
#include "fmc/route/route_edit.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

bool on_plan(int index) { return index >= 0 && index < kPlanPoints; }

// An ident the table does not hold leaves its entry as it was. An entry that matches the
// origin is not tested against the destination.
void refresh_airports(Fmc& fmc) {
  auto& plan = fmc.route.flight_plan;
  const NavDatabase& nav = fmc.navdb;
  const std::string origin = plan.origin.ident.trimmed();
  const std::string dest = plan.dest.ident.trimmed();
  bool origin_found = false, dest_found = false;
  const auto last = std::min<std::int64_t>(nav.airport_last, static_cast<std::int64_t>(nav.airports.size()) - 1);
  for (std::int64_t i = 0; i <= last && !(origin_found && dest_found); ++i) {
    const AirportRecord& airport = nav.airports[static_cast<std::size_t>(i)];
    const std::string ident = airport.ident.trimmed();
    if (origin == ident) {
      copy_airport_record(plan.origin, airport);
      origin_found = true;
    } else if (dest == ident) {
      copy_airport_record(plan.dest, airport);
      dest_found = true;
    }
  }
}

// A disconnected legs-list row from the active point's row number on; rows before it do not count.
bool discontinuity_ahead(const Fmc& fmc) {
  const LegsList& legs = fmc.route.legs_list;
  const int last = std::min<int>(legs.last_row, kLegsRows - 1);
  for (int r = std::max<int>(fmc.route.flight_plan.current_point, 0); r <= last; ++r)
    if (legs.connected[static_cast<std::size_t>(r)] == runtime::kFalse16) return true;
  return false;
}

}  // namespace

void copy_airport_record(PlanAirport& entry, const AirportRecord& airport) {
  entry.ident = airport.ident.view();
  entry.latitude = airport.lat;
  entry.longitude = airport.lon;
  entry.elevation = airport.elevation;
  entry.runways_listed = airport.runway_count;
  entry.runway_count = airport.runway_count;
  entry.runway_position = airport.runway_position;
}

void set_airport_point(FlightPlanRecord& plan, int index, const PlanAirport& airport) {
  const auto i = static_cast<std::size_t>(index);
  plan.ident[i] = airport.ident.view();
  plan.name[i] = airport.name.view();
  plan.latitude[i] = airport.latitude;
  plan.longitude[i] = airport.longitude;
  plan.altitude1[i] = airport.elevation;
  plan.altitude2[i] = 0;
  plan.constraint[i] = "T";
}

void compute_leg(Fmc& fmc, std::int16_t from, std::int16_t to) {
  if (!on_plan(from) || !on_plan(to)) return;
  auto& plan = fmc.route.flight_plan;
  const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
  plan.leg_distance[t] = great_circle_distance(fmc.navdb, plan.latitude[f], plan.longitude[f], plan.latitude[t],
                                               plan.longitude[t]);
  plan.course[t] = fmc.navdb.gc_course;
  plan.total_distance += plan.leg_distance[f];
  plan.cum_distance[f] = plan.total_distance;
}

void recalc_flight_plan(Fmc& fmc) {
  auto& plan = fmc.route.flight_plan;

  great_circle_distance(fmc.navdb, plan.origin.latitude, plan.origin.longitude, plan.dest.latitude,
                        plan.dest.longitude);
  plan.direct_course = fmc.navdb.gc_course;

  // Point 0 keeps its values: every plan the program builds has them at 0.
  for (std::size_t i = 1; i < kPlanPoints; ++i) plan.course[i] = plan.leg_distance[i] = plan.elapsed_time[i] = 0;

  const int last = last_plan_point(plan);
  plan.total_distance = 0;
  for (int i = 0; i < last; ++i) compute_leg(fmc, static_cast<std::int16_t>(i), static_cast<std::int16_t>(i + 1));
  const auto l = static_cast<std::size_t>(last);
  plan.cum_distance[l] = plan.total_distance + plan.leg_distance[l];
  plan.total_distance = plan.cum_distance[l];

  rebuild_route_lines(fmc);
  refresh_airports(fmc);

  fmc.perf.flight_data.route_entered = runtime::kTrue16;
  fmc.core.link.flight_plan_exported = runtime::kFalse16;  // the next linked tick sends the plan
  if (plan.current_point == 0) plan.current_point = 1;

  rebuild_legs_list(fmc);

  if (runtime::from_bool16(fmc.perf.entry_flags.crz_altitude_entered) && !discontinuity_ahead(fmc)) {
    fmc.route.highest_floor = 0;
    fmc.route.lowest_ceiling = 99999;
    recalc_profile(fmc);
  }
}

void clear_flight_plan_record(Fmc& fmc) { fmc.route.flight_plan = FlightPlanRecord(); }
void clear_vnav_results(Fmc& fmc) { std::memset(static_cast<void*>(&fmc.perf.vnav_profile), 0, sizeof(VnavProfile)); }
void clear_route_line_index(Fmc& fmc) { fmc.route.route_line_index = RouteLineIndex(); }
void clear_legs_list(Fmc& fmc) { fmc.route.legs_list = LegsList(); }
void clear_passed_waypoint(Fmc& fmc) {
  std::memset(static_cast<void*>(&fmc.lateral.passed_waypoint), 0, sizeof(PassedWaypointRecord));
}

namespace {

// Point `index` becomes the airport entry, connected and without a VIA.
void make_airport_point(FlightPlanRecord& plan, int index, const PlanAirport& airport) {
  set_airport_point(plan, index, airport);
  plan.connected[static_cast<std::size_t>(index)] = runtime::kTrue16;
  plan.via[static_cast<std::size_t>(index)] = "";
}

// Every RTE display line blank, nothing armed and nothing for ERASE to blank.
void blank_route_lines(Fmc& fmc) {
  RouteLines& lines = fmc.route.route_lines;
  for (auto& via : lines.via) via = "";
  for (auto& to : lines.to) to = "";
  lines.backup_line_end = 0;
  fmc.route.activate_armed = false;
}

void reload_arrival_runways(Fmc& fmc) {
  PlanAirport& dest = fmc.route.flight_plan.dest;
  dest.runways_listed = dest.runway_count;
  load_arrival_runways(fmc.navdb, dest.runway_position, dest.runway_count);
}

// The first point of type "RWY" from the origin to the destination; -1 when there is none.
int first_runway_point(const FlightPlanRecord& plan) {
  for (int i = 0; i <= last_plan_point(plan); ++i)
    if (plan.type[static_cast<std::size_t>(i)].view() == "RWY") return i;
  return -1;
}

// Keeps the origin alone.
void clear_departure_side(Fmc& fmc) {
  const PlanAirport origin = fmc.route.flight_plan.origin;
  clear_flight_plan_record(fmc);
  FlightPlanRecord& plan = fmc.route.flight_plan;
  plan.origin = origin;
  make_airport_point(plan, 0, origin);
  plan.dest_index = 0;

  clear_vnav_results(fmc);
  clear_fix_info(fmc);
  clear_route_line_index(fmc);
  clear_legs_list(fmc);
  reset_route_flight_data(fmc);
  reset_route_entry_flags(fmc);
  clear_passed_waypoint(fmc);
  // The holds went with their fixes.
  reattach_holds(fmc);
  fmc.perf.tc_passed = false;
  blank_route_lines(fmc);
}

// Keeps the route up to the arrival procedure; the destination point is made again.
void clear_arrival_side(Fmc& fmc) {
  clear_arrival_procedure(fmc);
  FlightPlanRecord& plan = fmc.route.flight_plan;
  make_airport_point(plan, last_plan_point(plan), plan.dest);
  clear_route_line_index(fmc);
  clear_legs_list(fmc);
  clear_passed_waypoint(fmc);
  blank_route_lines(fmc);
}

}  // namespace

void clear_arrival_procedure(Fmc& fmc) {
  FlightDataRecord& data = fmc.perf.flight_data;
  data.star_state = 0;
  data.star_name = "";
  data.star_trans_state = 0;
  data.star_trans = "";
  reload_arrival_runways(fmc);
  remove_star_waypoints(fmc);
  data.arr_rwy_state = 0;
  data.arr_rwy = "";
  reload_arrival_runways(fmc);
  // Each deletion moves the later points down: look again from the origin until none is left.
  for (int i = first_runway_point(fmc.route.flight_plan); i >= 0; i = first_runway_point(fmc.route.flight_plan)) {
    const std::int16_t before = fmc.route.flight_plan.dest_index;
    delete_waypoint(fmc, 0, static_cast<std::int16_t>(i));
    if (fmc.route.flight_plan.dest_index == before) break;  // a point that cannot go ends the walk
  }
  fmc.perf.entry_flags.rwy_ext_entered = runtime::kFalse16;
  data.rwy_ext = 0;
  recalc_flight_plan(fmc);
  reset_arrival_flight_data(fmc);
}

// "DEPT" and "DEST" are built; the whole clear loads the stored empty plan, which comes with
// the saved plans: until then it does nothing.
void clear_route(Fmc& fmc, std::string& which) {
  const std::string extent = runtime::upper(runtime::trim(which));
  if (extent == "DEPT")
    clear_departure_side(fmc);
  else if (extent == "DEST")
    clear_arrival_side(fmc);
}

}  // namespace lunavex
