#include "fmc/extras/settings_page.h"

#include "fmc/fmc.h"
#include "fmc/core/kit/config.h"
#include "fmc/core/kit/page.h"

// Stand-ins: the FMC SETTINGS page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void settings_page_draw(Fmc&) {}
void settings_lsk_1l(Fmc&) {}
void settings_lsk_2l(Fmc&) {}
void settings_lsk_3l(Fmc&) {}
void settings_lsk_4l(Fmc&) {}
void settings_lsk_6l(Fmc&) {}
void settings_lsk_1r(Fmc&) {}
void settings_lsk_2r(Fmc&) {}
void settings_lsk_3r(Fmc&) {}
void settings_lsk_4r(Fmc&) {}
void settings_lsk_6r(Fmc&) {}

// EXEC: the settings are saved and the page the SETTINGS item was opened from shows again.
void exec_settings(Fmc& fmc) {
  fmc.core.pages.pending_modifications -= PendingModifications::Settings;
  save_settings(fmc);
  fmc.extras.settings_changed = false;
  fmc.core.pages.page_id = fmc.extras.settings_return_page;
  update_screen(fmc, true);
}

constinit const PageDescriptor kSettingsPage{
    .name = "FMC SETTINGS",
    .ids = page::kSettingsFamily,
    .draw = settings_page_draw,
    .line_keys = {handler(settings_lsk_1l), handler(settings_lsk_2l), handler(settings_lsk_3l), handler(settings_lsk_4l), kNoKey, handler(settings_lsk_6l),
                  handler(settings_lsk_1r), handler(settings_lsk_2r), handler(settings_lsk_3r), handler(settings_lsk_4r), kNoKey, handler(settings_lsk_6r)},
    .exec = exec_settings,
    .exec_bit = PendingModifications::Settings,
    .help = {"FMC Settings", "Settings"},
};

}  // namespace lunavex
