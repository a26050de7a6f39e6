// The shell's entry points and page list, given to a new state object.
#include "fmc/core/shell/install_shell.h"

#include <stdexcept>
#include <string>

#include "fmc/core/shell/keys.h"
#include "fmc/core/shell/page_list.h"
#include "fmc/core/shell/render.h"
#include "fmc/fmc.h"

namespace lunavex {

// Checks the page list before it fills fmc.core.shell, so a throw leaves the shell's entry points
// and pages as they were.
void install_cdu_shell(Fmc& fmc) {
  if (const std::string fault = page_list_fault(page_list()); !fault.empty()) throw std::logic_error(fault);
  auto& shell = fmc.core.shell;
  // Name lookup before :: ignores variables, so shell:: still means the scope that holds the
  // functions, not the local reference of that name.
  shell.update_screen = shell::update_screen;
  shell.load_face_surface = shell::load_face_surface;
  shell.load_key_image_surface = shell::load_key_image_surface;
  shell.reload_lighting_surfaces = shell::reload_lighting_surfaces;
  shell.start_clr_timer = shell::start_clr_timer;
  shell.stop_clr_timer = shell::stop_clr_timer;
  shell.pages = page_list();
}

}  // namespace lunavex
