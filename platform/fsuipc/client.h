#pragma once
// The client of the simulator's inter-process interface, as the programs use it: open a link
// to the simulator, queue reads and writes of its offsets, carry them out together with
// process(), close. One link per Client; a Client is used from one thread.
//
//   Result result;
//   client.close();
//   if (client.open(kAnySimulator, result)) {
//     std::int16_t pause = 1;
//     client.write(0x0264, sizeof pause, &pause, result);
//     client.process(result);
//   }
//
// A Client reaches the simulator in another process through the session's endpoint (see
// server.h), or an offset space in the same process directly (the gauge module inside simhost).

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fsuipc/offset_space.h"
#include "platform/fsuipc/result.h"

namespace platform::fsuipc {

class Client {
 public:
  // The simulator serving `endpoint` (a session's: session_endpoint(session)).
  explicit Client(std::string endpoint);
  // An offset space in this process, reached without a socket. It must outlive the Client.
  explicit Client(OffsetSpace& in_process);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Opens the link and checks the simulator's version: `requested_simulator` is
  // kAnySimulator or the one version wanted. Opening an open link fails (AlreadyOpen), so
  // callers close first. True when the link is open.
  bool open(std::uint32_t requested_simulator, Result& result);

  // Closes the link and drops pending requests; closing a closed link does nothing.
  void close();

  // Clears the link's whole state: closed, nothing pending, no version.
  void reset();

  // Queues a read of `size` bytes at `offset` into `destination`, which must stay valid until
  // process(); it is filled only when process() succeeds. True when queued.
  bool read(std::uint32_t offset, std::uint32_t size, void* destination, Result& result);

  // Queues a write of `size` bytes from `source` (copied now) to `offset`. True when queued.
  bool write(std::uint32_t offset, std::uint32_t size, const void* source, Result& result);

  // Sends the pending requests and waits for the simulator's answer. True when all were
  // carried out. The pending requests are dropped either way, so a failed exchange is never
  // repeated by the next one. When the link itself broke (no answer, connection lost) the
  // link is closed and must be opened again.
  bool process(Result& result);

  bool is_open() const;
  // The version the simulator reported on open; 0 while closed.
  std::uint32_t simulator_version() const { return simulator_version_; }

  // How long process() and open() wait for the simulator's answer (default 5 s).
  void set_timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

  // The transport under the link: a socket or a direct call. Internal.
  class Transport;

 private:
  struct PendingRead {
    void* destination;
    std::uint32_t size;
  };

  bool queue(std::uint8_t op, std::uint32_t offset, std::uint32_t size, const void* source, void* destination,
             Result& result);
  void drop_pending();

  std::unique_ptr<Transport> transport_;
  std::uint32_t simulator_version_ = 0;
  std::vector<std::uint8_t> batch_;  // encoded requests waiting for process()
  std::vector<PendingRead> reads_;
  std::size_t read_bytes_ = 0;
  std::chrono::milliseconds timeout_{5000};
};

}  // namespace platform::fsuipc
