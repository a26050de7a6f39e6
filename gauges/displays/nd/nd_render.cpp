#include "gauges/displays/nd/nd_render.h"

#include "gauges/displays/pfd/efis_display.h"

namespace pellwick::displays {

// Stand-in: the compass, map and route come with the ND's own drawing.
void nd_render(EfisDisplay& /*display*/, platform::draw::Dc* dc) { efis_clear(dc); }

}  // namespace pellwick::displays
