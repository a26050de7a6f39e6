/*
 * Answers clients out of an offset space, one pass at a time. Each pass of serve() polls the
 * listener, the wake descriptor and the connections, gathers bytes into each client's buffer,
 * carries out the complete frames there, drops finished clients and then accepts new ones. No lock
 * guards the connection list, because only the serving thread changes it; other threads set an
 * atomic flag and write to the wake descriptor. A client has to be greeted with Ok before its
 * batches are taken.
 */
#include "platform/fsuipc/server.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/fsuipc/wire.h"

namespace platform::fsuipc {

std::string session_endpoint(std::string_view session) { return std::string(session) + "fsuipc"; }

bool session_served(std::string_view session) {
  sockaddr_un address;
  socklen_t length = 0;
  if (!wire::make_address(session_endpoint(session), address, length)) return false;
  const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  // The bind succeeds only while the name is free, and the close below then gives it up again.
  // Errors other than EADDRINUSE count as not served.
  const bool taken = ::bind(probe, reinterpret_cast<const sockaddr*>(&address), length) != 0 && errno == EADDRINUSE;
  ::close(probe);
  return taken;
}

// One client's socket and its bytes not yet handled. The destructor closes the socket, so erasing
// a connection from the list is enough to hang up.
struct Server::Connection {
  int fd = -1;
  bool greeted = false;
  bool ended = false;  // the client closed its side
  std::vector<std::uint8_t> input;
  ~Connection() {
    if (fd >= 0) ::close(fd);
  }
};

namespace {

// A client that stops reading its answers must not stall the server for long.
constexpr timeval kSendTimeout{2, 0};

// Reads errno, so callers set or restore it just before the call.
[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Adds a descriptor to an epoll set, to be told when it has something to read. A descriptor
// closed leaves the set by itself.
void add_to(int set, int fd) {
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.fd = fd;
  ::epoll_ctl(set, EPOLL_CTL_ADD, fd, &e);
}

}  // namespace

// The destructor does not run when a constructor throws, so each failure path closes the
// descriptors opened so far.
Server::Server(OffsetSpace& space, std::string endpoint) : space_(space), endpoint_(std::move(endpoint)) {
  sockaddr_un address;
  socklen_t length = 0;
  if (!wire::make_address(endpoint_, address, length)) {
    errno = ENAMETOOLONG;
    fail("fsuipc server: bad endpoint name");
  }
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener_ < 0) fail("fsuipc server: socket");
  if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(listener_, 16) != 0) {
    // close() may overwrite errno, which fail() reports.
    const int saved = errno;
    ::close(listener_);
    errno = saved;
    fail("fsuipc server: cannot listen on the endpoint");
  }
  wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake_fd_ < 0) {
    const int saved = errno;
    ::close(listener_);
    errno = saved;
    fail("fsuipc server: eventfd");
  }
  ready_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
  if (ready_fd_ < 0) {
    const int saved = errno;
    ::close(wake_fd_);
    ::close(listener_);
    errno = saved;
    fail("fsuipc server: epoll");
  }
  add_to(ready_fd_, listener_);
  add_to(ready_fd_, wake_fd_);
}

Server::~Server() {
  // The thread has to be joined first, since it still uses the connections and descriptors
  // released below.
  stop();
  close_all();
  ::close(ready_fd_);
  ::close(wake_fd_);
  ::close(listener_);
}

void Server::start() {
  if (thread_.joinable()) return;
  // Cleared so that the server can be started again after stop().
  stopping_ = false;
  thread_ = std::thread([this] {
    while (!stopping_) serve(std::chrono::milliseconds(1000));
  });
}

void Server::stop() {
  if (!thread_.joinable()) return;
  // The flag is set before the wake: the other way round, the thread could wake, still read false
  // and poll for up to another second.
  stopping_ = true;
  wake();
  thread_.join();
}

void Server::disconnect_clients() {
  // Only a request: the serving pass does the closing, as the list has no lock.
  drop_requested_ = true;
  wake();
}

void Server::wake() {
  const std::uint64_t one = 1;
  // The write is refused only when the counter is full, and then the descriptor is readable
  // anyway.
  [[maybe_unused]] const ssize_t n = ::write(wake_fd_, &one, sizeof one);
}

void Server::close_all() {
  connections_.clear();
  client_count_ = 0;
}

