#pragma once
// For the drawing tests: counting the pixels of a part of a surface.

#include "platform/draw/draw.h"

namespace platform::draw {

// How many pixels of `r` pass `test` (a predicate on their colour).
template <class Test>
int count_where(const Surface& s, Rect r, Test test) {
  int n = 0;
  for (int y = r.top; y < r.bottom(); ++y)
    for (int x = r.left; x < r.right(); ++x) n += test(s.pixel(x, y)) ? 1 : 0;
  return n;
}

inline int count_pixels(const Surface& s, Rect r, Colour c) {
  return count_where(s, r, [&](Colour p) { return p == c; });
}

}  // namespace platform::draw
