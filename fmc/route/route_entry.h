#pragma once
// Building the route line by line on the RTE pages: a VIA cell names an airway or DIRECT, a
// TO cell the fix where the line ends. A TO puts the fix into the flight plan, or every fix
// of the airway from the previous line's TO to it.

#include <cstdint>
#include <string>

namespace lunavex {

struct Fmc;

// The scratchpad into the VIA cell of display line `line` (4 or more): stored as typed (its
// first 8 characters) when the line before has a TO; the plan does not change.
void enter_route_via(Fmc& fmc, std::int16_t& line);

// The scratchpad into the TO cell of display line `line` (3 or more), then the plan changes:
// an airway line inserts the airway's fixes, any other line the fix DIRECT. A TO that would
// pass the plan's room, or the temporary waypoint table's, is refused with nothing changed.
// Ends with the recalculation and the rebuilt legs list and route lines.
void enter_route_to(Fmc& fmc, std::int16_t& line);

// Looks the fix up in the database and the temporary and user waypoints: one match goes in
// DIRECT in front of the plan's first point of that ident (else in front of the destination);
// several open the selection list page for the pilot to choose. False, with "DATA NOT FOUND"
// or "INVALID ENTRY" showing, when nothing went in.
bool lookup_waypoint(Fmc& fmc, std::string& ident);

// Inserts the fixes of the airway list from entry_index to exit_index (both included, by
// `step` +1 or -1) from plan index `position` on, which advances by one per point inserted.
// Each point carries the airway as VIA, the exit fix "DIRECT"; a fix the database lacks
// becomes a temporary waypoint; a point of the same ident as the one before is left out.
void expand_airway(Fmc& fmc, std::int16_t& entry_index, std::int16_t& exit_index, std::int16_t& position,
                   std::int16_t& step, std::string& airway);

}  // namespace lunavex
