#pragma once
// STAND-IN until the vertical profile is built: the climb and cruise predictions the update
// cycle asks for.

#include <cstdint>
#include <string>

#include "fmc/fmc.h"

namespace lunavex {

// Distance and time to the top of climb for the CLB page. Not built yet: nothing, "".
inline std::string dist_time_climb(Fmc&, std::int32_t /*target_altitude*/) { return {}; }

// Distance and time to the top of descent for the CRZ page. Not built yet: does nothing.
inline void distance_time_crz(Fmc&) {}

}  // namespace lunavex
