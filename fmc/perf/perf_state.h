#pragma once
// Performance and vertical navigation: the values this subsystem keeps for the whole program.

#include "fmc/perf/flight_data.h"
#include "fmc/perf/vnav_profile.h"

namespace lunavex {

// The records are packed as their file image: many fields sit at unaligned offsets, so read
// and pass them by value (float(fd.gw)), never by reference. Each record starts aligned.
struct PerfState {
  alignas(8) FlightDataRecord flight_data;  // initialisation and performance data, saved whole with a plan
  alignas(8) EntryFlags entry_flags;        // which values of flight_data were entered
  VnavProfile vnav_profile;      // top of climb and top of descent
};

}  // namespace lunavex
