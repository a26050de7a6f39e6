#pragma once
// Key codes of the PC keyboard in the set-1 numbering, with 128 added for the extended keys:
// the numbering of the keyboard state and of the keyboard hook.

namespace platform::win {

namespace scan {
constexpr int escape = 1, digit_1 = 2, digit_0 = 11, minus = 12, equals = 13, backspace = 14, tab = 15;
constexpr int q = 16, p = 25, enter = 28, left_ctrl = 29, a = 30, l = 38, left_shift = 42, z = 44, m = 50;
constexpr int full_stop = 52, slash = 53, right_shift = 54, keypad_multiply = 55, left_alt = 56, space = 57;
constexpr int caps_lock = 58, f1 = 59, f10 = 68, num_lock = 69, scroll_lock = 70;
constexpr int keypad_7 = 71, keypad_minus = 74, keypad_plus = 78, keypad_0 = 82, keypad_decimal = 83;
constexpr int f11 = 87, f12 = 88;
constexpr int keypad_enter = 156, right_ctrl = 157, keypad_divide = 181, print_screen = 183, right_alt = 184;
constexpr int pause = 197, home = 199, up = 200, page_up = 201, left = 203, right = 205, end = 207;
constexpr int down = 208, page_down = 209, insert = 210, del = 211, left_win = 219, right_win = 220, menu = 221;
}  // namespace scan

// The scan code of an SDL scancode; 0 for a key without one.
int scan_code_from_sdl(int sdl_scancode);

// The X server's key code of a scan code (the usual numbering of an X server on Linux, kernel
// input code + 8); 0 for a code the keyboard has no key for.
int x_keycode_of_scan_code(int scan_code);

}  // namespace platform::win
