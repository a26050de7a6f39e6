#pragma once
// Keyboard input: while Scroll Lock is on and the CDU is shown, the PC keyboard works the CDU
// and its keys are withheld from the windows they were typed into (ours and the simulator's);
// Tab hides and shows the docked CDU whatever Scroll Lock says. The keys arrive through the
// window system's keyboard hook; the handlers read the whole key state (scan codes, the
// numbering of mouse_list.fmc) and act once per press, the cursor keys on every repeat.

#include <cstdint>
#include <string>

#include "platform/win/system.h"

namespace lunavex {

struct Fmc;

// The characters of the PC keys: digits, letters, the decimal separator of the user's locale,
// "/" and the blank of the space bar; every other code a single blank.
void init_scan_code_table(Fmc& fmc);
// Hands the window system's keyboard hook to the two handlers below.
void install_keyboard_hook(Fmc& fmc);

// The held-key marks; codes outside 0..255 are ignored.
void key_down(Fmc& fmc, int code);
void key_up(Fmc& fmc, int code);

// The pressed image of key record `code` (a PC key's scan code, a page key's code + 200).
// A code without a record, or a record without an image, shows none.
void show_pressed_key(Fmc& fmc, int code);

// One PC key acting on the CDU; shift holds the Shift, Ctrl and Alt bits.
void handle_keyboard_key(Fmc& fmc, int code, int shift);

namespace fmc_form {
void WinHook1_KeyDown(Fmc& fmc, platform::win::KeyHookEvent& event);
void WinHook1_KeyUp(Fmc& fmc, platform::win::KeyHookEvent& event);
}  // namespace fmc_form

}  // namespace lunavex
