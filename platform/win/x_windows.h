#pragma once
// Other programs' windows through plain Xlib on a connection of our own: find, measure, move,
// re-parent, the save set, focus and the watch of their notices. Private to the real window
// system (sdl_system.cpp) and its key hook (key_hook.cpp).

#include <X11/Xlib.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/system.h"

namespace platform::win {

// X errors of calls on windows that have gone meanwhile are expected (another process may end
// at any moment); each call checks its own result instead.
void ignore_x_errors();
// Makes the loss of the X server end the program through on_display_lost's action (Xlib's own
// answer ends it at once, in the middle of whatever it was drawing).
void watch_display_loss();

// Whether `window` exists, asked on connection `d`.
bool x_window_exists(Display* d, WindowHandle window);

class XWindows {
 public:
  XWindows() = default;
  XWindows(const XWindows&) = delete;
  XWindows& operator=(const XWindows&) = delete;
  ~XWindows();

  // Our own connection, opened on first use (and X errors ignored from then on); nullptr
  // without a display, without trying again.
  Display* display() const;
  // The connection SDL made our windows on, once SDL has one.
  void set_sdl_connection(Display* d) { sdl_ = d; }
  Display* sdl_connection() const { return sdl_; }
  // Makes what SDL asked of the server for our windows visible to our own connection.
  void sync_ours() const;
  // Waits until the server has handled every request of our own connection.
  void sync() const;

  bool exists(WindowHandle window) const;  // false without a display
  bool gone(WindowHandle window) const;    // a display, and the window is not on it
  WindowHandle desktop_window() const;
  Rect screen_rect() const;
  // The cockpit session of this process's windows: each of ours carries it (mark_session), and
  // find_window passes over a window that carries another, so that two cockpits on one desktop
  // never find each other's windows. A window that carries none (another program's) is found.
  void set_session(std::string session) { session_ = std::move(session); }
  void mark_session(Display* d, WindowHandle window) const;
  WindowHandle find_window(std::string_view window_class, std::string_view title) const;
  // Top-level windows of the class in any session: how many cockpits' windows stand there.
  std::vector<WindowHandle> windows_of_class(std::string_view window_class) const;
  WindowHandle find_child_window(WindowHandle parent, std::string_view window_class, std::string_view title) const;
  ProcessId window_process(WindowHandle window) const;
  std::optional<Rect> window_rect(WindowHandle window) const;
  bool move_window(WindowHandle window, Rect rect);
  void move_to(WindowHandle window, int left, int top);
  WindowHandle set_parent(WindowHandle window, WindowHandle new_parent, int x, int y);
  WindowHandle parent_of(WindowHandle window) const;
  std::vector<WindowHandle> child_windows(WindowHandle parent) const;
  int depth(WindowHandle window) const;  // windows between it and the root
  void add_to_save_set(WindowHandle window);
  void set_focus(WindowHandle window);
  WindowHandle focused_window() const;

  // The pointer on the screen, and whether the left button is down.
  struct Pointer {
    bool on_screen = false;  // false without a display or with the pointer on another screen
    int x = 0, y = 0;
    bool left_down = false;
  };
  Pointer pointer() const;

  // The watch of other processes' windows: a null watcher ends it.
  void watch_window(WindowHandle window, WindowWatcher watcher);
  // The watch of what comes into a window and leaves it (any window): a null action ends it,
  // and so does the window's end.
  void watch_children(WindowHandle parent, std::function<void()> changed);
  bool watching() const { return !watched_.empty() || !parents_.empty(); }
  // Tells a watched window's watcher what `e` says of it.
  void notice(const XEvent& e);

  // The events of our own connection, those put aside first; false once none is waiting (or
  // the connection was never opened).
  bool next_event(XEvent& e);
  // An event read while waiting for another, for the next pass of the loop.
  void put_aside(const XEvent& e) { early_events_.push_back(e); }
  // What a wait found: events on the X connections (read already, or waiting to be read), and
  // something to read on one of the descriptors. Both, where it cannot tell.
  struct Woken {
    bool x_events = true;
    bool descriptors = true;
  };
  // Waits up to `milliseconds` for an event on SDL's connection or our own, or for one of
  // `descriptors` to have something to read, returning at once when an event was read
  // already.
  Woken wait_for_events(int milliseconds, const std::vector<int>& descriptors = {}) const;

 private:
  struct Watched {
    WindowWatcher watcher;
    Rect last;
  };
  // Asks the server for the notices both watches of the window want.
  void select(WindowHandle window);

  bool same_session(Display* d, ::Window w) const;
  std::string session_;
  mutable Display* x_ = nullptr;  // our own connection: other processes' windows
  mutable bool x_failed_ = false;
  Display* sdl_ = nullptr;        // SDL's connection: our windows
  std::map<WindowHandle, Watched> watched_;
  std::map<WindowHandle, std::function<void()>> parents_;  // watch_children's
  std::deque<XEvent> early_events_;
};

}  // namespace platform::win
