#pragma once
// The arrival end of the route for the selected arrival runway: the runway extension point
// ("RX-" and the runway ident) on the extended centreline RWY EXT before the runway, the
// runway point ("RW" and the ident) and the missed-approach point ("MA-" and the ident) the
// runway length plus RWY EXT ahead on the runway heading, all of type "RWY", between the last
// en-route or STAR point and the destination. The runway is the selected entry of the arrival
// runway list, RWY EXT the flight data's. None of them recalculates: the ARRIVALS keys call
// recalc_flight_plan afterwards.

#include <string>
#include <string_view>

namespace lunavex {

struct Fmc;

// Inserts the runway point before the destination and closes route loops; ARRIVALS page 1
// shows. Asks for room for the whole arrival end (three points) that
// insert_runway_extension_waypoint completes; false, with nothing changed, when the plan lacks
// it (the caller shows "INVALID ENTRY").
bool insert_runway_waypoint(Fmc& fmc);

// Computes the runway extension fix and inserts it before the runway point, or rewrites the
// one the route holds in place (a new RWY EXT), then inserts or rewrites the missed-approach
// point; ARRIVALS page 1 shows. A rewrite grows the plan by one on the way, so it too needs a
// free point: false, with nothing changed, when the plan lacks the room.
bool insert_runway_extension_waypoint(Fmc& fmc);

// Computes the missed-approach fix and inserts it before the destination, or rewrites the one
// the route holds in place. False, with nothing changed, when a new point does not fit.
bool insert_missed_approach_waypoint(Fmc& fmc);

// Fill the route's RunwayFix: RWY EXT back along the runway heading, or the runway length plus
// RWY EXT ahead on it; both at the height of a 3-degree path over the destination elevation,
// cut to a whole hundred feet.
void compute_runway_extension_fix(Fmc& fmc);
void compute_missed_approach_fix(Fmc& fmc);

// The frequency text of a route point: up to seven significant digits without trailing zeros,
// cut or padded to six characters ("110.3 "); every "." becomes `separator`.
std::string runway_frequency_text(float mhz, std::string_view separator);

}  // namespace lunavex
