#include "gauges/autoflight/guidance.h"

namespace pellwick {

// Stand-ins: the vertical guidance is not built yet; its steps change nothing.
void fmgs_vnav_phase_step(Module& /*m*/) {}
int fmgs_vnav_mode_step(Module& /*m*/) { return 0; }
void fmgs_vnav_status_step(Module& /*m*/) {}

}  // namespace pellwick
