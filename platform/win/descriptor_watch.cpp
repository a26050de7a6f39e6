/*
 * Keeps one action per file descriptor and uses poll either to wait until one is ready, in wait(),
 * or to run the actions of the ready ones, in serve().
 */
#include "platform/win/descriptor_watch.h"

#include <poll.h>

#include <utility>

namespace platform::win {

void DescriptorWatch::watch(int fd, std::function<void()> ready) {
  if (ready) {
    actions_[fd] = std::move(ready);
  } else {
    actions_.erase(fd);
  }
}

std::vector<int> DescriptorWatch::descriptors() const {
  std::vector<int> fds;
  for (const auto& entry : actions_) fds.push_back(entry.first);
  return fds;
}

// Runs no action; serve() does that. A negative time becomes zero, as poll would take it as no
// limit.
void DescriptorWatch::wait(int milliseconds) const {
  std::vector<pollfd> fds;
  for (const auto& entry : actions_) fds.push_back({entry.first, POLLIN, 0});
  ::poll(fds.data(), fds.size(), milliseconds > 0 ? milliseconds : 0);
}

void DescriptorWatch::serve() {
  if (actions_.empty()) return;
  std::vector<pollfd> fds;
  for (const auto& entry : actions_) fds.push_back({entry.first, POLLIN, 0});
  if (::poll(fds.data(), fds.size(), 0) <= 0) return;
  for (const pollfd& p : fds) {
    if (p.revents == 0) continue;
    // An action may stop its own watch or another's.
    const auto it = actions_.find(p.fd);
    if (it == actions_.end()) continue;
    // A copy runs, because the action may erase or replace its own entry.
    auto ready = it->second;
    ready();
  }
}

}  // namespace platform::win
