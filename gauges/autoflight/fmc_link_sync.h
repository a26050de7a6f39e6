#pragma once
// The autopilot's side of the link with the FMC program: what the autopilot and the panels
// changed, published into the shared blocks when they change it.

namespace pellwick {

struct Module;

// Publishes to the FMC program what the autopilot and the panels changed: CDU power, CDU
// lighting, LNAV and VNAV, the FCU altitude, the autotune option; and, while the FCU flies
// the managed lateral mode, turns the simulator's heading hold to the guidance's heading.
void fmc_link_sync(Module& m);

// The vertical guidance gives VNAV up (the FCU altitude set behind the aircraft's way, or the
// FCU's own altitude captured): the FCU's managed vertical mode is no longer engaged, and the
// VNAV word, which only the link writes, says so from now on rather than for one tick.
void fmc_link_vnav_given_up(Module& m);

}  // namespace pellwick
