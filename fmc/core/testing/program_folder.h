#pragma once
// Program folders for tests: the one the build assembles in its simulator root, and a
// simulator root of a test's own holding a copy of the built settings and data, where a test
// may change or take away a file.

#include <filesystem>
#include <string>

namespace lunavex::testing {

// The FMC program's folder in the build's simulator root (COCKPIT_BINARY_DIR, set by ctest).
std::filesystem::path built_program_folder();

class ProgramFolder {
 public:
  // `name` keeps folders of different tests apart; the process id is added.
  explicit ProgramFolder(const std::string& name);
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }        // the simulator root
  const std::filesystem::path& program() const { return program_; }  // the program's folder in it

 private:
  std::filesystem::path root_, program_;
};

}  // namespace lunavex::testing
