#pragma once
// The start values that the program's default state and a tutorial's start share: the page
// and screen, the LEGS and DEP/ARR modes, FIX INFO, the company route, the update cycle and
// the holds.

namespace lunavex {

struct Fmc;

// IDENT with an empty scratchpad, the face and knob drawn afresh, the FS light dark, the LEGS
// page off its map-centre mode and DEP/ARR on the departure side, FIX INFO cleared, no company
// route, no lat/lon waypoint names, no holds, and the next update cycle reading the blocks
// afresh.
void set_page_and_cycle_start_values(Fmc& fmc);

}  // namespace lunavex
