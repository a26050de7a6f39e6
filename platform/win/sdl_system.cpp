// The real window system: the SDL2 event loop and our own windows on X11, the wall clock and
// message boxes. Other processes' windows are x_windows.cpp's, the keyboard hook across
// processes key_hook.cpp's.

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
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
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win/descriptor_watch.h"
#include "platform/win/key_hook.h"
#include "platform/win/mouse_clicks.h"
#include "platform/win/scan_codes.h"
#include "platform/win/system.h"
#include "platform/win/timer_table.h"
#include "platform/win/x_message_box.h"
#include "platform/win/x_windows.h"

namespace platform::win {
namespace {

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

static_assert(SDL_CONTROLLER_BUTTON_A == controller_button::a &&
              SDL_CONTROLLER_BUTTON_LEFTSHOULDER == controller_button::left_shoulder &&
              SDL_CONTROLLER_BUTTON_DPAD_RIGHT == controller_button::dpad_right);

// How much later than its due time a timer may fire, to fire with another: about the system
// tick that a form's timer on the original platform fired on anyway (15.6 ms).
constexpr Duration kTimerSlack{15};

class SdlSystem final : public System {
 public:
  explicit SdlSystem(std::string session)
      : start_(std::chrono::steady_clock::now()),
        keys_(x_, session, [this](WindowHandle window) { return ours(window) != nullptr; }) {
    x_.set_session(std::move(session));
  }

