#pragma once
// The overhead air-conditioning and bleed panel (AIRC): the guarded RAM AIR switch, the X BLEED
// and PACK FLOW selectors, the three temperature knobs, and the engine bleed, APU bleed, pack
// and hot air pushbuttons. None needs power. A pack pushbutton set true is a pack switched off:
// its OFF legend lights.

#include <cstdint>

namespace pellwick {

struct Module;

// The guarded switch: a right click works the guard, a left one the switch under an open guard.
void airc_ram_air_click(Module& m, std::uint32_t flags);
// Selectors: a left click turns down, a right click up.
void airc_xbleed_click(Module& m, std::uint32_t flags);
void airc_pack_flow_click(Module& m, std::uint32_t flags);
void airc_ckpt_temp_click(Module& m, std::uint32_t flags);
void airc_fwd_temp_click(Module& m, std::uint32_t flags);
void airc_aft_temp_click(Module& m, std::uint32_t flags);
void airc_bleed1_click(Module& m);
void airc_bleed2_click(Module& m);
void airc_apu_bleed_click(Module& m);
void airc_pack1_click(Module& m);
void airc_pack2_click(Module& m);
void airc_hot_air_click(Module& m);

// Guard and switch: 0 closed, 1 open, 2 closed with the switch on, 3 open and on.
double airc_ram_air_image(const Module& m);
double airc_xbleed_image(const Module& m);
double airc_pack_flow_image(const Module& m);
double airc_ckpt_temp_image(const Module& m);
double airc_fwd_temp_image(const Module& m);
double airc_aft_temp_image(const Module& m);
double airc_bleed1_light(const Module& m);
double airc_bleed2_light(const Module& m);
double airc_apu_bleed_light(const Module& m);
// Without DC ESS power PACK 1 draws nothing at all, PACK 2 its dark image.
double airc_pack1_light(const Module& m);
double airc_pack2_light(const Module& m);
double airc_hot_air_light(const Module& m);

}  // namespace pellwick
