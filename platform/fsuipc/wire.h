#pragma once
// The exchange between a client and the server that keeps the offset space: framed messages
// over a Unix stream socket, native little-endian. Internal to platform/fsuipc.
//
//   client -> server  Hello  {protocol, requested simulator}
//   server -> client  Welcome {result, simulator version}
//   client -> server  Batch   {op, offset, size[, size bytes for a write]}...
//   server -> client  Reply   {result, the bytes of every read in request order}
//
// A batch is carried out whole or not at all: one bad request rejects all of it.

#include <sys/socket.h>
#include <sys/un.h>

#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::fsuipc::wire {

static_assert(std::endian::native == std::endian::little);

inline constexpr std::uint32_t kProtocol = 1;

enum class Kind : std::uint32_t { Hello = 1, Welcome = 2, Batch = 3, Reply = 4 };
enum class Op : std::uint8_t { Read = 1, Write = 2 };

#pragma pack(push, 1)
struct FrameHeader {
  std::uint32_t kind;
  std::uint32_t length;  // bytes of body that follow
};
struct OpHeader {
  std::uint8_t op;
  std::uint32_t offset;
  std::uint32_t size;
};
struct HelloBody {
  std::uint32_t protocol;
  std::uint32_t requested_simulator;
};
struct WelcomeBody {
  std::uint32_t result;
  std::uint32_t simulator_version;
};
#pragma pack(pop)
static_assert(sizeof(FrameHeader) == 8);
static_assert(sizeof(OpHeader) == 9);

// What one exchange may carry: the encoded requests, and the bytes all its reads return.
inline constexpr std::size_t kMaxBatchBytes = 0x20000;
inline constexpr std::size_t kMaxReadBytes = 0x20000;
inline constexpr std::size_t kMaxFrameBody = kMaxBatchBytes + 64;

// The abstract-namespace socket address of an endpoint name; false when the name is empty or
// too long for a socket address.
bool make_address(std::string_view endpoint, sockaddr_un& address, socklen_t& length);

// Sends a whole frame; false when the socket broke or stayed blocked past its send timeout.
bool send_frame(int fd, Kind kind, std::span<const std::uint8_t> body);

enum class Received { Ok, Timeout, Closed, Error };

// Receives exactly `size` bytes, waiting until `deadline`.
Received receive_exact(int fd, void* destination, std::size_t size,
                       std::chrono::steady_clock::time_point deadline);

}  // namespace platform::fsuipc::wire
