#pragma once
// STAND-IN until window placement and docking are built: the routine the link calls.

#include "fmc/fmc.h"

namespace lunavex {

// Carries out the pop-up window command of FM_Panel `fmc_visible`. Not built yet: does nothing.
inline void update_Panel_Window_Command(Fmc&) {}

}  // namespace lunavex
