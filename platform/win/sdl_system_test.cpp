// The real backend: wall-clock timers and the message box without a display, then real
// windows on a private Xvfb: finding, pixels, moving, re-parenting, watching, the save set,
// and mouse and keys sent through XTest.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "platform/win/scan_codes.h"
#include "platform/win/system.h"
#include "platform/win/xvfb_display.h"
#include "testkit/testkit.h"

using namespace std::chrono_literals;
using namespace platform::win;

// SDL keeps its session-bus connection for the life of the process, and libX11 leaks the reply of
// the tree queries SDL makes when it moves a window.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:XQueryTree\n"; }

namespace {

// Every process of these tests belongs to one cockpit session, so they share the keyboard hook.
constexpr std::string_view kSession = "sdl-system-test";

// Another client of the X server, standing for another process.
struct OtherClient {
  Display* d = XOpenDisplay(nullptr);
  ~OtherClient() {
    if (d) XCloseDisplay(d);
  }
  ::Window make(const char* window_class, const char* title, int x, int y, int w, int h, ::Window parent = 0) {
    const ::Window win = XCreateSimpleWindow(d, parent ? parent : DefaultRootWindow(d), x, y, static_cast<unsigned>(w),
                                             static_cast<unsigned>(h), 0, 0, 0x202020);
    std::string cls = window_class;
    XClassHint hint{cls.data(), cls.data()};
    XSetClassHint(d, win, &hint);
    XChangeProperty(d, win, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title), static_cast<int>(std::strlen(title)));
    const unsigned long pid = 424242;
    XChangeProperty(d, win, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(d, win);
    XSync(d, False);
    return win;
  }
};

#define NEED_DISPLAY(x)                                 \
  if (!(x).available()) GTEST_SKIP() << (x).why_not(); \
  static_cast<void>(0)

// The user: finds a shown top-level window by its title and presses `key` in it (NoSymbol:
// only looks). Returns whether it was there.
bool press_in_box(Display* d, const std::string& title, KeySym key) {
  ::Window root = 0, parent = 0, *kids = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &count)) return false;
  bool found = false;
  for (unsigned i = 0; i < count; ++i) {
    char* name = nullptr;
    XWindowAttributes a;
    if (!XFetchName(d, kids[i], &name) || !name) continue;
    const bool box = title == name && XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable;
    XFree(name);
    if (!box) continue;
    found = true;
    if (key == NoSymbol) continue;
    XSetInputFocus(d, kids[i], RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(d, key);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
  }
  if (kids) XFree(kids);
  return found;
}

}  // namespace

TEST(SdlSystem, TimersTickOnTheWallClockUntilQuit) {
  auto s = make_sdl_system(kSession);
  int ticks = 0, nested = 0, depth = 0;
  const auto start = s->now();  // before the timer is set: its countdown starts there
  s->set_timer(20ms, [&] {
    ++depth;
    nested = std::max(nested, depth);
    s->do_events();  // processing events inside a tick does not re-enter it
    if (++ticks == 5) s->quit(3);
    --depth;
  });
  EXPECT_EQ(s->run(), 3);
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(nested, 1);
  EXPECT_GE(s->now() - start, 100ms);
  EXPECT_LT(s->now() - start, 2000ms);
}

TEST(SdlSystem, ATickSlowerThanItsIntervalDoesNotHoldTheLoop) {
  auto s = make_sdl_system(kSession);
  int ticks = 0;
  // The sleeps are what is tested: a tick that takes longer than its interval, and a timer
  // that has fallen due.
  s->set_timer(1ms, [&] {
    ++ticks;
    std::this_thread::sleep_for(3ms);
  });
  std::this_thread::sleep_for(3ms);
  s->do_events();  // returns after one tick
  EXPECT_EQ(ticks, 1);
}

// Timers due a few milliseconds apart wake the loop once: the first waits for the second and
// both tick together, neither before its time.
TEST(SdlSystem, TimersDueCloseTogetherTickTogether) {
  auto s = make_sdl_system(kSession);
  const auto start = s->now();
  std::vector<Duration> ticks;
  s->set_timer(100ms, [&] { ticks.push_back(s->now() - start); });
  s->set_timer(106ms, [&] {
    ticks.push_back(s->now() - start);
    s->quit(0);
  });
  EXPECT_EQ(s->run(), 0);
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_GE(ticks[0], 106ms) << "the first waited for the second";
  // One wake-up: the two callbacks read the clock a moment apart, which a loaded machine can
  // stretch over a millisecond's edge; apart they would be 6 ms.
  EXPECT_LE(ticks[1] - ticks[0], 2ms) << "both ticked in one wake-up";
}

