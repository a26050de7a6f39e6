// Other programs' windows through plain Xlib: find, measure, move, re-parent, the save set,
// focus, and the watch of their notices.

#include "platform/win/x_windows.h"

#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace platform::win {
namespace {

// Xlib's default handler ends the process on a failed request. Here a window of another program
// may vanish at any moment, so failures are left to show in the return values of the calls.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// One action for the whole process, built on first use so that it exists whatever the order of
// static initialization.
std::function<void()>& display_lost_action() {
  static std::function<void()> action;
  return action;
}

// Xlib calls this once the server is unreachable and ends the process when it returns; it
// never returns. A second loss while the action runs ends the program at once.
int display_lost(Display* d) {
  static bool ending = false;
  if (!ending) {
    // Set before the action runs: if the action touches the lost display and lands here again, it
    // is skipped and the process ends.
    ending = true;
    const char* name = d ? DisplayString(d) : std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: the X display %s went away\n", program_invocation_short_name, name ? name : "");
    std::fflush(stderr);
    if (display_lost_action()) display_lost_action()();
  }
  // _exit runs no destructors or exit handlers and does not flush stdio, so pending output is
  // written by hand.
  std::fflush(stdout);
  ::_exit(kDisplayLostCode);
}

// Direct children only, in the server's stacking order from bottom to top. A window that has gone
// gives an empty list.
std::vector<::Window> children(Display* d, ::Window w) {
  ::Window root = 0, parent = 0, *kids = nullptr;
  unsigned count = 0;
  std::vector<::Window> out;
  if (XQueryTree(d, w, &root, &parent, &kids, &count) && kids) {
    out.assign(kids, kids + count);
    XFree(kids);
  }
  return out;
}

::Window parent_x(Display* d, ::Window w) {
  ::Window root = 0, parent = 0, *kids = nullptr;
  unsigned count = 0;
  // 0 means that the window has gone or is the root, which has no parent. The loops that climb the
  // tree rely on this to end.
  if (!XQueryTree(d, w, &root, &parent, &kids, &count)) return 0;
  if (kids) XFree(kids);
  return parent;
}

// Tells whether the window carries WM_CLASS. The searches below use this to tell a program's
// window from a window manager's frame.
bool has_class(Display* d, ::Window w) {
  XClassHint hint{};
  if (!XGetClassHint(d, w, &hint)) return false;
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return true;
}

std::string title_of(Display* d, ::Window w) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  // The length is in 32-bit units, so up to 4096 bytes of the title are read.
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    if (type == utf8 && format == 8) title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    // A UTF-8 title settles the matter even when it is empty; the older WM_NAME is asked only when
    // there is none of that type.
    if (type == utf8) return title;
  }
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

// An empty class or title matches anything. The class may equal either half of WM_CLASS, the
// instance name or the class name, and the title must match exactly.
bool matches(Display* d, ::Window w, std::string_view window_class, std::string_view title) {
  if (!window_class.empty()) {
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint)) return false;
    const bool hit = (hint.res_class && window_class == hint.res_class) || (hint.res_name && window_class == hint.res_name);
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    if (!hit) return false;
  }
  return title.empty() || title_of(d, w) == title;
}

constexpr const char* kSessionProperty = "_COCKPIT_SESSION";

// The session a window carries; nothing when it carries none.
std::optional<std::string> session_of(Display* d, ::Window w) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(d, kSessionProperty, False);
  // The read also succeeds when the property is missing, and then reports the type None. This
  // keeps a window with no mark apart from one marked with an empty session.
  if (XGetWindowProperty(d, w, property, 0, 256, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
          Success ||
      type == None) {
    if (data) XFree(data);
    return std::nullopt;
  }
  std::string session;
  if (data && format == 8) session.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return session;
}

}  // namespace

// The handler is global to Xlib, so it covers the other connections of the process too, SDL's
// included.
void ignore_x_errors() { XSetErrorHandler(ignore_x_error); }

void watch_display_loss() { XSetIOErrorHandler(display_lost); }

// Replaces the action set before; an empty function leaves only the message and the exit.
void on_display_lost(std::function<void()> action) { display_lost_action() = std::move(action); }

