#pragma once
// Lateral navigation pages: the values this subsystem keeps for the whole program.

#include <cstdint>

#include "fmc/lateral/fix_info.h"

namespace lunavex {

struct LateralState {
  FixInfoRecord fix_info;  // FIX INFO page
  // STAND-IN until the hold records are built: only their count, which the link exports.
  std::int16_t hold_count = 0;
  // True while the gauge module's map is centred on a route point (`MapCtrMode` 1): the LEGS
  // page then steps that point.
  bool map_plan_mode = false;
};

}  // namespace lunavex
