#pragma once
// Placement of the CDU: its own window or docked into the gauge module's pop-up window.

#include <cstdint>
#include <optional>

#include "platform/win/system.h"

namespace lunavex {

struct Fmc;

// Finds the simulator's panel window (the child of class "FS98CHILD" titled "Main Panel" of the
// main window of class "FS98MAIN") and returns its screen rectangle; nullopt when either window
// is missing or there is no window system.
std::optional<platform::win::Rect> find_panel_window(Fmc& fmc);

// The focus return of the update tick: when the keyboard focus is on the simulator's main
// window, on the program's own windows or on the pop-up window, it goes to the simulator.
void return_focus_to_simulator(Fmc& fmc);

// STAND-IN until window placement is built: puts the CDU picture into the pop-up window at
// its top left corner; the placement by StartPos and the stored position are not built.
void position_popup(Fmc& fmc, std::int16_t mode);

// STAND-IN until window placement is built: keeping the CDU on the screen. Does nothing.
void fit_cdu_window(Fmc& fmc);

}  // namespace lunavex
