#pragma once
// The profile recalculation: leg geometry, the cruise altitude against the constraints, the
// vertical profile, winds, speeds, predictions and hold altitudes.

namespace lunavex {

struct Fmc;

// STAND-IN until the profile is built: does nothing. Callers reset `highest_floor` and
// `lowest_ceiling` right before they call it.
void recalc_profile(Fmc& fmc);

}  // namespace lunavex
