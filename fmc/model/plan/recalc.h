#pragma once
// The flight plan's derived state: the recalculation that every route edit ends with, and the
// RTE route lines and the LEGS display list it rebuilds.

#include <string>

#include "fmc/model/plan/flight_plan.h"

namespace lunavex {

struct Fmc;
struct AirportRecord;

// The origin or destination entry takes the airport table's ident, position, elevation and
// runways (both runway counts); its name stays.
void copy_airport_record(PlanAirport& entry, const AirportRecord& airport);
// Point `index` takes the airport entry's ident, name and position and a "T" constraint at its
// elevation.
void set_airport_point(FlightPlanRecord& plan, int index, const PlanAirport& airport);

// Brings everything derived from the route points up to date: legs, distances, the airport
// entries, the route lines, the legs list, the export flag and, when a cruise altitude is
// entered and the route ahead is continuous, the profile.
void recalc_flight_plan(Fmc& fmc);

// A plan frequency with the user's decimal separator.
runtime::FixedText<6> localised_frequency(const Fmc& fmc, const runtime::FixedText<6>& frequency);

// The LEGS rows from the point before the active point to the destination, holds after their
// fixes and an empty row after every disconnected point; at most 100 rows.
void rebuild_legs_list(Fmc& fmc);

// The RTE route lines and their index from the active point on. Blank VIA fields of the plan
// become "DIRECT"; the entry line keeps an airway typed into its VIA.
void rebuild_route_lines(Fmc& fmc);

}  // namespace lunavex
