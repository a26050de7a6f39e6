#pragma once
// The overlay panels painted inside the CDU picture (the context menu, the exit question, the
// tutorial picker and the tutorial-end question): their forms' design sizes, their background
// and labels drawn over the page, in every mode of the renderer, whether the CDU is in its own
// window or docked; finding the label under the pointer; closing.

#include <vector>

#include "fmc/core/kit/forms.h"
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
PanelView tutorial_picker_panel(Fmc& fmc);
PanelView tutorial_end_panel(Fmc& fmc);
// The shown panels, topmost first.
std::vector<PanelView> open_panels(Fmc& fmc);

// A form measure (twips) in pixels of this desktop; a font size (points) as drawn.
int twips_to_pixels_x(const Fmc& fmc, float twips);
int twips_to_pixels_y(const Fmc& fmc, float twips);

// ---- a panel's form ---------------------------------------------------------------------

// A label at its design place (twips), in bold type of `points`, left-aligned or centred.
void place_label(OverlayLabel& label, float left, float top, float width, float height, float points, bool centred);
// The label and the panel's picture box as the form's scaling sees them.
FormControl label_control(OverlayLabel& label);
FormControl picture_control(OverlayPanel& panel);
// A form's design size in twips: the form, its picture box and the box's scale size.
void start_form(OverlayPanel& panel, float width, float height);
// The panel's pixel size from its scaled size, and its picture from the image set (a file
// that cannot be read leaves the panel plain).
void finish_panel(Fmc& fmc, OverlayPanel& panel, const char* picture);

// Loads a question's form (4800 x 3000 twips over fmcexit.bmp): its labels, in the order
// shadow, question, YES, NO, take their places, the question in white over its black shadow.
void load_question_form(Fmc& fmc, const PanelView& question, const char* caption);

// ---- where things are --------------------------------------------------------------------

// A label's rectangle in the CDU picture's pixels.
platform::draw::Rect label_rect(const Fmc& fmc, const OverlayPanel& panel, const OverlayLabel& label);
bool panel_contains(const OverlayPanel& panel, int x, int y);

// The rows of the tutorial picker's open drop-down list, one per name under the list box, in
// the CDU picture's pixels; none while it is closed.
std::vector<platform::draw::Rect> tutorial_list_rows(const Fmc& fmc);

// Paints every shown panel over the CDU picture (bottom first) and shows the result.
void paint_overlay_panels(Fmc& fmc);

// Takes a panel off the CDU: the next redraw paints the face and the page where it lay.
void close_panel(Fmc& fmc, OverlayPanel& panel);

// Centres a panel on the CDU picture and shows it there.
void show_panel_centred(Fmc& fmc, OverlayPanel& panel);

}  // namespace lunavex
