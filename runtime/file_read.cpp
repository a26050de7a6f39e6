#include "runtime/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
// kind), or -1 with the fault set.
int open_regular(const std::filesystem::path& file, struct stat& st, FileRead& read) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    read.error = std::string("cannot be opened (") + std::strerror(errno) + ")";
    read.fault = ReadFault::cannot_open;
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    read.error = not_regular(st.st_mode);
    read.fault = ReadFault::not_regular;
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads up to `size` bytes from `fd` at `offset` into `read`; the file is closed.
void read_into(int fd, std::uint64_t offset, std::size_t size, FileRead& read) {
  read.bytes.resize(size);
  std::size_t have = 0;
  while (have < size) {
    const ssize_t n = ::pread(fd, read.bytes.data() + have, size - have, static_cast<off_t>(offset + have));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      read.error = std::string("cannot be read (") + std::strerror(errno) + ")";
      read.fault = ReadFault::cannot_read;
      read.bytes.clear();
      ::close(fd);
      return;
    }
    if (n == 0) break;  // shortened while read: what is there
    have += static_cast<std::size_t>(n);
  }
  read.bytes.resize(have);
  ::close(fd);
}

}  // namespace

std::string regular_file_fault(const std::filesystem::path& file) {
  // A FIFO is judged by its entry, never opened: opening one may wait for a writer.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::string("cannot be opened (") + std::strerror(errno) + ")";
  if (!S_ISREG(st.st_mode)) return not_regular(st.st_mode);
  return {};
}

FileRead read_regular_file_part(const std::filesystem::path& file, std::uint64_t offset, std::size_t length) {
  FileRead read;
  struct stat st {};
  const int fd = open_regular(file, st, read);
  if (fd < 0) return read;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  const std::uint64_t there = offset < size ? std::min<std::uint64_t>(size - offset, length) : 0;
  read_into(fd, offset, static_cast<std::size_t>(there), read);
  return read;
}

FileRead read_regular_file(const std::filesystem::path& file, std::size_t limit) {
  FileRead read;
  struct stat st {};
  const int fd = open_regular(file, st, read);
  if (fd < 0) return read;
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size > limit) {
    read.error = "is larger than " + std::to_string(limit) + " bytes";
    read.fault = ReadFault::too_large;
    ::close(fd);
    return read;
  }
  read_into(fd, 0, size, read);
  return read;
}

}  // namespace runtime
