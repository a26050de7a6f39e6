#pragma once
// The CDU screen's vocabulary: design scale, layout slots, the four screen fonts, the screen
// colours, and the text and line routines that draw on the work surface and record what
// they drew in the display and line lists, so that the next redraw can erase it.

#include <cstdint>
#include <string_view>

#include "fmc/core/kit/screen_state.h"
#include "platform/draw/draw.h"

namespace lunavex {

struct Fmc;

// Screen colours; G is cdu_intensity.
platform::draw::Colour background_colour();          // RGB(13, 13, 13)
platform::draw::Colour text_colour(const Fmc& fmc);  // RGB(13, G, 13)
platform::draw::Colour dim_colour(const Fmc& fmc);   // RGB(13, max(G - 159, 13), 13)

// The values of other parts of the program that the screen reads.
std::int16_t cdu_intensity(const Fmc& fmc);
bool cdu_powered(const Fmc& fmc);  // either CDU power word of the panel block is non-zero
bool cdu_hidden(const Fmc& fmc);

void create_fonts(Fmc& fmc);
void init_screen_layout(Fmc& fmc);
void scale_fonts(Fmc& fmc);

// Draws one text at a slot on the work surface and records it (unless recording is off).
void draw_cdu_text(Fmc& fmc, bool transparent, const platform::draw::Font& font, const ScreenSlot& slot,
                   std::string_view text, std::int16_t alignment);
inline void draw_cdu_text(Fmc& fmc, bool transparent, const ScreenFont& font, const ScreenSlot& slot,
                          std::string_view text, std::int16_t alignment) {
  draw_cdu_text(fmc, transparent, font.font, slot, text, alignment);
}
void replay_display_list(Fmc& fmc, bool erase);

// The width of a text in a screen font, in design units: measured on the font's measuring box
// (pic10, pic12 or pic14) and divided by the screen scale; 0 before the screen has a surface.
double text_width(const Fmc& fmc, const platform::draw::Font& font, std::string_view text);
inline double text_width(const Fmc& fmc, const ScreenFont& font, std::string_view text) {
  return text_width(fmc, font.font, text);
}

void draw_divider(Fmc& fmc, std::int16_t y);
void draw_line(Fmc& fmc, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void replay_line_list(Fmc& fmc, bool erase);
// Records and draws a line of the line list again (pixel end points as recorded).
void draw_line_entry(Fmc& fmc, const LineListEntry& line);
void draw_scaled_line(Fmc& fmc, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);

}  // namespace lunavex
