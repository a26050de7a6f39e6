#pragma once
// The headless window system: no display, a clock that moves only when the test advances it,
// windows of any number of "processes" in one in-memory registry, input injected by the test,
// message boxes recorded instead of shown.

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/win/descriptor_watch.h"
#include "platform/win/mouse_clicks.h"
#include "platform/win/system.h"
#include "platform/win/timer_table.h"

namespace platform::win {

class HeadlessSystem final : public System {
 public:
  // `pid` is the identifier of the process this system stands for.
  explicit HeadlessSystem(ProcessId pid = 1000);
  ~HeadlessSystem() override;

  // ---- what the test drives ----

  // Moves the clock by `step`, firing the due timers in the order of their due times with the
  // clock set to each one's due time; posted tasks run before each tick. A system that has
  // been asked to quit fires no more ticks.
  void advance(Duration step);
  void set_wall_clock(std::chrono::system_clock::time_point at);  // the calendar at now()
  // run() jumps from tick to tick; it gives up (returning -1) when nothing can happen any more
  // or `run_limit` of clock time has passed without a quit.
  Duration run_limit{std::chrono::hours(1)};

  // Every timer started and killed, oldest first: when, which, its interval at the time.
  struct TimerRecord {
    Duration at{0};
    TimerId id = 0;
    Duration interval{0};
    bool killed = false;  // false: started
  };
  const std::vector<TimerRecord>& timer_log() const { return timer_log_; }

  const std::vector<MessageBoxRecord>& message_boxes() const { return message_boxes_; }
  void clear_message_boxes() { message_boxes_.clear(); }
  // The next message box returns `answer`; without one queued it returns its first button.
  void queue_message_box_answer(MessageBoxResult answer) { answers_.push_back(answer); }

  // Windows of other processes, and the end of a process: its windows go, except those that
  // were put in its save set, which return to the desktop.
  WindowHandle add_foreign_window(ProcessId pid, std::string window_class, std::string title, Rect rect,
                                  WindowHandle parent = 0);
  void add_to_save_set_of(ProcessId holder, WindowHandle window);
  void end_process(ProcessId pid);
  // Another process destroys one of its windows: windows of other processes inside it go back
  // to the desktop where they stand, as destroy_window does with ours.
  void remove_foreign_window(WindowHandle window);
  void set_screen_rect(Rect screen) { screen_ = screen; }
  void set_twips_per_pixel(int x, int y) {
    twips_x_ = x;
    twips_y_ = y;
  }

  // Input as the user gives it. Mouse positions are the window's client pixels; keys go to the
  // focused window, through the keyboard hook first. The Scroll Lock key toggles Scroll Lock.
  void mouse_down(WindowHandle window, int button, int x, int y, int shift = 0);
  void mouse_up(WindowHandle window, int button, int x, int y, int shift = 0);
  void mouse_move(WindowHandle window, int x, int y, int shift = 0);
  // Press and release at one place: down, up, click.
  void click(WindowHandle window, int button, int x, int y, int shift = 0);
  void key_down(int scan_code, int shift = 0);
  void key_up(int scan_code, int shift = 0);
  void set_scroll_lock(bool on) { scroll_lock_ = on; }
  // Every key the hook left to its window (ours or another process's), oldest first.
  const std::vector<KeyHookEvent>& keys_passed() const { return keys_passed_; }
  // The user closes a window from its frame.
  void request_close(WindowHandle window);
  // The windows close_window was asked to close, oldest first.
  const std::vector<WindowHandle>& close_requests() const { return close_requests_; }
  // Runs after each sleep() has moved the clock on (the driver's other simulated processes).
  void on_sleep(std::function<void()> handler) { on_sleep_ = std::move(handler); }
  // The window system repaints a window (ours: its paint handler; any: its watcher).
  void paint(WindowHandle window);

  // What the test reads.
  PointerShape cursor(WindowHandle window) const;
  std::string title(WindowHandle window) const;
  std::string window_class(WindowHandle window) const;
  // The ARGB word last presented at a client pixel; 0 where nothing was presented.
  std::uint32_t pixel(WindowHandle window, int x, int y) const;
  int presents() const { return presents_; }
  struct Interaction {
    WindowHandle window = 0;
    bool resize = false;
    ResizeEdge edge = ResizeEdge::Left;
  };
  // The window-manager moves and resizes asked for, oldest first.
  const std::vector<Interaction>& interactions() const { return interactions_; }
  std::vector<WindowHandle> windows_of(ProcessId pid) const;

  // ---- System ----
  Duration now() const override { return now_; }
  std::chrono::system_clock::time_point wall_now() const override;
  int run() override;
  void do_events() override;
  void quit(int exit_code = 0) override;
  bool quit_requested() const override { return quit_; }
  void post(std::function<void()> task) override { posted_.push_back(std::move(task)); }
  void sleep(Duration duration) override;

  TimerId set_timer(Duration interval, std::function<void()> tick, bool enabled = true) override;
  void kill_timer(TimerId id) override;
  void set_timer_interval(TimerId id, Duration interval) override { timers_.set_interval(id, now_, interval); }
  void set_timer_enabled(TimerId id, bool enabled) override { timers_.set_enabled(id, now_, enabled); }
  bool timer_enabled(TimerId id) const override { return timers_.enabled(id); }
  Duration timer_interval(TimerId id) const override { return timers_.interval(id); }

  MessageBoxResult message_box(std::string_view text, std::string_view title,
                               MessageBoxButtons buttons = MessageBoxButtons::Ok,
                               MessageBoxIcon icon = MessageBoxIcon::Plain) override;
  void notice_box(std::string_view text, std::string_view title) override;