// Asks the server, so the answer may be out of date by the next call. The ignoring error handler
// must be installed first, or asking about a vanished window would end the process.
bool x_window_exists(Display* d, WindowHandle window) {
  XWindowAttributes a;
  return window != 0 && XGetWindowAttributes(d, static_cast<::Window>(window), &a) != 0;
}

XWindows::~XWindows() {
  if (x_) XCloseDisplay(x_);
}

// The connection is opened on first use and then kept. The error handlers go in along with it,
// before any query is made on it.
Display* XWindows::display() const {
  if (!x_ && !x_failed_) {
    x_ = XOpenDisplay(nullptr);
    if (x_) {
      ignore_x_errors();
      watch_display_loss();
    } else
      x_failed_ = true;  // no display: every look-up answers "none" without trying again
  }
  return x_;
}

// The server does not order requests of different connections among each other. Waiting until it
// has handled SDL's makes our own recent window changes visible to the queries that follow on x_.
void XWindows::sync_ours() const {
  if (sdl_) XSync(sdl_, False);
}

void XWindows::sync() const {
  if (x_) XSync(x_, False);
}

bool XWindows::exists(WindowHandle window) const {
  Display* d = display();
  return d && x_window_exists(d, window);
}

// Not the plain opposite of exists: without a display both answer false, since nothing is known
// about the window.
bool XWindows::gone(WindowHandle window) const {
  Display* d = display();
  return d && !x_window_exists(d, window);
}

WindowHandle XWindows::desktop_window() const {
  Display* d = display();
  return d ? DefaultRootWindow(d) : 0;
}

Rect XWindows::screen_rect() const {
  Display* d = display();
  if (!d) return {};
  return {0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
}

// The caller picks the connection. Writing again replaces the earlier mark.
void XWindows::mark_session(Display* d, WindowHandle window) const {
  if (!d) return;
  const Atom property = XInternAtom(d, kSessionProperty, False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  XChangeProperty(d, static_cast<::Window>(window), property, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(session_.data()), static_cast<int>(session_.size()));
}

// A window without a mark is accepted; only one that carries a different session is turned away.
bool XWindows::same_session(Display* d, ::Window w) const {
  const auto session = session_of(d, w);
  return !session || *session == session_;
}

namespace {

// The top-level windows of the desktop that `take` accepts (a window manager's frame looked into:
// the program's window is just inside it).
template <typename Take>
void each_top_level(Display* d, Take take) {
  for (::Window top : children(d, DefaultRootWindow(d))) {
    // A top-level window with a class is taken as a program's own and not looked into. One without
    // is treated as a frame, and just its direct children are tried. When take returns true the
    // walk ends.
    if (has_class(d, top)) {
      if (take(top)) return;
      continue;
    }
    for (::Window inner : children(d, top))
      if (has_class(d, inner) && take(inner)) return;
  }
}

}  // namespace

// The first match in the walk wins; among several unframed windows that is the lowest in the
// stacking order. Windows marked with another session are passed over.
WindowHandle XWindows::find_window(std::string_view window_class, std::string_view title) const {
  Display* d = display();
  if (!d) return 0;
  sync_ours();
  ::Window found = 0;
  each_top_level(d, [&](::Window w) {
    if (matches(d, w, window_class, title) && same_session(d, w)) found = w;
    return found != 0;
  });
  return found;
}

std::vector<WindowHandle> XWindows::windows_of_class(std::string_view window_class) const {
  std::vector<WindowHandle> found;
  Display* d = display();
  if (!d) return found;
  sync_ours();
  each_top_level(d, [&](::Window w) {
    // Returning false keeps the walk going to the end. Unlike find_window, this does not filter by
    // session.
    if (matches(d, w, window_class, "")) found.push_back(w);
    return false;
  });
  return found;
}

WindowHandle XWindows::find_child_window(WindowHandle parent, std::string_view window_class,
                                         std::string_view title) const {
  Display* d = display();
  if (!d || !x_window_exists(d, parent)) return 0;
  sync_ours();
  // The search goes level by level, so a match closer to the parent wins over a deeper one. The
  // parent itself is not tested, and sessions are not compared.
  std::vector<::Window> level{static_cast<::Window>(parent)};
  while (!level.empty()) {
    std::vector<::Window> next;
    for (::Window p : level)
      for (::Window c : children(d, p)) {
        if (matches(d, c, window_class, title)) return c;
        next.push_back(c);
      }
    level = std::move(next);
  }
  return 0;
}

ProcessId XWindows::window_process(WindowHandle window) const {
  Display* d = display();
  if (!d || !x_window_exists(d, window)) return 0;
  const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
  // A child window without its own mark belongs to the process of its nearest marked parent.
  for (::Window w = static_cast<::Window>(window); w != 0 && w != DefaultRootWindow(d); w = parent_x(d, w)) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
      ProcessId pid = 0;
      // Xlib hands out 32-bit property items as unsigned long, which is 8 bytes on 64-bit systems,
      // hence the cast. A value of another shape leaves pid at 0 and the climb goes on to the
      // parent.
      if (type == XA_CARDINAL && format == 32 && count == 1) pid = static_cast<ProcessId>(*reinterpret_cast<unsigned long*>(data));
      XFree(data);
      if (pid != 0) return pid;
    }
  }
  return 0;
}

