#pragma once
// The contents the gauge module gives the blocks: the initial contents, written when the link
// starts and whenever the FMC reports a cleared route, and the zero contents of the link's end.
// Identifier fields get one blank and a zero byte; their other bytes, and every waypoint's
// `direct` flag, are left as they were.

#include "link/blocks.h"

namespace fmlink {

void write_initial_contents(FM_Flight_Plan& b);
void write_initial_contents(FM_Panel& b);
void write_initial_contents(FM_Performance& b);
void write_initial_contents(FM_Change& b);
void write_initial_contents(FM_FS2K& b);
void write_initial_contents(FM_Autopilot& b);

void write_zero_contents(FM_Flight_Plan& b);
void write_zero_contents(FM_Panel& b);
void write_zero_contents(FM_Performance& b);
void write_zero_contents(FM_Change& b);
void write_zero_contents(FM_FS2K& b);
void write_zero_contents(FM_Autopilot& b);

// Sets an identifier field to the gauge's blank: " " and a zero byte, the rest untouched.
void set_gauge_blank(BlockIdent& ident);

}  // namespace fmlink
