#pragma once
// Where a panel of the panel configuration stands in the window that shows it: the main panel is
// scaled to its window, the same factor both ways (round gauges stay round), and centred; a
// pop-up window shows its panel at the configured size. Header-only, so that the tests that
// click simhost's windows from outside find the same points.

#include <algorithm>
#include <cmath>

#include "platform/geometry.h"

namespace simhost {

struct PanelView {
  double scale = 1.0;    // window pixels per panel pixel
  int left = 0, top = 0;  // the panel's top left corner in the window

  // A panel coordinate in window pixels (rounded); a rectangle by its two edges, so that
  // neighbouring rectangles stay neighbours.
  int x(double panel_x) const { return left + static_cast<int>(std::lround(panel_x * scale)); }
  int y(double panel_y) const { return top + static_cast<int>(std::lround(panel_y * scale)); }
  platform::Rect rect(const platform::Rect& r) const {
    return platform::Rect::from_edges(x(r.left), y(r.top), x(r.right()), y(r.bottom()));
  }
  // A window pixel back in panel coordinates.
  double panel_x(int window_x) const { return (window_x - left) / scale; }
  double panel_y(int window_y) const { return (window_y - top) / scale; }
};

// A panel of `panel_width` x `panel_height` fitted into a window of `width` x `height`: as
// large as the window lets it be whole, centred. A window of the panel's size shows it 1:1.
inline PanelView fit_panel(int panel_width, int panel_height, int width, int height) {
  PanelView v;
  if (panel_width <= 0 || panel_height <= 0 || width <= 0 || height <= 0) return v;
  if (width == panel_width && height == panel_height) return v;
  v.scale = std::min(static_cast<double>(width) / panel_width, static_cast<double>(height) / panel_height);
  v.left = (width - static_cast<int>(std::lround(panel_width * v.scale))) / 2;
  v.top = (height - static_cast<int>(std::lround(panel_height * v.scale))) / 2;
  return v;
}

}  // namespace simhost
