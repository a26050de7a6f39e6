#pragma once
// The initial panel state at the first connect of a process, set from the module's options.

namespace platform {
class Process;
}

namespace pellwick {

class PanelCalls;
struct Options;
struct StateStore;

// Loads the five options, creates the two "A319_FBW" keys when missing, and sets the initial
// panel state, sending the key events that bring the simulator's switches into line; with the
// ColdDark option, the cold-and-dark set-up last.
void opt_load_and_init_state(const platform::Process& sys, StateStore& store, Options& options,
                             PanelCalls& panel);

}  // namespace pellwick