std::optional<Rect> XWindows::window_rect(WindowHandle window) const {
  Display* d = display();
  if (!d) return std::nullopt;
  sync_ours();
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, static_cast<::Window>(window), &a)) return std::nullopt;
  int x = 0, y = 0;
  ::Window child = 0;
  // The attributes give a position relative to the parent. Translating the window's own origin to
  // the root gives screen coordinates: a borderless window at (10, 20) in a frame at (100, 50) is
  // reported at (110, 70).
  XTranslateCoordinates(d, static_cast<::Window>(window), DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return Rect{x, y, a.width, a.height};
}

// The position is relative to the window's parent. X refuses a width or height of 0, so both are
// raised to at least 1. True means the request was sent, not that the window has moved.
bool XWindows::move_window(WindowHandle window, Rect rect) {
  Display* d = display();
  if (!d || !x_window_exists(d, window)) return false;
  XMoveResizeWindow(d, static_cast<::Window>(window), rect.left, rect.top, static_cast<unsigned>(std::max(1, rect.width)),
                    static_cast<unsigned>(std::max(1, rect.height)));
  XFlush(d);
  return true;
}

// Does not check that the window exists; a failed request is dropped by the error handler.
void XWindows::move_to(WindowHandle window, int left, int top) {
  Display* d = display();
  if (!d) return;
  XMoveWindow(d, static_cast<::Window>(window), left, top);
  XFlush(d);
}

// A new parent of 0 means the desktop. Returns the previous parent, or 0 on failure. For a window
// that sat directly on the desktop that is the root's handle, where parent_of would give 0.
WindowHandle XWindows::set_parent(WindowHandle window, WindowHandle new_parent, int x, int y) {
  Display* d = display();
  if (!d || !x_window_exists(d, window)) return 0;
  const ::Window root = DefaultRootWindow(d);
  const ::Window target = new_parent == 0 ? root : static_cast<::Window>(new_parent);
  if (target != root && !x_window_exists(d, target)) return 0;
  // A window cannot go inside itself or one of its own children.
  for (::Window p = target; p != 0 && p != root; p = parent_x(d, p))
    if (p == window) return 0;
  // Has to be read before the move, as the old parent cannot be found afterwards.
  const ::Window previous = parent_x(d, static_cast<::Window>(window));
  if (previous == 0) return 0;
  XReparentWindow(d, static_cast<::Window>(window), target, x, y);
  // Errors are swallowed, so a refused move would go unnoticed. The sync makes the server handle
  // the request, and reading the parent back shows whether it took effect.
  XSync(d, False);
  if (parent_x(d, static_cast<::Window>(window)) != target) return 0;
  return previous;
}

// 0 stands for a top-level window, but also for a missing display or a window that has gone.
WindowHandle XWindows::parent_of(WindowHandle window) const {
  Display* d = display();
  if (!d) return 0;
  const ::Window root = DefaultRootWindow(d);
  const ::Window p = parent_x(d, static_cast<::Window>(window));
  if (p == root) return 0;
  // A window manager's frame (a window of the root without a class of its own) holds a
  // top-level window; the window is still top-level.
  if (p != 0 && parent_x(d, p) == root && !has_class(d, p)) return 0;
  return p;
}

