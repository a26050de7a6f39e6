#pragma once
// The ECAM control panel (ECAM) and its second copy (ECA2): the EWD and SD brightness knobs,
// the ATT, AIR, EIS and ECAM selector knobs and the eleven system display page buttons, which
// set the page the system display draws. ECAM also has the close area (window_clicks.h). No
// control needs power.

#include <cstdint>

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

void ecam_ewd_brightness_click(Module& m, std::uint32_t flags);
void ecam_sd_brightness_click(Module& m, std::uint32_t flags);
// The selectors, 0..2: left click down, right click up.
void ecam_att_knob_click(Module& m, std::uint32_t flags);
void ecam_air_knob_click(Module& m, std::uint32_t flags);
void ecam_eis_knob_click(Module& m, std::uint32_t flags);
void ecam_ecam_knob_click(Module& m, std::uint32_t flags);
// The page buttons: the system display's pages 0 (ENGINE) to 10 (F/CTL).
void ecam_page_engine_click(Module& m);
void ecam_page_bleed_click(Module& m);
void ecam_page_press_click(Module& m);
void ecam_page_elec_click(Module& m);
void ecam_page_hyd_click(Module& m);
void ecam_page_fuel_click(Module& m);
void ecam_page_apu_click(Module& m);
void ecam_page_cond_click(Module& m);
void ecam_page_door_click(Module& m);
void ecam_page_wheel_click(Module& m);
void ecam_page_fctl_click(Module& m);

// A page button's bar: shown (0) under the light test, or with DC ESS power on its page; -1
// otherwise.
double ecam_page_bar(const Module& m, std::int32_t page);

double ecam_ewd_knob_callback(platform::fsapi::ElementHeader* element);
double ecam_sd_knob_callback(platform::fsapi::ElementHeader* element);
double ecam_att_knob_callback(platform::fsapi::ElementHeader* element);
double ecam_air_knob_callback(platform::fsapi::ElementHeader* element);
double ecam_eis_knob_callback(platform::fsapi::ElementHeader* element);
double ecam_ecam_knob_callback(platform::fsapi::ElementHeader* element);
// The bar of page `Page`'s button.
template <std::int32_t Page>
double ecam_page_bar_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
