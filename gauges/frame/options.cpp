/*
 * Loads and saves the user's options in a profile file under the simulator's folder. A load takes
 * one snapshot of the file, sets the option flags from it and then uses the same snapshot to see
 * which fly-by-wire keys have to be added. The panel install path takes a new snapshot and
 * refreshes just three of the flags. Saving turns the flags into text and writes them together.
 */
#include "gauges/frame/options.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/profile/profile.h"
#include "platform/sys/process.h"

namespace pellwick {

namespace {

constexpr const char* kOptionsSection = "A319 Options";
constexpr const char* kFbwSection = "A319_FBW";

bool read_option(const platform::ProfileSnapshot& file, const char* key, long fallback) {
  // Anything but 1 is off, so 2 or -1 switches an option off even where its fallback is 1. The
  // fallback counts only when the key is missing.
  return file.get_int(kOptionsSection, key, fallback) == 1;
}

// The options file lives in the simulator's Windows folder, which a fresh root may lack.
void make_options_folder(const std::filesystem::path& file) {
  // A failure here is not reported: the write that follows is attempted either way.
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
}

// The three options read again at every panel install.
void read_panel_options(const platform::ProfileSnapshot& file, Options& options) {
  options.FBW = read_option(file, "FBW", 1);
  options.Center_Help = read_option(file, "Center_Help", 1);
  options.Callouts = read_option(file, "Callouts", 1);
}

// Step 1: the five options.
void load_options(const platform::ProfileSnapshot& file, Options& options) {
  read_panel_options(file, options);
  options.Autotune = read_option(file, "Autotune", 1);
  options.ColdDark = read_option(file, "ColdDark", 0);
}

// Step 2: the fly-by-wire null zones are created when missing and used for nothing else.
void ensure_fbw_keys(const std::filesystem::path& file, const platform::ProfileSnapshot& read) {
  std::vector<std::pair<std::string, std::string>> missing;
  // -1 stands for a missing key. Each key is judged alone, so a file with 55 for the horizontal
  // zone keeps it and gains just the vertical one.
  for (const char* key : {"Nullzone Horizontal", "Nullzone Vertical"})
    if (read.get_int(kFbwSection, key, -1) == -1) missing.emplace_back(key, "100");
  if (missing.empty()) return;
  make_options_folder(file);
  platform::write_private_profile_strings(kFbwSection, missing, file);
}

}  // namespace

std::filesystem::path options_file(const platform::Process& sys) {
  return sys.current_folder() / "Windows" / "MORVIK.CFG";
}

void opt_write(const platform::Process& sys, const Options& options) {
  const auto file = options_file(sys);
  make_options_folder(file);
  const auto text = [](bool on) { return std::string(on ? "1" : "0"); };
  const std::pair<std::string, std::string> values[] = {{"FBW", text(options.FBW)},
                                                        {"Center_Help", text(options.Center_Help)},
                                                        {"Callouts", text(options.Callouts)},
                                                        {"Autotune", text(options.Autotune)},
                                                        {"ColdDark", text(options.ColdDark)}};
  platform::write_private_profile_strings(kOptionsSection, values, file);  // one write for the five
}

void opt_read_panel_options(const platform::Process& sys, Options& options) {
  read_panel_options(platform::ProfileSnapshot(options_file(sys)), options);
}

void opt_load(const platform::Process& sys, Options& options) {
  const auto file = options_file(sys);
  const platform::ProfileSnapshot read(file);  // read once, not once per key
  // A fault is reported but does not stop the load: the steps below still run on the snapshot.
  if (!read.fault().empty())
    std::fprintf(stderr, "pellwick: %s %s; the options' defaults are used\n", file.c_str(), read.fault().c_str());
  load_options(read, options);
  ensure_fbw_keys(file, read);
}

}  // namespace pellwick
