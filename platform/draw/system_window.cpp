// Presents surface rectangles in a window of the window system.
#include "platform/draw/system_window.h"

#include <algorithm>

namespace platform::draw {

int SystemWindow::inner_width() const {
  // The rectangle is asked for afresh on each call, so a resized window reports its new size.
  const auto r = system_.window_rect(window_);
  return r ? r->width : 0;
}

int SystemWindow::inner_height() const {
  const auto r = system_.window_rect(window_);
  return r ? r->height : 0;
}

void SystemWindow::present(const Surface& source, Rect rect) {
  const auto window = system_.window_rect(window_);
  const PixelView pixels = source.pixels();
  // A source without pixels is also left unshown.
  if (!window || !pixels.data) return;
  // In an 800 x 600 window, a rect at (700, 500) of 200 x 200 shrinks to 100 x 100.
  const Rect shown =
      intersection(intersection(rect, Rect{0, 0, window->width, window->height}), Rect{0, 0, pixels.width, pixels.height});
  if (shown.empty()) return;
  system_.present(window_, pixels, shown);
}

}  // namespace platform::draw
