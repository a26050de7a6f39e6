#include "gauges/systems/panel_lights.h"

namespace pellwick {

// Stand-in: the lit overlays keep their state.
void panel_lights_step(Module& /*m*/) {}

}  // namespace pellwick
