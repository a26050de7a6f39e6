#include "gauges/autoflight/guidance.h"

namespace pellwick {

// Stand-in: this guidance step is not built yet; it changes nothing.
void fmgs_autopilot_block_step(Module& /*m*/) {}

}  // namespace pellwick
