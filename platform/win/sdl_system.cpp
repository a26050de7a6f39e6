// The real window system: SDL2 windows on X11, the wall clock, and plain Xlib calls for the
// windows of other processes (find, measure, move, re-parent, watch).

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win/mouse_clicks.h"
#include "platform/win/scan_codes.h"
#include "platform/win/system.h"
#include "platform/win/timer_table.h"
#include "platform/win/x_message_box.h"

namespace platform::win {
namespace {

// X errors of calls on windows that have gone meanwhile are expected (another process may end
// at any moment); each call checks its own result instead.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

int sdl_button(std::uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return button::left;
    case SDL_BUTTON_RIGHT: return button::right;
    case SDL_BUTTON_MIDDLE: return button::middle;
    default: return 0;
  }
}

int shift_from_mods(SDL_Keymod mods) {
  int shift = 0;
  if (mods & KMOD_SHIFT) shift |= shift_bit::shift;
  if (mods & KMOD_CTRL) shift |= shift_bit::ctrl;
  if (mods & KMOD_ALT) shift |= shift_bit::alt;
  return shift;
}

class SdlSystem final : public System {
 public:
  explicit SdlSystem(std::string session) : session_(std::move(session)), start_(std::chrono::steady_clock::now()) {}

  ~SdlSystem() override {
    publish_hook(false);
    destroy_all_windows();
    for (auto* c : cursors_)
      if (c) SDL_FreeCursor(c);
    // Errors of requests on windows that went meanwhile must reach our handler, not the one
    // SDL puts back when it quits (that one ends the process).
    if (x_) XSync(x_, False);
    if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    XSetErrorHandler(ignore_x_error);
    if (x_ && reply_box_) XDestroyWindow(x_, reply_box_);
    if (x_) XCloseDisplay(x_);
  }

  // ---- clock and loop ----

  Duration now() const override {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - start_);
  }
  std::chrono::system_clock::time_point wall_now() const override { return std::chrono::system_clock::now(); }

