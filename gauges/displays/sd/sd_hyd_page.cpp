// The HYD page: the three hydraulic systems.
//
// Stand-in until the page itself comes: it draws its heading only.
#include "gauges/displays/sd/sd_display.h"

namespace pellwick::displays {

void SdDisplay::sd_draw_hyd_page(draw::Dc& dc) { centred_heading(dc, "HYD"); }

}  // namespace pellwick::displays
