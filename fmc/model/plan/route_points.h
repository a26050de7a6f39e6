#pragma once
// Route points by ident: finding one, closing the gap in front of a runway point, staging a
// latitude/longitude entry as a point to insert, bringing a later point up to a position; and
// the user waypoints the LEGS and FIX INFO pages make.

#include <cstdint>
#include <optional>
#include <string_view>

#include "fmc/model/plan/flight_plan.h"

namespace lunavex {

struct Fmc;

// A number typed into the scratchpad, in the user's number format (blanks around it allowed);
// nothing for an empty text, a text that is no number, or an infinite one.
std::optional<double> read_entry_number(const Fmc& fmc, std::string_view text);

// True when the ident names a runway point ("RWY") of the plan after the origin: the point in
// front of it is then connected. A runway point at index 0 has none in front: false, nothing written.
bool connect_runway_waypoint(Fmc& fmc, std::string_view ident);

// Reads the scratchpad as "N4727.5W12218.0" (hemisphere, degrees and minutes of latitude, then
// of longitude, minutes in the user's number format) and stages the point as selection
// candidate 0 (the latitude/longitude NewPoint, ident "LTLN0" to "LTLN9"). The selection list is
// emptied first whatever follows. False for another layout, a part that is no number, a
// negative part, more than 60 minutes, a latitude over 90 or a longitude over 180 in total, or
// when all ten idents are points of the plan.
bool make_latlon_waypoint(Fmc& fmc);

// Deletes the points in front of the first point of that ident at or after `position`, one by
// one, until it stands at `position`.
void move_waypoint_up(Fmc& fmc, std::string_view ident, std::int16_t position);

// Appends a user waypoint (records 1 to user_waypoint_count); its record index, or 0 when the
// table is full.
std::int16_t add_user_waypoint(Fmc& fmc, std::string_view ident, float latitude, float longitude);

}  // namespace lunavex
