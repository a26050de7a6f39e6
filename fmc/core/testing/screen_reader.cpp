/*
 * Draws the CDU's current page again before it reads, then answers from what that drawing left
 * behind: the display list for texts, slots and sizes, the line list for dividers and the drawing
 * log for colours. A text is found by comparing its slot with one from the screen layout. Screen
 * and log are shared state, so a new read replaces what the last one left there.
 */
#include "fmc/core/testing/screen_reader.h"

#include <cmath>

#include "fmc/core/shell/render.h"

namespace lunavex::testing {

// Both resets must come before update_screen: with the old look still marked valid the drawing
// could be left out, and the cleared log would hold no colours.
void ScreenReader::redraw() {
  log_.clear();  // only this drawing counts, and the log never grows without end
  fmc_.core.screen.text_look.valid = false;  // the page is drawn, even when the picture shows it already
  update_screen(fmc_, true);
}

// Rows index the layout directly, so row 6 reads element 6; a row outside 1 to 6 gives the slot
// {-1, -1} instead.
ScreenSlot ScreenReader::label_slot(int row, Column column) const {
  const auto& l = fmc_.core.screen.layout;
  const auto r = static_cast<std::size_t>(row);
  if (row < 1 || row > 6) return {-1, -1};
  return column == Column::Left ? l.label_left[r] : column == Column::Right ? l.label_right[r] : l.label_centre[r];
}

ScreenSlot ScreenReader::data_slot(int row, Column column) const {
  const auto& l = fmc_.core.screen.layout;
  const auto r = static_cast<std::size_t>(row);
  if (row < 1 || row > 6) return {-1, -1};
  return column == Column::Left ? l.line_left[r] : column == Column::Right ? l.line_right[r] : l.line_centre[r];
}

std::vector<std::string> ScreenReader::texts() {
  redraw();
  const auto& s = fmc_.core.screen;
  std::vector<std::string> out;
  for (std::int32_t i = 0; i < s.display_count; ++i) out.push_back(s.display_list[static_cast<std::size_t>(i)].text);
  return out;
}

std::vector<PlacedText> ScreenReader::placed() {
  redraw();
  const auto& s = fmc_.core.screen;
  // The label font is tested first, so of fonts with equal points the earlier in this order
  // decides.
  const auto size_of = [&](float points) {
    if (points == static_cast<float>(s.label_font.font.points)) return FontSize::Small;
    if (points == static_cast<float>(s.small_data_font.font.points)) return FontSize::Medium;
    if (points == static_cast<float>(s.data_font.font.points)) return FontSize::Large;
    return FontSize::Other;
  };
  std::vector<PlacedText> out;
  for (std::int32_t i = 0; i < s.display_count; ++i) {
    const DisplayListEntry& e = s.display_list[static_cast<std::size_t>(i)];
    out.push_back(PlacedText{e.text, e.slot, e.alignment, size_of(e.font_size), e.transparent == 0});
  }
  return out;
}

std::vector<PlacedText> ScreenReader::on_row(int row, RowLine line) {
  const auto& l = fmc_.core.screen.layout;
  if (row < 1 || row > 6) return {};
  // The left slot gives the height of the whole row; matching on y alone also takes in texts
  // outside the layout's three columns.
  const std::int16_t y = (line == RowLine::Label ? l.label_left : l.line_left)[static_cast<std::size_t>(row)].y;
  std::vector<PlacedText> out;
  for (PlacedText& t : placed())
    if (t.slot.y == y) out.push_back(std::move(t));
  return out;
}

std::vector<DrawnLine> ScreenReader::drawn_lines() {
  redraw();
  const auto& s = fmc_.core.screen;
  const double scale = fmc_.core.config.screen_scale;
  // At a scale of 1.5, pixel 100 gives 66.67 and so 67.
  const auto units = [&](std::int16_t v) { return static_cast<int>(std::lround(v / scale)); };
  std::vector<DrawnLine> out;
  for (std::int32_t i = 0; i < s.line_count; ++i) {
    const LineListEntry& e = s.line_list[static_cast<std::size_t>(i)];
    out.push_back(DrawnLine{units(e.x1), units(e.y1), units(e.x2), units(e.y2)});
  }
  return out;
}

std::optional<ScreenText> ScreenReader::drawn_at(ScreenSlot slot) {
  redraw();
  const auto& s = fmc_.core.screen;
  const DisplayListEntry* found = nullptr;
  // The scan does not stop at the first match, so of two texts in one slot the later drawn wins.
  for (std::int32_t i = 0; i < s.display_count; ++i)
    if (s.display_list[static_cast<std::size_t>(i)].slot == slot) found = &s.display_list[static_cast<std::size_t>(i)];
  if (found == nullptr) return std::nullopt;
  ScreenText out{found->text, {}, found->transparent == 0, found->font_size >= s.data_font.font.points};
  // The colour is the one of the last drawing of that text on the screen.
  for (auto it = log_.records.rbegin(); it != log_.records.rend(); ++it) {
    if (it->kind == platform::draw::DrawRecord::Kind::Text && it->text == found->text) {
      out.colour = it->fore;
      break;
    }
  }
  return out;
}

}  // namespace lunavex::testing
