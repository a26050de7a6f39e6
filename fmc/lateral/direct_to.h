#pragma once
// STAND-IN until the LEGS direct-to is built: the two calls the selection list makes while a
// LEGS direct-to or intercept edit is open.

#include <cstdint>

namespace lunavex {

struct Fmc;

// Presets the direct and intercept courses toward selection-list candidate `candidate`.
// Not built yet: does nothing.
void set_direct_course_to_candidate(Fmc& fmc, std::int16_t candidate);

// Marks plan point `index` as the direct-to point and sends the plan to the gauge module.
// Not built yet: does nothing.
void set_active_waypoint(Fmc& fmc, std::int16_t index);

}  // namespace lunavex