std::vector<WindowHandle> XWindows::child_windows(WindowHandle parent) const {
  Display* d = display();
  if (!d || !x_window_exists(d, parent)) return {};
  sync_ours();
  const auto kids = children(d, static_cast<::Window>(parent));
  return {kids.begin(), kids.end()};
}

// Counts the windows between this one and the root: 0 for a direct child of the root, 1 for a
// window inside a window manager's frame. Also 0 when the window or the display is missing.
int XWindows::depth(WindowHandle window) const {
  Display* d = display();
  int depth = 0;
  if (d)
    for (::Window p = parent_x(d, static_cast<::Window>(window)); p != 0 && p != DefaultRootWindow(d); p = parent_x(d, p))
      ++depth;
  return depth;
}

void XWindows::add_to_save_set(WindowHandle window) {
  // The save set belongs to the connection that made our windows: SDL's. The server holds the
  // window in it once this returns, so that a caller killed right after still leaves it.
  Display* d = sdl_ ? sdl_ : display();
  if (!d) return;
  // When that connection ends, the server moves saved windows out of ours instead of destroying
  // them along with their parents.
  XAddToSaveSet(d, static_cast<::Window>(window));
  XSync(d, False);
}

void XWindows::set_focus(WindowHandle window) {
  Display* d = display();
  if (!d || !x_window_exists(d, window)) return;
  XSetInputFocus(d, static_cast<::Window>(window), RevertToParent, CurrentTime);
  XFlush(d);
}

WindowHandle XWindows::focused_window() const {
  Display* d = display();
  if (!d) return 0;
  ::Window w = 0;
  int revert = 0;
  XGetInputFocus(d, &w, &revert);
  // X can also report that the focus follows the pointer; no single window holds it then, so the
  // answer is 0.
  return w == PointerRoot ? 0 : w;
}

XWindows::Pointer XWindows::pointer() const {
  Pointer at;
  Display* d = display();
  if (!d) return at;
  ::Window root_return = 0, child = 0;
  int wx = 0, wy = 0;
  unsigned mask = 0;
  // The position is relative to the root. The call returns false when the pointer is on another
  // screen of the display.
  at.on_screen = XQueryPointer(d, DefaultRootWindow(d), &root_return, &child, &at.x, &at.y, &wx, &wy, &mask);
  at.left_down = (mask & Button1Mask) != 0;
  return at;
}

// XSelectInput replaces this connection's whole mask for the window, so the mask is rebuilt from
// both tables. Ending one watch thus keeps the events of the other. The tables must be updated
// before the call, and x_ must be open.
void XWindows::select(WindowHandle window) {
  long mask = NoEventMask;
  if (watched_.count(window) != 0) mask |= StructureNotifyMask | ExposureMask;
  if (parents_.count(window) != 0) mask |= StructureNotifyMask | SubstructureNotifyMask;
  XSelectInput(x_, static_cast<::Window>(window), mask);
}

void XWindows::watch_window(WindowHandle window, WindowWatcher watcher) {
  Display* d = display();
  if (!d) return;
  if (!watcher) {
    // The entry goes first, so that select computes the mask without it.
    if (watched_.erase(window) && x_window_exists(d, window)) select(window);
    XFlush(d);
    return;
  }
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, static_cast<::Window>(window), &a)) return;
  auto& entry = watched_[window];
  entry.watcher = std::move(watcher);
  select(window);
  XFlush(d);
  // Measured after the events were asked for. A move made in between is already in this rectangle,
  // and its notice then finds no difference; a later one is reported.
  entry.last = window_rect(window).value_or(Rect{});
}

void XWindows::watch_children(WindowHandle parent, std::function<void()> changed) {
  Display* d = display();
  if (!d) return;
  if (!changed) {
    if (parents_.erase(parent) && x_window_exists(d, parent)) select(parent);
    XFlush(d);
    return;
  }
  // The notices are asked for before anything is said of the window: a window that comes
  // into it from here on is told of, and one that came before is there when the caller looks.
  parents_[parent] = std::move(changed);
  // The entry must be in place by now, because select derives the mask from it.
  select(parent);
  XSync(d, False);
  // After the sync it is known whether the parent was still there. If not, no notice would ever
  // end the watch, so the entry is dropped here.
  if (!x_window_exists(d, parent)) parents_.erase(parent);
}

