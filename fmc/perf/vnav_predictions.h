#pragma once
// STAND-IN until the vertical profile is built: the predictions and altitudes the update
// cycle asks for.

#include <cstdint>
#include <string>

#include "fmc/fmc.h"

namespace lunavex {

// Distance and time to the top of climb for the CLB page. Not built yet: nothing, "".
inline std::string dist_time_climb(Fmc&, std::int32_t /*target_altitude*/) { return {}; }

// Distance and time to the top of descent for the CRZ page. Not built yet: does nothing.
inline void distance_time_crz(Fmc&) {}

// The OPT altitude for a gross weight (thousands of pounds; normalised in place). Not built
// yet: keeps the OPT altitude the record holds.
inline std::int32_t optimum_altitude(Fmc& fmc, float& /*gross_weight*/) { return fmc.perf.flight_data.opt_altitude; }

// The STEP TO savings or penalty of the CRZ page. Not built yet: does nothing.
inline void cruise_altitude_penalty(Fmc&) {}

// The TRIP/MAX altitude for a route distance (NM) and gross weight (pounds). Not built yet:
// keeps the TRIP/MAX altitude the record holds.
inline std::int32_t trip_altitude(Fmc& fmc, float& /*distance*/, float& /*gross_weight_lbs*/) {
  return fmc.perf.flight_data.trip_altitude;
}

}  // namespace lunavex
