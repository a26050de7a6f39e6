#pragma once
// Files read whole, the one way every reader of outside files opens them: only a regular file
// (a FIFO, a device or a folder is refused by name instead of blocking or never ending), opened
// without waiting, and refused before a byte is read when it is larger than its kind allows.

#include <cstddef>
#include <filesystem>
#include <string>

namespace runtime {

// Size limits by kind of file, far above any real one of the kind.
inline constexpr std::size_t kSettingsFileLimit = 4u << 20;    // INI files, scenarios
inline constexpr std::size_t kTextFileLimit = 64u << 20;       // procedures, plans, tutorials, stations
inline constexpr std::size_t kDataFileLimit = 512u << 20;      // navigation tables, map tiles, pictures

struct FileRead {
  std::string bytes;
  std::string error;  // empty when read; else why not ("is not a regular file (a FIFO)")
  bool ok() const { return error.empty(); }
};

// Reads `file` whole when it is a regular file of at most `limit` bytes.
FileRead read_regular_file(const std::filesystem::path& file, std::size_t limit);

// Why `file` cannot be read as a regular file without blocking (missing, a FIFO, a folder, a
// device), or empty when it can; nothing is read.
std::string regular_file_fault(const std::filesystem::path& file);

}  // namespace runtime
