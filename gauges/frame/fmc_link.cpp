#include "gauges/frame/fmc_link.h"

namespace pellwick {

// Stand-in: no pop-up window and no program start yet.
void fmc_launch_click(Module& /*m*/) {}

// Stand-in: without the shared blocks the copies keep their values.
void fmc_link_display_copies(Module& /*m*/) {}

}  // namespace pellwick
