#include "platform/win/xvfb_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace platform::win {

namespace {
bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}
}  // namespace

XvfbDisplay::XvfbDisplay(int width, int height) {
  const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
  std::string program;
  for (const char* c : candidates)
    if (::access(c, X_OK) == 0) program = c;
  if (program.empty()) {
    why_not_ = "Xvfb is not installed";
    return;
  }
  // A number whose lock and socket are both absent; spread by our process id so parallel
  // tests rarely try the same one, and a taken one is simply skipped.
  const int base = 100 + static_cast<int>(::getpid() % 400);
  for (int attempt = 0; attempt < 40 && pid_ <= 0; ++attempt) {
    const int n = base + attempt * 7;
    if (exists("/tmp/.X" + std::to_string(n) + "-lock") || exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
    const std::string display = ":" + std::to_string(n);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t child = ::fork();
    if (child < 0) break;
    if (child == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      if (null >= 0) {
        ::dup2(null, 1);
        ::dup2(null, 2);
      }
      ::execl(program.c_str(), "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
              "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Ready once its socket appears; gone if it lost the race for the number.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool ready = false;
    while (std::chrono::steady_clock::now() < deadline) {
      if (exists("/tmp/.X11-unix/X" + std::to_string(n))) {
        ready = true;
        break;
      }
      int status = 0;
      if (::waitpid(child, &status, WNOHANG) == child) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ready) {
      ::kill(child, SIGTERM);
      ::waitpid(child, nullptr, 0);
      continue;
    }
    pid_ = child;
    name_ = display;
    ::setenv("DISPLAY", display.c_str(), 1);
  }
  if (pid_ <= 0 && why_not_.empty()) why_not_ = "Xvfb did not start";
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

}  // namespace platform::win
