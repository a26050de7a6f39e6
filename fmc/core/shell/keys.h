#pragma once
// The CDU key actions: what each key of the CDU face does once the mouse (or another input
// path) has found the key. Also the scratchpad editing rules that every way of typing shares.

#include <cstdint>
#include <string>
#include <string_view>

#include "fmc/core/kit/shell_calls.h"
#include "fmc/core/shell/key_state.h"

namespace lunavex {

struct Fmc;

// The scratchpad holds at most this many characters, however they are typed.
inline constexpr std::size_t kScratchpadLimit = 30;

// A key press with the pressed-key image already shown: the tutorial notice, the power test,
// the action by key name, the repeat marks and the redraw. key_name and image_name are the
// fields of the key record as stored (blank-padded); scan_code decides the character.
void cdu_key_action(Fmc& fmc, std::string_view key_name, std::string_view image_name, std::int16_t scan_code);

// The character a character key enters ("A", "7", the decimal separator, a blank, or a blank
// for a code without a character).
std::string scan_code_character(std::int16_t scan_code);

// True when the scan code is one of the +/- keys.
bool is_plus_minus_code(std::int16_t scan_code);

// One step of BRT or DIM (intensity by 1, knob by one position), then a repaint.
void brightness_step(Fmc& fmc, BrightnessKey key);

// BRT or DIM pressed and held: one step now, and one on every tick of the repeat timer for
// as long as `key_held` stays true (a button-up, a move or a click clears it).
void start_brightness_hold(Fmc& fmc, BrightnessKey key);
void brightness_hold_tick(Fmc& fmc);

// The repeat timer of CLR: a tick while the key is still held clears the whole scratchpad.
// While help or the chart is shown it repeats their held paging button instead.
inline constexpr int kClrHoldMs = 500;
// (start_clr_timer and stop_clr_timer are reached through fmc/core/kit/shell_calls.h.)
void clr_timer_tick(Fmc& fmc);
namespace shell {
void start_clr_timer(Fmc& fmc, int interval_ms);
void stop_clr_timer(Fmc& fmc);
}  // namespace shell

// The tutorial step that asks for a scratchpad text gets it after a key.
void take_tutorial_text(Fmc& fmc);

// The double click on the CDU: repeats the last character-family key once. Does nothing
// unless a character key armed it; the scratchpad never grows past its limit.
void repeat_last_key(Fmc& fmc);

}  // namespace lunavex
