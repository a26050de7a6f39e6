// The panels' artwork, drawn from the module's artwork table.
#include "tools/panelart/panel_art.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gauges/panels/art_pack.h"
#include "gauges/panels/artwork_overhead.h"

namespace panelart {

namespace draw = platform::draw;
namespace art = pellwick::artwork;

namespace {

constexpr draw::Colour colour(art::Rgb c) { return draw::rgb(c.r, c.g, c.b); }

constexpr draw::Colour kPlate = colour(art::kPlate);  // title plates and recessed strips
constexpr draw::Colour kEdge = draw::rgb(78, 88, 98);        // a panel's edge
constexpr draw::Colour kGlareshield = draw::rgb(48, 52, 58);  // the main panel's top
constexpr draw::Colour kScrew = draw::rgb(150, 158, 166);
// The smallest legend drawn, in pixels: the names' type, whose capitals stand a little over 6
// pixels tall; below it they are no longer read, and a legend that does not fit at it is refused.
constexpr int kSmallestLegend = art::kNameHeight;

draw::Surface draw_image_of(const art::ImageSpec& image);

// The gauge that owns an image, or null.
const art::GaugeArt* owner(const art::ImageSpec& image) {
  for (const art::GaugeArt& g : art::gauges())
    for (const art::ImageSpec& i : g.images)
      if (i.id == image.id) return &g;
  return nullptr;
}

}  // namespace

std::vector<DrawnLegend>& drawn_legends() {
  static std::vector<DrawnLegend> drawn;
  return drawn;
}

std::string_view area_legend(art::Action a) {
  using A = art::Action;
  switch (a) {
    case A::MpbkOverheadOpen: return "OVHD";
    case A::MpbkPedestalOpen: return "PEDESTAL";
    case A::MpbkEcamToggle: return "ECAM CTL";
    case A::MpbkWindow24Toggle: return "ECAM 2";
    case A::Window25Toggle: return "PUSH";
    case A::OhbkClose:
    case A::CpbkClose:
    case A::ApbkClose: return "X";
    case A::CpbkAftPedestal: return "AFT PEDESTAL";
    // The centre pedestal's square that sets a byte for the simulator's own use.
    case A::CpbkOffset0888: return "AUX";
    case A::ApbkCentrePedestal: return "CENTRE PEDESTAL";
    case A::EcamClose: return "CLOSE";
    // The pedestal.
    case A::TogaButton: return "TO/GA";
    default: return "";
  }
}

namespace {

draw::Font legend_font(int height) {
  draw::Font f;
  f.face = "Arial";
  f.height = -std::max(kSmallestLegend, height);
  f.weight = 700;
  return f;
}

void draw_legend(draw::Surface& s, double cx, double cy, double width, int size, std::string_view legend,
                 draw::Colour c);

// Text centred on (cx, cy), recorded with the pixels it is drawn over (drawn_legends).
void draw_text(draw::Surface& s, double cx, double cy, const draw::Font& font, std::string_view text,
               draw::Colour c) {
  const draw::TextSize cell = s.measure_text(font, text);
  // The characters lie within their advance and within a line's height of their middle.
  const int left = std::max(0, static_cast<int>(std::floor(cx - cell.width / 2.0)) - 2);
  const int right = std::min(s.width(), static_cast<int>(std::ceil(cx + cell.width / 2.0)) + 2);
  const int top = std::max(0, static_cast<int>(std::floor(cy - cell.height)));
  const int bottom = std::min(s.height(), static_cast<int>(std::ceil(cy + cell.height)));
  DrawnLegend drawn{std::string(text), -font.height, font, cx, cy, c,
                    platform::Rect::from_edges(left, top, std::max(left, right), std::max(top, bottom)), {}};
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) drawn.beneath.push_back(s.pixel(x, y));
  drawn_legends().push_back(std::move(drawn));
  s.draw_text_centred(cx, cy, font, text, c);
}

// A title plate at (x, y): the plate, its lamp at the plate's left end and the legend after it.
void draw_plate(draw::Surface& s, const art::Plate& p, int x, int y, std::string_view legend, bool lit) {
  s.fill_round_rect(x, y, p.width, p.height, 2, kPlate);
  const double lamp_x = x + (p.lamp_x - p.x), lamp_y = y + (p.lamp_y - p.y);
  s.fill_circle(lamp_x, lamp_y, art::kLampRadius, colour(lit ? art::kLampLit : art::kLampOff));
  if (legend.empty()) return;
  const double left = lamp_x + art::kLampRadius + 2;
  const double right = x + p.width - 2;
  draw_legend(s, (left + right) / 2, lamp_y, right - left, p.height - 4, legend,
              colour(lit ? art::kLegendLit : art::kLegendWhite));
}

// A button's legend in its strip: on one line when it fits, else on two split at its space.
void draw_button_legend(draw::Surface& s, double cx, double cy, double width, int height, std::string_view legend,
                        draw::Colour c) {
  const auto space = legend.find(' ');
  if (space == std::string_view::npos || s.measure_text(legend_font(kSmallestLegend), legend).width <= width)
    return draw_legend(s, cx, cy, width, height, legend, c);
  // Two lines of half the strip and its margin each, touching in the middle.
  const int line = (height + 2) / 2;
  draw_legend(s, cx, cy - line / 2.0, width, line, legend.substr(0, space), c);
  draw_legend(s, cx, cy + line / 2.0, width, line, legend.substr(space + 1), c);
}

// A glareshield button on the face: its legend printed in the upper strip, where its lit copy
// lands, and the dark slot of its light below when the gauge has a light there.
void draw_button(draw::Surface& s, const art::GaugeArt& gauge, int x, int y, int width, int height,
                 std::string_view legend) {
  using B = art::ButtonLayout;
  s.fill_round_rect(x + 0.5, y + 0.5, width - 1, height - 1, 3, colour(art::kButtonFace));
  s.stroke_round_rect(x + 1, y + 1, width - 2, height - 2, 3, 1, kScrew);
  const double strip = width - 2;
  draw_button_legend(s, x + 1 + strip / 2, y + 1 + B::legend_height / 2.0, strip - 2, B::legend_height - 2, legend,
                     colour(art::kLegendWhite));
  for (const art::ElementSpec& e : gauge.chain)
    if (e.x == x + B::bar_x(width) && e.y == y + B::bar_y)
      s.fill_rect({e.x, e.y, B::bar_width, B::bar_height}, colour(art::kLegendDark));
}

void draw_dials(draw::Surface& s, const art::GaugeArt& gauge);
void paint_knob(draw::Surface& s, double x, double y, const art::ImageSpec& image);

// A panel face: grey with its edge, screws, the window strips it carries and its title plate;
// `lit` draws the same face floodlit.
draw::Surface draw_face(const art::GaugeArt* gauge, const art::ImageSpec& image, bool lit) {
  const int w = image.width, h = image.height;
  draw::Surface s(w, h, colour(art::kPanelGrey));
  if (gauge != nullptr && gauge->gauge == "MPBK") s.fill_rect({0, 0, w, 53}, kGlareshield);
  s.stroke_round_rect(1, 1, w - 2, h - 2, 4, 2, kEdge);
  if (w >= 60 && h >= 40)
    for (auto [x, y] : {std::pair{6.0, h - 6.0}, {w - 6.0, h - 6.0}, {w - 6.0, 6.0}})
      s.fill_circle(x, y, 2, kScrew);
  if (gauge != nullptr) {
    for (const art::PlacedArea& p : art::placed_areas(*gauge)) {
      const art::AreaSpec& a = *p.area;
      const int x = p.x, y = p.y;
      if (const std::string_view button = art::button_legend(a.action); !button.empty()) {
        draw_button(s, *gauge, x, y, a.width, a.height, button);
        continue;
      }
      // A knob's parts lie under the knob's own picture.
      if (p.in_group) continue;
      s.fill_round_rect(x + 2, y + 2, std::max(1, a.width - 4), std::max(1, a.height - 4), 3, kPlate);
      const std::string_view legend = area_legend(a.action);
      draw_legend(s, x + a.width / 2.0, y + a.height / 2.0, a.width - 6, std::min(14, a.height - 6), legend,
                  colour(lit ? art::kLegendLit : art::kLegendWhite));
    }
    draw_dials(s, *gauge);
    // The names and position marks printed beside the controls, and the knobs that never turn.
    for (const art::FaceLabel& l : gauge->labels) {
      if (l.kind == art::FaceLabel::Kind::Knob) {
        art::ImageSpec knob{0, l.width, l.height, art::Look::Knob};
        knob.lit = lit;
        paint_knob(s, l.x, l.y, knob);
        continue;
      }
      draw_legend(s, l.x + l.width / 2.0, l.y + l.height / 2.0, l.width, l.height, l.text,
                  colour(lit ? art::kLegendLit : art::kLegendWhite));
    }
    // The readouts' windows, dark behind their characters, and the annunciators unlit: each
    // a dark lamp whose legend reads in grey until its lit picture covers it.
    for (const art::ElementSpec& e : gauge->chain) {
      if (e.readout()) s.fill_rect({e.x, e.y, e.width, e.height}, colour(art::kWindowDark));
      const auto lamp = std::find_if(gauge->images.begin(), gauge->images.end(),
                                      [&e](const art::ImageSpec& i) { return i.id == e.image && e.image != 0; });
      if (lamp == gauge->images.end() || lamp->look != art::Look::Annunciator) continue;
      s.fill_rect({e.x, e.y, lamp->width, lamp->height}, colour(art::kButtonFace));
      draw_legend(s, e.x + lamp->width / 2.0, e.y + lamp->height / 2.0, lamp->width - 4, lamp->height - 4,
                  lamp->legend, colour(art::kLegendUnlit));
    }
  }
  const art::Plate p = gauge != nullptr ? art::title_plate(*gauge) : art::title_plate(w, h);
  draw_plate(s, p, p.x, p.y, image.legend, lit);
  return s;
}

// A legend in the largest font up to `size` that fits `width`. One that does not fit even at
// the smallest legible size is refused: a picture never silently leaves out what it names.
void draw_legend(draw::Surface& s, double cx, double cy, double width, int size, std::string_view legend,
                 draw::Colour c) {
  if (legend.empty()) return;
  for (int at = size; at >= kSmallestLegend; --at) {
    const draw::Font font = legend_font(at);
    if (s.measure_text(font, legend).width > width) continue;
    draw_text(s, cx, cy, font, legend, c);
    return;
  }
  throw LegendError("the legend \"" + std::string(legend) + "\" does not fit its box of " +
                    std::to_string(static_cast<int>(width)) + " x " + std::to_string(size) + " pixels");
}

// A pushbutton light: the upper legend amber while bit 1 of its index is set, the lower one in
// its colour while bit 0 is; unlit legends stay dark on the button's face.
draw::Surface draw_pushbutton(const art::ImageSpec& image) {
  const int w = image.width, h = image.height;
  draw::Surface s(w, h, colour(art::kPanelGrey));
  s.fill_round_rect(0.5, 0.5, w - 1, h - 1, 3, colour(art::kButtonFace));
  s.stroke_round_rect(1, 1, w - 2, h - 2, 3, 1, kScrew);
  const bool upper = (image.index & 2) != 0, lower = (image.index & 1) != 0;
  const art::LegendBoxes boxes = art::pushbutton_legend_boxes(0, 0, w, h);
  const art::Box& u = boxes.upper;
  if (image.legend.empty() && !image.caption.empty())
    draw_legend(s, u.x + u.width / 2.0, u.y + u.height / 2.0, u.width, u.height, image.caption,
                colour(art::kLegendWhite));
  else
    draw_legend(s, u.x + u.width / 2.0, u.y + u.height / 2.0, u.width, u.height, image.legend,
                colour(upper ? art::kAmber : art::kLegendDark));
  if (!image.lower.empty()) {
    const art::Box& l = boxes.lower;
    const draw::Colour c = colour(lower ? image.colour : art::kLegendDark);
    s.stroke_round_rect(l.x, l.y, l.width - 1, l.height - 1, 2, 1, c);
    draw_legend(s, l.x + l.width / 2.0, l.y + l.height / 2.0, l.width - 4, l.height - 3, image.lower, c);
  }
  return s;
}

// The pointer's angle of a knob's or switch's position, degrees clockwise from straight up:
// the set's own angle, or the positions spread evenly over at most 270 degrees, 60 apart
// where they fit.
double position_angle(const art::ImageSpec& image) {
  return art::position_angle(image.index, image.count, image.angles);
}

// A knob's face with its pointer, on `s` with its top-left corner at (x, y).
void paint_knob(draw::Surface& s, double x, double y, const art::ImageSpec& image) {
  const int d = image.width;
  const double c = d / 2.0, r = d / 2.0 - 1;
  s.fill_circle_gradient(x + c, y + c, r, draw::rgb(92, 98, 106), colour(art::kButtonFace));
  s.stroke_circle(x + c, y + c, r, 1, kScrew);
  const double a = position_angle(image) * M_PI / 180;
  const double dx = std::sin(a), dy = -std::cos(a);
  // A bar from the centre to near the rim, a little narrower at its tip.
  const double half = std::max(2.0, d / 12.0), tip = r * 0.85;
  const double cx = x + c, cy = y + c, tx = cx + dx * tip, ty = cy + dy * tip;
  s.fill_polygon({{cx - dy * half, cy + dx * half},
                  {tx - dy * half * 0.7, ty + dx * half * 0.7},
                  {tx + dy * half * 0.7, ty - dx * half * 0.7},
                  {cx + dy * half, cy - dx * half}},
                 colour(image.lit ? art::kLegendLit : art::kLegendWhite));
}

draw::Surface draw_knob(const art::ImageSpec& image) {
  draw::Surface s(image.width, image.height, colour(art::kPanelGrey));
  paint_knob(s, 0, 0, image);
  return s;
}

draw::Surface draw_switch(const art::ImageSpec& image) {
  const int w = image.width, h = image.height;
  draw::Surface s(w, h, colour(art::kPanelGrey));
  const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 3.0;
  s.fill_circle(cx, cy, r, colour(art::kButtonFace));
  // The lever's tip from the top down by the image's place in its set (from the bottom up in a
  // rising set).
  const int down = image.rising ? image.count - 1 - image.index : image.index;
  const double tip = image.count <= 1 ? cy : h * 0.15 + h * 0.7 * down / (image.count - 1);
  const double half = std::max(1.0, w / 8.0);
  const draw::Colour lever = image.lit ? colour(art::kLegendLit) : draw::rgb(200, 204, 210);
  s.fill_polygon({{cx - half, cy}, {cx + half, cy}, {cx + half, tip}, {cx - half, tip}}, lever);
  s.fill_circle(cx, tip, half * 1.4, lever);
  return s;
}

// The pedestal: a lever's handle seen from above, its grip across the top; image 1 has the
// reverse latch raised in amber below the grip.
draw::Surface draw_lever(const art::ImageSpec& image) {
  const int w = image.width, h = image.height;
  draw::Surface s(w, h, colour(art::kPlate));
  s.fill_rect({w / 2 - 4, 0, 8, h}, colour(art::kButtonFace));
  s.fill_round_rect(1, 1, w - 2, h / 2.0, 4, draw::rgb(200, 204, 210));
  s.fill_rect({4, h / 4, w - 8, 2}, colour(art::kLegendWhite));
  if (image.index == 1) s.fill_round_rect(w / 2.0 - 10, h / 2.0 + 3, 20, h / 2.0 - 5, 2, colour(art::kAmber));
  return s;
}

// The overhead panels: a button under a guard. The button carries its printed legend and its
// lower legend, lit while bit 1 of the index is set; the guard is a hatched red cover over it,
// or lifted to a strip along its top while bit 0 is set.
draw::Surface draw_guarded(const art::ImageSpec& image) {
  const int w = image.width, h = image.height;
  art::ImageSpec button = image;
  button.index = (image.index & 2) != 0 ? 1 : 0;
  button.legend = {};
  draw::Surface s = draw_pushbutton(button);
  if (image.lower.empty())
    draw_legend(s, w / 2.0, h * 0.5, w - 6, h * 35 / 100, image.legend, colour(art::kLegendWhite));
  constexpr draw::Colour kGuard = draw::rgb(178, 34, 34);
  if ((image.index & 1) != 0) {
    s.fill_rect({0, 0, w, std::max(2, h / 6)}, kGuard);
    return s;
  }
  s.stroke_round_rect(1, 1, w - 2, h - 2, 3, 2, kGuard);
  for (double x = -h; x < w; x += 8) s.fill_polygon({{x, 1.0 * h}, {x + 1.5, 1.0 * h}, {x + h + 1.5, 0}, {x + h, 0}}, kGuard);
  return s;
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put_word(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// ---- The glareshield and main-panel instruments: dials, needles, the pictures the simulator
// moves and the lamps.

constexpr draw::Colour kDialFace = draw::rgb(16, 18, 20);
constexpr draw::Colour kScale = draw::rgb(235, 235, 235);

// The point at `angle` degrees clockwise from the top, `r` from (cx, cy).
draw::Point on_dial(double cx, double cy, double r, double angle) {
  const double a = angle * M_PI / 180;
  return {cx + r * std::sin(a), cy - r * std::cos(a)};
}

// The angle a dial's needle stands at for `value`, as the simulator interpolates its table.
double dial_angle(const art::Dial& dial, double value) {
  const auto& t = dial.table;
  if (t.empty()) return 0;
  if (value <= t.front().value) return t.front().angle;
  for (std::size_t i = 1; i < t.size(); ++i)
    if (value <= t[i].value)
      return t[i - 1].angle + (t[i].angle - t[i - 1].angle) * (value - t[i - 1].value) / (t[i].value - t[i - 1].value);
  return t.back().angle;
}

void draw_mark(draw::Surface& s, double cx, double cy, double outer, double inner, double angle, double width) {
  const double a = angle * M_PI / 180, nx = std::cos(a) * width / 2, ny = std::sin(a) * width / 2;
  const draw::Point p = on_dial(cx, cy, outer, angle), q = on_dial(cx, cy, inner, angle);
  s.fill_polygon({{p.x - nx, p.y - ny}, {p.x + nx, p.y + ny}, {q.x + nx, q.y + ny}, {q.x - nx, q.y - ny}}, kScale);
}

// Every needle's dial on the face, its marks and labels where the needle's table puts them.
void draw_dials(draw::Surface& s, const art::GaugeArt& gauge) {
  const art::Dial* drawn = nullptr;
  for (const art::ElementSpec& e : gauge.chain) {
    if (e.dial == nullptr || e.dial == drawn) continue;
    drawn = e.dial;
    const art::Dial& d = *e.dial;
    const double r = d.radius;
    s.fill_circle(e.x, e.y, r + 3, kDialFace);
    s.stroke_circle(e.x, e.y, r + 3, 1.5, kScrew);
    const double first = d.table.front().value, last = d.table.back().value;
    if (d.tick_step > 0) {
      for (double v = first; v < last; v += d.tick_step) draw_mark(s, e.x, e.y, r, r - 4, dial_angle(d, v), 1);
    } else {
      for (const art::DialPoint& p : d.table) draw_mark(s, e.x, e.y, r, r - 4, p.angle, 1);
    }
    for (const double v : d.labels) draw_mark(s, e.x, e.y, r, r - 7, dial_angle(d, v), 3);
  }
  for (const DialFigure& f : dial_figures(gauge))
    draw_text(s, f.box.left + f.box.width / 2.0, f.box.top + f.box.height / 2.0, legend_font(f.size), f.text, kScale);
}

// A needle pointing up from the middle of its image's foot.
draw::Surface draw_needle(const art::ImageSpec& image) {
  const art::Rgb c = image.lit ? art::kLegendLit : image.colour;
  return draw::Surface(image.width, image.height, colour(c));
}

// A compass card, north up: a disc with its marks every 5 degrees, longer every 10, and the
// cardinal letters and every 30 degrees' figure inside; outside the disc the sprite's
// transparent colour, so that the turning card's corners leave the dial behind it showing.
draw::Surface draw_compass_card(const art::ImageSpec& image) {
  const int d = image.width;
  draw::Surface s(d, image.height, colour(art::kSpriteTransparent));
  const double c = d / 2.0, r = d / 2.0 - 1;
  s.fill_circle(c, c, r + 1, kDialFace);
  for (int a = 0; a < 360; a += 5) draw_mark(s, c, c, r, r - (a % 10 == 0 ? 4 : 2), a, 1);
  const draw::Font font = legend_font(std::max(art::kNameHeight, d / 8));
  static constexpr const char* kLetters[] = {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"};
  for (int i = 0; i < 12; ++i) {
    const draw::Point at = on_dial(c, c, r - 9, 30.0 * i);
    draw_text(s, at.x, at.y, font, kLetters[i], i % 3 == 0 ? colour(art::kAmber) : kScale);
  }
  return s;
}

// An attitude picture: sky above ground, the horizon across the middle, pitch marks every 5
// degrees at one pixel per degree, the tens longer.
draw::Surface draw_attitude_ball(const art::ImageSpec& image) {
  const int w = image.width, h = image.height;
  draw::Surface s(w, h, draw::rgb(40, 120, 200));
  s.fill_rect({0, h / 2, w, h - h / 2}, draw::rgb(130, 84, 40));
  s.fill_rect({0, h / 2 - 1, w, 2}, kScale);
  for (int p = 5; p <= 30; p += 5) {
    const int half = p % 10 == 0 ? 9 : 4;
    s.fill_rect({w / 2 - half, h / 2 - p, 2 * half, 1}, kScale);
    s.fill_rect({w / 2 - half, h / 2 + p, 2 * half, 1}, kScale);
  }
  return s;
}

// The face over the attitude picture: the gauge's face with its round window cut through in the
// sprite's transparent colour, the bank scale around the window (marks at 10, 20, 30, 45 and
// 60 degrees each side, the 30s and 60s longer, a triangle at the top) and, in the window, the
// fixed aircraft symbol: two wing bars and a centre square in yellow, outlined dark.
draw::Surface draw_attitude_bezel(const art::GaugeArt* gauge, const art::ImageSpec& image) {
  draw::Surface s = gauge != nullptr && !gauge->images.empty()
                        ? draw_face(gauge, gauge->images.front(), false)
                        : draw::Surface(image.width, image.height, colour(art::kPanelGrey));
  const art::RoundWindow w = art::kSadiWindow;
  s.fill_circle(w.x, w.y, w.radius + 2, kDialFace);
  s.fill_circle(w.x, w.y, w.radius, colour(art::kSpriteTransparent));
  for (const double a : {10.0, 20.0, 30.0, 45.0, 60.0}) {
    const double length = a == 30 || a == 60 ? 6 : 4;
    for (const double side : {-1.0, 1.0}) draw_mark(s, w.x, w.y, w.radius + 2 + length, w.radius + 2, side * a, 1.5);
  }
  const double top = w.y - w.radius - 2;
  s.fill_polygon({{w.x - 3.0, top - 5}, {w.x + 3.0, top - 5}, {w.x * 1.0, top}}, kScale);
  constexpr draw::Colour kSymbol = draw::rgb(255, 214, 60), kOutline = colour(art::kWindowDark);
  const int span = w.radius * 3 / 4, gap = 5;
  for (const draw::Rect bar : {draw::Rect{w.x - span, w.y - 1, span - gap, 3}, draw::Rect{w.x + gap, w.y - 1, span - gap, 3},
                               draw::Rect{w.x - 1, w.y - 1, 3, 3}}) {
    s.fill_rect({bar.left - 1, bar.top - 1, bar.width + 2, bar.height + 2}, kOutline);
    s.fill_rect(bar, kSymbol);
  }
  return s;
}

// A lamp: of two images, 0 dark and 1 both legends lit (or its one legend); of three, 0 the
// upper legend, 1 the lower, 2 both. A legend left empty beside another is a downward arrow.
draw::Surface draw_lamp(const art::ImageSpec& image) {
  const int w = image.width, h = image.height;
  draw::Surface s(w, h, colour(art::kButtonFace));
  s.stroke_round_rect(0.5, 0.5, w - 1, h - 1, 2, 1, kScrew);
  const int lit = image.count == 2 ? (image.index == 1 ? 3 : 0) : image.index + 1;
  const draw::Colour dark = colour(art::kLegendDark);
  // One half of the lamp: its legend, or the arrow, between `top` and `bottom`.
  auto half = [&](std::string_view legend, double top, double bottom, draw::Colour c) {
    if (legend.empty()) {
      const double middle = w / 2.0, reach = w * 0.3;
      s.fill_polygon({{middle - reach, top + 1}, {middle + reach, top + 1}, {middle, bottom - 1}}, c);
    } else {
      draw_legend(s, w / 2.0, (top + bottom) / 2, w - 2, static_cast<int>(bottom - top) - 1, legend, c);
    }
  };
  if (!image.caption.empty()) {
    // Three rows: the upper legend, the printed name always readable, the lower legend.
    const double row = h / 3.0;
    half(image.legend, 1, row + 1, (lit & 1) != 0 ? colour(image.upper_colour) : dark);
    draw_legend(s, w / 2.0, h / 2.0, w - 4, static_cast<int>(row), image.caption, colour(art::kLegendWhite));
    half(image.lower, 2 * row - 1, h - 1, (lit & 2) != 0 ? colour(image.colour) : dark);
    return s;
  }
  if (image.count == 2 && image.lower.empty()) {
    // A single legend fills the lamp; lit, its frame glows in the legend's colour.
    const draw::Colour c = lit != 0 ? colour(image.upper_colour) : dark;
    if (lit != 0) {
      s.fill_rect({0, 0, w, 2}, c);
      s.fill_rect({0, h - 2, w, 2}, c);
    }
    draw_legend(s, w / 2.0, h / 2.0, w - 4, h - 5, image.legend, c);
    return s;
  }
  half(image.legend, 1, h / 2.0, (lit & 1) != 0 ? colour(image.upper_colour) : dark);
  half(image.lower, h / 2.0, h - 1, (lit & 2) != 0 ? colour(image.colour) : dark);
  return s;
}

}  // namespace

std::vector<DialFigure> dial_figures(const art::GaugeArt& gauge) {
  std::vector<DialFigure> out;
  const draw::Surface measure(1, 1);
  const art::Dial* done = nullptr;
  for (const art::ElementSpec& e : gauge.chain) {
    if (e.dial == nullptr || e.dial == done) continue;
    done = e.dial;
    const art::Dial& d = *e.dial;
    const int size = std::max(7, static_cast<int>(d.radius / 5));
    for (const double v : d.labels) {
      const draw::Point at = on_dial(e.x, e.y, d.radius - 9 - size * 0.6, dial_angle(d, v));
      const std::string text = std::to_string(static_cast<int>(std::lround(v * d.label_scale)));
      const draw::TextSize cell = measure.measure_text(legend_font(size), text);
      // The figure's capitals stand about the size's height about their middle.
      const platform::Rect box{static_cast<int>(std::lround(at.x - cell.width / 2.0)),
                               static_cast<int>(std::lround(at.y - size / 2.0)), cell.width, size};
      out.push_back({text, box, size});
    }
  }
  return out;
}

draw::Surface draw_image(const art::ImageSpec& image) {
  try {
    return draw_image_of(image);
  } catch (const LegendError& e) {
    const art::GaugeArt* gauge = owner(image);
    throw LegendError((gauge != nullptr ? std::string(gauge->gauge) + " " : std::string()) + "image " +
                      std::to_string(image.id) + ": " + e.what());
  }
}

namespace {

draw::Surface draw_image_of(const art::ImageSpec& image) {
  const art::GaugeArt* gauge = owner(image);
  switch (image.look) {
    case art::Look::Background: return draw_face(gauge, image, false);
    case art::Look::LitBackground: return draw_face(gauge, image, true);
    case art::Look::LitPlate:
    case art::Look::LitIcon: {
      draw::Surface s(image.width, image.height, colour(art::kPanelGrey));
      const art::Plate p = gauge != nullptr ? art::title_plate(*gauge)
                                            : art::Plate{0, 0, image.width, image.height, 4, image.height / 2};
      draw_plate(s, p, 0, 0, image.legend, true);
      return s;
    }
    case art::Look::Display: return draw::Surface(image.width, image.height, draw::rgb(0, 0, 0));
    // Nothing to see: the panel's own grey where it sits.
    case art::Look::Invisible: return draw::Surface(image.width, image.height, colour(art::kPanelGrey));
    case art::Look::PushButton: return draw_pushbutton(image);
    case art::Look::Knob: return draw_knob(image);
    case art::Look::Switch: return draw_switch(image);
    case art::Look::Bar: {
      draw::Surface s(image.width, image.height, colour(art::kButtonFace));
      s.fill_round_rect(1, 1, image.width - 2, image.height - 2, 1, colour(image.colour));
      return s;
    }
    case art::Look::Annunciator: {
      draw::Surface s(image.width, image.height, colour(art::kButtonFace));
      draw_legend(s, image.width / 2.0, image.height / 2.0, image.width - 4, image.height - 4, image.legend,
                  colour(image.colour));
      return s;
    }
    case art::Look::ButtonLegend: {
      draw::Surface s(image.width, image.height, colour(art::kButtonFace));
      draw_button_legend(s, image.width / 2.0, art::ButtonLayout::legend_height / 2.0, image.width - 2,
                         art::ButtonLayout::legend_height - 2, image.legend, colour(art::kLegendLit));
      return s;
    }
    // The glareshield and main-panel instruments.
    case art::Look::Needle: return draw_needle(image);
    case art::Look::CompassCard: return draw_compass_card(image);
    case art::Look::AttitudeBall: return draw_attitude_ball(image);
    case art::Look::AttitudeBezel: return draw_attitude_bezel(gauge, image);
    case art::Look::Lamp: return draw_lamp(image);
    case art::Look::Lever: return draw_lever(image);
    // The overhead panels' guarded buttons.
    case art::Look::GuardedSwitch: return draw_guarded(image);
    case art::Look::FmcPlaceholder: {
      draw::Surface s(image.width, image.height, draw::rgb(30, 33, 36));
      s.stroke_round_rect(2, 2, image.width - 4, image.height - 4, 5, 2, kEdge);
      draw_text(s, image.width / 2.0, image.height / 2.0, legend_font(14), "MCDU", colour(art::kLegendWhite));
      return s;
    }
  }
  throw std::logic_error("an image of no known look");
}

}  // namespace

std::vector<std::uint8_t> make_pack(const std::filesystem::path& scratch) {
  std::filesystem::create_directories(scratch);
  const std::vector<art::ImageSpec> images = art::all_images();
  std::vector<std::uint8_t> pack(std::begin(pellwick::kArtPackMagic), std::end(pellwick::kArtPackMagic));
  put_word(pack, static_cast<std::uint32_t>(images.size()));
  // Every legend that does not fit is named, not only the first.
  std::string refused;
  for (const art::ImageSpec& image : images) {
    try {
      draw_image(image);
    } catch (const LegendError& e) {
      refused += std::string(refused.empty() ? "" : "\n") + e.what();
    }
  }
  if (!refused.empty()) throw LegendError(refused);
  for (const art::ImageSpec& image : images) {
    const std::filesystem::path file = scratch / (std::to_string(image.id) + ".png");
    draw_image(image).write_png(file);
    const std::vector<std::uint8_t> png = read_file(file);
    put_word(pack, static_cast<std::uint32_t>(image.id));
    put_word(pack, static_cast<std::uint32_t>(png.size()));
    pack.insert(pack.end(), png.begin(), png.end());
  }
  return pack;
}

void write_pack(const std::filesystem::path& file, bool pictures) {
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  const std::filesystem::path scratch = folder / (file.filename().string() + ".pictures");
  const std::vector<std::uint8_t> pack = make_pack(scratch);
  if (!pictures) std::filesystem::remove_all(scratch);
  // Written beside and renamed, so a reader never meets half a pack.
  const std::filesystem::path part = folder / (file.filename().string() + ".part");
  {
    std::ofstream out(part, std::ios::binary);
    out.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
    if (!out) throw std::runtime_error("cannot write " + part.string());
  }
  std::filesystem::rename(part, file);
}

}  // namespace panelart
