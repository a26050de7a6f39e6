// Tutorial list, tutorial timer and the labels of the overlay panels.
#include "fmc/core/overlays/overlay.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "fmc/core/kit/forms.h"
#include "fmc/core/kit/shell_calls.h"
#include "fmc/core/overlays/panels.h"
#include "fmc/fmc.h"
#include "platform/sys/paths.h"
#include "platform/win/system.h"
#include "runtime/strings.h"
#include "link/protocol.h"

namespace lunavex {

namespace fs = std::filesystem;

namespace {

OverlayState& overlays(Fmc& fmc) { return fmc.core.overlays; }

// Sets colour and tag together, so that a label looks enabled when a click on it will act.
void set_label(OverlayLabel& label, bool enabled) {
  label.colour = enabled ? kLabelEnabled : kLabelDisabled;
  label.tag = enabled ? "1" : "0";
}

// The two tutorial forms' pictures and labels, twips.
constexpr float kTutFormWidth = 4800, kTutFormHeight = 3000;
// A shadow is its label's twin moved right and down by this much: the title at 2580, 315 has its
// shadow at 2610, 345.
constexpr float kShadowOffset = 30;

// Ignores case, so "basics.FMC" counts. A file named just ".fmc" is refused, as it would leave an
// empty name in the list.
bool has_fmc_extension(const fs::path& file) {
  const std::string name = file.filename().string();
  return name.size() > 4 && runtime::iequals(name.substr(name.size() - 4), ".fmc");
}

}  // namespace

bool fill_tutorial_list(Fmc& fmc) {
  auto& o = overlays(fmc);
  // Emptied before the folder is looked at, so a failed fill leaves no names and no selection from
  // an earlier one.
  o.tutorial_names.clear();
  o.tutorial_selected = -1;
  const fs::path folder = platform::resolve_path(fmc.app_folder, "Tutorials");
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return false;
  // The error_code forms keep a missing or unreadable folder from throwing; an error while
  // stepping on ends the loop with the names found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // A folder whose name ends in .fmc is passed over too.
    if (!it->is_regular_file(ec) || !has_fmc_extension(it->path())) continue;
    const std::string name = it->path().filename().string();
    o.tutorial_names.push_back(name.substr(0, name.size() - 4));
  }
  // The directory gives no fixed order. Comparing in upper case puts "alpha" before "Basics",
  // which a plain comparison would reverse.
  std::sort(o.tutorial_names.begin(), o.tutorial_names.end(), [](const std::string& a, const std::string& b) {
    return runtime::upper(a) < runtime::upper(b);
  });
  if (o.tutorial_names.empty()) return false;
  o.tutorial_selected = 0;
  o.tutorial_start.colour = kLabelEnabled;
  o.tutorial_start.tag = "1";
  o.tutorial_exit.colour = kLabelWhite;
  return true;
}

// The list is filled here only when the form is loaded for the first time; later calls show it as
// the last fill left it, for example the one in refresh_menu_items. The drop-down starts closed
// each time.
void place_tutorial_picker(Fmc& fmc) {
  auto& o = overlays(fmc);
  if (!o.tut_form_loaded) load_tut_form(fmc);
  o.tutorial_list_open = false;
  show_panel_centred(fmc, o.tutorial_picker);
}

// The order matters: labels are first placed in unscaled twips, then the layout gathers the
// picture and the labels, and only then is the whole form scaled. A label placed after the scaling
// would keep its design size.
void load_tut_form(Fmc& fmc) {
  auto& o = overlays(fmc);
  auto& p = o.tutorial_picker;
  start_form(p, kTutFormWidth, kTutFormHeight);
  place_label(o.tutorial_title, 2580, 315, 2085, 360, 14.25f, true);
  place_label(o.tutorial_title_shadow, 2580 + kShadowOffset, 315 + kShadowOffset, 2085, 360, 14.25f, true);
  place_label(o.tutorial_prompt, 225, 1095, 3345, 225, 8.25f, false);
  place_label(o.tutorial_list, 225, 1335, 4350, 330, 8.25f, false);
  o.tutorial_list.look = OverlayLabel::Look::ListBox;
  place_label(o.tutorial_start, 1770, 1800, 1245, 435, 18, true);
  place_label(o.tutorial_start_shadow, 1770 + kShadowOffset, 1800 + kShadowOffset, 1245, 435, 18, true);
  place_label(o.tutorial_hide, 210, 2640, 210, 210, 8.25f, false);
  o.tutorial_hide.look = OverlayLabel::Look::CheckBox;
  o.tutorial_hide.checked = false;
  place_label(o.tutorial_hide_caption, 525, 2633, 3345, 225, 8.25f, false);
  place_label(o.tutorial_exit, 3810, 2430, 870, 435, 18, true);
  place_label(o.tutorial_exit_shadow, 3810 + kShadowOffset, 2430 + kShadowOffset, 870, 435, 18, true);
  FormLayout form{&p.form_width, &p.form_height, {picture_control(p)}};
  for (OverlayLabel* l : tutorial_picker_panel(fmc).labels) form.controls.push_back(label_control(*l));
  scale_form_controls(fmc, form);
  finish_panel(fmc, p, "fmcexit.bmp");
  fill_tutorial_list(fmc);
  // Set last, so a load that throws is tried again at the next opening.
  o.tut_form_loaded = true;
}

