// The PFD's altitude tape with the vertical speed, and the baro reference below it.
//
// Stand-ins until the PFD tapes come: both layers draw nothing.
#include "gauges/displays/pfd/efis_display.h"

namespace pellwick::displays {

void EfisDisplay::pfd_draw_altitude_tape(draw::Graphics& /*g*/) {}
void EfisDisplay::pfd_draw_baro_ref(draw::Graphics& /*g*/) {}

}  // namespace pellwick::displays
