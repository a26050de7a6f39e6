#pragma once
// The profile recalculation: leg geometry, the cruise altitude against the constraints, the
// vertical profile, winds, speeds, predictions and hold altitudes.

namespace lunavex {

struct Fmc;

// Brings everything that depends on the cruise altitude up to date after the route or the
// cruise altitude changed. A cruise altitude that the route's constraints or the profile do not
// allow posts "UNABLE CRZ ALTITUDE" and ends it early (the legs are new by then). Callers reset
// `highest_floor` and `lowest_ceiling` right before they call it.
void recalc_profile(Fmc& fmc);

// The profile again from the aircraft's present state, on the legs as they are, while it climbs
// toward the cruise: the vertical pass walks the climb from the aircraft (vertical_profile.h).
// Posts nothing: false, nothing changed but the pass's own values, where the route's constraints
// or the profile do not allow the cruise altitude.
bool refresh_profile_in_flight(Fmc& fmc);

// Raise `highest_floor` to the highest altitude of the "A", "T" and "M" constraints, and lower
// `lowest_ceiling` to the lowest non-zero altitude of the "B", "T" and "M" constraints, of the
// points between the origin and the destination; while an arrival runway is selected and not
// yet executed the point before the destination is left out too.
void find_highest_floor(Fmc& fmc);
void find_lowest_ceiling(Fmc& fmc);

}  // namespace lunavex
