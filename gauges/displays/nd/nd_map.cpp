// The ND's map layer: airports, stations and fixes from the map tiles.
//
// Stand-in until the map tiles come: the layer draws nothing.
#include "gauges/displays/pfd/efis_display.h"

namespace pellwick::displays {

void NdDisplay::nd_draw_map(draw::Graphics& /*g*/) {}

}  // namespace pellwick::displays
