#pragma once
// The guidance steps along the FMC program's plan, run by the FMC link's tick in this order
// while the link is up and the simulator is not paused. None flushes a block: each marks what
// it changed in the tick's write-back record.

namespace pellwick {

struct Module;

void fmgs_autopilot_block_step(Module& m);  // pitch and trim of the vertical modes
void fmgs_hold_arrival(Module& m);          // capture of a hold and its exit
void fmgs_hold_step(Module& m);             // the hold flown in place of the legs, from the LNAV step
void fmgs_autothrust_step(Module& m);
void fmgs_vnav_phase_step(Module& m);
int fmgs_vnav_mode_step(Module& m);         // returns the vertical mode
void fmgs_lnav_step(Module& m);
void fmgs_vnav_status_step(Module& m);

// LNAV ended the route at the active point and the FMC has made no other point active since:
// neither LNAV nor VNAV engages again, and the FCU flies its own modes.
bool fmgs_route_ended(Module& m);
// Notes that LNAV (at the last point or leaving a hold there) ended the route at the active
// point, and leaves the FCU's managed modes at once, so that its next sync engages nothing.
void fmgs_note_route_end(Module& m);

}  // namespace pellwick
