#include "fmc/core/shell/mouse_input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "fmc/core/overlays/chart.h"
#include "fmc/core/overlays/help_face.h"
#include "fmc/core/overlays/overlay.h"
#include "fmc/core/shell/context_menu.h"
#include "fmc/core/shell/keys.h"
#include "fmc/core/shell/program_control.h"
#include "fmc/core/shell/render.h"
#include "fmc/core/shell/window_placement.h"
#include "fmc/fmc.h"
#include "runtime/strings.h"

namespace lunavex {
namespace {

namespace win = platform::win;

// Width of the border where the pointer turns into a sizing pointer, and of the border where a
// press starts a resize, pixels.
constexpr float kSizingBorder = 4;
constexpr float kResizeBorder = 10;

bool help_shown(const Fmc& fmc) { return fmc.core.help.help_shown; }
bool chart_shown(const Fmc& fmc) { return fmc.core.chart.chart_shown; }

float scale(const Fmc& fmc) { return fmc.core.config.screen_scale; }

int inner_width(const Fmc& fmc) {
  const auto* p = fmc.core.screen.picture;
  return p ? p->inner_width() : 0;
}
int inner_height(const Fmc& fmc) {
  const auto* p = fmc.core.screen.picture;
  return p ? p->inner_height() : 0;
}

// The rectangle test of a key record; the sums are taken wide, so no record can overflow them.
bool holds(const CduKeyRecord& k, float s, float x, float y) {
  if (!usable_cdu_key(k)) return false;
  const double left = double(k.left) * s, right = (double(k.left) + double(k.width)) * s;
  const double top = double(k.top) * s, bottom = (double(k.top) + double(k.height)) * s;
  return left <= x && x <= right && top <= y && y <= bottom;
}

// Takes the pressed image away and redraws, when one is shown.
void release_pressed_image(Fmc& fmc) {
  auto& s = fmc.core.screen;
  if (s.pressed_key_shown != 1) return;
  s.pressed_key_shown = 0;
  update_screen(fmc, true);
}

// A press near an edge while the pointer shows a sizing shape starts a resize on that edge.
// Returns whether one started.
bool start_edge_resize(Fmc& fmc, int button, int shift, float x, float y, bool remember) {
  const auto shape = fmc.core.input.pointer;
  if (button != win::button::left || shift != 0) return false;
  if (shape != win::PointerShape::SizeNS && shape != win::PointerShape::SizeWE) return false;
  std::int16_t side = 0;
  std::int32_t hit = 0;
  if (x < kResizeBorder) {
    side = 0, hit = kHitLeft;
  } else if (x > float(inner_width(fmc)) - kResizeBorder) {
    side = 0, hit = kHitRight;
  } else if (y < kResizeBorder) {
    side = 1, hit = kHitTop;
  } else if (y > float(inner_height(fmc)) - kResizeBorder) {
    side = 1, hit = kHitBottom;
  } else {
    return false;
  }
  if (remember) {
    fmc.core.placement.resize_side = side;
    fmc.core.placement.resize_pending = true;
  }
  fmc_form::FormResize(fmc, side, hit);
  return true;
}

// A press while the help text or the chart covers the screen: only the face's three buttons
// work; elsewhere a sizing edge may start a resize (the side is not remembered).
void overlay_button_down(Fmc& fmc, int button, int shift, float x, float y) {
  if (!help_face_mouse_down(fmc, static_cast<int>(x), static_cast<int>(y))) {
    start_edge_resize(fmc, button, shift, x, y, false);
    return;
  }
  if (!help_shown(fmc) && !chart_shown(fmc)) set_cdu_pointer(fmc, win::PointerShape::Arrow);  // closed
  if (fmc.extras.tutorial_text_request) {
    take_tutorial_text(fmc);
    update_screen(fmc, true);
  }
}

// A press on the CDU face: the first key under the pointer acts.
void face_button_down(Fmc& fmc, int button, int shift, float x, float y) {
  const auto& keys = fmc.navdb.cdu_keys;
  const float s = scale(fmc);
  for (const CduKeyRecord& k : keys) {
    if (!holds(k, s, x, y)) continue;
    const std::string image = k.pressed_image.trimmed();
    if (image != "Null") {
      show_pressed_key_image(fmc, k.pressed_x, k.pressed_y, image);
      cdu_key_action(fmc, k.key_name.view(), k.pressed_image.view(), k.scan_code);
      return;
    }
    const std::string name = runtime::upper(k.key_name.trimmed());
    if (name == "BRT" || name == "DIM") {
      // Steps now and on the repeat timer while the button stays down; the move, up and click
      // handlers end it by clearing key_held.
      start_brightness_hold(fmc, name == "BRT" ? BrightnessKey::Brt : BrightnessKey::Dim);
      return;
    }
    // A key without an image that is not the knob does nothing: look further.
  }
  start_edge_resize(fmc, button, shift, x, y, true);
}

}  // namespace

bool usable_cdu_key(const CduKeyRecord& k) {
  constexpr int kFaceWidth = 508, kFaceHeight = 768;
  const bool on_face = k.width > 0 && k.height > 0 && k.left >= 0 && k.top >= 0 && k.left + k.width <= kFaceWidth &&
                       k.top + k.height <= kFaceHeight;
  const bool image_on_face = k.pressed_x >= 0 && k.pressed_y >= 0 && k.pressed_x < kFaceWidth && k.pressed_y < kFaceHeight;
  if (!on_face || !image_on_face) return false;
  const std::string name = k.key_name.trimmed();
  if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F; })) return false;
  const std::string image = k.pressed_image.trimmed();
  return image == "Null" || (!image.empty() && std::all_of(image.begin(), image.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
         }));
}

