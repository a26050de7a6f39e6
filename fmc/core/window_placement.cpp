/*
 * Finds the simulator's windows by class and title through the window system, to read the panel's
 * rectangle, hand the keyboard focus back or dock the CDU picture into the pop-up.
 */
#include "fmc/core/window_placement.h"

#include "fmc/fmc.h"

namespace lunavex {

std::optional<platform::win::Rect> find_panel_window(Fmc& fmc) {
  if (!fmc.os.win) return std::nullopt;
  const auto& win = *fmc.os.win;
  const auto main_window = win.find_window("FS98MAIN", "");
  if (!main_window) return std::nullopt;
  const auto panel = win.find_child_window(main_window, "FS98CHILD", "Main Panel");
  if (!panel) return std::nullopt;
  return win.window_rect(panel);
}

void return_focus_to_simulator(Fmc& fmc) {
  if (!fmc.os.win) return;
  auto& win = *fmc.os.win;
  auto& st = fmc.core.startup;
  st.sim_window = win.find_window("FS98MAIN", "");
  const auto focused = win.focused_window();
  // A handle of 0 means no window, so returning here also keeps a missing form, picture or pop-up
  // from matching a focus of 0.
  if (focused == 0 || st.sim_window == 0) return;
  const auto popup = win.find_window("", "Corvane 737 FMC Pop");
  if (focused == st.sim_window || focused == st.fmc_form || focused == st.bg_picture || focused == popup)
    win.set_focus(st.sim_window);
}

void position_popup(Fmc& fmc, std::int16_t mode) {
  if (!fmc.os.win || (mode != 0 && mode != 1)) return;
  auto& win = *fmc.os.win;
  auto& st = fmc.core.startup;
  st.popup_window = win.find_window("", "Corvane 737 FMC Pop");
  // Docks only when both windows exist.
  if (st.popup_window && st.bg_picture) win.set_parent(st.bg_picture, st.popup_window, 0, 0);
}

void fit_cdu_window(Fmc&) {}

}  // namespace lunavex
