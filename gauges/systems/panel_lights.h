#pragma once
// The panel lights and the annunciator light test, once a frame.

namespace pellwick {

struct Module;

// With DC ESS powered the panel lights follow the dome switch and the light test the
// annunciator switch; without it both are off. The simulator's panel lights are toggled
// whenever Panellights changes.
void panel_lights_step(Module& m);

}  // namespace pellwick
