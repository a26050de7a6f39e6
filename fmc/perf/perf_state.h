#pragma once
// Performance and vertical navigation: the values this subsystem keeps for the whole program.

#include "fmc/perf/flight_data.h"
#include "fmc/perf/vnav_profile.h"

namespace lunavex {

struct PerfState {
  FlightDataRecord flight_data;
  EntryFlags entry_flags;
  VnavProfile vnav_profile;
};

}  // namespace lunavex
