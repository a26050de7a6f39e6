#include "platform/win/mouse_clicks.h"

#include <cstdlib>

namespace platform::win {

void MouseClicks::press(const WindowHandlers& h, const MouseEvent& e, Duration at) {
  held_ |= e.button;
  if (e.button == button::left) {
    const bool second = last_left_valid_ && at - last_left_at <= kDoubleClickTime &&
                        std::abs(e.x - last_left_x_) <= kDoubleClickDistance &&
                        std::abs(e.y - last_left_y_) <= kDoubleClickDistance;
    if (second) {
      // A third press starts afresh rather than making another double click.
      last_left_valid_ = false;
      double_pending_ = button::left;
      if (h.double_click) h.double_click();
      return;
    }
    last_left_valid_ = true;
    last_left_at = at;
    last_left_x_ = e.x;
    last_left_y_ = e.y;
  } else {
    last_left_valid_ = false;
  }
  if (h.mouse_down) h.mouse_down(e);
}

void MouseClicks::release(const WindowHandlers& h, const MouseEvent& e) {
  // A release of a button that was not pressed in this window (pressed elsewhere, released
  // here) gives an up but no click.
  const bool was_held = (held_ & e.button) != 0;
  held_ &= ~e.button;
  if (h.mouse_up) h.mouse_up(e);
  if (double_pending_ == e.button) {
    double_pending_ = 0;
    return;
  }
  if (was_held && h.click) h.click();
}

void MouseClicks::move(const WindowHandlers& h, const MouseEvent& e) {
  MouseEvent m = e;
  m.button = held_;
  if (h.mouse_move) h.mouse_move(m);
}

}  // namespace platform::win
