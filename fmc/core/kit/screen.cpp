// Screen layout, screen fonts, colours, and the recorded texts and lines of the CDU screen.
#include "fmc/core/kit/screen.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "fmc/fmc.h"
#include "runtime/rounding.h"

namespace lunavex {

using platform::draw::Colour;
using platform::draw::Font;
using platform::draw::PenStyle;
using platform::draw::rgb;

Colour background_colour() { return rgb(13, 13, 13); }

// The setting is clamped because a 16-bit value can lie outside a colour's 0 to 255. At 13 the
// text has the background's own colour and cannot be seen.
Colour text_colour(const Fmc& fmc) { return rgb(13, std::clamp<int>(cdu_intensity(fmc), 0, 255), 13); }

// Intensity 200 gives green 41; from 172 down the result stays at 13, the background's green, so
// dim parts vanish well before the text does.
Colour dim_colour(const Fmc& fmc) {
  return rgb(13, std::clamp<int>(std::max(cdu_intensity(fmc) - 159, 13), 0, 255), 13);
}

std::int16_t cdu_intensity(const Fmc& fmc) { return fmc.core.config.cdu_intensity; }

bool cdu_powered(const Fmc& fmc) {
  const auto& panel = fmc.core.link.incoming.panel;
  return panel.cdu_power_1 != 0 || panel.cdu_power_2 != 0;
}

bool cdu_hidden(const Fmc& fmc) { return fmc.core.placement.cdu_hidden; }

namespace {

// A text position in pixels: design value times the scale, cut toward zero.
int cut(double v) { return static_cast<int>(std::trunc(v)); }

// A line end point in pixels: design value times the scale, rounded halves to even.
std::int16_t scale_point(const Fmc& fmc, std::int16_t v) {
  // to_int16 throws when the scaled value does not fit 16 bits, so callers need a catch, as
  // draw_divider and draw_line have. 450 at scale 0.75 is 337.5 and gives 338.
  return runtime::to_int16(double(v) * double(fmc.core.config.screen_scale));
}

void set_colours(Fmc& fmc, Colour fore, Colour back) {
  auto& work = fmc.core.screen.work_surface;
  if (!work) return;
  work->set_fore_colour(fore);
  work->set_text_background(back);
}

// The measuring box of a screen font: the one of its size in use.
const Font& measuring_box(const ScreenState& s, const Font& font) {
  // Matches on the scaled size. Where a small scale makes two sizes equal, the first match serves
  // both, which does no harm as the boxes are then the same font.
  return font.points == s.pic10.points   ? s.pic10
         : font.points == s.pic12.points ? s.pic12
         : font.points == s.pic14.points ? s.pic14
                                         : s.pic10;
}

}  // namespace

double text_width(const Fmc& fmc, const Font& font, std::string_view text) {
  const auto& s = fmc.core.screen;
  const double scale = fmc.core.config.screen_scale;
  if (!s.work_surface || scale <= 0) return 0;
  return s.work_surface->measure_text(measuring_box(s, font), text).width / scale;
}

// scale_fonts comes last because it works from the nominal sizes set here. While the CDU is hidden
// it returns at once, leaving the fonts at their nominal points.
void create_fonts(Fmc& fmc) {
  auto& s = fmc.core.screen;
  s.label_font = ScreenFont{10, Font{"Arial", 10, false}};
  s.data_font = ScreenFont{14, Font{"Arial", 14, false}};
  s.scratchpad_font = ScreenFont{14, Font{"Arial", 14, false}};
  s.small_data_font = ScreenFont{12, Font{"Arial", 12, false}};
  s.pic10 = Font{"Arial", s.label_font.font.points, false};
  s.pic12 = Font{"Arial", s.small_data_font.font.points, false};
  s.pic14 = Font{"Arial", s.scratchpad_font.font.points, false};
  scale_fonts(fmc);
}

// Slots stay in design units and are scaled when drawn, so a change of scale needs no new layout.
// The centre column, 254, is half the face's width of 508.
void init_screen_layout(Fmc& fmc) {
  ScreenLayout& l = fmc.core.screen.layout;
  l.title_slot = {254, 40};
  l.page_number_slot = {410, 46};
  l.scratchpad_slot = {90, 315};
  constexpr std::int16_t label_y[7] = {0, 78, 116, 154, 193, 231, 269};
  constexpr std::int16_t line_y[7] = {0, 95, 133, 171, 210, 248, 286};
  for (int row = 1; row <= 6; ++row) {
    l.label_left[row] = {60, label_y[row]};
    l.label_right[row] = {450, label_y[row]};
    l.label_centre[row] = {254, label_y[row]};
    l.line_left[row] = {60, line_y[row]};
    l.line_right[row] = {450, line_y[row]};
    l.line_centre[row] = {254, line_y[row]};
  }
}

void scale_fonts(Fmc& fmc) {
  if (cdu_hidden(fmc)) return;
  auto& s = fmc.core.screen;
  const double scale = fmc.core.config.screen_scale;
  // Starts from nominal_size each time, so the cuts do not add up over repeated rescaling: 14 at
  // scale 0.75 is 10.5 and gives 10.
  for (ScreenFont* f : {&s.label_font, &s.data_font, &s.small_data_font, &s.scratchpad_font})
    f->font.points = std::trunc(double(f->nominal_size) * scale);
  // The measuring boxes must change together with the fonts, since measuring_box finds them by the
  // size in use.
  s.pic10.points = s.label_font.font.points;
  s.pic12.points = s.small_data_font.font.points;
  s.pic14.points = s.scratchpad_font.font.points;
}

// Uses whatever colours the work surface has, so the caller sets them first. By the flags a text
// is recorded and drawn, only recorded (record_only), only drawn (recording_off), or, with both
// set, neither.
void draw_cdu_text(Fmc& fmc, bool transparent, const Font& font, const ScreenSlot& slot, std::string_view text,
                   std::int16_t alignment) {
  auto& s = fmc.core.screen;
  if (!s.work_surface) return;
  if (s.record_only) {
    if (s.recording_off || s.display_count >= kDisplayListSize) return;
    s.display_list[s.display_count] =
        DisplayListEntry{runtime::to_bool16(transparent), font.face, static_cast<float>(font.points),
                         runtime::to_bool16(font.bold), slot, std::string(text), alignment};
    ++s.display_count;
    s.draw_order.push_back(true);
    return;
  }
  auto& work = *s.work_surface;
  work.set_font(font);
  work.set_transparent(transparent);

  const platform::draw::TextSize size = work.measure_text(measuring_box(s, font), text);

  if (!s.recording_off) {
    if (s.display_count >= kDisplayListSize) return;  // a full list: neither recorded nor drawn
    s.display_list[s.display_count] =
        DisplayListEntry{runtime::to_bool16(transparent), font.face, static_cast<float>(font.points),
                         runtime::to_bool16(font.bold), slot, std::string(text), alignment};
    ++s.display_count;
  }

  const double scale = fmc.core.config.screen_scale;
  int x;
  // The slot is scaled before the measured pixels are taken off: right-aligned at 450 with scale
  // 0.75 and a width of 30, the text starts at 337.5 - 30 = 307.5, cut to 307.
  switch (alignment) {
    case kAlignLeft: x = cut(slot.x * scale); break;
    case kAlignRight: x = cut(slot.x * scale - size.width); break;
    case kAlignCentre: x = cut(slot.x * scale - size.width / 2.0); break;
    default: return;  // no such alignment: recorded as given, nothing drawn
  }
  const int y = cut(slot.y * scale - size.height / 2.0);
  work.draw_text(x, y, text);
}

// Erasing means painting the same texts again with both colours set to the background's. The
// unpowered screen is painted the same way, but keeps its entries, so a later replay with power
// can bring the texts back.
void replay_display_list(Fmc& fmc, bool erase) {
  auto& s = fmc.core.screen;
  if (!s.work_surface) return;
  if (cdu_powered(fmc) && !erase)
    set_colours(fmc, text_colour(fmc), background_colour());
  else
    set_colours(fmc, background_colour(), background_colour());
  // Without this each replayed text would be appended to the list being walked. The flag is still
  // set on return, so it must be cleared before new texts are to be recorded.
  s.recording_off = runtime::kTrue16;
  for (std::int32_t i = 0; i < s.display_count; ++i) {
    const DisplayListEntry& e = s.display_list[i];
    // Drawn opaque whatever the entry's own flag says, so that the text's whole box is covered and
    // no trace of the old colour remains.
    draw_cdu_text(fmc, false, Font{e.font_name, e.font_size, e.font_bold != 0}, e.slot, e.text, e.alignment);
  }
  if (erase) s.display_count = 0;
}

namespace {

// Records (unless recording is off) and draws one dotted line between pixel end points.
void draw_recorded_line(Fmc& fmc, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  // Takes pixels, already scaled. A line is recorded even when there is no surface to draw it on.
  auto& s = fmc.core.screen;
  if (!s.recording_off) {
    if (s.line_count >= kLineListSize) return;  // a full list: neither recorded nor drawn
    s.line_list[s.line_count] = LineListEntry{x1, y1, x2, y2};
    ++s.line_count;
    if (s.record_only) {
      s.draw_order.push_back(false);
      return;
    }
  }
  if (!s.work_surface || s.record_only) return;
  s.work_surface->set_pen_style(PenStyle::Dot);
  s.work_surface->draw_line(x1, y1, x2, y2);
  // The pen goes back to solid so that later drawing on the surface is not dotted.
  s.work_surface->set_pen_style(PenStyle::Solid);
}

}  // namespace

void draw_line_entry(Fmc& fmc, const LineListEntry& line) {
  draw_recorded_line(fmc, line.x1, line.y1, line.x2, line.y2);
}

void draw_divider(Fmc& fmc, std::int16_t y) {
  if (cdu_hidden(fmc)) return;
  try {
    // All four points are scaled before the call, so one that overflows leaves nothing recorded or
    // drawn.
    draw_recorded_line(fmc, scale_point(fmc, 55), scale_point(fmc, y), scale_point(fmc, 450), scale_point(fmc, y));
  } catch (const std::exception&) {
    // A point that does not fit 16 bits ends the routine quietly.
  }
}

void draw_line(Fmc& fmc, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  if (cdu_hidden(fmc)) return;
  try {
    draw_recorded_line(fmc, scale_point(fmc, x1), scale_point(fmc, y1), scale_point(fmc, x2), scale_point(fmc, y2));
  } catch (const std::exception&) {
  }
}

// Draws through draw_scaled_line, which does not record, so unlike the text replay it need not
// touch recording_off.
void replay_line_list(Fmc& fmc, bool erase) {
  auto& s = fmc.core.screen;
  if (!cdu_powered(fmc) || erase)
    set_colours(fmc, background_colour(), background_colour());
  else
    set_colours(fmc, text_colour(fmc), dim_colour(fmc));
  for (std::int32_t i = 0; i < s.line_count; ++i) {
    const LineListEntry& e = s.line_list[i];
    draw_scaled_line(fmc, e.x1, e.y1, e.x2, e.y2);
  }
  if (erase) s.line_count = 0;
}

// Despite the name it scales nothing: the points must already be pixels, as the line list holds
// them.
void draw_scaled_line(Fmc& fmc, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  auto& s = fmc.core.screen;
  if (cdu_hidden(fmc) || !s.work_surface) return;
  s.work_surface->set_pen_style(PenStyle::Dot);
  s.work_surface->draw_line(x1, y1, x2, y2);
  s.work_surface->set_pen_style(PenStyle::Solid);
}

}  // namespace lunavex
