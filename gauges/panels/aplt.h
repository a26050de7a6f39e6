#pragma once
// The glareshield flight control unit (APLT): the speed or Mach, heading, altitude and V/S
// windows with a knob under each, the AP1, AP2, A/THR, LOC, EXPED and APPR buttons and the
// SPD/MACH button. Its clicks set the FCU's values in the state store, send the simulator's
// autopilot events and hand the selected altitude to the FMC; the mode logic on the systems
// tick acts on what they set. Its readouts and lights show the same values.
//
// Mouse callbacks take the flags of the click: the right button turns a knob by the large
// step or pulls it, the left by the small step or pushes it.

#include <cstdint>

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

// Speed knob: down, up (1 or 10 kt; 0.01 or 0.1 in Mach), push managed, pull selected.
void aplt_speed_dec_click(Module& m, std::uint32_t flags);
void aplt_speed_inc_click(Module& m, std::uint32_t flags);
void aplt_speed_knob_click(Module& m, std::uint32_t flags);
// Heading knob: the selected heading, or in LOC the receiver's course (1 or 10 degrees); the
// push arms RWY or NAV, the pull selects HDG.
void aplt_heading_dec_click(Module& m, std::uint32_t flags);
void aplt_heading_inc_click(Module& m, std::uint32_t flags);
void aplt_heading_knob_click(Module& m, std::uint32_t flags);
// Altitude knob: 100 or 1000 ft, each step handed to the FMC; push managed, pull V/S.
void aplt_altitude_dec_click(Module& m, std::uint32_t flags);
void aplt_altitude_inc_click(Module& m, std::uint32_t flags);
void aplt_altitude_knob_click(Module& m, std::uint32_t flags);
// V/S knob: 100 or 1000 ft/min; the push asks for a level-off.
void aplt_vs_dec_click(Module& m, std::uint32_t flags);
void aplt_vs_inc_click(Module& m, std::uint32_t flags);
void aplt_vs_knob_click(Module& m, std::uint32_t flags);
// The buttons.
void aplt_ap1_button_click(Module& m, std::uint32_t flags);
void aplt_ap2_button_click(Module& m, std::uint32_t flags);
void aplt_athr_button_click(Module& m, std::uint32_t flags);
void aplt_loc_button_click(Module& m, std::uint32_t flags);
void aplt_appr_button_click(Module& m, std::uint32_t flags);
void aplt_exped_button_click(Module& m, std::uint32_t flags);
void aplt_spd_mach_button_click(Module& m, std::uint32_t flags);

// The readouts' texts, at most `size` - 1 characters and a terminating zero.
void aplt_speed_text(const Module& m, char* text, int size);
void aplt_heading_text(const Module& m, char* text, int size);
void aplt_altitude_text(const Module& m, char* text, int size);
void aplt_vs_text(const Module& m, char* text, int size);

// The readouts' element callbacks: each writes its text into the element's buffer; 0.
double aplt_speed_window_callback(platform::fsapi::ElementHeader* element);
double aplt_heading_window_callback(platform::fsapi::ElementHeader* element);
double aplt_altitude_window_callback(platform::fsapi::ElementHeader* element);
double aplt_vs_window_callback(platform::fsapi::ElementHeader* element);

// The lights' element callbacks: image 0 shown, -1 nothing.
double aplt_speed_dot_callback(platform::fsapi::ElementHeader* element);
double aplt_heading_dot_callback(platform::fsapi::ElementHeader* element);
double aplt_altitude_dot_callback(platform::fsapi::ElementHeader* element);
double aplt_loc_light_callback(platform::fsapi::ElementHeader* element);
double aplt_appr_light_callback(platform::fsapi::ElementHeader* element);
double aplt_exped_light_callback(platform::fsapi::ElementHeader* element);
// The AP1 light first follows the simulator's autopilot master: off turns both FCU
// autopilots off, on with both off engages AP1.
double aplt_ap1_light_callback(platform::fsapi::ElementHeader* element);
double aplt_ap2_light_callback(platform::fsapi::ElementHeader* element);
double aplt_athr_light_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
