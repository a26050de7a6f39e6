#include "platform/win/xvfb_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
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

XvfbDisplay::Picture XvfbDisplay::grab(std::uint64_t window) {
  Picture p;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return p;
  XWindowAttributes a;
  if (XGetWindowAttributes(d, static_cast<::Window>(window), &a) && a.map_state == IsViewable) {
    XImage* img = XGetImage(d, static_cast<::Window>(window), 0, 0, static_cast<unsigned>(a.width),
                            static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (img) {
      p.width = a.width;
      p.height = a.height;
      p.pixels.reserve(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height));
      for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
          p.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(XGetPixel(img, x, y) & 0xFFFFFFu));
      XDestroyImage(img);
    }
  }
  XCloseDisplay(d);
  return p;
}

namespace {
// Runs `act` on a fresh connection that has XTest; false without one.
template <class F>
bool with_xtest(F act) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  const bool ok = XTestQueryExtension(d, &event_base, &error_base, &major, &minor);
  if (ok) {
    act(d);
    XSync(d, False);
  }
  XCloseDisplay(d);
  return ok;
}
}  // namespace

bool XvfbDisplay::click(int screen_x, int screen_y, int button) {
  return with_xtest([&](Display* d) {
    XTestFakeMotionEvent(d, -1, screen_x, screen_y, CurrentTime);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), False, CurrentTime);
  });
}

bool XvfbDisplay::type_key(const std::string& key_name) {
  const KeySym sym = XStringToKeysym(key_name.c_str());
  if (sym == NoSymbol) return false;
  bool known = false;
  const bool ok = with_xtest([&](Display* d) {
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0) return;
    known = true;
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
  });
  return ok && known;
}

}  // namespace platform::win