TEST(SdlSystem, MessageBoxWithoutADisplayGoesToTheTerminal) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  auto s = make_sdl_system(kSession);
  testing::internal::CaptureStderr();
  EXPECT_EQ(s->message_box("File not found: wpnavaid.fmc", "Lunavex", MessageBoxButtons::YesNo), MessageBoxResult::Yes);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Lunavex: File not found: wpnavaid.fmc"), std::string::npos);
  testing::internal::CaptureStderr();
  s->notice_box("Runtime Error 6 in Sub update_eta", "Lunavex");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Lunavex: Runtime Error 6 in Sub update_eta"), std::string::npos);
  // No display: no window, and nothing to find.
  EXPECT_EQ(s->create_window({"LunavexForm", "FMC", {0, 0, 100, 100}, true}, {}), 0u);
  EXPECT_EQ(s->find_window("FS98MAIN", ""), 0u);
  EXPECT_EQ(s->find_own_window("LunavexForm"), 0u);
}

TEST(SdlSystem, WindowIsFoundPaintedAndMovedOnX) {
  XvfbDisplay x;
  NEED_DISPLAY(x);
  auto s = make_sdl_system(kSession);
  int paints = 0;
  WindowHandlers h;
  h.paint = [&] { ++paints; };
  const auto w = s->create_window({"LunavexForm", "Q319 FMC", {40, 50, 200, 100}, true}, h);
  ASSERT_NE(w, 0u);
  EXPECT_TRUE(pump_until(*s, [&] { return paints > 0; }));
  EXPECT_EQ(s->find_window("LunavexForm", ""), w);
  EXPECT_EQ(s->find_window("", "Q319 FMC"), w);
  EXPECT_EQ(s->find_window("LunavexForm", "Other"), 0u);
  EXPECT_EQ(s->window_process(w), getpid());
  EXPECT_TRUE(s->window_visible(w));
  EXPECT_EQ(s->screen_rect(), (Rect{0, 0, 1280, 1024}));

  // Solid red with a green 10 x 10 square at (20, 30), presented whole.
  std::vector<std::uint32_t> pixels(200 * 100, 0xFFFF0000u);
  for (int y = 30; y < 40; ++y)
    for (int xx = 20; xx < 30; ++xx) pixels[static_cast<std::size_t>(y * 200 + xx)] = 0xFF00FF00u;
  s->present(w, {reinterpret_cast<const std::uint8_t*>(pixels.data()), 200, 100, 200 * 4}, {0, 0, 200, 100});
  const auto shown = XvfbDisplay::grab(w);
  ASSERT_EQ(shown.width, 200);
  ASSERT_EQ(shown.height, 100);
  EXPECT_EQ(shown.at(5, 5), 0xFFFF0000u);
  EXPECT_EQ(shown.at(25, 35), 0xFF00FF00u);
  EXPECT_EQ(shown.at(30, 35), 0xFFFF0000u);  // the square's right edge is exclusive

  // A child window of our own, as the simulator's panel inside its main window.
  WindowSpec child{"FS98CHILD", "Main Panel", {10, 20, 50, 40}, true};
  child.parent = w;
  const auto panel = s->create_window(child, {});
  ASSERT_NE(panel, 0u);
  EXPECT_EQ(s->parent_of(panel), w);
  EXPECT_EQ(s->find_window("FS98CHILD", ""), 0u);
  EXPECT_EQ(s->find_own_window("LunavexForm"), w);
  EXPECT_EQ(s->find_own_window("FS98CHILD"), 0u) << "a child is no top-level window";
  EXPECT_EQ(s->find_child_window(w, "FS98CHILD", "Main Panel"), panel);
  EXPECT_EQ(s->window_rect(panel), (Rect{50, 70, 50, 40}));
  EXPECT_TRUE(s->window_visible(panel));
  s->destroy_window(panel);
  EXPECT_EQ(s->find_child_window(w, "FS98CHILD", ""), 0u);

  EXPECT_TRUE(s->move_window(w, {300, 200, 150, 120}));
  EXPECT_TRUE(pump_until(*s, [&] { return s->window_rect(w) == Rect{300, 200, 150, 120}; }))
      << s->window_rect(w)->left << "," << s->window_rect(w)->top;
  s->destroy_window(w);
  EXPECT_EQ(s->find_window("LunavexForm", ""), 0u);
}

