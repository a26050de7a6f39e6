#pragma once
// Private-profile (INI) files as Windows reads and writes them: sections and keys match
// ignoring letter case, values are trimmed, a write changes one key and keeps every other
// line, comment and order. Nothing is cached: every call reads the file anew.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <unordered_map>

namespace platform {

// The value of a key, trimmed (surrounding double quotes removed), cut to `max_chars`;
// nullopt when the file, section or key is missing.
std::optional<std::string> read_profile_value(const std::string& section, const std::string& key,
                                              const std::filesystem::path& file, std::size_t max_chars = 255);

// GetPrivateProfileString: the value, or `fallback` when missing.
std::string get_private_profile_string(const std::string& section, const std::string& key,
                                       const std::string& fallback, const std::filesystem::path& file,
                                       std::size_t max_chars = 255);

// GetPrivateProfileInt: the leading signed whole number of the value (0 when the value does
// not begin with one), `fallback` when the key is missing. A number beyond the 32-bit range
// reads as the nearest 32-bit value.
long get_private_profile_int(const std::string& section, const std::string& key, long fallback,
                             const std::filesystem::path& file);

// WritePrivateProfileString: creates the file and section as needed, replaces the key's
// line or adds it at the end of its section. Returns false, writing nothing, when the file
// cannot be written or the entry cannot be stored on one line (a line break anywhere, a ']' in
// the section, a key with '=' or surrounding blanks, or one that would read as a comment).
bool write_private_profile_string(const std::string& section, const std::string& key, const std::string& value,
                                  const std::filesystem::path& file);
// The same for several keys of one section, in order, with one read and one write of the file;
// nothing is written when any entry cannot be stored.
bool write_private_profile_strings(const std::string& section,
                                   std::span<const std::pair<std::string, std::string>> entries,
                                   const std::filesystem::path& file);

// A profile file read once, for a start that reads many keys of it (every option, a load per
// station): each look-up answers as the functions above answer on the file as it was read.
class ProfileSnapshot {
 public:
  explicit ProfileSnapshot(const std::filesystem::path& file);

  // Whether the file could be read (a missing file, a folder or an unreadable one: false).
  bool loaded() const { return loaded_; }
  // Why a file that is there could not be read ("is not a regular file (a FIFO)"); empty when
  // it was read or is not there at all.
  const std::string& fault() const { return fault_; }
  std::optional<std::string> value(const std::string& section, const std::string& key, std::size_t max_chars = 255) const;
  std::string get_string(const std::string& section, const std::string& key, const std::string& fallback,
                         std::size_t max_chars = 255) const;
  long get_int(const std::string& section, const std::string& key, long fallback) const;

 private:
  bool loaded_ = false;
  std::string fault_;
  std::unordered_map<std::string, std::string> values_;  // by section and key, in lower case
};

// Whether a value read as a whole number begins with one (an optional sign, then a digit).
bool profile_value_is_number(std::string_view value);

}  // namespace platform
