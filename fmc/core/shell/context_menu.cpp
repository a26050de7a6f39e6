// The context menu and the exit question: panels painted inside the CDU picture.
#include "fmc/core/shell/context_menu.h"

#include <array>
#include <filesystem>

#include "fmc/core/kit/config.h"
#include "fmc/core/kit/forms.h"
#include "fmc/core/overlays/help_face.h"
#include "fmc/core/overlays/overlay.h"
#include "fmc/core/overlays/panels.h"
#include "fmc/core/shell/program_control.h"
#include "fmc/core/shell/render.h"
#include "fmc/core/shell/window_placement.h"
#include "fmc/extras/settings_page.h"
#include "fmc/extras/tutorial.h"
#include "fmc/fmc.h"
#include "link/protocol.h"

namespace lunavex {

namespace {

namespace win = platform::win;
namespace draw = platform::draw;

// The menu's picture and items, twips.
constexpr float kMenuWidth = 3255, kMenuHeight = 3720;
// The items share one left edge, width and height, so only their tops differ.
constexpr float kItemLeft = 195, kItemWidth = 2865, kItemHeight = 285;
// The index here is the item number throughout: load_menu_form places menu_items[i] at top i, and
// a click on it runs item i. The tops are 368 twips apart (371 before the last), which leaves a
// strip of background between items 285 high.
constexpr std::array<float, kMenuItemCount> kItemTops{203, 571, 939, 1307, 1675, 2043, 2411, 2779, 3150};

OverlayState& overlays(Fmc& fmc) { return fmc.core.overlays; }

// Skips the call when the shape is already set, as this runs on every pointer move over a panel.
void set_pointer_over_panel(Fmc& fmc, win::PointerShape shape) {
  if (fmc.core.input.pointer != shape) set_cdu_pointer(fmc, shape);
}

// The label under the pointer among those that answer it, or null.
OverlayLabel* label_at(Fmc& fmc, const PanelView& v, int x, int y) {
  // Uses the same label_rect as the painting, so the hit area is where the label is drawn.
  // Disabled labels are returned too; callers check enabled themselves.
  for (OverlayLabel* l : v.clickable)
    if (label_rect(fmc, *v.panel, *l).contains(x, y)) return l;
  return nullptr;
}

// The tag carries the state: "1" is enabled, anything else is not.
bool enabled(const OverlayLabel& l) { return l.tag == "1"; }

void run_menu_item(Fmc& fmc, int item) {
  switch (item) {
    case kMenuClose: return menu_close(fmc);
    case kMenuResize: return menu_resize(fmc);
    case kMenuDock: return menu_dock(fmc);
    case kMenuUndock: return menu_undock(fmc);
    case kMenuSettings: return menu_settings(fmc);
    case kMenuHelp: return menu_help(fmc, false);
    case kMenuHelpGeneral: return menu_help(fmc, true);
    case kMenuTutorial: return menu_tutorial(fmc);
    case kMenuExit: return menu_exit(fmc);
    default: return;
  }
}

// The pointer goes back to the arrow here, because the panel vanishes under it without a move that
// would reset the hand. The caller redraws.
void close_exit_dialog(Fmc& fmc) {
  set_pointer_over_panel(fmc, win::PointerShape::Arrow);
  close_panel(fmc, overlays(fmc).exit_dialog);
}

// The list flag is cleared as well; left set, the drop-down would be open again the next time the
// picker is shown.
void close_tutorial_picker(Fmc& fmc) {
  auto& o = overlays(fmc);
  set_pointer_over_panel(fmc, win::PointerShape::Arrow);
  o.tutorial_list_open = false;
  close_panel(fmc, o.tutorial_picker);
}

void close_tutorial_end_question(Fmc& fmc) {
  set_pointer_over_panel(fmc, win::PointerShape::Arrow);
  close_panel(fmc, overlays(fmc).tutorial_end_question);
}

// While the picker's drop-down list is open a click anywhere closes it; on a row it chooses
// that tutorial. True when the list was open.
bool tutorial_list_click(Fmc& fmc, int x, int y) {
  auto& o = overlays(fmc);
  if (!o.tutorial_list_open) return false;
  // The rows are fetched before the flag is cleared, since a closed list has none.
  const auto rows = tutorial_list_rows(fmc);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].contains(x, y)) o.tutorial_selected = static_cast<int>(i);
  o.tutorial_list_open = false;
  fmc.core.screen.face_drawn = false;  // the rows below the panel go
  update_screen(fmc, true);
  return true;
}

