#pragma once
// For paneltool's tests with the FMC program beside the module: a simulator root of the
// test's own, and the reading of what paneltool prints.

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fmc/core/testing/program_folder.h"
#include "gauges/testing/panel.h"
#include "testkit/testkit.h"

namespace paneltool::testing {

// A simulator root of the test's own: the module's panel configuration, and the FMC program's
// folder with the built settings, data and artwork (the data's files linked one by one, so that
// what the program writes stays here) beside an installed program file.
struct FmcRoot {
  testkit::TempFolder folder{"headless-fmc"};
  std::filesystem::path program = folder / "Corvane Software" / "737 Flight Management Computer";

  FmcRoot() {
    namespace fs = std::filesystem;
    const fs::path built = lunavex::testing::built_program_folder();
    const fs::path built_root = built.parent_path().parent_path();
    fs::create_directories(folder / "Gauges");
    fs::copy_file(PELLWICK_PANEL_CONFIG, folder / "Gauges" / "panel.cfg");
    fs::create_directories(program / "Data");
    fs::copy_file(built / "Lunavex.cfg", program / "Lunavex.cfg");
    testkit::write_file(program / "lunavex", "");
    fs::create_directory_symlink(built / "Images.Default", program / "Images.Default");
    for (const auto& entry : fs::directory_iterator(built / "Data"))
      fs::create_symlink(entry.path(), program / "Data" / entry.path().filename());
    for (const char* shared : {"SCENERY", "Aircraft", "Sound"})
      if (fs::exists(built_root / shared)) fs::create_directory_symlink(built_root / shared, folder / shared);
  }

  testkit::CommandRun paneltool(const std::string& steps, bool with_errors = false) const {
    return testkit::run_command(
        testkit::shell_quoted(PANELTOOL) + " --root " + testkit::shell_quoted(folder.path()) + " " + steps, with_errors);
  }
};

// A click area of the module's gauge as paneltool's click and hold steps name it ("APLT@22,48").
inline std::string area_point(std::string_view gauge, pellwick::artwork::Action action) {
  const auto at = pellwick::testing::area_centre(gauge, action);
  if (!at) throw std::logic_error("no such click area on " + std::string(gauge));
  return std::string(gauge) + "@" + std::to_string(at->first) + "," + std::to_string(at->second);
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first line of a block print that starts with `field`.
inline std::string field_line(const std::string& printed, const std::string& field) {
  for (const auto& line : lines_of(printed))
    if (line.rfind(field, 0) == 0) return line;
  return "";
}

}  // namespace paneltool::testing
