/*
 * Turns one key of the CDU face into changes of the shared Fmc state. A press enters through
 * cdu_key_action, which tests the power, reports to a running tutorial, dispatches by key name and
 * redraws; character keys edit the scratchpad and arm one repeat for repeat_last_key. BRT and DIM
 * come in separately through start_brightness_hold and have no power test here. Holding a key
 * works through two timers whose ticks read key_held, which is set outside these functions, so the
 * flag must be up before the first tick.
 */
#include "fmc/core/shell/keys.h"

#include <array>

#include "fmc/core/shell/dispatch.h"
#include "fmc/core/overlays/help_face.h"
#include "fmc/core/kit/page.h"
#include "fmc/core/shell/page_keys.h"
#include "fmc/core/shell/render.h"
#include "fmc/core/kit/screen.h"
#include "fmc/extras/tutorial.h"
#include "fmc/fmc.h"
#include "platform/win/system.h"
#include "runtime/locale.h"
#include "runtime/strings.h"

namespace lunavex {
namespace {

constexpr std::int16_t kSpaceCode = 57;
constexpr std::int16_t kDelCode = 211;

bool has_room(const std::string& pad) { return pad.size() < kScratchpadLimit; }

// The two hold timers belong to the main form: made once, then enabled and disabled. Without
// a window system (a state object with no platform) only the running flags move.
void arm_form_timer(Fmc& fmc, int& timer_id, int interval_ms, void (*tick)(Fmc&)) {
  auto* win = fmc.os.win;
  if (win == nullptr) return;
  const platform::win::Duration interval(interval_ms);
  // Zero means the timer has not been made yet. The callback captured here serves for the timer's
  // whole life, because later calls only change the interval, so one timer_id must keep to one
  // tick function. It holds a reference to fmc, which has to outlive the timer.
  if (timer_id == 0)
    timer_id = static_cast<int>(win->set_timer(interval, [&fmc, tick] { tick(fmc); }, false));
  const auto id = static_cast<platform::win::TimerId>(timer_id);
  win->set_timer_interval(id, interval);
  win->set_timer_enabled(id, true);  // enabling restarts the countdown
}

void disarm_form_timer(Fmc& fmc, int timer_id) {
  if (fmc.os.win != nullptr && timer_id != 0)
    fmc.os.win->set_timer_enabled(static_cast<platform::win::TimerId>(timer_id), false);
}

void start_brightness_timer(Fmc& fmc) {
  auto& keys = fmc.core.keys;
  keys.brightness_timer_running = true;
  arm_form_timer(fmc, keys.brightness_timer_id, kBrightnessRepeatMs, brightness_hold_tick);
}

void stop_brightness_timer(Fmc& fmc) {
  fmc.core.keys.brightness_timer_running = false;
  disarm_form_timer(fmc, fmc.core.keys.brightness_timer_id);
}

// DEL, CLR and the characters: the keys named "ALPHA", "NUMERIC" and "CLR".
void character_key(Fmc& fmc, std::string_view name, std::int16_t code) {
  auto& pad = fmc.core.pages.scratchpad;
  auto& keys = fmc.core.keys;
  if (code == kDelCode) {
    // DEL replaces the whole entry without saving it, so a second press leaves an empty pad and
    // does not bring the old text back.
    pad = runtime::upper(pad) == "DELETE" ? "" : "DELETE";
    return;
  }
  if (name == "CLR") {
    // Over a message CLR restores the saved entry and returns before the timer starts; otherwise
    // holding the key would wipe the entry just restored.
    if (is_fmc_message(pad)) {
      pad = fmc.core.pages.saved_scratchpad;
    } else if (!pad.empty()) {
      pad.pop_back();
      // space_pending is left alone here: after "ABC " CLR gives "ABC" and the flag stays set
      // until the next character other than a space.
      pad = runtime::trim(runtime::upper(pad));
      start_clr_timer(fmc, kClrHoldMs);
    }
    return;
  }
  // This test must come before the one for messages in general, which would clear the pad and let
  // the character in.
  if (pad == message_text(FmcMessage::InvalidEntry)) return;
  // Any other message goes with the first character typed, which starts a new entry.
  if (is_fmc_message(pad)) {
    pad.clear();
    keys.space_pending = false;
  }
  // The sign keys come before the general room test because swapping a final sign keeps the
  // length, so it works even on a full pad.
  if (is_plus_minus_code(code)) {
    if (!pad.empty() && (pad.back() == '+' || pad.back() == '-')) {
      const char swapped = pad.back() == '+' ? '-' : '+';
      pad = runtime::upper(pad.substr(0, pad.size() - 1)) + swapped;
    } else if (has_room(pad)) {
      pad = runtime::trim(runtime::upper(pad + "-"));
    }
    return;
  }
  if (!has_room(pad)) return;
  const std::string c = scan_code_character(code);
  // The pad is normally trimmed on every character, which would lose a typed blank. space_pending
  // suspends that: "ABC", space gives "ABC " and sets the flag, then D is joined to the untrimmed
  // pad for "ABC D" and drops the flag. A blank at the very start still goes, since the result is
  // trimmed at both ends.
  if (!keys.space_pending) {
    if (code == kSpaceCode) {
      keys.space_pending = true;
      pad = runtime::upper(runtime::trim(pad) + c);
    } else {
      pad = runtime::trim(runtime::upper(runtime::trim(pad) + runtime::trim(c)));
    }
  } else if (code == kSpaceCode) {
    pad = runtime::upper(pad + c);
  } else {
    keys.space_pending = false;
    pad = runtime::trim(runtime::upper(pad + runtime::trim(c)));
  }
}

// The action by key name. Returns true for the character family, which arms the repeat.
bool key_by_name(Fmc& fmc, const std::string& name, std::int16_t code) {
  // True is returned even when the pad refused the character, so a refused key arms the repeat as
  // well.
  if (name == "ALPHA" || name == "NUMERIC" || name == "CLR") {
    character_key(fmc, name, code);
    return true;
  }
  if (name == "EXEC") handle_exec_key(fmc);
  else if (const auto page_key = page_key_named(name)) mouse_page_key(fmc, *page_key);
  else if (name == "PREV") handle_page_key(fmc, "Prev");
  else if (name == "NEXT") handle_page_key(fmc, "Next");
  else if (name.size() == 2 && name[0] >= '1' && name[0] <= '6' && (name[1] == 'L' || name[1] == 'R'))
    handle_line_select_key(fmc, name);
  return false;
}

}  // namespace

// The tutorial step that asks for a scratchpad text gets it after the key.
void take_tutorial_text(Fmc& fmc) {
  auto& extras = fmc.extras;
  // The request is good for one key: it is dropped even when the step has no text, and a longer
  // text is cut to the scratchpad limit.
  if (!extras.tutorial_text_request) return;
  const std::string text = runtime::upper(tutorial_step_text(fmc));
  if (!text.empty()) fmc.core.pages.scratchpad = text.substr(0, kScratchpadLimit);
  extras.tutorial_text_request = false;
}

std::string scan_code_character(std::int16_t code) {
  static constexpr std::array<const char*, 4> kRows{"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr std::array<int, 4> kFirst{2, 16, 30, 44};
  // Each row covers consecutive codes from its kFirst value, so code 32 lies in the third row at
  // 32 - 30 = 2 and gives "D". The rows do not overlap. The space code is in no row and no case,
  // and gets its blank from the default.
  for (std::size_t r = 0; r < kRows.size(); ++r) {
    const std::string_view row = kRows[r];
    if (code >= kFirst[r] && code < kFirst[r] + static_cast<int>(row.size()))
      return std::string(1, row[static_cast<std::size_t>(code - kFirst[r])]);
  }
  switch (code) {
    case 52: case 83: return runtime::decimal_separator();
    case 53: case 181: return "/";
    case 71: return "7";
    case 72: return "8";
    case 73: return "9";
    case 75: return "4";
    case 76: return "5";
    case 77: return "6";
    case 79: return "1";
    case 80: return "2";
    case 81: return "3";
    case 82: return "0";
    default: return " ";
  }
}

bool is_plus_minus_code(std::int16_t code) { return code == 12 || code == 13 || code == 74 || code == 78; }

void cdu_key_action(Fmc& fmc, std::string_view key_name, std::string_view image_name, std::int16_t scan_code) {
  const std::string name = runtime::upper(runtime::trim(key_name));
  // A dark CDU takes no key: the tutorial hears only of keys the page hears of.
  const bool powered = cdu_powered(fmc);
  if (powered && fmc.extras.tutorial_running) {
    std::string reported = name == "EXEC" ? std::string("EXEC") : runtime::trim(image_name);
    tutorial_key_pressed(fmc, reported);
  }
  // The power test stands first so that a dark CDU neither runs the action nor marks a repeat.
  if (powered && key_by_name(fmc, name, scan_code)) {
    fmc.core.keys.last_key_code = scan_code;
    fmc.core.keys.repeat_armed = true;
  }
  // This runs after the action so that the tutorial's text replaces whatever the key left in the
  // scratchpad.
  take_tutorial_text(fmc);
  update_screen(fmc, true);
}

void brightness_step(Fmc& fmc, BrightnessKey key) {
  auto& intensity = fmc.core.config.cdu_intensity;
  auto& knob = fmc.core.screen.knob_position;
  // Intensity moves between 13 and 255, and the knob turns only when the intensity did. Going up,
  // the knob wraps from 6 to 0; going down, it wraps from 1 to 7.
  if (key == BrightnessKey::Brt && intensity <= 254) {
    ++intensity;
    knob = static_cast<std::int16_t>(knob + 1);
    if (knob >= 7) knob = 0;
  } else if (key == BrightnessKey::Dim && intensity >= 14) {
    --intensity;
    knob = static_cast<std::int16_t>(knob - 1);
    if (knob <= 0) knob = 7;
  }
  update_screen(fmc, false);
}

void start_brightness_hold(Fmc& fmc, BrightnessKey key) {
  fmc.core.keys.brightness_held = key;
  brightness_step(fmc, key);
  start_brightness_timer(fmc);
}

void brightness_hold_tick(Fmc& fmc) {
  auto& keys = fmc.core.keys;
  // Letting go does not stop the timer by itself: the next tick finds key_held false, stops it and
  // takes no further step.
  if (!keys.key_held || keys.brightness_held == BrightnessKey::None) {
    keys.brightness_held = BrightnessKey::None;
    stop_brightness_timer(fmc);
    return;
  }
  brightness_step(fmc, keys.brightness_held);
}

void shell::start_clr_timer(Fmc& fmc, int interval_ms) {
  auto& keys = fmc.core.keys;
  // The interval is a parameter and is set again on every start, because one timer serves both CLR
  // and the paging buttons of help.
  keys.clr_timer_interval_ms = interval_ms;
  keys.clr_timer_running = true;
  arm_form_timer(fmc, keys.clr_timer_id, keys.clr_timer_interval_ms, clr_timer_tick);
}

void clr_timer_tick(Fmc& fmc) {
  // While help or the chart is shown the timer repeats their held button instead.
  if (help_repeat_tick(fmc)) return;
  if (!fmc.core.keys.key_held) return;
  fmc.core.pages.scratchpad.clear();
  stop_clr_timer(fmc);
  update_screen(fmc, true);
}

void shell::stop_clr_timer(Fmc& fmc) {
  fmc.core.keys.clr_timer_running = false;
  disarm_form_timer(fmc, fmc.core.keys.clr_timer_id);
}

void repeat_last_key(Fmc& fmc) {
  auto& keys = fmc.core.keys;
  if (!keys.repeat_armed) return;
  auto& pad = fmc.core.pages.scratchpad;
  const std::int16_t code = keys.last_key_code;
  // 14 is the code CLR arrives with. Unlike the single press, the repeat does not trim, so "AB  D"
  // becomes "AB  ".
  if (code == 14) {
    if (!pad.empty()) {
      pad.pop_back();
      pad = runtime::upper(pad);
    }
  } else if (pad != message_text(FmcMessage::InvalidEntry)) {
    if (is_plus_minus_code(code) && !pad.empty() && (pad.back() == '+' || pad.back() == '-')) {
      const char swapped = pad.back() == '+' ? '-' : '+';
      pad = runtime::upper(pad.substr(0, pad.size() - 1)) + swapped;
    } else {
      // A code without a character (DEL, the space key, or a sign key with no sign to swap) adds
      // nothing here; at most the pad loses its outer blanks.
      std::string grown = runtime::trim(runtime::upper(pad + runtime::trim(scan_code_character(code))));
      // The repeat obeys the same limit as a single press.
      if (grown.size() <= kScratchpadLimit) pad = grown;
    }
  }
  // Disarmed even if nothing changed, so each arming allows one repeat.
  keys.repeat_armed = false;
  update_screen(fmc, true);
}

}  // namespace lunavex
