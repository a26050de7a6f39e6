#pragma once
// Files read whole, the one way every reader of outside files opens them: only a regular file
// (a FIFO, a device or a folder is refused by name instead of blocking or never ending), opened
// without waiting, and refused before a byte is read when it is larger than its kind allows.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace runtime {

// Size limits by kind of file, far above any real one of the kind.
inline constexpr std::size_t kSettingsFileLimit = 4u << 20;    // INI files, scenarios
inline constexpr std::size_t kTextFileLimit = 64u << 20;       // procedures, plans, tutorials, stations
inline constexpr std::size_t kDataFileLimit = 512u << 20;      // navigation tables, map tiles, pictures

// Why a file was not read: so that a caller can tell a file too large for its kind from one the
// system would not open (permission denied) without reading the text.
enum class ReadFault { none, cannot_open, not_regular, too_large, cannot_read };

struct FileRead {
  std::string bytes;
  std::string error;  // empty when read; else why not ("is not a regular file (a FIFO)")
  ReadFault fault = ReadFault::none;
  bool ok() const { return error.empty(); }
};

// Reads `file` whole when it is a regular file of at most `limit` bytes.
FileRead read_regular_file(const std::filesystem::path& file, std::size_t limit);

// `length` bytes of `file` from byte `offset` (fewer where the file ends before), when it is a
// regular file: a FIFO or a device is refused as above, never opened to wait on.
FileRead read_regular_file_part(const std::filesystem::path& file, std::uint64_t offset, std::size_t length);

// Why `file` cannot be read as a regular file without blocking (missing, a FIFO, a folder, a
// device), or empty when it can; nothing is read.
std::string regular_file_fault(const std::filesystem::path& file);

}  // namespace runtime
