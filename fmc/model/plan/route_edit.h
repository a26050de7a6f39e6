#pragma once
// Adding and removing single route points. Both keep the holds on their fixes, decide where a
// ROUTE DISCONTINUITY shows, turn an active route into a modified one and tell the gauge
// module. Neither recalculates: every caller calls recalc_flight_plan afterwards.

#include <cstdint>
#include <string_view>

namespace lunavex {

struct Fmc;

// Inserts selection-list entry `candidate` as point `position` (0 to dest_index); the point
// there and all behind it move up one index. The point takes `via`, the altitudes and the first
// character of `constraint` ("DIRECT", 0, 0, "N" for a plain waypoint). A later occurrence of
// a fix within 1 NM of an earlier en-route one closes the loop between them. Ends on
// `return_page`. False, with nothing changed, when the plan is full, the position lies
// outside the plan or the candidate names no record; the caller shows "INVALID ENTRY".
bool insert_waypoint(Fmc& fmc, std::int16_t candidate, std::int16_t position, std::string_view via,
                     std::int32_t altitude1, std::int32_t altitude2, std::string_view constraint);

// Removes point `index` (0 to dest_index); the points behind move down one index and the holds
// on the point go with it. `candidate` is not read. An index outside the plan, or the only
// point of a plan, changes nothing.
void delete_waypoint(Fmc& fmc, std::int16_t candidate, std::int16_t index);

// Removes every loop of the en-route points: while two of them, i before j, share an ident and
// lie at most 1 NM apart, points i+1 to j go. A hold on j moves to i, holds between them go,
// later holds move down with their fixes. Does nothing while the destination index is 1 or less.
void remove_route_loops(Fmc& fmc);

// Copies every field that travels with a point (ident to wind, not the path altitude, fuel or
// TO flag) from point `from` to point `to`; the frequency takes the user's decimal mark.
void move_route_point(Fmc& fmc, int from, int to);

// Holds on point `position` and behind it move up one index with their fixes.
void raise_holds_from(Fmc& fmc, int position);

// The route becomes modified (status 2, activation no longer pending) and the gauge module
// hears of it.
void mark_route_modified(Fmc& fmc);

}  // namespace lunavex