int cdu_key_at(const Fmc& fmc, float x, float y) {
  const auto& keys = fmc.navdb.cdu_keys;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (holds(keys[i], scale(fmc), x, y)) return static_cast<int>(i);
  return -1;
}

win::PointerShape pointer_shape_at(const Fmc& fmc, float x, float y) {
  const float w = float(inner_width(fmc)), h = float(inner_height(fmc));
  if (x < kSizingBorder || x > w - kSizingBorder) return win::PointerShape::SizeWE;
  if (y < kSizingBorder || y > h - kSizingBorder) return win::PointerShape::SizeNS;
  if (help_shown(fmc) || chart_shown(fmc))
    return help_button_at(fmc, static_cast<int>(x), static_cast<int>(y)) != HelpButton::None ? win::PointerShape::Hand
                                                                                        : win::PointerShape::Arrow;
  const int index = cdu_key_at(fmc, x, y);
  if (index < 0) return win::PointerShape::Arrow;
  const std::string name = runtime::upper(fmc.navdb.cdu_keys[static_cast<std::size_t>(index)].key_name.trimmed());
  if (name == "BRT") return win::PointerShape::HandPlus;
  if (name == "DIM") return win::PointerShape::HandMinus;
  return win::PointerShape::Hand;
}

void connect_mouse_input(Fmc& fmc, win::WindowHandlers& handlers) {
  handlers.mouse_down = [&fmc](const win::MouseEvent& e) {
    fmc_form::BGpicture_MouseDown(fmc, e.button, e.shift, float(e.x), float(e.y));
  };
  handlers.mouse_move = [&fmc](const win::MouseEvent& e) {
    fmc_form::BGpicture_MouseMove(fmc, e.button, e.shift, float(e.x), float(e.y));
  };
  handlers.mouse_up = [&fmc](const win::MouseEvent& e) {
    fmc_form::BGpicture_MouseUp(fmc, e.button, e.shift, float(e.x), float(e.y));
  };
  handlers.click = [&fmc] { fmc_form::BGpicture_Click(fmc); };
  handlers.double_click = [&fmc] { fmc_form::BGpicture_DblClick(fmc); };
}

namespace fmc_form {

void BGpicture_MouseDown(Fmc& fmc, int button, int shift, float x, float y) {
  // An open panel (the menu, the exit question) lies over everything else: a left press on it
  // is the panel's.
  if (button == win::button::left && panel_mouse_down(fmc, static_cast<int>(x), static_cast<int>(y))) return;
  // The chart picture lies over the face: a press on it is the chart's own, in its own
  // coordinates (longitude, latitude).
  float lon = 0, lat = 0;
  if (!help_shown(fmc) && chart_position_at(fmc, static_cast<int>(x), static_cast<int>(y), lon, lat))
    return term_pic_MouseDown(fmc, button, shift, lon, lat);
  auto& in = fmc.core.input;
  arm_focus_return(fmc);
  in.press_x = x;
  in.press_y = y;
  if (fmc.os.win && fmc.core.startup.bg_picture) fmc.os.win->set_focus(fmc.core.startup.bg_picture);

  if (button == win::button::right) {
    open_context_menu(fmc, static_cast<int>(x), static_cast<int>(y));
    return;
  }
  if (help_shown(fmc) || chart_shown(fmc)) return overlay_button_down(fmc, button, shift, x, y);
  auto& keys = fmc.core.keys;
  keys.key_held = true;
  keys.repeat_armed = false;
  set_thread_priority_highest(fmc);
  face_button_down(fmc, button, shift, x, y);
}

void BGpicture_MouseMove(Fmc& fmc, int button, int, float x, float y) {
  auto& in = fmc.core.input;
  // Any movement after a press releases the key: the image goes, a BRT or DIM hold ends and a
  // held CLR no longer clears the scratchpad.
  fmc.core.keys.key_held = false;
  release_pressed_image(fmc);
  if (button != win::button::left && panel_mouse_move(fmc, static_cast<int>(x), static_cast<int>(y))) return;

  const float threshold = fmc.core.config.required_mouse_move;
  if (button == win::button::left && fmc.extras.lock_fmc_position == 0 &&
      (std::fabs(in.press_x - x) > threshold || std::fabs(in.press_y - y) > threshold)) {
    set_thread_priority_normal(fmc);
    FormDrag(fmc, x, y);
    in.drag_started = true;
    return;
  }
  if (button != win::button::left && in.drag_started) {
    set_thread_priority_normal(fmc);
    in.drag_started = false;
  }
  const auto shape = pointer_shape_at(fmc, x, y);
  if (shape != in.pointer) set_cdu_pointer(fmc, shape);
}

void BGpicture_MouseUp(Fmc& fmc, int, int, float, float) {
  auto& in = fmc.core.input;
  set_thread_priority_normal(fmc);
  fmc.core.keys.key_held = false;
  stop_clr_timer(fmc);
  release_pressed_image(fmc);
  if (in.drag_started) {
    set_thread_priority_normal(fmc);
    in.drag_started = false;
  }
}

void BGpicture_Click(Fmc& fmc) {
  fmc.core.keys.key_held = false;
  stop_clr_timer(fmc);
  release_pressed_image(fmc);
  fmc.core.input.drag_started = false;
}

void BGpicture_DblClick(Fmc& fmc) { repeat_last_key(fmc); }

}  // namespace fmc_form

}  // namespace lunavex
