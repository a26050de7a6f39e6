// The ND's traffic layer: the simulator's other aircraft around ours.
//
// Stand-in until the ND traffic comes: the layer draws nothing.
#include "gauges/displays/pfd/efis_display.h"

namespace pellwick::displays {

void NdDisplay::nd_draw_traffic(draw::Graphics& /*g*/) {}

}  // namespace pellwick::displays
