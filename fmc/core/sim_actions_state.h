#pragma once
// State of the simulator actions (gate jump, pause at top of descent).

#include <cstdint>

namespace lunavex {

// Values owned by areas that are not built yet, held here until they are. Each comment names
// the owner's field that replaces it.
struct SimActionStandIns {
  std::int32_t incoming_descent_warning = 0;  // incoming FM_Panel descent_warning
  float incoming_mcp_altitude = 0.0f;         // incoming FM_Performance mcp_altitude
  float incoming_crz_altitude = 0.0f;         // incoming FM_Performance crz_altitude
  std::int32_t staging_descent_warning = 0;   // staging FM_Panel descent_warning
  std::int32_t staging_panel_change = 0;      // staging FM_Change panel_change
};

struct SimActionsState {
  // The scratchpad shows the "RESET MCP ALTITUDE" that a top-of-descent notice put there.
  bool reset_mcp_altitude_shown = false;
  SimActionStandIns standin;
};

}  // namespace lunavex
