#include "gauges/autoflight/guidance.h"

namespace pellwick {

// Stand-in: this guidance step is not built yet; it changes nothing.
void fmgs_hold_arrival(Module& /*m*/) {}

// Stand-in: the hold is not flown yet; the LNAV step hands over to it and it changes nothing.
void fmgs_hold_step(Module& /*m*/) {}

}  // namespace pellwick
