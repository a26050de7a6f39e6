// The help face's buttons, entering and leaving help and chart modes.
#include "fmc/core/overlays/help_face.h"

#include <cmath>
#include <string>

#include "fmc/core/overlays/chart.h"
#include "fmc/core/overlays/chart_loading.h"
#include "fmc/core/overlays/help.h"
#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "platform/win/system.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

using platform::win::ScrollRequest;

// Milliseconds between two repeats of a held paging button, passed to the CLR key's timer.
constexpr int kPagingRepeatMs = 150;

// The image name also identifies the button: help_repeat_tick compares it with the pressed image,
// so a name changed in the table must be changed there as well.
struct ButtonPlace {
  HelpButton button;
  int left, top, right, bottom;  // design units, edges included
  const char* image;
};
constexpr ButtonPlace kButtons[] = {{HelpButton::Previous, 198, 705, 258, 750, "help_prev"},
                                    {HelpButton::Next, 265, 705, 325, 750, "help_next"},
                                    {HelpButton::Close, 450, 715, 505, 765, "help_x"}};

// Close must stay the third entry of kButtons, since it is the fallback for a button without a
// place. The callers here pass only Previous, Next and Close, which all have one.
const ButtonPlace& place_of(HelpButton button) {
  for (const auto& b : kButtons)
    if (b.button == button) return b;
  return kButtons[2];
}

// The button shows pressed: its image at the button's place, drawn at the next update.
void show_pressed(Fmc& fmc, HelpButton button) {
  const ButtonPlace& b = place_of(button);
  show_pressed_key_image(fmc, b.left, b.top, b.image);
}

// Stops at both ends instead of wrapping round: with 7 procedures the index stays within 0 to 6.
// With none, an index of 0 moves neither way.
void step_chart(Fmc& fmc, int step) {
  auto& c = fmc.core.chart;
  if (step < 0 && c.chart_index > 0) --c.chart_index;
  if (step > 0 && c.chart_index < c.chart_count - 1) ++c.chart_index;
}

// Hands back the box's scroll result, in which both callers take 0 to mean that there is nothing
// further to page.
int scroll_help(Fmc& fmc, HelpButton button) {
  return fmc.core.help.help_text.scroll(button == HelpButton::Previous ? ScrollRequest::PageUp
                                                                       : ScrollRequest::PageDown);
}

}  // namespace

// Scales the edges and leaves them unrounded. At 1.5 Previous starts at x 297, so pixel 296 misses
// it.
HelpButton help_button_at(const Fmc& fmc, int x, int y) {
  const double scale = fmc.core.config.screen_scale;
  for (const auto& b : kButtons)
    if (x >= b.left * scale && x <= b.right * scale && y >= b.top * scale && y <= b.bottom * scale) return b.button;
  return HelpButton::None;
}

bool help_face_mouse_down(Fmc& fmc, int x, int y) {
  const bool help = fmc.core.help.help_shown;
  if (!help && !fmc.core.chart.chart_shown) return false;
  auto& keys = fmc.core.keys;
  // This state is set before the hit test, so a press that misses the buttons has set it too.
  keys.key_held = true;
  keys.repeat_armed = false;
  if (fmc.os.win) fmc.os.win->set_thread_priority(platform::win::ThreadPriority::Highest);
  const HelpButton button = help_button_at(fmc, x, y);
  switch (button) {
    case HelpButton::None: return false;
    case HelpButton::Previous:
    case HelpButton::Next:
      show_pressed(fmc, button);
      if (help) {
        // The press itself pages once, and the timer starts only if the text moved.
        if (scroll_help(fmc, button) != 0) start_clr_timer(fmc, kPagingRepeatMs);
      } else {
        step_chart(fmc, button == HelpButton::Previous ? -1 : +1);
        // Starts even at the first or last procedure; the first tick then finds the index at its
        // end and stops the timer.
        start_clr_timer(fmc, kPagingRepeatMs);
      }
      break;
    case HelpButton::Close:
      show_pressed(fmc, button);
      if (help)
        close_help(fmc);
      else
        close_chart(fmc);
      break;
  }
  update_screen(fmc, true);
  return true;
}

