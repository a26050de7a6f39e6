#pragma once
// SID and STAR fixes in the route. The segment readers of the navigation database leave the
// chosen transition's legs in fmc.navdb.sids / stars (`segment`, `leg_count`); the DEPARTURES
// and ARRIVALS keys then rebuild the legs list, insert them here and recalculate the plan.
// Each leg is looked up by its ident; the point always takes the leg's own ident and position,
// the frequency of the station that the look-up found nearest (or at the leg's very position),
// the type "SID" or "STR" and the procedure's label ("NAME.TRANS") as its VIA. A fix that no
// table knows is recorded once in the temporary waypoint table.

#include <cstdint>
#include <string>

namespace lunavex {

struct Fmc;
struct PlanAirport;
struct ProcedureSide;

// Inserts the SID's legs after the origin in procedure order; the origin and the SID points
// carry the label, the last point of it goes on DIRECT. False, with nothing changed, when the
// plan has no room for one point per leg (the caller shows "INVALID ENTRY").
bool insert_sid_waypoints(Fmc& fmc);

// Inserts the STAR's legs in procedure order before the first runway point, or before the
// destination when there is none; a leg naming the destination airport is left out, and the
// point before the destination goes on DIRECT. False, with nothing changed, when the plan has
// no room for one point per leg.
bool insert_star_waypoints(Fmc& fmc);

// Delete every point of type "SID" (respectively "STR"); the rest stays in place.
void remove_sid_waypoints(Fmc& fmc);
void remove_star_waypoints(Fmc& fmc);

// The index of the first point of type "RWY" from the origin on; the destination's when the
// route has none.
std::int16_t find_runway_point_index(const Fmc& fmc);

// An airport ident of the flight plan with zero bytes read as blanks.
std::string plan_airport_ident(const PlanAirport& airport);

// What the procedure readers use of one side (the origin's departures or the destination's
// arrivals) of the flight plan and the flight data.
ProcedureSide procedure_side(const Fmc& fmc, bool departure);

}  // namespace lunavex
