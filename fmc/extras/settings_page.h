#pragma once
// The FMC SETTINGS page: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kSettingsPage;

// The context menu's Settings item: remembers the page shown (EXEC goes back to it) and shows
// FMC SETTINGS.
void open_settings_page(Fmc& fmc);

void settings_page_draw(Fmc& fmc);
void settings_lsk_1l(Fmc& fmc);
void settings_lsk_2l(Fmc& fmc);
void settings_lsk_3l(Fmc& fmc);
void settings_lsk_4l(Fmc& fmc);
void settings_lsk_6l(Fmc& fmc);
void settings_lsk_1r(Fmc& fmc);
void settings_lsk_2r(Fmc& fmc);
void settings_lsk_3r(Fmc& fmc);
void settings_lsk_4r(Fmc& fmc);
void settings_lsk_6r(Fmc& fmc);

}  // namespace lunavex
