#pragma once
// Fly-by-wire on its 25 ms timer: the attitude protections, the pitch and bank hold while the
// stick is centred, the speed protection in the air, and the take-off trim on the ground.

namespace pellwick {

struct Module;

// One tick: with the FBW option on, the simulator's pause control at 0 and the autopilot
// master off, one fly-by-wire step; otherwise nothing (and with the option off nothing is read).
void fbw_timer_proc(Module& m);

// One fly-by-wire step. Every FSUIPC request is processed at once; a request that fails ends
// the step there, writing nothing further.
void fbw_step(Module& m);

}  // namespace pellwick
