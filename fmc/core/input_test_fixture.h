#pragma once
// A CDU worked with the mouse and the keyboard on the headless window system: the test cockpit
// with the key rectangles of the build's mouse_list.fmc loaded, the CDU picture's window
// taking the mouse events and the keyboard hook installed. The simulator's main window
// belongs to another process.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fmc/core/shell/keyboard_input.h"
#include "fmc/core/shell/mouse_input.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/navdb/loaders.h"
#include "platform/win/headless.h"
#include "runtime/strings.h"

namespace lunavex::testing {

class InputCdu {
 public:
  static constexpr platform::win::ProcessId kSimulatorProcess = 2000;

  InputCdu() {
    auto& f = fmc();
    load_mouse_list(f.navdb, f.app_folder / "Data");
    init_scan_code_table(f);
    platform::win::WindowHandlers handlers;
    handlers.key_down = [this](const platform::win::KeyEvent& k) { picture_keys.push_back(k.scan_code); };
    connect_mouse_input(f, handlers);
    picture_ = win().create_window({"LunavexCDU", "", {0, 0, 508, 768}, true}, handlers);
    f.core.startup.bg_picture = picture_;
    sim_ = win().add_foreign_window(kSimulatorProcess, "FS98MAIN", "Sim", {0, 0, 800, 600});
    install_keyboard_hook(f);
  }

  Cockpit& cockpit() { return cockpit_; }
  Fmc& fmc() { return cockpit_.fmc(); }
  platform::win::HeadlessSystem& win() { return cockpit_.window_system(); }
  platform::win::WindowHandle picture() const { return picture_; }
  platform::win::WindowHandle simulator() const { return sim_; }

  // The first key record with this pressed image ("key_a", "clr") or, for keys without one,
  // this name ("BRT").
  const CduKeyRecord& key(std::string_view image_or_name) {
    for (const auto& k : cockpit_.fmc().navdb.cdu_keys)
      if (k.pressed_image.trimmed() == image_or_name || runtime::trim(k.key_name.view()) == image_or_name) return k;
    throw std::invalid_argument("no key " + std::string(image_or_name));
  }
  // The centre of a key's rectangle in picture pixels at the current scale.
  int centre_x(const CduKeyRecord& k) { return static_cast<int>((k.left + k.width / 2.0) * scale()); }
  int centre_y(const CduKeyRecord& k) { return static_cast<int>((k.top + k.height / 2.0) * scale()); }
  float scale() { return fmc().core.config.screen_scale; }

  // The user's hand: presses, releases and whole clicks on the picture. Between two separate
  // clicks the clock moves on, so they never make a double click.
  void down(std::string_view key) { win().mouse_down(picture_, 1, centre_x(this->key(key)), centre_y(this->key(key))); }
  void up(std::string_view key) { win().mouse_up(picture_, 1, centre_x(this->key(key)), centre_y(this->key(key))); }
  void click(std::string_view key) { click_at(centre_x(this->key(key)), centre_y(this->key(key))); }
  void click_at(int x, int y) {
    win().click(picture_, 1, x, y);
    win().advance(std::chrono::seconds(1));
  }
  void double_click(std::string_view key) {
    const int x = centre_x(this->key(key)), y = centre_y(this->key(key));
    win().click(picture_, 1, x, y);
    win().click(picture_, 1, x, y);
    win().advance(std::chrono::seconds(1));
  }

  // Keys typed while another window has the focus; `shift` holds the modifier bits.
  void type_key(int code, int shift = 0) {
    win().key_down(code, shift);
    win().key_up(code, shift);
  }
  void focus_simulator() { win().set_focus(sim_); }

  std::string& scratchpad() { return fmc().core.pages.scratchpad; }
  PageId& page() { return fmc().core.pages.page_id; }
  const ScreenState& screen() { return fmc().core.screen; }

  std::vector<int> picture_keys;  // scan codes that reached the CDU picture's own key handler

 private:
  Cockpit cockpit_;
  platform::win::WindowHandle picture_ = 0;
  platform::win::WindowHandle sim_ = 0;
};

}  // namespace lunavex::testing
