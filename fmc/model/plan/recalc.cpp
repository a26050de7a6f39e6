#include "fmc/model/plan/recalc.h"

#include "fmc/fmc.h"
#include "fmc/model/plan/leg_geometry.h"
#include "fmc/model/plan/profile.h"
#include "fmc/navdb/geodesy.h"

namespace lunavex {

namespace {

// An ident the table does not hold leaves its entry as it was. An entry that matches the
// origin is not tested against the destination. While a departure runway is chosen the origin
// stays where the runway set-up put it, at the runway's far end; point 0 stands where the
// origin stands. True when that moved point 0.
bool refresh_airports(Fmc& fmc) {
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
      const float runway_lat = plan.origin.latitude, runway_lon = plan.origin.longitude;
      copy_airport_record(plan.origin, airport);
      if (fmc.perf.flight_data.dep_rwy_state != 0) {
        plan.origin.latitude = runway_lat;
        plan.origin.longitude = runway_lon;
      }
      origin_found = true;
    } else if (dest == ident) {
      copy_airport_record(plan.dest, airport);
      dest_found = true;
    }
  }
  if (!origin_found || (plan.latitude[0] == plan.origin.latitude && plan.longitude[0] == plan.origin.longitude))
    return false;
  plan.latitude[0] = plan.origin.latitude;
  plan.longitude[0] = plan.origin.longitude;
  return true;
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

void recalc_flight_plan(Fmc& fmc) {
  auto& plan = fmc.route.flight_plan;
  recompute_legs(fmc);
  rebuild_route_lines(fmc);
  if (refresh_airports(fmc)) recompute_legs(fmc);  // the first leg starts where the origin now stands

  fmc.perf.flight_data.route_entered = runtime::kTrue16;
  fmc.core.link.flight_plan_exported = false;  // the next linked tick sends the plan
  if (plan.current_point == 0) plan.current_point = 1;

  rebuild_legs_list(fmc);

  if (runtime::from_bool16(fmc.perf.entry_flags.crz_altitude_entered) && !discontinuity_ahead(fmc)) {
    fmc.route.highest_floor = 0;
    fmc.route.lowest_ceiling = 99999;
    recalc_profile(fmc);
  }
}

}  // namespace lunavex
