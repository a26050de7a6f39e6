#pragma once
// The panels' artwork: every image of the module's artwork table drawn with the platform's
// drawing layer at its size, and the pack of PNG images the module carries. The table
// (gauges/panels/artwork.h) also gives the module its element chains and click areas, so the
// pictures and what the module places on them always agree.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "gauges/panels/artwork.h"
#include "platform/draw/draw.h"

namespace panelart {

// A figure printed beside a dial's mark: its text, the box its characters take on the face
// (gauge pixels) and its size in pixels.
struct DialFigure {
  std::string text;
  platform::Rect box;
  int size = 0;
};
std::vector<DialFigure> dial_figures(const pellwick::artwork::GaugeArt& gauge);

// A legend or name of the table that does not fit its box at the smallest legible size; the
// message names it, its box and the image.
class LegendError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a click area drawn as a plate says on its face (a window's switch, the pedestal's
// squares, TO/GA); empty for one named otherwise.
std::string_view area_legend(pellwick::artwork::Action action);

// Each legend, name, mark and figure drawn so far: its text, font and colour, the point its
// characters were centred on, and the picture's pixels of the area around it as they were just
// before it was drawn, so that a check can tell its characters' pixels from what lies beneath
// them. The pictures' check of what a pilot can read empties it before drawing.
struct DrawnLegend {
  std::string text;
  int size = 0;  // the font's em in pixels
  platform::draw::Font font;
  double cx = 0, cy = 0;
  platform::draw::Colour colour{};
  platform::Rect area{};                        // inside the picture
  std::vector<platform::draw::Colour> beneath;  // its pixels, row by row
};
std::vector<DrawnLegend>& drawn_legends();

// One image of the table, drawn. Throws LegendError for a legend that does not fit.
platform::draw::Surface draw_image(const pellwick::artwork::ImageSpec& image);

// The pack of every image of the table (layout in gauges/panels/embedded_art.h), each as PNG.
// `scratch` is a folder for the PNG files on their way into the pack. Throws
// platform::draw::DrawError or std::runtime_error naming a file it cannot write.
std::vector<std::uint8_t> make_pack(const std::filesystem::path& scratch);

// Writes the pack to `file`, and every image as <id>.png beside it when `pictures` is set.
void write_pack(const std::filesystem::path& file, bool pictures = false);

}  // namespace panelart
