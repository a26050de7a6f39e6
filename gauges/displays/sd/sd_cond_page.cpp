// The COND page: the air conditioning.
//
// Stand-in until the page itself comes: it draws its heading only.
#include "gauges/displays/sd/sd_display.h"

namespace pellwick::displays {

void SdDisplay::sd_draw_cond_page(draw::Dc& dc) { left_heading(dc, "COND"); }

}  // namespace pellwick::displays
