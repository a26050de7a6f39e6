#pragma once
// The ETA and the predicted altitude of a point the FIX INFO page found on the route.

#include <cstdint>

namespace lunavex {

struct Fmc;

// The abeam point's number for fix_line_eta and fix_line_altitude.
inline constexpr std::int16_t kAbeamEta = 99;
inline constexpr std::int16_t kAbeamAltitude = 4;

// ETA (hours x 100 + minutes with their fraction) of RAD/DIS line n (0 to 2) or, for
// kAbeamEta, of the abeam point, from its distance to go, the ground speed (300 kt while the
// aircraft stands) and the simulator clock. 0 for any other n.
float fix_line_eta(const Fmc& fmc, std::int16_t n);

// Predicted altitude (ft) of line n's point (0 to 2) or, for kAbeamAltitude, of the abeam point,
// on the leg from route point i to route point j: the leg's altitude when level, a 3-degree path
// up from the end on a descending leg, and a climb from the start in one-second steps on a
// climbing leg. 0 for an index outside the plan or the lines, or a result that is no number.
float fix_line_altitude(Fmc& fmc, std::int16_t i, std::int16_t j, std::int16_t n);

}  // namespace lunavex