// One event can serve both tables: the children's watch is told first, then the window's own
// watcher.
void XWindows::notice(const XEvent& e) {
  const WindowHandle h = e.xany.window;
  // What comes into or leaves a parent whose children are watched: told on the parent (the
  // event's window) about another window. The parent's own end ends the watch.
  if (auto parent = parents_.find(h); parent != parents_.end()) {
    ::Window about = 0;
    if (e.type == CreateNotify) about = e.xcreatewindow.window;
    if (e.type == ReparentNotify) about = e.xreparent.window;
    if (e.type == DestroyNotify) about = e.xdestroywindow.window;
    if (about == h && e.type == DestroyNotify) {
      parents_.erase(parent);
    } else if (about != 0 && about != h) {
      auto changed = parent->second;  // the action may replace itself
      changed();
    }
  }
  // Looked up only now, because the action above may have added or ended watches.
  auto it = watched_.find(h);
  if (it == watched_.end()) return;
  // A copy, since the watcher may end its own watch while it runs, which would destroy the stored
  // function.
  auto watcher = it->second.watcher;
  switch (e.type) {
    case ConfigureNotify: {
      if (e.xconfigure.window != h) break;  // a child's, told of the parent's children
      // The event's own coordinates are relative to the parent, so the screen position is asked
      // for anew. If several notices are queued, the first sees the final place and the others
      // find nothing changed.
      const Rect now_at = window_rect(h).value_or(Rect{});
      const Rect was = it->second.last;
      // Stored before the watcher is called: it may erase the entry, after which the iterator must
      // not be used. A change of both place and size is told as Moved, then Sized.
      it->second.last = now_at;
      if (now_at.left != was.left || now_at.top != was.top) watcher(h, WindowNotice::Moved);
      if (now_at.width != was.width || now_at.height != was.height) watcher(h, WindowNotice::Sized);
      break;
    }
    case Expose:
      if (e.xexpose.count == 0) watcher(h, WindowNotice::Painted);
      break;
    case DestroyNotify:
      if (e.xdestroywindow.window == h) {
        // Erased before the call, so the watcher finds the watch already over and a new one it
        // sets is not removed afterwards.
        watched_.erase(it);
        watcher(h, WindowNotice::Destroyed);
      }
      break;
    default: break;
  }
}

XWindows::Woken XWindows::wait_for_events(int milliseconds, const std::vector<int>& descriptors) const {
  if (!sdl_) return {};
  // Events that Xlib has already read no longer show on the socket. Polling with some of them
  // queued could sleep for the whole time, so the wait is skipped.
  if (!early_events_.empty() || XEventsQueued(sdl_, QueuedAlready) > 0 || (x_ && XEventsQueued(x_, QueuedAlready) > 0))
    return {};
  // What was asked of the server goes out before the wait, as SDL's own wait sends it.
  XFlush(sdl_);
  std::vector<pollfd> fds{{ConnectionNumber(sdl_), POLLIN, 0}};
  if (x_) {
    XFlush(x_);
    fds.push_back({ConnectionNumber(x_), POLLIN, 0});
  }
  // The entries before this index are X connections and those from it on are the caller's
  // descriptors, which is how the result tells them apart.
  const std::size_t connections = fds.size();
  for (const int fd : descriptors) fds.push_back({fd, POLLIN, 0});
  // poll takes a negative time as waiting forever, so it is raised to 0. A failure, such as an
  // interruption by a signal, returns without claiming that anything is ready.
  if (::poll(fds.data(), fds.size(), std::max(milliseconds, 0)) < 0) return {};
  Woken woken{false, false};
  for (std::size_t i = 0; i < fds.size(); ++i)
    if (fds[i].revents != 0) (i < connections ? woken.x_events : woken.descriptors) = true;
  return woken;
}

bool XWindows::next_event(XEvent& e) {
  if (!x_) return false;
  // Events set aside earlier are handed out before those still on the connection.
  if (!early_events_.empty()) {
    e = early_events_.front();
    early_events_.pop_front();
    return true;
  }
  // XPending reads what has arrived without blocking, so XNextEvent is reached only when it can
  // return at once.
  if (XPending(x_) <= 0) return false;
  XNextEvent(x_, &e);
  return true;
}

}  // namespace platform::win
