#pragma once
// The EFIS control panel (DCTL): the navigation display's map options, mode and range, the two
// VOR/ADF needle sources, the barometric reference with its unit, and the FD and LS buttons.
// The clicks set the display settings in the state store (the navigation display reads them)
// and send the altimeter and flight director events; no control needs power.

#include <cstdint>

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

// The map options: each lights alone, or goes dark again.
void dctl_wpt_button_click(Module& m);
void dctl_vord_button_click(Module& m);
void dctl_ndb_button_click(Module& m);
void dctl_arpt_button_click(Module& m);
// The ND mode (0..3) and range (10 to 320 nm) knobs: left click down, right click up.
void dctl_nd_mode_knob_click(Module& m, std::uint32_t flags);
void dctl_nd_range_knob_click(Module& m, std::uint32_t flags);
// The VOR/ADF selectors, 0..2.
void dctl_source1_dec_click(Module& m);
void dctl_source1_inc_click(Module& m);
void dctl_source2_dec_click(Module& m);
void dctl_source2_inc_click(Module& m);
// The baro knob: STD, and one hundredth of an inch down or up from the simulator's setting.
void dctl_baro_std_click(Module& m);
void dctl_baro_dec_click(Module& m);
void dctl_baro_inc_click(Module& m);
// The baro unit: inches of mercury or hectopascals.
void dctl_baro_inhg_click(Module& m);
void dctl_baro_hpa_click(Module& m);
void dctl_fd_button_click(Module& m);
void dctl_ls_button_click(Module& m);

// The baro window's text: the setting in inches ("29.92") or hectopascals ("1013").
void dctl_baro_text(const Module& m, char* text, int size);

// Element callbacks: the baro window writes its text; the icons return their image (-1
// nothing).
double dctl_baro_window_callback(platform::fsapi::ElementHeader* element);
double dctl_wpt_bar_callback(platform::fsapi::ElementHeader* element);
double dctl_vord_bar_callback(platform::fsapi::ElementHeader* element);
double dctl_ndb_bar_callback(platform::fsapi::ElementHeader* element);
double dctl_arpt_bar_callback(platform::fsapi::ElementHeader* element);
double dctl_nd_mode_knob_callback(platform::fsapi::ElementHeader* element);
double dctl_range_knob_callback(platform::fsapi::ElementHeader* element);
double dctl_source1_callback(platform::fsapi::ElementHeader* element);
double dctl_source2_callback(platform::fsapi::ElementHeader* element);
double dctl_baro_unit_callback(platform::fsapi::ElementHeader* element);
double dctl_fd_bar_callback(platform::fsapi::ElementHeader* element);
double dctl_ls_bar_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
