#pragma once
// The autopilot's side of the link with the FMC program: what the autopilot and the panels
// changed, published into the shared blocks when they change it.

namespace pellwick {

struct Module;

// Publishes to the FMC program what the autopilot and the panels changed: CDU power, CDU
// lighting, LNAV and VNAV, the FCU altitude, the autotune option; and, while the FCU flies
// the managed lateral mode, turns the simulator's heading hold to the guidance's heading.
void fmc_link_sync(Module& m);

}  // namespace pellwick
