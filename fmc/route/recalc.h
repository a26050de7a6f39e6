#pragma once
// The flight plan's derived state: the recalculation that every route edit ends with, the
// RTE route lines and the LEGS display list it rebuilds, and the clearing of the route.

#include <string>

#include "fmc/route/flight_plan.h"

namespace lunavex {

struct Fmc;

// Brings everything derived from the route points up to date: legs, distances, the airport
// entries, the route lines, the legs list, the export flag and, when a cruise altitude is
// entered and the route ahead is continuous, the profile.
void recalc_flight_plan(Fmc& fmc);

// The LEGS rows from the point before the active point to the destination, holds after their
// fixes and an empty row after every disconnected point; at most 100 rows.
void rebuild_legs_list(Fmc& fmc);

// The RTE route lines and their index from the active point on. Blank VIA fields of the plan
// become "DIRECT"; the entry line keeps an airway typed into its VIA.
void rebuild_route_lines(Fmc& fmc);

// "DEPT" keeps the origin, "DEST" removes the arrival side, anything else clears the whole route.
void clear_route(Fmc& fmc, std::string& which);

}  // namespace lunavex
