// The ND's flight-plan layer: the route, its waypoints, holds and the top of climb and descent.
//
// Stand-in until the ND route comes: the layer draws nothing.
#include "gauges/displays/pfd/efis_display.h"

namespace pellwick::displays {

void NdDisplay::nd_draw_flight_plan(draw::Graphics& /*g*/) {}

}  // namespace pellwick::displays
