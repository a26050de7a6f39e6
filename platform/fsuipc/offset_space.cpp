/*
 * Holds the offset memory and carries out client batches on it in two passes. The first pass
 * decodes and checks the whole batch without the lock and without changing anything; the second
 * applies it under the lock, so other threads see all of it or nothing. Client writes are logged
 * and then handed to the hook once the lock is released. The host's read() and write() share the
 * memory and the lock but skip the log and the hook.
 */
#include "platform/fsuipc/offset_space.h"

#include "platform/fsuipc/wire.h"

namespace platform::fsuipc {

OffsetSpace::OffsetSpace(std::uint32_t simulator_version)
    : simulator_version_(simulator_version), memory_(kSize, 0) {}

// The version is filled in even when the answer is WrongVersion.
Result OffsetSpace::greet(std::uint32_t requested_simulator, std::uint32_t& version) const {
  version = simulator_version_;
  if (requested_simulator != kAnySimulator && requested_simulator != simulator_version_)
    return Result::WrongVersion;
  return Result::Ok;
}

// The sum is taken in 64 bits: 0xFFFFFFFF + 2 would wrap to 1 in 32 bits and pass. An empty range
// is refused too.
bool OffsetSpace::in_range(std::uint32_t offset, std::size_t size) {
  return size > 0 && static_cast<std::uint64_t>(offset) + size <= kSize;
}

namespace {

// The data pointer is valid only while the batch passed to execute() is.
struct Request {
  wire::Op op;
  std::uint32_t offset;
  std::uint32_t size;
  const std::uint8_t* data;  // the bytes of a write, inside the batch
};

}  // namespace

Result OffsetSpace::execute(std::span<const std::uint8_t> batch, std::vector<std::uint8_t>& read_data) {
  // Check every request before touching anything.
  std::vector<Request> requests;
  std::size_t read_total = 0;
  std::size_t at = 0;
  while (at < batch.size()) {
    if (batch.size() - at < sizeof(wire::OpHeader)) return Result::Rejected;
    wire::OpHeader header;
    // Copied out, because a header after a write of odd length may not be aligned.
    std::memcpy(&header, batch.data() + at, sizeof header);
    at += sizeof header;
    const auto op = static_cast<wire::Op>(header.op);
    if (op != wire::Op::Read && op != wire::Op::Write) return Result::Rejected;
    if (!in_range(header.offset, header.size)) return Result::Rejected;
    const std::uint8_t* data = nullptr;
    if (op == wire::Op::Write) {
      if (batch.size() - at < header.size) return Result::Rejected;
      data = batch.data() + at;
      at += header.size;
    } else {
      read_total += header.size;
      // Each size was limited by in_range() first, so the total cannot overflow before this check.
      if (read_total > wire::kMaxReadBytes) return Result::Rejected;
    }
    requests.push_back({op, header.offset, header.size, data});
  }

  std::vector<WriteRecord> written;
  std::function<void(const WriteRecord&)> hook;
  {
    std::lock_guard lock(mutex_);
    for (const Request& r : requests) {
      if (r.op == wire::Op::Read) {
        read_data.insert(read_data.end(), memory_.begin() + r.offset, memory_.begin() + r.offset + r.size);
      } else {
        std::memcpy(memory_.data() + r.offset, r.data, r.size);
        WriteRecord record{r.offset, std::vector<std::uint8_t>(r.data, r.data + r.size)};
        log_.push_back(record);
        if (log_.size() > kWriteLogCapacity) log_.pop_front();
        written.push_back(std::move(record));
      }
    }
    // The hook is copied so that it can run unlocked and may itself read, write or replace the
    // hook. Another batch may change the memory before it runs, which is why each record carries
    // its own bytes.
    hook = hook_;
  }
  if (hook)
    for (const WriteRecord& record : written) hook(record);
  return Result::Ok;
}

bool OffsetSpace::read(std::uint32_t offset, std::span<std::uint8_t> destination) const {
  if (!in_range(offset, destination.size())) return false;
  std::lock_guard lock(mutex_);
  std::memcpy(destination.data(), memory_.data() + offset, destination.size());
  return true;
}

bool OffsetSpace::write(std::uint32_t offset, std::span<const std::uint8_t> source) {
  if (!in_range(offset, source.size())) return false;
  std::lock_guard lock(mutex_);
  std::memcpy(memory_.data() + offset, source.data(), source.size());
  return true;
}

std::vector<WriteRecord> OffsetSpace::writes() const {
  std::lock_guard lock(mutex_);
  return {log_.begin(), log_.end()};
}

void OffsetSpace::clear_writes() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

void OffsetSpace::on_write(std::function<void(const WriteRecord&)> hook) {
  std::lock_guard lock(mutex_);
  hook_ = std::move(hook);
}

}  // namespace platform::fsuipc
