// The ND's information blocks: the next waypoint, the NAV1 and NAV2 stations, the speeds and
// wind, and the chrono.
//
// Stand-ins until the ND information blocks come: the five blocks draw nothing.
#include "gauges/displays/pfd/efis_display.h"

namespace pellwick::displays {

void NdDisplay::nd_draw_waypoint_info(draw::Graphics& /*g*/) {}
void NdDisplay::nd_draw_nav1_block(draw::Graphics& /*g*/) {}
void NdDisplay::nd_draw_nav2_block(draw::Graphics& /*g*/) {}
void NdDisplay::nd_draw_speeds_wind(draw::Graphics& /*g*/) {}
void NdDisplay::nd_draw_chrono(draw::Graphics& /*g*/) {}

}  // namespace pellwick::displays
