#pragma once
// The take-off/go-around button (TOGA): it arms the simulator's autothrottle when it is off,
// switches the autothrust on and hands the FMC a TO/GA request (1 on the ground, 2 in the
// air), or cancels a request that stands. Its lit overlay is the shared overlay icon.

namespace pellwick {

struct Module;

// Clicks quietly; without DC ESS power nothing more. Sends event 0x10144 while variable 0x7B
// reads 0; then cancels a standing request (FM_Panel `toga` := 0), or sets `aplt_AThr` and
// requests TO/GA by the on-ground flag (variable 0x3C), in the air also beginning the
// go-around (aplt_begin_go_around: event 0x10145 while variable 0x7C reads 0, the approach's
// modes left); then syncs the link.
// Without the panel block mapped the request is neither read nor written and the rest acts as
// for none standing.
void toga_button_click(Module& m);

// A thrust lever moved into its TO/GA detent in the air is a go-around as the button's: the
// request 2 when none stands, and the go-around begun (the autothrust is left as it is: with it
// off the levers give the thrust).
void toga_lever_in_detent(Module& m);

}  // namespace pellwick
