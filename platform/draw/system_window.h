#pragma once
// A window of the window system as the target of a surface's changed rectangles: the one way a
// surface reaches a window (the CDU picture, the map window, simhost's windows).

#include "platform/draw/draw.h"
#include "platform/win/system.h"

namespace platform::draw {

class SystemWindow : public WindowTarget {
 public:
  SystemWindow(win::System& system, win::WindowHandle window) : system_(system), window_(window) {}
  // The window's client size; 0 x 0 when the window is gone.
  int inner_width() const override;
  int inner_height() const override;
  // Shows the part of `rect` that lies both on the source and in the window's client area, at
  // the same place; nothing when that part is empty or the window is gone.
  void present(const Surface& source, Rect rect) override;

 private:
  win::System& system_;
  win::WindowHandle window_;
};

}  // namespace platform::draw
