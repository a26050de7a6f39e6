#pragma once
// The desktop's pixels per inch and the scaling of the program's small forms to it, so that
// the splash, the context menu and the dialogs keep their pixel size on a desktop of another
// resolution.

#include <cstdint>
#include <vector>

#include "fmc/fmc.h"

namespace lunavex {

// True when the desktop has 96 pixels per inch; keeps the value in fmc.core.startup.dpi_x.
inline bool is_small_fonts(Fmc& fmc) {
  const int twips = fmc.os.win ? fmc.os.win->twips_per_pixel_x() : 15;
  fmc.core.startup.dpi_x = twips > 0 ? 1440 / twips : 96;
  return fmc.core.startup.dpi_x == 96;
}

// A control of a form as the scaling sees it: the properties it has (a null pointer is a
// property the control lacks, as a timer has no font or size).
struct FormControl {
  enum class Kind { PictureBox, Other };
  Kind kind = Kind::Other;
  float* font_points = nullptr;
  float* width = nullptr;
  float* height = nullptr;
  float* top = nullptr;
  float* left = nullptr;
  float* scale_width = nullptr;   // picture boxes
  float* scale_height = nullptr;
};

// A form: its outer size in twips and its controls in collection order (also those inside a
// picture box).
struct FormLayout {
  float* width = nullptr;
  float* height = nullptr;
  std::vector<FormControl> controls;
};

// Multiplies the form's size (only when the factor is not 1) and every control's font size,
// size and position (a picture box also its scale size, after its size) by 96 / the
// desktop's pixels per inch. A property the control lacks is passed over.
void scale_form_controls(Fmc& fmc, FormLayout& form);

// The factor of the last scale_form_controls call (1 before any).
float form_scale_factor(const Fmc& fmc);

}  // namespace lunavex