void Server::serve(std::chrono::milliseconds wait) {
  std::vector<pollfd> fds;
  fds.push_back({listener_, POLLIN, 0});
  fds.push_back({wake_fd_, POLLIN, 0});
  for (const auto& c : connections_) fds.push_back({c->fd, POLLIN, 0});

  const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(wait.count()));
  // Nothing arrived in time, or a signal interrupted the poll; the next call starts afresh.
  if (ready <= 0) return;

  if (fds[1].revents & POLLIN) {
    std::uint64_t count = 0;
    // Reading sets the counter back to 0, so several wakes are used up by one pass.
    [[maybe_unused]] const ssize_t n = ::read(wake_fd_, &count, sizeof count);
  }
  if (drop_requested_.exchange(false)) {
    close_all();
    return;
  }
  // Connections are only added after this pass, so fds[i + 2] belongs to connections_[i].
  std::vector<bool> keep(connections_.size(), true);
  for (std::size_t i = 0; i < connections_.size(); ++i) {
    if (fds[i + 2].revents == 0) continue;
    // What came before the client closed its side is answered first, then the connection goes.
    Connection& connection = *connections_[i];
    const bool open = receive_from(connection);
    // handle_frames() stands first so that it runs even when `open` is false.
    keep[i] = handle_frames(connection) && open && !connection.ended;
    // The write hook may have asked for this while a batch was carried out.
    if (drop_requested_.exchange(false)) {
      close_all();
      return;
    }
  }
  // Going backwards keeps the indexes still to be visited in step with `keep`.
  for (std::size_t i = connections_.size(); i-- > 0;)
    if (!keep[i]) connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(i));
  client_count_ = connections_.size();

  if (fds[0].revents & POLLIN) accept_clients();
}

void Server::accept_clients() {
  for (;;) {
    // The accepted socket stays blocking: reads ask for MSG_DONTWAIT themselves, while sends may
    // block up to the timeout set below.
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;  // nothing more waiting (or a transient failure: the next poll retries)
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &kSendTimeout, sizeof kSendTimeout);
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    add_to(ready_fd_, fd);
    connections_.push_back(std::move(connection));
  }
  client_count_ = connections_.size();
}

bool Server::receive_from(Connection& connection) {
  std::uint8_t chunk[16384];
  for (;;) {
    const ssize_t n = ::recv(connection.fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      connection.input.insert(connection.input.end(), chunk, chunk + n);
      // Never hold more than one largest frame plus what the next read brings.
      if (connection.input.size() > sizeof(wire::FrameHeader) + wire::kMaxFrameBody + sizeof chunk) return false;
      continue;
    }
    if (n == 0) {  // the client closed its side: what came is still answered
      connection.ended = true;
      return true;
    }
    if (errno == EINTR) continue;
    // No more data for now keeps the connection; another error closes it.
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

// Carries out the complete frames in the buffer and leaves a partial one for a later pass. With 20
// bytes buffered and a first header giving length 8, 16 are used and 4 stay.
bool Server::handle_frames(Connection& connection) {
  std::size_t at = 0;
  auto& in = connection.input;
  bool ok = true;
  while (ok && in.size() - at >= sizeof(wire::FrameHeader)) {
    wire::FrameHeader header;
    std::memcpy(&header, in.data() + at, sizeof header);
    // Checked before waiting for the body, so an oversized frame is never collected.
    if (header.length > wire::kMaxFrameBody) return false;
    if (in.size() - at - sizeof header < header.length) break;  // the rest is still coming
    // Points into the input buffer, which therefore must not change until the loop is done.
    const std::span<const std::uint8_t> body(in.data() + at + sizeof header, header.length);
    at += sizeof header + header.length;

    switch (static_cast<wire::Kind>(header.kind)) {
      case wire::Kind::Hello: {
        if (body.size() != sizeof(wire::HelloBody)) return false;
        wire::HelloBody hello;
        std::memcpy(&hello, body.data(), sizeof hello);
        // The answer to a client with another protocol number; the space is not asked to greet it.
        wire::WelcomeBody welcome{static_cast<std::uint32_t>(Result::Incompatible), space_.simulator_version()};
        if (hello.protocol == wire::kProtocol) {
          std::uint32_t version = 0;
          const Result result = space_.greet(hello.requested_simulator, version);
          welcome = {static_cast<std::uint32_t>(result), version};
          // A later Hello that is turned down here takes the greeting back.
          connection.greeted = result == Result::Ok;
        }
        ok = wire::send_frame(connection.fd, wire::Kind::Welcome,
                              {reinterpret_cast<const std::uint8_t*>(&welcome), sizeof welcome});
        break;
      }
      case wire::Kind::Batch: {
        if (!connection.greeted) return false;
        // The first four bytes are kept for the result code, filled in once it is known.
        std::vector<std::uint8_t> reply(sizeof(std::uint32_t), 0);
        const Result result = space_.execute(body, reply);
        // A failed batch answers with the code alone, without any read bytes.
        if (result != Result::Ok) reply.resize(sizeof(std::uint32_t));
        const auto code = static_cast<std::uint32_t>(result);
        std::memcpy(reply.data(), &code, sizeof code);
        if (drop_requested_) return true;  // the caller closes every connection unanswered
        ok = wire::send_frame(connection.fd, wire::Kind::Reply, reply);
        break;
      }
      default:
        return false;
    }
  }
  in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(at));
  return ok;
}

}  // namespace platform::fsuipc
