#pragma once
// The overhead hydraulic and fuel panel (HYFU): the engine and electric hydraulic pumps, the
// PTU, the six fuel tank pumps, X FEED and MODE SEL. Every click asks for the click sound and
// none needs power; the lights show faults from engine speeds, the AC buses and the tanks.

namespace pellwick {

struct Module;

void hyfu_green_pump_click(Module& m);
void hyfu_blue_pump_click(Module& m);
void hyfu_ptu_click(Module& m);
void hyfu_yellow_pump_click(Module& m);
void hyfu_elec_pump_click(Module& m);
void hyfu_left_pump1_click(Module& m);
void hyfu_left_pump2_click(Module& m);
void hyfu_ctr_pump1_click(Module& m);
void hyfu_ctr_pump2_click(Module& m);
void hyfu_right_pump1_click(Module& m);
void hyfu_right_pump2_click(Module& m);
// Switching the cross-feed on starts the valve's travel.
void hyfu_xfeed_click(Module& m);
void hyfu_mode_click(Module& m);

// The cross-feed valve's travel, once per pre-update of the panel: 21 updates from its start
// it is idle again.
void hyfu_xfeed_step(Module& m);

double hyfu_green_pump_light(const Module& m);
double hyfu_blue_pump_light(const Module& m);
double hyfu_ptu_light(const Module& m);
double hyfu_yellow_pump_light(const Module& m);
double hyfu_elec_pump_light(const Module& m);
double hyfu_left_pump1_light(const Module& m);
double hyfu_left_pump2_light(const Module& m);
double hyfu_ctr_pump1_light(const Module& m);
double hyfu_ctr_pump2_light(const Module& m);
double hyfu_right_pump1_light(const Module& m);
double hyfu_right_pump2_light(const Module& m);
// ON while the valve travels, OPEN once it has; dark while the cross-feed is off.
double hyfu_xfeed_light(const Module& m);
double hyfu_mode_light(const Module& m);

}  // namespace pellwick
