#pragma once
// The file descriptors an event loop waits on beside its events and timers, each with the
// action it runs when the descriptor has something to read. Both backends keep one.

#include <functional>
#include <map>
#include <vector>

namespace platform::win {

class DescriptorWatch {
 public:
  // A new action replaces the old; an empty one stops the watch.
  void watch(int fd, std::function<void()> ready);
  bool empty() const { return actions_.empty(); }
  std::vector<int> descriptors() const;
  // Waits up to `milliseconds` for one of the descriptors to have something to read.
  void wait(int milliseconds) const;
  // Runs the action of each descriptor that has something to read now (or whose other end
  // has closed), without waiting.
  void serve();

 private:
  std::map<int, std::function<void()>> actions_;
};

}  // namespace platform::win
