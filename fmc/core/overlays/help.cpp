// The help texts of the CDU.
#include "fmc/core/overlays/help.h"

#include <cmath>

#include "fmc/core/kit/page.h"
#include "fmc/core/kit/screen.h"
#include "fmc/fmc.h"
#include "platform/sys/paths.h"

namespace lunavex {

namespace {

// Truncates toward zero instead of rounding: at a screen_scale of 1.5 the box top of 95 gives
// 142.5 and so pixel 142.
int design_to_pixels(const Fmc& fmc, double design) {
  return static_cast<int>(std::trunc(design * fmc.core.config.screen_scale));
}

// Empties the display list, places the box, loads the file (unless there is none) and shows it.
void show_help_file(Fmc& fmc, const std::string& file) {
  auto& box = fmc.core.help.help_text;
  fmc.core.screen.display_count = 0;
  place_help_box(fmc);
  box.set_background(background_colour());
  if (!file.empty()) box.load_file(platform::resolve_path(fmc.app_folder, file));
  // Styling comes after the load because it sets colour and size over the whole text the box then
  // holds.
  style_help_text(fmc);
  box.set_visible(true);
}

}  // namespace

// The page supplies only the bare name, so "Legs" becomes "Help\Legs.rtf". A null name gives the
// empty string, which show_help_file takes as nothing to load.
std::string page_help_file(const Fmc& fmc) {
  const HelpText help = page_help(fmc);
  return help.file != nullptr ? std::string("Help\\") + help.file + ".rtf" : std::string();
}

void show_general_help(Fmc& fmc) { show_help_file(fmc, "Help\\General.rtf"); }

void show_page_help(Fmc& fmc) { show_help_file(fmc, page_help_file(fmc)); }

void place_help_box(Fmc& fmc) {
  const int left = design_to_pixels(fmc, kHelpLeft), top = design_to_pixels(fmc, kHelpTop);
  fmc.core.help.help_text.set_rect(
      platform::draw::Rect{left, top, design_to_pixels(fmc, kHelpWidth), design_to_pixels(fmc, kHelpHeight)});
}

void style_help_text(Fmc& fmc) {
  auto& box = fmc.core.help.help_text;
  box.set_colour_all(text_colour(fmc));
  // Unlike the box's edges, the size is not truncated to a whole number: a scale of 1.25 gives
  // 12.5 points.
  box.set_size_all(kHelpFontPoints * fmc.core.config.screen_scale);
}

void paint_help_box(Fmc& fmc) {
  auto& box = fmc.core.help.help_text;
  auto& s = fmc.core.screen;
  if (!box.visible() || !s.work_surface) return;
  box.paint(*s.work_surface);
  // Presents just the box's rectangle, so a repaint while paging leaves the rest of the picture as
  // it was.
  if (s.picture) s.picture->present(*s.work_surface, box.rect());
}

}  // namespace lunavex
