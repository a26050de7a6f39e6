/*
 * Queues reads and writes of an offset space as one encoded batch and exchanges it for one reply,
 * over a Unix socket or directly with an OffsetSpace in the same process. Client keeps the batch
 * and the read destinations, while a Transport carries the bytes, so the queueing rules are the
 * same for both. A link must be open before anything is queued, and process fills the callers'
 * destinations only after a reply of the right length. The socket link closes itself when an
 * exchange breaks, so Client asks the transport whether it is open and keeps no flag of its own.
 */
#include "platform/fsuipc/client.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fsuipc/server.h"
#include "platform/fsuipc/wire.h"

namespace platform::fsuipc {

// The link behind a Client. connect expects a link that is down, which Client::open checks first.
// After a failed exchange, connected() tells whether the link survived: a refused batch leaves it
// up.
class Client::Transport {
 public:
  virtual ~Transport() = default;
  virtual Result connect(std::uint32_t requested_simulator, std::uint32_t& version,
                         std::chrono::milliseconds timeout) = 0;
  // Carries out an encoded batch; on Ok `read_data` holds the bytes of every read.
  virtual Result exchange(const std::vector<std::uint8_t>& batch, std::vector<std::uint8_t>& read_data,
                          std::chrono::milliseconds timeout) = 0;
  virtual void disconnect() = 0;
  virtual bool connected() const = 0;
};

namespace {

// The simulator in another process, over the session's socket.
class SocketTransport final : public Client::Transport {
 public:
  explicit SocketTransport(std::string endpoint) : endpoint_(std::move(endpoint)) {}
  ~SocketTransport() override { disconnect(); }

  Result connect(std::uint32_t requested_simulator, std::uint32_t& version,
                 std::chrono::milliseconds timeout) override {
    sockaddr_un address;
    socklen_t length = 0;
    if (!wire::make_address(endpoint_, address, length)) return Result::ConnectFailed;
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return Result::ConnectFailed;
    // The timeout is split into whole seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
    const timeval send_timeout{static_cast<time_t>(timeout.count() / 1000),
                               static_cast<suseconds_t>((timeout.count() % 1000) * 1000)};
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &send_timeout, sizeof send_timeout);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
      // errno is read before disconnect, whose close may change it. A refused connection or a
      // missing socket file means that no simulator is listening.
      const bool nobody = errno == ECONNREFUSED || errno == ENOENT;
      disconnect();
      return nobody ? Result::NoSimulator : Result::ConnectFailed;
    }
    const wire::HelloBody hello{wire::kProtocol, requested_simulator};
    if (!wire::send_frame(fd_, wire::Kind::Hello, {reinterpret_cast<const std::uint8_t*>(&hello), sizeof hello})) {
      disconnect();
      return Result::SendFailed;
    }
    std::vector<std::uint8_t> body;
    const Result received = receive(wire::Kind::Welcome, body, timeout);
    // receive has already closed the link when it fails.
    if (received != Result::Ok) return received;
    if (body.size() != sizeof(wire::WelcomeBody)) return broken(Result::BadReply);
    wire::WelcomeBody welcome;
    std::memcpy(&welcome, body.data(), sizeof welcome);
    version = welcome.simulator_version;
    // The server can answer the greeting with a refusal; closing then lets open be tried again.
    const auto result = static_cast<Result>(welcome.result);
    if (result != Result::Ok) disconnect();
    return result;
  }

