/*
 * Passes the simulator's service calls for the sound gauge on to the sound functions, and does
 * nothing while no module is connected.
 */
#include "gauges/module/sound_gauge.h"

#include "gauges/frame/sounds.h"
#include "gauges/module/module.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick {

namespace fsapi = platform::fsapi;

void msnd_gauge_callback(fsapi::GaugeHeader* /*gauge*/, std::int32_t service, std::uintptr_t /*extra*/) {
  Module* m = current_module();
  if (m == nullptr) return;
  switch (service) {
    // Both values stay 0 until the MSYS post-install has stored them.
    case fsapi::service::post_install: snd_init(*m, m->SimMainWindow, m->instance); break;
    case fsapi::service::post_update: snd_play_requests(*m); break;
    case fsapi::service::pre_kill: snd_release(*m); break;
    default: break;
  }
}

}  // namespace pellwick
