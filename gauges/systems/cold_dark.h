#pragma once
// The cold-and-dark set-up: shuts the aircraft down once, at the first connect of a process
// with the ColdDark option on.

namespace pellwick {

class PanelCalls;
struct StateStore;

void cold_dark_setup(StateStore& store, PanelCalls& panel);

}  // namespace pellwick
