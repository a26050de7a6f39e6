// The scratchpad's messages, reject, the PREV/NEXT step and the shell's entry points as the
// pages and overlays reach them.
#include "fmc/core/kit/page.h"

#include <exception>
#include <utility>

#include "fmc/fmc.h"

namespace lunavex {
namespace {

// The order follows FmcMessage, whose values start at 1, so a new message needs the same place in
// both lists and a higher kFmcMessageCount. A count larger than the list would leave null pointers
// at the end, which is_fmc_message would then compare as text.
constexpr std::array<const char*, kFmcMessageCount> kMessages{
    "INVALID ENTRY",
    "DATA NOT FOUND",
    "UNABLE GATE JUMP",
    "AIRPORTS NOT SET",
    "KEY FUNCTION INOP",
    "NOT IN DATABASE",
    "UNABLE CRZ ALTITUDE",
    "NOT ON INTERCEPT HEADING",
    "NOT CONTACTED TO FLTSIM",
    "INTERCEPT NOT AVAILABLE",
    "RESET MCP ALTITUDE",
    "INVALID - OLD FILE FORMAT",
    "FMC LOADED",
    "SAVE COMPLETED",
    "ENTER A FILENAME",
    "UNABLE TO SAVE FLT FILE",
    "FAILED TO LOAD FLT FILE",
    "LOADING...",
    "FINDING ARPTS STANDBY",
    "FMC AND FLT READY",
};

}  // namespace

// The enum is one ahead of the array: FmcLoaded is 13 and reads index 12, "FMC LOADED".
const char* message_text(FmcMessage message) { return kMessages[static_cast<int>(message) - 1]; }

bool is_fmc_message(std::string_view text) {
  for (const char* m : kMessages)
    if (text == m) return true;
  return false;
}

void show_scratchpad_message(Fmc& fmc, std::string_view message) {
  auto& pages = fmc.core.pages;
  // Messages are recognised by their text alone. With "280" typed, INVALID ENTRY followed by NOT
  // IN DATABASE leaves "280" saved, because the second call finds a message in the scratchpad. A
  // text outside the list counts as an entry at the next call.
  if (!is_fmc_message(pages.scratchpad)) pages.saved_scratchpad = pages.scratchpad;
  pages.scratchpad = std::string(message);
}

void reject(Fmc& fmc, FmcMessage message) { show_scratchpad_message(fmc, message_text(message)); }

void PageSimActionServices::show_message(std::string_view message) { show_scratchpad_message(fmc_, message); }

std::string PageSimActionServices::scratchpad() const { return fmc_.core.pages.scratchpad; }

// The saved text is copied and stays in place, so restoring twice gives the same entry.
void PageSimActionServices::restore_scratchpad() { fmc_.core.pages.scratchpad = fmc_.core.pages.saved_scratchpad; }

// The desktop's bell, as after each step of a gate jump.
void PageSimActionServices::beep() {
  if (fmc_.os.win != nullptr) fmc_.os.win->beep();
}

void step_in_family(PageId& id, PageStep step, PageId base, int count) {
  // With base 100 and count 3 the ids run from 100 to 102: NEXT on 101 gives 102, and on 102 the
  // limit 100 - 1 + 3 stops it. With count 0 NEXT stays on base.
  if (step == PageStep::Prev && id > base) --id;
  else if (step == PageStep::Next && id < base - 1 + count) ++id;
}

void update_screen(Fmc& fmc, bool redraw_page) {
  // The shell's entry points are pointers that may be unset; this and the similar calls below then
  // do nothing.
  if (fmc.core.shell.update_screen != nullptr) fmc.core.shell.update_screen(fmc, redraw_page);
}

void load_face_surface(Fmc& fmc) {
  if (fmc.core.shell.load_face_surface != nullptr) fmc.core.shell.load_face_surface(fmc);
}

void load_key_image_surface(Fmc& fmc, std::string& name) {
  if (fmc.core.shell.load_key_image_surface != nullptr) fmc.core.shell.load_key_image_surface(fmc, name);
}

void reload_lighting_surfaces(Fmc& fmc) {
  if (fmc.core.shell.reload_lighting_surfaces != nullptr) fmc.core.shell.reload_lighting_surfaces(fmc);
}

bool show_pressed_key_image(Fmc& fmc, int x, int y, std::string name) {
  auto& s = fmc.core.screen;
  s.pressed_key_shown = 1;
  s.pressed_key_x = x;
  s.pressed_key_y = y;
  s.pressed_key_image = std::move(name);
  try {
    // The stored string is passed, since name has been moved from by now.
    load_key_image_surface(fmc, s.pressed_key_image);
    // Also reached when no loader is set, as nothing is thrown then.
    return true;
  } catch (const std::exception&) {
    // A missing or unreadable image: the key works without it, and no other key's image is
    // drawn in its place.
    s.key_image_surface.reset();
    s.pressed_key_shown = 0;
    return false;
  }
}

void start_clr_timer(Fmc& fmc, int interval_ms) {
  if (fmc.core.shell.start_clr_timer != nullptr) fmc.core.shell.start_clr_timer(fmc, interval_ms);
}

void stop_clr_timer(Fmc& fmc) {
  if (fmc.core.shell.stop_clr_timer != nullptr) fmc.core.shell.stop_clr_timer(fmc);
}

const PageDescriptor* find_page(const Fmc& fmc, PageId id) {
  // The first match wins, so the list order decides between families whose ranges overlap.
  for (const PageDescriptor* d : fmc.core.shell.pages)
    if (in_family(id, d->ids)) return d;
  return nullptr;
}

HelpText page_help(const Fmc& fmc) {
  const PageId id = fmc.core.pages.page_id;
  const PageDescriptor* d = find_page(fmc, id);
  if (d == nullptr) return {};
  // The variant is asked before help_on is looked at, so it can give help on ids where the plain
  // help does not hold.
  if (d->help_variant != nullptr) {
    const HelpText variant = d->help_variant(fmc);
    if (variant.title != nullptr) return variant;
  }
  // With help_on First, a family of 900 to 999 shows its plain help on 900 and none on 901.
  return holds_on(d->help_on, id, d->ids) ? d->help : HelpText{};
}

}  // namespace lunavex
