#pragma once
// The overhead electrical panel (ELEC): the battery, generator, external power, bus tie, AC ESS
// feed and galley pushbuttons, and the two battery voltage readouts. Every click asks for the
// click sound; all but the batteries need DC ESS power to act. The lights are the images their
// icons draw (the four-image pushbutton convention).

namespace pellwick {

struct Module;

void elec_bat1_click(Module& m);
void elec_bat2_click(Module& m);
void elec_gen1_click(Module& m);
void elec_gen2_click(Module& m);
void elec_apu_gen_click(Module& m);
void elec_ext_pwr_click(Module& m);
void elec_bus_tie_click(Module& m);
void elec_ess_feed_click(Module& m);
void elec_galley_click(Module& m);

double elec_bat1_light(const Module& m);
double elec_bat2_light(const Module& m);
double elec_gen1_light(const Module& m);
double elec_gen2_light(const Module& m);
double elec_apu_gen_light(const Module& m);
double elec_ext_pwr_light(const Module& m);
double elec_bus_tie_light(const Module& m);
double elec_ess_feed_light(const Module& m);
double elec_galley_light(const Module& m);

// A battery's voltage: empty without DC ESS power, "00.0" with its switch off, "28.0" on.
void elec_bat1_volts_text(const Module& m, char* text, int size);
void elec_bat2_volts_text(const Module& m, char* text, int size);

}  // namespace pellwick
