#include "platform/profile/profile.h"

#include <climits>
#include <vector>

#include "platform/sys/paths.h"
#include "runtime/file_read.h"
#include "runtime/strings.h"

namespace platform {
namespace {

std::string trim_ws(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return std::string(s.substr(b, e - b));
}

struct Lines {
  std::vector<std::string> lines;
  bool crlf = false;
  bool ends_with_newline = true;
  std::string bom;  // a UTF-8 byte-order mark in front of the first line, kept on writing
};

// Reads the file's lines; false with `fault` set (why not) for a file that is missing, not a
// regular file (a FIFO or a device is never opened to wait on) or larger than settings get.
bool load(const std::filesystem::path& file, Lines& out, std::string* fault = nullptr) {
  runtime::FileRead read = runtime::read_regular_file(file, runtime::kSettingsFileLimit);
  if (!read.ok()) {
    if (fault) *fault = std::move(read.error);
    return false;
  }
  std::string text = std::move(read.bytes);
  // Editors may put a byte-order mark in front; it must not hide the first section.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
    out.bom = text.substr(0, 3);
    text.erase(0, 3);
  }
  out.crlf = text.find("\r\n") != std::string::npos;
  out.ends_with_newline = text.empty() || text.back() == '\n';
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.lines.push_back(line);
    start = end + 1;
  }
  return true;
}

// The section name of a "[name]" line, or nullopt.
std::optional<std::string> section_of(const std::string& line) {
  const std::string t = trim_ws(line);
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  const auto close = t.find(']');
  if (close == std::string::npos) return std::nullopt;
  return trim_ws(std::string_view(t).substr(1, close - 1));
}

// Splits "key=value"; false for comments and lines without '='.
bool key_value(const std::string& line, std::string& key, std::string& value) {
  const std::string t = trim_ws(line);
  if (t.empty() || t[0] == ';' || t[0] == '#') return false;
  const auto eq = t.find('=');
  if (eq == std::string::npos) return false;
  key = trim_ws(std::string_view(t).substr(0, eq));
  value = trim_ws(std::string_view(t).substr(eq + 1));
  return !key.empty();
}

// A section, key and value that can be written without changing the file's other lines: no
// line breaks anywhere, no ']' in the section, a key that reads back as the same key.
bool writable_entry(const std::string& section, const std::string& key, const std::string& value) {
  for (const std::string* s : {&section, &key, &value})
    if (s->find_first_of("\r\n") != std::string::npos) return false;
  if (section.find(']') != std::string::npos) return false;
  const std::string k = trim_ws(key);
  return !k.empty() && k == key && key.find('=') == std::string::npos && key[0] != ';' && key[0] != '#' &&
         key[0] != '[';
}

}  // namespace

namespace {

// A value as the reader gives it: surrounding quotes removed, cut to `max_chars`.
std::string as_read(std::string v, std::size_t max_chars) {
  if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
    v = v.substr(1, v.size() - 2);
  if (v.size() > max_chars) v.resize(max_chars);
  return v;
}

std::string cut(std::string text, std::size_t max_chars) {
  if (text.size() > max_chars) text.resize(max_chars);
  return text;
}

// The leading signed whole number of a value, 0 without one, beyond 32 bits the nearest end.
long leading_int(const std::string& v) {
  std::size_t i = 0;
  bool negative = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
  long long n = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
    n = n * 10 + (v[i] - '0');
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) n = -n;
  if (n > INT_MAX) n = INT_MAX;
  return static_cast<long>(n);
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string snapshot_key(const std::string& section, const std::string& key) { return lower(section) + '\n' + lower(key); }

}  // namespace

std::optional<std::string> read_profile_value(const std::string& section, const std::string& key,
                                              const std::filesystem::path& file, std::size_t max_chars) {
  Lines f;
  if (!load(file, f)) return std::nullopt;
  bool in_section = false;
  for (const auto& line : f.lines) {
    if (auto s = section_of(line)) {
      in_section = runtime::iequals(*s, section);
      continue;
    }
    std::string k, v;
    if (in_section && key_value(line, k, v) && runtime::iequals(k, key)) return as_read(std::move(v), max_chars);
  }
  return std::nullopt;
}