// The picker's labels at rest: START cyan, EXIT white. True when a colour changed.
bool rest_tutorial_picker_labels(Fmc& fmc) {
  auto& o = overlays(fmc);
  // Compared before the colours are overwritten, so the caller can tell whether a repaint is due.
  const bool changed = o.tutorial_start.colour != kLabelEnabled || o.tutorial_exit.colour != kLabelWhite;
  o.tutorial_start.colour = kLabelEnabled;
  o.tutorial_exit.colour = kLabelWhite;
  return changed;
}

// Hover over the picker: START (when enabled) or EXIT yellow under the pointer with the hand,
// the other at rest; elsewhere the arrow and both at rest.
void tutorial_picker_hover(Fmc& fmc, const OverlayLabel* l) {
  auto& o = overlays(fmc);
  // Both labels are put at rest first, so at most one of them ends up highlighted.
  bool changed = rest_tutorial_picker_labels(fmc);
  if (l == &o.tutorial_start && enabled(o.tutorial_start)) {
    set_pointer_over_panel(fmc, win::PointerShape::Hand);
    o.tutorial_start.colour = kLabelHighlighted;
    changed = true;
  } else if (l == &o.tutorial_exit) {
    set_pointer_over_panel(fmc, win::PointerShape::Hand);
    o.tutorial_exit.colour = kLabelHighlighted;
    changed = true;
  } else {
    set_pointer_over_panel(fmc, win::PointerShape::Arrow);
  }
  if (changed) paint_overlay_panels(fmc);
}

void run_tutorial_picker_label(Fmc& fmc, const OverlayLabel* l) {
  auto& o = overlays(fmc);
  if (l == &o.tutorial_start) return tutorial_start(fmc);
  if (l == &o.tutorial_exit) return tutorial_exit(fmc);
  if (l == &o.tutorial_hide) return tutorial_hide(fmc);
  if (l == &o.tutorial_list) {
    // This click can only open the list: while it is open, tutorial_list_click takes the click
    // first. With no names it stays closed.
    o.tutorial_list_open = !o.tutorial_names.empty();
    paint_overlay_panels(fmc);
  }
}

}  // namespace

// Keeps the corner at the pointer unless the menu would pass the right or bottom edge, then moves
// it back to end there. A 217 x 248 menu opened at (400, 100) in a 508 x 768 picture goes to x 508
// - 217 = 291 and keeps y 100.
PanelPlace context_menu_place(int x, int y, int w, int h, int inner_w, int inner_h) {
  return {x + w <= inner_w ? x : inner_w - w, y + h <= inner_h ? y : inner_h - h};
}

void set_cdu_pointer(Fmc& fmc, win::PointerShape shape) {
  // Recorded even when there is no window to show it, so later comparisons have a shape to go by.
  fmc.core.input.pointer = shape;
  const auto picture = fmc.core.startup.bg_picture;
  if (fmc.os.win && picture) fmc.os.win->set_cursor(picture, shape);
}

void load_menu_form(Fmc& fmc) {
  auto& o = overlays(fmc);
  auto& m = o.menu;
  start_form(m, kMenuWidth, kMenuHeight);
  // The controls point into the overlay state, so scale_form_controls works on the real panel and
  // items and nothing is copied back.
  FormLayout form{&m.form_width, &m.form_height, {picture_control(m)}};
  for (int i = 0; i < kMenuItemCount; ++i) {
    auto& item = o.menu_items[static_cast<std::size_t>(i)];
    place_label(item, kItemLeft, kItemTops[static_cast<std::size_t>(i)], kItemWidth, kItemHeight, 8.25f, false);
    form.controls.push_back(label_control(item));
  }
  scale_form_controls(fmc, form);
  finish_panel(fmc, m, "menu_bg.bmp");
  // Lets open_context_menu skip the load from the second opening on.
  o.menu_form_loaded = true;
}

void load_exit_form(Fmc& fmc) {
  auto& o = overlays(fmc);
  load_question_form(fmc, exit_panel(fmc), kExitQuestion);
  o.exit_form_loaded = true;
}

