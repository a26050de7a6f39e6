#pragma once
// The two timers of the main form and the routines only the cycle calls.
//
// CurrPositionTimer (500 ms) is the program's main cycle: it keeps the five shared blocks
// linked, takes the aircraft state and the gauge module's change words, follows the holds and
// the active leg, recomputes the predictions while the simulator's clock moves, writes every
// block with queued changes and redraws the CDU. Check_FS_Hndl (100 ms) is the watchdog.

#include "fmc/core/kit/periodic.h"
#include "fmc/core/shell/link_cycle.h"
#include "fmc/fmc.h"

namespace lunavex {

namespace fmc_form {
void CurrPositionTimer_Timer(Fmc& fmc);  // the 500 ms cycle
void Check_FS_Hndl_Timer(Fmc& fmc);      // the 100 ms watchdog
}  // namespace fmc_form

// Starts both timers of the main form on fmc.os.win.
void start_update_timers(Fmc& fmc);

void update_Current_Info(Fmc& fmc);
void update_ClimbStatus(Fmc& fmc);
void update_CruiseStatus(Fmc& fmc);
void update_DescentStatus(Fmc& fmc);
// True while the simulator's clock moves (its seconds changed within the last five checks).
bool second_checker(Fmc& fmc);
void update_Hold_Checks(Fmc& fmc);
void update_CurrentPoint_Change(Fmc& fmc);
void update_Calc_Optimum_and_Trip_Altitude(Fmc& fmc);
void update_find_if_hold(Fmc& fmc);
// In the climb, every ten seconds of the simulator's clock, the profile walked again from the
// aircraft's present state (the T/C it shows then comes from where the aircraft is), and the
// plan sent to the gauge module.
void update_Climb_Profile(Fmc& fmc);
void update_FMC_Message(Fmc& fmc);
void update_Gross_Weight(Fmc& fmc);
void update_check_lighting(Fmc& fmc);

}  // namespace lunavex