TEST(SdlSystem, DocksIntoAnotherClientsWindowWatchesItAndSurvivesItsEnd) {
  XvfbDisplay x;
  NEED_DISPLAY(x);
  auto s = make_sdl_system(kSession);
  const auto cdu = s->create_window({"LunavexForm", "Q319 FMC", {0, 0, 127, 192}, true}, {});
  ASSERT_NE(cdu, 0u);
  auto holder = std::make_unique<OtherClient>();
  const ::Window sim = holder->make("FS98MAIN", "Flight Simulator", 0, 0, 1024, 768);
  const ::Window panel = holder->make("FS98CHILD", "Main Panel", 10, 20, 800, 600, sim);
  const ::Window popup = holder->make("RZ518FMC", "Corvane 737 FMC Pop", 500, 300, 127, 192);
  EXPECT_EQ(s->find_window("FS98MAIN", ""), sim);
  EXPECT_EQ(s->find_child_window(sim, "FS98CHILD", "Main Panel"), panel);
  EXPECT_EQ(s->find_window("", "Corvane 737 FMC Pop"), popup);
  EXPECT_EQ(s->window_process(panel), 424242);  // from its parent's mark
  EXPECT_EQ(s->window_rect(panel), (Rect{10, 20, 800, 600}));

  std::vector<WindowNotice> heard;
  s->watch_window(popup, [&](WindowHandle, WindowNotice n) { heard.push_back(n); });
  EXPECT_EQ(s->set_parent(cdu, popup), s->desktop_window());
  EXPECT_EQ(s->parent_of(cdu), popup);
  EXPECT_EQ(s->child_windows(popup), std::vector<WindowHandle>{cdu});  // what the holder sees
  EXPECT_TRUE(s->child_windows(cdu).empty());
  EXPECT_EQ(s->window_rect(cdu), (Rect{500, 300, 127, 192}));
  EXPECT_EQ(s->set_parent(popup, cdu), 0u);  // not into its own child

  // The holder moves its window: the CDU goes with it and the watcher hears of it.
  XMoveWindow(holder->d, popup, 520, 310);
  XSync(holder->d, False);
  EXPECT_TRUE(pump_until(*s, [&] { return !heard.empty(); }));
  EXPECT_EQ(heard.front(), WindowNotice::Moved);
  EXPECT_EQ(s->window_rect(cdu), (Rect{520, 310, 127, 192}));

  // The holder put the CDU in its save set; when it ends, the CDU returns to the desktop.
  XAddToSaveSet(holder->d, static_cast<::Window>(cdu));
  holder.reset();
  EXPECT_TRUE(pump_until(*s, [&] { return !heard.empty() && heard.back() == WindowNotice::Destroyed; }));
  EXPECT_TRUE(s->window_exists(cdu));
  EXPECT_FALSE(s->window_exists(popup));
  EXPECT_EQ(s->parent_of(cdu), 0u);
  EXPECT_EQ(s->find_window("LunavexForm", "Q319 FMC"), cdu);
}

