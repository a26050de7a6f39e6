// The help texts of the CDU.
#include "fmc/core/overlays/help.h"

#include <cmath>

#include "fmc/core/kit/screen.h"
#include "fmc/fmc.h"
#include "platform/sys/paths.h"

namespace lunavex {

namespace {

int design_to_pixels(const Fmc& fmc, double design) {
  return static_cast<int>(std::trunc(design * fmc.core.config.screen_scale));
}

std::int16_t current_page(const Fmc& fmc) { return fmc.core.pages.page_id; }

// Empties the display list, places the box, loads the file (unless there is none) and shows it.
void show_help_file(Fmc& fmc, const std::string& file) {
  auto& box = fmc.core.help.help_text;
  fmc.core.screen.display_count = 0;
  place_help_box(fmc);
  box.set_background(background_colour());
  if (!file.empty()) box.load_file(platform::resolve_path(fmc.app_folder, file));
  style_help_text(fmc);
  box.set_visible(true);
}

}  // namespace

std::string page_help_file(const Fmc& fmc) {
  const int id = current_page(fmc);
  const char* name = nullptr;
  switch (id) {
    case 0: name = "InitRefIndex"; break;
    case 10: name = "Ident"; break;
    case 20: name = "PosInit"; break;
    case 40: name = "PerfInit"; break;
    case 50: name = "PerfLimit"; break;
    case 60: name = "TakeoffRef"; break;
    case 80: name = "ApproachRef"; break;
    case 300: name = "DepArrIndex"; break;
    case 600: name = "Prog"; break;
    case 800: name = "FltPlan"; break;
    case 900: name = "Clb"; break;
    case 1000: name = "Crz"; break;
    case 1100: name = "Des"; break;
    case 1200: name = "Fix"; break;
    case 1400: name = "N1"; break;
    case 9999: name = "Settings"; break;
    default:
      if (id >= 100 && id <= 199) name = "Rte";
      else if (id >= 200 && id <= 299)
        name = fmc.perf.entry_flags.hold_at_pending != 0  ? "LegsHold"
               : fmc.perf.flight_data.legs_data_mode == 1 ? "RteData"
                                                          : "Legs";
      else if (id >= 400 && id <= 499) name = "Dept";
      else if (id >= 500 && id <= 599) name = "Arr";
      else if (id >= 700 && id <= 799) name = "SelWaypoint";
      else if (id >= 1500 && id <= 1599) name = "RteHold";
  }
  return name ? std::string("Help\\") + name + ".rtf" : std::string();
}

void show_general_help(Fmc& fmc) { show_help_file(fmc, "Help\\General.rtf"); }

void show_page_help(Fmc& fmc) { show_help_file(fmc, page_help_file(fmc)); }

void place_help_box(Fmc& fmc) {
  const int left = design_to_pixels(fmc, kHelpLeft), top = design_to_pixels(fmc, kHelpTop);
  fmc.core.help.help_text.set_rect(platform::draw::Rect{left, top, left + design_to_pixels(fmc, kHelpWidth),
                                                        top + design_to_pixels(fmc, kHelpHeight)});
}

void style_help_text(Fmc& fmc) {
  auto& box = fmc.core.help.help_text;
  box.set_colour_all(text_colour(fmc));
  box.set_size_all(kHelpFontPoints * fmc.core.config.screen_scale);
}

void paint_help_box(Fmc& fmc) {
  auto& box = fmc.core.help.help_text;
  auto& s = fmc.core.screen;
  if (!box.visible() || !s.work_surface) return;
  box.paint(*s.work_surface);
  if (s.picture) s.picture->present(*s.work_surface, box.rect());
}

}  // namespace lunavex
