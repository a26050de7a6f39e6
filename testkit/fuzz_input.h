#pragma once
// For fuzz harnesses of readers that take a file: the input written to a file of the process's
// own temporary folder, and a little reader of the input's bytes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace testkit {

// The harness process's own temporary folder, made at the first call, kept for the run and
// removed with everything in it when the process ends in order. (CTest's runs and
// scripts/fuzz.sh point TMPDIR at a folder of their own, removed however the harness ended.)
class FuzzFolder {
 public:
  FuzzFolder() : path_(std::filesystem::temp_directory_path() / ("fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~FuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& fuzz_folder() {
  static const FuzzFolder folder;
  return folder.path();
}

// `bytes` written whole to `name` in that folder (its folders made); the file's path.
inline std::filesystem::path fuzz_file(std::string_view bytes, const std::filesystem::path& name) {
  const auto file = fuzz_folder() / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

inline std::string_view fuzz_bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace testkit
