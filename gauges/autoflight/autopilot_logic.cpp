#include "gauges/autoflight/autopilot_logic.h"

namespace pellwick {

// Stand-in: the autopilot mode logic is not built yet; it does nothing.
void aplt_mode_logic(Module& /*m*/) {}

}  // namespace pellwick
