#include "gauges/displays/pfd/efis_display.h"

#include "platform/draw/dc.h"

namespace pellwick::displays {

void efis_clear(platform::draw::Dc* dc) {
  if (dc == nullptr) return;
  platform::draw::Surface& s = dc->surface();
  s.fill_rect(s.rect(), platform::draw::rgb(0, 0, 0));
}

// Stand-in: the attitude, tapes and scales come with the PFD's own drawing.
void pfd_render(EfisDisplay& /*display*/, platform::draw::Dc* dc) { efis_clear(dc); }

}  // namespace pellwick::displays
