#pragma once
// The flight control computer panel (FLTC): ADR 1 to 3, ELAC 1, SEC 1 and FAC 1; RLOH carries
// ELAC 2, SEC 2, SEC 3 and FAC 2 the same way. Each pushbutton toggles its computer with DC ESS
// power (the click sounds in any case) and lights OFF while its computer is off.

namespace pellwick {

struct Module;

void fltc_adr1_click(Module& m);
void fltc_adr2_click(Module& m);
void fltc_adr3_click(Module& m);
void fltc_elac1_click(Module& m);
void fltc_sec1_click(Module& m);
void fltc_fac1_click(Module& m);

double fltc_adr1_light(const Module& m);
double fltc_adr2_light(const Module& m);
double fltc_adr3_light(const Module& m);
double fltc_elac1_light(const Module& m);
double fltc_sec1_light(const Module& m);
double fltc_fac1_light(const Module& m);

}  // namespace pellwick
