#include "platform/sys/paths.h"

#include <cerrno>
#include <fstream>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "runtime/strings.h"

namespace platform {

namespace fs = std::filesystem;

fs::path find_entry_nocase(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  const fs::path exact = folder / std::string(name);
  if (fs::exists(exact, ec)) return exact;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (runtime::iequals(entry, name)) return folder / entry;
  }
  return {};
}

fs::path resolve_path(const fs::path& folder, std::string_view windows_path) {
  std::string p(windows_path);
  for (char& c : p)
    if (c == '\\') c = '/';
  fs::path current = folder;
  // "C:\Sim\" names the same folder as "C:\Sim": a trailing separator must not count as a step.
  while (!current.has_filename() && current.has_relative_path()) current = current.parent_path();
  if (p.size() >= 2 && p[1] == ':') p = p.substr(2);  // drive letters name nothing here
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= p.size()) {
    const std::size_t end = p.find('/', start);
    const std::string part = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) parts.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  bool exists_so_far = true;
  for (const auto& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      current = current.has_parent_path() && current.filename() != ".." ? current.parent_path() : current / "..";
      continue;
    }
    if (exists_so_far) {
      const fs::path found = find_entry_nocase(current, part);
      if (!found.empty()) {
        current = found;
        continue;
      }
      exists_so_far = false;
    }
    current /= part;
  }
  return current;
}

fs::path program_folder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path();
  return exe.parent_path();
}

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  return name.find("..") == std::string_view::npos;
}

bool write_file_atomically(const fs::path& path, std::string_view bytes) {
  const fs::path temp = path.parent_path() / (path.filename().string() + ".tmp" + std::to_string(::getpid()));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace platform
