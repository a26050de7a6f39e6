#include "fmc/core/shell/keyboard_input.h"

#include <array>

#include "fmc/core/kit/page.h"
#include "fmc/core/overlays/overlay.h"
#include "fmc/core/shell/context_menu.h"
#include "fmc/core/shell/dispatch.h"
#include "fmc/core/shell/keys.h"
#include "fmc/core/shell/mouse_input.h"
#include "fmc/core/shell/page_keys.h"
#include "fmc/core/shell/program_control.h"
#include "fmc/core/shell/render.h"
#include "fmc/core/shell/window_placement.h"
#include "fmc/fmc.h"
#include "platform/win/scan_codes.h"
#include "runtime/strings.h"
#include "link/protocol.h"

namespace lunavex {
namespace {

namespace win = platform::win;
namespace scan = platform::win::scan;

// A page key's pressed image lies this far above its function key's code in the key table.
constexpr int kPageKeyImageOffset = 200;
// BRT and DIM from the keyboard step ten times the mouse's step.
constexpr int kKeyboardBrightnessStep = 10;

bool in_range(int code) { return code >= 0 && code < kScanCodeCount; }
std::size_t at(int code) { return static_cast<std::size_t>(code); }

bool is_character_code(int code) {
  return (code >= 2 && code <= 11) || (code >= 16 && code <= 25) || (code >= 30 && code <= 38) ||
         (code >= 44 && code <= 50) || (code >= 71 && code <= 73) || (code >= 75 && code <= 77) ||
         (code >= 79 && code <= 82) || code == scan::full_stop || code == scan::keypad_decimal ||
         code == scan::slash || code == scan::keypad_divide || code == scan::space;
}

// F1..F10, F11, F12 in key order; -1 for any other code.
int function_key_number(int code) {
  if (code >= scan::f1 && code <= scan::f10) return code - scan::f1;
  if (code == scan::f11) return 10;
  if (code == scan::f12) return 11;
  return -1;
}

bool refused(const std::string& pad) {
  return pad == message_text(FmcMessage::InvalidEntry) || pad.size() >= kScratchpadLimit;
}

// The minus and plus keys: a trailing sign of the other kind is exchanged, a trailing sign of
// the same kind stays, otherwise the sign is appended while there is room.
void sign_key(Fmc& fmc, char sign) {
  auto& pad = fmc.core.pages.scratchpad;
  const char other = sign == '-' ? '+' : '-';
  if (!pad.empty() && pad.back() == sign) return;
  if (!pad.empty() && pad.back() == other) {
    pad = runtime::upper(pad.substr(0, pad.size() - 1)) + sign;
  } else if (!refused(pad)) {
    pad = runtime::upper(pad + sign);
  }
}

// Backspace: a message gives the user's entry back; otherwise one character goes, or with
// Shift the whole line.
void clear_key(Fmc& fmc, int shift) {
  auto& pages = fmc.core.pages;
  auto& pad = pages.scratchpad;
  if (is_fmc_message(pad)) {
    pad = pages.saved_scratchpad;
  } else if (shift == 0) {
    if (!pad.empty()) {
      pad.pop_back();
      pad = runtime::upper(pad);
    }
  } else if (shift == win::shift_bit::shift) {
    pad.clear();
  }
}

void brightness_key(Fmc& fmc, bool brighter) {
  auto& intensity = fmc.core.config.cdu_intensity;
  auto& knob = fmc.core.screen.knob_position;
  set_thread_priority_highest(fmc);
  if (brighter && intensity <= 255 - kKeyboardBrightnessStep) {
    intensity = static_cast<std::int16_t>(intensity + kKeyboardBrightnessStep);
    knob = static_cast<std::int16_t>(knob >= 6 ? 0 : knob + 1);
  } else if (!brighter && intensity >= 13 + kKeyboardBrightnessStep) {
    intensity = static_cast<std::int16_t>(intensity - kKeyboardBrightnessStep);
    knob = static_cast<std::int16_t>(knob <= 1 ? 7 : knob - 1);
  }
  update_screen(fmc, false);
  set_thread_priority_normal(fmc);
}

void function_key(Fmc& fmc, int code, int number, int shift) {
  static constexpr const char* kLineSelect[12] = {"1L", "2L", "3L", "4L", "5L", "6L",
                                                  "1R", "2R", "3R", "4R", "5R", "6R"};
  if (shift == 0) {
    handle_line_select_key(fmc, kLineSelect[number]);
    show_pressed_key(fmc, code);
  } else if (shift == win::shift_bit::shift) {
    if (const auto page_key = page_key_of_function_key(number)) keyboard_page_key(fmc, *page_key);
    show_pressed_key(fmc, code + kPageKeyImageOffset);
  }
}

// Tab: hides the docked CDU, or shows it again; does nothing while the CDU has its own window.
void tab_key(Fmc& fmc) {
  if (!fmc.core.startup.docked) return;
  if (!fmc.core.placement.cdu_hidden)
    hide_docked_cdu(fmc);
  else
    show_docked_cdu(fmc);
  update_screen(fmc, true);
  set_thread_priority_normal(fmc);
}

// The owners of the windows whose keys the CDU takes; keys of other processes pass by.
bool key_for_us(Fmc& fmc, const win::KeyHookEvent& event) {
  auto& owners = fmc.core.input.key_processes;
  owners = {};
  if (auto* w = fmc.os.win) {
    const auto& st = fmc.core.startup;
    const win::WindowHandle windows[4] = {w->find_window("", fmlink::kPopupTitle), st.fmc_form, st.bg_picture,
                                          w->find_window(fmlink::kSimulatorClass, "")};
    for (std::size_t i = 0; i < 4; ++i) owners[i] = windows[i] ? w->window_process(windows[i]) : 0;
  }
  if (event.process == 0) return true;
  for (const auto owner : owners)
    if (owner != 0 && owner == event.process) return true;
  return false;
}

win::KeyState read_keyboard(Fmc& fmc) { return fmc.os.win ? fmc.os.win->key_state() : win::KeyState{}; }

bool held(const Fmc& fmc, int code) { return fmc.core.input.key_state_table[at(code)] != 0; }

// Whether the keyboard drives the CDU now: Scroll Lock on and the CDU shown.
bool keyboard_mode(Fmc& fmc) {
  return sample_scroll_lock(fmc) && !fmc.core.placement.cdu_hidden;
}

// The highest code down, leaving out the Shift and Alt keys; 0 when none.
int key_pressed(const win::KeyState& keyboard) {
  for (int code = kScanCodeCount - 1; code > 0; --code) {
    if (code == scan::left_shift || code == scan::right_shift || code == scan::left_alt || code == scan::right_alt)
      continue;
    if (keyboard[at(code)] != 0) return code;
  }
  return 0;
}

}  // namespace

void init_scan_code_table(Fmc& fmc) {
  auto& table = fmc.core.input.scan_code_table;
  for (int code = 0; code < kScanCodeCount; ++code)
    table[at(code)] = scan_code_character(static_cast<std::int16_t>(code));
}

void install_keyboard_hook(Fmc& fmc) {
  if (!fmc.os.win) return;
  fmc.os.win->set_key_hook([&fmc](win::KeyHookEvent& event) {
    if (event.down)
      fmc_form::WinHook1_KeyDown(fmc, event);
    else
      fmc_form::WinHook1_KeyUp(fmc, event);
  });
}

void key_down(Fmc& fmc, int code) {
  if (in_range(code)) fmc.core.input.key_state_table[at(code)] = -1;
}

void key_up(Fmc& fmc, int code) {
  if (in_range(code)) fmc.core.input.key_state_table[at(code)] = 0;
}

void show_pressed_key(Fmc& fmc, int code) {
  const auto& keys = fmc.navdb.cdu_keys;
  if (code < 0 || at(code) >= keys.size()) return;
  const CduKeyRecord& k = keys[at(code)];
  if (!usable_cdu_key(k)) return;
  std::string image = k.pressed_image.trimmed();
  if (image.empty() || image == "Null") return;
  show_pressed_key_image(fmc, k.pressed_x, k.pressed_y, std::move(image));
}

void handle_keyboard_key(Fmc& fmc, int code, int shift) {
  set_thread_priority_above_normal(fmc);
  auto& pad = fmc.core.pages.scratchpad;
  if (code == scan::tab) return tab_key(fmc);
  if (code == scan::escape) {
    highlight_exit_labels(fmc);
    show_exit_dialog(fmc);
    return;
  }
  if (is_character_code(code)) {
    // Typed characters go in as they are; the page that reads the line judges them.
    if (!refused(pad)) pad += fmc.core.input.scan_code_table[at(code)];
    return show_pressed_key(fmc, code);
  }
  if (const int number = function_key_number(code); number >= 0) return function_key(fmc, code, number, shift);
  switch (code) {
    case scan::minus:
    case scan::keypad_minus:
      sign_key(fmc, '-');
      return show_pressed_key(fmc, code);
    case scan::equals:
    case scan::keypad_plus:
      sign_key(fmc, '+');
      return show_pressed_key(fmc, code);
    case scan::page_up:
      handle_page_key(fmc, "Prev");
      return show_pressed_key(fmc, code);
    case scan::page_down:
      handle_page_key(fmc, "Next");
      return show_pressed_key(fmc, code);
    case scan::backspace:
      clear_key(fmc, shift);
      return show_pressed_key(fmc, code);
    case scan::del:
      pad = runtime::upper(pad) == "DELETE" ? "" : "DELETE";
      return show_pressed_key(fmc, code);
    case scan::enter:
    case scan::keypad_enter:
      handle_exec_key(fmc);
      return show_pressed_key(fmc, code);
    case scan::up:
      return brightness_key(fmc, true);
    case scan::down:
      return brightness_key(fmc, false);
    default:
      return;
  }
}

namespace fmc_form {

void WinHook1_KeyDown(Fmc& fmc, win::KeyHookEvent& event) {
  if (!key_for_us(fmc, event)) return;
  const win::KeyState keyboard = read_keyboard(fmc);
  if (keyboard[scan::tab] != 0) {
    // Tab hides and shows the docked CDU in either keyboard mode and still reaches its window.
    if (held(fmc, scan::tab)) return;
    key_down(fmc, scan::tab);
    handle_keyboard_key(fmc, scan::tab, event.shift);
    return;
  }
  if (!keyboard_mode(fmc)) return;
  // From here every key is the CDU's, whether or not it does anything there.
  event.consumed = true;
  const int code = key_pressed(keyboard);
  if (code == scan::up || code == scan::down) {
    // The keyboard's own repeat repeats the brightness keys.
    handle_keyboard_key(fmc, code, event.shift);
    return;
  }
  if (held(fmc, code)) return;  // a held key repeating acts only once
  key_down(fmc, code);
  handle_keyboard_key(fmc, code, event.shift);
}

void WinHook1_KeyUp(Fmc& fmc, win::KeyHookEvent& event) {
  if (!key_for_us(fmc, event)) return;
  const win::KeyState keyboard = read_keyboard(fmc);
  if (keyboard[scan::tab] == 0 && held(fmc, scan::tab)) {
    key_up(fmc, scan::tab);
    return;
  }
  if (!keyboard_mode(fmc)) return;
  event.consumed = true;
  // A key's result shows when it is let go: the key-down handling does not redraw.
  for (int code = 0; code < kScanCodeCount; ++code) {
    if (!held(fmc, code) || keyboard[at(code)] != 0) continue;
    key_up(fmc, code);
    fmc.core.screen.pressed_key_shown = 0;
    update_screen(fmc, true);
  }
}

}  // namespace fmc_form

}  // namespace lunavex