  void set_thread_priority(ThreadPriority priority) override { priority_ = priority; }
  ThreadPriority thread_priority() const override { return priority_; }
  void set_process_priority_normal() override {}

  ProcessId process_id() const override { return pid_; }
  WindowHandle create_window(const WindowSpec& spec, WindowHandlers handlers) override;
  void destroy_window(WindowHandle window) override;
  void set_title(WindowHandle window, std::string_view title) override;
  void show_window(WindowHandle window, bool visible) override;
  bool window_visible(WindowHandle window) const override;
  void set_cursor(WindowHandle window, PointerShape cursor) override;
  void present(WindowHandle window, const PixelView& pixels, Rect area) override;
  void invalidate(WindowHandle window) override;
  void begin_move(WindowHandle window) override;
  void begin_resize(WindowHandle window, ResizeEdge edge) override;

  WindowHandle desktop_window() const override { return kDesktop; }
  Rect screen_rect() const override { return screen_; }
  int twips_per_pixel_x() const override { return twips_x_; }
  int twips_per_pixel_y() const override { return twips_y_; }
  WindowHandle find_window(std::string_view window_class, std::string_view title) const override;
  WindowHandle find_own_window(std::string_view window_class) const override;
  WindowHandle find_child_window(WindowHandle parent, std::string_view window_class,
                                 std::string_view title) const override;
  bool window_exists(WindowHandle window) const override;
  ProcessId window_process(WindowHandle window) const override;
  std::optional<Rect> window_rect(WindowHandle window) const override;
  bool move_window(WindowHandle window, Rect rect) override;
  WindowHandle set_parent(WindowHandle window, WindowHandle new_parent, int x = 0, int y = 0) override;
  WindowHandle parent_of(WindowHandle window) const override;
  std::vector<WindowHandle> child_windows(WindowHandle parent) const override;
  void add_to_save_set(WindowHandle window) override { add_to_save_set_of(pid_, window); }
  void close_window(WindowHandle window) override;
  void set_focus(WindowHandle window) override;
  WindowHandle focused_window() const override { return focus_; }
  void bring_to_front(WindowHandle window) override;
  // The window a top-level window was made owned by (WindowSpec::owner); 0 when none.
  WindowHandle owner_of(WindowHandle window) const;
  // The window last brought to the front; 0 when none was.
  WindowHandle front_window() const { return front_; }
  void watch_window(WindowHandle window, WindowWatcher watcher) override;
  void watch_children(WindowHandle parent, std::function<void()> changed) override;
  void watch_descriptor(int fd, std::function<void()> ready) override { descriptors_.watch(fd, std::move(ready)); }

  void set_key_hook(KeyHook hook) override { hook_ = std::move(hook); }
  void deliver_key(KeyHookEvent& event) override;
  KeyState key_state() const override { return keys_; }
  bool scroll_lock_on() const override { return scroll_lock_; }
  void beep() override { ++beeps_; }
  int beeps() const { return beeps_; }  // how often the bell rang
  // A game controller as a test holds it (none until set).
  void set_game_controller(std::optional<ControllerState> controller) { controller_ = std::move(controller); }
  std::optional<ControllerState> game_controller() override { return controller_; }

 private:
  static constexpr WindowHandle kDesktop = 1;
  struct Window {
    WindowHandle handle = 0;
    ProcessId pid = 0;
    std::string window_class, title;
    Rect rect;  // within the parent (the screen for a top-level window)
    WindowHandle parent = kDesktop;
    WindowHandle owner = 0;
    ProcessId save_set_of = 0;
    bool visible = false;
    bool ours = false;
    WindowHandlers handlers;
    WindowWatcher watcher;
    std::function<void()> children_changed;  // watch_children's action
    PointerShape cursor = PointerShape::Arrow;
    std::vector<std::uint32_t> pixels;  // width x height of rect
    MouseClicks clicks;
  };
  std::shared_ptr<Window> find(WindowHandle h) const;
  bool matches(const Window& w, std::string_view window_class, std::string_view title) const;
  void run_posted();
  void notify(const std::shared_ptr<Window>& w, WindowNotice notice);
  // Runs the action of a parent whose children are watched, from the loop.
  void children_changed(WindowHandle parent);
  void remove_tree(WindowHandle h, ProcessId dying);
  void destroy(const std::shared_ptr<Window>& w);
  void key(bool down, int scan_code, int shift);

  std::optional<ControllerState> controller_;
  ProcessId pid_;
  Duration now_{0};
  std::chrono::system_clock::time_point wall_at_zero_;
  TimerTable timers_;
  std::vector<TimerRecord> timer_log_;
  std::deque<std::function<void()>> posted_;
  bool quit_ = false;
  int exit_code_ = 0;
  std::vector<MessageBoxRecord> message_boxes_;
  std::deque<MessageBoxResult> answers_;
  ThreadPriority priority_ = ThreadPriority::Normal;
  std::map<WindowHandle, std::shared_ptr<Window>> windows_;
  WindowHandle last_handle_ = 0x100;
  WindowHandle focus_ = 0;
  WindowHandle front_ = 0;
  Rect screen_{0, 0, 1920, 1080};
  int twips_x_ = 15, twips_y_ = 15;
  std::vector<Interaction> interactions_;
  int presents_ = 0;
  KeyHook hook_;
  KeyState keys_{};
  std::vector<KeyHookEvent> keys_passed_;
  std::vector<WindowHandle> close_requests_;
  std::function<void()> on_sleep_;
  DescriptorWatch descriptors_;
  bool scroll_lock_ = false;
  int beeps_ = 0;
};

}  // namespace platform::win
