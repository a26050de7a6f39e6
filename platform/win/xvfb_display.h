#pragma once
// For tests of real windows: starts a private Xvfb on a free display number, points DISPLAY at
// it for this process, and stops it at the end. available() is false (with the reason in
// why_not()) when Xvfb is not installed or does not start.

#include <string>
#include <sys/types.h>

namespace platform::win {

class XvfbDisplay {
 public:
  explicit XvfbDisplay(int width = 1280, int height = 1024);
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool available() const { return pid_ > 0; }
  const std::string& why_not() const { return why_not_; }
  const std::string& name() const { return name_; }  // ":N"

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string why_not_;
};

}  // namespace platform::win