void open_context_menu(Fmc& fmc, int x, int y) {
  auto& o = overlays(fmc);
  if (!o.menu_form_loaded) load_menu_form(fmc);
  // Runs at every opening and not just when the form is loaded.
  refresh_menu_items(fmc);
  if (o.menu.shown) {  // a second right press moves it: the old place is painted over first
    close_panel(fmc, o.menu);
    update_screen(fmc, false);
  }
  const auto* picture = fmc.core.screen.picture;
  const PanelPlace at = context_menu_place(x, y, o.menu.width, o.menu.height, picture ? picture->inner_width() : 0,
                                           picture ? picture->inner_height() : 0);
  o.menu.left = at.left;
  o.menu.top = at.top;
  o.menu.shown = true;
  paint_overlay_panels(fmc);
}

void close_context_menu(Fmc& fmc) {
  set_pointer_over_panel(fmc, win::PointerShape::Arrow);
  close_panel(fmc, overlays(fmc).menu);
}

void show_exit_dialog(Fmc& fmc) {
  auto& o = overlays(fmc);
  // The form has to be loaded before the panel is centred, as centring uses its pixel size.
  if (!o.exit_form_loaded) load_exit_form(fmc);
  highlight_exit_labels(fmc);
  show_panel_centred(fmc, o.exit_dialog);
  paint_overlay_panels(fmc);
}

void menu_close(Fmc& fmc) {
  close_context_menu(fmc);
  update_screen(fmc, true);
}

void menu_resize(Fmc& fmc) {
  close_context_menu(fmc);
  resize_cdu_to_default(fmc);
}

void menu_dock(Fmc& fmc) {
  auto& st = fmc.core.startup;
  // When already docked, or without a window, nothing happens and the menu stays open.
  if (st.docked || !fmc.os.win) return;
  st.sim_window = fmc.os.win->find_window(fmlink::kSimulatorClass, "");
  if (st.sim_window == 0) return;  // no simulator: the menu stays open
  // Docking is only requested here; menu_undock, by contrast, calls undock_cdu itself and then
  // sends its message.
  send_popup_state(fmc, fmlink::popup_dock_request);
  close_context_menu(fmc);
  update_screen(fmc, true);
}

void menu_undock(Fmc& fmc) {
  if (!fmc.core.startup.docked) return;
  undock_cdu(fmc);
  close_context_menu(fmc);
  send_popup_state(fmc, fmlink::popup_close_request);
  update_screen(fmc, true);
}

void menu_settings(Fmc& fmc) {
  close_context_menu(fmc);
  open_settings_page(fmc);
}

void menu_help(Fmc& fmc, bool general) {
  close_context_menu(fmc);
  enter_help(fmc, general);
}

void menu_tutorial(Fmc& fmc) {
  close_context_menu(fmc);
  // Redraws the page without the menu before the picker is set up. When fill_tutorial_list returns
  // false no picker is placed, but the scratchpad is still cleared and the page drawn again.
  update_screen(fmc, true);
  if (fill_tutorial_list(fmc)) place_tutorial_picker(fmc);
  fmc.core.pages.scratchpad.clear();
  update_screen(fmc, true);
}

void menu_exit(Fmc& fmc) {
  close_context_menu(fmc);
  // close_panel only marks the face, so this redraw takes the menu away before the question
  // appears or the program shuts down.
  update_screen(fmc, true);
  if (fmc.core.config.prompt_on_exit == 0)
    show_exit_dialog(fmc);
  else
    shutdown_program(fmc);
}

// The question is closed and the page redrawn first, so it is off the picture while the shutdown
// runs.
void exit_yes(Fmc& fmc) {
  close_exit_dialog(fmc);
  update_screen(fmc, true);
  shutdown_program(fmc);
}

void exit_no(Fmc& fmc) {
  close_exit_dialog(fmc);
  update_screen(fmc, true);
}

void tutorial_start(Fmc& fmc) {
  auto& o = overlays(fmc);
  if (!enabled(o.tutorial_start)) return;
  const int k = o.tutorial_selected;
  // A selection outside the list, such as -1, starts nothing and leaves the picker open.
  if (k < 0 || k >= static_cast<int>(o.tutorial_names.size())) return;
  // The name comes from the folder's listing, never from anything typed.
  std::string name = o.tutorial_names[static_cast<std::size_t>(k)];
  // The picker is taken off before the tutorial starts; if the start fails it is shown again,
  // centred and with its list closed.
  close_tutorial_picker(fmc);
  update_screen(fmc, true);
  if (start_tutorial(fmc, name)) return;
  // A file without a whole step starts nothing: the picker stays.
  show_panel_centred(fmc, o.tutorial_picker);
  update_screen(fmc, true);
}

