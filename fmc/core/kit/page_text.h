#pragma once
// The texts every page draws, in the screen's slots and fonts: title and
// page number, the six label and data rows on either side, the divider and the scratchpad.

#include <string>
#include <string_view>

namespace lunavex {

struct Fmc;

// Where a row's text stands: left-aligned on the left, right-aligned on the right, or centred.
enum class Side { Left, Right, Centre };

// Title (large font, centred) and page number (small font, centred, "1 / 2").
void draw_page_heading(Fmc& fmc, std::string_view title, std::string_view page_number);
// A label (small font) and a data line (large font) of row 1 to 6. An opaque data line is
// drawn on the dim text background.
void draw_row_label(Fmc& fmc, int row, Side side, std::string_view text);
void draw_row_data(Fmc& fmc, int row, Side side, std::string_view text, bool opaque = false);
// The dotted divider over the label row of line 6.
void draw_row_6_divider(Fmc& fmc);
// The scratchpad line as it stands.
void draw_scratchpad_line(Fmc& fmc);

// A position as the pages show it: the latitude, five blanks, the longitude ("N51°08.9     W000°11.4").
std::string position_text(float lat, float lon);

}  // namespace lunavex
