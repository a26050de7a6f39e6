#pragma once
// STAND-IN until the take-off speeds are built: the routine the link calls.

#include "fmc/fmc.h"

namespace lunavex {

// Stages and queues FM_Panel `v2_plus_20`. Not built yet: does nothing.
inline void get_v2_plus_20(Fmc&) {}

}  // namespace lunavex
