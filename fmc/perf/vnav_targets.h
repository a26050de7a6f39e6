#pragma once
// STAND-IN until the VNAV target exports are built: the routines the link calls.

#include <cstdint>

#include "fmc/fmc.h"

namespace lunavex {

// Recompute the climb or descent target altitude ahead of `active_point` and, with
// `export_target`, stage FM_Performance `tgt_altitude` and queue it. Not built yet: do nothing.
inline void update_climb_target_altitude(Fmc&, std::int16_t /*active_point*/, bool /*export_target*/) {}
inline void update_descent_target_altitude(Fmc&, std::int16_t /*active_point*/, bool /*export_target*/) {}

}  // namespace lunavex