// Works out the held button from the pressed image that the mouse-down left behind, not from the
// mouse position.
bool help_repeat_tick(Fmc& fmc) {
  auto& s = fmc.core.screen;
  const bool help = fmc.core.help.help_shown;
  if (!help && !fmc.core.chart.chart_shown) return false;
  // The tick still counts as handled, so it does not fall through to the CLR hold while help or
  // the chart is up.
  if (s.pressed_key_shown != 1) return true;
  const std::string pressed = runtime::trim(s.pressed_key_image);
  const HelpButton button = pressed == "help_prev"   ? HelpButton::Previous
                            : pressed == "help_next" ? HelpButton::Next
                                                     : HelpButton::None;
  if (button == HelpButton::None) return true;
  if (help) {
    if (scroll_help(fmc, button) == 0) stop_clr_timer(fmc);
    paint_help_box(fmc);  // the box repaints itself; the face stays as it is
    return true;
  }
  auto& c = fmc.core.chart;
  step_chart(fmc, button == HelpButton::Previous ? -1 : +1);
  // Stops on the same tick that reaches the end: of 7 procedures, a tick that moves the index from
  // 5 to 6 is the last. Help text needs one more tick, the one whose scroll returns 0.
  if ((button == HelpButton::Previous && c.chart_index <= 0) ||
      (button == HelpButton::Next && c.chart_index >= c.chart_count - 1))
    stop_clr_timer(fmc);
  update_screen(fmc, true);
  return true;
}

void enter_help(Fmc& fmc, bool general) {
  auto& help = fmc.core.help;
  help.general_help_shown = general;
  // Set before the face is loaded and the screen updated, so that both already run in help mode.
  help.help_shown = true;
  fmc.core.screen.face_drawn = false;
  if (general)
    show_general_help(fmc);
  else
    show_page_help(fmc);
  load_face_surface(fmc);
  update_screen(fmc, true);
}

void close_help(Fmc& fmc) {
  auto& help = fmc.core.help;
  help.help_shown = false;
  help.help_text.set_visible(false);
  fmc.core.screen.face_drawn = false;
  load_face_surface(fmc);
  update_screen(fmc, true);
}

void close_chart(Fmc& fmc) {
  auto& c = fmc.core.chart;
  hide_chart_picture(fmc);
  c.chart_shown = false;
  fmc.core.screen.face_drawn = false;
  // Puts back the pilot's entry, whose place in the scratchpad the standby message had taken.
  fmc.core.pages.scratchpad = fmc.core.pages.saved_scratchpad;
  load_face_surface(fmc);
  update_screen(fmc, true);
}

void load_terminal_chart_view(Fmc& fmc, std::int16_t kind) {
  // Checked before the message is shown, so a missing file leaves the scratchpad as it was.
  if (terminal_chart_file(fmc, kind).empty()) return;
  auto& pages = fmc.core.pages;
  show_scratchpad_message(fmc, kind == 0 ? "LOADING SIDS STANDBY..." : "LOADING STARS STANDBY...");
  // Draws the standby message now, because the read below runs to its end before this function can
  // update the screen again.
  update_screen(fmc, true);
  if (read_terminal_charts(fmc, kind) != ChartFileRead::Loaded) {
    // A file that cannot be read opens no view and says so; CLR brings the entry back.
    pages.scratchpad = pages.saved_scratchpad;
    // The entry is back in the scratchpad by now, so the rejection covers that entry and not the
    // standby message, and CLR can return to it.
    reject(fmc, FmcMessage::DataNotFound);
    update_screen(fmc, true);
    return;
  }
  fmc.core.screen.face_drawn = false;
  // Set only after a successful read, so the chart view never opens on a failed one.
  fmc.core.chart.chart_shown = true;
  show_square_display(fmc);
  load_face_surface(fmc);
  update_screen(fmc, true);
}

}  // namespace lunavex
