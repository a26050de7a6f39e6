#pragma once
// For the FSUIPC fuzz harnesses: one server of the harness process's own session, serving on a
// thread of its own as simhost serves, and a raw connection to it that sends bytes as they are
// and takes back what the server answers until it closes the connection.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/fsuipc/client.h"
#include "platform/fsuipc/offset_space.h"
#include "platform/fsuipc/server.h"
#include "platform/fsuipc/wire.h"

namespace platform::fsuipc::testing {

class FuzzServer {
 public:
  FuzzServer() : server_(space_, session_endpoint("fuzz-" + std::to_string(::getpid()))) { server_.start(); }
  const std::string& endpoint() const { return server_.endpoint(); }

  // Sends `bytes` on a new connection, ends the sending side, and gathers what the server
  // sends back until it closes (at most a few seconds: a server that never closes is a fault).
  std::vector<std::uint8_t> exchange(std::span<const std::uint8_t> bytes) const {
    std::vector<std::uint8_t> answer;
    sockaddr_un address{};
    socklen_t length = 0;
    if (!wire::make_address(endpoint(), address, length)) return answer;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
      for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      ::shutdown(fd, SHUT_WR);
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (std::chrono::steady_clock::now() >= until || ::poll(&ready, 1, 100) < 0) break;
        std::uint8_t chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n == 0) break;
        if (n > 0) answer.insert(answer.end(), chunk, chunk + n);
      }
    }
    ::close(fd);
    return answer;
  }

  // Whether the server still serves a real client: opens a link and reads one word.
  bool still_serves() const {
    Client client(endpoint());
    Result result{};
    std::uint32_t word = 0;
    return client.open(kAnySimulator, result) && client.read(0x3304, sizeof word, &word, result) && client.process(result);
  }

 private:
  OffsetSpace space_;
  Server server_;
};

// The run's server, started at the first call.
inline FuzzServer& fuzz_server() {
  static FuzzServer server;
  return server;
}

// A frame as the wire carries it: its header, then its body.
inline void append_frame(std::vector<std::uint8_t>& out, wire::Kind kind, std::span<const std::uint8_t> body) {
  const wire::FrameHeader header{static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(body.size())};
  const auto* h = reinterpret_cast<const std::uint8_t*>(&header);
  out.insert(out.end(), h, h + sizeof header);
  out.insert(out.end(), body.begin(), body.end());
}

}  // namespace platform::fsuipc::testing
