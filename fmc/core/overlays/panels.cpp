// The overlay panels painted inside the CDU picture.
#include "fmc/core/overlays/panels.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "fmc/core/kit/config.h"
#include "fmc/fmc.h"
#include "runtime/rounding.h"

namespace lunavex {

namespace {

namespace draw = platform::draw;

// Builds the overlay panels, lays them out and paints them over the work surface. A form is loaded
// at its design size in twips, scaled in place through pointers, then turned into pixels by
// finish_panel, which has to come last. The PanelView builders pair each panel with its labels,
// and open_panels lists the shown ones topmost first, so hit tests walk that list forwards and
// painting walks it backwards. Closing a panel only clears its flag and marks the face as not
// drawn; the pixels go when the caller redraws.
int tpp_x(const Fmc& fmc) {
  // Without a window, or with a measure that is not positive, 15 is used: 1440 twips to the inch
  // over 96 pixels. The result is therefore never zero and can be divided by.
  const int t = fmc.os.win ? fmc.os.win->twips_per_pixel_x() : 15;
  return t > 0 ? t : 15;
}
int tpp_y(const Fmc& fmc) {
  const int t = fmc.os.win ? fmc.os.win->twips_per_pixel_y() : 15;
  return t > 0 ? t : 15;
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int whole(double v) { return static_cast<int>(runtime::round_half_even(v)); }

// A label's font: its point size was scaled with the form, so on a desktop of another
// resolution it comes out at the pixel size it has at 96 pixels per inch.
draw::Font label_font(const Fmc& fmc, const OverlayLabel& label) {
  // At 15 twips per pixel the factor is 1; at 12 a 14.25-point label is asked for at 14.25 * 15 /
  // 12 = 17.8125 points.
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
    // Two blanks in a row give an empty word, which is skipped, so runs of blanks shrink to one
    // and a caption of blanks alone gives no lines.
    if (word.empty()) continue;
    const std::string joined = line.empty() ? word : line + " " + word;
    // The test for an empty line lets a first word through whatever its width; without it an
    // overlong word would push an empty line ahead of itself.
    if (line.empty() || work.measure_text(font, joined).width <= width) {
      line = joined;
    } else {
      lines.push_back(line);
      line = word;
    }
  }
  // The loop stores a line only when the next word overflows it, so the last one is still pending
  // here.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

constexpr draw::Colour kListField = draw::rgb(0, 0, 64);
constexpr draw::Colour kListChosen = draw::rgb(0, 0, 160);
constexpr draw::Colour kBoxFrame = draw::rgb(128, 128, 128);

void frame_rect(draw::Surface& work, const draw::Rect& r, draw::Colour colour) {
  work.set_fore_colour(colour);
  // The right and bottom edges lie just outside the rectangle, hence the - 1. Each side starts
  // where the one before it ended, which closes the corners.
  work.draw_line(r.left, r.top, r.right() - 1, r.top);
  work.draw_line(r.right() - 1, r.top, r.right() - 1, r.bottom() - 1);
  work.draw_line(r.right() - 1, r.bottom() - 1, r.left, r.bottom() - 1);
  work.draw_line(r.left, r.bottom() - 1, r.left, r.top);
}

// One line of text on a dark field, from a little inside its left edge, centred in height.
void paint_field_text(Fmc& fmc, draw::Surface& work, const draw::Rect& r, const OverlayLabel& label,
                      const std::string& text) {
  const draw::Font font = label_font(fmc, label);
  work.set_font(font);
  work.set_transparent(true);
  work.set_fore_colour(label.colour);
  const draw::TextSize size = work.measure_text(font, text);
  work.draw_text(r.left + 3, r.top + (r.height - size.height) / 2, text);
}

// The list box: the chosen name on the dark field, and the button with its arrow at the right.
void paint_list_box(Fmc& fmc, draw::Surface& work, const draw::Rect& r, const OverlayLabel& label) {
  work.fill_rect(r, kListField);
  paint_field_text(fmc, work, r, label, label.caption);
  // The button is a square as wide as the box is high.
  const int side = r.height;
  const draw::Rect button = draw::Rect::from_edges(r.right() - side, r.top, r.right(), r.bottom());
  work.fill_rect(button, kBoxFrame);
  work.set_fore_colour(kLabelWhite);
  const int cx = (button.left + button.right()) / 2, cy = (button.top + button.bottom()) / 2;
  // The arrow is a stack of shrinking lines. With a side of 20 there are five, from cx - 5 to cx +
  // 5 at cy - 2 down to cx - 1 to cx + 1 at cy + 2.
  for (int i = 0; i < side / 4; ++i) work.draw_line(cx - side / 4 + i, cy - side / 8 + i, cx + side / 4 - i, cy - side / 8 + i);
  // Drawn last, since the button's fill would otherwise cover the frame at the right.
  frame_rect(work, r, kBoxFrame);
}

// The check box: a white square, ticked when checked.
void paint_check_box(draw::Surface& work, const draw::Rect& r, bool checked) {
  work.fill_rect(r, kLabelWhite);
  frame_rect(work, r, kBoxFrame);
  if (!checked) return;
  work.set_fore_colour(draw::rgb(0, 0, 0));
  const int w = r.width, h = r.height;
  // Two strokes meeting at the bottom of the tick: in a 10 x 10 box they run from (2, 5) to (4, 8)
  // and on to (8, 2).
  work.draw_line(r.left + w / 5, r.top + h / 2, r.left + w * 2 / 5, r.bottom() - h / 5);
  work.draw_line(r.left + w * 2 / 5, r.bottom() - h / 5, r.right() - w / 5, r.top + h / 5);
}

// The open drop-down list of the picker: every name on its row, the chosen one lighter.
void paint_tutorial_list(Fmc& fmc, draw::Surface& work) {
  const auto& o = fmc.core.overlays;
  const auto rows = tutorial_list_rows(fmc);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    work.fill_rect(rows[i], static_cast<int>(i) == o.tutorial_selected ? kListChosen : kListField);
    // tutorial_list_rows makes one row per name in the same order, so the row's index also fits
    // the names.
    paint_field_text(fmc, work, rows[i], o.tutorial_list, o.tutorial_names[i]);
  }
}

// The rectangle of the list rows, or of nothing.
draw::Rect rows_rect(const std::vector<draw::Rect>& rows) {
  if (rows.empty()) return platform::draw::Rect{0, 0, 0, 0};
  // The rows share their left and right edges and are stacked without gaps, so the first and last
  // corners bound them all.
  return draw::Rect::from_edges(rows.front().left, rows.front().top, rows.back().right(), rows.back().bottom());
}

// List and check boxes have painters of their own; other labels are plain text on whatever the
// panel already shows. Lines go down from the label's top by their measured height, and the
// label's own height does not limit them.
void paint_label(Fmc& fmc, draw::Surface& work, const OverlayPanel& panel, const OverlayLabel& label) {
  const draw::Rect r = label_rect(fmc, panel, label);
  if (label.look == OverlayLabel::Look::ListBox) return paint_list_box(fmc, work, r, label);
  if (label.look == OverlayLabel::Look::CheckBox) return paint_check_box(work, r, label.checked);
  const draw::Font font = label_font(fmc, label);
  work.set_font(font);
  work.set_transparent(true);
  work.set_fore_colour(label.colour);
  int y = r.top;
  for (const std::string& line : wrapped_lines(work, font, label.caption, r.width)) {
    const draw::TextSize size = work.measure_text(font, line);
    // A line wider than the label makes this offset negative, so it sticks out equally on both
    // sides.
    const int x = label.centred ? r.left + (r.width - size.width) / 2 : r.left;
    work.draw_text(x, y, line);
    y += size.height;
  }
}

// These four are already pixels of the CDU picture, unlike the panel's twips sizes.
draw::Rect panel_rect(const OverlayPanel& p) { return platform::draw::Rect{p.left, p.top, p.width, p.height}; }

}  // namespace

// The views hold plain pointers into the overlay state and own nothing, so they must not outlive
// the Fmc.
PanelView menu_panel(Fmc& fmc) {
  auto& o = fmc.core.overlays;
  PanelView v{&o.menu, {}, {}};
  for (auto& item : o.menu_items) {
    v.labels.push_back(&item);
    v.clickable.push_back(&item);
  }
  return v;
}

// The order counts: the shadow precedes the text that covers it, and load_question_form finds the
// four labels by their index.
PanelView exit_panel(Fmc& fmc) {
  auto& o = fmc.core.overlays;
  return PanelView{&o.exit_dialog,
                   {&o.exit_question_shadow, &o.exit_question, &o.exit_yes, &o.exit_no},
                   {&o.exit_yes, &o.exit_no}};
}

// Building the view also refreshes the list box's caption from the selection, so what is painted
// follows tutorial_selected; an index outside the names gives an empty caption.
PanelView tutorial_picker_panel(Fmc& fmc) {
  auto& o = fmc.core.overlays;
  const bool chosen = o.tutorial_selected >= 0 && o.tutorial_selected < static_cast<int>(o.tutorial_names.size());
  o.tutorial_list.caption = chosen ? o.tutorial_names[static_cast<std::size_t>(o.tutorial_selected)] : "";
  return PanelView{&o.tutorial_picker,
                   {&o.tutorial_title_shadow, &o.tutorial_title, &o.tutorial_prompt, &o.tutorial_list,
                    &o.tutorial_start_shadow, &o.tutorial_start, &o.tutorial_hide, &o.tutorial_hide_caption,
                    &o.tutorial_exit_shadow, &o.tutorial_exit},
                   {&o.tutorial_list, &o.tutorial_start, &o.tutorial_hide, &o.tutorial_exit}};
}

PanelView tutorial_end_panel(Fmc& fmc) {
  auto& o = fmc.core.overlays;
  return PanelView{&o.tutorial_end_question,
                   {&o.tutorial_end_shadow, &o.tutorial_end_text, &o.tutorial_end_yes, &o.tutorial_end_no},
                   {&o.tutorial_end_yes, &o.tutorial_end_no}};
}

std::vector<PanelView> open_panels(Fmc& fmc) {
  std::vector<PanelView> open;
  // This order decides which panel gets the pointer where two overlap, because the mouse handlers
  // stop at the first one that contains it.
  for (PanelView v : {exit_panel(fmc), menu_panel(fmc), tutorial_end_panel(fmc), tutorial_picker_panel(fmc)})
    if (v.panel->shown) open.push_back(std::move(v));
  return open;
}

// Caption, colour, tag and look are left as they were; the caller sets those.
void place_label(OverlayLabel& l, float left, float top, float width, float height, float points, bool centred) {
  l.left = left;
  l.top = top;
  l.width = width;
  l.height = height;
  l.font_points = points;
  l.bold = true;
  l.centred = centred;
}

// Hands out the addresses of the label's own fields, so scaling rewrites the label itself, which
// has to stay in place meanwhile.
FormControl label_control(OverlayLabel& l) {
  return FormControl{FormControl::Kind::Other, &l.font_points, &l.width, &l.height, &l.top, &l.left};
}

// The null pointers stand for the font and the position, which a picture box does not offer for
// scaling.
FormControl picture_control(OverlayPanel& p) {
  return FormControl{FormControl::Kind::PictureBox, nullptr, &p.twips_width, &p.twips_height,
                     nullptr, nullptr, &p.scale_width, &p.scale_height};
}

// Puts all three size pairs back to the design values, so loading a form again does not start from
// sizes already scaled.
void start_form(OverlayPanel& p, float width, float height) {
  p.form_width = p.twips_width = p.scale_width = width;
  p.form_height = p.twips_height = p.scale_height = height;
}

// The view must hold at least four labels, or at() throws std::out_of_range.
void load_question_form(Fmc& fmc, const PanelView& question, const char* caption) {
  OverlayPanel& p = *question.panel;
  OverlayLabel& shadow = *question.labels.at(0);
  OverlayLabel& text = *question.labels.at(1);
  start_form(p, 4800, 3000);
  shadow.caption = text.caption = caption;
  shadow.colour = draw::rgb(0, 0, 0);
  text.colour = kLabelWhite;
  shadow.tag = text.tag = "0";
  // The shadow lies 22 twips right of the text and 30 below it. Unscaled at 15 twips per pixel
  // that is x 12 against 11 and y 71 against 69.
  place_label(shadow, 180, 1065, 4485, 990, 14.25f, true);
  place_label(text, 158, 1035, 4485, 990, 14.25f, true);
  place_label(*question.labels.at(2), 912, 2280, 1170, 435, 18, true);
  place_label(*question.labels.at(3), 2719, 2280, 1170, 435, 18, true);
  FormLayout form{&p.form_width, &p.form_height, {picture_control(p)}};
  for (OverlayLabel* l : question.labels) form.controls.push_back(label_control(*l));
  // Scaling comes before finish_panel, which takes the pixel size from the scaled twips.
  scale_form_controls(fmc, form);
  finish_panel(fmc, p, "fmcexit.bmp");
}

void finish_panel(Fmc& fmc, OverlayPanel& p, const char* picture) {
  p.width = twips_to_pixels_x(fmc, p.twips_width);
  p.height = twips_to_pixels_y(fmc, p.twips_height);
  // The old picture goes first, so a failed load leaves none and the panel is filled with the
  // plain colour instead.
  p.background.reset();
  try {
    p.background = draw::Surface::load_bitmap(image_set_folder(fmc) / picture);
  } catch (const std::exception&) {
  }
}

// At 15 twips per pixel a form 4800 wide comes to 320 pixels.
int twips_to_pixels_x(const Fmc& fmc, float twips) { return whole(twips / tpp_x(fmc)); }
int twips_to_pixels_y(const Fmc& fmc, float twips) { return whole(twips / tpp_y(fmc)); }

// The panel's offset is added after rounding, so the labels keep their places relative to each
// other wherever the panel lies.
draw::Rect label_rect(const Fmc& fmc, const OverlayPanel& panel, const OverlayLabel& label) {
  const int left = panel.left + twips_to_pixels_x(fmc, label.left);
  const int top = panel.top + twips_to_pixels_y(fmc, label.top);
  return platform::draw::Rect{left, top, twips_to_pixels_x(fmc, label.width), twips_to_pixels_y(fmc, label.height)};
}

// The right and bottom edges are outside: a panel at 100 that is 320 wide takes x from 100 to 419.
bool panel_contains(const OverlayPanel& p, int x, int y) {
  return p.shown && x >= p.left && x < p.left + p.width && y >= p.top && y < p.top + p.height;
}

std::vector<draw::Rect> tutorial_list_rows(const Fmc& fmc) {
  const auto& o = fmc.core.overlays;
  std::vector<draw::Rect> rows;
  if (!o.tutorial_picker.shown || !o.tutorial_list_open) return rows;
  const draw::Rect box = label_rect(fmc, o.tutorial_picker, o.tutorial_list);
  for (std::size_t i = 0; i < o.tutorial_names.size(); ++i) {
    // Row 0 starts at the box's bottom edge and each row is as high as the box: with a bottom of
    // 100 and a height of 19 the tops are 100, 119, 138.
    const int top = box.bottom() + static_cast<int>(i) * box.height;
    rows.push_back(draw::Rect::from_edges(box.left, top, box.right(), top + box.height));
  }
  return rows;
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
      work.stretch_from(*p.background, platform::draw::Rect{0, 0, p.background->width(), p.background->height()}, r);
    else
      work.fill_rect(r, kPanelPlain);
    for (const OverlayLabel* label : v.labels) paint_label(fmc, work, p, *label);
    // The panel's own rectangle is shown at once; without a picture the drawing stays on the work
    // surface.
    if (s.picture) s.picture->present(work, r);
    // The rows go over the finished panel and are presented separately, since they can reach below
    // its rectangle.
    if (v.panel == &fmc.core.overlays.tutorial_picker && fmc.core.overlays.tutorial_list_open) {
      paint_tutorial_list(fmc, work);
      if (s.picture) s.picture->present(work, rows_rect(tutorial_list_rows(fmc)));
    }
  }
}

void close_panel(Fmc& fmc, OverlayPanel& panel) {
  // A panel already closed must not force the face to be painted again.
  if (!panel.shown) return;
  panel.shown = false;
  // The face is painted afresh at the next redraw, which takes the panel's pixels away.
  fmc.core.screen.face_drawn = false;
}

// Needs the pixel size from finish_panel, and only sets the place and the flag; painting is left
// to the caller. A 320 x 200 panel on a 508 x 768 picture lands at 254 - 160 = 94 and 384 - 100 =
// 284.
void show_panel_centred(Fmc& fmc, OverlayPanel& panel) {
  const auto* picture = fmc.core.screen.picture;
  const int width = picture ? picture->inner_width() : 0, height = picture ? picture->inner_height() : 0;
  panel.left = width / 2 - panel.width / 2;
  panel.top = height / 2 - panel.height / 2;
  panel.shown = true;
}

}  // namespace lunavex
