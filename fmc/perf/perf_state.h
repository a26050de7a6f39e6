#pragma once
// Performance and vertical navigation: the values this subsystem keeps for the whole program.

#include <cstdint>

#include "fmc/perf/flight_data.h"
#include "fmc/perf/vnav_profile.h"

namespace lunavex {

// The records are packed as their file image: many fields sit at unaligned offsets, so read
// and pass them by value (float(fd.gw)), never by reference. Each record starts aligned.

// STAND-IN until the CLB, CRZ and DES pages are built: of each page's modification copy, the
// saved status that the update cycle keeps with the active one.
struct PhaseModCopy {
  std::int16_t status = 0;  // 0 not executed, 1 not active, 2 modified, 3 active
};

struct PerfState {
  alignas(8) FlightDataRecord flight_data;  // initialisation and performance data, saved whole with a plan
  alignas(8) EntryFlags entry_flags;        // which values of flight_data were entered
  VnavProfile vnav_profile;      // top of climb and top of descent
  PhaseModCopy clb_mod_copy;     // the CLB page's modification copy
  PhaseModCopy crz_mod_copy;     // the CRZ page's
  PhaseModCopy des_mod_copy;     // the DES page's
  bool descent_capture_armed = false;  // DES 6R "CAPTURE >": the next EXEC asks for the capture
};

}  // namespace lunavex
