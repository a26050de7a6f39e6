/*
 * Puts the common parts of a page on the screen by pairing each text with a slot of the screen
 * layout, a font and an alignment, then passing them to draw_cdu_text. Label and data rows find
 * their slot by row and side through the same lookup. Fonts and layout are read from the screen
 * state at each call, so both must be set up before a page draws.
 */
#include "fmc/core/kit/page_text.h"

#include "fmc/core/kit/screen.h"
#include "fmc/fmc.h"
#include "fmc/navdb/geodesy.h"

namespace lunavex {

namespace {

constexpr std::int16_t kRow6LabelY = 269;

std::int16_t alignment_of(Side side) {
  return side == Side::Left ? kAlignLeft : side == Side::Right ? kAlignRight : kAlignCentre;
}

template <class Slots>
const ScreenSlot& slot_of(const Slots& left, const Slots& right, const Slots& centre, int row, Side side) {
  // The row is used as the index unchanged, so row 1 reads element 1, and at() checks the range.
  const Slots& slots = side == Side::Left ? left : side == Side::Right ? right : centre;
  return slots.at(static_cast<std::size_t>(row));
}

}  // namespace

void draw_page_heading(Fmc& fmc, std::string_view title, std::string_view page_number) {
  auto& s = fmc.core.screen;
  draw_cdu_text(fmc, true, s.data_font, s.layout.title_slot, title, kAlignCentre);
  draw_cdu_text(fmc, true, s.label_font, s.layout.page_number_slot, page_number, kAlignCentre);
}

void draw_row_label(Fmc& fmc, int row, Side side, std::string_view text) {
  auto& s = fmc.core.screen;
  const auto& l = s.layout;
  draw_cdu_text(fmc, true, s.label_font, slot_of(l.label_left, l.label_right, l.label_centre, row, side), text,
                alignment_of(side));
}

void draw_row_data(Fmc& fmc, int row, Side side, std::string_view text, bool opaque) {
  auto& s = fmc.core.screen;
  const auto& l = s.layout;
  // The flag passed on is the reverse of opaque: a default data line passes true, as the labels
  // do.
  draw_cdu_text(fmc, !opaque, s.data_font, slot_of(l.line_left, l.line_right, l.line_centre, row, side), text,
                alignment_of(side));
}

void draw_row_6_divider(Fmc& fmc) { draw_divider(fmc, kRow6LabelY); }

void draw_scratchpad_line(Fmc& fmc) {
  auto& s = fmc.core.screen;
  draw_cdu_text(fmc, true, s.scratchpad_font, s.layout.scratchpad_slot, fmc.core.pages.scratchpad, kAlignLeft);
}

std::string position_text(float lat, float lon) { return format_latitude(lat) + "     " + format_longitude(lon); }

}  // namespace lunavex
