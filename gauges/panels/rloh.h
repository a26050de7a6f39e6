#pragma once
// The right lower overhead side panel (RLOH): ELAC 2, SEC 2, SEC 3 and FAC 2, the ventilation
// pushbuttons, the guarded engine manual start switches and the wiper knob.

#include <cstdint>

namespace pellwick {

struct Module;

void rloh_elac2_click(Module& m);
void rloh_sec2_click(Module& m);
void rloh_sec3_click(Module& m);
void rloh_fac2_click(Module& m);
void rloh_isol_valve_click(Module& m);
void rloh_blower_click(Module& m);
void rloh_extract_click(Module& m);
void rloh_cab_fans_click(Module& m);
// A right click lifts or closes the guard whatever the power; a left click presses or releases
// the switch under a lifted guard, only with DC ESS power. No sound.
void rloh_man_start1_click(Module& m, std::uint32_t flags);
void rloh_man_start2_click(Module& m, std::uint32_t flags);
void rloh_wiper_click(Module& m, std::uint32_t flags);

double rloh_elac2_light(const Module& m);
double rloh_sec2_light(const Module& m);
double rloh_sec3_light(const Module& m);
double rloh_fac2_light(const Module& m);
double rloh_isol_valve_light(const Module& m);
double rloh_blower_light(const Module& m);
double rloh_extract_light(const Module& m);
double rloh_cab_fans_light(const Module& m);
// 0 guard closed, 1 lifted, 2 closed with ON lit, 3 lifted with ON lit.
double rloh_man_start1_image(const Module& m);
double rloh_man_start2_image(const Module& m);
double rloh_wiper_image(const Module& m);

}  // namespace pellwick
