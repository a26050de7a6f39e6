#include "gauges/systems/fbw.h"

namespace pellwick {

// Stand-in: no fly-by-wire yet.
void fbw_timer_proc(Module& /*m*/) {}

}  // namespace pellwick