  Result exchange(const std::vector<std::uint8_t>& batch, std::vector<std::uint8_t>& read_data,
                  std::chrono::milliseconds timeout) override {
    if (fd_ < 0) return Result::NotOpen;
    if (!wire::send_frame(fd_, wire::Kind::Batch, batch)) return broken(Result::SendFailed);
    std::vector<std::uint8_t> body;
    const Result received = receive(wire::Kind::Reply, body, timeout);
    if (received != Result::Ok) return received;
    std::uint32_t code = 0;
    if (body.size() < sizeof code) return broken(Result::BadReply);
    std::memcpy(&code, body.data(), sizeof code);
    // The reply body is a four-byte result code followed by the read bytes in queue order: a
    // 10-byte body carries 6 bytes of data.
    read_data.assign(body.begin() + sizeof code, body.end());
    // A code other than Ok is the server's answer to this batch, received in full, so the link
    // stays open.
    return static_cast<Result>(code);
  }

  void disconnect() override {
    if (fd_ >= 0) ::close(fd_);
    // The -1 makes a second call harmless, as when the destructor follows an earlier disconnect.
    fd_ = -1;
  }

  bool connected() const override { return fd_ >= 0; }

 private:
  // A link whose exchange went wrong cannot be trusted to be in step any more: close it.
  Result broken(Result result) {
    disconnect();
    return result;
  }

  // Reads one frame of the expected kind into body and closes the link on any failure. One
  // deadline covers header and body together, so a slow header leaves less time for the body.
  Result receive(wire::Kind expected, std::vector<std::uint8_t>& body, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    wire::FrameHeader header;
    auto status = wire::receive_exact(fd_, &header, sizeof header, deadline);
    if (status == wire::Received::Ok) {
      // The length is checked before the resize, so a corrupt header cannot ask for a huge buffer.
      if (header.kind != static_cast<std::uint32_t>(expected) || header.length > wire::kMaxFrameBody)
        return broken(Result::BadReply);
      body.resize(header.length);
      status = wire::receive_exact(fd_, body.data(), body.size(), deadline);
    }
    switch (status) {
      case wire::Received::Ok: return Result::Ok;
      case wire::Received::Timeout: return broken(Result::Timeout);
      case wire::Received::Closed:
      case wire::Received::Error: break;
    }
    return broken(Result::ReceiveFailed);
  }

  std::string endpoint_;
  int fd_ = -1;
};

// An offset space in this process.
class DirectTransport final : public Client::Transport {
 public:
  explicit DirectTransport(OffsetSpace& space) : space_(space) {}

  // The call runs in this process, so the timeout is ignored here and in exchange.
  Result connect(std::uint32_t requested_simulator, std::uint32_t& version, std::chrono::milliseconds) override {
    const Result result = space_.greet(requested_simulator, version);
    connected_ = result == Result::Ok;
    return result;
  }

  Result exchange(const std::vector<std::uint8_t>& batch, std::vector<std::uint8_t>& read_data,
                  std::chrono::milliseconds) override {
    if (!connected_) return Result::NotOpen;
    return space_.execute(batch, read_data);
  }

  void disconnect() override { connected_ = false; }
  bool connected() const override { return connected_; }

 private:
  OffsetSpace& space_;
  bool connected_ = false;
};

}  // namespace

Client::Client(std::string endpoint) : transport_(std::make_unique<SocketTransport>(std::move(endpoint))) {}

Client::Client(OffsetSpace& in_process) : transport_(std::make_unique<DirectTransport>(in_process)) {}

// Defaulted here, where Transport is a complete type, because the owned transport is deleted
// through it.
Client::~Client() = default;

bool Client::is_open() const { return transport_->connected(); }

bool Client::open(std::uint32_t requested_simulator, Result& result) {
  if (is_open()) {
    result = Result::AlreadyOpen;
    return false;
  }
  // A batch left over from a link that broke must not be sent on the new one.
  drop_pending();
  std::uint32_t version = 0;
  result = transport_->connect(requested_simulator, version, timeout_);
  // A refused greeting may still have filled in a version; it is not kept.
  simulator_version_ = result == Result::Ok ? version : 0;
  return result == Result::Ok;
}

void Client::close() {
  transport_->disconnect();
  simulator_version_ = 0;
  drop_pending();
}

