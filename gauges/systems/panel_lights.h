#pragma once
// The panel lights and the light test, once a frame.
//
// Stand-in: the step does nothing yet; the flaps and fly-by-wire issue brings the real one
// under this name.

namespace pellwick {

struct Module;

// Follows the simulator's panel lights and the annunciator light test into the panel state.
void panel_lights_step(Module& m);

}  // namespace pellwick
