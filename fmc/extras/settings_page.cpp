#include "fmc/extras/settings_page.h"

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

}  // namespace lunavex
