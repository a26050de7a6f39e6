#pragma once
// STAND-IN until the approach reference is built: the routine the link calls.

#include "fmc/fmc.h"

namespace lunavex {

// Recomputes Vref and stages and queues FM_Panel `vref`. Not built yet: does nothing.
inline void update_Vref(Fmc&) {}

}  // namespace lunavex
