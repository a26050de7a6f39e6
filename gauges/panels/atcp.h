#pragma once
// The transponder panel (ATCP): the code readout and an area over each of its four digits
// that steps the digit by key events. The digits click quietly and act only with DC ESS power;
// the readout is empty without it.

#include <cstdint>

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

// The thousands, hundreds, tens and units digit: left click events 0x10397 .. 0x1039A, right
// click events 0x10073 .. 0x10076.
void atcp_digit1_click(Module& m, std::uint32_t flags);
void atcp_digit2_click(Module& m, std::uint32_t flags);
void atcp_digit3_click(Module& m, std::uint32_t flags);
void atcp_digit4_click(Module& m, std::uint32_t flags);

// The four BCD digits of the code (variable 0x26), "%01d%01d%01d%01d"; empty without power.
void atcp_code_text(const Module& m, char* text, int size);
double atcp_code_window_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
