#pragma once
// Choosing a departure or arrival runway tells the gauge module both ends of it: entry 0
// (departure) or 1 (arrival) of the flight-plan block's runways holds the chosen end's ident,
// position and heading and those of the opposite end, found in the airport's full runway list
// by the opposite ident. A departure also moves the origin and route point 0 to the opposite
// end, where the take-off run begins; the destination never moves. The route's change word is
// staged 2 so that the gauge module reads the flight-plan block again.

#include <optional>
#include <string>
#include <string_view>

namespace lunavex {

struct Fmc;

// The ident of the runway's other end: the direction pairs ("SE/NW" and "NW/SE", "S/N" and
// "N/S" ...) by table; any other ident by its first two characters as a number less 18 (plus 36
// at 0 or below, written with two digits) and its last character, "L" and "R" swapped and "C"
// kept: "27L" gives "09R", "18" gives "36". None for an ident that does not begin with a number.
std::optional<std::string> opposite_runway_ident(std::string_view ident);

// Exports the chosen runway (entry dep_rwy_index / arr_rwy_index of the list as it stands) and
// queues "FLTP rwy" and "CHNG fltplan_change". Everything is worked out first: false, with
// nothing changed, for an index outside the list, an ident without an opposite or a runway
// file that cannot be read. When the airport has no runway of the opposite ident, the far end
// is the chosen threshold moved the runway's length along its heading, facing the other way.
bool setup_departure_runway(Fmc& fmc);
bool setup_arrival_runway(Fmc& fmc);

}  // namespace lunavex
