#pragma once
// The desktop's pixels per inch and the scaling of forms to it; the context menu form.

#include "fmc/fmc.h"

namespace lunavex {

// True when the desktop has 96 pixels per inch; keeps the value in fmc.core.startup.dpi_x.
inline bool is_small_fonts(Fmc& fmc) {
  const int twips = fmc.os.win ? fmc.os.win->twips_per_pixel_x() : 15;
  fmc.core.startup.dpi_x = twips > 0 ? 1440 / twips : 96;
  return fmc.core.startup.dpi_x == 96;
}

// STAND-IN until the forms of the menus and dialogs are built: their scaling by 96 / dpi_x.
// Does nothing.
inline void scale_form_controls(Fmc&) {}

// STAND-IN until the context menu is built: loading `menu_form`. Does nothing.
inline void load_menu_form(Fmc&) {}

// STAND-IN until the context menu is built: the size of its picture `menuBG` (pixels), and
// showing it inside the CDU picture at (left, top). Shows nothing yet.
struct MenuPictureSize {
  int width = 0, height = 0;
};
inline MenuPictureSize menu_picture_size(const Fmc&) { return {200, 180}; }
inline void show_menu_picture(Fmc&, int /*left*/, int /*top*/) {}

// STAND-IN until the exit dialog is built: `ExitForm` centred over the CDU picture, asking
// whether to end the program. Shows nothing yet.
inline void show_exit_dialog(Fmc&) {}

}  // namespace lunavex
