/*
 * Builds abstract socket addresses and moves bytes over stream sockets, where one call may pass
 * only part of what was asked. Sending and receiving therefore loop until the whole count is
 * through; receiving is bounded by a deadline, sending by the timeout set on the socket.
 */
#include "platform/fsuipc/wire.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform::fsuipc::wire {

bool make_address(std::string_view endpoint, sockaddr_un& address, socklen_t& length) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // Abstract namespace: a leading zero byte, then the name. Nothing appears in the file
  // system and the name vanishes with the last socket, so a crash leaves nothing behind.
  if (endpoint.empty() || endpoint.size() + 1 > sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + 1, endpoint.data(), endpoint.size());
  // Trailing zeros would count as part of an abstract name, so the length ends at the last
  // character.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + endpoint.size());
  return true;
}

namespace {

bool send_all(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // Without MSG_NOSIGNAL, a peer that has gone would raise SIGPIPE, which by default ends the
    // process.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;  // broken, or blocked past the socket's send timeout
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool send_frame(int fd, Kind kind, std::span<const std::uint8_t> body) {
  if (body.size() > kMaxFrameBody) return false;
  // Header and body share one buffer, so they go out together.
  std::vector<std::uint8_t> frame(sizeof(FrameHeader) + body.size());
  const FrameHeader header{static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(body.size())};
  std::memcpy(frame.data(), &header, sizeof header);
  if (!body.empty()) std::memcpy(frame.data() + sizeof header, body.data(), body.size());
  return send_all(fd, frame.data(), frame.size());
}

Received receive_exact(int fd, void* destination, std::size_t size,
                       std::chrono::steady_clock::time_point deadline) {
  auto* out = static_cast<std::uint8_t*>(destination);
  while (size > 0) {
    // Worked out anew each round, so bytes trickling in do not extend the wait. Less than a whole
    // millisecond left counts as a timeout.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Received::Timeout;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return Received::Error;
    }
    if (ready == 0) return Received::Timeout;
    const ssize_t n = ::recv(fd, out, size, 0);
    // Also returned when the peer closes partway, with the destination partly filled.
    if (n == 0) return Received::Closed;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return Received::Error;
    }
    out += n;
    size -= static_cast<std::size_t>(n);
  }
  return Received::Ok;
}

}  // namespace platform::fsuipc::wire
