#pragma once
// Placeholder artwork: one background picture for each gauge whose own artwork has not come
// yet, of the gauge's width, as a Windows bitmap file's bytes.

#include <cstdint>
#include <string_view>
#include <vector>

namespace pellwick {

// The height of a gauge's placeholder picture, by gauge name (the width is the gauge's).
int placeholder_height(std::string_view gauge);

// A bitmap of `width` x `height`: a dark face with a lighter frame one pixel wide; the displays
// black, the backgrounds and panels in greys.
std::vector<std::uint8_t> placeholder_bitmap(std::string_view gauge, int width, int height);

}  // namespace pellwick
