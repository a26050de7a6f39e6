#pragma once
// The module's one state object: made at connect, freed at disconnect, and reached by every
// simulator callback through one accessor. Each part of the module keeps its own values in
// its own struct, aggregated here; this header holds data only.

#include "gauges/frame/options.h"
#include "gauges/frame/state_store.h"
#include "gauges/systems/systems_state.h"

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
  SystemsState systems;  // the systems steps' values that are not saved
};

}  // namespace pellwick
