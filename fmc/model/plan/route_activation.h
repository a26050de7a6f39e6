#pragma once
// A route becomes the active one: the route EXEC of the RTE, LEGS and ARRIVALS pages, and the
// copies ERASE on the RTE pages puts back.

namespace lunavex {

struct Fmc;

// The RTE backups: the flight plan, the flight data and the entry flags as they stand, which
// ERASE puts back.
void take_rte_backups(Fmc& fmc);

// Steps 1 to 4 of a route EXEC (RTE, LEGS, ARRIVALS): the route becomes active, the gauge
// module is told, the route bit is cleared and the procedure selections become active; the
// RTE backups are taken of the route now active.
void activate_route(Fmc& fmc);
// Every SID, STAR, transition and runway selection that is selected becomes active.
void promote_procedure_selections(Fmc& fmc);

}  // namespace lunavex
