#pragma once
// Fly-by-wire on its 25 ms timer.
//
// Stand-in: the tick does nothing yet; the flaps and fly-by-wire issue brings the real one
// under this name.

namespace pellwick {

struct Module;

// One fly-by-wire tick (only with the FBW option on, the simulator running and the autopilot
// master off).
void fbw_timer_proc(Module& m);

}  // namespace pellwick
