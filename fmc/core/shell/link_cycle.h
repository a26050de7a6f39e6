#pragma once
// The update cycle's steps on the shared blocks that reach beyond the block manager: they
// apply the LNAV/VNAV offer, call the window commands and the performance and route
// predictions. The update cycle calls them; they call nothing of the cycle.

namespace lunavex {

struct Fmc;

// Links every block whose atom exists; once all five are linked after a missing one, or after
// a block was made anew, sends the program's whole state (`resync_panel_blocks`).
void link_panel_blocks(Fmc& fmc);
void resync_panel_blocks(Fmc& fmc);

void update_Check_FileMaps(Fmc& fmc);
void update_Export_FlightPlan(Fmc& fmc);
void update_Write_FileMaps(Fmc& fmc);

// Offers LNAV and VNAV to the gauge module once POS INIT, PERF INIT, CRZ ALT, take-off OAT
// and an activated route are all in.
void update_Enable_LNAV_and_VNAV(Fmc& fmc);

}  // namespace lunavex
