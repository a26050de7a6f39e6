#pragma once
// State of the simulator actions (gate jump, pause at top of descent).

namespace lunavex {

struct SimActionsState {
  // The scratchpad shows the "RESET MCP ALTITUDE" that a top-of-descent notice put there.
  bool reset_mcp_altitude_shown = false;
};

}  // namespace lunavex
