#pragma once
// The invisible system gauge MSYS: the module's set-up once per process at connect and its
// tear-down at disconnect, the panel state restored at each panel install and saved at each
// removal, the two systems timers, and the steps of every frame that belong to no visible
// gauge.

#include <cstdint>

namespace platform::fsapi {
struct GaugeHeader;
}

namespace pellwick {

struct Module;

// The simulator's calls of MSYS by service: 3 post-install, 6 pre-update, 7 post-update,
// 12 pre-kill, 14 connect, 15 disconnect; every other service does nothing.
void msys_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);

// The steps of the post-update after the aircraft data: the callout hold while it is raised,
// else the ground proximity step unless the simulator is paused or slewing.
void msys_callout_hold_or_gpws(Module& m);

// Whether the simulator runs: FSUIPC's pause indicator (0x0264) and slew mode (0x05DC) both
// read 0. A value that cannot be read counts as 0.
bool msys_sim_running(Module& m);

}  // namespace pellwick
