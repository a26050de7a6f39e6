// The CAB PRESS page: the cabin pressure.
//
// Stand-in until the page itself comes: it draws its heading only.
#include "gauges/displays/sd/sd_display.h"

namespace pellwick::displays {

void SdDisplay::sd_draw_press_page(draw::Dc& dc) { left_heading(dc, "CAB PRESS"); }

}  // namespace pellwick::displays
