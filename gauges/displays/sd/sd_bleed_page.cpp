// The BLEED page: the bleed air from the engines and the APU.
//
// Stand-in until the page itself comes: it draws its heading only.
#include "gauges/displays/sd/sd_display.h"

namespace pellwick::displays {

void SdDisplay::sd_draw_bleed_page(draw::Dc& dc) { left_heading(dc, "BLEED"); }

}  // namespace pellwick::displays
