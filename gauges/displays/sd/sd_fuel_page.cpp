// The FUEL page: the tanks, pumps and valves.
//
// Stand-in until the page itself comes: it draws its heading only.
#include "gauges/displays/sd/sd_display.h"

namespace pellwick::displays {

void SdDisplay::sd_draw_fuel_page(draw::Dc& dc) { centred_heading(dc, "FUEL"); }

}  // namespace pellwick::displays
