#pragma once
// The simulator's side of the interface: a space of 64 KiB of offsets that clients read and
// write in batches. It records what clients wrote and calls the host's hook for each write,
// so the host (simhost) can react, e.g. pause when the pause offset is set.
//
// Thread-safe: a server thread and in-process clients may carry out batches at once; each
// batch is applied whole under one lock.

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "platform/fsuipc/result.h"

namespace platform::fsuipc {

// Simulator versions a client may ask for on open; 0 accepts any.
inline constexpr std::uint32_t kAnySimulator = 0;
inline constexpr std::uint32_t kSimulator2002 = 2002;
inline constexpr std::uint32_t kSimulator2004 = 2004;

// One write a client made: where, and the bytes.
struct WriteRecord {
  std::uint32_t offset = 0;
  std::vector<std::uint8_t> bytes;
  bool operator==(const WriteRecord&) const = default;
};

class OffsetSpace {
 public:
  static constexpr std::uint32_t kSize = 0x10000;
  // The newest writes kept in the record; older ones are dropped first.
  static constexpr std::size_t kWriteLogCapacity = 4096;

  explicit OffsetSpace(std::uint32_t simulator_version = kSimulator2004);
  OffsetSpace(const OffsetSpace&) = delete;
  OffsetSpace& operator=(const OffsetSpace&) = delete;

  std::uint32_t simulator_version() const { return simulator_version_; }

  // The answer to a client's open: Ok and this simulator's version, or WrongVersion.
  Result greet(std::uint32_t requested_simulator, std::uint32_t& version) const;

  // Carries out one encoded batch (see wire.h) for a client: every request is checked
  // first, and one bad request rejects the whole batch (Rejected, nothing changed). The bytes
  // of the reads are appended to `read_data` in request order. The hook then sees each write.
  Result execute(std::span<const std::uint8_t> batch, std::vector<std::uint8_t>& read_data);

  // The host's own access: neither recorded nor passed to the hook. False (and nothing done)
  // when the range leaves the space.
  bool read(std::uint32_t offset, std::span<std::uint8_t> destination) const;
  bool write(std::uint32_t offset, std::span<const std::uint8_t> source);

  template <class T>
  T get(std::uint32_t offset) const {
    T value{};
    std::uint8_t raw[sizeof(T)] = {};
    if (read(offset, raw)) std::memcpy(&value, raw, sizeof(T));
    return value;
  }
  template <class T>
  bool set(std::uint32_t offset, const T& value) {
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    return write(offset, raw);
  }

  // What clients wrote, oldest first.
  std::vector<WriteRecord> writes() const;
  void clear_writes();

  // Called once for each client write, in order, after its batch was applied and the space
  // unlocked, on the thread that carried out the batch. May use this space.
  void on_write(std::function<void(const WriteRecord&)> hook);

 private:
  static bool in_range(std::uint32_t offset, std::size_t size);

  const std::uint32_t simulator_version_;
  mutable std::mutex mutex_;
  std::vector<std::uint8_t> memory_;
  std::deque<WriteRecord> log_;
  std::function<void(const WriteRecord&)> hook_;
};

}  // namespace platform::fsuipc
