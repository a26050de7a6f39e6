#pragma once
// Performance and vertical navigation: the values this subsystem keeps for the whole program.

#include <cstdint>

#include "fmc/perf/clb_page.h"
#include "fmc/perf/crz_page.h"
#include "fmc/perf/des_page.h"
#include "fmc/perf/flight_data.h"
#include "fmc/perf/performance_models.h"
#include "fmc/perf/vnav_profile.h"

namespace lunavex {

// The records are packed as their file image: many fields sit at unaligned offsets, so read
// and pass them by value (float(fd.gw)), never by reference. Each record starts aligned.

struct PerfState {
  alignas(8) FlightDataRecord flight_data;  // initialisation and performance data, saved whole with a plan
  alignas(8) EntryFlags entry_flags;        // which values of flight_data were entered
  VnavProfile vnav_profile;      // top of climb and top of descent
  ClimbPageData clb_mod_copy;     // the CLB page's modification copy
  CruisePageData crz_mod_copy;    // the CRZ page's
  DescentPageData des_mod_copy;   // the DES page's
  bool descent_capture_armed = false;  // DES 6R "CAPTURE >": the next EXEC asks for the capture
  PerformanceModels models;            // what the route predictions integrate
};

}  // namespace lunavex
