#pragma once
// The help face: while the help text or the terminal chart covers the CDU screen, the face
// shows three buttons instead of working keys: previous and next (page the help text, or
// step through the chart's procedures, repeating while held) and close. Also the two ways in
// (the menu's help items and the chart loading of DEP/ARR INDEX).

#include <cstdint>

namespace lunavex {

struct Fmc;

enum class HelpButton { None, Previous, Next, Close };

// The button under a pixel of the CDU picture (edges included), by its design rectangle:
// previous x 198..258, y 705..750; next x 265..325, y 705..750; close x 450..505, y 715..765.
HelpButton help_button_at(const Fmc& fmc, int x, int y);

// A button-down of the left button on the CDU picture while help or the chart is shown.
// Returns false when no button was hit (the caller then offers the edge resize).
bool help_face_mouse_down(Fmc& fmc, int x, int y);

// One tick of the CLR repeat timer while help or the chart is shown: repeats the held
// button. Returns false when neither is shown (the tick is then the CLR hold's).
bool help_repeat_tick(Fmc& fmc);

// The menu's help items: help mode with the general help or the current page's help.
void enter_help(Fmc& fmc, bool general);
// The close button: the help box goes and the normal face comes back.
void close_help(Fmc& fmc);
// The close button in the chart view.
void close_chart(Fmc& fmc);

// DEP/ARR INDEX 4L (kind 0, the origin's SIDs) and 4R (kind 1, the destination's STARs):
// shows "LOADING SIDS STANDBY..." or "LOADING STARS STANDBY...", reads the file into the
// chart set and opens the chart view on its first procedure. Without a file nothing happens;
// a file that cannot be read opens nothing and shows "DATA NOT FOUND" (CLR brings the entry back).
void load_terminal_chart_view(Fmc& fmc, std::int16_t kind);

}  // namespace lunavex
