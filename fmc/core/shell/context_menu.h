#pragma once
// The CDU's context menu (close, resize, dock, undock, settings, helps, tutorials, exit) and
// the exit question, both panels painted inside the CDU picture; their forms, the clicks and
// the hover of their labels, and those of the tutorial picker and the tutorial-end question.

#include "platform/win/system.h"

namespace lunavex {

struct Fmc;

// Where a panel of size w x h goes when opened at (x, y) inside a picture of inner size
// inner_w x inner_h: at the pointer, moved left and up as far as it must to lie inside.
struct PanelPlace {
  int left = 0, top = 0;
  bool operator==(const PanelPlace&) const = default;
};
PanelPlace context_menu_place(int x, int y, int w, int h, int inner_w, int inner_h);

// Sets the pointer shape shown over the CDU picture.
void set_cdu_pointer(Fmc& fmc, platform::win::PointerShape shape);

// Loads the context menu's form: its nine items at their places, scaled to the desktop, and
// its background picture (none: a plain panel).
void load_menu_form(Fmc& fmc);
// Loads the exit question's form on its first use (the same steps).
void load_exit_form(Fmc& fmc);

// Opens the menu at the pointer (x, y pixels of the CDU picture), moved left or up just
// enough to stay inside the CDU; a second right press moves it.
void open_context_menu(Fmc& fmc, int x, int y);
void close_context_menu(Fmc& fmc);

// Shows the exit question centred over the CDU, YES highlighted.
void show_exit_dialog(Fmc& fmc);

// The menu's commands and the exit question's answers, as a click on an enabled label runs
// them.
void menu_close(Fmc& fmc);
void menu_resize(Fmc& fmc);
void menu_dock(Fmc& fmc);
void menu_undock(Fmc& fmc);
void menu_settings(Fmc& fmc);
void menu_help(Fmc& fmc, bool general);
void menu_tutorial(Fmc& fmc);
void menu_exit(Fmc& fmc);
void exit_yes(Fmc& fmc);
void exit_no(Fmc& fmc);

// The tutorial picker's START (the tutorial chosen in its list), EXIT (the picker closes and
// the inactivity timer stops; a running tutorial goes on) and check box (Hide_Tutorials
// written at once), and the tutorial-end question's YES and NO.
void tutorial_start(Fmc& fmc);
void tutorial_exit(Fmc& fmc);
void tutorial_hide(Fmc& fmc);
void tutorial_end_yes(Fmc& fmc);
void tutorial_end_no(Fmc& fmc);

// A left press on an open panel: runs the enabled label under the pointer. True when a panel
// lay under the pointer (the face then takes no part).
bool panel_mouse_down(Fmc& fmc, int x, int y);
// A move over an open panel: hover colours and the pointer. True when a panel lay under it.
bool panel_mouse_move(Fmc& fmc, int x, int y);

}  // namespace lunavex
