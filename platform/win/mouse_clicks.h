#pragma once
// Turns raw button presses and releases into the mouse events of a form: down, up, click, and
// for a second left press soon after the first and close to it, double click in place of the
// down (down, up, click, double click, up).

#include "platform/win/system.h"

namespace platform::win {

// The desktop's defaults: a second press within 500 ms of the first and within 2 pixels of it
// in x and in y makes a double click.
constexpr Duration kDoubleClickTime{500};
constexpr int kDoubleClickDistance = 2;

class MouseClicks {
 public:
  void press(const WindowHandlers& h, const MouseEvent& e, Duration at);
  void release(const WindowHandlers& h, const MouseEvent& e);
  void move(const WindowHandlers& h, const MouseEvent& e);
  int buttons_held() const { return held_; }

 private:
  int held_ = 0;               // buttons down, button bits
  int double_pending_ = 0;     // the button whose press became a double click; its up is not a click
  bool last_left_valid_ = false;  // a left press that may start a double click
  Duration last_left_at{0};
  int last_left_x_ = 0, last_left_y_ = 0;
};

}  // namespace platform::win
