#pragma once
// STAND-IN until the FIX INFO page is built: the routine the update cycle calls.

#include "fmc/fmc.h"

namespace lunavex {

// Recomputes the FIX INFO intersections and abeam values from the aircraft position. Not
// built yet: does nothing.
inline void update_fix_intersections(Fmc&) {}

}  // namespace lunavex
