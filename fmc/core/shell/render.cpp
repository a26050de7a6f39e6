// The CDU renderer: surfaces of the face, keys, lights and knob, and the one redraw routine.
#include "fmc/core/shell/render.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>

#include "fmc/core/overlays/chart.h"
#include "fmc/core/overlays/help.h"
#include "fmc/core/shell/page_dispatch.h"
#include "fmc/core/kit/screen.h"
#include "fmc/core/overlays/panels.h"
#include "fmc/fmc.h"
#include "platform/sys/paths.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"

namespace lunavex {

using platform::draw::Rect;
using platform::draw::Surface;

namespace {

// Fixed design positions of the images.
constexpr int kKeyLightX = 40, kKeyLightY = 5;
constexpr int kExecLightX = 393, kExecLightY = 400;
constexpr int kMsgLightX = 470, kMsgLightY = 525;
constexpr int kFsLightX = 24, kFsLightY = 579;
constexpr int kKnobX = 406, kKnobY = 349;

ScreenState& screen(Fmc& fmc) { return fmc.core.screen; }

// Help and chart share a face and a set of key images that do not depend on the lighting mode.
bool help_or_chart(const Fmc& fmc) {
  return fmc.core.help.help_shown || fmc.core.chart.chart_shown;
}

// Design units to whole pixels.
int to_pixels(const Fmc& fmc, double design) { return static_cast<int>(std::trunc(design * fmc.core.config.screen_scale)); }

// Scales the edges rather than the size, so areas that share a design edge also share the pixel
// edge. At scale 0.5 the edges 393 and 400 become 196 and 200, 4 pixels wide, where the width 7
// scaled alone would give 3.
Rect scaled(const Fmc& fmc, double left, double top, double right, double bottom) {
  return Rect::from_edges(to_pixels(fmc, left), to_pixels(fmc, top), to_pixels(fmc, right), to_pixels(fmc, bottom));
}

Surface load_image(Fmc& fmc, std::string_view windows_path) {
  Surface s = Surface::load_bitmap(platform::resolve_path(image_set_folder(fmc), windows_path),
                                   &fmc.core.screen.image_cache);
  return s;
}

// Loads an image into a surface unless the surface already holds that file of the image set
// in use (the lights are loaded again on every redraw).
void load_once(Fmc& fmc, std::optional<Surface>& surface, std::string& loaded_from, const std::string& windows_path) {
  // The lighting mode enters the key through the file name's suffix, so a new mode or image folder
  // forces a load even though a surface is present.
  std::string key = fmc.app_folder.string() + '|' + fmc.core.config.image_folder + '|' + windows_path;
  if (surface && !surface->lost() && loaded_from == key) return;
  // The surface and its name are dropped before the load. If the load throws, no name is left that
  // claims a file is held, and the next call tries again.
  surface.reset();
  loaded_from.clear();
  surface = load_image(fmc, windows_path);
  loaded_from = std::move(key);
}

void present(Fmc& fmc, Rect pixels) {
  auto& s = screen(fmc);
  if (s.picture && s.work_surface) s.picture->present(*s.work_surface, pixels);
}

// Draws an image's whole surface at a design position (its size in design units) onto the
// work surface and copies that rectangle to the picture.
void draw_image_at(Fmc& fmc, const Surface& image, int x, int y) {
  const Rect dst = scaled(fmc, x, y, x + image.width(), y + image.height());
  screen(fmc).work_surface->stretch_from(image, image.rect(), dst);
  present(fmc, dst);
}

// Puts the face back over a design rectangle (a light or key shown dark or released).
void draw_face_patch(Fmc& fmc, int left, int top, int right, int bottom) {
  auto& s = screen(fmc);
  const Rect dst = scaled(fmc, left, top, right, bottom);
  // The face image is in design units, so the source rectangle is used unscaled and only the
  // destination is scaled.
  s.work_surface->stretch_from(*s.face_surface, Rect::from_edges(left, top, right, bottom), dst);
  present(fmc, dst);
}

Rect picture_rect(const Fmc& fmc) {
  const auto* picture = fmc.core.screen.picture;
  return Rect{0, 0, picture->inner_width(), picture->inner_height()};
}

void full_repaint(Fmc& fmc) {
  auto& s = screen(fmc);
  // A new work surface takes on the picture's present size. It also makes text_look invalid, so
  // the page text cannot be taken as already shown.
  create_work_surface(fmc);
  s.work_surface->stretch_from(*s.face_surface, s.face_surface->rect(), s.work_surface->rect());
  present(fmc, picture_rect(fmc));
}

// Draws the pressed key, or puts the face back once after its release. pressed_key_drawn remembers
// that there is something to remove, so later updates leave the area alone.
void draw_pressed_key(Fmc& fmc) {
  auto& s = screen(fmc);
  if (s.pressed_key_shown == 1 && s.key_image_surface) {
    const Surface& image = *s.key_image_surface;
    draw_image_at(fmc, image, s.pressed_key_x, s.pressed_key_y);
    // The rectangle is kept because by the time of the release the image surface may hold another
    // key or be gone.
    s.pressed_key_rect = {s.pressed_key_x, s.pressed_key_y, s.pressed_key_x + image.width(),
                          s.pressed_key_y + image.height()};
    s.pressed_key_drawn = true;
  } else if (s.pressed_key_drawn) {
    const auto& r = s.pressed_key_rect;
    draw_face_patch(fmc, r[0], r[1], r[2], r[3]);
    s.pressed_key_drawn = false;
  }
}

void erase_screen_text(Fmc& fmc) {
  auto& s = screen(fmc);
  // Recording is off while the lists are replayed, so the replay does not add entries to the lists
  // it is reading.
  s.recording_off = true;
  replay_display_list(fmc, true);
  replay_line_list(fmc, true);
  s.recording_off = false;
}

void repaint_screen_text(Fmc& fmc) {
  replay_display_list(fmc, false);
  replay_line_list(fmc, false);
  screen(fmc).text_look.valid = false;  // shown as the lists replay, not as the page drew them
}

// The leading true marks the look as valid. A stored look that was made invalid therefore cannot
// equal it, and the text is drawn again.
TextLook current_text_look(Fmc& fmc) {
  return TextLook{true, cdu_powered(fmc), text_colour(fmc), dim_colour(fmc), background_colour(),
                  fmc.core.config.screen_scale};
}

// The current page drawn afresh: what is shown is erased and the page draws again. The page
// first draws into the lists only; when the face was not painted again and the lists and the
// colours are what the picture already shows, the picture would come out the same and is left
// as it is (a linked tick redraws the page twice). True when the text was drawn again.
bool redraw_page_text(Fmc& fmc, bool repainted) {
  auto& s = screen(fmc);
  // The shown entries are copied before the counts go to zero, because the page records its new
  // entries into the same buffers.
  std::vector<DisplayListEntry> shown_texts(s.display_list.begin(), s.display_list.begin() + s.display_count);
  std::vector<LineListEntry> shown_lines(s.line_list.begin(), s.line_list.begin() + s.line_count);
  s.display_count = 0;
  s.line_count = 0;
  s.draw_order.clear();
  s.recording_off = false;  // a repaint in place leaves it on
  s.record_only = true;
  try {
    update_cdu(fmc);
  } catch (...) {
    // update_screen swallows the exception, so a flag left on would keep later drawing from
    // reaching the picture.
    s.record_only = false;
    throw;
  }
  s.record_only = false;

  // The new entries are copied out because the old ones go back into these buffers before the
  // drawing starts.
  std::vector<DisplayListEntry> texts(s.display_list.begin(), s.display_list.begin() + s.display_count);
  std::vector<LineListEntry> lines(s.line_list.begin(), s.line_list.begin() + s.line_count);
  const TextLook look = current_text_look(fmc);
  // On this return the lists hold the new entries, which equal the shown ones, so they still
  // describe the picture.
  if (!repainted && s.text_look == look && texts == shown_texts && lines == shown_lines) return false;

  // Erasing works by replaying the lists, so they must hold what is on the picture now. With the
  // new entries in them, old text at other places would stay visible.
  std::copy(shown_texts.begin(), shown_texts.end(), s.display_list.begin());
  s.display_count = static_cast<std::int32_t>(shown_texts.size());
  std::copy(shown_lines.begin(), shown_lines.end(), s.line_list.begin());
  s.line_count = static_cast<std::int32_t>(shown_lines.size());
  erase_screen_text(fmc);

  set_page_colours(fmc);
  std::size_t t = 0, l = 0;
  // draw_order has one flag for each recorded item, true for text and false for a line, which
  // restores the order across the two lists. Text, line, text draws texts[0], lines[0] and
  // texts[1], so overlapping items cover each other as the page meant.
  for (const bool is_text : s.draw_order) {
    if (is_text) {
      const DisplayListEntry& e = texts[t++];
      draw_cdu_text(fmc, e.transparent, platform::draw::Font{e.font_name, e.font_size, e.font_bold}, e.slot,
                    e.text, e.alignment);
    } else {
      draw_line_entry(fmc, lines[l++]);
    }
  }
  s.text_look = look;
  return true;
}

void present_screen_area(Fmc& fmc) {
  present(fmc, scaled(fmc, kScreenArea.left, kScreenArea.top, kScreenArea.right(), kScreenArea.bottom()));
}

void set_overlay_colours(Fmc& fmc) {
  auto& work = *screen(fmc).work_surface;
  work.set_text_background(dim_colour(fmc));
  work.set_fore_colour(text_colour(fmc));
}

// Paints from back to front: face, knob, pressed key, lights, page text, tutorial frame. With
// redraw_page false the page is not run again and its recorded lists are replayed instead.
void update_normal(Fmc& fmc, bool redraw_page) {
  auto& s = screen(fmc);
  // A fresh face covers everything, so the knob and the text must then be drawn even if they have
  // not changed.
  const bool repainted = !s.face_drawn;
  if (repainted) full_repaint(fmc);

  if (s.knob_position != s.knob_drawn_position || repainted) {
    // A position outside the knob array or an image that is not loaded throws here, which ends
    // this update in update_screen.
    const Surface& knob = s.knob_surfaces.at(static_cast<std::size_t>(s.knob_position)).value();
    const Surface& first = s.knob_surfaces[0].value();
    const Rect dst = scaled(fmc, kKnobX, kKnobY, kKnobX + knob.width(), kKnobY + knob.height());
    s.work_surface->stretch_from(knob, first.rect(), dst);
    present(fmc, dst);
    s.knob_drawn_position = s.knob_position;
  }

  draw_pressed_key(fmc);

  load_key_light_surfaces(fmc);
  draw_image_at(fmc, fmc.core.startup.scroll_lock_mode ? *s.key_on_surface : *s.key_off_surface, kKeyLightX, kKeyLightY);

  if (cdu_powered(fmc)) {
    // Keep leaves the EXEC light as the picture has it. Without power none of the three lights is
    // touched, and fs_lit and msg_lit keep their last values.
    switch (exec_light_rule(fmc)) {
      case ExecLight::Lit: draw_exec_light(fmc, 1); break;
      case ExecLight::Dark: draw_exec_light(fmc, 0); break;
      case ExecLight::Keep: break;
    }
    s.fs_lit = fs_light_rule(fmc);
    s.msg_lit = msg_light_rule(fmc.core.pages.scratchpad);

    load_msg_light_surface(fmc);
    // The lit image is needed even when the light is dark, because its size sets how much of the
    // face is put back.
    const Surface& msg = *s.msg_light_surface;
    if (s.msg_lit)
      draw_image_at(fmc, msg, kMsgLightX, kMsgLightY);
    else
      draw_face_patch(fmc, kMsgLightX, kMsgLightY, kMsgLightX + msg.width(), kMsgLightY + msg.height());

    load_fs_light_surface(fmc);
    const Surface& fs = *s.fs_light_surface;
    if (s.fs_lit)
      draw_image_at(fmc, fs, kFsLightX, kFsLightY);
    else
      draw_face_patch(fmc, kFsLightX, kFsLightY, kFsLightX + fs.width(), kFsLightY + fs.height());
  }

  // Set only after the face, knob, keys and lights are done. If one of them throws, the flag stays
  // false and the next update starts again with a full repaint.
  s.face_drawn = true;

  bool text_drawn = true;
  if (redraw_page) {
    text_drawn = redraw_page_text(fmc, repainted);
  } else {
    repaint_screen_text(fmc);
  }

  if (fmc.extras.tutorial_running) draw_tutorial_highlight(fmc);
  // The screen area is copied to the picture again only when something in it was drawn.
  if (text_drawn || repainted) present_screen_area(fmc);
}

// Steps shared by the help and chart modes: the face, the pressed key, the recorded text.
void update_overlay_start(Fmc& fmc, bool redraw_page) {
  // Here redraw_page true means that the recorded page text is erased to make room for the
  // overlay; false replays it under the overlay.
  auto& s = screen(fmc);
  s.text_look.valid = false;  // the overlay draws over the page's text
  if (!s.face_drawn) full_repaint(fmc);
  draw_pressed_key(fmc);
  s.face_drawn = true;
  if (redraw_page)
    erase_screen_text(fmc);
  else
    repaint_screen_text(fmc);
}

void update_help(Fmc& fmc, bool redraw_page) {
  auto& s = screen(fmc);
  update_overlay_start(fmc, redraw_page);
  const std::string title = fmc.core.help.general_help_shown ? "FMC General Information" : help_title(fmc);
  set_overlay_colours(fmc);
  draw_cdu_text(fmc, true, s.scratchpad_font, s.layout.label_centre[1], title, kAlignCentre);
  present_screen_area(fmc);
  paint_help_box(fmc);
}

void update_chart(Fmc& fmc, bool redraw_page) {
  auto& s = screen(fmc);
  update_overlay_start(fmc, redraw_page);
  set_overlay_colours(fmc);
  draw_cdu_text(fmc, true, s.scratchpad_font, s.layout.label_centre[1], chart_title(fmc), kAlignCentre);
  // The procedure line needs a chart to describe, whereas the title and the counter are drawn even
  // when none is found.
  if (shown_chart(fmc) != nullptr)
    draw_cdu_text(fmc, true, s.small_data_font, s.layout.label_left[2], chart_procedure_line(fmc), kAlignLeft);
  draw_cdu_text(fmc, true, s.small_data_font, s.layout.label_right[2], chart_counter(fmc), kAlignRight);
  present_screen_area(fmc);
  draw_terminal_chart(fmc);
}

}  // namespace

// Turns the setting into an index from 0 to 3. A setting outside 0 to 2, such as -1 or 7, becomes
// 3. The file name tables are indexed with the result unchecked, so each needs four entries.
int lighting_mode(const Fmc& fmc) {
  const int mode = fmc.core.config.lighting_mode;
  return (mode >= 0 && mode <= 2) ? mode : 3;
}

void init_directx(Fmc& fmc) {
  // The keyboard device belongs to the window layer; the sound engine opens its device when
  // a tutorial starts.
  fmc.extras.ds_engine = std::make_unique<DS_Engine>(fmc.os);
  fmc.core.screen.loaded_from = {};  // every image is read afresh
  create_work_surface(fmc);
  load_face_surface(fmc);
  load_knob_surface(fmc);
  // A named string is needed because load_key_image_surface takes it by reference and may rewrite
  // it.
  std::string first_key = "InitRef";
  load_key_image_surface(fmc, first_key);
  load_key_light_surfaces(fmc);
  load_exec_light_surface(fmc);
  load_msg_light_surface(fmc);
  load_fs_light_surface(fmc);
}

void create_work_surface(Fmc& fmc) {
  auto& s = screen(fmc);
  s.work_surface.reset();
  // Without a picture the surface is made 0 by 0, so the object exists but has no area to draw on.
  const int w = s.picture ? s.picture->inner_width() : 0;
  const int h = s.picture ? s.picture->inner_height() : 0;
  s.work_surface.emplace(w, h, background_colour());
  s.work_surface->attach_log(s.draw_log);
  s.text_look.valid = false;  // a blank surface shows no text
}

void shell::load_face_surface(Fmc& fmc) {
  static constexpr const char* kFaces[4] = {"fmc_bg.BMP", "fmc_nt.BMP", "fmc_lt.BMP", "fmc_off.BMP"};
  auto& s = screen(fmc);
  s.face_surface.reset();
  s.face_surface = load_image(fmc, help_or_chart(fmc) ? "help_bg.BMP" : kFaces[lighting_mode(fmc)]);
}

void load_key_light_surfaces(Fmc& fmc) {
  static constexpr const char* kSuffix[4] = {"", "_lt", "_nt", "_nt"};
  auto& s = screen(fmc);
  const std::string suffix = kSuffix[lighting_mode(fmc)];
  load_once(fmc, s.key_on_surface, s.loaded_from.key_on, "Buttons\\key_on" + suffix + ".BMP");
  load_once(fmc, s.key_off_surface, s.loaded_from.key_off, "Buttons\\key_off" + suffix + ".BMP");
}

// Reads the file on each call, unlike the key, MSG and FS lights. The normal redraw does not call
// it, so a new lighting mode reaches this light through reload_lighting_surfaces.
void load_exec_light_surface(Fmc& fmc) {
  static constexpr const char* kFiles[4] = {"exec_lt.BMP", "nt_exec_lt.BMP", "lt_exec_lt.BMP", "off_exec_lt.BMP"};
  auto& s = screen(fmc);
  s.exec_light_surface.reset();
  s.exec_light_surface = load_image(fmc, std::string("Buttons\\") + kFiles[lighting_mode(fmc)]);
}

void load_msg_light_surface(Fmc& fmc) {
  auto& s = screen(fmc);
  load_once(fmc, s.msg_light_surface, s.loaded_from.msg_light, "Buttons\\MSG_lt.BMP");
}

void load_fs_light_surface(Fmc& fmc) {
  auto& s = screen(fmc);
  load_once(fmc, s.fs_light_surface, s.loaded_from.fs_light, "Buttons\\FS_lt.BMP");
}

void load_knob_surface(Fmc& fmc) {
  static constexpr const char* kSuffix[4] = {".BMP", "_nt.BMP", "_lt.BMP", "_nt.BMP"};
  auto& s = screen(fmc);
  // Position 3 in lighting mode 1 gives Buttons\knob_3_nt.BMP; mode 3 uses the same files as mode
  // 1.
  for (int i = 0; i < 8; ++i) {
    s.knob_surfaces[i].reset();
    s.knob_surfaces[i] = load_image(fmc, "Buttons\\knob_" + std::to_string(i) + kSuffix[lighting_mode(fmc)]);
  }
}

// Picks the file for a pressed key from its name, the lighting mode and, for EXEC, the pending
// changes. The name is also an output, as the EXEC case may change it.
void shell::load_key_image_surface(Fmc& fmc, std::string& name) {
  auto& s = screen(fmc);
  std::string file;
  if (help_or_chart(fmc)) {
    file = runtime::trim(name) + ".BMP";
  } else if (runtime::trim(name) == "exec" || runtime::trim(name) == "exec_lt_dn") {
    const int bit = exec_image_bit_of_page(fmc.core.pages.page_id);
    // When the page's image bit is pending, the caller's name changes too, so whoever keeps it
    // knows that the lit image was chosen.
    if (runtime::trim(name) == "exec" && bit != 0 && (fmc.core.pages.pending_modifications & bit) != 0) name = "exec_lt_dn";
    static constexpr const char* kPrefix[4] = {"", "nt_", "lt_", "off_"};
    // EXEC files carry the mode in front and the other keys behind: in mode 2 they are lt_exec.BMP
    // and InitRef_lt.BMP.
    file = kPrefix[lighting_mode(fmc)] + runtime::trim(name) + ".BMP";
  } else {
    static constexpr const char* kSuffix[4] = {".BMP", "_nt.BMP", "_lt.BMP", "_off.BMP"};
    file = runtime::trim(name) + kSuffix[lighting_mode(fmc)];
  }
  s.key_image_surface.reset();
  s.key_image_surface = load_image(fmc, "Buttons\\" + file);
}

// Redraws in the mode that is up, with help going before the chart if both flags are set. Nothing
// is drawn while the CDU is hidden or has no picture.
void shell::update_screen(Fmc& fmc, bool redraw_page) {
  if (cdu_hidden(fmc)) return;
  auto& s = screen(fmc);
  if (!s.picture) return;
  try {
    // Runs before the surfaces are tested and drawn on, and inside the try, so a failed restore
    // ends only this update.
    restore_lost_surfaces(fmc);
    if (!s.face_surface || !s.work_surface) return;
    if (fmc.core.help.help_shown)
      update_help(fmc, redraw_page);
    else if (fmc.core.chart.chart_shown)
      update_chart(fmc, redraw_page);
    else
      update_normal(fmc, redraw_page);
    paint_overlay_panels(fmc);  // the open menu or question stays over the page
  } catch (const std::exception&) {
    // A bitmap that cannot be loaded, a surface that cannot be restored or a page id
    // without its record ends the update; what was drawn stays and the next update tries again.
  }
}

void draw_exec_light(Fmc& fmc, std::int16_t state) {
  auto& s = screen(fmc);
  // While EXEC is held down its pressed image covers this spot and shows the light itself, so
  // drawing the light here would paint over the key.
  if (s.pressed_key_image == "exec" || s.pressed_key_image == "exec_lt_dn") return;
  const Surface& light = s.exec_light_surface.value();
  if (state == 1)
    draw_image_at(fmc, light, kExecLightX, kExecLightY);
  else
    draw_face_patch(fmc, kExecLightX, kExecLightY, kExecLightX + light.width(), kExecLightY + light.height());
}

void draw_tutorial_highlight(Fmc& fmc) {
  auto& s = screen(fmc);
  auto& work = *s.work_surface;
  // The pen and colour belong to the work surface that all drawing shares, so they are saved here
  // and put back at the end.
  const int old_width = work.pen_width();
  const auto old_fore = work.fore_colour();
  const auto old_style = work.pen_style();
  // Halves go to the even number: at scale 0.5 the width 2.5 becomes 2, and at scale 1.5 the width
  // 7.5 becomes 8.
  work.set_pen_width(static_cast<int>(runtime::round_half_even(5 * fmc.core.config.screen_scale)));
  work.set_fore_colour(platform::draw::rgb(255, 255, 0));
  work.set_pen_style(platform::draw::PenStyle::Solid);
  const auto& k = fmc.extras.tutorial_key_rect;
  const int x1 = to_pixels(fmc, k[0]), y1 = to_pixels(fmc, k[1]), x2 = to_pixels(fmc, k[2]), y2 = to_pixels(fmc, k[3]);
  work.draw_line(x1, y1, x2, y1);
  work.draw_line(x2, y1, x2, y2);
  work.draw_line(x2, y2, x1, y2);
  work.draw_line(x1, y2, x1, y1);
  // The copied area is 10 design units larger on each side, because a thick line reaches beyond
  // the edge it follows.
  present(fmc, scaled(fmc, k[0] - 10, k[1] - 10, k[2] + 10, k[3] + 10));
  work.set_pen_width(old_width);
  work.set_fore_colour(old_fore);
  work.set_pen_style(old_style);
}

void restore_lost_surfaces(Fmc& fmc) {
  auto& s = screen(fmc);
  // A restored surface is blank: its file is read again.
  auto forget_if_lost = [](const std::optional<Surface>& surface, std::string& loaded_from) {
    if (surface && surface->lost()) loaded_from.clear();
  };
  // The names must be cleared while the surfaces still report themselves lost. After restore()
  // load_once could find a usable surface with a matching name and keep the blank one.
  forget_if_lost(s.key_on_surface, s.loaded_from.key_on);
  forget_if_lost(s.key_off_surface, s.loaded_from.key_off);
  forget_if_lost(s.msg_light_surface, s.loaded_from.msg_light);
  forget_if_lost(s.fs_light_surface, s.loaded_from.fs_light);
  auto lost = [](const std::optional<Surface>& surface) { return surface && surface->lost(); };
  if (lost(s.face_surface)) {
    s.face_surface->restore();
    load_face_surface(fmc);
  }
  if (lost(s.work_surface)) create_work_surface(fmc);
  if (lost(s.key_image_surface)) {
    s.key_image_surface->restore();
    std::string first_key = "InitRef";
    load_key_image_surface(fmc, first_key);
  }
  if (lost(s.key_on_surface) || lost(s.key_off_surface)) {
    if (s.key_on_surface) s.key_on_surface->restore();
    if (s.key_off_surface) s.key_off_surface->restore();
    // One call serves both lights, and load_once reads only the file whose name was cleared.
    load_key_light_surfaces(fmc);
  }
  if (lost(s.exec_light_surface)) {
    s.exec_light_surface->restore();
    load_exec_light_surface(fmc);
  }
  if (lost(s.msg_light_surface)) {
    s.msg_light_surface->restore();
    load_msg_light_surface(fmc);
  }
  if (lost(s.fs_light_surface)) {
    s.fs_light_surface->restore();
    load_fs_light_surface(fmc);
  }
  // load_knob_surface works on the whole set, so one lost image means that all eight are read
  // again, once, after the loop.
  bool any_knob_lost = false;
  for (auto& knob : s.knob_surfaces) {
    if (lost(knob)) {
      knob->restore();
      any_knob_lost = true;
    }
  }
  if (any_knob_lost) load_knob_surface(fmc);
}

// Reads the images that vary with the lighting mode; the MSG and FS lights have one file for all
// modes and are left out. Nothing is drawn here, and the new face appears only at an update that
// finds face_drawn false.
void shell::reload_lighting_surfaces(Fmc& fmc) {
  if (cdu_hidden(fmc)) return;
  shell::load_face_surface(fmc);
  load_key_light_surfaces(fmc);
  load_exec_light_surface(fmc);
  load_knob_surface(fmc);
}

namespace fmc_form {

void BGpicture_Paint(Fmc& fmc) {
  // Forces a full repaint and also rules out the shortcut for an unchanged page, so the text comes
  // back with the face.
  fmc.core.screen.face_drawn = false;
  update_screen(fmc, true);
}

}  // namespace fmc_form

}  // namespace lunavex
