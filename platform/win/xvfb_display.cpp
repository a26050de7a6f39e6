/*
 * Runs a private X server and, on request, a window manager as child processes, and plays the user
 * on that screen. The constructor has to succeed first: it puts the display's name in DISPLAY, and
 * grab, shown and the pointer and key calls work through a fresh connection to whatever that
 * variable names. They are static, so DISPLAY is all they share with the object. At the end the
 * window manager goes first, then its server.
 */
#include "platform/win/xvfb_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::win {
namespace {

// The path of a program the system's packages installed; empty when it is not there.
std::string installed_program(const std::string& name) {
  for (const char* folder : {"/usr/bin/", "/usr/local/bin/"})
    if (::access((folder + name).c_str(), X_OK) == 0) return folder + name;
  return {};
}

}  // namespace

XvfbDisplay::XvfbDisplay(int width, int height) {
  const std::string program = installed_program("Xvfb");
  if (program.empty()) {
    why_not_ = "Xvfb is not installed";
    return;
  }
  // Xvfb picks a free display number itself and writes it to the pipe once it accepts
  // connections, so parallel tests never race for a number.
  int fds[2];
  // Plain pipe() sets no close-on-exec flag, so the write end survives execl and Xvfb finds it
  // open under the number given after -displayfd.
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
  // The number, then a newline; nothing when Xvfb fails. Twenty seconds at most.
  std::string number;
  // One deadline covers the whole number, as the time left is worked out anew for every byte. Our
  // copy of the write end is closed by now, so if Xvfb dies early read returns 0 and the loop ends
  // at once.
  const auto deadline = std::chrono::steady_clock::now() + testkit::kPatience;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{fds[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char c = 0;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;  // nothing more: Xvfb ended without a display
    number += c;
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

XvfbDisplay::~XvfbDisplay() { stop(); }

// Both ids go back to -1, so the destructor may follow an explicit stop() and finds nothing to do.
// The tests for a positive id matter: kill with -1 would signal every process this one may signal.
void XvfbDisplay::stop() {
  if (window_manager_ > 0) {
    ::kill(window_manager_, SIGTERM);
    ::waitpid(window_manager_, nullptr, 0);
    window_manager_ = -1;
  }
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
  why_not_ = "stopped";
}

namespace {

// The window manager's mark on the root window: the check window it names, or 0.
::Window managing_window(Display* d) {
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window w = 0;
  // Success alone does not mean the mark is there: a missing property gives type None. Xlib hands
  // 32-bit items over as unsigned long, even where that has 64 bits, hence the cast below.
  if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    if (type == XA_WINDOW && format == 32 && count == 1) w = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return w;
}

}  // namespace

bool XvfbDisplay::start_window_manager() {
  if (!available()) return false;
  if (window_manager_ > 0) return true;
  const std::string program = installed_program("openbox");
  if (program.empty()) {
    why_not_ = "openbox is not installed";
    return false;
  }
  // Spawned, not forked: this process may run threads by now. A configuration folder of its
  // own, so nothing of the user's desktop comes in.
  std::vector<std::string> env_text{"XDG_CONFIG_HOME=/nonexistent"};
  // An inherited XDG_CONFIG_HOME is left out, because with two entries of one name it is open
  // which the program would read.
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("XDG_CONFIG_HOME=", 0) != 0) env_text.emplace_back(*e);
  std::vector<char*> env;
  // Pointers are taken only now that env_text is complete: a later emplace_back could move the
  // strings and leave these dangling. The list must end with a null.
  for (auto& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::string arg0 = "openbox", arg1 = "--sm-disable";
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    why_not_ = "cannot start openbox";
    return false;
  }
  // Noted before the waits below, so stop() also ends a manager that never takes over the screen.
  window_manager_ = child;
  Display* d = XOpenDisplay(name_.c_str());
  bool managing = d && testkit::wait_until([&] { return managing_window(d) != 0; });
  // Managing means answering: a probe window asks to be mapped, and the manager maps it. A
  // manager still starting drops what was asked of it meanwhile, so the probe asks again.
  if (managing) {
    const ::Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    // Each round waits half a second, then unmaps and maps again, since mapping a window already
    // mapped does nothing. IsViewable needs all ancestors mapped too, so a probe placed in a frame
    // counts only once the frame shows.
    managing = testkit::wait_until([&] {
      XUnmapWindow(d, probe);
      XMapWindow(d, probe);
      XSync(d, False);
      return testkit::wait_until([&] {
        XWindowAttributes a;
        return XGetWindowAttributes(d, probe, &a) && a.map_state == IsViewable;
      }, std::chrono::milliseconds(500));
    });
    XDestroyWindow(d, probe);
    XSync(d, False);
  }
  if (d) XCloseDisplay(d);
  if (!managing) why_not_ = "openbox did not take over the screen";
  return managing;
}

XvfbDisplay::Picture XvfbDisplay::grab(std::uint64_t window) {
  Picture p;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return p;
  XWindowAttributes a;
  // XGetImage on a window that is not viewable is a BadMatch error, so the state is asked first;
  // otherwise the picture stays 0 by 0.
  if (XGetWindowAttributes(d, static_cast<::Window>(window), &a) && a.map_state == IsViewable) {
    XImage* img = XGetImage(d, static_cast<::Window>(window), 0, 0, static_cast<unsigned>(a.width),
                            static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (img) {
      p.width = a.width;
      p.height = a.height;
      p.pixels.reserve(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height));
      // Row by row, as Picture::at counts. The low 24 bits are kept and alpha is set: 0x00123456
      // is stored as 0xFF123456.
      for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
          p.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(XGetPixel(img, x, y) & 0xFFFFFFu));
      XDestroyImage(img);
    }
  }
  XCloseDisplay(d);
  return p;
}

bool XvfbDisplay::shown(std::uint64_t window) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XWindowAttributes a;
  bool on_screen = XGetWindowAttributes(d, static_cast<::Window>(window), &a) && a.map_state == IsViewable;
  // Without a manager, viewable is enough. With one, the first word of WM_STATE must be
  // NormalState, so a window that lacks the property or is iconic does not count.
  if (on_screen && managing_window(d) != 0) {
    const Atom wm_state = XInternAtom(d, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    on_screen = XGetWindowProperty(d, static_cast<::Window>(window), wm_state, 0, 2, False, wm_state, &type, &format,
                                   &count, &after, &data) == Success &&
                data && format == 32 && count >= 1 && *reinterpret_cast<unsigned long*>(data) == NormalState;
    if (data) XFree(data);
  }
  XCloseDisplay(d);
  return on_screen;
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
  // Tells only whether XTest was there, so callers whose act can fail keep a flag of their own.
  return ok;
}
}  // namespace

