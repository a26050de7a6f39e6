// Windows of several processes in the headless registry: finding, measuring, moving,
// re-parenting, watching, presenting pixels, and the end of a process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/win/headless.h"

using namespace std::chrono_literals;
using namespace platform::win;

namespace {

constexpr ProcessId kSim = 2000;

// The simulator's windows and our CDU window, as docking sees them.
struct Desktop {
  HeadlessSystem s{1000};
  WindowHandle sim = s.add_foreign_window(kSim, "FS98MAIN", "Flight Simulator", {0, 0, 1280, 1024});
  WindowHandle panel = s.add_foreign_window(kSim, "FS98CHILD", "Main Panel", {10, 20, 1024, 768}, sim);
  WindowHandle popup = s.add_foreign_window(kSim, "RZ518FMC", "Corvane 737 FMC Pop", {300, 100, 254, 384});
  std::vector<std::string> notices;
  WindowHandle cdu = s.create_window({"LunavexForm", "Q319 FMC", {50, 60, 254, 384}, true}, {});
};

const char* name(WindowNotice n) {
  switch (n) {
    case WindowNotice::Moved: return "moved";
    case WindowNotice::Sized: return "sized";
    case WindowNotice::Painted: return "painted";
    case WindowNotice::Destroyed: return "destroyed";
  }
  return "?";
}

}  // namespace

TEST(HeadlessWindows, FindByClassOrTitleAcrossProcesses) {
  Desktop d;
  struct Case {
    std::string window_class, title;
    WindowHandle want;
  };
  const Case top[] = {
      {"FS98MAIN", "", d.sim},
      {"", "Corvane 737 FMC Pop", d.popup},
      {"RZ518FMC", "Corvane 737 FMC Pop", d.popup},
      {"LunavexForm", "Q319 FMC", d.cdu},
      {"FS98CHILD", "", 0},  // a child is no top-level window
      {"RZ518FMC", "Other", 0},
      {"fs98main", "", 0},  // classes match exactly
  };
  for (const auto& c : top) EXPECT_EQ(d.s.find_window(c.window_class, c.title), c.want) << c.window_class << c.title;
  EXPECT_EQ(d.s.find_child_window(d.sim, "FS98CHILD", "Main Panel"), d.panel);
  EXPECT_EQ(d.s.find_child_window(d.popup, "FS98CHILD", ""), 0u);
  EXPECT_EQ(d.s.window_process(d.panel), kSim);
  EXPECT_EQ(d.s.window_process(d.cdu), 1000);
  EXPECT_EQ(d.s.window_process(12345), 0);
  EXPECT_EQ(d.s.title(d.cdu), "Q319 FMC");
}

// Our own windows by class alone: another process's window of the class is not ours, nor is a
// child of ours.
TEST(HeadlessWindows, FindOwnWindowSeesOnlyOurTopLevelWindows) {
  Desktop d;
  EXPECT_EQ(d.s.find_own_window("LunavexForm"), d.cdu);
  EXPECT_EQ(d.s.find_own_window("RZ518FMC"), 0u) << "the simulator's";
  const auto inner = d.s.create_window({"Inner", "", {0, 0, 10, 10}, true, false, false, d.cdu}, {});
  ASSERT_NE(inner, 0u);
  EXPECT_EQ(d.s.find_own_window("Inner"), 0u) << "a child";
  const auto mine = d.s.create_window({"RZ518FMC", "", {0, 0, 10, 10}, true}, {});
  EXPECT_EQ(d.s.find_own_window("RZ518FMC"), mine);
  d.s.destroy_window(mine);
  EXPECT_EQ(d.s.find_own_window("RZ518FMC"), 0u);
}

TEST(HeadlessWindows, RectanglesAreOnTheScreenThroughTheParents) {
  Desktop d;
  EXPECT_EQ(d.s.window_rect(d.panel), (Rect{10, 20, 1024, 768}));
  ASSERT_TRUE(d.s.move_window(d.sim, {100, 50, 1280, 1024}));
  EXPECT_EQ(d.s.window_rect(d.panel), (Rect{110, 70, 1024, 768}));
  EXPECT_FALSE(d.s.window_rect(999).has_value());
  EXPECT_FALSE(d.s.move_window(999, {0, 0, 1, 1}));
}

