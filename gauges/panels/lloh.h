#pragma once
// The left lower overhead side panel (LLOH): the GPWS pushbuttons, whose OFF legends disable the
// GPWS modes the GPWS step reads, the wiper knob and the cabin and ground call buttons.

#include <cstdint>

namespace pellwick {

struct Module;

// Each GPWS pushbutton needs DC ESS power (the click sounds in any case); its mode is enabled
// while its OFF legend is out.
void lloh_gpws_sys_click(Module& m);
void lloh_gpws_gs_click(Module& m);
void lloh_gpws_flap_click(Module& m);
void lloh_gpws_ldg_click(Module& m);
void lloh_wiper_click(Module& m, std::uint32_t flags);
// The chimes, only with DC ESS power; silent otherwise.
void lloh_call_dingdong_click(Module& m);
void lloh_call_ground_click(Module& m);

double lloh_gpws_sys_light(const Module& m);
// Two images each: OFF under the light test, dark without power, else OFF while off.
double lloh_gpws_gs_light(const Module& m);
double lloh_gpws_flap_light(const Module& m);
double lloh_gpws_ldg_light(const Module& m);
double lloh_wiper_image(const Module& m);
// The legends only the light test lights.
double lloh_test_legend(const Module& m);

}  // namespace pellwick
