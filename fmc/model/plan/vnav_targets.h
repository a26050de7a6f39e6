#pragma once
// The vertical profile turned into what the rest of the system uses: a target speed for every
// route point, and the VNAV target altitudes of the climb and the descent that the gauge
// module's vertical guidance reads as FM_Performance `tgt_altitude` and `descent_pt`.

#include <cstdint>

namespace lunavex {

struct Fmc;

// Gives every point between the origin and the destination its target speed by its flight
// phase (T/C and T/D of the profile) and the speed restriction; a pilot's speed (1000 + kt)
// stays in the climb and the descent, not in the cruise. With an arrival runway the point
// before the destination gets 0.
void assign_waypoint_speeds(Fmc& fmc);

// The speed, kt, a point of the descent is to be passed at: the pilot's; else at or below the
// speed restriction's altitude (by the point's first altitude) the restriction's speed, 210 kt
// at a runway point; else the descent speed.
std::int16_t descent_point_speed(const Fmc& fmc, int point);
// Whether the point's speed is one the pilot entered.
bool has_pilot_speed(const Fmc& fmc, int point);

// The climb target from `active_point` on: the first hold, "T" or "B" altitude or "M" window's
// middle at or before the T/C (point 888 and the cruise altitude when none), kept in the
// flight data; with `export_target` sent as `tgt_altitude`. A start beyond the search range
// sets the defaults and sends nothing.
void update_climb_target_altitude(Fmc& fmc, std::int16_t active_point, bool export_target);

// The descent target from `active_point` on: the first hold, "T", "A" the path does not lie
// above, or "M" window the path does not lie inside, at or after the T/D (point 999 and 1000 ft
// above the destination when none); with `export_target` sent as `tgt_altitude`. Also the
// end-of-descent altitude and the point the gauge module descends to, `descent_pt`, which is
// sent whatever `export_target` says.
void update_descent_target_altitude(Fmc& fmc, std::int16_t active_point, bool export_target);

}  // namespace lunavex
