#pragma once
// For tests of real windows: starts a private Xvfb on a display number it picks, points DISPLAY at
// it for this process, and stops it at the end. available() is false (with the reason in
// why_not()) when Xvfb is not installed or does not start.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "testkit/testkit.h"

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
  // Ends the server (and its window manager) now, as when it is killed under its clients.
  void stop();

  // Starts a window manager (openbox) on the display, as on an ordinary desktop, and waits
  // until it manages the screen. False (with the reason in why_not()) when there is none.
  bool start_window_manager();

  // What a window shows now, as 0xAARRGGBB words row by row (alpha 0xFF); empty when the
  // window does not exist or is not on the screen.
  struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  };
  static Picture grab(std::uint64_t window);
  // Whether a top-level window stands on the screen for good: viewable, and, where a window
  // manager runs on the display, framed by it (its mark, WM_STATE, on the window).
  static bool shown(std::uint64_t window);
  // The user's hand, through XTest: a click of a button (1 left, 3 right) at a screen
  // position, and a key press and release by its X key name ("a", "Tab", "Scroll_Lock").
  // False when the display has no XTest.
  static bool click(int screen_x, int screen_y, int button = 1);
  // A drag with the left button: pressed at the first point, moved to the second in small
  // steps a few milliseconds apart, released there. With `following`, the hand holds the button
  // a quarter of the way along until `following()` holds (the dragged window has come along), as
  // a user watches the window before letting go; false when it never does.
  static bool drag(int from_x, int from_y, int to_x, int to_y, const std::function<bool()>& following = {});
  // The pointer to a screen position, no button.
  static bool move_pointer(int screen_x, int screen_y);
  static bool type_key(const std::string& key_name);
  // One half of a key stroke: the key goes down (and stays down) or comes up.
  static bool press_key(const std::string& key_name, bool down);

 private:
  pid_t pid_ = -1;
  pid_t window_manager_ = -1;
  std::string name_;
  std::string why_not_;
};

// Lets a window system's loop run until `done()` holds or `limit` passes; whether it held.
template <class WindowSystem, class Done>
bool pump_until(WindowSystem& system, Done done, std::chrono::milliseconds limit = testkit::kPatience) {
  return testkit::wait_until([&] {
    system.do_events();
    return done();
  }, limit);
}

}  // namespace platform::win
