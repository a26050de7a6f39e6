// The PFD's mode annunciator, heading scale and ILS indications: the localizer and glideslope
// scales, the marker beacons and the ILS ident with its DME.
//
// Stand-ins until the PFD mode annunciator comes: the six layers draw nothing.
#include "gauges/displays/pfd/efis_display.h"

namespace pellwick::displays {

void EfisDisplay::pfd_draw_fma(draw::Graphics& /*g*/) {}
void EfisDisplay::pfd_draw_heading_scale(draw::Graphics& /*g*/) {}
void EfisDisplay::pfd_draw_loc_scale(draw::Graphics& /*g*/) {}
void EfisDisplay::pfd_draw_gs_scale(draw::Graphics& /*g*/) {}
void EfisDisplay::pfd_draw_markers(draw::Graphics& /*g*/) {}
void EfisDisplay::pfd_draw_ils_info(draw::Graphics& /*g*/) {}

}  // namespace pellwick::displays
