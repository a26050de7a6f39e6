#pragma once
// The window system of one process: the event loop with its timers and clock, message boxes,
// thread priority, windows with their mouse and key events, the keyboard hook and key state,
// and the windows of other processes (find, measure, move, re-parent, watch).
//
// Everything runs on one thread, the one that calls run() or do_events(); handlers are called
// from there, never from another thread. Two backends implement System:
//   - make_sdl_system(session): real windows on X11 through SDL2, the wall clock.
//   - HeadlessSystem (headless.h): no display; its clock moves only when a test calls
//     advance(), windows live in an in-memory registry, input is injected by the test.
//
// Timers behave as the timers of a form: each has an interval and an enabled flag; enabling a
// timer or changing its interval starts its countdown afresh; a tick never overlaps itself (a
// handler that processes pending events inside itself is not entered again by its own timer,
// other timers still fire); ticks that were missed while the loop was busy are not made up.
//
//   const TimerId cycle = win.set_timer(500ms, [&] { update_cycle(fmc); });
//   win.set_timer_interval(clr_timer, 150ms);  // and its countdown starts again
//   win.set_timer_enabled(clr_timer, false);   // stopped; the interval is kept
//
// Windows are named by WindowHandle: a non-zero number naming any window on the desktop, ours
// or another process's (the X window id on the real backend). 0 means "no window".

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace platform::win {

using Duration = std::chrono::milliseconds;
using WindowHandle = std::uint64_t;
using ProcessId = std::int64_t;
using TimerId = std::uint32_t;  // 0 is never a timer

// ---- message boxes ------------------------------------------------------------------------

enum class MessageBoxButtons { Ok, OkCancel, YesNo };
enum class MessageBoxIcon { Plain, Information, Warning, Error };
enum class MessageBoxResult { Ok, Cancel, Yes, No };

struct MessageBoxRecord {  // what a headless message box recorded
  std::string text;
  std::string title;
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
  MessageBoxIcon icon = MessageBoxIcon::Plain;
};

// ---- thread priority ----------------------------------------------------------------------

enum class ThreadPriority { Normal, AboveNormal, Highest };

// ---- geometry and pixels ------------------------------------------------------------------

// Screen and window pixels, and pixel buffers as the drawing layer holds them (geometry.h).
using Rect = platform::Rect;
using PixelView = platform::PixelView;

// ---- input --------------------------------------------------------------------------------

// Mouse buttons and modifier bits numbered as the forms runtime numbers them.
namespace button {
constexpr int left = 1, right = 2, middle = 4;
}
namespace shift_bit {
constexpr int shift = 1, ctrl = 2, alt = 4;
}

struct MouseEvent {
  int button = 0;  // down/up: the button concerned; move: the buttons held (bits)
  int shift = 0;   // shift_bit bits
  int x = 0, y = 0;  // window pixels
};

// Key codes are scan codes of the PC keyboard in the set-1 numbering (extended keys + 128):
// 1 Esc, 15 Tab, 30 A, 59 F1, 200 cursor up, 211 Delete. See scan_codes.h.
struct KeyEvent {
  int scan_code = 0;
  int shift = 0;  // shift_bit bits
};

using KeyState = std::array<std::uint8_t, 256>;  // by scan code; non-zero while held

// The keyboard hook sees every key of the windows it covers before the window does. Setting
// `consumed` withholds the key from its window.
struct KeyHookEvent {
  bool down = true;
  int scan_code = 0;
  int shift = 0;        // shift_bit bits
  ProcessId process = 0;  // owner of the window the key goes to; 0 when unknown
  WindowHandle window = 0;
  bool consumed = false;
};
using KeyHook = std::function<void(KeyHookEvent&)>;

// A game controller (joystick or gamepad) as SDL's game-controller interface maps it: sticks
// -1..1 (x right, y down positive), triggers 0..1, and the buttons held.
struct ControllerState {
  std::string name;
  double left_x = 0, left_y = 0, right_x = 0, right_y = 0;
  double left_trigger = 0, right_trigger = 0;
  std::uint32_t buttons = 0;  // bit 1 << controller_button::...
};
namespace controller_button {
constexpr int a = 0, b = 1, x = 2, y = 3, back = 4, guide = 5, start = 6, left_stick = 7, right_stick = 8;
constexpr int left_shoulder = 9, right_shoulder = 10, dpad_up = 11, dpad_down = 12, dpad_left = 13, dpad_right = 14;
}  // namespace controller_button

enum class PointerShape { Arrow, SizeNS, SizeWE, Hand, HandPlus, HandMinus };

// ---- our windows --------------------------------------------------------------------------

// Handlers of one window; any may be empty. Mouse events come in the order of the forms
// runtime: down, up, click; for a double click of the left button down, up, click, double
// click, up (the second press arrives only as the double click).
struct WindowHandlers {
  std::function<void()> paint;
  std::function<void(int left, int top)> moved;
  std::function<void(int width, int height)> sized;
  std::function<void()> close;  // the user asked to close the window; the handler decides
  std::function<void(const MouseEvent&)> mouse_down, mouse_up, mouse_move;
  std::function<void()> click, double_click;
  std::function<void(const KeyEvent&)> key_down, key_up;
  std::function<void(bool focused)> focus;
};

struct WindowSpec {
  std::string window_class;  // what find_window matches by class
  std::string title;
  Rect rect{0, 0, 508, 768};  // position (on the screen, or within the parent) and client size
  bool visible = false;
  bool resizable = true;
  bool borderless = false;
  WindowHandle parent = 0;  // a child window of this window; 0 for a top-level window
  // A top-level window owned by another top-level window (a pop-up owned by the main window):
  // the window manager keeps it above its owner, so a click on the owner does not cover it.
  WindowHandle owner = 0;
};

// ---- other windows ------------------------------------------------------------------------

enum class WindowNotice { Moved, Sized, Painted, Destroyed };
using WindowWatcher = std::function<void(WindowHandle, WindowNotice)>;

enum class ResizeEdge { Left, Right, Top, Bottom };

// ---- the system ---------------------------------------------------------------------------

class System {
 public:
  virtual ~System() = default;

  // Clock. now() is monotonic time since the system was made; wall_now() is the calendar.
  virtual Duration now() const = 0;
  virtual std::chrono::system_clock::time_point wall_now() const = 0;

  // Event loop. run() dispatches events and timers until quit(); returns the exit code.
  // do_events() processes what is pending now (events, due timers) and returns at once.
  virtual int run() = 0;
  virtual void do_events() = 0;
  virtual void quit(int exit_code = 0) = 0;
  virtual bool quit_requested() const = 0;
  // Runs `task` from the event loop once the current handler has returned.
  virtual void post(std::function<void()> task) = 0;
  // Waits `duration` on this system's clock without handling events or firing timers: the
  // real backend sleeps; the headless one moves its clock on and lets the driver run the
  // other simulated processes meanwhile (HeadlessSystem::on_sleep).
  virtual void sleep(Duration duration) = 0;

  // Timers. An interval of 0 keeps a timer from firing, as a disabled one.
  virtual TimerId set_timer(Duration interval, std::function<void()> tick, bool enabled = true) = 0;
  virtual void kill_timer(TimerId id) = 0;
  virtual void set_timer_interval(TimerId id, Duration interval) = 0;
  virtual void set_timer_enabled(TimerId id, bool enabled) = 0;
  virtual bool timer_enabled(TimerId id) const = 0;
  virtual Duration timer_interval(TimerId id) const = 0;

  // Message boxes (UTF-8 texts). Blocks on the real backend until answered (Enter takes the
  // first button, Escape the last); without a display the text goes to standard error and
  // the box counts as answered with its first button. The headless backend records it.
  virtual MessageBoxResult message_box(std::string_view text, std::string_view title,
                                       MessageBoxButtons buttons = MessageBoxButtons::Ok,
                                       MessageBoxIcon icon = MessageBoxIcon::Plain) = 0;
  // A notice with an OK button that does not wait for it: the caller goes on at once and the
  // box stays until the user closes it. Without a display the text goes to standard error. The
  // headless backend records it with the message boxes.
  virtual void notice_box(std::string_view text, std::string_view title) = 0;

  // Priority of the calling thread; best effort (a refused raise is not an error).
  virtual void set_thread_priority(ThreadPriority priority) = 0;
  virtual ThreadPriority thread_priority() const = 0;
  // The process runs at normal priority whatever it was started with.
  virtual void set_process_priority_normal() = 0;

  // Our own windows. create_window returns 0 when there is no display or the parent does not
  // exist. destroy_window of a handle that is not ours does nothing; another process's window
  // inside ours is first put back on the desktop where it stands, so it never goes with ours.
  virtual ProcessId process_id() const = 0;
  virtual WindowHandle create_window(const WindowSpec& spec, WindowHandlers handlers) = 0;
  virtual void destroy_window(WindowHandle window) = 0;
  virtual void set_title(WindowHandle window, std::string_view title) = 0;
  virtual void show_window(WindowHandle window, bool visible) = 0;
  virtual bool window_visible(WindowHandle window) const = 0;
  virtual void set_cursor(WindowHandle window, PointerShape cursor) = 0;
  // Copies `area` of `pixels` to the same place of the window's client area (pixels outside
  // either are left out) and shows it.
  virtual void present(WindowHandle window, const PixelView& pixels, Rect area) = 0;
  // Asks for a paint event soon (from the event loop, not from inside this call).
  virtual void invalidate(WindowHandle window) = 0;
  // The window manager moves or sizes the window as if its caption or edge were dragged.
  virtual void begin_move(WindowHandle window) = 0;
  virtual void begin_resize(WindowHandle window, ResizeEdge edge) = 0;

  // Any window on the desktop. The desktop itself is a window (the root) that holds every
  // top-level window; screen_rect() is its size.
  virtual WindowHandle desktop_window() const = 0;
  virtual Rect screen_rect() const = 0;
  // Twips (1/1440 inch) per screen pixel, in x and in y: 15 for the desktop's usual 96 dots
  // per inch, whatever the X server reports, so sizes kept in twips mean the same pixels on
  // every machine.
  virtual int twips_per_pixel_x() const { return 15; }
  virtual int twips_per_pixel_y() const { return 15; }
  // find_window matches top-level windows; an empty class or
  // title matches any. find_child_window searches below `parent` at any depth.
  virtual WindowHandle find_window(std::string_view window_class, std::string_view title) const = 0;
  virtual WindowHandle find_child_window(WindowHandle parent, std::string_view window_class,
                                         std::string_view title) const = 0;
  // One of our own top-level windows of the class (0 when none), found in our own records,
  // without asking the display: cheap enough for a timer's every tick.
  virtual WindowHandle find_own_window(std::string_view window_class) const = 0;
  // The top-level windows of the class whatever their cockpit session (find_window finds only
  // our own session's): where other cockpits' windows stand.
  virtual std::vector<WindowHandle> windows_of_class(std::string_view window_class) const {
    const WindowHandle found = find_window(window_class, "");
    return found != 0 ? std::vector<WindowHandle>{found} : std::vector<WindowHandle>{};
  }
  virtual bool window_exists(WindowHandle window) const = 0;
  virtual ProcessId window_process(WindowHandle window) const = 0;  // 0 when unknown
  // Screen rectangle of the window (its client area); nullopt when there is no such window.
  virtual std::optional<Rect> window_rect(WindowHandle window) const = 0;
  // Moves and sizes: a top-level window in screen pixels, a child within its parent.
  virtual bool move_window(WindowHandle window, Rect rect) = 0;
  // Puts `window` inside `new_parent` at (x, y), or back on the desktop when new_parent is 0.
  // Returns the previous parent (desktop_window() for a top-level window) or 0 on failure.
  virtual WindowHandle set_parent(WindowHandle window, WindowHandle new_parent, int x = 0, int y = 0) = 0;
  virtual WindowHandle parent_of(WindowHandle window) const = 0;  // 0 for a top-level window
  // The windows directly inside `parent`, ours or another process's; empty when it has none or
  // does not exist. A holder uses it to find what was docked into its window.
  virtual std::vector<WindowHandle> child_windows(WindowHandle parent) const = 0;
  // The holder of a foreign child keeps it alive if the holder dies (it returns to the root).
  virtual void add_to_save_set(WindowHandle window) = 0;
  // Asks any window to close, as the close button of its frame does; its owner decides.
  virtual void close_window(WindowHandle window) = 0;
  virtual void set_focus(WindowHandle window) = 0;
  virtual WindowHandle focused_window() const = 0;
  // Shows one of our top-level windows above the others and gives it the focus.
  virtual void bring_to_front(WindowHandle window) = 0;
  // Notices of a window's moves, size changes, paints and end; one watcher per window,
  // a new one replaces the old, an empty one stops watching.
  virtual void watch_window(WindowHandle window, WindowWatcher watcher) = 0;
  // Runs `changed` from the event loop whenever a window comes into `parent` or leaves it
  // (made in it, put into it or taken out of it, destroyed), ours or another process's: what
  // is inside is then child_windows's. The window system tells of it; nobody asks the display
  // over and over. One action per parent, a new one replaces the old, an empty one stops; the
  // watch ends with the parent.
  virtual void watch_children(WindowHandle parent, std::function<void()> changed) = 0;

  // Runs `ready` from the event loop whenever the file descriptor has something to read (or
  // its other end has closed): the loop waits on it together with the window system's events
  // and its timers, so that a socket is served as soon as a client writes, without a timer
  // asking it over and over. One action per descriptor, a new one replaces the old, an empty
  // one stops. The headless backend looks at the descriptors at each pass of its loop.
  virtual void watch_descriptor(int fd, std::function<void()> ready) = 0;

  // Keyboard. The hook sees the keys of our windows before they do; deliver_key hands it a key
  // that arrived another way. On the real backend one process of the desktop (per cockpit
  // session) holds the desktop's hook: the last to set a hook. Every other process's windows
  // send their keys to it first and withhold those it consumes; a holder that does not answer
  // within a tenth of a second lets the key through.
  virtual void set_key_hook(KeyHook hook) = 0;
  virtual void deliver_key(KeyHookEvent& event) = 0;
  virtual KeyState key_state() const = 0;
  virtual bool scroll_lock_on() const = 0;

  // The desktop's bell: a short warning sound (nothing where there is no display).
  virtual void beep() = 0;

  // The first game controller plugged in, as it stands now; nothing when there is none (or no
  // way to read one). The real backend opens one when it appears and lets it go when it goes.
  virtual std::optional<ControllerState> game_controller() { return std::nullopt; }
};

// The real backend. SDL is started on first need (a window, a look at the keyboard), with its
// framebuffer acceleration off so a window's X id stays the same for its life. The desktop's
// keyboard hook is shared by the processes of one cockpit `session`.
std::unique_ptr<System> make_sdl_system(std::string_view session);

// When the X server goes (it ended, or its connection broke), nothing of the real backend can
// be used again: the program says so on one line of standard error ("simhost: the X display :99
// went away"), runs `action` (which must not touch any window) and ends with kDisplayLostCode.
// Without an action it only says so and ends. The last action set is the one run.
inline constexpr int kDisplayLostCode = 3;
void on_display_lost(std::function<void()> action);

}  // namespace platform::win