// The loop wakes for what it watches, with no timer asking: a descriptor that has something
// to read (before any window is made, and with windows), and a window that another client
// docks into one of ours (told by the server, read on our own connection).
TEST(SdlSystem, TheLoopWakesForWatchedDescriptorsAndChildrenWithoutATimer) {
  XvfbDisplay x;
  NEED_DISPLAY(x);
  auto s = make_sdl_system(kSession);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // Run until the watched thing quits the loop; a timer far off stands guard against a hang.
  const auto run_until_woken = [&](auto&& arrive) {
    const TimerId guard = s->set_timer(10s, [&] { s->quit(9); });
    const auto start = std::chrono::steady_clock::now();
    std::thread other(arrive);
    const int code = s->run();
    other.join();
    s->kill_timer(guard);
    EXPECT_EQ(code, 0) << "woken by the guard, not by what was watched";
    return std::chrono::steady_clock::now() - start;
  };
  int served = 0;
  s->watch_descriptor(ends[0], [&] {
    char byte;
    if (::read(ends[0], &byte, 1) == 1) ++served;
    s->quit(0);
  });
  const auto write_later = [&] {
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(::write(ends[1], "x", 1), 1);
  };
  EXPECT_LT(run_until_woken(write_later), 5s);
  EXPECT_EQ(served, 1);

  s = make_sdl_system(kSession);  // a loop run and quit is not run again
  const auto popup = s->create_window({"RZ518FMC", "Pop", {100, 100, 200, 300}, true}, {});
  ASSERT_NE(popup, 0u);
  s->watch_descriptor(ends[0], [&] {
    char byte;
    if (::read(ends[0], &byte, 1) == 1) ++served;
    s->quit(0);
  });
  EXPECT_LT(run_until_woken(write_later), 5s);
  EXPECT_EQ(served, 2);

  s = make_sdl_system(kSession);
  const auto holder = s->create_window({"RZ518FMC", "Pop", {100, 100, 200, 300}, true}, {});
  ASSERT_NE(holder, 0u);
  OtherClient other;
  const ::Window cdu = other.make("LunavexForm", "Q319 FMC", 0, 0, 127, 192);
  std::vector<std::vector<WindowHandle>> seen;
  s->watch_children(holder, [&] {
    seen.push_back(s->child_windows(holder));
    s->quit(0);
  });
  const auto dock_later = [&] {
    std::this_thread::sleep_for(50ms);
    XReparentWindow(other.d, cdu, static_cast<::Window>(holder), 0, 0);
    XSync(other.d, False);
  };
  EXPECT_LT(run_until_woken(dock_later), 5s);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), std::vector<WindowHandle>{cdu});
  ::close(ends[0]);
  ::close(ends[1]);
}

