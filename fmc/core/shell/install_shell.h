#pragma once
// The installation of the CDU shell on a new state object.

namespace lunavex {

struct Fmc;

// Gives the state object the shell's redraw, surface loaders, CLR timer and page list, which
// the pages and overlays below reach through fmc/core/kit/shell_calls.h. The program's start
// (Main) calls it; what makes a state object to work without the start calls it itself.
// Throws std::logic_error when the page list is faulty.
void install_cdu_shell(Fmc& fmc);

}  // namespace lunavex
