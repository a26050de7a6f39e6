#pragma once
// Performance and vertical navigation: the values this subsystem keeps for the whole program.

#include "fmc/perf/flight_data.h"
#include "fmc/perf/vnav_profile.h"

namespace lunavex {

struct PerfState {
  FlightDataRecord flight_data;  // initialisation and performance data, saved whole with a plan
  EntryFlags entry_flags;        // which values of flight_data were entered
  VnavProfile vnav_profile;      // top of climb and top of descent
};

}  // namespace lunavex
