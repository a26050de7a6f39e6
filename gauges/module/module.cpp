// The module's one accessor for the simulator's callbacks, which carry no context.
#include "gauges/module/module.h"

namespace pellwick {

namespace {
std::unique_ptr<Module> g_module;
}  // namespace

Module* current_module() { return g_module.get(); }

Module& make_module(platform::Os& os, PanelCalls& panel) {
  if (!g_module) g_module.reset(new Module{os, panel});
  return *g_module;
}

void free_module() { g_module.reset(); }

}  // namespace pellwick
