#pragma once
// The overlay panels painted inside the CDU picture (the context menu and the exit question):
// their background and labels drawn over the page, in every mode of the renderer, whether
// the CDU is in its own window or docked; finding the label under the pointer; closing.

#include <vector>

#include "fmc/core/overlays/overlay_state.h"

namespace lunavex {

struct Fmc;

// An open panel and its labels, topmost first when listed by open_panels.
struct PanelView {
  OverlayPanel* panel = nullptr;
  std::vector<OverlayLabel*> labels;     // painted in this order
  std::vector<OverlayLabel*> clickable;  // the labels that answer the pointer
};

PanelView menu_panel(Fmc& fmc);
PanelView exit_panel(Fmc& fmc);
// The shown panels, topmost first.
std::vector<PanelView> open_panels(Fmc& fmc);

// A form measure (twips) in pixels of this desktop; a font size (points) as drawn.
int twips_to_pixels_x(const Fmc& fmc, float twips);
int twips_to_pixels_y(const Fmc& fmc, float twips);

// A label's rectangle in the CDU picture's pixels.
platform::draw::Rect label_rect(const Fmc& fmc, const OverlayPanel& panel, const OverlayLabel& label);
bool panel_contains(const OverlayPanel& panel, int x, int y);

// Paints every shown panel over the CDU picture (bottom first) and shows the result.
void paint_overlay_panels(Fmc& fmc);

// Takes a panel off the CDU: the next redraw paints the face and the page where it lay.
void close_panel(Fmc& fmc, OverlayPanel& panel);

// Centres a panel on the CDU picture and shows it there.
void show_panel_centred(Fmc& fmc, OverlayPanel& panel);

}  // namespace lunavex
