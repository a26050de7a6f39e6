// The WHEEL page: the wheels and brakes.
//
// Stand-in until the page itself comes: it draws its heading only.
#include "gauges/displays/sd/sd_display.h"

namespace pellwick::displays {

void SdDisplay::sd_draw_wheel_page(draw::Dc& dc) { left_heading(dc, "WHEEL"); }

}  // namespace pellwick::displays
