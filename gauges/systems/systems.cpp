#include "gauges/systems/systems.h"

namespace pellwick {

// Stand-in: no system is simulated yet.
void systems_timer_proc(Module& /*m*/) {}

}  // namespace pellwick
