#include "gauges/systems/gpws.h"

namespace pellwick {

// Stand-in: no warning, no callout.
void gpws_step(Module& /*m*/) {}

// Stand-in: no alert.
void alt_alert_step(Module& /*m*/) {}

}  // namespace pellwick