  int run() override {
    while (!quit_) {
      do_events();
      if (quit_) break;
      auto due = timers_.next_due();
      const bool idle_forever = !due && posted_.empty() && windows_.empty() && watched_.empty() && !hook_box_;
      if (idle_forever) return -1;
      // Wait for an event or the next tick; foreign windows are polled now and then.
      Duration wait = due ? std::max(Duration{0}, *due - now()) : Duration{100};
      if (!watched_.empty()) wait = std::min(wait, Duration{20});
      if (hook_box_) wait = std::min(wait, Duration{10});  // keys of other processes wait on us
      if (moving_) wait = std::min(wait, Duration{10});    // the window follows the pointer
      if (!posted_.empty()) wait = Duration{0};
      if (sdl_started_) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(wait.count())) == 1) dispatch(e);
      } else if (wait.count() > 0) {
        std::this_thread::sleep_for(wait);
      }
    }
    return exit_code_;
  }

  void do_events() override {
    run_posted();
    if (sdl_started_) {
      SDL_Event e;
      while (SDL_PollEvent(&e) == 1) dispatch(e);
    }
    if (moving_) follow_pointer();
    poll_foreign();
    // Each due timer ticks at most once per call, so a tick slower than its own interval
    // cannot keep the events waiting.
    const Duration at = now();
    while (!quit_ && timers_.fire_one_due(at)) {
    }
  }

  void quit(int exit_code) override {
    if (quit_) return;
    quit_ = true;
    exit_code_ = exit_code;
  }
  bool quit_requested() const override { return quit_; }
  void post(std::function<void()> task) override { posted_.push_back(std::move(task)); }

  TimerId set_timer(Duration interval, std::function<void()> tick, bool enabled) override {
    return timers_.add(now(), interval, std::move(tick), enabled);
  }
  void kill_timer(TimerId id) override { timers_.remove(id); }
  void set_timer_interval(TimerId id, Duration interval) override { timers_.set_interval(id, now(), interval); }
  void set_timer_enabled(TimerId id, bool enabled) override { timers_.set_enabled(id, now(), enabled); }
  bool timer_enabled(TimerId id) const override { return timers_.enabled(id); }
  Duration timer_interval(TimerId id) const override { return timers_.interval(id); }

  // ---- message boxes ----

  MessageBoxResult message_box(std::string_view text, std::string_view title, MessageBoxButtons buttons,
                               MessageBoxIcon icon) override {
    const std::string t(text), c(title);
    std::vector<SDL_MessageBoxButtonData> b;
    std::vector<MessageBoxResult> results;
    auto add = [&](MessageBoxResult r, const char* label, Uint32 flags) {
      b.push_back({flags, static_cast<int>(results.size()), label});
      results.push_back(r);
    };
    switch (buttons) {
      case MessageBoxButtons::Ok: add(MessageBoxResult::Ok, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT); break;
      case MessageBoxButtons::OkCancel:
        add(MessageBoxResult::Ok, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(MessageBoxResult::Cancel, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
      case MessageBoxButtons::YesNo:
        add(MessageBoxResult::Yes, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(MessageBoxResult::No, "No", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    }
    // Our own box first: SDL's needs a helper program that a plain X desktop may not have.
    {
      std::vector<std::string> labels;
      int enter = 0, escape = 0;
      for (std::size_t i = 0; i < b.size(); ++i) {
        labels.emplace_back(b[i].text);
        if (b[i].flags & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) enter = static_cast<int>(i);
        if (b[i].flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) escape = static_cast<int>(i);
      }
      if (std::getenv("DISPLAY") != nullptr)
        if (auto hit = show_x_message_box(c, t, labels, enter, escape)) return results[static_cast<std::size_t>(*hit)];
    }
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (icon == MessageBoxIcon::Warning) flags = SDL_MESSAGEBOX_WARNING;
    if (icon == MessageBoxIcon::Error) flags = SDL_MESSAGEBOX_ERROR;
    const SDL_MessageBoxData data{flags, nullptr, c.c_str(), t.c_str(), static_cast<int>(b.size()), b.data(), nullptr};
    int hit = -1;
    if (SDL_ShowMessageBox(&data, &hit) != 0 || hit < 0 || hit >= static_cast<int>(results.size())) {
      // No display to show it on: the text still reaches the user's terminal, and the box
      // counts as answered with its first button.
      std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
      return results.front();
    }
    return results[static_cast<std::size_t>(hit)];
  }

  // ---- priority ----

  void set_thread_priority(ThreadPriority priority) override {
    priority_ = priority;
    const int nice_value = priority == ThreadPriority::Highest ? -10 : priority == ThreadPriority::AboveNormal ? -5 : 0;
    // Raising needs the privilege to; without it the thread keeps its priority.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice_value);
  }
  ThreadPriority thread_priority() const override { return priority_; }
  void set_process_priority_normal() override {
    if (getpriority(PRIO_PROCESS, 0) != 0) (void)setpriority(PRIO_PROCESS, 0, 0);
  }

  // ---- our windows ----

  ProcessId process_id() const override { return getpid(); }

  WindowHandle create_window(const WindowSpec& spec, WindowHandlers handlers) override {
    if (!ensure_sdl()) return 0;
    if (spec.parent != 0 && !window_exists(spec.parent)) return 0;
    // A child starts hidden on the desktop and is shown once inside its parent; an owned window
    // once the window manager can see its owner.
    const bool show_now = spec.visible && spec.parent == 0 && spec.owner == 0;
    Uint32 flags = show_now ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (spec.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (spec.borderless) flags |= SDL_WINDOW_BORDERLESS;
    SDL_Window* sdl = SDL_CreateWindow(spec.title.c_str(), spec.rect.left, spec.rect.top, std::max(1, spec.rect.width),
                                       std::max(1, spec.rect.height), flags);
    if (!sdl) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) {
      SDL_DestroyWindow(sdl);
      return 0;
    }
    auto w = std::make_shared<Window>();
    w->sdl = sdl;
    w->handle = info.info.x11.window;
    w->handlers = std::move(handlers);
    sdl_display_ = info.info.x11.display;
    // The class that find_window matches, on the window itself (SDL names all of a process's
    // windows after the program).
    std::string name = spec.window_class;
    XClassHint hint{name.data(), name.data()};
    XSetClassHint(sdl_display_, static_cast<::Window>(w->handle), &hint);
    XFlush(sdl_display_);
    windows_.emplace(w->handle, w);
    by_sdl_id_[SDL_GetWindowID(sdl)] = w->handle;
    if (spec.parent != 0) {
      XSync(sdl_display_, False);
      if (set_parent(w->handle, spec.parent, spec.rect.left, spec.rect.top) == 0) {
        destroy_window(w->handle);
        return 0;
      }
      if (spec.visible) SDL_ShowWindow(sdl);
    } else if (spec.owner != 0) {
      keep_above_owner(w->handle, spec.owner);
      if (spec.visible) SDL_ShowWindow(sdl);
    }
    return w->handle;
  }

  void destroy_window(WindowHandle window) override {
    auto w = ours(window);
    if (!w) return;
    by_sdl_id_.erase(SDL_GetWindowID(w->sdl));
    windows_.erase(window);
    if (Display* d = display(); d && !exists(d, window)) hand_unmap_notice(window);
    SDL_DestroyWindow(w->sdl);
    reread_held_keys();  // a window that goes with a key down hears no release
  }

  void set_title(WindowHandle window, std::string_view title) override {
    if (auto w = ours(window)) SDL_SetWindowTitle(w->sdl, std::string(title).c_str());
  }

  void show_window(WindowHandle window, bool visible) override {
    if (auto w = ours(window)) {
      if (visible) {
        SDL_ShowWindow(w->sdl);
      } else {
        if (Display* d = display(); d && !exists(d, window)) hand_unmap_notice(window);
        SDL_HideWindow(w->sdl);
      }
    }
  }

  bool window_visible(WindowHandle window) const override {
    auto w = ours(window);
    return w && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN) != 0;
  }

  void set_cursor(WindowHandle window, PointerShape cursor) override {
    auto w = ours(window);
    if (!w) return;
    w->cursor = cursor;
    if (SDL_GetMouseFocus() == w->sdl) apply_cursor(cursor);
  }

  void present(WindowHandle window, const PixelView& pixels, Rect area) override {
    auto w = ours(window);
    if (!w || !pixels.data) return;
    SDL_Surface* surface = SDL_GetWindowSurface(w->sdl);
    if (!surface) return;
    const int x0 = std::max(0, area.left), y0 = std::max(0, area.top);
    const int x1 = std::min({area.right(), pixels.width, surface->w});
    const int y1 = std::min({area.bottom(), pixels.height, surface->h});
    if (x1 <= x0 || y1 <= y0) return;
    const auto* src = pixels.data + static_cast<std::ptrdiff_t>(y0) * pixels.stride + x0 * 4;
    auto* dst = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y0) * surface->pitch +
                x0 * surface->format->BytesPerPixel;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    SDL_ConvertPixels(x1 - x0, y1 - y0, SDL_PIXELFORMAT_ARGB8888, src, pixels.stride, surface->format->format, dst,
                      surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_UpdateWindowSurfaceRects(w->sdl, &r, 1);
  }

  void invalidate(WindowHandle window) override {
    post([this, window] {
      auto w = ours(window);
      if (w && w->handlers.paint) {
        auto paint = w->handlers.paint;
        paint();
      }
    });
  }

  // The window follows the pointer while the left button stays down, moved by us: a window
  // manager cannot take over a press our connection holds, and a bare display has none.
  void begin_move(WindowHandle window) override {
    Display* d = display();
    if (!d || !exists(d, window)) return;
    const auto at = window_rect(window);
    if (!at) return;
    ::Window root_return = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(d, DefaultRootWindow(d), &root_return, &child, &rx, &ry, &wx, &wy, &mask)) return;
    if ((mask & Button1Mask) == 0) return;  // the button is already up: nothing to follow
    Moving m;
    m.window = window;
    m.top_level = parent_of(window) == 0;
    m.origin = *at;
    if (!m.top_level) {
      // A child moves within its parent.
      const auto parent = window_rect(parent_of(window));
      if (!parent) return;
      m.origin.left -= parent->left;
      m.origin.top -= parent->top;
    }
    // The point the press grabbed stays under the pointer: the move counts from the press.
    m.pointer_x = left_press_ ? left_press_->first : rx;
    m.pointer_y = left_press_ ? left_press_->second : ry;
    m.last_left = m.origin.left;
    m.last_top = m.origin.top;
    moving_ = m;
  }

  void begin_resize(WindowHandle window, ResizeEdge edge) override {
    // The window manager's numbering of the edges.
    const long direction = edge == ResizeEdge::Left ? 7 : edge == ResizeEdge::Right ? 3 : edge == ResizeEdge::Top ? 1 : 5;
    move_resize_request(window, direction);
  }

  // ---- any window ----

  WindowHandle desktop_window() const override {
    Display* d = display();
    return d ? DefaultRootWindow(d) : 0;
  }

  Rect screen_rect() const override {
    Display* d = display();
    if (!d) return {};
    return {0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
  }

  WindowHandle find_window(std::string_view window_class, std::string_view title) const override {
    Display* d = display();
    if (!d) return 0;
    sync_ours();
    for (::Window top : children(d, DefaultRootWindow(d))) {
      if (has_class(d, top)) {
        if (matches(d, top, window_class, title)) return top;
        continue;
      }
      // A window manager's frame: the program's window is just inside it.
      for (::Window inner : children(d, top))
        if (has_class(d, inner) && matches(d, inner, window_class, title)) return inner;
    }
    return 0;
  }

  WindowHandle find_child_window(WindowHandle parent, std::string_view window_class,
                                 std::string_view title) const override {
    Display* d = display();
    if (!d || !exists(d, parent)) return 0;
    sync_ours();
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

  bool window_exists(WindowHandle window) const override {
    Display* d = display();
    return d && exists(d, window);
  }

  ProcessId window_process(WindowHandle window) const override {
    if (ours(window)) return getpid();
    Display* d = display();
    if (!d || !exists(d, window)) return 0;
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
        if (type == XA_CARDINAL && format == 32 && count == 1) pid = static_cast<ProcessId>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
        if (pid != 0) return pid;
      }
    }
    return 0;
  }

  std::optional<Rect> window_rect(WindowHandle window) const override {
    Display* d = display();
    if (!d) return std::nullopt;
    sync_ours();
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, static_cast<::Window>(window), &a)) return std::nullopt;
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(d, static_cast<::Window>(window), DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return Rect{x, y, a.width, a.height};
  }

  bool move_window(WindowHandle window, Rect rect) override {
    Display* d = display();
    if (!d || !exists(d, window)) return false;
    if (auto w = ours(window); w && parent_of(window) == 0) {
      SDL_SetWindowPosition(w->sdl, rect.left, rect.top);
      SDL_SetWindowSize(w->sdl, std::max(1, rect.width), std::max(1, rect.height));
      return true;
    }
    XMoveResizeWindow(d, static_cast<::Window>(window), rect.left, rect.top, static_cast<unsigned>(std::max(1, rect.width)),
                      static_cast<unsigned>(std::max(1, rect.height)));
    XFlush(d);
    return true;
  }

  WindowHandle set_parent(WindowHandle window, WindowHandle new_parent, int x, int y) override {
    Display* d = display();
    if (!d || !exists(d, window)) return 0;
    const ::Window root = DefaultRootWindow(d);
    const ::Window target = new_parent == 0 ? root : static_cast<::Window>(new_parent);
    if (target != root && !exists(d, target)) return 0;
    // A window cannot go inside itself or one of its own children.
    for (::Window p = target; p != 0 && p != root; p = parent_x(d, p))
      if (p == window) return 0;
    const ::Window previous = parent_x(d, static_cast<::Window>(window));
    if (previous == 0) return 0;
    XReparentWindow(d, static_cast<::Window>(window), target, x, y);
    XSync(d, False);
    if (parent_x(d, static_cast<::Window>(window)) != target) return 0;
    return previous;
  }

  WindowHandle parent_of(WindowHandle window) const override {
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

  std::vector<WindowHandle> child_windows(WindowHandle parent) const override {
    Display* d = display();
    if (!d || !exists(d, parent)) return {};
    sync_ours();
    const auto kids = children(d, static_cast<::Window>(parent));
    return {kids.begin(), kids.end()};
  }

  void add_to_save_set(WindowHandle window) override {
    // The save set belongs to the connection that made our windows: SDL's.
    Display* d = sdl_display_ ? sdl_display_ : display();
    if (!d) return;
    XAddToSaveSet(d, static_cast<::Window>(window));
    XFlush(d);
  }

  void set_focus(WindowHandle window) override {
    Display* d = display();
    if (!d || !exists(d, window)) return;
    XSetInputFocus(d, static_cast<::Window>(window), RevertToParent, CurrentTime);
    XFlush(d);
  }

  void bring_to_front(WindowHandle window) override {
    if (auto w = ours(window)) {
      SDL_ShowWindow(w->sdl);
      SDL_RaiseWindow(w->sdl);
    }
  }

  WindowHandle focused_window() const override {
    Display* d = display();
    if (!d) return 0;
    ::Window w = 0;
    int revert = 0;
    XGetInputFocus(d, &w, &revert);
    return w == PointerRoot ? 0 : w;
  }

  void watch_window(WindowHandle window, WindowWatcher watcher) override {
    Display* d = own_display();
    if (!d) return;
    if (!watcher) {
      if (watched_.erase(window) && exists(d, window)) XSelectInput(d, static_cast<::Window>(window), NoEventMask);
      XFlush(d);
      return;
    }
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, static_cast<::Window>(window), &a)) return;
    XSelectInput(d, static_cast<::Window>(window), StructureNotifyMask | ExposureMask);
    XFlush(d);
    auto& entry = watched_[window];
    entry.watcher = std::move(watcher);
    entry.last = window_rect(window).value_or(Rect{});
  }

  // ---- keyboard ----

  void set_key_hook(KeyHook hook) override {
    hook_ = std::move(hook);
    publish_hook(static_cast<bool>(hook_));
  }

  void deliver_key(KeyHookEvent& event) override {
    if (hook_) {
      auto hook = hook_;
      hook(event);
    } else {
      forward_key(event);
    }
    if (event.consumed) return;
    auto w = ours(event.window);
    if (!w) return;
    const auto handlers = w->handlers;
    const KeyEvent k{event.scan_code, event.shift};
    if (event.down && handlers.key_down) handlers.key_down(k);
    if (!event.down && handlers.key_up) handlers.key_up(k);
  }

  // Kept from the key events as they are dispatched (SDL's own table runs ahead of them: it
  // already holds the release of a key whose press is still being handled).
  KeyState key_state() const override {
    KeyState state = forwarded_keys_;
    for (std::size_t i = 0; i < state.size(); ++i) state[i] |= own_keys_[i];
    return state;
  }

  // The keyboard's Scroll Lock light where the server drives one from a modifier or control;
  // otherwise (the usual X keymap binds Scroll_Lock to nothing, so its light never changes) the
  // key's own toggle as the keyboard hook saw it.
  void beep() override {
    if (Display* d = display()) {
      XBell(d, 0);
      XFlush(d);
    }
  }

  bool scroll_lock_on() const override {
    if (Display* d = display()) {
      Bool on = False;
      XkbIndicatorMapRec map{};
      if (XkbGetNamedIndicator(d, XInternAtom(d, "Scroll Lock", False), nullptr, &on, &map, nullptr) &&
          (map.mods.mask != 0 || map.ctrls != 0 || (map.which_groups != 0 && map.groups != 0)))
        return on;
    }
    return scroll_toggle_;
  }

 private:
  struct Window {
    WindowHandle handle = 0;
    SDL_Window* sdl = nullptr;
    WindowHandlers handlers;
    MouseClicks clicks;
    PointerShape cursor = PointerShape::Arrow;
  };
  struct Watched {
    WindowWatcher watcher;
    Rect last;
  };

  // The window manager keeps `window` above `owner`, as an owned pop-up stays above the window
  // that owns it: the owner is its transient-for window.
  void keep_above_owner(WindowHandle window, WindowHandle owner) {
    Display* d = sdl_display_;
    if (!d || !exists(d, owner)) return;
    XSetTransientForHint(d, static_cast<::Window>(window), static_cast<::Window>(owner));
    XFlush(d);
  }

  // Destroys every window of ours, children before their parents: destroying a parent takes
  // its children's X windows with it, and SDL would then act on windows that no longer exist.
  // A window already gone (its parent in another process was destroyed) is still destroyed in
  // SDL, without waiting for a notice the server will not send.
  void destroy_all_windows() {
    if (windows_.empty()) return;
    sync_ours();
    Display* d = own_display();
    std::vector<std::pair<int, std::shared_ptr<Window>>> by_depth;
    for (auto& [h, w] : windows_) {
      int depth = 0;
      if (d)
        for (::Window p = parent_x(d, static_cast<::Window>(h)); p != 0 && p != DefaultRootWindow(d); p = parent_x(d, p))
          ++depth;
      by_depth.emplace_back(depth, w);
    }
    std::stable_sort(by_depth.begin(), by_depth.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    windows_.clear();
    by_sdl_id_.clear();
    XSetErrorHandler(ignore_x_error);
    for (auto& [depth, w] : by_depth) {
      hand_unmap_notice(w->handle);
      SDL_DestroyWindow(w->sdl);
    }
    if (sdl_display_) XSync(sdl_display_, False);
  }

  // SDL hides a window by unmapping it and then waits for the server's unmap notice, which
  // never comes for a window that no longer exists or is not mapped after all. One is put in
  // front of SDL's queue, so the wait ends at once; a notice for a window SDL no longer has is
  // passed over when SDL reads it.
  void hand_unmap_notice(WindowHandle window) {
    if (!sdl_display_) return;
    XEvent notice{};
    notice.xunmap.type = UnmapNotify;
    notice.xunmap.display = sdl_display_;
    notice.xunmap.event = static_cast<::Window>(window);
    notice.xunmap.window = static_cast<::Window>(window);
    XPutBackEvent(sdl_display_, &notice);
  }

  bool ensure_sdl() {
    if (sdl_started_) return true;
    // Software framebuffer: the window keeps one X window for its whole life.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Interrupt and terminate end the program as for any other; SDL would turn them into
    // quit events nobody asked for.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    sdl_started_ = true;
    own_display();  // installs the error handler before any call on foreign windows
    return true;
  }

  Display* own_display() const {
    if (!x_ && !x_failed_) {
      x_ = XOpenDisplay(nullptr);
      if (x_)
        XSetErrorHandler(ignore_x_error);
      else
        x_failed_ = true;  // no display: every look-up answers "none" without trying again
    }
    return x_;
  }
  Display* display() const { return own_display(); }

  // Makes what SDL asked of the server for our windows visible to our own connection.
  void sync_ours() const {
    if (sdl_display_) XSync(sdl_display_, False);
  }

  std::shared_ptr<Window> ours(WindowHandle h) const {
    auto it = windows_.find(h);
    return it == windows_.end() ? nullptr : it->second;
  }

  static std::vector<::Window> children(Display* d, ::Window w) {
    ::Window root = 0, parent = 0, *kids = nullptr;
    unsigned count = 0;
    std::vector<::Window> out;
    if (XQueryTree(d, w, &root, &parent, &kids, &count) && kids) {
      out.assign(kids, kids + count);
      XFree(kids);
    }
    return out;
  }

  static ::Window parent_x(Display* d, ::Window w) {
    ::Window root = 0, parent = 0, *kids = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &count)) return 0;
    if (kids) XFree(kids);
    return parent;
  }

  static bool exists(Display* d, WindowHandle w) {
    XWindowAttributes a;
    return w != 0 && XGetWindowAttributes(d, static_cast<::Window>(w), &a) != 0;
  }

  static bool has_class(Display* d, ::Window w) {
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint)) return false;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return true;
  }

  static std::string title_of(Display* d, ::Window w) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
      if (type == utf8 && format == 8) title.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
      if (type == utf8) return title;
    }
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
      title = name;
      XFree(name);
    }
    return title;
  }

  static bool matches(Display* d, ::Window w, std::string_view window_class, std::string_view title) {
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

  void move_resize_request(WindowHandle window, long direction) {
    Display* d = display();
    if (!d || !exists(d, window)) return;
    // The window manager takes over the pointer as if the caption or edge had been grabbed.
    ::Window root_return = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root_return, &child, &rx, &ry, &wx, &wy, &mask);
    // The press's grab belongs to the connection that made our windows.
    XUngrabPointer(sdl_display_ ? sdl_display_ : d, CurrentTime);
    if (sdl_display_) XFlush(sdl_display_);
    if (sdl_started_) SDL_CaptureMouse(SDL_FALSE);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<::Window>(window);
    e.xclient.message_type = XInternAtom(d, "_NET_WM_MOVERESIZE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = rx;
    e.xclient.data.l[1] = ry;
    e.xclient.data.l[2] = direction;
    e.xclient.data.l[3] = Button1;
    e.xclient.data.l[4] = 1;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
  }

  void apply_cursor(PointerShape cursor) {
    const auto index = static_cast<std::size_t>(cursor);
    if (!cursors_[index]) {
      SDL_SystemCursor shape = SDL_SYSTEM_CURSOR_ARROW;
      switch (cursor) {
        case PointerShape::Arrow: shape = SDL_SYSTEM_CURSOR_ARROW; break;
        case PointerShape::SizeNS: shape = SDL_SYSTEM_CURSOR_SIZENS; break;
        case PointerShape::SizeWE: shape = SDL_SYSTEM_CURSOR_SIZEWE; break;
        case PointerShape::Hand:
        case PointerShape::HandPlus:
        case PointerShape::HandMinus: shape = SDL_SYSTEM_CURSOR_HAND; break;
      }
      cursors_[index] = SDL_CreateSystemCursor(shape);
    }
    if (cursors_[index]) SDL_SetCursor(cursors_[index]);
  }

  void run_posted() {
    auto round = std::move(posted_);
    posted_.clear();
    for (auto& task : round) task();
  }

  std::shared_ptr<Window> by_sdl(Uint32 id) const {
    auto it = by_sdl_id_.find(id);
    return it == by_sdl_id_.end() ? nullptr : ours(it->second);
  }

  void dispatch(const SDL_Event& e) {
    switch (e.type) {
      case SDL_WINDOWEVENT: {
        auto w = by_sdl(e.window.windowID);
        if (!w) return;
        const auto h = w->handlers;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
            if (h.paint) h.paint();
            break;
          case SDL_WINDOWEVENT_MOVED:
            if (h.moved) h.moved(e.window.data1, e.window.data2);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (h.sized) h.sized(e.window.data1, e.window.data2);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            if (h.close) h.close();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            reread_held_keys();
            if (h.focus) h.focus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            reread_held_keys();
            if (h.focus) h.focus(false);
            break;
          case SDL_WINDOWEVENT_ENTER:
            apply_cursor(w->cursor);
            break;
          default: break;
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
          left_press_.reset();
          if (moving_) {
            follow_pointer();  // to where the button came up
            moving_.reset();
          }
        }
        auto w = by_sdl(e.button.windowID);
        if (w && e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT)
          if (const auto at = window_rect(w->handle)) left_press_ = std::pair{at->left + e.button.x, at->top + e.button.y};
        const int b = sdl_button(e.button.button);
        if (!w || b == 0) return;
        const auto h = w->handlers;
        const MouseEvent m{b, shift_from_mods(SDL_GetModState()), e.button.x, e.button.y};
        if (e.type == SDL_MOUSEBUTTONDOWN)
          w->clicks.press(h, m, now());
        else
          w->clicks.release(h, m);
        break;
      }
      case SDL_MOUSEMOTION: {
        if (moving_) {
          follow_pointer();
          break;
        }
        auto w = by_sdl(e.motion.windowID);
        if (!w) return;
        const auto h = w->handlers;
        w->clicks.move(h, {0, shift_from_mods(SDL_GetModState()), e.motion.x, e.motion.y});
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        auto w = by_sdl(e.key.windowID);
        KeyHookEvent k;
        k.down = e.type == SDL_KEYDOWN;
        k.scan_code = scan_code_from_sdl(e.key.keysym.scancode);
        k.shift = shift_from_mods(static_cast<SDL_Keymod>(e.key.keysym.mod));
        k.window = w ? w->handle : 0;
        k.process = getpid();
        if (k.scan_code == 0) break;
        if (k.down && e.key.repeat == 0) toggle_lock_key(k.scan_code);
        own_keys_[static_cast<std::size_t>(k.scan_code)] = k.down ? 0x80 : 0;
        deliver_key(k);
        break;
      }
      default: break;
    }
  }

  // A window being moved by the pointer: it goes where the pointer has gone since the move
  // began. The move ends once the left button is no longer held. Called for every motion and
  // every pass of the loop (the window follows the pointer, so the pointer may stand still
  // within it and bring no motion event).
  void follow_pointer() {
    Display* d = display();
    if (!d || !exists(d, moving_->window)) {
      moving_.reset();
      return;
    }
    ::Window root_return = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(d, DefaultRootWindow(d), &root_return, &child, &rx, &ry, &wx, &wy, &mask)) return;
    const Rect& o = moving_->origin;
    const int left = o.left + rx - moving_->pointer_x, top = o.top + ry - moving_->pointer_y;
    if (left != moving_->last_left || top != moving_->last_top) {
      moving_->last_left = left;
      moving_->last_top = top;
      if (auto w = ours(moving_->window); w && moving_->top_level)
        SDL_SetWindowPosition(w->sdl, left, top);
      else
        XMoveWindow(d, static_cast<::Window>(moving_->window), left, top);
      XFlush(d);
    }
    if ((mask & Button1Mask) == 0) moving_.reset();
  }

  // The keys held as the X server has them: a key the tables hold that the server reports up is
  // released. A release is lost when the window that had the keyboard goes away or the focus
  // moves on; without this every lower key code would resolve to the key left down.
  void reread_held_keys() {
    Display* d = own_display();
    if (!d) return;
    char server[32] = {};
    XQueryKeymap(d, server);
    for (int code = 1; code < static_cast<int>(own_keys_.size()); ++code) {
      const auto i = static_cast<std::size_t>(code);
      if (own_keys_[i] == 0 && forwarded_keys_[i] == 0) continue;
      const int key = x_keycode_of_scan_code(code);
      if (key <= 0 || key >= 256) continue;
      if ((server[key / 8] & (1 << (key % 8))) == 0) own_keys_[i] = forwarded_keys_[i] = 0;
    }
  }

  // The end of another process's window that a forwarded key went down in is noticed, so that
  // the keys are read again then.
  void watch_key_window(WindowHandle window) {
    Display* d = own_display();
    if (!d || window == 0 || ours(window) || key_windows_.count(window) != 0) return;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, static_cast<::Window>(window), &a)) return;
    XSelectInput(d, static_cast<::Window>(window), a.your_event_mask | StructureNotifyMask);
    XFlush(d);
    key_windows_.insert(window);
  }

  // A press (not a repeat) of Scroll Lock turns its toggle over.
  void toggle_lock_key(int scan_code) {
    if (scan_code == scan::scroll_lock) scroll_toggle_ = !scroll_toggle_;
  }

  Atom atom(const char* name) const { return XInternAtom(x_, name, False); }

  // The root property that names the desktop's hook holder: a window of its own connection.
  Atom hook_property() const {
    return XInternAtom(x_, ("COCKPIT_KEY_HOOK" + session_).c_str(), False);
  }

  void publish_hook(bool on) {
    if (!on && !hook_box_) return;
    Display* d = own_display();
    if (!d) return;
    const ::Window root = DefaultRootWindow(d);
    if (on && !hook_box_) {
      hook_box_ = XCreateWindow(d, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    }
    if (on) {
      const unsigned long id = hook_box_;
      XChangeProperty(d, root, hook_property(), XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&id), 1);
    } else if (hook_box_) {
      if (hook_holder() == hook_box_) XDeleteProperty(d, root, hook_property());
      XDestroyWindow(d, hook_box_);
      hook_box_ = 0;
    }
    XFlush(d);
  }

  ::Window hook_holder() const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window holder = 0;
    if (XGetWindowProperty(x_, DefaultRootWindow(x_), hook_property(), 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
      if (type == XA_WINDOW && format == 32 && count == 1) holder = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
      XFree(data);
    }
    return holder;
  }

  // Sends a key of our windows to the desktop's hook holder and waits briefly for its answer.
  void forward_key(KeyHookEvent& event) {
    Display* d = own_display();
    if (!d) return;
    const ::Window holder = hook_holder();
    if (holder == 0 || holder == hook_box_ || !exists(d, holder)) return;
    if (!reply_box_) reply_box_ = XCreateWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    const long sequence = ++key_sequence_;
    XEvent m{};
    m.xclient.type = ClientMessage;
    m.xclient.window = holder;
    m.xclient.message_type = atom("COCKPIT_KEY");
    m.xclient.format = 32;
    m.xclient.data.l[0] = sequence;
    m.xclient.data.l[1] = (event.scan_code & 0xFF) | (event.down ? 0x100 : 0) | ((event.shift & 0xFF) << 16);
    m.xclient.data.l[2] = static_cast<long>(event.process);
    m.xclient.data.l[3] = static_cast<long>(event.window);
    m.xclient.data.l[4] = static_cast<long>(reply_box_);
    XSendEvent(d, holder, False, NoEventMask, &m);
    XFlush(d);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < deadline) {
      while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == ClientMessage && e.xclient.window == reply_box_ && e.xclient.message_type == atom("COCKPIT_KEY_ANSWER")) {
          if (e.xclient.data.l[0] == sequence) {
            event.consumed = e.xclient.data.l[1] != 0;
            return;
          }
          continue;  // the late answer to a key that was already let through
        }
        early_events_.push_back(e);  // for the next pass of the loop
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // A key forwarded by another process: our hook decides, the sender hears whether it was consumed.
  void answer_forwarded_key(const XClientMessageEvent& m) {
    KeyHookEvent k;
    k.scan_code = static_cast<int>(m.data.l[1] & 0xFF);
    k.down = (m.data.l[1] & 0x100) != 0;
    k.shift = static_cast<int>((m.data.l[1] >> 16) & 0xFF);
    k.process = m.data.l[2];
    k.window = static_cast<WindowHandle>(m.data.l[3]);
    // SDL sees only the keys of our own windows: the keyboard state the hook reads must hold
    // the forwarded key too.
    auto& held = forwarded_keys_[static_cast<std::size_t>(k.scan_code)];
    if (k.down && held == 0) toggle_lock_key(k.scan_code);
    held = k.down ? 0x80 : 0;
    if (k.down) watch_key_window(k.window);
    if (hook_) {
      auto hook = hook_;
      hook(k);
    }
    const ::Window reply_to = static_cast<::Window>(m.data.l[4]);
    if (!x_ || reply_to == 0) return;
    XEvent a{};
    a.xclient.type = ClientMessage;
    a.xclient.window = reply_to;
    a.xclient.message_type = atom("COCKPIT_KEY_ANSWER");
    a.xclient.format = 32;
    a.xclient.data.l[0] = m.data.l[0];
    a.xclient.data.l[1] = k.consumed ? 1 : 0;
    XSendEvent(x_, reply_to, False, NoEventMask, &a);
    XFlush(x_);
  }

  // Notices of the watched windows of other processes.
  void poll_foreign() {
    if (!x_) return;
    while (!early_events_.empty() || XPending(x_) > 0) {
      XEvent e;
      if (!early_events_.empty()) {
        e = early_events_.front();
        early_events_.pop_front();
      } else {
        XNextEvent(x_, &e);
      }
      if (e.type == ClientMessage && hook_box_ && e.xclient.window == hook_box_ &&
          e.xclient.message_type == atom("COCKPIT_KEY")) {
        answer_forwarded_key(e.xclient);
        continue;
      }
      const WindowHandle h = e.xany.window;
      if (e.type == DestroyNotify && e.xdestroywindow.window == h && key_windows_.erase(h) != 0) reread_held_keys();
      auto it = watched_.find(h);
      if (it == watched_.end()) continue;
      auto watcher = it->second.watcher;
      switch (e.type) {
        case ConfigureNotify: {
          const Rect now_at = window_rect(h).value_or(Rect{});
          const Rect was = it->second.last;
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
            watched_.erase(it);
            watcher(h, WindowNotice::Destroyed);
          }
          break;
        default: break;
      }
    }
  }

  std::string session_;  // the cockpit session whose processes share the keyboard hook
  std::chrono::steady_clock::time_point start_;
  TimerTable timers_;
  std::deque<std::function<void()>> posted_;
  bool quit_ = false;
  int exit_code_ = 0;
  ThreadPriority priority_ = ThreadPriority::Normal;
  bool sdl_started_ = false;
  mutable Display* x_ = nullptr;       // our own connection: other processes' windows
  mutable bool x_failed_ = false;
  Display* sdl_display_ = nullptr;     // SDL's connection: our windows
  std::map<WindowHandle, std::shared_ptr<Window>> windows_;
  std::map<Uint32, WindowHandle> by_sdl_id_;
  std::map<WindowHandle, Watched> watched_;
  std::array<SDL_Cursor*, 6> cursors_{};
  KeyHook hook_;
  ::Window hook_box_ = 0;   // receives the keys other processes forward while we hold the hook
  ::Window reply_box_ = 0;  // receives the holder's answers to the keys we forward
  long key_sequence_ = 0;
  KeyState own_keys_{};        // keys of our windows held now, by scan code
  KeyState forwarded_keys_{};  // keys of other processes' windows held now, by scan code
  std::set<WindowHandle> key_windows_;  // other processes' windows a forwarded key went down in
  bool scroll_toggle_ = false;  // Scroll Lock's toggle, from the presses the hook saw
  struct Moving {
    WindowHandle window = 0;
    bool top_level = true;
    int pointer_x = 0, pointer_y = 0;  // where the pointer was on the screen when the move began
    Rect origin;                       // where the window was then (within its parent for a child)
    int last_left = 0, last_top = 0;   // where it was last sent
  };
  std::optional<Moving> moving_;
  std::optional<std::pair<int, int>> left_press_;  // where the left button went down, on the screen
  std::deque<XEvent> early_events_;  // read while waiting for an answer
};

}  // namespace

std::unique_ptr<System> make_sdl_system(std::string_view session) {
  return std::make_unique<SdlSystem>(std::string(session));
}

}  // namespace platform::win