// Runs `body` in a child process and gives its exit status, or -1 when it has not ended within
// the limit (it is then killed).
template <class F>
int status_of_child(F body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  if (!testkit::wait_until([&] { return ::waitpid(pid, &status, WNOHANG) == pid; })) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(SdlSystem, TheWindowSystemEndsCleanlyWhateverBecameOfItsWindows) {
  XvfbDisplay x;
  NEED_DISPLAY(x);
  // How the windows stand when the program ends; each ends in a process of its own, which must
  // exit by itself, promptly and with code 0 (an X error would end it with 1, a wait for an
  // event that never comes would hold it; 5 to 7 say the windows never stood as planned).
  enum class End { ParentBeforeChild, DockedHolderDestroysItsWindow, DockedHolderEnds };
  for (End end : {End::ParentBeforeChild, End::DockedHolderDestroysItsWindow, End::DockedHolderEnds}) {
    const int status = status_of_child([end] {
      auto s = make_sdl_system(kSession);
      // The form first, then its picture: the picture's handle is the later one.
      const auto form = s->create_window({"LunavexFMC", "FMC", {0, 0, 200, 300}, true}, {});
      WindowSpec picture_spec{"LunavexCDU", "", {0, 0, 200, 300}, true};
      picture_spec.parent = form;
      const auto picture = s->create_window(picture_spec, {});
      if (form == 0 || picture == 0) ::_exit(3);
      if (!pump_until(*s, [&] { return XvfbDisplay::grab(picture).width > 0; })) ::_exit(5);
      std::unique_ptr<OtherClient> holder;
      if (end != End::ParentBeforeChild) {
        holder = std::make_unique<OtherClient>();
        const ::Window popup = holder->make("RZ518FMC", "Corvane 737 FMC Pop", 300, 200, 200, 300);
        if (s->set_parent(picture, popup, 0, 0) == 0) ::_exit(4);
        XAddToSaveSet(holder->d, static_cast<::Window>(picture));
        XSync(holder->d, False);
        if (!pump_until(*s, [&] { return s->parent_of(picture) == popup; })) ::_exit(6);
        if (end == End::DockedHolderDestroysItsWindow) {
          XDestroyWindow(holder->d, popup);  // the picture goes with it
          XSync(holder->d, False);
        } else {
          holder.reset();  // the picture returns to the desktop
        }
        if (!pump_until(*s, [&] { return !s->window_exists(popup); })) ::_exit(7);
      }
      s.reset();
    });
    EXPECT_EQ(status, 0) << "case " << static_cast<int>(end) << (status == -1 ? ": the end hung" : "");
  }
}

TEST(SdlSystem, MouseAndKeysArriveInTheFormsOrder) {
  XvfbDisplay x;
  NEED_DISPLAY(x);
  auto s = make_sdl_system(kSession);
  std::vector<std::string> events;
  WindowHandlers h;
  h.mouse_down = [&](const MouseEvent& e) { events.push_back("down " + std::to_string(e.button) + "@" + std::to_string(e.x) + "," + std::to_string(e.y)); };
  h.mouse_up = [&](const MouseEvent& e) { events.push_back("up " + std::to_string(e.button)); };
  h.click = [&] { events.push_back("click"); };
  h.double_click = [&] { events.push_back("dblclick"); };
  h.key_down = [&](const KeyEvent& k) { events.push_back("key " + std::to_string(k.scan_code)); };
  const auto w = s->create_window({"LunavexForm", "Q319 FMC", {100, 100, 200, 200}, true}, h);
  ASSERT_NE(w, 0u);
  std::vector<KeyHookEvent> hooked;
  std::vector<int> held;  // the key's byte in the keyboard state, as the hook sees it
  s->set_key_hook([&](KeyHookEvent& e) {
    hooked.push_back(e);
    held.push_back(s->key_state()[static_cast<std::size_t>(e.scan_code)]);
    e.consumed = e.scan_code == scan::a;
  });
  ASSERT_TRUE(pump_until(*s, [&] { return s->window_rect(w).has_value(); }));
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &event_base, &error_base, &major, &minor)) {
    XCloseDisplay(d);
    GTEST_SKIP() << "no XTest extension";
  }
  const auto at = *s->window_rect(w);
  ASSERT_TRUE(XvfbDisplay::click(at.left + 30, at.top + 40));
  ASSERT_TRUE(XvfbDisplay::click(at.left + 30, at.top + 40));
  const std::vector<std::string> want{"down 1@30,40", "up 1", "click", "dblclick", "up 1"};
  EXPECT_TRUE(pump_until(*s, [&] { return events.size() >= want.size(); }));
  EXPECT_EQ(events, want);

  s->set_focus(w);
  ASSERT_TRUE(pump_until(*s, [&] { return s->focused_window() == w; }));
  events.clear();
  ASSERT_TRUE(XvfbDisplay::type_key("a"));
  ASSERT_TRUE(XvfbDisplay::type_key("Tab"));
  EXPECT_FALSE(XvfbDisplay::type_key("NoSuchKey"));
  EXPECT_TRUE(pump_until(*s, [&] { return hooked.size() >= 4; }));
  ASSERT_EQ(hooked.size(), 4u);
  EXPECT_EQ(hooked[0].scan_code, scan::a);
  EXPECT_TRUE(hooked[0].down);
  EXPECT_EQ(hooked[0].process, getpid());
  EXPECT_EQ(hooked[0].window, w);
  EXPECT_EQ(hooked[2].scan_code, scan::tab);
  EXPECT_EQ(events, (std::vector<std::string>{"key 15"}));  // A was withheld by the hook
  // Pressed and released at once, each key is still down in the state its press reads.
  EXPECT_EQ(held, (std::vector<int>{0x80, 0, 0x80, 0}));
  XCloseDisplay(d);
}

