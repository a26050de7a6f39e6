#pragma once
// The systems tick: what the module's 250 ms timer on the simulator's main window runs.

namespace pellwick {

struct Module;

// One tick of the aircraft systems, the steps in a fixed order: each sees what the steps
// before it wrote in this tick and what the steps after it wrote in the last one.
void systems_timer_proc(Module& m);

}  // namespace pellwick
