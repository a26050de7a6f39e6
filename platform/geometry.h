#pragma once
// Pixel rectangles and pixel buffers, one of each for the window system and the drawing layer.

#include <algorithm>
#include <cstdint>

namespace platform {

// A rectangle of pixels (on the screen, in a window or on a surface): left and top inside,
// right() and bottom() just outside.
struct Rect {
  int left = 0, top = 0, width = 0, height = 0;

  // The rectangle between two edges, as a GDI RECT names it.
  static constexpr Rect from_edges(int left, int top, int right, int bottom) {
    return Rect{left, top, right - left, bottom - top};
  }
  constexpr int right() const { return left + width; }
  constexpr int bottom() const { return top + height; }
  constexpr bool empty() const { return width <= 0 || height <= 0; }
  constexpr bool contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
  bool operator==(const Rect&) const = default;
};

// The pixels both rectangles hold; an empty rectangle when they do not meet.
constexpr Rect intersection(const Rect& a, const Rect& b) {
  const int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
  const int right = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
  return right <= left || bottom <= top ? Rect{} : Rect::from_edges(left, top, right, bottom);
}

// A pixel buffer as the drawing layer holds it: 32-bit ARGB words in native byte order
// (premultiplied alpha, as Cairo's ARGB32), rows `stride` bytes apart.
struct PixelView {
  const std::uint8_t* data = nullptr;
  int width = 0, height = 0, stride = 0;
};

}  // namespace platform
