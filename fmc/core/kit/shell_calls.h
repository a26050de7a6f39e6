#pragma once
// The CDU shell's entry points as the pages and overlays below it reach them: the redraw,
// the face and pressed-key images, the CLR repeat timer, and the list of page descriptors.
// The shell installs them on the state object when the program starts (install_cdu_shell,
// fmc/core/shell/install_shell.h); before that each call does nothing and the list is empty.

#include <span>
#include <string>

#include "fmc/core/kit/page_ids.h"

namespace lunavex {

struct Fmc;
struct PageDescriptor;

struct ShellCalls {
  void (*update_screen)(Fmc&, bool) = nullptr;
  void (*load_face_surface)(Fmc&) = nullptr;
  void (*load_key_image_surface)(Fmc&, std::string&) = nullptr;
  void (*reload_lighting_surfaces)(Fmc&) = nullptr;
  void (*start_clr_timer)(Fmc&, int) = nullptr;
  void (*stop_clr_timer)(Fmc&) = nullptr;
  std::span<const PageDescriptor* const> pages;  // in dispatch order
};

// The one drawing entry point (the renderer, fmc/core/shell/render.h). redraw_page true
// erases the recorded text and lets the page draw itself again; false repaints the recorded
// text in the current colours.
void update_screen(Fmc& fmc, bool redraw_page);
// Loads the face of the current lighting mode, or the help face in help and chart modes.
void load_face_surface(Fmc& fmc);
// Loads the pressed image of a key. The EXEC key's name "exec" becomes "exec_lt_dn" (in the
// caller's variable too) while the current page's modification waits for EXEC.
void load_key_image_surface(Fmc& fmc, std::string& name);
// Loads the face, key lights, EXEC light and knob of the current lighting mode again (nothing
// while the CDU is hidden).
void reload_lighting_surfaces(Fmc& fmc);
// Shows a key pressed: the pressed-key state takes the image's name and its design position,
// the image is loaded, and the next update draws it. An image that cannot be loaded leaves the
// key without one (nothing pressed is drawn); the caller's key still acts. True when shown.
bool show_pressed_key_image(Fmc& fmc, int x, int y, std::string name);
// The repeat timer of CLR (and of the help face's held buttons).
void start_clr_timer(Fmc& fmc, int interval_ms);
void stop_clr_timer(Fmc& fmc);

}  // namespace lunavex
