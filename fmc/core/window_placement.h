#pragma once
// Placement of the CDU: its own window or docked into the gauge module's pop-up window.

#include <optional>

#include "platform/win/system.h"

namespace lunavex {

struct Fmc;

// Finds the simulator's panel window (the child of class "FS98CHILD" titled "Main Panel" of the
// main window of class "FS98MAIN") and returns its screen rectangle; nullopt when either window
// is missing or there is no window system.
std::optional<platform::win::Rect> find_panel_window(Fmc& fmc);

}  // namespace lunavex