TEST(SdlSystem, KeysOfAnotherProcessReachTheDesktopHookFirst) {
  XvfbDisplay x;
  NEED_DISPLAY(x);
  auto s = make_sdl_system(kSession);
  std::vector<KeyHookEvent> hooked;
  std::vector<int> held;  // the key's byte in the keyboard state, as the hook sees it
  s->set_key_hook([&](KeyHookEvent& e) {
    hooked.push_back(e);
    held.push_back(s->key_state()[static_cast<std::size_t>(e.scan_code)]);
    e.consumed = e.scan_code == scan::a;
  });
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other process: one window whose keys it writes to the pipe, until it is ended (ten
    // seconds at most).
    ::close(pipe_fds[0]);
    auto other = make_sdl_system(kSession);
    WindowHandlers h;
    h.key_down = [&](const KeyEvent& k) {
      const unsigned char code = static_cast<unsigned char>(k.scan_code);
      (void)!::write(pipe_fds[1], &code, 1);
    };
    other->create_window({"FS98MAIN", "Flight Simulator", {0, 0, 300, 200}, true}, h);
    other->set_timer(10s, [&] { other->quit(0); });
    other->run();
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  // The simulator's window appears; the keys typed into it go to the hook first.
  WindowHandle sim = 0;
  ASSERT_TRUE(pump_until(*s, [&] { return (sim = s->find_window("FS98MAIN", "")) != 0; }));
  s->set_focus(sim);
  ASSERT_TRUE(pump_until(*s, [&] { return s->focused_window() == sim; }));
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  for (KeySym sym : {XK_a, XK_Tab}) {
    const KeyCode code = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
  }
  XSync(d, False);
  XCloseDisplay(d);
  EXPECT_TRUE(pump_until(*s, [&] { return hooked.size() >= 4; }));
  // What reached the simulator's window: Tab, once our answer let it through.
  std::string reached;
  ::fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
  pump_until(*s, [&] {
    unsigned char c = 0;
    while (::read(pipe_fds[0], &c, 1) == 1) reached += std::to_string(c) + " ";
    return !reached.empty();
  });
  // Nothing more comes: the time the loop is given to let through what it should not is what
  // is tested.
  pump_until(*s, [] { return false; }, 100ms);
  unsigned char c = 0;
  while (::read(pipe_fds[0], &c, 1) == 1) reached += std::to_string(c) + " ";
  ::close(pipe_fds[0]);
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
  ASSERT_EQ(hooked.size(), 4u);
  EXPECT_EQ(hooked[0].scan_code, scan::a);
  EXPECT_EQ(hooked[0].process, child);
  EXPECT_EQ(hooked[0].window, sim);
  EXPECT_TRUE(hooked[0].down);
  EXPECT_FALSE(hooked[1].down);
  EXPECT_EQ(hooked[2].scan_code, scan::tab);
  EXPECT_EQ(held, (std::vector<int>{0x80, 0, 0x80, 0}));
  EXPECT_EQ(reached, "15 ");  // A was consumed by our hook, Tab reached the simulator
}

// The X server's key of each scan code is the key of that name in the server's keymap.
TEST(SdlSystem, ScanCodesNameTheXServersKeys) {
  XvfbDisplay x;
  NEED_DISPLAY(x);
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const std::pair<const char*, int> cases[] = {
      {"Escape", scan::escape}, {"2", scan::digit_1 + 1}, {"minus", scan::minus},   {"BackSpace", scan::backspace},
      {"Tab", scan::tab},       {"a", scan::a},           {"m", scan::m},           {"F1", scan::f1},
      {"F12", scan::f12},       {"KP_Enter", scan::keypad_enter}, {"Control_R", scan::right_ctrl},
      {"KP_Divide", scan::keypad_divide}, {"Home", scan::home}, {"Up", scan::up}, {"Prior", scan::page_up},
      {"Down", scan::down},     {"Next", scan::page_down}, {"Delete", scan::del}, {"Scroll_Lock", scan::scroll_lock},
  };
  for (auto [name, code] : cases)
    EXPECT_EQ(x_keycode_of_scan_code(code), XKeysymToKeycode(d, XStringToKeysym(name))) << name;
  EXPECT_EQ(x_keycode_of_scan_code(0), 0);
  EXPECT_EQ(x_keycode_of_scan_code(255), 0);
  XCloseDisplay(d);
}

// A key held in a window of ours or of another process that goes away is released where none
// of our windows hears it: the keyboard state does not keep it down, so a digit pressed
// afterwards is the highest key down (the CDU's keyboard takes the highest code held).
TEST(SdlSystem, AKeyHeldWhenItsWindowGoesAwayIsNotLeftDown) {
  for (const bool other_process : {false, true}) {
    SCOPED_TRACE(other_process ? "another process's window" : "our window");
    XvfbDisplay x;
    NEED_DISPLAY(x);
    auto s = make_sdl_system(kSession);
    std::vector<std::pair<int, KeyState>> downs;  // each press with the keyboard state it reads
    s->set_key_hook([&](KeyHookEvent& e) {
      if (e.down) downs.emplace_back(e.scan_code, s->key_state());
    });
    const auto focus = [&](WindowHandle w) {
      return pump_until(*s, [&] {
        s->set_focus(w);
        return s->focused_window() == w;
      });
    };
    const auto own_window = [&](Rect at) {
      const auto w = s->create_window({"LunavexForm", "keys", at, true}, {});
      return w != 0 && pump_until(*s, [&] { return s->window_rect(w).has_value(); }) && focus(w) ? w : WindowHandle{0};
    };

    // The window that has the keyboard when Tab goes down: ours, or the simulator's, whose
    // process is ended with the key held.
    pid_t child = -1;
    WindowHandle first = 0;
    if (other_process) {
      child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        auto other = make_sdl_system(kSession);
        other->create_window({"FS98MAIN", "Flight Simulator", {100, 100, 200, 200}, true}, {});
        other->set_timer(20s, [&] { other->quit(0); });
        other->run();
        ::_exit(0);
      }
      ASSERT_TRUE(pump_until(*s, [&] { return (first = s->find_window("FS98MAIN", "")) != 0; }, 10s));
      ASSERT_TRUE(focus(first));
    } else {
      first = own_window({100, 100, 200, 200});
      ASSERT_NE(first, 0u);
    }
    ASSERT_TRUE(XvfbDisplay::move_pointer(1200, 1000));  // over none of the windows
    ASSERT_TRUE(XvfbDisplay::press_key("Tab", true));
    ASSERT_TRUE(pump_until(*s, [&] { return !downs.empty(); }, 5s));
    ASSERT_EQ(downs.back().first, scan::tab);
    if (other_process) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    } else {
      s->destroy_window(first);
    }
    ASSERT_TRUE(pump_until(*s, [&] { return !s->window_exists(first); }));
    ASSERT_TRUE(XvfbDisplay::press_key("Tab", false));

    ASSERT_NE(own_window({400, 100, 200, 200}), 0u);
    ASSERT_TRUE(XvfbDisplay::type_key("2"));
    ASSERT_TRUE(pump_until(*s, [&] { return downs.back().first == scan::digit_1 + 1; }));
    const KeyState& state = downs.back().second;
    EXPECT_EQ(state[scan::tab], 0) << "Tab is still down";
    int highest = 0;
    for (int code = 255; code > 0 && highest == 0; --code)
      if (state[static_cast<std::size_t>(code)] != 0) highest = code;
    EXPECT_EQ(highest, scan::digit_1 + 1);
  }
}

