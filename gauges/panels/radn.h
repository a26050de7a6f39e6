#pragma once
// The radio and navigation panel (RADN): four rows of two frequencies (left the active, right
// the standby one) with a swap button at each end and the right frequency's whole digits and
// decimals turned in place; the ADF frequency with its three digit groups; the first receiver's
// course with its down and up areas. The swap buttons click quietly and act only with DC ESS
// power; the knobs, ADF digits and course areas do nothing at all without it, not even click.
// Every readout is empty without power.

#include <cstdint>

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

// Rows 1 to 4: events 0x10344, 0x1038C, 0x10390, 0x10394.
void radn_swap1_click(Module& m);
void radn_swap2_click(Module& m);
void radn_swap3_click(Module& m);
void radn_swap4_click(Module& m);
// The right frequency's whole digits and decimals, one event for a left click and another for
// a right click.
void radn_knob1_whole_click(Module& m, std::uint32_t flags);
void radn_knob2_whole_click(Module& m, std::uint32_t flags);
void radn_knob3_whole_click(Module& m, std::uint32_t flags);
void radn_knob4_whole_click(Module& m, std::uint32_t flags);
void radn_knob1_fract_click(Module& m, std::uint32_t flags);
void radn_knob2_fract_click(Module& m, std::uint32_t flags);
void radn_knob3_fract_click(Module& m, std::uint32_t flags);
void radn_knob4_fract_click(Module& m, std::uint32_t flags);
void radn_adf_digit1_click(Module& m, std::uint32_t flags);
void radn_adf_digit2_click(Module& m, std::uint32_t flags);
void radn_adf_digit3_click(Module& m, std::uint32_t flags);
void radn_course_dec_click(Module& m, std::uint32_t flags);
void radn_course_inc_click(Module& m, std::uint32_t flags);

// Frequency `index` (row 1 left, row 1 right, row 2 left, ... row 4 right: 0..7) as
// "1%01d%01d.%01d%01d"; the ADF frequency; empty without power.
void radn_frequency_text(const Module& m, int index, char* text, int size);
void radn_adf_text(const Module& m, char* text, int size);

template <int Index>
double radn_frequency_callback(platform::fsapi::ElementHeader* element);
double radn_adf_window_callback(platform::fsapi::ElementHeader* element);
double radn_course_window_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
