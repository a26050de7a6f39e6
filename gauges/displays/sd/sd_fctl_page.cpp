// The F/CTL page: the flight controls.
//
// Stand-in until the page itself comes: it draws its heading only.
#include "gauges/displays/sd/sd_display.h"

namespace pellwick::displays {

void SdDisplay::sd_draw_fctl_page(draw::Dc& dc) { left_heading(dc, "F/CTL"); }

}  // namespace pellwick::displays
