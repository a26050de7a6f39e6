#pragma once
// The autoflight values that are not saved with the panel state: the FCU's managed-mode flags
// that the FMC link shows the FMC program, and the lateral guidance's state between ticks.

#include <cstdint>

namespace pellwick {

// Lateral guidance between ticks; all zero at load.
struct LnavState {
  std::int32_t lnav_was_engaged = 0;
  std::int32_t leg_started = 0;   // 0 makes the next leg step start its leg afresh
  std::int32_t hold_started = 0;
  float lead_lat = 0, lead_lon = 0;
  float direct_target_lat = 0, direct_target_lon = 0;
  float sequencing_distance = 0;
  float track = 0;
  float last_heading_sent = 0;
};

struct AutoflightState {
  bool fcu_lnav_engaged = false;  // the FCU has the managed lateral mode (NAV)
  bool fcu_vnav_engaged = false;  // the FCU has the managed vertical mode
  LnavState lnav{};
};

}  // namespace pellwick
