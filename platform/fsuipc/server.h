#pragma once
// Serves an offset space to clients in other processes over a Unix stream socket in the
// abstract namespace, named after the cockpit session, so parallel sessions never meet. simhost hosts one; tests run one on a thread.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/fsuipc/offset_space.h"

namespace platform::fsuipc {

// The endpoint name of a session's simulator: the session followed by "fsuipc".
std::string session_endpoint(std::string_view session);
// Whether a simulator serves the session now: its endpoint is taken. Nothing is disturbed: the
// name is only tried, never connected to.
bool session_served(std::string_view session);

class Server {
 public:
  // Starts listening on `endpoint`. Throws std::system_error when the endpoint cannot be
  // taken, for instance because another server of the same session already holds it.
  Server(OffsetSpace& space, std::string endpoint);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  const std::string& endpoint() const { return endpoint_; }

  // Serves on a thread of its own until stop() or destruction.
  void start();
  void stop();

  // Serves whatever is pending, waiting at most `wait` for something to arrive: for a host
  // that drives the server from its own loop instead of start(). Never call it while the
  // server's own thread runs.
  void serve(std::chrono::milliseconds wait);
  // A descriptor that has something to read whenever serve() has something to do (a client
  // connecting, writing or leaving, a request to let the clients go): a host's loop waits on
  // it and serves when it is ready, rather than asking over and over.
  int descriptor() const { return ready_fd_; }

  // Closes every client connection, as a simulator that went away would. A batch being
  // carried out when this is called (from the write hook, say) is finished but not answered.
  // Any thread may call it; the server keeps listening for new clients.
  void disconnect_clients();

  // Clients connected now.
  std::size_t client_count() const { return client_count_.load(); }

 private:
  struct Connection;

  void accept_clients();
  bool receive_from(Connection& connection);  // false: close it
  bool handle_frames(Connection& connection);  // false: close it
  void close_all();
  void wake();

  OffsetSpace& space_;
  std::string endpoint_;
  int listener_ = -1;
  int wake_fd_ = -1;
  int ready_fd_ = -1;  // an epoll set of the listener, the wake and every connection
  std::vector<std::unique_ptr<Connection>> connections_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> drop_requested_{false};
  std::atomic<std::size_t> client_count_{0};
  std::thread thread_;
};

}  // namespace platform::fsuipc
