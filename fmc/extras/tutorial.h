#pragma once
// STAND-IN until the tutorials are built: the tutorial picker's list.

#include "fmc/fmc.h"

namespace lunavex {

// Fills the tutorial picker's list; false when no tutorial exists. Not built yet: none exists.
inline bool fill_tutorial_list(Fmc&) { return false; }

}  // namespace lunavex