TEST(HeadlessWindows, DockingIntoAForeignWindowAndBack) {
  Desktop d;
  EXPECT_EQ(d.s.set_parent(d.cdu, d.popup, 0, 0), d.s.desktop_window());
  EXPECT_EQ(d.s.parent_of(d.cdu), d.popup);
  EXPECT_EQ(d.s.window_rect(d.cdu), (Rect{300, 100, 254, 384}));
  EXPECT_EQ(d.s.find_window("LunavexForm", ""), 0u);  // no longer top-level
  EXPECT_EQ(d.s.find_child_window(d.popup, "LunavexForm", ""), d.cdu);
  EXPECT_EQ(d.s.child_windows(d.popup), std::vector<WindowHandle>{d.cdu});  // what the holder sees
  EXPECT_EQ(d.s.child_windows(d.sim), std::vector<WindowHandle>{d.panel});
  EXPECT_TRUE(d.s.child_windows(4242).empty());
  // Back onto the desktop.
  EXPECT_EQ(d.s.set_parent(d.cdu, 0, 40, 40), d.popup);
  EXPECT_TRUE(d.s.child_windows(d.popup).empty());
  EXPECT_EQ(d.s.parent_of(d.cdu), 0u);
  EXPECT_EQ(d.s.window_rect(d.cdu), (Rect{40, 40, 254, 384}));
  // Refused: no such window, or a window into its own child.
  EXPECT_EQ(d.s.set_parent(d.cdu, 4242), 0u);
  EXPECT_EQ(d.s.set_parent(d.sim, d.panel), 0u);
  EXPECT_EQ(d.s.parent_of(d.sim), 0u);
}

TEST(HeadlessWindows, WatchersHearMovesSizesPaintsAndTheEnd) {
  Desktop d;
  std::vector<std::string> heard;
  d.s.watch_window(d.popup, [&](WindowHandle h, WindowNotice n) {
    EXPECT_EQ(h, d.popup);
    heard.push_back(name(n));
  });
  d.s.move_window(d.popup, {310, 100, 254, 384});
  d.s.move_window(d.popup, {310, 100, 300, 384});
  d.s.move_window(d.popup, {0, 0, 1, 1});
  d.s.move_window(d.popup, {0, 0, 1, 1});  // no change, no notice
  d.s.paint(d.popup);
  d.s.end_process(kSim);
  EXPECT_EQ(heard, (std::vector<std::string>{"moved", "sized", "moved", "sized", "painted", "destroyed"}));
}

// A watch of what is inside a window hears, from the loop, of every window put into it, made
// in it, taken out of it or ended inside it, and of nothing else.
TEST(HeadlessWindows, AWatchOfAWindowsChildrenHearsEachComingAndGoing) {
  Desktop d;
  std::vector<std::size_t> seen;  // how many children the popup had at each notice
  d.s.watch_children(d.popup, [&] { seen.push_back(d.s.child_windows(d.popup).size()); });
  d.s.set_parent(d.cdu, d.popup, 0, 0);
  EXPECT_TRUE(seen.empty()) << "told from the loop, not inside the call";
  d.s.do_events();
  EXPECT_EQ(seen, (std::vector<std::size_t>{1}));
  const WindowHandle label = d.s.add_foreign_window(kSim, "Static", "", {0, 0, 10, 10}, d.popup);
  d.s.do_events();
  d.s.move_window(d.cdu, {5, 5, 254, 384});  // a child moved: nothing comes or goes
  d.s.set_parent(d.panel, d.sim, 0, 0);      // another window's children
  d.s.do_events();
  EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2}));
  d.s.remove_foreign_window(label);
  d.s.do_events();
  d.s.set_parent(d.cdu, 0, 40, 40);
  d.s.do_events();
  EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2, 1, 0}));
  // Stopped: nothing more is heard.
  d.s.watch_children(d.popup, nullptr);
  d.s.set_parent(d.cdu, d.popup, 0, 0);
  d.s.do_events();
  EXPECT_EQ(seen.size(), 4u);
}

