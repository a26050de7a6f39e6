#pragma once
// The values of the mouse and keyboard input on the CDU: where the last button went down, the
// window drag, the pointer shape, the character of each PC key, the PC keys held, and the
// processes whose keys the CDU takes. The values the key actions share with both (the space
// rule, the double-click repeat, `key_held`) live with the key actions (KeyState).

#include <array>
#include <cstdint>
#include <string>

#include "platform/win/system.h"

namespace lunavex {

inline constexpr int kScanCodeCount = 256;

struct InputState {
  // Mouse.
  float press_x = 0, press_y = 0;  // pointer at the last button-down, picture pixels
  bool drag_started = false;       // a window drag began; the priority drops at its end
  // The pointer shape the picture shows now (the edge resize starts only over a sizing shape).
  platform::win::PointerShape pointer = platform::win::PointerShape::Arrow;

  // Keyboard. The character each scan code enters ("A", "7", a blank for none); built once.
  std::array<std::string, kScanCodeCount> scan_code_table;
  // -1 while the program counts the key as held (it acted on its first key-down), else 0.
  std::array<std::int16_t, kScanCodeCount> key_state_table{};
  // Owners of the windows whose keys the CDU may take, refreshed by every hook event: the
  // pop-up window, the main form, the CDU picture and the simulator's main window.
  std::array<platform::win::ProcessId, 4> key_processes{};
};

}  // namespace lunavex