void load_tut_end_form(Fmc& fmc) {
  auto& o = overlays(fmc);
  load_question_form(fmc, tutorial_end_panel(fmc), kTutorialEndQuestion);
  reset_tut_end_labels(fmc);
  o.tut_end_form_loaded = true;
}

// Without a window system there is no countdown. An id of 0 means the timer is not made yet; it is
// made once and then reused. Its callback holds a reference to the Fmc, which therefore has to
// outlive the timer. The expiry mark is left alone here.
void restart_tut_timer(Fmc& fmc) {
  auto* win = fmc.os.win;
  if (win == nullptr) return;
  auto& o = overlays(fmc);
  if (o.tut_timer == 0) o.tut_timer = win->set_timer(kTutorialTimeout, [&fmc] { fmc_form::tut_timer_Timer(fmc); }, false);
  // Switching off and on again is what starts the full 45 s anew; enabling a timer that already
  // runs would not be a restart to rely on.
  win->set_timer_enabled(o.tut_timer, false);
  win->set_timer_enabled(o.tut_timer, true);
}

void refresh_menu_items(Fmc& fmc) {
  auto& o = overlays(fmc);
  auto& items = o.menu_items;
  set_label(items[kMenuClose], true);
  set_label(items[kMenuResize], true);
  auto& sim_window = fmc.core.startup.sim_window;
  // Looked up at each refresh, as the simulator may have started or closed since; the result is
  // also stored in the start-up state, 0 when there is no window.
  sim_window = fmc.os.win ? fmc.os.win->find_window(fmlink::kSimulatorClass, "") : 0;
  const bool docked = fmc.core.startup.docked;
  // Dock and Undock are never enabled together, and without a simulator window both are disabled.
  set_label(items[kMenuDock], sim_window != 0 && !docked);
  set_label(items[kMenuUndock], sim_window != 0 && docked);
  set_label(items[kMenuSettings], true);
  set_label(items[kMenuHelp], true);
  set_label(items[kMenuHelpGeneral], true);
  // Refills the picker's list as a side effect, which also sets its selection back to the first
  // name.
  set_label(items[kMenuTutorial], fill_tutorial_list(fmc));
  set_label(items[kMenuExit], true);
}

void highlight_exit_labels(Fmc& fmc) {
  overlays(fmc).exit_yes.colour = kLabelHighlighted;
  overlays(fmc).exit_no.colour = kLabelEnabled;
}

void reset_tut_end_labels(Fmc& fmc) {
  overlays(fmc).tutorial_end_yes.colour = kLabelEnabled;
  overlays(fmc).tutorial_end_no.colour = kLabelEnabled;
}

namespace fmc_form {

void tut_timer_Timer(Fmc& fmc) {
  auto& o = overlays(fmc);
  if (!o.tut_timer_mark) {
    // The timer is left running, so a second expiry follows 45 s later unless a restart moves it.
    o.tut_timer_mark = true;
    return;
  }
  if (fmc.os.win != nullptr && o.tut_timer != 0) fmc.os.win->set_timer_enabled(o.tut_timer, false);
  // Cleared so that the next tutorial again gets two countdowns.
  o.tut_timer_mark = false;
  fmc.extras.tutorial_running = false;
  if (!o.tut_end_form_loaded) load_tut_end_form(fmc);
  // Needed for a form loaded earlier, whose answers may still carry a highlight from the last
  // time.
  reset_tut_end_labels(fmc);
  show_panel_centred(fmc, o.tutorial_end_question);
  update_screen(fmc, true);
}

}  // namespace fmc_form

}  // namespace lunavex