TEST(SdlSystem, ResizesAreHandedToTheWindowManager) {
  XvfbDisplay x;
  NEED_DISPLAY(x);
  auto s = make_sdl_system(kSession);
  const auto w = s->create_window({"LunavexForm", "Q319 FMC", {100, 100, 200, 300}, true}, {});
  ASSERT_NE(w, 0u);
  // A stand-in window manager: the client that redirects the root's children hears the requests.
  Display* wm = XOpenDisplay(nullptr);
  ASSERT_NE(wm, nullptr);
  XSelectInput(wm, DefaultRootWindow(wm), SubstructureRedirectMask);
  XSync(wm, False);
  s->begin_resize(w, ResizeEdge::Left);
  s->begin_resize(w, ResizeEdge::Bottom);
  const Atom moveresize = XInternAtom(wm, "_NET_WM_MOVERESIZE", False);
  std::vector<long> directions;
  testkit::wait_until([&] {
    while (XPending(wm) > 0) {
      XEvent e;
      XNextEvent(wm, &e);
      if (e.type == ClientMessage && e.xclient.message_type == moveresize && e.xclient.window == w)
        directions.push_back(e.xclient.data.l[2]);
    }
    return directions.size() >= 2;
  });
  XCloseDisplay(wm);
  EXPECT_EQ(directions, (std::vector<long>{7, 5}));  // left edge, bottom edge
}

