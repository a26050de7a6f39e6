#pragma once
// STAND-IN until the update cycle is built: the routines of the cycle that the link calls.

#include "fmc/fmc.h"

namespace lunavex {

// Answers the gauge module's "LNAV/VNAV not available" once the FMC is ready. Not built yet:
// does nothing.
inline void update_Enable_LNAV_and_VNAV(Fmc&) {}

}  // namespace lunavex
