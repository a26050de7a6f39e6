// Placement of the CDU in its own window or docked into the gauge module's pop-up window.
#include "fmc/core/shell/window_placement.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "fmc/core/kit/config.h"
#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/screen.h"
#include "fmc/core/overlays/chart.h"
#include "fmc/core/overlays/help.h"
#include "fmc/core/shell/program_control.h"
#include "fmc/core/shell/render.h"
#include "fmc/fmc.h"
#include "link/protocol.h"
#include "runtime/rounding.h"

namespace lunavex {

namespace {

namespace win = platform::win;

// The CDU face's design size: its aspect.
constexpr double kFaceWidth = 508.0;
constexpr double kFaceHeight = 768.0;

// Whole pixel values in this file are made here, so a size and the position computed from it are
// rounded by the same rule.
int round_whole(double value) { return static_cast<int>(runtime::round_half_even(value)); }

// A 16-bit value kept by the program; a value beyond the range stops at its end.
std::int16_t saturate16(double value) {
  // Rounds first and clamps second, so 32767.4 gives 32767 and 40000 also gives 32767. The clamp
  // has to come before the cast, because converting a double outside the 16-bit range is undefined
  // in C++.
  const double r = runtime::round_half_even(value);
  return static_cast<std::int16_t>(std::clamp(r, static_cast<double>(std::numeric_limits<std::int16_t>::min()),
                                              static_cast<double>(std::numeric_limits<std::int16_t>::max())));
}

// At 15 twips per pixel, 7620 twips become 508 pixels, while a size of 1 twip rounds down to 0
// pixels.
int to_pixels_x(const win::System& w, double twips) { return round_whole(twips / w.twips_per_pixel_x()); }
int to_pixels_y(const win::System& w, double twips) { return round_whole(twips / w.twips_per_pixel_y()); }

// A window that can't be read yields a default Rect instead of an error. Code that must tell a
// missing window apart, such as fit_docked and conform_popup, asks window_rect itself.
win::Rect rect_of(const win::System& w, win::WindowHandle window) { return w.window_rect(window).value_or(win::Rect{}); }

// A window's position and size within its parent (the screen for a top-level window).
win::Rect placement_of(const win::System& w, win::WindowHandle window) {
  // Only the origin is made relative: a window at left 130 in a parent at left 100 gives 30, and
  // width and height stay as read. Without a parent the screen position is returned.
  win::Rect r = rect_of(w, window);
  if (const auto parent = w.parent_of(window)) {
    const win::Rect p = rect_of(w, parent);
    r.left -= p.left;
    r.top -= p.top;
  }
  return r;
}

// The lookup is made anew on each call and its result overwrites popup_window, even when nothing
// is found, so a stale handle doesn't survive a call.
win::WindowHandle find_popup(Fmc& fmc) {
  auto& st = fmc.core.startup;
  st.popup_window = fmc.os.win->find_window("", fmlink::kPopupTitle);
  return st.popup_window;
}

// Stores the simulator's main window in sim_window. find_panel_window puts the panel child in the
// same field, so what it holds depends on which ran last; look it up again right before using it.
win::WindowHandle find_sim_window(Fmc& fmc) {
  auto& st = fmc.core.startup;
  st.sim_window = fmc.os.win->find_window(fmlink::kSimulatorClass, "");
  return st.sim_window;
}

// Moves and sizes the CDU picture within its window, in pixels.
void place_picture(Fmc& fmc, win::Rect rect) {
  // The callers here pass 0, 0 as the position, so the picture starts at the top left corner of
  // whichever window holds it.
  fmc.os.win->move_window(fmc.core.startup.bg_picture, rect);
}

// fmc_form made invisible and 1 x 1 twips, as it stays while the CDU is docked.
void shrink_form(Fmc& fmc) {
  auto& w = *fmc.os.win;
  const auto form = fmc.core.startup.fmc_form;
  w.show_window(form, false);
  // The position is read and passed back unchanged, so only the size is given up. undock_cdu later
  // restores the size from the picture.
  const win::Rect at = placement_of(w, form);
  w.move_window(form, {at.left, at.top, to_pixels_x(w, 1), to_pixels_y(w, 1)});
}

// The aspect rule in whole pixels: side 0 the height follows the width, side 1 the reverse.
void apply_aspect_pixels(std::int16_t side, int& w, int& h) {
  // With side 0 a width of 600 gives 600 * 768 / 508 = 907.09, so a height of 907. With side 1 a
  // height of 600 gives a width of 397. Any other side leaves both values as they are.
  if (side == 0)
    h = round_whole(w * kFaceHeight / kFaceWidth);
  else if (side == 1)
    w = round_whole(h * kFaceWidth / kFaceHeight);
}

// The same rule on a size in twips, in 32-bit floats as the form keeps its size.
void apply_aspect_twips(std::int16_t side, float& w, float& h) {
  // Nothing is rounded here; size_form does that when it converts to pixels.
  if (side == 0)
    h = w * 768.0f / 508.0f;
  else if (side == 1)
    w = h * 508.0f / 768.0f;
}

// Sets the form's size in twips, keeping its position.
void size_form(Fmc& fmc, double width_twips, double height_twips) {
  auto& w = *fmc.os.win;
  const auto form = fmc.core.startup.fmc_form;
  // The position stays in pixels from read to move, and only the size goes through the twips
  // conversion, so repeated sizing can't make the form drift.
  const win::Rect at = placement_of(w, form);
  w.move_window(form, {at.left, at.top, to_pixels_x(w, width_twips), to_pixels_y(w, height_twips)});
}

void form_size_twips(Fmc& fmc, float& width, float& height) {
  auto& w = *fmc.os.win;
  // Measures the real window, so the result is a whole number of pixels turned back into twips.
  // Callers use it again after sizing and fitting, since the size obtained can differ from the one
  // requested.
  const win::Rect r = rect_of(w, fmc.core.startup.fmc_form);
  width = static_cast<float>(r.width * w.twips_per_pixel_x());
  height = static_cast<float>(r.height * w.twips_per_pixel_y());
}

// Saves the pop-up's screen position as offsets from the panel window, when it fits.
void save_position(Fmc& fmc, int left, int top) {
  constexpr int lo = std::numeric_limits<std::int16_t>::min(), hi = std::numeric_limits<std::int16_t>::max();
  // Tested before narrowing, because a cast would wrap a far-off position into a wrong but
  // plausible one. Outside the range nothing is saved and the earlier offsets stay.
  if (left < lo || left > hi || top < lo || top > hi) return;
  auto l = static_cast<std::int16_t>(left);
  auto t = static_cast<std::int16_t>(top);
  // save_window_position overwrites its arguments with the offsets from the panel; the local
  // copies take that, so the caller's screen position is untouched.
  save_window_position(fmc, l, t);
}

// Keeps one window (a form or picture of `w` x `h` twips at `left`, `top` twips) inside a
// screen of SW x SH twips at the aspect of the face.
struct TwipsBox {
  double left, top, width, height;
};

// Height is limited first, then width, each time recomputing the other side. On a screen of 15360
// x 11520 twips, a box of 10160 x 15360 becomes 7620 x 11520. For a box already at the face's
// aspect the second step only shrinks it further, so the height still fits.
void fit_size(TwipsBox& b, double sw, double sh) {
  if (sh < b.height) {
    b.height = sh;
    b.width = b.height * kFaceWidth / kFaceHeight;
  }
  if (sw < b.width) {
    b.width = sw;
    b.height = b.width * kFaceHeight / kFaceWidth;
  }
}

// Expects a box that fit_size has already made to fit; then pulling it back from the right or
// bottom edge can't push it below 0. A box 7620 wide at left 10000 on a screen 15360 wide moves to
// 7740.
void fit_position(TwipsBox& b, double sw, double sh) {
  if (b.left < 0) b.left = 0;
  if (b.top < 0) b.top = 0;
  if (b.top + b.height > sh) b.top = sh - b.height;
  if (b.left + b.width > sw) b.left = sw - b.width;
}

TwipsBox box_of(const win::System& w, win::WindowHandle window) {
  const win::Rect r = placement_of(w, window);
  const double tx = w.twips_per_pixel_x(), ty = w.twips_per_pixel_y();
  return {r.left * tx, r.top * ty, r.width * tx, r.height * ty};
}

void put_box(win::System& w, win::WindowHandle window, const TwipsBox& b) {
  w.move_window(window, {to_pixels_x(w, b.left), to_pixels_y(w, b.top), to_pixels_x(w, b.width), to_pixels_y(w, b.height)});
}

void fit_undocked(Fmc& fmc) {
  auto& w = *fmc.os.win;
  const auto& st = fmc.core.startup;
  const win::Rect screen = w.screen_rect();
  const double sw = runtime::round_half_even(static_cast<double>(screen.width) * w.twips_per_pixel_x());
  const double sh = runtime::round_half_even(static_cast<double>(screen.height) * w.twips_per_pixel_y());

  // Both boxes are measured and fitted before either window is moved, so moving the form doesn't
  // influence what is read for the picture.
  TwipsBox form = box_of(w, st.fmc_form);
  fit_size(form, sw, sh);
  TwipsBox picture = box_of(w, st.bg_picture);
  fit_size(picture, sw, sh);
  fit_position(form, sw, sh);
  fit_position(picture, sw, sh);
  put_box(w, st.fmc_form, form);
  put_box(w, st.bg_picture, picture);
}

void fit_docked(Fmc& fmc) {
  auto& w = *fmc.os.win;
  auto& place = fmc.core.placement;
  const auto popup = fmc.core.startup.popup_window;
  const auto read = w.window_rect(popup);
  // Asked directly and not through rect_of, since an absent pop-up must end here and not be
  // treated as an empty rectangle.
  if (!read) return;  // no pop-up window to keep on the screen
  place.popup_rect = *read;
  const win::Rect screen = w.screen_rect();
  const int swp = screen.width, shp = screen.height;
  int left = read->left, top = read->top, width = read->width, height = read->height;
  // Works in pixels, width first. On a 1920 x 1080 screen a pop-up of 2000 x 3024 first becomes
  // 1920 x 2903, and the height check below then makes it 714 x 1080.
  if (width > swp) {
    width = swp;
    left = 0;
    height = round_whole(swp * kFaceHeight / kFaceWidth);
  }
  if (height > shp) {
    height = shp;
    top = 0;
    width = round_whole(shp * kFaceWidth / kFaceHeight);
  }
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  // Runs after the size limits and the zero checks, so the far edges are tested with the final
  // width and height.
  if (left + width > swp) left = swp - width;
  if (top + height > shp) top = shp - height;
  w.move_window(popup, {left, top, width, height});
}

// The pop-up window to the aspect of the last resize side, then laid out again. `fit` adds
// the keeping on the screen (a size change; a paint does not need it).
void conform_popup(Fmc& fmc, bool fit) {
  auto& w = *fmc.os.win;
  auto& place = fmc.core.placement;
  const auto popup = find_popup(fmc);
  const auto read = w.window_rect(popup);
  if (!read) return;
  place.popup_rect = *read;
  int width = read->width, height = read->height;
  // The side comes from the stored resize_side, because a size or paint message doesn't carry the
  // edge that was dragged.
  apply_aspect_pixels(place.resize_side, width, height);
  w.move_window(popup, {read->left, read->top, width, height});
  if (fit) fit_cdu_window(fmc);
  // Read again because the aspect rule and the fitting may both have changed the window. The saved
  // position and the layout must use what it ended up with.
  place.popup_rect = rect_of(w, popup);
  save_position(fmc, place.popup_rect.left, place.popup_rect.top);
  relayout_cdu(fmc, static_cast<double>(place.popup_rect.width) * w.twips_per_pixel_x(),
               static_cast<double>(place.popup_rect.height) * w.twips_per_pixel_y());
}

// For an unknown code the returned Left is only a filler; the caller must check known before using
// the edge.
win::ResizeEdge edge_of(std::int32_t hit_code, bool& known) {
  known = true;
  switch (hit_code) {
    case kHitLeft: return win::ResizeEdge::Left;
    case kHitRight: return win::ResizeEdge::Right;
    case kHitTop: return win::ResizeEdge::Top;
    case kHitBottom: return win::ResizeEdge::Bottom;
    default: known = false; return win::ResizeEdge::Left;
  }
}

// No notice maps to kWmClose, and a value outside the four gives 0, which both message handlers
// let pass without doing anything.
int message_of(win::WindowNotice notice) {
  switch (notice) {
    case win::WindowNotice::Moved: return kWmMove;
    case win::WindowNotice::Sized: return kWmSize;
    case win::WindowNotice::Painted: return kWmPaint;
    case win::WindowNotice::Destroyed: return kWmDestroy;
  }
  return 0;
}

}  // namespace

std::optional<win::Rect> find_panel_window(Fmc& fmc) {
  if (!fmc.os.win) return std::nullopt;
  const auto& w = *fmc.os.win;
  auto& st = fmc.core.startup;
  const auto main_window = w.find_window(fmlink::kSimulatorClass, "");
  // The panel is searched as a child of the main window, and its handle replaces the main window's
  // in sim_window. Without a main window the field becomes 0.
  st.sim_window = main_window ? w.find_child_window(main_window, fmlink::kPanelClass, fmlink::kPanelTitle) : 0;
  if (!st.sim_window) return std::nullopt;
  const auto rect = w.window_rect(st.sim_window);
  // panel_rect changes only on success, so after a failed search it still holds the last known
  // panel, which position_popup then uses.
  if (rect) fmc.core.placement.panel_rect = *rect;
  return rect;
}

// The arguments go in as a screen position and come out as offsets from the panel: left 300 with
// the panel at 120 becomes 180. If the panel isn't found or an offset doesn't fit, they stay
// unchanged.
void save_window_position(Fmc& fmc, std::int16_t& left, std::int16_t& top) {
  const auto panel = find_panel_window(fmc);
  if (!panel) return;
  // Widened before subtracting, so the difference can't overflow an int before the range check
  // sees it.
  const long long dx = static_cast<long long>(left) - panel->left;
  const long long dy = static_cast<long long>(top) - panel->top;
  constexpr long long lo = std::numeric_limits<std::int16_t>::min(), hi = std::numeric_limits<std::int16_t>::max();
  if (dx < lo || dx > hi || dy < lo || dy > hi) return;  // an offset that no longer fits: keep everything
  left = static_cast<std::int16_t>(dx);
  top = static_cast<std::int16_t>(dy);

  auto& c = fmc.core.config;
  const auto file = config_file_path(fmc);
  if (!write_ini_string("FMC_POSITION", "StartPos", std::to_string(c.start_pos), file)) return;
  if (!write_ini_string("FMC_POSITION", "FSLeft", std::to_string(left), file)) return;
  if (!write_ini_string("FMC_POSITION", "FSTop", std::to_string(top), file)) return;
  // The settings in memory take the new offsets only once all three writes have succeeded; after a
  // failed write they keep the old ones.
  c.fs_left = left;
  c.fs_top = top;
}

// Values 1 to 4 select the panel's corners: top left, top right, bottom left, bottom right. Value
// 5 undoes save_window_position, so an offset of 180 on a panel at 120 gives 300 again.
win::Rect popup_position(std::int16_t start_pos, const win::Rect& panel, int w, int h, std::int16_t fs_left,
                         std::int16_t fs_top) {
  double left = 0, top = 0;
  switch (start_pos) {
    case 1: left = panel.left; top = panel.top; break;
    case 2: left = panel.right() - w; top = panel.top; break;
    case 3: left = panel.left; top = panel.bottom() - h; break;
    case 4: left = panel.right() - w; top = panel.bottom() - h; break;
    case 5: left = panel.left + fs_left; top = panel.top + fs_top; break;
    default:  // 0, and any value without a placement of its own: the centre of the panel
      // Dividing by 2.0 keeps half pixels until the final rounding. A panel at left 100 and 1000
      // wide with a window 508 wide gives 100 + 500 - 254 = 346.
      left = panel.left + panel.width / 2.0 - w / 2.0;
      top = panel.top + panel.height / 2.0 - h / 2.0;
      break;
  }
  return {round_whole(left), round_whole(top), w, h};
}

// Mode 0 places by the configured start position and mode 1 by the saved offsets. Any other mode
// still refreshes the settings and window handles, then fails. True means the picture now sits in
// the pop-up; the caller sets docked itself.
bool position_popup(Fmc& fmc, std::int16_t mode) {
  if (!fmc.os.win) return false;
  auto& w = *fmc.os.win;
  auto& st = fmc.core.startup;
  auto& place = fmc.core.placement;
  const auto& config = fmc.core.config;

  read_window_position(fmc);
  find_panel_window(fmc);
  find_popup(fmc);
  if (mode != 0 && mode != 1) return false;

  // Taken before the picture changes parent, because the pop-up is given the picture's present
  // size.
  const win::Rect picture = rect_of(w, st.bg_picture);
  const win::Rect at = mode == 0 ? popup_position(config.start_pos, place.panel_rect, picture.width, picture.height,
                                                  config.fs_left, config.fs_top)
                                 : popup_position(5, place.panel_rect, picture.width, picture.height, config.fs_left,
                                                  config.fs_top);
  w.move_window(st.popup_window, at);
  // Re-parenting into no window would put the picture on the desktop: that counts as failed.
  const auto previous = st.popup_window ? w.set_parent(st.bg_picture, st.popup_window, 0, 0) : 0;
  watch_popup(fmc, st.popup_window);
  if (previous == 0) return false;
  // Recorded so that a paint message at this size finds nothing to lay out again in
  // FMCPopSubClass_PopupMessage.
  place.laid_out_width = picture.width;
  place.laid_out_height = picture.height;
  save_position(fmc, at.left, at.top);
  // From now on update_Panel_Window_Command docks with mode 1, so the CDU returns to its saved
  // offsets and not to the configured start position.
  place.docked_once = true;
  send_popup_state(fmc, fmlink::popup_shown);
  return true;
}

void fit_cdu_window(Fmc& fmc) {
  if (!fmc.os.win) return;
  if (fmc.core.startup.docked)
    fit_docked(fmc);
  else
    fit_undocked(fmc);
}

// The common end of a size change: it places the picture, derives the scale from the result,
// stores the size and redraws. Callers settle aspect and screen limits first, as neither is
// checked here.
void relayout_cdu(Fmc& fmc, double width_twips, double height_twips) {
  auto& w = *fmc.os.win;
  auto& config = fmc.core.config;
  auto& screen = fmc.core.screen;
  const int width = to_pixels_x(w, width_twips), height = to_pixels_y(w, height_twips);
  place_picture(fmc, {0, 0, width, height});
  const win::Rect picture = rect_of(w, fmc.core.startup.bg_picture);
  fmc.core.placement.laid_out_width = picture.width;
  fmc.core.placement.laid_out_height = picture.height;
  // Scale follows the measured height alone: 768 pixels give 1.0 and 576 give 0.75. It has to be
  // set before scale_fonts runs.
  config.screen_scale = static_cast<float>(picture.height) / 768.0f;
  scale_fonts(fmc);
  screen.display_count = 0;
  screen.line_count = 0;
  // A size beyond 16 bits stops at the largest; saving the settings then stores a limit.
  config.cdu_width = saturate16(width_twips);
  // At 15 twips per pixel the 16-bit limit is reached at about 2184 pixels. The window itself may
  // be larger; only the stored size stops there.
  config.cdu_height = saturate16(height_twips);
  save_settings(fmc);
  screen.face_drawn = false;
  update_screen(fmc, true);
}

void resize_cdu_to_default(Fmc& fmc) {
  if (!fmc.os.win) return;
  // These are 15 times the design size of 508 x 768, so they have its aspect exactly.
  constexpr double kDefaultWidth = 7620, kDefaultHeight = 11520;
  auto& w = *fmc.os.win;
  auto& st = fmc.core.startup;
  fmc.core.screen.face_drawn = false;
  fmc.core.screen.pressed_key_drawn = false;
  if (!st.docked) {
    TwipsBox form = box_of(w, st.fmc_form);
    form.width = kDefaultWidth;
    form.height = kDefaultHeight;
    put_box(w, st.fmc_form, form);
    place_picture(fmc, {0, 0, to_pixels_x(w, kDefaultWidth), to_pixels_y(w, kDefaultHeight)});
    fit_cdu_window(fmc);
    // On a small screen the fitting may have reduced the form, so the layout uses the size read
    // back and not the default.
    const TwipsBox fitted = box_of(w, st.fmc_form);
    relayout_cdu(fmc, fitted.width, fitted.height);
  } else {
    const auto popup = find_popup(fmc);
    // The order is reversed when docked: the picture is laid out first, and the pop-up then takes
    // its real pixel size at its old position.
    relayout_cdu(fmc, kDefaultWidth, kDefaultHeight);
    if (const auto at = popup ? w.window_rect(popup) : std::nullopt) {
      const win::Rect picture = rect_of(w, st.bg_picture);
      w.move_window(popup, {at->left, at->top, picture.width, picture.height});
    }
  }
  if (fmc.core.help.help_shown) {
    place_help_box(fmc);
    style_help_text(fmc);
  }
  if (fmc.core.chart.chart_shown) place_chart_picture(fmc);
}

void undock_cdu(Fmc& fmc) {
  if (!fmc.os.win) return;
  auto& w = *fmc.os.win;
  auto& st = fmc.core.startup;
  fmc.core.screen.face_drawn = false;
  fmc.core.screen.pressed_key_drawn = false;
  // The picture returns to the form before anything is measured. While docked the form is shrunk
  // and hidden, so it takes its size from the picture and is shown only after that.
  w.set_parent(st.bg_picture, st.fmc_form);
  // The pop-up window's messages no longer move or size the CDU: they are handled only while
  // docked, which ends below.
  find_popup(fmc);
  const win::Rect picture = rect_of(w, st.bg_picture);
  const win::Rect form = placement_of(w, st.fmc_form);
  w.move_window(st.fmc_form, {form.left, form.top, picture.width, picture.height});
  place_picture(fmc, {0, 0, picture.width, picture.height});
  w.show_window(st.fmc_form, true);
  st.docked = false;
}

void send_popup_state(Fmc& fmc, std::int32_t state) {
  // The state goes out before the change mark, so the mark never announces a state that hasn't
  // been sent yet.
  send(fmc, fmlink::panel::fmc_visible, state);
  send(fmc, fmlink::change::panel_change, fmlink::kChangedByFmc);
}

void hide_docked_cdu(Fmc& fmc) {
  auto& w = *fmc.os.win;
  auto& place = fmc.core.placement;
  find_sim_window(fmc);
  const auto popup = find_popup(fmc);
  const win::Rect at = rect_of(w, popup);
  // Remembered here because the pop-up is moved to the corner below; show_docked_cdu puts it back
  // at this place.
  place.popup_left = saturate16(at.left);
  place.popup_top = saturate16(at.top);
  place_picture(fmc, {0, 0, to_pixels_x(w, 1), to_pixels_y(w, 1)});
  // Must be set before the pop-up shrinks to 1 x 1. The message handler ignores size messages
  // while it is true; otherwise that tiny size would be conformed, laid out and saved. docked
  // stays true throughout.
  place.cdu_hidden = true;
  send_popup_state(fmc, fmlink::popup_hidden);
  update_screen(fmc, true);
  w.move_window(popup, {0, 0, 1, 1});
  if (const auto sim = find_sim_window(fmc)) w.set_focus(sim);
}

void show_docked_cdu(Fmc& fmc) {
  auto& w = *fmc.os.win;
  auto& place = fmc.core.placement;
  auto& st = fmc.core.startup;
  const auto& config = fmc.core.config;
  find_sim_window(fmc);
  const auto popup = find_popup(fmc);
  fmc.core.screen.face_drawn = false;
  update_screen(fmc, true);
  shrink_form(fmc);
  // The size comes from the settings last written by relayout_cdu, because the picture itself was
  // shrunk when the CDU was hidden.
  const int width = to_pixels_x(w, config.cdu_width), height = to_pixels_y(w, config.cdu_height);
  place_picture(fmc, {0, 0, width, height});
  // Set before the pop-up is moved, so the messages from that move find the layout already
  // matching.
  place.laid_out_width = width;
  place.laid_out_height = height;
  place.cdu_hidden = false;
  st.docked = true;
  send_popup_state(fmc, fmlink::popup_shown);
  update_screen(fmc, true);
  w.move_window(popup, {place.popup_left, place.popup_top, width, height});
  arm_focus_return(fmc);
}

// Each command acts only in the state it applies to, and acting changes that state. A hide request
// still present on the next call does nothing, because cdu_hidden is already true.
void update_Panel_Window_Command(Fmc& fmc) {
  if (!fmc.os.win) return;
  auto& st = fmc.core.startup;
  auto& place = fmc.core.placement;
  const std::int32_t command = fmc.core.link.incoming.panel.fmc_visible;
  if (st.docked && !place.cdu_hidden && command == fmlink::popup_hide_request) {
    hide_docked_cdu(fmc);
  } else if (st.docked && place.cdu_hidden && command == fmlink::popup_show_request) {
    show_docked_cdu(fmc);
  } else if (!st.docked && command == fmlink::popup_ready) {
    for (const char* key : {"FltPlan", "Panel", "Performance", "Change", "FS2K"}) file_map(fmc, kFileMapRead, key);
    if (find_sim_window(fmc)) {
      fmc.core.screen.face_drawn = false;
      // Read before shrink_form destroys the size; it is the only record from which a failed
      // docking can restore the form.
      const win::Rect form_was = placement_of(*fmc.os.win, st.fmc_form);
      shrink_form(fmc);
      update_screen(fmc, true);
      if (position_popup(fmc, place.docked_once ? 1 : 0)) {
        place.cdu_hidden = false;
        st.docked = true;
        send_popup_state(fmc, fmlink::popup_shown);
      } else {
        // The pop-up has gone meanwhile: the CDU stays in its own window, which is shown
        // again, and the command is looked at again on the next tick.
        fmc.os.win->move_window(st.fmc_form, form_was);
        fmc.os.win->show_window(st.fmc_form, true);
      }
    }
  }
  update_screen(fmc, true);
}

int current_second(const Fmc& fmc) {
  const auto now = fmc.os.win->wall_now();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  // Adding 60 and taking the remainder again keeps the result in 0 to 59 for times before the
  // epoch too: -1 gives 59.
  return static_cast<int>(((seconds % 60) + 60) % 60);
}

void arm_focus_return(Fmc& fmc) {
  if (!fmc.os.win) return;
  auto& st = fmc.core.startup;
  // At second 55 with a focus_time of 10 the sum is 65, which becomes second 5 of the next minute.
  // The single subtraction requires focus_time to lie between 0 and 60. Each call replaces the
  // earlier deadline.
  int second = current_second(fmc) + fmc.core.config.focus_time;
  if (second >= 60) second -= 60;
  st.focus_return_second = static_cast<std::int16_t>(second);
  st.focus_return_armed = true;
}

void return_focus_to_simulator(Fmc& fmc) {
  if (!fmc.os.win) return;
  auto& w = *fmc.os.win;
  auto& st = fmc.core.startup;
  find_sim_window(fmc);
  const auto focused = w.focused_window();
  // Leaving on a zero focus handle also keeps a pop-up that wasn't found from matching in the
  // comparison below.
  if (focused == 0 || st.sim_window == 0) return;
  // Searched without find_popup, so popup_window isn't changed by this check. If the focus is in a
  // window of another program, it is left there.
  const auto popup = w.find_window("", fmlink::kPopupTitle);
  if (focused == st.sim_window || focused == st.fmc_form || focused == st.bg_picture || focused == popup)
    w.set_focus(st.sim_window);
}

void watch_form(Fmc& fmc) {
  if (!fmc.os.win || !fmc.core.startup.fmc_form) return;
  // The callback holds fmc by reference, so the Fmc object must outlive the watch on the window.
  fmc.os.win->watch_window(fmc.core.startup.fmc_form, [&fmc](win::WindowHandle window, win::WindowNotice notice) {
    fmc_form::FMCPopSubClass_FormMessage(fmc, window, message_of(notice));
  });
}

void watch_popup(Fmc& fmc, win::WindowHandle popup) {
  // A zero handle is ignored, which lets position_popup call this before it knows whether docking
  // worked.
  if (!fmc.os.win || !popup) return;
  fmc.os.win->watch_window(popup, [&fmc](win::WindowHandle window, win::WindowNotice notice) {
    fmc_form::FMCPopSubClass_PopupMessage(fmc, window, message_of(notice));
  });
}

namespace fmc_form {

void FormResize(Fmc& fmc, std::int16_t side, std::int32_t hit_code) {
  if (!fmc.os.win) return;
  auto& w = *fmc.os.win;
  auto& st = fmc.core.startup;
  // Cancels a pending return so the focus isn't taken away during the resize. Messages from a
  // docked pop-up can arm it again.
  st.focus_return_armed = false;
  bool known = false;
  const auto edge = edge_of(hit_code, known);
  if (!st.docked) {
    if (known) w.begin_resize(st.fmc_form, edge);
    float width = 0, height = 0;
    form_size_twips(fmc, width, height);
    apply_aspect_twips(side, width, height);
    size_form(fmc, width, height);
    fit_cdu_window(fmc);
    // The second reading matters: with side 0 a width of 9000 twips asks for a height of 13606.3,
    // but at 15 twips per pixel the window gets 907 pixels, which is 13605. Fitting to the screen
    // can change it further.
    form_size_twips(fmc, width, height);
    relayout_cdu(fmc, width, height);
  } else {
    auto& place = fmc.core.placement;
    const auto popup = find_popup(fmc);
    if (known && popup) w.begin_resize(popup, edge);
    // If the pop-up has gone, sizing and layout are skipped, but the cursor and overlays below are
    // still updated.
    if (const auto read = w.window_rect(popup)) {
      place.popup_rect = *read;
      int width = read->width, height = read->height;
      apply_aspect_pixels(side, width, height);
      w.move_window(popup, {read->left, read->top, width, height});
      fit_cdu_window(fmc);
      place.popup_rect = rect_of(w, popup);
      save_position(fmc, place.popup_rect.left, place.popup_rect.top);
      relayout_cdu(fmc, static_cast<double>(place.popup_rect.width) * w.twips_per_pixel_x(),
                   static_cast<double>(place.popup_rect.height) * w.twips_per_pixel_y());
    }
  }
  w.set_cursor(st.bg_picture, win::PointerShape::Arrow);
  // What lies over the screen follows the new scale.
  if (fmc.core.help.help_shown) {
    place_help_box(fmc);
    style_help_text(fmc);
  }
  if (fmc.core.chart.chart_shown) place_chart_picture(fmc);
}

void FormDrag(Fmc& fmc, float, float) {
  if (!fmc.os.win) return;
  auto& st = fmc.core.startup;
  st.focus_return_armed = false;
  // When docked the pop-up is moved, as the picture lies inside it and the form is hidden.
  if (!st.docked)
    fmc.os.win->begin_move(st.fmc_form);
  else if (const auto popup = find_popup(fmc))
    fmc.os.win->begin_move(popup);
}

void FMCPopSubClass_FormMessage(Fmc& fmc, win::WindowHandle, int message) {
  auto& st = fmc.core.startup;
  auto& place = fmc.core.placement;
  if (st.ending || !fmc.os.win) return;
  if (message == kWmClose || message == kWmDestroy) {
    // The program's own window closed or gone: the program ends.
    if (!st.docked) shutdown_program(fmc);
    return;
  }
  if (message != kWmSize || st.docked || !place.resize_pending) return;
  // Cleared before the form is sized, so the size messages caused by the calls below return at the
  // check above and don't start this again.
  place.resize_pending = false;
  float width = 0, height = 0;
  form_size_twips(fmc, width, height);
  apply_aspect_twips(place.resize_side, width, height);
  size_form(fmc, width, height);
  fit_cdu_window(fmc);
  form_size_twips(fmc, width, height);
  relayout_cdu(fmc, width, height);
}

void FMCPopSubClass_PopupMessage(Fmc& fmc, win::WindowHandle window, int message) {
  auto& st = fmc.core.startup;
  auto& place = fmc.core.placement;
  if (st.ending || !fmc.os.win) return;
  if (message == kWmDestroy) {
    // Compared first, so the end of an older pop-up doesn't wipe the handle of a newer one. This
    // runs before the docked check and so also applies while hidden or undocked.
    if (window == st.popup_window) st.popup_window = 0;
    return;
  }
  if (!st.docked || place.cdu_hidden || place.in_popup_message) return;
  // conform_popup moves the pop-up, which can bring new size messages back into this handler; the
  // flag makes them return at once.
  place.in_popup_message = true;
  switch (message) {
    case kWmMove:
      arm_focus_return(fmc);
      break;
    case kWmSize:
      place.resize_pending = false;
      arm_focus_return(fmc);
      conform_popup(fmc, true);
      break;
    case kWmPaint: {
      place.resize_pending = false;
      arm_focus_return(fmc);
      // A repaint at the size the CDU is laid out for changes nothing.
      const auto read = fmc.os.win->window_rect(window);
      // Laid out at 508 x 768, a pop-up now 600 wide differs and is conformed; at the same size
      // only the focus return is armed.
      if (read && (read->width != place.laid_out_width || read->height != place.laid_out_height))
        conform_popup(fmc, false);
      break;
    }
    default:
      break;
  }
  // The cases must leave with break and not return, or the flag would stay set and later move,
  // size and paint messages would be ignored.
  place.in_popup_message = false;
}

}  // namespace fmc_form

}  // namespace lunavex
