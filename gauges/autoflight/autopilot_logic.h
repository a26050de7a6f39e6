#pragma once
// The autopilot and flight control unit logic on the systems tick: the FCU's values become
// the simulator's autopilot and autothrottle commands.

namespace pellwick {

struct Module;

void aplt_mode_logic(Module& m);

}  // namespace pellwick
