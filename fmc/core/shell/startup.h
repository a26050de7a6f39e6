#pragma once
// The program's entry and exit. `Main` runs once before any window event: it refuses a second
// copy, reads the settings, shows the splash, loads the main form, links the gauge module's
// blocks, finds the simulator, sets the initial state, opens the simulator link, loads the
// navigation database and shows the CDU, docked or in its own window. From then on the
// timers of the main form drive the program (update_cycle.h). `shutdown_program` is the one
// way out.

#include <string_view>

#include "fmc/core/shell/program_control.h"
#include "fmc/fmc.h"

namespace lunavex {

enum class StartupResult {
  Running,      // the CDU is up; run the event loop
  AnotherCopy,  // a copy already runs in this session: end at once, silently
  Failed,       // a start-up step failed; the message box named the fault
};

// `command_line` is the whole argument text; exactly "/fs" asks for the docked start.
// A failing step (a missing data file or bitmap names the file) shows a message box and gives
// Failed; the caller ends the program with a non-zero code.
StartupResult Main(Fmc& fmc, std::string_view command_line);

namespace fmc_form {
void Form_Load(Fmc& fmc);
void Form_Unload(Fmc& fmc);
}  // namespace fmc_form

namespace splashForm {
void Form_Load(Fmc& fmc);
void BG_Click(Fmc& fmc);
}  // namespace splashForm

void get_international_settings(Fmc& fmc);
void set_default_state(Fmc& fmc);

// The version the splash shows: "Version - 1.0.0000".
std::string_view program_version_label();

}  // namespace lunavex
