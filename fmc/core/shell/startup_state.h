#pragma once
// What start-up finds and sets for the whole run: the windows of the program, of the
// simulator and of the gauge module, the simulator's folder and version, the keyboard mode,
// the user's number separators, and the program's one-copy claim and its end.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/draw/draw.h"
#include "platform/sys/single_instance.h"
#include "platform/win/system.h"

namespace lunavex {

struct StartupState {
  // The program's own windows: the main form with the CDU picture, and the splash form with
  // its picture. 0 while not made.
  platform::win::WindowHandle fmc_form = 0;
  platform::win::WindowHandle bg_picture = 0;
  // What the renderer presents to: the CDU picture's window (fmc.core.screen.picture).
  std::unique_ptr<platform::draw::WindowTarget> picture_target;
  platform::win::WindowHandle splash_form = 0;
  platform::win::WindowHandle splash_picture = 0;
  std::string splash_version_label;  // "Version - 1.0.0000"

  // The simulator's main window (class "FS98MAIN") and the gauge module's pop-up window
  // (title "Corvane 737 FMC Pop"), as last looked up.
  platform::win::WindowHandle sim_window = 0;
  platform::win::WindowHandle popup_window = 0;
  bool docked = false;  // the CDU shows inside the pop-up window

  // The focus goes back to the simulator at this second of the minute while docked.
  bool focus_return_armed = false;
  std::int16_t focus_return_second = 0;

  std::int16_t fs2002_flag = 0;   // 1: the simulator root holds the later version's files
  bool scroll_lock_mode = false;  // Scroll Lock on: the PC keyboard drives the CDU
  std::int32_t dpi_x = 96;        // the desktop's horizontal pixels per inch
  std::string decimal_separator = ".";
  std::string money_decimal_separator = ".";

  platform::InstanceClaim instance;  // this copy's claim for the session
  bool ending = false;               // shutdown_program has run: no further work
  int exit_code = 0;
};

}  // namespace lunavex
