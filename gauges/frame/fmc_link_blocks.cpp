#include "gauges/frame/fmc_link_blocks.h"

namespace pellwick {

// Stand-in: opens nothing, so the link stays down.
bool fmc_link_open_blocks(Module& /*m*/) { return false; }

}  // namespace pellwick
