#pragma once
// The ground floor's part of the module's state object (gauges/module/module.h): what the
// frame's own routines reach, and nothing of the subsystems above it. The module derives from
// it, so a routine of the frame takes the whole module where it is called and sees only this.

#include <cstdint>
#include <memory>

#include "gauges/frame/acdata.h"
#include "gauges/frame/fmc_link_state.h"
#include "gauges/frame/options.h"
#include "gauges/frame/sound_requests.h"
#include "gauges/frame/sound_state.h"
#include "gauges/frame/state_store.h"
#include "link/gauge_blocks.h"

namespace platform {
struct Os;
}

namespace pellwick {

class PanelCalls;

struct FrameState {
  FrameState(platform::Os& os_, PanelCalls& panel_) : os(os_), panel(panel_) {}

  platform::Os& os;    // the process's platform: simhost's, or a test host's
  PanelCalls& panel;   // the simulator's panel services
  StateStore state;    // the panel state, kept across panel reloads
  Options options;     // the options file's values

  std::unique_ptr<AircraftDataSnapshot> acdata{};  // null when it could not be made
  // The records of the six shared blocks, worked through their managers (fmc_link_blocks.h).
  fmlink::GaugeBlocks fmc_blocks{};
  FmcLinkState fmc_link{};  // the FMC gauge's link tick, pop-up and data feed

  SoundRequests sound_requests{};
  SoundState sounds{};  // the sound gauge's device object and loaded sounds
};

}  // namespace pellwick
