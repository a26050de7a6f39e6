#pragma once
// The invisible sound gauge MSND: the module's sounds (gauges/frame/sounds.h) on the gauge's
// services.

#include <cstdint>

namespace platform::fsapi {
struct GaugeHeader;
}

namespace pellwick {

// 3 post-install: snd_init; 7 post-update: snd_play_requests; 12 pre-kill: snd_release.
void msnd_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);

}  // namespace pellwick