// A watched descriptor's action runs at the loop's next pass once it has something to read,
// and not before.
TEST(HeadlessWindows, AWatchedDescriptorIsServedWhenItHasSomethingToRead) {
  HeadlessSystem s;
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  int served = 0;
  s.watch_descriptor(ends[0], [&] {
    char byte;
    if (::read(ends[0], &byte, 1) == 1) ++served;
  });
  s.do_events();
  s.advance(10ms);
  EXPECT_EQ(served, 0);
  ASSERT_EQ(::write(ends[1], "x", 1), 1);
  s.advance(10ms);
  EXPECT_EQ(served, 1);
  s.do_events();
  EXPECT_EQ(served, 1) << "read: nothing more to serve";
  s.watch_descriptor(ends[0], nullptr);
  ASSERT_EQ(::write(ends[1], "y", 1), 1);
  s.do_events();
  EXPECT_EQ(served, 1);
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST(HeadlessWindows, TheEndOfTheHolderKeepsOurWindowWhenSaved) {
  for (bool saved : {true, false}) {
    Desktop d;
    d.s.set_parent(d.cdu, d.popup, 0, 0);
    if (saved) d.s.add_to_save_set_of(kSim, d.cdu);
    d.s.end_process(kSim);
    EXPECT_FALSE(d.s.window_exists(d.popup));
    EXPECT_FALSE(d.s.window_exists(d.sim));
    EXPECT_EQ(d.s.window_exists(d.cdu), saved);
    if (saved) {
      EXPECT_EQ(d.s.parent_of(d.cdu), 0u);
      EXPECT_EQ(d.s.window_rect(d.cdu), (Rect{300, 100, 254, 384}));  // where it was on the screen
    }
  }
}

TEST(HeadlessWindows, OurWindowsHearMovesSizesPaintsAndClose) {
  HeadlessSystem s;
  std::vector<std::string> heard;
  WindowHandlers h;
  h.moved = [&](int l, int t) { heard.push_back("moved " + std::to_string(l) + "," + std::to_string(t)); };
  h.sized = [&](int w, int ht) { heard.push_back("sized " + std::to_string(w) + "x" + std::to_string(ht)); };
  h.paint = [&] { heard.push_back("paint"); };
  h.close = [&] { heard.push_back("close"); };
  h.focus = [&](bool f) { heard.push_back(f ? "focus" : "blur"); };
  const auto w = s.create_window({"Form", "FMC", {0, 0, 508, 768}, false}, h);
  EXPECT_FALSE(s.window_visible(w));
  s.show_window(w, true);
  EXPECT_TRUE(s.window_visible(w));
  s.move_window(w, {5, 6, 508, 768});
  s.move_window(w, {5, 6, 254, 384});
  s.invalidate(w);
  EXPECT_EQ(heard.size(), 2u);  // the paint comes from the loop, not from inside invalidate
  s.do_events();
  s.request_close(w);
  s.set_focus(w);
  s.set_focus(0);
  EXPECT_EQ(heard, (std::vector<std::string>{"moved 5,6", "sized 254x384", "paint", "close", "focus", "blur"}));
  EXPECT_TRUE(s.window_exists(w));  // closing is the handler's decision
  s.set_title(w, "Q319 FMC");
  EXPECT_EQ(s.title(w), "Q319 FMC");
  s.set_cursor(w, PointerShape::SizeNS);
  EXPECT_EQ(s.cursor(w), PointerShape::SizeNS);
  s.begin_resize(w, ResizeEdge::Bottom);
  s.begin_move(w);
  ASSERT_EQ(s.interactions().size(), 2u);
  EXPECT_TRUE(s.interactions()[0].resize);
  EXPECT_EQ(s.interactions()[0].edge, ResizeEdge::Bottom);
  EXPECT_FALSE(s.interactions()[1].resize);
  s.destroy_window(w);
  EXPECT_FALSE(s.window_exists(w));
}

TEST(HeadlessWindows, PresentCopiesTheAreaClippedToBothBuffers) {
  HeadlessSystem s;
  const auto w = s.create_window({"Form", "FMC", {0, 0, 4, 3}, true}, {});
  // A 6 x 2 source with a stride wider than its rows, each pixel numbering its place.
  constexpr int stride_words = 8;
  std::vector<std::uint32_t> src(stride_words * 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) src[static_cast<std::size_t>(y * stride_words + x)] = 0xFF000000u | static_cast<std::uint32_t>(y * 16 + x + 1);
  const PixelView view{reinterpret_cast<const std::uint8_t*>(src.data()), 6, 2, stride_words * 4};
  s.present(w, view, {1, 0, 10, 10});
  EXPECT_EQ(s.presents(), 1);
  EXPECT_EQ(s.pixel(w, 0, 0), 0u);  // outside the area
  EXPECT_EQ(s.pixel(w, 1, 0), 0xFF000002u);
  EXPECT_EQ(s.pixel(w, 3, 1), 0xFF000014u);
  EXPECT_EQ(s.pixel(w, 3, 2), 0u);  // below the source
  EXPECT_EQ(s.pixel(w, 4, 0), 0u);  // beyond the window
  s.present(w, view, {-5, -5, 2, 2});  // wholly outside: nothing, no fault
  EXPECT_EQ(s.pixel(w, 1, 0), 0xFF000002u);
}

TEST(HeadlessWindows, ChildWindowsOfOurOwn) {
  HeadlessSystem s;
  const auto main = s.create_window({"FS98MAIN", "Flight Simulator", {100, 100, 1024, 768}, true}, {});
  WindowSpec child{"FS98CHILD", "Main Panel", {10, 20, 800, 600}, true};
  child.parent = main;
  const auto panel = s.create_window(child, {});
  ASSERT_NE(panel, 0u);
  EXPECT_EQ(s.find_window("FS98CHILD", ""), 0u);
  EXPECT_EQ(s.find_child_window(main, "FS98CHILD", "Main Panel"), panel);
  EXPECT_EQ(s.window_rect(panel), (Rect{110, 120, 800, 600}));
  child.parent = 4242;  // no such window
  EXPECT_EQ(s.create_window(child, {}), 0u);
  s.destroy_window(main);  // takes its children along
  EXPECT_FALSE(s.window_exists(panel));
}

// A holder destroying its window puts the other processes' windows inside it back on the
// desktop where they stand; its own child windows go with it.
TEST(HeadlessWindows, DestroyingOurWindowKeepsTheForeignWindowsDockedIntoIt) {
  HeadlessSystem s{1000};
  const auto popup = s.create_window({"RZ518FMC", "Corvane 737 FMC Pop", {300, 100, 254, 384}, true}, {});
  const auto ours = s.create_window({"Child", "", {0, 0, 10, 10}, true, true, false, popup}, {});
  const auto cdu = s.add_foreign_window(kSim, "LunavexCDU", "", {5, 6, 254, 384}, popup);
  s.destroy_window(popup);
  EXPECT_FALSE(s.window_exists(popup));
  EXPECT_FALSE(s.window_exists(ours));
  ASSERT_TRUE(s.window_exists(cdu));
  EXPECT_EQ(s.parent_of(cdu), 0u);
  EXPECT_EQ(s.window_rect(cdu), (Rect{305, 106, 254, 384}));
}

// close_window asks as the frame's close button does: our window's handler hears it, another
// process's request is recorded; sleep moves the clock without firing timers.
TEST(HeadlessWindows, CloseRequestsAndSleep) {
  HeadlessSystem s{1000};
  int closes = 0, ticks = 0, slept = 0;
  WindowHandlers h;
  h.close = [&] { ++closes; };
  const auto ours = s.create_window({"Form", "FMC", {0, 0, 50, 50}, true}, h);
  const auto theirs = s.add_foreign_window(kSim, "SDL_app", "A319 FMC", {0, 0, 50, 50});
  s.close_window(ours);
  s.close_window(theirs);
  s.close_window(0xDEAD);  // no such window: nothing
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(s.close_requests(), (std::vector<WindowHandle>{ours, theirs}));
  EXPECT_TRUE(s.window_exists(theirs));

  s.set_timer(100ms, [&] { ++ticks; });
  s.on_sleep([&] { ++slept; });
  const auto before = s.now();
  s.sleep(1000ms);
  EXPECT_EQ(s.now() - before, 1000ms);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(slept, 1);
}
