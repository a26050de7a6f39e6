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

}  // namespace lunavex
