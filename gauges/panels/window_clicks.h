#pragma once
// The clicks that move between panel windows, the zoom clicks of the displays, and the
// pedestal's FSUIPC click. None asks for a sound or needs power.
//
// Windows by number: 20 overhead, 21 centre pedestal, 22 aft pedestal, 23 ECAM control panel,
// 24 and 25 two further pop-ups, 50 to 53 the zoom windows of PFD, ND, EWD and SD.

#include <cstdint>

namespace pellwick {

struct Module;

namespace window {
inline constexpr std::int32_t overhead = 20, centre_pedestal = 21, aft_pedestal = 22, ecam = 23, second = 24,
                              pushback = 25;
inline constexpr std::int32_t pfd_zoom = 50, nd_zoom = 51, ewd_zoom = 52, sd_zoom = 53;
}  // namespace window

void mpbk_overhead_open_click(Module& m);       // opens 20
void mpbk_pedestal_open_click(Module& m);       // opens 21
void mpbk_ecam_window_toggle_click(Module& m);  // toggles 23
void mpbk_window24_toggle_click(Module& m);     // toggles 24
void mpbk_window25_toggle_click(Module& m);     // toggles 25 (also the pushback panel's corner)
void ohbk_close_click(Module& m);               // closes 20
void cpbk_close_click(Module& m);               // closes 21
void cpbk_aft_pedestal_click(Module& m);        // opens 22, then closes 21
void apbk_close_click(Module& m);               // closes 22
void apbk_centre_pedestal_click(Module& m);     // toggles 21, then closes 22
void ecam_close_click(Module& m);               // closes 23

// A main display's click: closes its zoom window while its zoom flag is set, else opens it.
void pfd_zoom_click(Module& m);
void nd_zoom_click(Module& m);
void ewd_zoom_click(Module& m);
void sd_zoom_click(Module& m);
// The zoomed EWD and SD close their windows.
void ewdz_close_click(Module& m);
void sdz_close_click(Module& m);

// Writes the byte 3 to FSUIPC offset 0x0888 through the module's FSUIPC client.
void cpbk_offset_0888_click(Module& m);

}  // namespace pellwick
