#include "fmc/core/shell/page_dispatch.h"

#include <exception>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/screen.h"
#include "fmc/fmc.h"
#include "runtime/strings.h"

namespace lunavex {

// Powered, the page draws in the text colour with the dim colour behind opaque texts; dark,
// everything takes the background colour, so the page draws invisibly.
void set_page_colours(Fmc& fmc) {
  auto& work = fmc.core.screen.work_surface;
  if (!work) return;
  const bool powered = cdu_powered(fmc);
  work->set_fore_colour(powered ? text_colour(fmc) : background_colour());
  work->set_text_background(powered ? dim_colour(fmc) : background_colour());
}

namespace {

// After a fault in a page routine: the scale is taken from the picture again and the fonts
// are made for it.
void rescale_after_page_fault(Fmc& fmc) {
  if (const auto* picture = fmc.core.screen.picture; picture != nullptr && picture->inner_height() > 0)
    fmc.core.config.screen_scale = static_cast<float>(picture->inner_height()) / 768.0f;
  scale_fonts(fmc);
}

}  // namespace

void update_cdu(Fmc& fmc) {
  set_page_colours(fmc);
  const PageDescriptor* page = find_page(fmc.core.pages.page_id);
  if (page == nullptr || page->draw == nullptr) return;
  try {
    page->draw(fmc);
  } catch (const std::exception&) {
    // What the page drew before the fault stays on the screen and in the lists.
    rescale_after_page_fault(fmc);
  }
}

std::string help_title(const Fmc& fmc) {
  const HelpText help = page_help(fmc);
  return help.title != nullptr ? help.title : "";
}

std::uint8_t exec_bit_of_page(PageId id) {
  const PageDescriptor* page = find_page(id);
  if (page == nullptr || !holds_on(page->exec_light_on, id, page->ids)) return 0;
  return page->exec_bit;
}

std::uint8_t exec_image_bit_of_page(PageId id) {
  const PageDescriptor* page = find_page(id);
  return page != nullptr && page->exec_image ? page->exec_bit : 0;
}

ExecLight exec_light_rule(const Fmc& fmc) {
  const PageId id = fmc.core.pages.page_id;
  const std::uint8_t bit = exec_bit_of_page(id);
  if (bit == 0 || (fmc.core.pages.pending_modifications & bit) == 0) return ExecLight::Dark;
  if (in_family(id, page::kHold)) {
    // Pages beyond the five hold records have no hold that could be marked executed.
    const auto n = static_cast<std::size_t>(id - page::kHoldFirst);
    if (n < fmc.lateral.hold_table.size() && fmc.lateral.hold_table[n].executed != 0) return ExecLight::Keep;
  }
  return ExecLight::Lit;
}

bool msg_light_rule(std::string_view scratchpad) { return is_fmc_message(runtime::trim(scratchpad)); }

bool fs_light_rule(const Fmc& fmc) { return !all_blocks_linked(fmc); }

}  // namespace lunavex