  ~SdlSystem() override {
    keys_.withdraw();
    destroy_all_windows();
    for (auto* c : cursors_)
      if (c) SDL_FreeCursor(c);
    // Errors of requests on windows that went meanwhile must reach our handler, not the one
    // SDL puts back when it quits (that one ends the process).
    x_.sync();
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
    if (controllers_started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ignore_x_errors();
    // The key hook's windows and then our own connection go with the members.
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
      const bool idle_forever = !due && posted_.empty() && windows_.empty() && !x_.watching() && !keys_.holding() &&
                                descriptors_.empty();
      if (idle_forever) return -1;
      // Wait for an event, a watched descriptor or the next tick. Foreign windows and the keys
      // other processes forward (they wait on us) come on our own connection: the wait takes
      // it with SDL's and the descriptors where it can, and polls them now and then where it
      // cannot.
      // Timers due within a few milliseconds of the first fire with it, at the last of them:
      // a form's timer was never more exact than that, and each wake-up of the loop costs more
      // than a tick a little late (the display gauges' frames and the module's own timers would
      // otherwise wake it apart, a few milliseconds from one another).
      if (due) due = timers_.last_due_by(*due + kTimerSlack);
      Duration wait = due ? std::max(Duration{0}, *due - now()) : Duration{100};
      const bool foreign = x_.watching() || keys_.holding() || !descriptors_.empty();
      const bool both = foreign && sdl_started_ && x_.sdl_connection() != nullptr;
      if (!both && x_.watching()) wait = std::min(wait, Duration{20});
      if (!both && keys_.holding()) wait = std::min(wait, Duration{10});
      if (!both && sdl_started_ && !descriptors_.empty()) wait = std::min(wait, Duration{10});
      if (moving_) wait = std::min(wait, Duration{10});    // the window follows the pointer
      if (!notices_.empty()) wait = std::min(wait, Duration{50});  // open notices are polled
      if (!posted_.empty()) wait = Duration{0};
      if (both) {
        // What the loop's own calls gave SDL to tell (a window shown or moved) is told first.
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) continue;
        woken_ = x_.wait_for_events(static_cast<int>(wait.count()), descriptors_.descriptors());
      } else if (sdl_started_) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(wait.count())) == 1) dispatch(e);
      } else if (!descriptors_.empty()) {
        descriptors_.wait(static_cast<int>(wait.count()));
      } else if (wait.count() > 0) {
        std::this_thread::sleep_for(wait);
      }
    }
    return exit_code_;
  }

  void do_events() override {
    run_posted();
    // After a wait that brought nothing from the X server (a timer's turn, or a descriptor's),
    // the server is not asked again: SDL's own queue is read as it stands. It is asked at least
    // every tenth of a second all the same, for what SDL settles on its own time (a change of
    // focus). A game controller needs no asking: it is read by its state, which reads its
    // device (game_controller), and simhost reads it every frame.
    const XWindows::Woken woken = std::exchange(woken_, XWindows::Woken{});
    const bool ask = woken.x_events || now() - last_asked_ >= Duration{100};
    if (sdl_started_) {
      SDL_Event e;
      if (ask) {
        while (SDL_PollEvent(&e) == 1) dispatch(e);
      } else {
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) dispatch(e);
      }
    }
    if (ask) last_asked_ = now();
    if (moving_) follow_pointer();
    if (ask) poll_foreign();
    poll_notices();
    if (woken.descriptors) descriptors_.serve();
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
  void sleep(Duration duration) override { std::this_thread::sleep_for(duration); }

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

  void notice_box(std::string_view text, std::string_view title) override {
    if (std::getenv("DISPLAY") != nullptr)
      if (auto box = XMessageBox::open(std::string(title), std::string(text), {"OK"}, 0, 0)) {
        notices_.push_back(std::move(box));
        return;
      }
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(), static_cast<int>(text.size()),
                 text.data());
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
    w->window_class = spec.window_class;
    w->top_level = spec.parent == 0;
    Display* sdl_display = info.info.x11.display;
    x_.set_sdl_connection(sdl_display);
    // The class that find_window matches, on the window itself (SDL names all of a process's
    // windows after the program).
    std::string name = spec.window_class;
    XClassHint hint{name.data(), name.data()};
    XSetClassHint(sdl_display, static_cast<::Window>(w->handle), &hint);
    x_.mark_session(sdl_display, w->handle);
    XFlush(sdl_display);
    windows_.emplace(w->handle, w);
    by_sdl_id_[SDL_GetWindowID(sdl)] = w->handle;
    if (spec.parent != 0) {
      XSync(sdl_display, False);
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
    // Another process's window docked into ours goes back on the desktop where it stands.
    for (const auto child : x_.child_windows(window)) {
      if (ours(child)) continue;
      const auto at = x_.window_rect(child);
      x_.set_parent(child, 0, at ? at->left : 0, at ? at->top : 0);
    }
    by_sdl_id_.erase(SDL_GetWindowID(w->sdl));
    windows_.erase(window);
    if (x_.gone(window)) hand_unmap_notice(window);
    SDL_DestroyWindow(w->sdl);
    keys_.reread_held_keys();  // a window that goes with a key down hears no release
  }

  void set_title(WindowHandle window, std::string_view title) override {
    if (auto w = ours(window)) SDL_SetWindowTitle(w->sdl, std::string(title).c_str());
  }

  void show_window(WindowHandle window, bool visible) override {
    if (auto w = ours(window)) {
      if (visible) {
        SDL_ShowWindow(w->sdl);
      } else {
        if (x_.gone(window)) hand_unmap_notice(window);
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
    if (!x_.exists(window)) return;
    const auto at = window_rect(window);
    if (!at) return;
    const auto pointer = x_.pointer();
    if (!pointer.on_screen) return;
    if (!pointer.left_down) return;  // the button is already up: nothing to follow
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
    m.pointer_x = left_press_ ? left_press_->first : pointer.x;
    m.pointer_y = left_press_ ? left_press_->second : pointer.y;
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

  WindowHandle desktop_window() const override { return x_.desktop_window(); }
  Rect screen_rect() const override { return x_.screen_rect(); }

  WindowHandle find_own_window(std::string_view window_class) const override {
    for (const auto& [handle, w] : windows_)
      if (w->window_class == window_class && w->top_level) return handle;
    return 0;
  }

  WindowHandle find_window(std::string_view window_class, std::string_view title) const override {
    return x_.find_window(window_class, title);
  }

  WindowHandle find_child_window(WindowHandle parent, std::string_view window_class,
                                 std::string_view title) const override {
    return x_.find_child_window(parent, window_class, title);
  }

  std::vector<WindowHandle> windows_of_class(std::string_view window_class) const override {
    return x_.windows_of_class(window_class);
  }

  bool window_exists(WindowHandle window) const override { return x_.exists(window); }

  ProcessId window_process(WindowHandle window) const override {
    if (ours(window)) return getpid();
    return x_.window_process(window);
  }

  std::optional<Rect> window_rect(WindowHandle window) const override { return x_.window_rect(window); }

  bool move_window(WindowHandle window, Rect rect) override {
    if (auto w = ours(window); w && x_.exists(window) && parent_of(window) == 0) {
      SDL_SetWindowPosition(w->sdl, rect.left, rect.top);
      SDL_SetWindowSize(w->sdl, std::max(1, rect.width), std::max(1, rect.height));
      return true;
    }
    return x_.move_window(window, rect);
  }

  WindowHandle set_parent(WindowHandle window, WindowHandle new_parent, int x, int y) override {
    return x_.set_parent(window, new_parent, x, y);
  }

  WindowHandle parent_of(WindowHandle window) const override { return x_.parent_of(window); }

  std::vector<WindowHandle> child_windows(WindowHandle parent) const override { return x_.child_windows(parent); }

  void add_to_save_set(WindowHandle window) override { x_.add_to_save_set(window); }

  void set_focus(WindowHandle window) override { x_.set_focus(window); }

  // The window manager's close request: WM_DELETE_WINDOW of the WM_PROTOCOLS message.
  void close_window(WindowHandle window) override {
    if (!x_.exists(window)) return;
    Display* d = x_.display();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<::Window>(window);
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, static_cast<::Window>(window), False, NoEventMask, &e);
    XFlush(d);
  }

  void bring_to_front(WindowHandle window) override {
    if (auto w = ours(window)) {
      SDL_ShowWindow(w->sdl);
      SDL_RaiseWindow(w->sdl);
    }
  }

  WindowHandle focused_window() const override { return x_.focused_window(); }

  void watch_window(WindowHandle window, WindowWatcher watcher) override { x_.watch_window(window, std::move(watcher)); }

  void watch_children(WindowHandle parent, std::function<void()> changed) override {
    x_.watch_children(parent, std::move(changed));
  }

  void watch_descriptor(int fd, std::function<void()> ready) override { descriptors_.watch(fd, std::move(ready)); }

  // ---- keyboard ----

  void set_key_hook(KeyHook hook) override { keys_.set_hook(std::move(hook)); }

  void deliver_key(KeyHookEvent& event) override {
    keys_.decide(event);
    if (event.consumed) return;
    auto w = ours(event.window);
    if (!w) return;
    const auto handlers = w->handlers;
    const KeyEvent k{event.scan_code, event.shift};
    if (event.down && handlers.key_down) handlers.key_down(k);
    if (!event.down && handlers.key_up) handlers.key_up(k);
  }

  KeyState key_state() const override { return keys_.key_state(); }

  void beep() override {
    if (Display* d = x_.display()) {
      XBell(d, 0);
      XFlush(d);
    }
  }

  bool scroll_lock_on() const override { return keys_.scroll_lock_on(); }

  // ---- game controller ----

  std::optional<ControllerState> game_controller() override {
    if (!controllers_started_) {
      // Controllers are read without a display: their events are not needed, only their state.
      SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
      if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return std::nullopt;
      controllers_started_ = true;
    }
    SDL_GameControllerUpdate();
    if (controller_ != nullptr && !SDL_GameControllerGetAttached(controller_)) {
      SDL_GameControllerClose(controller_);
      controller_ = nullptr;
    }
    if (controller_ == nullptr) {
      for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i)
        if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
      if (controller_ == nullptr) return std::nullopt;
    }
    const auto axis = [this](SDL_GameControllerAxis a) {
      return std::clamp(SDL_GameControllerGetAxis(controller_, a) / 32767.0, -1.0, 1.0);
    };
    ControllerState c;
    const char* name = SDL_GameControllerName(controller_);
    c.name = name != nullptr ? name : "";
    c.left_x = axis(SDL_CONTROLLER_AXIS_LEFTX);
    c.left_y = axis(SDL_CONTROLLER_AXIS_LEFTY);
    c.right_x = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    c.right_y = axis(SDL_CONTROLLER_AXIS_RIGHTY);
    c.left_trigger = std::max(0.0, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    c.right_trigger = std::max(0.0, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    for (int b = 0; b <= controller_button::dpad_right; ++b)
      if (SDL_GameControllerGetButton(controller_, static_cast<SDL_GameControllerButton>(b)) != 0) c.buttons |= 1u << b;
    return c;
  }

 private:
  bool controllers_started_ = false;
  SDL_GameController* controller_ = nullptr;

  struct Window {
    WindowHandle handle = 0;
    SDL_Window* sdl = nullptr;
    WindowHandlers handlers;
    MouseClicks clicks;
    PointerShape cursor = PointerShape::Arrow;
    std::string window_class;  // as made
    bool top_level = true;     // made without a parent
  };

  // The window manager keeps `window` above `owner`, as an owned pop-up stays above the window
  // that owns it: the owner is its transient-for window.
  void keep_above_owner(WindowHandle window, WindowHandle owner) {
    Display* d = x_.sdl_connection();
    if (!d || !x_window_exists(d, owner)) return;
    XSetTransientForHint(d, static_cast<::Window>(window), static_cast<::Window>(owner));
    XFlush(d);
  }

  // Destroys every window of ours, children before their parents: destroying a parent takes
  // its children's X windows with it, and SDL would then act on windows that no longer exist.
  // A window already gone (its parent in another process was destroyed) is still destroyed in
  // SDL, without waiting for a notice the server will not send.
  void destroy_all_windows() {
    if (windows_.empty()) return;
    x_.sync_ours();
    std::vector<std::pair<int, std::shared_ptr<Window>>> by_depth;
    for (auto& [h, w] : windows_) by_depth.emplace_back(x_.depth(h), w);
    std::stable_sort(by_depth.begin(), by_depth.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    windows_.clear();
    by_sdl_id_.clear();
    ignore_x_errors();
    for (auto& [depth, w] : by_depth) {
      hand_unmap_notice(w->handle);
      SDL_DestroyWindow(w->sdl);
    }
    if (Display* sdl_display = x_.sdl_connection()) XSync(sdl_display, False);
  }

  // SDL hides a window by unmapping it and then waits for the server's unmap notice, which
  // never comes for a window that no longer exists or is not mapped after all. One is put in
  // front of SDL's queue, so the wait ends at once; a notice for a window SDL no longer has is
  // passed over when SDL reads it.
  void hand_unmap_notice(WindowHandle window) {
    Display* sdl_display = x_.sdl_connection();
    if (!sdl_display) return;
    XEvent notice{};
    notice.xunmap.type = UnmapNotify;
    notice.xunmap.display = sdl_display;
    notice.xunmap.event = static_cast<::Window>(window);
    notice.xunmap.window = static_cast<::Window>(window);
    XPutBackEvent(sdl_display, &notice);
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
    x_.display();  // installs the error handler before any call on foreign windows
    watch_display_loss();  // after SDL's start, which may set a handler of its own
    return true;
  }

  std::shared_ptr<Window> ours(WindowHandle h) const {
    auto it = windows_.find(h);
    return it == windows_.end() ? nullptr : it->second;
  }

  void move_resize_request(WindowHandle window, long direction) {
    if (!x_.exists(window)) return;
    Display* d = x_.display();
    // The window manager takes over the pointer as if the caption or edge had been grabbed.
    const auto pointer = x_.pointer();
    // The press's grab belongs to the connection that made our windows.
    Display* sdl_display = x_.sdl_connection();
    XUngrabPointer(sdl_display ? sdl_display : d, CurrentTime);
    if (sdl_display) XFlush(sdl_display);
    if (sdl_started_) SDL_CaptureMouse(SDL_FALSE);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<::Window>(window);
    e.xclient.message_type = XInternAtom(d, "_NET_WM_MOVERESIZE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = pointer.x;
    e.xclient.data.l[1] = pointer.y;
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

  // An answered notice goes off the screen.
  void poll_notices() {
    std::erase_if(notices_, [](const std::unique_ptr<XMessageBox>& box) { return box->poll().has_value(); });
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
            keys_.reread_held_keys();
            if (h.focus) h.focus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            keys_.reread_held_keys();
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
        keys_.note_own_key(k.scan_code, k.down, e.key.repeat != 0);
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
    if (!x_.exists(moving_->window)) {
      moving_.reset();
      return;
    }
    const auto pointer = x_.pointer();
    if (!pointer.on_screen) return;
    const Rect& o = moving_->origin;
    const int left = o.left + pointer.x - moving_->pointer_x, top = o.top + pointer.y - moving_->pointer_y;
    if (left != moving_->last_left || top != moving_->last_top) {
      moving_->last_left = left;
      moving_->last_top = top;
      if (auto w = ours(moving_->window); w && moving_->top_level)
        SDL_SetWindowPosition(w->sdl, left, top);
      else
        x_.move_to(moving_->window, left, top);
    }
    if (!pointer.left_down) moving_.reset();
  }

  // Notices on our own connection: the keys other processes forward to our hook, and the
  // watched windows of other processes.
  void poll_foreign() {
    XEvent e;
    while (x_.next_event(e))
      if (!keys_.take(e)) x_.notice(e);
  }

  std::chrono::steady_clock::time_point start_;
  TimerTable timers_;
  std::deque<std::function<void()>> posted_;
  bool quit_ = false;
  int exit_code_ = 0;
  ThreadPriority priority_ = ThreadPriority::Normal;
  bool sdl_started_ = false;
  std::map<WindowHandle, std::shared_ptr<Window>> windows_;
  std::map<Uint32, WindowHandle> by_sdl_id_;
  std::array<SDL_Cursor*, 6> cursors_{};
  struct Moving {
    WindowHandle window = 0;
    bool top_level = true;
    int pointer_x = 0, pointer_y = 0;  // where the pointer was on the screen when the move began
    Rect origin;                       // where the window was then (within its parent for a child)
    int last_left = 0, last_top = 0;   // where it was last sent
  };
  std::optional<Moving> moving_;
  std::optional<std::pair<int, int>> left_press_;  // where the left button went down, on the screen
  std::vector<std::unique_ptr<XMessageBox>> notices_;  // notices on the screen, not yet answered
  DescriptorWatch descriptors_;                        // watch_descriptor's
  XWindows::Woken woken_;        // what the loop's last wait found, for the pass after it
  Duration last_asked_{0};       // when the X server's events were last read
  // The key hook goes before the connection it uses.
  XWindows x_;  // other processes' windows, on our own connection
  CrossProcessKeyHook keys_;
};

}  // namespace

std::unique_ptr<System> make_sdl_system(std::string_view session) {
  return std::make_unique<SdlSystem>(std::string(session));
}

}  // namespace platform::win