std::string get_private_profile_string(const std::string& section, const std::string& key, const std::string& fallback,
                                       const std::filesystem::path& file, std::size_t max_chars) {
  auto v = read_profile_value(section, key, file, max_chars);
  return v ? *v : cut(fallback, max_chars);
}

long get_private_profile_int(const std::string& section, const std::string& key, long fallback,
                             const std::filesystem::path& file) {
  const auto v = read_profile_value(section, key, file, 4096);
  return v ? leading_int(*v) : fallback;
}

ProfileSnapshot::ProfileSnapshot(const std::filesystem::path& file) {
  Lines f;
  if (!load(file, f, &fault_)) {
    std::error_code ec;
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) fault_.clear();
    return;
  }
  loaded_ = true;
  std::optional<std::string> section;  // keys before the first section belong to none
  for (const auto& line : f.lines) {
    if (auto s = section_of(line)) {
      section = *s;
      continue;
    }
    std::string k, v;
    if (section && key_value(line, k, v)) values_.try_emplace(snapshot_key(*section, k), std::move(v));  // the first one counts
  }
}

std::optional<std::string> ProfileSnapshot::value(const std::string& section, const std::string& key,
                                                  std::size_t max_chars) const {
  const auto it = values_.find(snapshot_key(section, key));
  if (it == values_.end()) return std::nullopt;
  return as_read(it->second, max_chars);
}

std::string ProfileSnapshot::get_string(const std::string& section, const std::string& key, const std::string& fallback,
                                        std::size_t max_chars) const {
  auto v = value(section, key, max_chars);
  return v ? *v : cut(fallback, max_chars);
}

long ProfileSnapshot::get_int(const std::string& section, const std::string& key, long fallback) const {
  const auto v = value(section, key, 4096);
  return v ? leading_int(*v) : fallback;
}

bool profile_value_is_number(std::string_view value) {
  std::size_t i = 0;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
  return i < value.size() && value[i] >= '0' && value[i] <= '9';
}

namespace {

// Puts `key=value` into the lines: over the key's line in the (first) section, else after the
// section's last key line, else in a new section at the end.
void place_entry(Lines& f, const std::string& section, const std::string& key, const std::string& value) {
  long section_line = -1, key_line = -1, last_in_section = -1;
  bool in_section = false;
  for (std::size_t i = 0; i < f.lines.size(); ++i) {
    if (auto s = section_of(f.lines[i])) {
      in_section = runtime::iequals(*s, section);
      if (in_section && section_line < 0) {
        section_line = static_cast<long>(i);
        last_in_section = static_cast<long>(i);
      } else if (in_section) {
        in_section = false;  // a repeated section header: the first one counts
      }
      continue;
    }
    if (!in_section) continue;
    std::string k, v;
    if (key_value(f.lines[i], k, v)) {
      last_in_section = static_cast<long>(i);
      if (key_line < 0 && runtime::iequals(k, key)) key_line = static_cast<long>(i);
    }
  }
  const std::string entry = key + "=" + value;
  if (key_line >= 0) {
    f.lines[static_cast<std::size_t>(key_line)] = entry;
  } else if (section_line >= 0) {
    f.lines.insert(f.lines.begin() + last_in_section + 1, entry);
  } else {
    f.lines.push_back("[" + section + "]");
    f.lines.push_back(entry);
  }
}

}  // namespace

bool write_private_profile_string(const std::string& section, const std::string& key, const std::string& value,
                                  const std::filesystem::path& file) {
  const std::pair<std::string, std::string> entry{key, value};
  return write_private_profile_strings(section, {&entry, 1}, file);
}

bool write_private_profile_strings(const std::string& section,
                                   std::span<const std::pair<std::string, std::string>> entries,
                                   const std::filesystem::path& file) {
  for (const auto& [key, value] : entries)
    if (!writable_entry(section, key, value)) return false;
  Lines f;
  // A missing file is made; one that is there but cannot be read (a device, a FIFO, one too
  // large) is left as it is rather than replaced by the few lines written here.
  std::error_code ec;
  if (!load(file, f) && std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found)
    return false;
  for (const auto& [key, value] : entries) place_entry(f, section, key, value);
  const std::string nl = f.crlf ? "\r\n" : "\n";
  std::string text = f.bom;
  for (const auto& line : f.lines) text += line + nl;
  return write_file(file, text).ok();
}

}  // namespace platform
