#include "platform/win/xvfb_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace platform::win {

XvfbDisplay::XvfbDisplay(int width, int height) {
  const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
  std::string program;
  for (const char* c : candidates)
    if (::access(c, X_OK) == 0) program = c;
  if (program.empty()) {
    why_not_ = "Xvfb is not installed";
    return;
  }
  // Xvfb picks a free display number itself and writes it to the pipe once it accepts
  // connections, so parallel tests never race for a number.
  int fds[2];
  if (::pipe(fds) != 0) {
    why_not_ = "no pipe for Xvfb";
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    why_not_ = "cannot start Xvfb";
    return;
  }
  if (child == 0) {
    ::close(fds[0]);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    const std::string fd = std::to_string(fds[1]);
    ::execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
            "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // The number, then a newline; nothing when Xvfb fails. Ten seconds at most.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  while (std::chrono::steady_clock::now() < deadline) {
    char c = 0;
    const auto got = ::read(fds[0], &c, 1);
    if (got == 1) {
      if (c == '\n') break;
      number += c;
      continue;
    }
    if (got == 0) break;  // Xvfb ended without a display
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::close(fds[0]);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    why_not_ = "Xvfb did not start";
    return;
  }
  pid_ = child;
  name_ = ":" + number;
  ::setenv("DISPLAY", name_.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

}  // namespace platform::win
