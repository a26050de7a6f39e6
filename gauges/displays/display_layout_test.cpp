// The displays' layout: every display and every system display page drawn at its own size on
// the main panel and at its zoom window's size, with wide values (five-digit weights,
// four-digit figures, negative temperatures, long idents). No text may leave the picture, meet
// another text or be crossed by a drawn line or arc; each text is taken by the pixels its
// characters cover, found by drawing it alone in its own font.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gauges/displays/display_gauges.h"
#include "gauges/displays/ewd/ewd_display.h"
#include "gauges/displays/pfd/efis_display.h"
#include "gauges/displays/pfd/efis_painter.h"
#include "gauges/displays/pfd/efis_test_support.h"
#include "gauges/displays/sd/sd_display.h"
#include "gauges/module/module.h"
#include "gauges/testing/panel.h"
#include "platform/draw/dc.h"
#include "platform/draw/draw.h"
#include "platform/draw/graphics.h"

namespace pellwick::displays::testing {
namespace {

using namespace std::chrono_literals;
using draw::DrawRecord;

// A box of pixels, both ends included.
struct Box {
  int left, top, right, bottom;
  bool empty() const { return right < left || bottom < top; }
  // Whether `o` comes within `across` pixels side by side and `down` pixels above or below (1:
  // touching, no clear pixel between).
  bool meets(const Box& o, int across, int down) const {
    return left <= o.right + across && o.left <= right + across && top <= o.bottom + down && o.top <= bottom + down;
  }
  Box grown(int across, int down) const { return {left - across, top - down, right + across, bottom + down}; }
  bool holds(double x, double y) const {
    const long px = std::lround(x), py = std::lround(y);
    return px >= left && px <= right && py >= top && py <= bottom;
  }
  Box inside(const Box& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  }
  bool within(const Box& o) const { return left >= o.left && top >= o.top && right <= o.right && bottom <= o.bottom; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

struct Placed {
  std::string text;
  Box ink;      // the pixels its characters cover, as clipped
  bool turned;  // a graphics string turned by its transform: placed by its box only
  int readout;  // the parts of one readout drawn in several texts share a number above 0
  bool scrolls; // drawn in a window of the display (a tape, a drum), under its clip
};

// The characters' pixels of a text drawn alone in its font at its box, one box for each run of
// characters that a space's width or more parts from the next (a graphics string's "---  ---"
// is two runs): a GDI text at its box's corner, a graphics string in its family at its em. A
// graphics string turned by its transform (the ND's rose figures) is taken by its box less the
// layout's padding, as one run.
struct Ink {
  std::vector<Box> runs;
  bool turned = false;
};
Ink ink_of(const DrawRecord& r) {
  draw::Font font = r.font;
  const bool graphics = r.kind == DrawRecord::Kind::String;
  if (graphics) font.height = -static_cast<int>(std::lround(r.font_pixels));
  const std::string& text = graphics ? r.utf8 : r.text;
  draw::Surface probe(1, 1);
  const draw::TextSize size = probe.measure_text(font, text);
  if (size.width <= 0 || size.height <= 0) return {};
  const double pad = graphics ? r.font_pixels / 6 : 0;
  // Turned: the box is not the layout's, or the anchor is not at its top (half a turn).
  const bool upright = std::abs(r.box.width - (size.width + 2 * pad)) <= 3 && std::abs(r.box.height - size.height) <= 3 &&
                       (r.points.empty() || std::abs(r.points[0].y - r.box.top) <= 1.5);
  if (graphics && !upright) {
    const int inset = static_cast<int>(std::ceil(pad));
    return {{Box{r.box.left + inset, r.box.top + inset, r.box.right() - 1 - inset, r.box.bottom() - 1 - inset}}, true};
  }
  const int margin = 4;
  draw::Surface alone(size.width + 2 * margin, size.height + 2 * margin);
  alone.set_font(font);
  alone.set_transparent(true);
  alone.set_fore_colour(draw::rgb(255, 255, 255));
  alone.draw_text(margin, margin, text);
  // Where the text's box starts: a GDI text at its corner, a graphics string's layout box
  // (drawn at its corner plus the padding).
  const int left = graphics ? static_cast<int>(std::lround(r.box.left + pad)) - margin : r.box.left - margin;
  const int top = r.box.top - margin;
  const int gap = std::max(2, static_cast<int>(std::lround(std::abs(font.height) * 0.3)));
  std::vector<Box> runs;
  int blank = gap;
  // A character's smoothed edge counts from a fifth of full strength: a fainter edge column
  // still joins two words when nothing else stands between them.
  for (int x = 0; x < alone.width(); ++x) {
    int y0 = -1, y1 = -1;
    for (int y = 0; y < alone.height(); ++y)
      if (alone.pixel(x, y).r >= 48) y1 = y, y0 = y0 < 0 ? y : y0;
    if (y0 < 0) {
      ++blank;
      continue;
    }
    if (blank >= gap || runs.empty()) runs.push_back(Box{left + x, top + y0, left + x, top + y1});
    Box& b = runs.back();
    b.right = left + x, b.top = std::min(b.top, top + y0), b.bottom = std::max(b.bottom, top + y1);
    blank = 0;
  }
  return {runs, false};
}

// Whether a pen or a fill shows on the display's black: the displays' own "black" and
// "near-black" (a few steps above nothing) draw nothing a pilot sees.
bool seen(draw::Colour c) { return std::max({c.r, c.g, c.b}) > 16; }

// The points a line, a figure's outline or an arc covers, every half pixel.
std::vector<draw::Point> stroke_points(const DrawRecord& r) {
  std::vector<draw::Point> out;
  auto segment = [&](draw::Point a, draw::Point b) {
    const double n = std::max(1.0, std::ceil(2 * std::hypot(b.x - a.x, b.y - a.y)));
    for (int i = 0; i <= n; ++i) out.push_back({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
  };
  switch (r.kind) {
    case DrawRecord::Kind::Line:
      if (r.points.size() >= 2) segment(r.points[0], r.points[1]);
      else segment({double(r.box.left), double(r.box.top)}, {double(r.box.right()), double(r.box.bottom())});
      break;
    case DrawRecord::Kind::Lines:
      for (std::size_t i = 1; i < r.points.size(); ++i) segment(r.points[i - 1], r.points[i]);
      break;
    case DrawRecord::Kind::Polygon:
      // A graphics fill has no outline (a tape's ground, the sky); a figure of the display's
      // own drawing is outlined by its pen, filled or not (a dial's limit mark).
      if (r.filled && r.graphics) break;
      for (std::size_t i = 0; i < r.points.size(); ++i) segment(r.points[i], r.points[(i + 1) % r.points.size()]);
      break;
    case DrawRecord::Kind::Ellipse:
    case DrawRecord::Kind::Arc: {
      // The ellipse in the box, from the radial through the first point counter-clockwise on
      // the screen to the radial through the second (a graphics arc: by its angles).
      const double cx = r.box.left + (r.box.width - 1) / 2.0, cy = r.box.top + (r.box.height - 1) / 2.0;
      const double rx = (r.box.width - 1) / 2.0, ry = (r.box.height - 1) / 2.0;
      double from = 0, sweep = 360;
      if (r.kind == DrawRecord::Kind::Ellipse) {
        // A pen the colour of the display's black draws nothing to be seen (a valve's dark
        // inside).
        if (r.graphics || !seen(r.fore)) break;
      } else if (r.graphics) {
        from = -r.start_angle - r.sweep_angle, sweep = r.sweep_angle;  // to counter-clockwise, y up
        if (sweep < 0) from = -r.start_angle, sweep = -sweep;
      } else if (r.points.size() >= 2) {
        const double a0 = std::atan2(-(r.points[0].y - cy), r.points[0].x - cx) * 180 / M_PI;
        const double a1 = std::atan2(-(r.points[1].y - cy), r.points[1].x - cx) * 180 / M_PI;
        from = a0, sweep = std::fmod(a1 - a0 + 720, 360);
        if (sweep == 0) sweep = 360;
      }
      for (double a = from; a <= from + sweep; a += 0.5)
        out.push_back({cx + rx * std::cos(a * M_PI / 180), cy - ry * std::sin(a * M_PI / 180)});
      break;
    }
    default: break;
  }
  return out;
}

// Side by side, a text needs two clear pixel columns to read apart from another text or a
// mark (one clear column at the displays' own size still reads as one word: "120170KG", or
// as a letter run into a dial's arc); above or below, one clear row, as lines of text stand.
constexpr int kApartAcross = 2, kApartDown = 1;

// A box drawn on the display, by what a pilot sees of it: `visible` from its outer edge, and
// `clear` where a text inside it stands clear of its edge. A box's edge is its pen's outline;
// a box whose pen is the display's black shows only its fill, and its edge is the fill's own
// (a black box, the display's background, shows nothing).
struct Frame {
  std::string name;
  Box visible, clear;
};
std::optional<Frame> frame_of(const DrawRecord& r) {
  if (r.kind != DrawRecord::Kind::Rectangle || r.graphics) return std::nullopt;
  // A pen the colour of the fill draws no outline of its own (a grey bus box).
  const bool filled = r.filled && seen(r.fill), outlined = seen(r.fore) && !(filled && r.fore == r.fill);
  if (!seen(r.fore) && !filled) return std::nullopt;
  const Box outer{r.box.left, r.box.top, r.box.right() - 1, r.box.bottom() - 1};
  const int pen = r.pen_width;
  const Box visible = seen(r.fore) ? outer : outer.grown(-pen, -pen);
  // One clear pixel between a text's characters and the edge: inside the outline, or inside
  // the fill's outermost pixels.
  const Box clear = outlined ? outer.grown(-pen - 1, -pen - 1) : visible.grown(-1, -1);
  std::ostringstream name;
  name << "a box " << outer;
  return Frame{name.str(), visible, clear};
}

// What is wrong with a frame's layout on a picture of `width` x `height`.
std::vector<std::string> layout_faults(const draw::DrawLog& log, int width, int height) {
  std::vector<Placed> texts;
  std::vector<std::pair<std::string, std::vector<draw::Point>>> strokes;
  std::vector<Frame> frames;
  std::vector<std::string> faults;
  const Box picture{0, 0, width - 1, height - 1};
  // A text a later filled figure covers whole is hidden by it (a tape's figure under its
  // window): it is not looked at.
  // A line's part under a later filled box is covered too.
  const auto fills_after = [&](std::size_t i) {
    std::vector<Box> out;
    for (std::size_t j = i + 1; j < log.records.size(); ++j) {
      const DrawRecord& f = log.records[j];
      const bool fill = f.kind == DrawRecord::Kind::Fill || f.kind == DrawRecord::Kind::Clear ||
                        (f.filled && f.kind == DrawRecord::Kind::Rectangle);
      if (fill) out.push_back({f.box.left, f.box.top, f.box.right() - 1, f.box.bottom() - 1});
    }
    return out;
  };
  const auto hidden = [&](std::size_t i, const Box& ink) {
    for (const Box& b : fills_after(i))
      if (b.left <= ink.left && b.top <= ink.top && b.right >= ink.right && b.bottom >= ink.bottom) return true;
    return false;
  };
  int readouts = 0, readout = 0;
  for (std::size_t index = 0; index < log.records.size(); ++index) {
    const DrawRecord& r = log.records[index];
    if (r.kind == DrawRecord::Kind::Readout) {
      readout = r.text.empty() ? 0 : ++readouts;
      continue;
    }
    const Box clip = r.clip ? Box{r.clip->left, r.clip->top, r.clip->right() - 1, r.clip->bottom() - 1} : picture;
    if (r.kind == DrawRecord::Kind::Text || r.kind == DrawRecord::Kind::String) {
      const std::string& text = r.kind == DrawRecord::Kind::String ? r.utf8 : r.text;
      if (text.find_first_not_of(' ') == std::string::npos) continue;
      const Ink ink_runs = ink_of(r);
      for (const Box& ink : ink_runs.runs) {
        const Box shown = ink.inside(clip);
        if (shown.empty() || hidden(index, ink)) continue;  // scrolled out of its window, or covered
        // A text clipped by a window of the display (a tape) may be cut there; by the
        // picture's edge it may not.
        const Box in = ink.inside(picture);
        const bool whole_clip = clip.left <= 0 && clip.top <= 0 && clip.right >= width - 1 && clip.bottom >= height - 1;
        if (whole_clip && (in.left != ink.left || in.right != ink.right || in.top != ink.top || in.bottom != ink.bottom)) {
          std::ostringstream f;
          f << "\"" << text << "\" at " << ink << " leaves the picture";
          faults.push_back(f.str());
        }
        texts.push_back({text, shown, ink_runs.turned, readout, !whole_clip});
      }
      continue;
    }
    if (auto frame = frame_of(r)) {
      // Covered whole by a later fill, it is not seen.
      if (!hidden(index, frame->visible)) frames.push_back(std::move(*frame));
      continue;
    }
    auto points = stroke_points(r);
    if (points.empty()) continue;
    const std::vector<Box> covering = fills_after(index);
    std::erase_if(points, [&](const draw::Point& p) {
      return !clip.holds(p.x, p.y) ||
             std::any_of(covering.begin(), covering.end(), [&](const Box& b) { return b.holds(p.x, p.y); });
    });
    if (!points.empty()) {
      std::ostringstream name;
      const char* what = r.kind == DrawRecord::Kind::Arc       ? "an arc"
                         : r.kind == DrawRecord::Kind::Ellipse ? "a circle"
                         : r.kind == DrawRecord::Kind::Polygon ? "a figure"
                                                               : "a line";
      name << what << " " << r.box.left << "," << r.box.top;
      strokes.emplace_back(name.str(), std::move(points));
    }
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const Placed& a = texts[i];
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const Placed& b = texts[j];
      // Two turned figures are placed by their boxes only, larger than their characters, and
      // are not compared; the parts of one readout (a number in two fonts) stand together.
      if (!a.ink.meets(b.ink, kApartAcross, kApartDown) || (a.turned && b.turned)) continue;
      if (a.readout > 0 && a.readout == b.readout) continue;
      std::ostringstream f;
      f << "\"" << a.text << "\" at " << a.ink << " meets \"" << b.text << "\" at " << b.ink;
      faults.push_back(f.str());
    }
    // A line, an arc or a figure's outline through the characters or too close beside them: a
    // mark run into a label reads as part of it. A turned figure's box is larger than its
    // characters: the rose's ticks beside it are not looked at. The figures of a tape or a
    // drum fill their window and scroll past its scale: only a mark through them counts.
    if (a.turned) continue;
    const Box core{a.ink.left + 1, a.ink.top + 1, a.ink.right - 1, a.ink.bottom - 1};
    const Box near = a.scrolls ? core : a.ink.grown(kApartAcross, kApartDown);
    for (const auto& [name, stroke] : strokes) {
      const auto meets = [&points = stroke](const Box& b) {
        return std::any_of(points.begin(), points.end(), [&](const draw::Point& p) { return b.holds(p.x, p.y); });
      };
      if (!meets(near)) continue;
      std::ostringstream f;
      f << "\"" << a.text << "\" at " << a.ink << (meets(core) ? " crossed by " : " touched by ") << name;
      faults.push_back(f.str());
    }
    // A box: a text inside it (a value in its frame, a figure on its grey) needs one clear
    // pixel from its edge all round, as a framed value reads; a text outside it keeps from
    // its edge as from any mark. A window's figure may only not be cut by one.
    for (const Frame& box : frames) {
      const Box& probe = a.scrolls ? core : a.ink;
      if (!(a.scrolls ? probe.meets(box.visible, 0, 0) : probe.meets(box.visible, kApartAcross, kApartDown))) continue;
      const bool inside = probe.within(box.visible);
      if (inside && probe.within(a.scrolls ? box.clear.grown(1, 1) : box.clear)) continue;
      std::ostringstream f;
      f << "\"" << a.text << "\" at " << a.ink
        << (inside ? " touches the edge of " : probe.meets(box.visible, 0, 0) ? " crossed by the edge of " : " touched by ")
        << box.name;
      faults.push_back(f.str());
    }
  }
  return faults;
}

// The check itself: a text over a line, two texts run together, a text beyond the edge.
TEST(DisplayLayoutCheck, FindsTextsCutRunTogetherOrCrossed) {
  draw::Surface s(40, 20);
  draw::DrawLog log;
  s.attach_log(&log);
  draw::Font font;
  font.face = "Arial";
  font.height = -10;
  s.set_font(font);
  s.set_fore_colour(draw::rgb(255, 255, 255));
  s.draw_text(2, 2, "AB");
  EXPECT_TRUE(layout_faults(log, 40, 20).empty());
  s.draw_text(12, 2, "CD");  // into "AB"
  s.draw_text(30, 8, "EF");  // beyond the right edge
  s.draw_line(0, 16, 40, 16);  // below every text
  s.draw_line(5, 0, 5, 20);    // through "AB"
  const auto faults = layout_faults(log, 40, 20);
  s.attach_log(nullptr);
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_NE(all.find("\"AB\" at"), std::string::npos) << all;
  EXPECT_NE(all.find("meets \"CD\""), std::string::npos) << all;
  EXPECT_NE(all.find("\"EF\" at (3"), std::string::npos) << all;
  EXPECT_NE(all.find("leaves the picture"), std::string::npos) << all;
  EXPECT_NE(all.find("crossed by a line 5,0"), std::string::npos) << all;
  EXPECT_EQ(all.find("crossed by a line 0,16"), std::string::npos) << all;
}

// The rules of closeness, each on a small picture holding "AB" and one thing more placed by
// the pixels of its characters: two clear columns side by side, one clear row above or below,
// for texts and marks alike (a filled figure's outline is a mark); a readout's parts and a
// window's scrolling figures are the two exceptions.
TEST(DisplayLayoutCheck, KeepsTextsApartFromTextsAndMarks) {
  draw::Font font;
  font.face = "Arial";
  font.height = -10;
  // A text's ink relative to where it is drawn.
  const auto ink_at = [&](const char* text, int x, int y) {
    draw::Surface s(60, 40);
    draw::DrawLog log;
    s.attach_log(&log);
    s.set_font(font);
    s.draw_text(x, y, text);
    return ink_of(log.records.at(0)).runs.at(0);
  };
  const Box ab = ink_at("AB", 10, 10);
  const Box cd0 = ink_at("CD", 0, 0);
  struct Case {
    const char* what;
    std::function<void(draw::Surface&)> add;
    bool fault;
    bool under = false;  // drawn before "AB": a box the text stands on
  };
  const auto text_with_ink_at = [&](int left, int top) {
    return [=, &font](draw::Surface& s) {
      s.set_font(font);
      s.draw_text(left - cd0.left, top - cd0.top, "CD");
    };
  };
  const auto line = [](double x1, double y1, double x2, double y2) {
    return [=](draw::Surface& s) { s.draw_line(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2)); };
  };
  const draw::Colour white = draw::rgb(255, 255, 255), black = draw::rgb(0, 0, 0), grey = draw::rgb(96, 96, 96);
  // A rectangle by its pixel edges (both included), its pen in `pen`, grey inside when filled.
  const auto boxed = [grey](int left, int top, int right, int bottom, draw::Colour pen, bool filled = false) {
    return [=](draw::Surface& s) {
      s.set_fore_colour(pen);
      s.set_fill_colour(grey);
      s.draw_rectangle(draw::Rect::from_edges(left, top, right + 1, bottom + 1), filled);
      s.set_fore_colour(draw::rgb(255, 255, 255));
    };
  };
  const auto around = [&](int out, draw::Colour pen, bool filled) {
    return boxed(ab.left - out, ab.top - out, ab.right + out, ab.bottom + out, pen, filled);
  };
  const Case cases[] = {
      {"a text one clear column beside", text_with_ink_at(ab.right + 2, ab.top), true},
      {"a text two clear columns beside", text_with_ink_at(ab.right + 3, ab.top), false},
      {"a text touching below", text_with_ink_at(ab.left, ab.bottom + 1), true},
      {"a text one clear row below", text_with_ink_at(ab.left, ab.bottom + 2), false},
      {"a line one clear column beside", line(ab.right + 2, ab.top, ab.right + 2, ab.bottom), true},
      {"a line two clear columns beside", line(ab.right + 3, ab.top, ab.right + 3, ab.bottom), false},
      {"a line touching the top", line(ab.left - 5, ab.top - 1, ab.right + 5, ab.top - 1), true},
      {"a line one clear row above", line(ab.left - 5, ab.top - 2, ab.right + 5, ab.top - 2), false},
      {"a filled figure beside",
       [&](draw::Surface& s) {
         const draw::PixelPoint p[] = {{ab.right + 2, ab.top}, {ab.right + 6, ab.top}, {ab.right + 6, ab.bottom}};
         s.draw_polygon(p, true);
       },
       true},
      // Boxes around "AB" by the clear pixels between its characters and the box's edge
      // (`around`: the box's pixel edges from the characters' outermost pixels).
      {"a box's side one clear column beside", boxed(ab.right + 2, ab.top - 3, ab.right + 8, ab.bottom + 3, white), true},
      {"a box's side two clear columns beside", boxed(ab.right + 3, ab.top - 3, ab.right + 8, ab.bottom + 3, white), false},
      {"a box's top touching the text's foot", boxed(ab.left - 3, ab.bottom + 1, ab.right + 3, ab.bottom + 5, white), true},
      {"a box's edge through the text", boxed(ab.left + 3, ab.top - 3, ab.right + 8, ab.bottom + 3, white), true},
      {"a frame around it one clear pixel in", around(2, white, false), false},
      {"a frame around it touching its side", around(1, white, false), true},
      {"a grey box under it one clear pixel in", around(2, black, true), false, true},
      {"a grey box under it ending at its characters", around(1, black, true), true, true},
      {"a framed grey box under it one clear pixel in", around(2, white, true), false, true},
      {"a framed grey box under it touching the frame", around(1, white, true), true, true},
      {"a grey box in its own grey under it one clear pixel in", around(1, grey, true), false, true},
      {"a grey box in its own grey under it ending at its characters", around(0, grey, true), true, true},
      {"a black box around it at its characters (not seen)", around(0, black, false), false},
      {"a valve circle one clear column beside",
       [&](draw::Surface& s) { s.draw_ellipse(draw::Rect::from_edges(ab.right + 2, ab.top, ab.right + 9, ab.top + 7), false); },
       true},
      {"a valve circle two clear columns beside",
       [&](draw::Surface& s) { s.draw_ellipse(draw::Rect::from_edges(ab.right + 3, ab.top, ab.right + 10, ab.top + 7), false); },
       false},
  };
  for (const Case& c : cases) {
    draw::Surface s(60, 40);
    draw::DrawLog log;
    s.attach_log(&log);
    if (c.under) c.add(s);
    s.set_fore_colour(draw::rgb(255, 255, 255));
    s.set_font(font);
    s.draw_text(10, 10, "AB");
    if (!c.under) c.add(s);
    const auto faults = layout_faults(log, 60, 40);
    EXPECT_EQ(!faults.empty(), c.fault) << c.what << (faults.empty() ? "" : ": " + faults.front());
  }

  // A readout in two fonts is one text; a tape's figure in its window may meet its scale's
  // marks, but not be crossed by one.
  // `mark` is where a line down the picture stands, from the first figure's left pixel.
  const auto graphics_faults = [](bool as_readout, bool clipped, int mark) {
    draw::Surface s(80, 40);
    draw::DrawLog log;
    s.attach_log(&log);
    draw::Graphics g(s);
    const draw::GraphicsFont big("Arial", 9), small("Arial", 6);
    const draw::SolidBrush white{0xFFFFFFFFu};
    const draw::GraphicsPen pen(0xFFFFFFFFu, 1);
    if (clipped) {
      draw::GraphicsPath window;
      window.add_rectangle(2, 2, 70, 30);
      g.set_clip(window);
    }
    if (as_readout) g.begin_readout("altitude");
    g.draw_string("35", big, draw::Point{10, 10}, draw::StringFormat{}, white);
    const double width = text_width(g, "35", &big);
    g.draw_string("00", small, draw::Point{10 + width - 2, 12}, draw::StringFormat{}, white);
    if (as_readout) g.end_readout();
    const auto strings = log.of_kind(DrawRecord::Kind::String);
    const double x = ink_of(strings.at(0)).runs.at(0).left + mark;
    g.draw_line(pen, x, 5, x, 30);
    return layout_faults(log, 80, 40);
  };
  EXPECT_FALSE(graphics_faults(false, false, 50).empty()) << "two fonts touching, not declared one readout";
  EXPECT_TRUE(graphics_faults(true, false, 50).empty()) << "one readout";
  EXPECT_FALSE(graphics_faults(true, false, -2).empty()) << "a mark one clear column beside a text outside a window";
  EXPECT_TRUE(graphics_faults(true, true, -2).empty()) << "the same mark beside a window's figure";
  EXPECT_FALSE(graphics_faults(true, true, 3).empty()) << "a mark through a window's figure";
}

constexpr std::int32_t kAvionics = 0x2E4, kDisplayPower = 0x2F3;

// The cockpit powered, in flight high up with wide values everywhere a display shows a number.
class DisplayLayout : public ::testing::Test {
 protected:
  DisplayLayout() {
    panel.switch_panel_lights(true);
    Module& m = panel.module();
    m.state.PFDLights = m.state.NDLights = m.state.EWDLights = m.state.SDLights = 90;
    for (const auto& [id, value] : std::initializer_list<std::pair<std::int32_t, double>>{
             {kAvionics, 1}, {kDisplayPower, 1}, {0x3C, 0}, {0x266, 35000 / kFeetPerMetre},
             {0x4A, 35000}, {0x3D, 288}, {0x41, -6000 * 0.3048 / 60 * 256},
             // The engines: N1, N2, EGT, fuel flow, oil.
             {0x270, 101.5}, {0x283, 101.5}, {0x271, 104.9}, {0x284, 104.9}, {0x237, 1088}, {0x241, 1088},
             {0x27E, 9999}, {0x291, 9999}, {0x231, 771}, {0x23B, 771}, {0x232, 16000}, {0x23C, 16000},
             {0x282, 9.9}, {0x295, 9.9},
             // The tanks full, the temperatures low.
             {0x130, 6000}, {0x12F, 6000}, {0x131, 9999}, {0x155, -56}, {0x15E, -44.0 / 256}, {0x320, -56},
             {0x6, 23}, {0x7, 59}})
      panel.pin(id, value);
    panel.advance(330ms);
  }
  Module& m() { return panel.module(); }

  // One frame of a display object drawn into a log at its element, and its faults.
  template <class Draw>
  std::vector<std::string> faults_of(std::string_view gauge, Draw&& draw_frame, const std::string& picture = {}) {
    platform::fsapi::ElementHeader* element = child_element(gauge);
    draw::Dc& dc = dc_of(element);
    draw::DrawLog log;
    dc.surface().attach_log(&log);
    draw_frame(element, dc);
    dc.surface().attach_log(nullptr);
    EXPECT_GE(log.of_kind(DrawRecord::Kind::Text).size() + log.of_kind(DrawRecord::Kind::String).size(), 3u)
        << gauge << " drew its texts";
    // LAYOUT_PNG=<folder> keeps each picture checked.
    if (const char* keep = std::getenv("LAYOUT_PNG"))
      dc.surface().write_png(std::string(keep) + "/" + (picture.empty() ? std::string(gauge) : picture) + ".png");
    return layout_faults(log, dc.surface().width(), dc.surface().height());
  }

  // Each fault fails the test.
  static void report(const std::string& what, const std::vector<std::string>& faults) {
    for (const std::string& f : faults) ADD_FAILURE() << what << ": " << f;
  }

  // Each display at both sizes: the main panel's gauge, then its zoom window's.
  template <class Each>
  void at_both_sizes(Each&& each) {
    each(false);
    for (const std::int32_t window : {50, 51, 52, 53}) panel.sim().panels()->open_window(window);
    panel.advance(330ms);
    each(true);
  }

  pellwick::testing::Panel panel;
};

TEST_F(DisplayLayout, EngineAndWarningDisplay) {
  at_both_sizes([&](bool zoom) {
    EwdDisplay& ewd = zoom ? *m().displays.ewdz : *m().displays.ewd;
    report(zoom ? "EWDZ" : "EWD", faults_of(zoom ? "EWDZ" : "EWD", [&](platform::fsapi::ElementHeader* e, draw::Dc&) {
             ewd.set_brightness(90);
             ewd.canvas_draw_frame(e);
           }));
  });
}

// The engine display again where the needles rest elsewhere than the wide values put them: the
// engines stopped on a cold morning (0 %, the air's 14 degrees) and at idle.
TEST_F(DisplayLayout, EngineAndWarningDisplayWithTheEnginesStoppedAndAtIdle) {
  constexpr double kRankinePerCelsius = 1.8, kZeroCelsius = 491.67;
  const struct {
    const char* what;
    double n1, n2, egt_c, flow_pph;
  } cases[] = {{"stopped", 0, 0, 14, 0}, {"idle", 19.5, 58.2, 405, 620}};
  at_both_sizes([&](bool zoom) {
    EwdDisplay& ewd = zoom ? *m().displays.ewdz : *m().displays.ewd;
    for (const auto& c : cases) {
      for (const std::int32_t n1 : {0x270, 0x283}) panel.pin(n1, c.n1);
      for (const std::int32_t n2 : {0x271, 0x284}) panel.pin(n2, c.n2);
      for (const std::int32_t egt : {0x237, 0x241}) panel.pin(egt, c.egt_c * kRankinePerCelsius + kZeroCelsius);
      for (const std::int32_t flow : {0x27E, 0x291}) panel.pin(flow, c.flow_pph);
      panel.pin(0x155, 14);
      panel.advance(110ms);
      const std::string name = std::string(zoom ? "EWDZ " : "EWD ") + c.what;
      report(name, faults_of(zoom ? "EWDZ" : "EWD", [&](platform::fsapi::ElementHeader* e, draw::Dc&) {
               ewd.set_brightness(90);
               ewd.canvas_draw_frame(e);
             }, std::string(zoom ? "EWDZ_" : "EWD_") + c.what));
    }
  });
}

TEST_F(DisplayLayout, EverySystemDisplayPage) {
  at_both_sizes([&](bool zoom) {
    SdDisplay& sd = zoom ? *m().displays.sdz : *m().displays.sd;
    for (std::uint32_t page = 0; page <= kSdLastPage; ++page) {
      report(std::string(zoom ? "SDZ" : "SD") + " page " + std::to_string(page),
             faults_of(zoom ? "SDZ" : "SD", [&](platform::fsapi::ElementHeader* e, draw::Dc&) {
               sd.page = page;
               sd.set_brightness(90);
               sd.canvas_draw_frame(e);
             }, std::string(zoom ? "SDZ" : "SD") + "_page" + std::to_string(page)));
    }
  });
}

// The pages again where a value or a state draws wider than the cockpit above shows it: the
// pitch trim at its ends (the trim's full travel, "20.0°DN" the widest figure), the spoilers'
// numbers without hydraulic pressure, and the pumps' "LO" in their boxes. Each case keeps what
// the ones before it set: the zoom size sees the trim without hydraulic pressure.
TEST_F(DisplayLayout, SystemDisplayPagesAtTheirWidestValues) {
  constexpr double kTrimEnd = 16383 / 46945.5587;  // 0x30F at the trim's full travel
  struct Case {
    const char* what;
    SdPage page;
    std::function<void()> set;
  };
  StateStore& s = m().state;
  const Case cases[] = {
      {"pitch trim full down", SdPage::Fctl, [&] { panel.pin(0x30F, -kTrimEnd); }},
      {"pitch trim full up", SdPage::Fctl, [&] { panel.pin(0x30F, kTrimEnd); }},
      {"flight controls without hydraulic pressure", SdPage::Fctl,
       [&] { s.hydr_press_green = s.hydr_press_blue = s.hydr_press_yellow = 0; }},
      {"fuel pumps on over empty tanks", SdPage::Fuel,
       [&] {
         for (const std::int32_t tank : {0x12F, 0x130, 0x131}) panel.pin(tank, 0);
         s.fuel_left_tank_1 = s.fuel_left_tank_2 = s.fuel_ctr_tank_1 = s.fuel_ctr_tank_2 = s.fuel_right_tank_1 =
             s.fuel_right_tank_2 = true;
       }},
      {"engine pumps on with the engines stopped", SdPage::Hyd,
       [&] {
         panel.pin(0x270, 0);
         panel.pin(0x283, 0);
         s.hydr_pump_green = s.hydr_pump_yellow = true;
       }},
  };
  at_both_sizes([&](bool zoom) {
    SdDisplay& sd = zoom ? *m().displays.sdz : *m().displays.sd;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      c.set();
      report(std::string(zoom ? "SDZ " : "SD ") + c.what, faults_of(zoom ? "SDZ" : "SD", [&](platform::fsapi::ElementHeader* e, draw::Dc&) {
               sd.page = static_cast<std::uint32_t>(c.page);
               sd.set_brightness(90);
               sd.canvas_draw_frame(e);
             }, std::string(zoom ? "SDZ" : "SD") + "_widest" + std::to_string(i)));
    }
  });
}

TEST_F(DisplayLayout, PrimaryFlightDisplay) {
  at_both_sizes([&](bool zoom) {
    EfisDisplay& pfd = zoom ? *m().displays.pfdz : *m().displays.pfd;
    report(zoom ? "PFDZ" : "PFD", faults_of(zoom ? "PFDZ" : "PFD", [&](platform::fsapi::ElementHeader*, draw::Dc& dc) {
             pfd.off = false;
             pfd.brightness = 90;
             pfd.pfd_render(&dc);
           }));
  });
}

TEST_F(DisplayLayout, NavigationDisplayInEachMode) {
  at_both_sizes([&](bool zoom) {
    NdDisplay& nd = zoom ? *m().displays.ndz : *m().displays.nd;
    for (const std::int32_t mode : {0, 1, 2, 3}) {
      m().state.nd_DisplayMode = mode;
      report(std::string(zoom ? "NDZ" : "ND") + " mode " + std::to_string(mode),
             faults_of(zoom ? "NDZ" : "ND", [&](platform::fsapi::ElementHeader*, draw::Dc& dc) {
               nd.off = false;
               nd.brightness = 90;
               nd.nd_render(&dc);
             }, std::string(zoom ? "NDZ" : "ND") + "_mode" + std::to_string(mode)));
    }
  });
}

}  // namespace
}  // namespace pellwick::displays::testing
