#include "fmc/core/testing/screen_reader.h"

#include "fmc/core/shell/render.h"

namespace lunavex::testing {

void ScreenReader::redraw() {
  log_.clear();  // only this drawing counts, and the log never grows without end
  fmc_.core.screen.text_look.valid = false;  // the page is drawn, even when the picture shows it already
  update_screen(fmc_, true);
}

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

std::optional<ScreenText> ScreenReader::drawn_at(ScreenSlot slot) {
  redraw();
  const auto& s = fmc_.core.screen;
  const DisplayListEntry* found = nullptr;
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
