// Presents surface rectangles in a window of the window system.
#include "platform/draw/system_window.h"

namespace platform::draw {

int SystemWindow::inner_width() const {
  const auto r = system_.window_rect(window_);
  return r ? r->width : 0;
}

int SystemWindow::inner_height() const {
  const auto r = system_.window_rect(window_);
  return r ? r->height : 0;
}

void SystemWindow::present(const Surface& source, Rect rect) {
  const PixelData p = source.pixels();
  system_.present(window_, win::PixelView{p.data, p.width, p.height, p.stride},
                  win::Rect{rect.left, rect.top, rect.width(), rect.height()});
}

}  // namespace platform::draw