bool XvfbDisplay::click(int screen_x, int screen_y, int button) {
  return with_xtest([&](Display* d) {
    // The button events carry no position and fall where the pointer is, so it moves first. Screen
    // -1 means the one the pointer is on, and CurrentTime, which is 0, stands as the delay: none.
    XTestFakeMotionEvent(d, -1, screen_x, screen_y, CurrentTime);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), False, CurrentTime);
  });
}

bool XvfbDisplay::drag(int from_x, int from_y, int to_x, int to_y, const std::function<bool()>& following) {
  bool followed = true;
  const bool ok = with_xtest([&](Display* d) {
    XTestFakeMotionEvent(d, -1, from_x, from_y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    constexpr int kSteps = 20;
    for (int i = 1; i <= kSteps; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(15));  // the hand's pace
      // Multiplied before dividing, so the last step lands exactly on the target: from 100 to 300,
      // step 5 gives 100 + 200 * 5 / 20 = 150.
      XTestFakeMotionEvent(d, -1, from_x + (to_x - from_x) * i / kSteps, from_y + (to_y - from_y) * i / kSteps,
                           CurrentTime);
      XSync(d, False);
      // Step 5 of 20. If the wait fails, the drag still goes on to its end, so the button does not
      // stay down.
      if (i == kSteps / 4 && following) followed = testkit::wait_until(following);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a pause before letting go
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
  });
  return ok && followed;
}

bool XvfbDisplay::move_pointer(int screen_x, int screen_y) {
  return with_xtest([&](Display* d) { XTestFakeMotionEvent(d, -1, screen_x, screen_y, CurrentTime); });
}

namespace {
// Key events of one key by its X name: down, up, or both in turn.
bool key_events(const std::string& key_name, std::initializer_list<bool> downs) {
  const KeySym sym = XStringToKeysym(key_name.c_str());
  if (sym == NoSymbol) return false;
  bool known = false;
  const bool ok = with_xtest([&](Display* d) {
    // No modifier is pressed along with it: a name that needs Shift gets just the bare key. Code 0
    // means no key of this keyboard gives the symbol.
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0) return;
    known = true;
    for (const bool down : downs) XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
  });
  return ok && known;
}
}  // namespace

bool XvfbDisplay::type_key(const std::string& key_name) { return key_events(key_name, {true, false}); }

bool XvfbDisplay::press_key(const std::string& key_name, bool down) { return key_events(key_name, {down}); }

}  // namespace platform::win
