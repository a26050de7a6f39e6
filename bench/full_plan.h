#pragma once
// Plans the benchmarks share.

#include <string>

#include "fmc/fmc.h"

namespace bench_plans {

using namespace lunavex;

// 99 points from the first airport of the database to the last, over its first 97
// intersections, in airway runs of five with the odd DIRECT leg; a hold at every tenth point.
inline void enter_full_plan(Fmc& fmc) {
  const NavDatabase& nav = fmc.navdb;
  FlightPlanRecord& plan = fmc.route.flight_plan;
  plan = FlightPlanRecord();
  const AirportRecord& origin = nav.airports.front();
  const AirportRecord& dest = nav.airports[static_cast<std::size_t>(nav.airport_last)];
  plan.origin.ident = origin.ident.view();
  plan.dest.ident = dest.ident.view();
  for (std::size_t i = 0; i < 99; ++i) {
    const bool airport = i == 0 || i == 98;
    const AirportRecord& a = i == 0 ? origin : dest;
    const IntersectionRecord& fix = nav.intersections[(i - 1) % nav.intersections.size()];
    plan.ident[i] = airport ? a.ident.view() : fix.ident.view();
    plan.name[i] = plan.ident[i].view();
    plan.latitude[i] = airport ? a.lat : fix.lat;
    plan.longitude[i] = airport ? a.lon : fix.lon;
    plan.type[i] = airport ? "" : "ISC";
    plan.frequency[i] = "000.00";
    plan.via[i] = i % 7 == 6 ? "DIRECT" : "J" + std::to_string(i / 5);
    plan.constraint[i] = "N";
    plan.connected[i] = runtime::kTrue16;
  }
  plan.dest_index = 98;
  plan.current_point = 1;
  for (std::int16_t h = 0; h < kHoldSlots; ++h) {
    HoldRecord& hold = fmc.lateral.hold_table[static_cast<std::size_t>(h)];
    hold.route_index = static_cast<std::int16_t>(10 * (h + 1));
    hold.hold_fix_ident = plan.ident[static_cast<std::size_t>(hold.route_index)];
    hold.target_speed = 220;
    hold.altitude = 12000;
  }
  fmc.lateral.hold_count = kHoldSlots;
  fmc.perf.entry_flags.crz_altitude_entered = runtime::kFalse16;  // the profile is measured apart
  fmc.core.pages.page_id = 100;
}

}  // namespace bench_plans