void tutorial_exit(Fmc& fmc) {
  close_tutorial_picker(fmc);
  auto& o = overlays(fmc);
  // A timer id of 0 means there is none to stop.
  if (fmc.os.win && o.tut_timer != 0) fmc.os.win->set_timer_enabled(o.tut_timer, false);
  update_screen(fmc, true);
}

void tutorial_hide(Fmc& fmc) {
  auto& box = overlays(fmc).tutorial_hide;
  // The tick is both the label's state and the setting: it is flipped, stored as 1 or 0 and saved
  // at once, without waiting for the picker to close.
  box.checked = !box.checked;
  fmc.core.config.hide_tutorials = box.checked ? 1 : 0;
  save_settings(fmc);
  paint_overlay_panels(fmc);
}

void tutorial_end_yes(Fmc& fmc) {
  end_tutorial(fmc);
  close_tutorial_end_question(fmc);
  update_screen(fmc, true);
}

void tutorial_end_no(Fmc& fmc) {
  close_tutorial_end_question(fmc);
  // The tutorial resumes only after its question has been closed.
  resume_tutorial(fmc);
  update_screen(fmc, true);
}

// Returns true when a panel took the click, and false when it fell outside the open ones. A click
// on a panel's background or on a disabled label is taken too, so it does not reach what lies
// beneath.
bool panel_mouse_down(Fmc& fmc, int x, int y) {
  // The open list goes first because its rows may lie outside the picker, where panel_contains
  // would miss them.
  if (tutorial_list_click(fmc, x, y)) return true;
  for (const PanelView& v : open_panels(fmc)) {
    if (!panel_contains(*v.panel, x, y)) continue;
    OverlayLabel* l = label_at(fmc, v, x, y);
    if (l == nullptr || !enabled(*l)) return true;
    auto& o = overlays(fmc);
    if (l == &o.exit_yes) {
      exit_yes(fmc);
    } else if (l == &o.exit_no) {
      exit_no(fmc);
    } else if (l == &o.tutorial_end_yes) {
      tutorial_end_yes(fmc);
    } else if (l == &o.tutorial_end_no) {
      tutorial_end_no(fmc);
    } else if (v.panel == &o.tutorial_picker) {
      run_tutorial_picker_label(fmc, l);
    } else {
      for (int i = 0; i < kMenuItemCount; ++i)
        if (l == &o.menu_items[static_cast<std::size_t>(i)]) run_menu_item(fmc, i);
    }
    // A handler may have closed the panel, so the list of views is not used any further.
    return true;
  }
  return false;
}

bool panel_mouse_move(Fmc& fmc, int x, int y) {
  for (const PanelView& v : open_panels(fmc)) {
    if (!panel_contains(*v.panel, x, y)) continue;
    OverlayLabel* l = label_at(fmc, v, x, y);
    // The picker has its own hover rules, because its EXIT rests in white and not in the enabled
    // colour used below.
    if (v.panel == &overlays(fmc).tutorial_picker) {
      tutorial_picker_hover(fmc, l);
      return true;
    }
    if (l != nullptr) {
      if (enabled(*l)) {
        set_pointer_over_panel(fmc, win::PointerShape::Hand);
        // Repaints only when the highlight is new, not on every move within the label.
        if (l->colour != kLabelHighlighted) {
          l->colour = kLabelHighlighted;
          paint_overlay_panels(fmc);
        }
      }
      return true;
    }
    // The background: the arrow and every label at its rest colour.
    set_pointer_over_panel(fmc, win::PointerShape::Arrow);
    bool changed = false;
    for (OverlayLabel* c : v.clickable) {
      const draw::Colour rest = enabled(*c) ? kLabelEnabled : kLabelDisabled;
      // Collects the differences before each colour is overwritten, so one repaint covers them all
      // and none is made when nothing changed.
      changed = changed || c->colour != rest;
      c->colour = rest;
    }
    if (changed) paint_overlay_panels(fmc);
    return true;
  }
  return false;
}

}  // namespace lunavex
