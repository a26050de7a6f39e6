#pragma once
// Placement of the CDU: its own window or docked into the gauge module's pop-up window.

#include <cstdint>
#include <optional>

namespace lunavex {

struct Fmc;

// A window's rectangle in screen pixels.
struct ScreenRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Finds the simulator's panel window (the child of class "FS98CHILD" titled "Main Panel" of the
// main window of class "FS98MAIN") and returns its screen rectangle; nullopt when either window
// is missing.
std::optional<ScreenRect> find_panel_window(Fmc& fmc);

}  // namespace lunavex