// Unlike close, also asks the two queues to give back their memory.
void Client::reset() {
  close();
  batch_.shrink_to_fit();
  reads_.shrink_to_fit();
}

void Client::drop_pending() {
  batch_.clear();
  reads_.clear();
  read_bytes_ = 0;
}

// Checks one request and appends it to the batch. A write's bytes are copied now, so its source
// may go away afterwards; a read's destination must stay valid until process. A request that fails
// a check leaves the queue as it was.
bool Client::queue(std::uint8_t op, std::uint32_t offset, std::uint32_t size, const void* source,
                   void* destination, Result& result) {
  if (!is_open()) {
    result = Result::NotOpen;
    return false;
  }
  const bool is_write = op == static_cast<std::uint8_t>(wire::Op::Write);
  // The sum is taken in 64 bits: offset 0xFFFFFFFF with size 2 would wrap to 1 in 32 bits and
  // pass.
  if ((is_write ? source : destination) == nullptr || size == 0 || static_cast<std::uint64_t>(offset) + size > OffsetSpace::kSize) {
    result = Result::BadRequest;
    return false;
  }
  // A read adds only its header to the batch, and its size counts against the reply's limit
  // instead. A 4-byte write adds the header and 4 bytes.
  const std::size_t encoded = sizeof(wire::OpHeader) + (is_write ? size : 0);
  if (batch_.size() + encoded > wire::kMaxBatchBytes || (!is_write && read_bytes_ + size > wire::kMaxReadBytes)) {
    result = Result::BatchFull;
    return false;
  }
  const wire::OpHeader header{op, offset, size};
  const auto* h = reinterpret_cast<const std::uint8_t*>(&header);
  batch_.insert(batch_.end(), h, h + sizeof header);
  if (is_write) {
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    batch_.insert(batch_.end(), bytes, bytes + size);
  } else {
    reads_.push_back({destination, size});
    read_bytes_ += size;
  }
  result = Result::Ok;
  return true;
}

bool Client::read(std::uint32_t offset, std::uint32_t size, void* destination, Result& result) {
  return queue(static_cast<std::uint8_t>(wire::Op::Read), offset, size, nullptr, destination, result);
}

bool Client::write(std::uint32_t offset, std::uint32_t size, const void* source, Result& result) {
  return queue(static_cast<std::uint8_t>(wire::Op::Write), offset, size, source, nullptr, result);
}

// Sends what is queued and hands out the answers. The queue is empty afterwards whether this
// succeeds or fails, so a failed batch has to be queued again by the caller.
bool Client::process(Result& result) {
  if (!is_open()) {
    drop_pending();
    result = Result::NotOpen;
    return false;
  }
  if (batch_.empty()) {
    result = Result::Ok;
    return true;
  }
  std::vector<std::uint8_t> read_data;
  // Both queues are moved out first; drop_pending then puts the moved-from vectors and the byte
  // count back to a known empty state.
  const std::vector<std::uint8_t> batch = std::move(batch_);
  const std::vector<PendingRead> reads = std::move(reads_);
  drop_pending();
  result = transport_->exchange(batch, read_data, timeout_);
  // The transport may have closed itself during the exchange; the version goes with the link.
  if (!is_open()) simulator_version_ = 0;
  if (result != Result::Ok) return false;
  std::size_t expected = 0;
  for (const PendingRead& r : reads) expected += r.size;
  if (read_data.size() != expected) {
    // The answer does not fit the questions: the link is out of step.
    transport_->disconnect();
    simulator_version_ = 0;
    result = Result::BadReply;
    return false;
  }
  std::size_t at = 0;
  // Replies lie end to end in the order of queueing: after reads of 2 and 4 bytes, the first takes
  // bytes 0 to 1 and the second 2 to 5.
  for (const PendingRead& r : reads) {
    std::memcpy(r.destination, read_data.data() + at, r.size);
    at += r.size;
  }
  return true;
}

}  // namespace platform::fsuipc
