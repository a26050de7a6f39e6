/*
 * Hands the CDU's keys to the descriptor of the page shown, found afresh from page_id at each
 * press; a page without a descriptor, or one its filter leaves out, ignores the key. EXEC tries
 * the scratchpad as a CDU word first and reaches the page only if none matched and the page's bit
 * is pending. Page actions change the shared Fmc in place, and the key handlers do not redraw
 * after them.
 */
#include "fmc/core/shell/dispatch.h"

#include <array>

#include "fmc/core/overlays/overlay.h"
#include "fmc/core/shell/page_list.h"
#include "fmc/core/shell/render.h"
#include "fmc/fmc.h"
#include "runtime/strings.h"

namespace lunavex {
namespace {

// "1L" -> 0 ... "6L" -> 5, "1R" -> 6 ... "6R" -> 11; -1 for any other text.
int line_key_index(std::string_view key) {
  // The length is tested first, so an empty or one-letter text never has its characters read.
  if (key.size() != 2 || key[0] < '1' || key[0] > '6') return -1;
  const int row = key[0] - '1';
  if (key[1] == 'L') return row;
  if (key[1] == 'R') return 6 + row;
  return -1;
}

// The words typed into the scratchpad that act on the CDU itself. True when one matched.
bool exec_cdu_word(Fmc& fmc) {
  const std::string word = runtime::upper(runtime::trim(fmc.core.pages.scratchpad));
  static constexpr std::array<const char*, 4> kLighting{"DAY", "NIGHT", "NIGHT LIGHT", "NIGHT OFF"};
  for (std::size_t mode = 0; mode < kLighting.size(); ++mode) {
    // The whole word must match, and its place in the table is the mode: "NIGHT LIGHT" gives 2.
    if (word != kLighting[mode]) continue;
    fmc.core.config.lighting_mode = static_cast<std::int16_t>(mode);
    fmc.core.config.lighting_override = true;
    fmc.core.pages.scratchpad.clear();
    fmc.core.screen.face_drawn = false;  // the whole face of the new mode, knob included
    shell::reload_lighting_surfaces(fmc);
    update_screen(fmc, true);
    return true;
  }
  auto& panel = fmc.core.link.incoming.panel;
  if (word == "POWER OFF") {
    panel.cdu_power_1 = 0;
    panel.cdu_power_2 = 0;
  } else if (word == "POWER ON") {
    panel.cdu_power_1 = 1;
    panel.cdu_power_2 = 1;
  } else if (word == "TUTORIAL") {
    // The word counts as handled even when no list could be filled, so the scratchpad is cleared
    // either way.
    if (fill_tutorial_list(fmc)) place_tutorial_picker(fmc);
  } else {
    return false;
  }
  fmc.core.pages.scratchpad.clear();
  update_screen(fmc, true);
  return true;
}

}  // namespace

void handle_line_select_key(Fmc& fmc, std::string_view key) {
  const int index = line_key_index(key);
  if (index < 0) return;
  const PageId id = fmc.core.pages.page_id;
  const PageDescriptor* page = find_page(id);
  if (page == nullptr || !holds_on(page->line_keys_on, id, page->ids)) return;
  const LineKey& action = page->line_keys[static_cast<std::size_t>(index)];
  // A handler takes precedence over a target page. Page 0 is a real target, so a negative go_to
  // marks a key that leads nowhere.
  if (action.call != nullptr) action.call(fmc);
  else if (action.go_to >= 0) fmc.core.pages.page_id = action.go_to;
}

void handle_page_key(Fmc& fmc, std::string_view key) {
  PageStep step;
  if (key == "Prev") step = PageStep::Prev;
  else if (key == "Next") step = PageStep::Next;
  else return;
  const PageDescriptor* page = find_page(fmc.core.pages.page_id);
  if (page != nullptr && page->page_step != nullptr) page->page_step(fmc, step);
}

void handle_exec_key(Fmc& fmc) {
  if (exec_cdu_word(fmc)) return;
  const PageId id = fmc.core.pages.page_id;
  const PageDescriptor* page = find_page(id);
  if (page == nullptr || page->exec == nullptr || !holds_on(page->exec_on, id, page->ids)) return;
  if ((fmc.core.pages.pending_modifications & page->exec_bit) == 0) return;
  page->exec(fmc);
}

}  // namespace lunavex
