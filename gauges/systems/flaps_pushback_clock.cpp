#include "gauges/systems/flaps_pushback_clock.h"

namespace pellwick {

// Stand-ins: the flap, pushback and clock steps are not built yet; each does nothing.
void flaps_step(Module& /*m*/) {}
void pushback_brake_step(Module& /*m*/) {}
void clck_step(Module& /*m*/) {}

}  // namespace pellwick
