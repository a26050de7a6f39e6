/*
 * Locates the program folder the build assembles and gives a test its own temporary simulator root
 * modelled on it, deleted with the object.
 */
#include "fmc/core/testing/program_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace lunavex::testing {

namespace fs = std::filesystem;

fs::path built_program_folder() {
  const char* binary = std::getenv("COCKPIT_BINARY_DIR");
  if (binary == nullptr) throw std::runtime_error("COCKPIT_BINARY_DIR is not set: run the test through ctest");
  return fs::path(binary) / "simroot" / "Corvane Software" / "737 Flight Management Computer";
}

ProgramFolder::ProgramFolder(const std::string& name) {
  root_ = fs::temp_directory_path() / ("lunavex_" + name + "_" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id and name may have left.
  fs::remove_all(root_);
  program_ = root_ / "Corvane Software" / "737 Flight Management Computer";
  fs::create_directories(program_);
  const fs::path built = built_program_folder();
  fs::copy(built / "Lunavex.cfg", program_ / "Lunavex.cfg");
  // Data is copied so that a test can change it; the images below are only linked and stay shared
  // with the build.
  fs::copy(built / "Data", program_ / "Data", fs::copy_options::recursive);
  fs::create_directory_symlink(built / "Images.Default", program_ / "Images.Default");
}

ProgramFolder::~ProgramFolder() {
  // Keeps a failed deletion from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

}  // namespace lunavex::testing
