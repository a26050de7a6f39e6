#pragma once
// STAND-IN until the route predictions are built: the routine the link calls.

#include "fmc/fmc.h"

namespace lunavex {

// Recomputes the ETAs of the route points and stages and queues FM_Change `eta`. Not built
// yet: does nothing.
inline void update_eta(Fmc&) {}

}  // namespace lunavex
