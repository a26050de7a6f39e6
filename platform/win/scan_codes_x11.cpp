#include "platform/win/scan_codes.h"

namespace platform::win {

int x_keycode_of_scan_code(int scan_code) {
  // The X server numbers a key by its kernel input code plus 8. The set-1 codes up to F12 are
  // the kernel's own; the extended keys have kernel codes of their own.
  constexpr int kOffset = 8;
  if (scan_code >= 1 && scan_code <= scan::f12) return scan_code + kOffset;
  struct Extended {
    int scan, input;
  };
  static constexpr Extended kExtended[] = {
      {scan::keypad_enter, 96}, {scan::right_ctrl, 97}, {scan::keypad_divide, 98}, {scan::print_screen, 99},
      {scan::right_alt, 100},   {scan::home, 102},      {scan::up, 103},            {scan::page_up, 104},
      {scan::left, 105},        {scan::right, 106},     {scan::end, 107},           {scan::down, 108},
      {scan::page_down, 109},   {scan::insert, 110},    {scan::del, 111},           {scan::pause, 119},
      {scan::left_win, 125},    {scan::right_win, 126}, {scan::menu, 127},
  };
  for (const auto& e : kExtended)
    if (e.scan == scan_code) return e.input + kOffset;
  return 0;
}

}  // namespace platform::win
