#pragma once
// The module's five user options, kept in the options file MORVIK.CFG in the simulator's
// Windows folder (the initial panel state set from them at the first connect:
// gauges/module/initial_state.h).

#include <filesystem>

namespace platform {
class Process;
}

namespace pellwick {

// Each option is on exactly when the file holds 1 for it.
struct Options {
  bool FBW = false;          // fly-by-wire simulation
  bool Center_Help = false;  // centre help (shown and toggled on the options panel)
  bool Callouts = false;     // GPWS and radio-altitude callouts
  bool Autotune = false;     // NAV radio autotune from the flight plan
  bool ColdDark = false;     // cold-and-dark start
};

// Windows/MORVIK.CFG under the process's current folder (the simulator root).
std::filesystem::path options_file(const platform::Process& sys);

// Writes the five options as "1" or "0" under "A319 Options", in the order FBW, Center_Help,
// Callouts, Autotune, ColdDark.
void opt_write(const platform::Process& sys, const Options& options);

// Reads FBW, Center_Help and Callouts (1 when missing); Autotune and ColdDark keep their values.
void opt_read_panel_options(const platform::Process& sys, Options& options);

// Loads the five options and creates the two "A319_FBW" keys when missing, reading the file
// once.
void opt_load(const platform::Process& sys, Options& options);

}  // namespace pellwick
