#pragma once
// The audio control panel (AUDP): eight buttons that send the simulator's audio events, each
// showing the image its variable gives, and a light above each of the three upper buttons. No
// sound, no power rule for the buttons.

#include <cstdint>

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

// Upper 1 to 3, then lower 1 to 5.
void audp_button1_click(Module& m);
void audp_button2_click(Module& m);
void audp_button3_click(Module& m);
void audp_button4_click(Module& m);
void audp_button5_click(Module& m);
void audp_button6_click(Module& m);
void audp_button7_click(Module& m);
void audp_button8_click(Module& m);

// Button `Index` (0..7) shows its variable's value as a whole number.
template <int Index>
double audp_button_callback(platform::fsapi::ElementHeader* element);
// The light above upper button `Index` (0..2): shown during the light test, nothing without
// DC ESS power, otherwise lit while the button's variable is 1.
template <int Index>
double audp_light_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
