#include "gauges/frame/acdata.h"

namespace pellwick {

// Stand-in: nothing to read until the snapshot has its fields.
void acdata_update(Module& /*m*/) {}

}  // namespace pellwick
