#include "gauges/displays/nd/nd_render.h"

#include "gauges/displays/pfd/efis_display.h"
#include "platform/draw/dc.h"

namespace pellwick::displays {

// Stand-in: the compass, map and route come with the ND's own drawing.
void nd_render(NdDisplay& /*display*/, platform::draw::Dc* dc) {
  if (dc == nullptr) return;
  platform::draw::Surface& s = dc->surface();
  s.fill_rect(s.rect(), platform::draw::rgb(0, 0, 0));
}

}  // namespace pellwick::displays
