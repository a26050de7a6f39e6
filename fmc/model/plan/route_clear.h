#pragma once
// Clearing the route: the departure side when the origin changes, the arrival side when the
// destination changes, or everything; and the resets of the records a clear starts afresh.

#include <string>

namespace lunavex {

struct Fmc;

// "DEPT" keeps the origin, "DEST" removes the arrival side, anything else clears the whole route.
// The text is compared trimmed and upper-cased.
void clear_route(Fmc& fmc, std::string& which);

// The arrival side of "DEST": no STAR, no arrival runway and no RWY EXT, their points deleted,
// the destination's runways listed again, then a recalculation.
void clear_arrival_procedure(Fmc& fmc);

// Deletes every point of type "RWY" (the arrival runway's three points).
void remove_runway_waypoints(Fmc& fmc);

// The resets of the route clears, one record each, to zero bytes.
void clear_flight_plan_record(Fmc& fmc);
void clear_vnav_results(Fmc& fmc);
void clear_route_line_index(Fmc& fmc);
void clear_legs_list(Fmc& fmc);
void clear_progress_record(Fmc& fmc);

}  // namespace lunavex
