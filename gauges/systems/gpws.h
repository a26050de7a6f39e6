#pragma once
// The ground proximity warnings and the altitude alert.
//
// Stand-ins: both steps do nothing yet; the systems issue brings the real ones under these
// names.

namespace pellwick {

struct Module;

// The ground proximity warnings and radio-altitude callouts, once a frame while the simulator
// is neither paused nor slewing; may raise the callout hold.
void gpws_step(Module& m);

// The altitude alert against the FCU's selected altitude, once a frame.
void alt_alert_step(Module& m);

}  // namespace pellwick
