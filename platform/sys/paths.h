#pragma once
// Paths as the programs write them ("\Data\SID\EGLL.fmc", relative to a folder, any letter
// case) resolved on Linux, where names are case-sensitive and '/' separates folders.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Joins a folder and a Windows-style path ("\Data\navaid.fmc", "..\..", "Data/x") and
// resolves each component case-insensitively against what exists. Components that do not
// exist yet are kept as written, so the result also names files about to be created.
// ".." steps to the parent as Windows does; an absolute Windows path ("C:\x") keeps its tail.
std::filesystem::path resolve_path(const std::filesystem::path& folder, std::string_view windows_path);

// Finds an existing entry of `folder` whose name equals `name` ignoring letter case; the exact
// name wins when both exist. Empty when there is none.
std::filesystem::path find_entry_nocase(const std::filesystem::path& folder, std::string_view name);

// The names (without folder) of the files of `folder` that match `pattern` ("*.pln": '*' any
// run of characters, '?' any one character, letter case ignored), in ascending order of name
// with letter case ignored. Empty when the folder does not exist or cannot be listed.
std::vector<std::string> list_files(const std::filesystem::path& folder, std::string_view pattern);

// The folder that holds the running program (from its real executable path).
std::filesystem::path program_folder();

// True when `name` is a plain file name: no folder parts, no "..", no drive, not empty.
bool is_plain_file_name(std::string_view name);

// What a write may do with a target that is not a regular file.
enum class WriteTarget {
  // A program's own file (settings, plans, data tables): anything but a regular file (a folder,
  // a device, a FIFO) is refused with its kind.
  regular_only,
  // A file the user names for a tool's output (a picture, a table): a character device or a
  // FIFO that a program reads takes the bytes as they are written, as a shell's redirection
  // gives them (/dev/stdout, /dev/null, a pipe); a folder or a block device is refused.
  or_device,
};

// How a write went: empty when written, else what went wrong in the system's words ("cannot be
// written (No space left on device)", "is a folder").
struct FileWrite {
  std::string error;
  bool ok() const { return error.empty(); }
};

// Writes `bytes` to `path`. A symbolic link is followed to what it names and stays a link; a
// regular file (or none) is written through a temporary file in its folder and a rename, so
// that a reader never sees half a file and a failed write leaves the old one. Nothing that is
// not a regular file is ever renamed over. A write into a device or FIFO that cannot go on
// stops when an ending signal (platform/sys/ending_signals.h) is pending.
FileWrite write_file(const std::filesystem::path& path, std::string_view bytes,
                     WriteTarget target = WriteTarget::regular_only);

// Appends `bytes` to the end of `path`, creating the file when it is missing. False when the
// file cannot be opened or written.
bool append_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace platform
