#pragma once
// The values of the CDU key actions: the space rule, the double-click repeat, the key held
// down, the brightness knob, and the two hold timers.

#include <cstdint>

namespace lunavex {

// Which brightness key a hold repeats.
enum class BrightnessKey { None, Brt, Dim };

struct KeyState {
  bool space_pending = false;      // the last character key entered a blank
  std::int16_t last_key_code = 0;  // scan code of the last character-family key
  bool repeat_armed = false;       // the next double click may repeat that key
  bool key_held = false;           // a button is down on the CDU and has not moved

  // CLR held: the whole scratchpad clears when the key is still held as this timer fires.
  bool clr_timer_running = false;
  int clr_timer_interval_ms = 500;
  int clr_timer_id = 0;            // platform timer, 0 while none

  // BRT or DIM held: a step on every tick while the key stays held.
  BrightnessKey brightness_held = BrightnessKey::None;
  bool brightness_timer_running = false;
  int brightness_timer_id = 0;     // platform timer, 0 while none
};

// Interval of the BRT/DIM repeat while the key is held.
inline constexpr int kBrightnessRepeatMs = 25;

}  // namespace lunavex
