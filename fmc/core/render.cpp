#include "fmc/core/render.h"
// TEMPORARY stand-in until the renderer lands.
namespace lunavex {
void update_screen(Fmc&, bool) {}
void reload_lighting_surfaces(Fmc&) {}
void set_page_colours(Fmc&, bool) {}
void rescale_after_page_fault(Fmc&) {}
}  // namespace lunavex
