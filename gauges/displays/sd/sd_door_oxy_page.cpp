// The DOOR/OXY page: the doors and the crew oxygen.
//
// Stand-in until the page itself comes: it draws its heading only.
#include "gauges/displays/sd/sd_display.h"

namespace pellwick::displays {

void SdDisplay::sd_draw_door_oxy_page(draw::Dc& dc) { left_heading(dc, "DOOR/OXY"); }

}  // namespace pellwick::displays
