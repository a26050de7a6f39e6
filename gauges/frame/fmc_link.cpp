#include "gauges/frame/fmc_link.h"

#include "gauges/frame/fmc_link_blocks.h"
#include "gauges/frame/module.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick {

void fmc_gauge_callback(platform::fsapi::GaugeHeader* /*gauge*/, std::int32_t service, std::uintptr_t /*extra*/) {
  Module* m = current_module();
  if (m == nullptr) return;
  namespace svc = platform::fsapi::service;
  switch (service) {
    case svc::pre_update:
      if (!m->fmc_blocks_opened) {
        m->fmc_blocks_opened = fmc_link_open_all(*m);
      } else if (!m->fmc_blocks_initialised) {
        m->fmc_blocks_initialised = fmc_link_init_blocks(*m);
      }
      break;
    case svc::connect:
      if (!m->fmc_blocks_opened) {
        m->fmc_blocks_opened = fmc_link_open_all(*m);
        if (m->fmc_blocks_opened) m->fmc_blocks_initialised = fmc_link_init_blocks(*m);
      }
      break;
    default:
      // Stand-in: the post-install timer, the feed records, the pre-kill and the disconnect
      // come with the link tick.
      break;
  }
}

// Stand-in: no pop-up window and no program start yet.
void fmc_launch_click(Module& /*m*/) {}

// Stand-in: without the shared blocks the copies keep their values.
void fmc_link_display_copies(Module& /*m*/) {}

}  // namespace pellwick
