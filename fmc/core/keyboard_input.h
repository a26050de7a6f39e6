#pragma once
// STAND-IN until the keyboard input is built: its start-up table.

#include "fmc/fmc.h"

namespace lunavex {

// Builds the table from PC keys to CDU keys. Not built yet: does nothing.
inline void init_scan_code_table(Fmc&) {}

}  // namespace lunavex
