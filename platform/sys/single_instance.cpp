/*
 * Holds a per-session claim on a program by keeping a Unix socket bound to a name made from both;
 * the open descriptor is the claim, so it passes on by move and ends with release() or the
 * destructor.
 */
#include "platform/sys/single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>


namespace platform {

InstanceClaim::~InstanceClaim() { release(); }

InstanceClaim::InstanceClaim(InstanceClaim&& other) noexcept : fd_(other.fd_), another_copy_(other.another_copy_) {
  other.fd_ = -1;
}

InstanceClaim& InstanceClaim::operator=(InstanceClaim&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    another_copy_ = other.another_copy_;
    other.fd_ = -1;
  }
  return *this;
}

void InstanceClaim::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

InstanceClaim InstanceClaim::claim(std::string_view session, std::string_view program) {
  std::string name = "cockpit.";
  name += session;
  name += '.';
  name += program;
  name += ".instance";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Abstract name: a leading zero byte, then the name (cut to what the address holds).
  const std::size_t length = std::min(name.size(), sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, name.data(), length);
  InstanceClaim result;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return result;
  // The size ends at the name's last byte, as trailing zeros in an abstract address would count as
  // part of the name.
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
    // Only a name already in use means another copy; after other bind failures held() and
    // another_copy() are both false.
    result.another_copy_ = errno == EADDRINUSE;
    ::close(fd);
    return result;
  }
  result.fd_ = fd;
  return result;
}

}  // namespace platform
