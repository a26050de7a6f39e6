#pragma once
// The panels' indicator images and readouts: what an element callback returns, by the
// conventions all panels share.
//
//   pushbutton light  four images: 0 dark, 1 lower legend lit, 2 upper legend lit, 3 both;
//                     image 3 while LightTest, image 0 without DCEssBus, else its own image
//   single image      0 shows it, -1 draws nothing
//   knob, selector    the position value itself
//
// Readouts are string elements in "Quartz" at weight 400 (the registration placard "Arial" at
// 700), centred on one line, in one of four colours.

#include <cstdint>

namespace pellwick {

struct Module;

namespace pushbutton {
inline constexpr int dark = 0, lower = 1, upper = 2, both = 3;
}

// A pushbutton light's image: `lit` is the image its panel's table gives while powered.
double pushbutton_light(const Module& m, int lit);

// A single-image indicator: shown or nothing.
inline double single_image(bool shown) { return shown ? 0.0 : -1.0; }

// A knob's or selector's image: its position.
inline double position_image(std::int32_t position) { return static_cast<double>(position); }

// Readout colours as the simulator's string elements take them (0x00BBGGRR).
namespace readout {
constexpr std::uint32_t colour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}
inline constexpr std::uint32_t amber = colour(255, 199, 5);
inline constexpr std::uint32_t green = colour(37, 206, 25);
inline constexpr std::uint32_t white = colour(255, 255, 255);
inline constexpr std::uint32_t grey = colour(208, 208, 208);
inline constexpr const char* font = "Quartz";
inline constexpr std::int32_t font_weight = 400;
inline constexpr const char* placard_font = "Arial";
inline constexpr std::int32_t placard_font_weight = 700;
}  // namespace readout

}  // namespace pellwick
