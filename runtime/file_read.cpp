#include "runtime/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace runtime {

namespace {

std::string kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

std::string not_regular(mode_t mode) { return "is not a regular file (" + kind_of(mode) + ")"; }

// The file opened for reading without blocking (a FIFO opens at once and is then refused by its
// kind), or -1 with `error` set.
int open_regular(const std::filesystem::path& file, struct stat& st, std::string& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = std::string("cannot be opened (") + std::strerror(errno) + ")";
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = not_regular(st.st_mode);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string regular_file_fault(const std::filesystem::path& file) {
  // A FIFO is judged by its entry, never opened: opening one may wait for a writer.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::string("cannot be opened (") + std::strerror(errno) + ")";
  if (!S_ISREG(st.st_mode)) return not_regular(st.st_mode);
  return {};
}

FileRead read_regular_file(const std::filesystem::path& file, std::size_t limit) {
  FileRead read;
  struct stat st {};
  const int fd = open_regular(file, st, read.error);
  if (fd < 0) return read;
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size > limit) {
    read.error = "is larger than " + std::to_string(limit) + " bytes";
    ::close(fd);
    return read;
  }
  read.bytes.resize(size);
  std::size_t have = 0;
  while (have < size) {
    const ssize_t n = ::read(fd, read.bytes.data() + have, size - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      read.error = std::string("cannot be read (") + std::strerror(errno) + ")";
      read.bytes.clear();
      ::close(fd);
      return read;
    }
    if (n == 0) break;  // shortened while read: what is there
    have += static_cast<std::size_t>(n);
  }
  read.bytes.resize(have);
  ::close(fd);
  return read;
}

}  // namespace runtime
