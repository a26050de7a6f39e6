#pragma once
// The module's one state object: made at connect, freed at disconnect, and reached by every
// simulator callback through one accessor. Each part of the module keeps its own values in
// its own struct, aggregated here; this header holds data only.

#include <memory>

#include "gauges/frame/acdata.h"
#include "gauges/frame/options.h"
#include "gauges/frame/state_store.h"
#include "link/gauge_blocks.h"

namespace platform {
struct Os;
}

namespace pellwick {

class PanelCalls;

struct Module {
  platform::Os& os;    // the process's platform: simhost's, or a test host's
  PanelCalls& panel;   // the simulator's panel services
  StateStore state;    // the panel state, kept across panel reloads
  Options options;     // the options file's values
  // The aircraft data snapshot, made at the first connect (none before).
  std::unique_ptr<AircraftDataSnapshot> acdata;
  // The records of the six shared blocks, worked through their managers (fmc_link_blocks.h).
  fmlink::GaugeBlocks fmc_blocks;
};

}  // namespace pellwick
