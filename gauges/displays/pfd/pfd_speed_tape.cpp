// The PFD's speed tape.
//
// Stand-in until the PFD tapes come: the layer draws nothing.
#include "gauges/displays/pfd/efis_display.h"

namespace pellwick::displays {

void EfisDisplay::pfd_draw_speed_tape(draw::Graphics& /*g*/) {}

}  // namespace pellwick::displays
