// The order of a form's mouse events, produced from raw presses and releases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/headless.h"

using namespace std::chrono_literals;
using namespace platform::win;

namespace {

// Each handler call becomes one string, so a test can compare the whole order of events with one
// vector. The position events read "down button,shift@x,y"; click and dblclick stand bare because
// their handlers take no argument.
struct Recorder {
  std::vector<std::string> events;
  WindowHandlers handlers() {
    WindowHandlers h;
    auto pos = [](const MouseEvent& e) {
      return std::to_string(e.button) + "," + std::to_string(e.shift) + "@" + std::to_string(e.x) + "," +
             std::to_string(e.y);
    };
    // The handlers capture this, so the Recorder has to stay where it is for as long as the window
    // may call them.
    h.mouse_down = [this, pos](const MouseEvent& e) { events.push_back("down " + pos(e)); };
    h.mouse_up = [this, pos](const MouseEvent& e) { events.push_back("up " + pos(e)); };
    h.mouse_move = [this, pos](const MouseEvent& e) { events.push_back("move " + pos(e)); };
    h.click = [this] { events.push_back("click"); };
    h.double_click = [this] { events.push_back("dblclick"); };
    return h;
  }
};

// Member order matters: w is initialised from s and r, so both must be declared above it.
struct Fixture {
  HeadlessSystem s;
  Recorder r;
  WindowHandle w = s.create_window({"Form", "CDU", {0, 0, 508, 768}, true}, r.handlers());
};

}  // namespace

// The second press comes 200 ms later, 1 pixel off in x and 2 in y, all within the limits of 500
// ms and 2 pixels. It gives no "down", and its release gives an "up" without a click.
TEST(MouseOrder, SecondLeftPressSoonAndNearIsADoubleClick) {
  Fixture f;
  f.s.click(f.w, button::left, 100, 200);
  f.s.advance(200ms);
  f.s.click(f.w, button::left, 101, 198);
  EXPECT_EQ(f.r.events, (std::vector<std::string>{"down 1,0@100,200", "up 1,0@100,200", "click", "dblclick",
                                                  "up 1,0@101,198"}));
}

// Each case breaks just one condition by the smallest step, 501 ms against 500 or 3 pixels against
// 2, so a limit that shifts by one shows up here. The last case keeps time and place and changes
// only the button.
TEST(MouseOrder, PressesTooLateTooFarOrOfAnotherButtonAreSingleClicks) {
  struct Case {
    const char* what;
    Duration gap;
    int dx, dy, second_button;
  };
  const Case cases[] = {
      {"too late", 501ms, 0, 0, button::left},
      {"too far in x", 100ms, 3, 0, button::left},
      {"too far in y", 100ms, 0, -3, button::left},
      {"right button", 100ms, 0, 0, button::right},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.s.click(f.w, button::left, 50, 50);
    f.s.advance(c.gap);
    f.s.click(f.w, c.second_button, 50 + c.dx, 50 + c.dy);
    const auto b = std::to_string(c.second_button);
    const std::string at = std::to_string(50 + c.dx) + "," + std::to_string(50 + c.dy);
    EXPECT_EQ(f.r.events, (std::vector<std::string>{"down 1,0@50,50", "up 1,0@50,50", "click", "down " + b + ",0@" + at,
                                                    "up " + b + ",0@" + at, "click"}))
        << c.what;
  }
}

// The double click on press 2 clears the remembered press, so press 3 counts as a first one and
// press 4 pairs with it. All four lie 100 ms apart, so time alone would have made press 3 another
// double click.
TEST(MouseOrder, AThirdPressStartsAfresh) {
  Fixture f;
  for (int i = 0; i < 4; ++i) {
    f.s.click(f.w, button::left, 10, 10);
    f.s.advance(100ms);
  }
  EXPECT_EQ(f.r.events, (std::vector<std::string>{"down 1,0@10,10", "up 1,0@10,10", "click", "dblclick",
                                                  "up 1,0@10,10", "down 1,0@10,10", "up 1,0@10,10", "click",
                                                  "dblclick", "up 1,0@10,10"}));
}

TEST(MouseOrder, MovesCarryTheButtonsHeldAndUpWithoutDownGivesNoClick) {
  Fixture f;
  f.s.mouse_move(f.w, 5, 5);
  f.s.mouse_down(f.w, button::left, 5, 5, shift_bit::shift);
  // The button in a move comes from the presses still held, not from the caller: 0 before the
  // press, 1 during it.
  f.s.mouse_move(f.w, 20, 5);
  f.s.mouse_up(f.w, button::left, 20, 5);
  f.s.mouse_up(f.w, button::right, 20, 5);  // pressed outside, released here
  EXPECT_EQ(f.r.events, (std::vector<std::string>{"move 0,0@5,5", "down 1,1@5,5", "move 1,0@20,5", "up 1,0@20,5",
                                                  "click", "up 2,0@20,5"}));
}

TEST(MouseOrder, AHandlerMayDestroyItsWindow) {
  HeadlessSystem s;
  WindowHandle w = 0;
  int ups = 0;
  WindowHandlers h;
  // release() still looks at its handlers and its own state after mouse_up returns, so both must
  // outlast a window destroyed inside the handler.
  h.mouse_up = [&](const MouseEvent&) {
    ++ups;
    s.destroy_window(w);
  };
  w = s.create_window({"Form", "x", {0, 0, 10, 10}, true}, h);
  s.click(w, button::left, 1, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_FALSE(s.window_exists(w));
  s.click(w, button::left, 1, 1);  // gone: nothing happens
  EXPECT_EQ(ups, 1);
}

TEST(MouseOrder, AHoldLoopInsideDownSeesTheReleaseThroughPendingEvents) {
  // As the brightness hold: the down handler steps until a release arrives, processing
  // pending events between steps; the release is handled nested inside it.
  HeadlessSystem s;
  WindowHandle w = 0;
  bool held = false;
  int steps = 0;
  std::vector<std::string> events;
  WindowHandlers h;
  h.mouse_down = [&](const MouseEvent&) {
    events.push_back("down");
    held = true;
    // Only the mouse_up handler clears held, so the loop ends only if do_events delivers the
    // release while this handler is still running.
    while (held) {
      ++steps;
      s.do_events();
    }
    events.push_back("down returns");
  };
  h.mouse_up = [&](const MouseEvent&) {
    held = false;
    events.push_back("up");
  };
  h.click = [&] { events.push_back("click"); };
  w = s.create_window({"Form", "CDU", {0, 0, 100, 100}, true}, h);
  // The user lets go after the third pass of the loop.
  int polls = 0;
  // The callback posts itself again until its third run. Three steps are expected, so a callback
  // posted during do_events has to wait for the next call.
  std::function<void()> user = [&] {
    if (++polls == 3)
      s.mouse_up(w, button::left, 5, 5);
    else
      s.post(user);
  };
  // Posted before the press, because mouse_down does not return until the release has been
  // handled.
  s.post(user);
  s.mouse_down(w, button::left, 5, 5);
  EXPECT_EQ(steps, 3);
  // "click" comes before "down returns" because the whole release runs nested inside the down
  // handler.
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click", "down returns"}));
}
