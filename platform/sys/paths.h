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

// Writes `bytes` to `path` through a temporary file in the same folder and a rename, so a
// reader never sees half a file. Returns false (and leaves the old file) on any failure.
bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// Appends `bytes` to the end of `path`, creating the file when it is missing. False when the
// file cannot be opened or written.
bool append_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace platform