// A press that starts a move, then real pointer motion with the button held: the window (or the
// window holding it) follows the pointer until the release, on a bare display and under a
// window manager.
TEST(SdlSystem, AMoveFollowsThePointerWhileTheButtonIsHeld) {
  struct Case {
    const char* what;
    bool window_manager;
    bool docked;  // the pressed window is a child; its holder moves
  };
  const Case cases[] = {{"bare, own window", false, false}, {"bare, holder", false, true},
                        {"managed, own window", true, false}, {"managed, holder", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    XvfbDisplay x;
    NEED_DISPLAY(x);
    if (c.window_manager && !x.start_window_manager()) GTEST_SKIP() << x.why_not();
    auto s = make_sdl_system(kSession);
    WindowHandle holder = 0, pressed = 0;
    WindowHandlers handlers;
    handlers.mouse_down = [&](const MouseEvent&) { s->begin_move(holder); };
    if (c.docked) {
      holder = s->create_window({"Holder", "holder", {200, 150, 300, 200}, true, true, true, 0}, {});
      ASSERT_NE(holder, 0u);
      pressed = s->create_window({"Face", "", {0, 0, 300, 200}, true, false, true, holder}, handlers);
    } else {
      holder = pressed = s->create_window({"Face", "face", {200, 150, 300, 200}, true}, handlers);
    }
    ASSERT_NE(pressed, 0u);
    // Where it stands for good: shown, and under the window manager framed and placed by it.
    ASSERT_TRUE(pump_until(*s, [&] { return XvfbDisplay::shown(holder); }));
    const Rect before = s->window_rect(holder).value();
    ASSERT_GT(before.width, 0);
    const auto face = s->window_rect(pressed).value();
    const int from_x = face.left + 50, from_y = face.top + 40;
    // The loop runs while the hand drags, and tells the hand once the window has come along.
    std::atomic<bool> done{false}, moved{false};
    bool followed = false;
    std::thread hand([&] {
      followed = XvfbDisplay::drag(from_x, from_y, from_x + 120, from_y + 70, [&] { return moved.load(); });
      done = true;
    });
    pump_until(*s, [&] {
      moved = s->window_rect(holder) != before;
      return done.load();
    }, 2 * testkit::kPatience);
    hand.join();
    EXPECT_TRUE(followed) << "the window did not follow the pointer";
    Rect after;
    EXPECT_TRUE(pump_until(*s, [&] {
      after = s->window_rect(holder).value_or(Rect{});
      return after.left == before.left + 120 && after.top == before.top + 70;
    })) << "moved by " << after.left - before.left << "," << after.top - before.top;
    EXPECT_EQ(after.width, before.width);
    // Released: further motion leaves the window where it is. The time given to a wrong move is
    // what is tested.
    XvfbDisplay::move_pointer(from_x + 300, from_y + 300);
    pump_until(*s, [] { return false; }, 300ms);
    EXPECT_EQ(s->window_rect(holder), after);
    if (c.docked) s->destroy_window(pressed);  // the child before its holder takes it along
  }
}

TEST(SdlSystem, MessageBoxIsShownAndAnsweredByTheUser) {
  XvfbDisplay x;
  NEED_DISPLAY(x);
  // The user below looks at every top-level window; one may vanish between the listing and
  // the look, which must not end the test process through Xlib's default handler.
  const auto previous_handler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  auto s = make_sdl_system(kSession);
  const std::pair<KeySym, MessageBoxResult> cases[] = {{XK_Escape, MessageBoxResult::No}, {XK_Return, MessageBoxResult::Yes}};
  for (auto [key, want] : cases) {
    // The user: finds the box by its title and presses the key in it, until it has gone.
    std::atomic<bool> answered{false};
    std::thread user([&answered, key = key] {
      Display* d = XOpenDisplay(nullptr);
      if (!d) return;
      testkit::wait_until([&] {
        if (answered) return true;
        press_in_box(d, "Exit FMC", key);
        return false;
      });
      XCloseDisplay(d);
    });
    const auto answer = s->message_box("Exit the FMC?", "Exit FMC", MessageBoxButtons::YesNo);
    answered = true;
    user.join();
    EXPECT_EQ(answer, want) << XKeysymToString(key);
  }
  XSetErrorHandler(previous_handler);
}

TEST(SdlSystem, ANoticeBoxLetsTheLoopGoOnUntilTheUserClosesIt) {
  XvfbDisplay x;
  NEED_DISPLAY(x);
  const auto previous_handler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  auto s = make_sdl_system(kSession);
  int ticks = 0;
  s->set_timer(Duration{10}, [&] { ++ticks; });
  s->notice_box("Runtime Error 6 in Sub update_eta", "Lunavex");
  OtherClient user;
  ASSERT_NE(user.d, nullptr);
  auto shown = [&] { return press_in_box(user.d, "Lunavex", NoSymbol); };
  // The box is on the screen while the timers go on ticking beneath it.
  const int before = ticks;
  EXPECT_TRUE(pump_until(*s, [&] { return shown() && ticks >= before + 10; })) << ticks - before << " ticks";
  EXPECT_TRUE(shown());
  // Enter closes it, and the loop takes it off the screen.
  press_in_box(user.d, "Lunavex", XK_Return);
  EXPECT_TRUE(pump_until(*s, [&] { return !shown(); }));
  XSetErrorHandler(previous_handler);
}
