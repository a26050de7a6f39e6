#pragma once
// TEMPORARY stand-in until the renderer lands.
namespace lunavex {
struct Fmc;
void update_screen(Fmc& fmc, bool redraw_page);
void reload_lighting_surfaces(Fmc& fmc);
void set_page_colours(Fmc& fmc, bool powered);
void rescale_after_page_fault(Fmc& fmc);
}  // namespace lunavex
