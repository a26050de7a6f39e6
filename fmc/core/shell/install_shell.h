#pragma once
// The installation of the CDU shell on a new state object.

namespace lunavex {

struct Fmc;

// Gives the state object the shell's redraw, surface loaders, CLR timer and page list, which
// the pages and overlays below reach through fmc/core/kit/shell_calls.h. Called when the
// state object is made. Throws std::logic_error when the page list is faulty.
void install_cdu_shell(Fmc& fmc);

}  // namespace lunavex
