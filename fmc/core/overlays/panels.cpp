// The overlay panels painted inside the CDU picture.
#include "fmc/core/overlays/panels.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "fmc/fmc.h"
#include "runtime/rounding.h"

namespace lunavex {

namespace {

namespace draw = platform::draw;

int tpp_x(const Fmc& fmc) {
  const int t = fmc.os.win ? fmc.os.win->twips_per_pixel_x() : 15;
  return t > 0 ? t : 15;
}
int tpp_y(const Fmc& fmc) {
  const int t = fmc.os.win ? fmc.os.win->twips_per_pixel_y() : 15;
  return t > 0 ? t : 15;
}

int whole(double v) { return static_cast<int>(runtime::round_half_even(v)); }

// A label's font: its point size was scaled with the form, so on a desktop of another
// resolution it comes out at the pixel size it has at 96 pixels per inch.
draw::Font label_font(const Fmc& fmc, const OverlayLabel& label) {
  return draw::Font{"Arial", label.font_points * 15.0 / tpp_y(fmc), label.bold};
}

// The caption broken at blanks into lines no wider than the label (a word wider than the
// label keeps a line of its own).
std::vector<std::string> wrapped_lines(const draw::Surface& work, const draw::Font& font, const std::string& text,
                                       int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t blank = text.find(' ', at);
    const std::string word = text.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
    at = blank == std::string::npos ? text.size() : blank + 1;
    if (word.empty()) continue;
    const std::string joined = line.empty() ? word : line + " " + word;
    if (line.empty() || work.measure_text(font, joined).width <= width) {
      line = joined;
    } else {
      lines.push_back(line);
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void paint_label(Fmc& fmc, draw::Surface& work, const OverlayPanel& panel, const OverlayLabel& label) {
  const draw::Rect r = label_rect(fmc, panel, label);
  const draw::Font font = label_font(fmc, label);
  work.set_font(font);
  work.set_transparent(true);
  work.set_fore_colour(label.colour);
  int y = r.top;
  for (const std::string& line : wrapped_lines(work, font, label.caption, r.width())) {
    const draw::TextSize size = work.measure_text(font, line);
    const int x = label.centred ? r.left + (r.width() - size.width) / 2 : r.left;
    work.draw_text(x, y, line);
    y += size.height;
  }
}

draw::Rect panel_rect(const OverlayPanel& p) { return {p.left, p.top, p.left + p.width, p.top + p.height}; }

}  // namespace

PanelView menu_panel(Fmc& fmc) {
  auto& o = fmc.core.overlays;
  PanelView v{&o.menu, {}, {}};
  for (auto& item : o.menu_items) {
    v.labels.push_back(&item);
    v.clickable.push_back(&item);
  }
  return v;
}

PanelView exit_panel(Fmc& fmc) {
  auto& o = fmc.core.overlays;
  return PanelView{&o.exit_dialog,
                   {&o.exit_question_shadow, &o.exit_question, &o.exit_yes, &o.exit_no},
                   {&o.exit_yes, &o.exit_no}};
}

std::vector<PanelView> open_panels(Fmc& fmc) {
  std::vector<PanelView> open;
  for (PanelView v : {exit_panel(fmc), menu_panel(fmc)})
    if (v.panel->shown) open.push_back(std::move(v));
  return open;
}

int twips_to_pixels_x(const Fmc& fmc, float twips) { return whole(twips / tpp_x(fmc)); }
int twips_to_pixels_y(const Fmc& fmc, float twips) { return whole(twips / tpp_y(fmc)); }

draw::Rect label_rect(const Fmc& fmc, const OverlayPanel& panel, const OverlayLabel& label) {
  const int left = panel.left + twips_to_pixels_x(fmc, label.left);
  const int top = panel.top + twips_to_pixels_y(fmc, label.top);
  return {left, top, left + twips_to_pixels_x(fmc, label.width), top + twips_to_pixels_y(fmc, label.height)};
}

bool panel_contains(const OverlayPanel& p, int x, int y) {
  return p.shown && x >= p.left && x < p.left + p.width && y >= p.top && y < p.top + p.height;
}

void paint_overlay_panels(Fmc& fmc) {
  auto& s = fmc.core.screen;
  if (!s.work_surface) return;
  auto& work = *s.work_surface;
  auto panels = open_panels(fmc);
  std::reverse(panels.begin(), panels.end());  // bottom first
  for (const PanelView& v : panels) {
    const OverlayPanel& p = *v.panel;
    const draw::Rect r = panel_rect(p);
    if (p.background && p.background->width() > 0 && p.background->height() > 0)
      work.stretch_from(*p.background, {0, 0, p.background->width(), p.background->height()}, r);
    else
      work.fill_rect(r, kPanelPlain);
    for (const OverlayLabel* label : v.labels) paint_label(fmc, work, p, *label);
    if (s.picture) s.picture->present(work, r);
  }
}

void close_panel(Fmc& fmc, OverlayPanel& panel) {
  if (!panel.shown) return;
  panel.shown = false;
  // The face is painted afresh at the next redraw, which takes the panel's pixels away.
  fmc.core.screen.face_drawn = false;
}

void show_panel_centred(Fmc& fmc, OverlayPanel& panel) {
  const auto* picture = fmc.core.screen.picture;
  const int width = picture ? picture->inner_width() : 0, height = picture ? picture->inner_height() : 0;
  panel.left = width / 2 - panel.width / 2;
  panel.top = height / 2 - panel.height / 2;
  panel.shown = true;
}

}  // namespace lunavex
