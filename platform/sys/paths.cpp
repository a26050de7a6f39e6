#include "platform/sys/paths.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/sys/ending_signals.h"
#include "runtime/file_read.h"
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

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Wildcard match ignoring letter case: '*' takes any run, '?' any one character.
bool matches(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0, star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

}  // namespace

std::vector<std::string> list_files(const fs::path& folder, std::string_view pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    std::string name = it->path().filename().string();
    if (matches(name, pattern)) names.push_back(std::move(name));
  }
  // Letter case ignored; names that differ only in case keep a fixed order.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = lowered(a), lb = lowered(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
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

namespace {

std::string system_says(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

// What a symbolic link at `path` names, link after link; `path` itself when it is no link (or
// does not exist). Empty with `error` set for a loop or a link that cannot be read.
fs::path followed(const fs::path& path, std::string& error) {
  fs::path file = path;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return file;
    if (links == 40) {
      error = "is a chain of symbolic links too long to follow";
      return {};
    }
    std::error_code ec;
    const fs::path target = fs::read_symlink(file, ec);
    if (ec) {
      error = "is a symbolic link that cannot be read (" + ec.message() + ")";
      return {};
    }
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
}

// Writes all of `bytes` to `fd`; waits while a FIFO's reader is behind, and stops when an ending
// signal is pending. Empty when written.
std::string write_all(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      if (ending_signal_pending()) return "was not written whole: an ending signal came while its reader waited";
      pollfd ready{fd, POLLOUT, 0};
      ::poll(&ready, 1, 100);
    } else if (n < 0 && errno != EINTR) {
      return system_says("cannot be written");
    } else if (n == 0) {
      errno = EIO;
      return system_says("cannot be written");
    }
  }
  return {};
}

// A regular file (or a new one) replaced through a temporary file beside it: the old file stays
// until the new one is whole. An existing file keeps its permissions.
std::string write_replacing(const fs::path& file, std::string_view bytes) {
  // Named by the process and a count of its writes, so that two threads never share one.
  static std::atomic<unsigned> writes{0};
  const fs::path temp = file.parent_path() / ("." + file.filename().string() + ".part-" + std::to_string(::getpid()) +
                                              "-" + std::to_string(writes++));
  ::unlink(temp.c_str());  // one left by an ended run of the same id
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return system_says("cannot be written");
  struct stat old {};
  if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  std::string error = write_all(fd, bytes);
  if (::close(fd) != 0 && error.empty()) error = system_says("cannot be written");
  if (error.empty() && ::rename(temp.c_str(), file.c_str()) != 0) error = system_says("cannot be replaced");
  if (!error.empty()) ::unlink(temp.c_str());
  return error;
}

// A character device or a FIFO written as it stands, without creating or truncating anything.
std::string write_into(const fs::path& file, std::string_view bytes, bool fifo) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Opening a FIFO without waiting fails when no program reads it: there is nobody to wait for.
    if (fifo && errno == ENXIO) return system_says("is a FIFO that no program reads");
    return system_says("cannot be opened for writing");
  }
  std::string error = write_all(fd, bytes);
  if (::close(fd) != 0 && error.empty()) error = system_says("cannot be written");
  return error;
}

}  // namespace

FileWrite write_file(const fs::path& path, std::string_view bytes, WriteTarget target) {
  FileWrite result;
  const fs::path file = followed(path, result.error);
  if (!result.ok()) return result;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    if (errno != ENOENT) result.error = system_says("cannot be examined");
    else result.error = write_replacing(file, bytes);
  } else if (S_ISREG(st.st_mode)) {
    result.error = write_replacing(file, bytes);
  } else if (S_ISDIR(st.st_mode)) {
    result.error = "is a folder";
  } else if (target == WriteTarget::or_device && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    result.error = write_into(file, bytes, S_ISFIFO(st.st_mode));
  } else {
    result.error = runtime::regular_file_fault(file);
  }
  if (!result.ok() && file != path) result.error += " (" + path.string() + " names " + file.string() + ")";
  return result;
}

bool append_file(const fs::path& path, std::string_view bytes) {
  // Opened without waiting and only a regular file: a FIFO by the name never blocks the caller.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return ok;
}

}  // namespace platform
