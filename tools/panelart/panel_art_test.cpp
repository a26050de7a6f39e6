// The panels' artwork: every image of the table drawn at its size into the pack the module
// reads, the panels grey, and the lit forms lighting the lamp the table names.
#include "tools/panelart/panel_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gauges/panels/art_pack.h"
#include "gauges/panels/artwork.h"
#include "sim/panel_config.h"
#include "testkit/testkit.h"

namespace panelart {
namespace {

namespace art = pellwick::artwork;
namespace draw = platform::draw;

draw::Colour colour(art::Rgb c) { return draw::rgb(c.r, c.g, c.b); }

const art::ImageSpec& image_of(std::string_view gauge, art::Look look) {
  const art::GaugeArt* g = art::find(gauge);
  if (g == nullptr) throw std::logic_error("no gauge " + std::string(gauge));
  for (const art::ImageSpec& i : g->images)
    if (i.look == look) return i;
  throw std::logic_error("no such image of " + std::string(gauge));
}

TEST(PanelArt, ThePackHoldsEveryImageOfTheTableOnceAtItsSize) {
  testkit::TempFolder folder{"panelart"};
  write_pack(folder / "art.pack", true);
  std::ifstream in(folder / "art.pack", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto entries = pellwick::read_art_pack(bytes);
  std::map<std::int32_t, art::ImageSpec> specs;
  for (const art::ImageSpec& i : art::all_images()) specs[i.id] = i;
  ASSERT_EQ(entries.size(), specs.size());
  std::set<std::int32_t> seen;
  for (const auto& e : entries) {
    ASSERT_TRUE(seen.insert(e.id).second) << "image " << e.id << " twice";
    ASSERT_EQ(specs.count(e.id), 1u) << e.id;
    const draw::Surface s = draw::Surface::decode_bitmap({e.data, e.size}, std::to_string(e.id));
    EXPECT_EQ(s.width(), specs[e.id].width) << e.id;
    EXPECT_EQ(s.height(), specs[e.id].height) << e.id;
    // --pictures leaves each picture beside the pack.
    EXPECT_TRUE(std::filesystem::exists(folder / "art.pack.pictures" / (std::to_string(e.id) + ".png"))) << e.id;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "art.pack.part"));
}

// Every legend and name of the table is drawn at a legible size inside its box; one too long
// for its box stops the tool with a message naming it and the image, instead of a picture
// without it.
TEST(PanelArt, EveryLegendFitsItsBoxAndOneThatDoesNotIsRefusedByName) {
  for (const art::ImageSpec& image : art::all_images()) EXPECT_NO_THROW(draw_image(image)) << image.id;
  struct Case {
    art::ImageSpec image;
    std::string legend;
  };
  const Case cases[] = {
      {art::pushbutton_images(9700, 36, 26, "FAULT", "OVERRIDE", art::kLegendWhite)[1], "OVERRIDE"},
      // FAULT fits the upper legend of the panels' smallest button, not of one a little smaller.
      {art::pushbutton_images(9705, 34, 24, "FAULT", "OFF", art::kLegendWhite)[1], "FAULT"},
      {art::annunciator_image(9710, 20, 10, "ON BAT", art::kAmber), "ON BAT"},
      {art::annunciator_image(9720, 40, 5, "ON", art::kAmber), "ON"},
  };
  for (const Case& c : cases) {
    try {
      draw_image(c.image);
      ADD_FAILURE() << c.legend << " was drawn";
    } catch (const LegendError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("\"" + c.legend + "\""), std::string::npos) << what;
      EXPECT_NE(what.find(std::to_string(c.image.id)), std::string::npos) << what;
    }
  }
}

TEST(PanelArt, FacesAreGreyAndTheirLampLightsOnlyInTheLitForm) {
  for (std::string_view gauge : {"MPBK", "OHBK", "CPBK", "APBK"}) {
    const art::GaugeArt* g = art::find(gauge);
    const draw::Surface face = draw_image(image_of(gauge, art::Look::Background));
    const draw::Surface lit = draw_image(image_of(gauge, art::Look::LitBackground));
    EXPECT_EQ(face.pixel(g->width / 2, g->height / 2 + 40), colour(art::kPanelGrey)) << gauge;
    EXPECT_EQ(face.pixel(g->lit_probe.x, g->lit_probe.y), colour(art::kLampOff)) << gauge;
    EXPECT_EQ(lit.pixel(g->lit_probe.x, g->lit_probe.y), colour(art::kLampLit)) << gauge;
  }
  EXPECT_EQ(draw_image(image_of("MPBK", art::Look::Background)).pixel(20, 200), colour(art::kPanelGrey));
}

TEST(PanelArt, LitPlatesLandOnTheirFacesPlate) {
  // A lit group's head sits where the face has its plate: the lit lamp covers the unlit one.
  for (const art::GaugeArt& g : art::gauges()) {
    for (std::size_t i = 0; i < g.chain.size(); ++i) {
      const art::ElementSpec& e = g.chain[i];
      if (e.image == 0 || i == 0) continue;
      const art::ImageSpec* spec = nullptr;
      for (const art::ImageSpec& s : g.images)
        if (s.id == e.image) spec = &s;
      ASSERT_NE(spec, nullptr) << g.gauge;
      if (spec->look != art::Look::LitPlate && spec->look != art::Look::LitIcon) continue;
      const draw::Surface plate = draw_image(*spec);
      EXPECT_EQ(plate.pixel(g.lit_probe.x - e.x, g.lit_probe.y - e.y), colour(art::kLampLit)) << g.gauge;
      EXPECT_LE(e.x + spec->width, g.width) << g.gauge;
      EXPECT_LE(e.y + spec->height, g.height) << g.gauge;
    }
  }
}

TEST(PanelArt, TheDisplaysAreBlack) {
  for (std::string_view gauge : {"PFD", "ND", "EWD", "EWDZ"}) {
    const art::ImageSpec& d = image_of(gauge, art::Look::Display);
    const draw::Surface s = draw_image(d);
    for (auto [x, y] : {std::pair{0, 0}, {d.width / 2, d.height / 2}, {d.width - 1, d.height - 1}})
      EXPECT_EQ(s.pixel(x, y), draw::rgb(0, 0, 0)) << gauge;
  }
}

// With COCKPIT_SCREENSHOTS set, a picture a test drew goes to a PNG file of that folder.
void keep_picture(const draw::Surface& s, const std::string& name) {
  if (const char* folder = std::getenv("COCKPIT_SCREENSHOTS")) s.write_png(std::filesystem::path(folder) / name);
}

// How many pixels of a region are of one colour, or near it (antialiased text).
int pixels_near(const draw::Surface& s, draw::Colour c, int top, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < s.width(); ++x) {
      const draw::Colour p = s.pixel(x, y);
      n += std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) < 40;
    }
  return n;
}

TEST(PanelArt, PushbuttonLightsLightTheirLegendsByImage) {
  const auto set = art::pushbutton_images(9000, 40, 36, "FAULT", "OFF", art::kLegendWhite);
  ASSERT_EQ(set.size(), 4u);
  for (const art::ImageSpec& image : set) {
    const draw::Surface s = draw_image(image);
    keep_picture(s, "pushbutton_" + std::to_string(image.index) + ".png");
    const bool upper = image.index == 2 || image.index == 3, lower = image.index == 1 || image.index == 3;
    EXPECT_EQ(pixels_near(s, colour(art::kAmber), 0, 18) > 5, upper) << "image " << image.index;
    EXPECT_EQ(pixels_near(s, colour(art::kLegendWhite), 19, 36) > 5, lower) << "image " << image.index;
  }
}

TEST(PanelArt, KnobsAndSwitchesShowEachPositionApart) {
  const auto knob = art::knob_images(9100, 30, 3);
  ASSERT_EQ(knob.size(), 3u);
  // The pointer of the middle position points straight up; the outer ones lean either way.
  const draw::Surface middle = draw_image(knob[1]), left = draw_image(knob[0]), right = draw_image(knob[2]);
  keep_picture(left, "knob_0.png");
  keep_picture(middle, "knob_1.png");
  EXPECT_EQ(middle.pixel(15, 6), colour(art::kLegendWhite));
  EXPECT_NE(left.pixel(15, 6), colour(art::kLegendWhite));
  EXPECT_GT(pixels_near(left, colour(art::kLegendWhite), 0, 15), 0);
  EXPECT_NE(left.pixel(8, 10), right.pixel(8, 10));
  // The lit copy draws its pointer in the lit colour.
  EXPECT_EQ(draw_image(art::knob_images(9200, 30, 3, true)[1]).pixel(15, 6), colour(art::kLegendLit));

  const auto lever = art::switch_images(9300, 20, 40, 2);
  const draw::Surface up = draw_image(lever[0]), down = draw_image(lever[1]);
  keep_picture(up, "switch_0.png");
  EXPECT_GT(pixels_near(up, draw::rgb(200, 204, 210), 0, 12), 0);
  EXPECT_EQ(pixels_near(up, draw::rgb(200, 204, 210), 30, 40), 0);
  EXPECT_GT(pixels_near(down, draw::rgb(200, 204, 210), 30, 40), 0);
  // A rising set has the lever of its last image up and of its first down.
  const auto rising = art::switch_images(9310, 20, 40, 3, false, true);
  const draw::Surface top = draw_image(rising[2]), bottom = draw_image(rising[0]);
  EXPECT_GT(pixels_near(top, draw::rgb(200, 204, 210), 0, 12), 0);
  EXPECT_EQ(pixels_near(top, draw::rgb(200, 204, 210), 30, 40), 0);
  EXPECT_GT(pixels_near(bottom, draw::rgb(200, 204, 210), 30, 40), 0);
  EXPECT_EQ(pixels_near(bottom, draw::rgb(200, 204, 210), 0, 12), 0);
}

TEST(PanelArt, TheCompassCardIsADiscOnTheSpritesTransparentColour) {
  const draw::Surface card = draw_image(image_of("RMI", art::Look::CompassCard));
  const draw::Colour see_through = colour(art::kSpriteTransparent);
  const int d = card.width();
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{d - 1, 0}, std::pair{0, d - 1}, std::pair{d - 1, d - 1},
                             std::pair{3, 3}})
    EXPECT_EQ(card.pixel(x, y), see_through) << x << "," << y;
  int covered = 0;
  for (int y = 0; y < d; ++y)
    for (int x = 0; x < d; ++x) covered += card.pixel(x, y) != see_through ? 1 : 0;
  // The disc covers about pi / 4 of the square.
  EXPECT_NEAR(covered, 3.14159 / 4 * d * d, 0.05 * d * d);
}

TEST(PanelArt, BarsAndAnnunciatorsShowTheirColour) {
  EXPECT_EQ(draw_image(art::bar_image(9400, 24, 4, art::kGreen)).pixel(12, 2), colour(art::kGreen));
  const draw::Surface ann = draw_image(art::annunciator_image(9401, 60, 16, "AVAIL", art::kGreen));
  EXPECT_GT(pixels_near(ann, colour(art::kGreen), 0, 16), 5);
  EXPECT_EQ(ann.pixel(1, 1), colour(art::kButtonFace));
}

TEST(PanelArt, FcuFaceHasDarkWindowsAndButtonsUnderTheirLightsAndLitLegends) {
  const art::GaugeArt* fcu = art::find("APLT");
  ASSERT_NE(fcu, nullptr);
  const draw::Surface face = draw_image(image_of("APLT", art::Look::Background));
  std::map<std::int32_t, art::Look> looks;
  for (const art::ImageSpec& i : fcu->images) looks[i.id] = i.look;
  int windows = 0, bars = 0, legends = 0;
  for (const art::ElementSpec& e : fcu->chain) {
    if (e.readout()) {
      // Every corner of a window is dark: the characters light on it.
      for (auto [x, y] : {std::pair{e.x, e.y}, {e.x + e.width - 1, e.y}, {e.x, e.y + e.height - 1},
                          {e.x + e.width - 1, e.y + e.height - 1}})
        EXPECT_EQ(face.pixel(x, y), colour(art::kWindowDark)) << x << "," << y;
      ++windows;
    } else if (looks[e.image] == art::Look::Bar && e.image != 0 && e.role != art::Role::ApltSpeedDot &&
               e.role != art::Role::ApltHeadingDot && e.role != art::Role::ApltAltitudeDot) {
      // A button's light lands on the dark slot printed for it.
      EXPECT_EQ(face.pixel(e.x + 1, e.y + 1), colour(art::kLegendDark)) << e.x << "," << e.y;
      ++bars;
    } else if (looks[e.image] == art::Look::ButtonLegend) {
      // A lit legend lands on a button's face.
      EXPECT_EQ(face.pixel(e.x + 2, e.y + 10), colour(art::kButtonFace)) << e.x << "," << e.y;
      ++legends;
    }
  }
  EXPECT_EQ(windows, 4);
  EXPECT_EQ(bars, 6);
  EXPECT_EQ(legends, 7);
}

// The glareshield and main-panel instruments.

// Each dial's marks stand where its needle's table puts the labelled values: at the mark's place
// on the face the scale's white shows, and half-way to the next label it does not.
TEST(PanelArt, DialsMarkTheirLabelsWhereTheNeedleTablesPointThem) {
  const draw::Colour scale = draw::rgb(235, 235, 235);
  int dials = 0;
  for (std::string_view gauge : {"SALT", "SASI", "CLCK"}) {
    const art::GaugeArt* g = art::find(gauge);
    const draw::Surface face = draw_image(image_of(gauge, art::Look::Background));
    keep_picture(face, std::string(gauge) + "_face.png");
    for (const art::ElementSpec& e : g->chain) {
      if (e.dial == nullptr) continue;
      const art::Dial& d = *e.dial;
      // The angle between two points of the table, as the simulator interpolates it.
      auto angle = [&d](double v) {
        for (std::size_t i = 1; i < d.table.size(); ++i)
          if (v <= d.table[i].value)
            return d.table[i - 1].angle +
                   (d.table[i].angle - d.table[i - 1].angle) * (v - d.table[i - 1].value) / (d.table[i].value - d.table[i - 1].value);
        return d.table.back().angle;
      };
      auto at = [&](double a, double r) {
        const double rad = a * M_PI / 180;
        return face.pixel(static_cast<int>(std::floor(e.x + r * std::sin(rad))),
                          static_cast<int>(std::floor(e.y - r * std::cos(rad))));
      };
      // Near the scale's white (a mark's edge is smoothed), or far from it.
      auto white = [&scale](draw::Colour c) {
        return std::abs(c.r - scale.r) + std::abs(c.g - scale.g) + std::abs(c.b - scale.b) < 60;
      };
      ASSERT_GE(d.labels.size(), 2u) << gauge;
      for (std::size_t i = 0; i < d.labels.size(); ++i) {
        const double a = angle(d.labels[i]);
        EXPECT_TRUE(white(at(a, d.radius - 3))) << gauge << " label " << d.labels[i];
        const double next = i + 1 < d.labels.size() ? angle(d.labels[i + 1]) : angle(d.table.back().value);
        // Without small marks the scale is dark between its labels' marks.
        if (d.tick_step == 0) {
          EXPECT_FALSE(white(at((a + next) / 2, d.radius - 3))) << gauge << " after " << d.labels[i];
        }
      }
      ++dials;
      break;  // the lit copy shares the dial
    }
  }
  EXPECT_EQ(dials, 3);
}

// Where a name's characters stand on its face as the tool sets them: the largest size up to the
// box's height that fits its width, centred in the box.
struct TextBox {
  double left, top, width, height;
};
TextBox characters_of(const art::FaceLabel& l) {
  const draw::Surface measure(1, 1);
  draw::TextSize text{};
  for (int size = l.height; size >= 6; --size) {
    draw::Font font;
    font.face = "Arial";
    font.height = -size;
    font.weight = 700;
    text = measure.measure_text(font, l.text);
    text.height = size;
    if (text.width <= l.width) break;
  }
  return {l.x + (l.width - text.width) / 2.0, l.y + (l.height - text.height) / 2.0, double(text.width),
          double(text.height)};
}

// A name or mark printed on a face stands within it, clear of its rim and of every control: no
// element's picture and no click area covers the characters, so the name is read whole and the
// control is not hidden.
TEST(PanelArt, NamesStandClearOfTheControls) {
  int names = 0;
  for (const art::GaugeArt& g : art::gauges()) {
    for (const art::FaceLabel& l : g.labels) {
      if (l.kind != art::FaceLabel::Kind::Name) continue;
      ++names;
      const TextBox box = characters_of(l);
      // Within the face, inside the rim drawn round its edge.
      constexpr double kRim = 3;
      EXPECT_TRUE(box.left >= kRim && box.top >= kRim && box.left + box.width <= g.width - kRim &&
                  box.top + box.height <= g.height - kRim)
          << g.gauge << ": \"" << l.text << "\" on the face's rim at " << box.left << "," << box.top;
      const draw::TextSize text{static_cast<int>(box.width), static_cast<int>(box.height)};
      const double left = box.left, top = box.top;
      const auto clear = [&](int x, int y, int width, int height) {
        return left + text.width <= x || x + width <= left || top + text.height <= y || y + height <= top;
      };
      for (const art::ElementSpec& e : g.chain) {
        if (e.image == 0 || (e.x == 0 && e.y == 0 && e.role == art::Role::Picture)) continue;  // the face itself
        const auto image = std::find_if(g.images.begin(), g.images.end(), [&e](const art::ImageSpec& i) { return i.id == e.image; });
        if (image == g.images.end() || e.sprite || e.dial != nullptr) continue;
        EXPECT_TRUE(clear(e.x, e.y, image->width, image->height))
            << g.gauge << ": \"" << l.text << "\" under the picture " << e.image << " at " << e.x << "," << e.y;
      }
      // A click area outside a group is painted as a plate 2 pixels inside it (a button, a
      // knob's seat); an area inside a group lies under its knob's own picture.
      for (const art::PlacedArea& a : art::placed_areas(g)) {
        if (a.area->kind != art::AreaSpec::Kind::Area || a.in_group) continue;
        EXPECT_TRUE(clear(a.x + 2, a.y + 2, a.area->width - 4, a.area->height - 4))
            << g.gauge << ": \"" << l.text << "\" under a click area at " << a.x << "," << a.y;
      }
    }
  }
  EXPECT_GE(names, 150);
}

// No two names or marks of a face overprint or touch each other, nor one lies under a readout's window
// or a printed knob, so each reads apart; the tight faces (the EFIS control panel's knob marks)
// are where this bites.
TEST(PanelArt, NamesStandApartFromEachOtherAndFromTheWindows) {
  const auto overlap = [](const TextBox& a, double x, double y, double width, double height) {
    return a.left < x + width && x < a.left + a.width && a.top < y + height && y < a.top + a.height;
  };
  // Two names side by side need more clear pixels between them than a space of the names' type
  // (2.5 pixels): names closer read as one ("G/S MODE FLAP MODE", one knob's HOT and the next
  // one's COLD). The lines of a name set one above the other may touch.
  constexpr double kApart = 4;
  const auto touch = [](const TextBox& a, const TextBox& b) {
    return a.left < b.left + b.width + kApart && b.left < a.left + a.width + kApart && a.top < b.top + b.height &&
           b.top < a.top + a.height;
  };
  int pairs = 0;
  for (const art::GaugeArt& g : art::gauges()) {
    for (std::size_t i = 0; i < g.labels.size(); ++i) {
      const art::FaceLabel& l = g.labels[i];
      if (l.kind != art::FaceLabel::Kind::Name) continue;
      const TextBox a = characters_of(l);
      for (std::size_t j = 0; j < g.labels.size(); ++j) {
        const art::FaceLabel& o = g.labels[j];
        if (o.kind == art::FaceLabel::Kind::Knob) {
          EXPECT_FALSE(overlap(a, o.x, o.y, o.width, o.height)) << g.gauge << ": \"" << l.text << "\" on a printed knob";
          continue;
        }
        if (j <= i) continue;  // each pair of names once
        const TextBox b = characters_of(o);
        ++pairs;
        EXPECT_FALSE(touch(a, b))
            << g.gauge << ": \"" << l.text << "\" at " << l.x << "," << l.y << " and \"" << o.text << "\" at " << o.x
            << "," << o.y;
      }
      for (const art::ElementSpec& e : g.chain)
        if (e.readout())
          EXPECT_FALSE(overlap(a, e.x, e.y, e.width, e.height)) << g.gauge << ": \"" << l.text << "\" under a window";
    }
  }
  EXPECT_GE(pairs, 1000);
}

// Every control a pilot can click carries a name: a legend on its plate or button, a legend on
// the lamp or key under it, or a printed name or mark beside it. A knob's parts (a group) are
// one control. The displays, which zoom at a click, and the options lines, whose text names
// each, are what they show. The gear lever's area covers its whole narrow face (and reaches
// beyond it), leaving no place for a name: the GEAR lights' title beside it names it.
TEST(PanelArt, EveryControlCarriesAName) {
  constexpr double kBeside = 6;  // how far a name may stand from its control
  struct Box {
    double left, top, right, bottom;
    double gap(const Box& o) const {
      const double dx = std::max({0.0, o.left - right, left - o.right}), dy = std::max({0.0, o.top - bottom, top - o.bottom});
      return std::max(dx, dy);
    }
  };
  int controls = 0;
  for (const art::GaugeArt& g : art::gauges()) {
    if (g.gauge == "AOPT" || g.gauge == "GLVR") continue;
    // A control's own picture with its legends; the face and its lit forms carry only the title.
    const auto has_text = [](const art::ImageSpec& i) {
      using L = art::Look;
      const bool face = i.look == L::Background || i.look == L::LitBackground || i.look == L::LitPlate || i.look == L::LitIcon;
      return !face && (!i.legend.empty() || !i.lower.empty() || !i.caption.empty());
    };
    // Each control: an area outside a group, or a group with its areas' actions.
    std::vector<std::pair<Box, std::vector<art::Action>>> found;
    int depth = 0;
    int ox = 0, oy = 0;
    for (const art::AreaSpec& a : g.areas) {
      if (a.kind == art::AreaSpec::Kind::Group) {
        ++depth, ox = a.x, oy = a.y;
        found.push_back({{double(a.x), double(a.y), double(a.x + a.width), double(a.y + a.height)}, {}});
      } else if (a.kind == art::AreaSpec::Kind::EndGroup) {
        depth = 0, ox = oy = 0;
      } else if (depth > 0) {
        found.back().second.push_back(a.action);
      } else {
        found.push_back({{double(a.x + ox), double(a.y + oy), double(a.x + ox + a.width), double(a.y + oy + a.height)},
                         {a.action}});
      }
    }
    // Controls and readouts that touch are one control of several parts (a radio's row: its
    // swap buttons, its windows and the digits turned on them); one name names them all.
    std::vector<Box> boxes;
    std::vector<bool> named;
    for (const auto& [box, actions] : found) {
      boxes.push_back(box);
      bool n = std::any_of(actions.begin(), actions.end(), [](art::Action a) {
        return !art::button_legend(a).empty() || !area_legend(a).empty();
      });
      for (const art::ElementSpec& e : g.chain) {
        const auto image = std::find_if(g.images.begin(), g.images.end(), [&e](const art::ImageSpec& i) { return i.id == e.image; });
        if (e.image == 0 || image == g.images.end() || !has_text(*image)) continue;
        n |= box.gap({double(e.x), double(e.y), double(e.x + image->width), double(e.y + image->height)}) == 0;
      }
      named.push_back(n);
    }
    for (const art::ElementSpec& e : g.chain)
      if (e.readout()) {
        boxes.push_back({double(e.x), double(e.y), double(e.x + e.width), double(e.y + e.height)});
        named.push_back(false);
      }
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (const art::FaceLabel& l : g.labels) {
        if (l.kind != art::FaceLabel::Kind::Name) continue;
        const TextBox t = characters_of(l);
        if (boxes[i].gap({t.left, t.top, t.left + t.width, t.top + t.height}) <= kBeside) named[i] = true;
      }
    // A name reaches every part joined to a named one.
    for (bool spread = true; spread;) {
      spread = false;
      for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = 0; j < boxes.size(); ++j)
          if (named[i] && !named[j] && boxes[i].gap(boxes[j]) <= 3) named[j] = spread = true;
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
      const auto& [box, actions] = found[i];
      const bool display = std::any_of(actions.begin(), actions.end(), [](art::Action a) {
        using A = art::Action;
        return a == A::PfdZoom || a == A::NdZoom || a == A::EwdZoom || a == A::SdZoom || a == A::EwdzClose ||
               a == A::SdzClose;
      });
      if (display || actions.empty()) continue;
      ++controls;
      EXPECT_TRUE(named[i]) << g.gauge << ": the control at " << box.left << "," << box.top << " ("
                            << static_cast<int>(actions.front()) << ") has no name";
    }
  }
  EXPECT_GE(controls, 150);
}

// How much larger than its face each gauge is drawn in the cockpit's windows: the panel
// configuration's box over the face, the smaller way and the smallest of its places. Simhost's
// default window shows the main panel at its full size, and the pop-ups at theirs.
std::map<std::string, double, std::less<>> drawn_scales() {
  std::string error;
  const auto config = simhost::read_panel_config(PANELART_PANEL_CONFIG_FILE, error);
  if (!config) throw std::runtime_error(error);
  std::map<std::string, double, std::less<>> scales;
  for (const simhost::PanelWindowConfig& w : config->windows)
    for (const simhost::PanelGaugePlace& place : w.gauges) {
      const art::GaugeArt* g = art::find(place.name);
      if (g == nullptr) continue;
      const double scale = std::min(double(place.rect.width) / g->width, double(place.rect.height) / g->height);
      const auto [at, fresh] = scales.emplace(place.name, scale);
      if (!fresh) at->second = std::min(at->second, scale);
    }
  return scales;
}

// How tall a drawn text's capitals (and figures) stand in the picture, in pixels, measured from
// the picture's pixels. Each pixel's share of the text's colour over what lay beneath it tells
// the text's ink; the capitals' columns alone are looked at (lower case, Q and signs such as "/"
// reach higher or lower). The rows inked around the text's middle are the capitals' band: each
// row between its top and bottom rows counts whole, and each of those two the part of it the
// capitals cover, their ink there over their ink in the row inside it. NaN for a text without
// capitals or figures.
double capital_height(const draw::Surface& picture, const DrawnLegend& d) {
  // Where each character stands: its advance, measured in a font 64 times larger and scaled
  // down (the advances scale with the size), from the left end of the text centred on cx. Only
  // the columns wholly within a capital's advance are its own: the next character's smoothed
  // edge may reach into a column it shares.
  const draw::Surface measure(1, 1);
  draw::Font large = d.font;
  large.height *= 64;
  const auto advance = [&](std::size_t chars) {
    return measure.measure_text(large, d.text.substr(0, chars)).width / 64.0;
  };
  const double left = d.cx - advance(d.text.size()) / 2;
  std::vector<bool> capital(static_cast<std::size_t>(d.area.width), false);
  bool any = false;
  for (std::size_t i = 0; i < d.text.size(); ++i) {
    const char c = d.text[i];
    // Q's tail reaches below the line.
    if ((!(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9')) || c == 'Q') continue;
    const double from = left + advance(i), to = left + advance(i + 1);
    for (int x = d.area.left; x < d.area.right(); ++x)
      if (x >= from && x + 1 <= to) capital[static_cast<std::size_t>(x - d.area.left)] = any = true;
  }
  if (!any) return std::nan("");
  // The text's share of a pixel: how far it moved from beneath toward the text's colour.
  const auto share = [&](int x, int y) {
    const auto at = static_cast<std::size_t>((y - d.area.top) * d.area.width + (x - d.area.left));
    const draw::Colour under = d.beneath[at];
    const draw::Colour now = picture.pixel(x, y);
    const double tr = d.colour.r - under.r, tg = d.colour.g - under.g, tb = d.colour.b - under.b;
    const double span = tr * tr + tg * tg + tb * tb;
    if (span < 1) return 0.0;
    const double moved = (now.r - under.r) * tr + (now.g - under.g) * tg + (now.b - under.b) * tb;
    return std::clamp(moved / span, 0.0, 1.0);
  };
  // Each row's ink: the most of any capital's column in it.
  const auto ink = [&](int y) {
    double most = 0;
    for (int x = d.area.left; x < d.area.right(); ++x)
      if (capital[static_cast<std::size_t>(x - d.area.left)]) most = std::max(most, share(x, y));
    return most;
  };
  constexpr double kBlank = 0.1;  // less ink than this in a row: the band has ended
  int top = std::clamp(static_cast<int>(std::floor(d.cy)), d.area.top, d.area.bottom() - 1);
  if (ink(top) < kBlank) return 0;
  int bottom = top;
  while (top > d.area.top && ink(top - 1) >= kBlank) --top;
  while (bottom + 1 < d.area.bottom() && ink(bottom + 1) >= kBlank) ++bottom;
  if (bottom - top < 2) return bottom - top + 1;
  return (bottom - top - 1) + std::min(1.0, ink(top) / ink(top + 1)) + std::min(1.0, ink(bottom) / ink(bottom - 1));
}

// The ruler: capitals drawn at any size and any fraction of a pixel measure what the same
// capitals measure drawn large and scaled down, on a plain face and on a lamp's dark face, and
// a sign or a lower-case letter beside them does not make them taller.
TEST(PanelArt, TheCapitalsRulerMeasuresDrawnCapitalsByTheirPixels) {
  const auto measured = [](const std::string& text, int size, double dy, art::Rgb back, art::Rgb ink) {
    draw::Surface s(4 * size * static_cast<int>(text.size()) + 20, 3 * size + 20, colour(back));
    draw::Font font;
    font.face = "Arial";
    font.height = -size;
    font.weight = 700;
    const double cx = s.width() / 2.0, cy = s.height() / 2.0 + dy;
    DrawnLegend d{text, size, font, cx, cy, colour(ink), {0, 0, s.width(), s.height()}, {}};
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) d.beneath.push_back(s.pixel(x, y));
    s.draw_text_centred(cx, cy, font, text, colour(ink));
    return capital_height(s, d);
  };
  // The capitals' height per pixel of em, from capitals 100 pixels tall.
  const double per_em = measured("HEXT", 100, 0, art::kPanelGrey, art::kLegendWhite) / 100;
  EXPECT_GT(per_em, 0.6);
  EXPECT_LT(per_em, 0.75);
  for (const std::string text : {"VOR.D", "NAV", "ARC", "LS", "V/S", "SPD/MACH", "inHg", "hPa", "160", "FAULT", "QNH"})
    for (const int size : {7, 8, 9, 10})
      for (const double dy : {0.0, 0.25, 0.5, 0.75})
        for (const auto& [back, ink] :
             {std::pair{art::kPanelGrey, art::kLegendWhite}, {art::kButtonFace, art::kLegendDark}}) {
          const double h = measured(text, size, dy, back, ink);
          EXPECT_NEAR(h, per_em * size, 0.35) << "\"" << text << "\" at " << size << " px, " << dy << " down";
        }
  // The ruler tells the smaller type from the larger at any place: 8-pixel type never reaches
  // capitals of 6 pixels, 9-pixel type always does.
  for (const double dy : {0.0, 0.25, 0.5, 0.75}) {
    EXPECT_LT(measured("VOR", 8, dy, art::kPanelGrey, art::kLegendWhite), 6) << dy;
    EXPECT_GE(measured("VOR", 9, dy, art::kPanelGrey, art::kLegendWhite), 6) << dy;
  }
  EXPECT_TRUE(std::isnan(measured("/.", 9, 0, art::kPanelGrey, art::kLegendWhite)));
}

// Every name, mark, legend, title and figure reads in capitals of 6 pixels or more as the
// cockpit's windows draw it, the smallest a pilot reads: measured in each picture as drawn,
// times the gauge's scale in its window.
TEST(PanelArt, EveryNameLegendAndFigureHasCapitalsOfSixPixelsOrMore) {
  const auto scales = drawn_scales();
  int legends = 0;
  for (const art::GaugeArt& g : art::gauges()) {
    const auto placed = scales.find(g.gauge);
    const double scale = placed == scales.end() ? 1.0 : placed->second;
    for (const art::ImageSpec& image : g.images) {
      drawn_legends().clear();
      const draw::Surface picture = draw_image(image);
      for (const DrawnLegend& d : drawn_legends()) {
        const double h = capital_height(picture, d);
        EXPECT_FALSE(std::isnan(h)) << g.gauge << ": \"" << d.text << "\" has no capitals to measure";
        if (std::isnan(h)) continue;
        ++legends;
        EXPECT_GE(h * scale, 6) << g.gauge << ": \"" << d.text << "\" in capitals of " << h << " pixels at " << scale
                                << " times (image " << image.id << ", " << d.size << "-pixel type at " << d.cx << ","
                                << d.cy << ")";
      }
    }
  }
  EXPECT_GE(legends, 400);
}

// A readout's window is painted over the face: no figure of a dial may lie under it.
TEST(PanelArt, DialFiguresStandClearOfTheReadouts) {
  int figures = 0;
  for (const art::GaugeArt& g : art::gauges()) {
    for (const DialFigure& f : dial_figures(g)) {
      ++figures;
      for (const art::ElementSpec& e : g.chain) {
        if (!e.readout()) continue;
        const bool apart = f.box.right() <= e.x || e.x + e.width <= f.box.left || f.box.bottom() <= e.y ||
                           e.y + e.height <= f.box.top;
        EXPECT_TRUE(apart) << g.gauge << ": the figure " << f.text << " at " << f.box.left << "," << f.box.top
                           << " under the readout at " << e.x << "," << e.y;
      }
    }
  }
  EXPECT_GE(figures, 10 + 8 + 6) << "the altimeter's, the airspeed indicator's and the chronometer's figures";
}

// The standby attitude's bezel: its window shows what lies beneath except where the aircraft
// symbol stands, the face covers everything beyond the window, and the bank scale's marks
// stand at 30 degrees either side of the top.
TEST(PanelArt, TheAttitudeBezelHasARoundWindowWithTheAircraftSymbolAndBankMarks) {
  const draw::Surface bezel = draw_image(image_of("SADI", art::Look::AttitudeBezel));
  keep_picture(bezel, "sadi_bezel.png");
  const draw::Colour see_through = colour(art::kSpriteTransparent);
  const art::RoundWindow w = art::kSadiWindow;
  const int r = w.radius;
  for (const auto& [x, y] : {std::pair{w.x, w.y - r + 3}, {w.x, w.y + r - 3}, {w.x - r + 3, w.y + 6}, {w.x + 5, w.y + 10}})
    EXPECT_EQ(bezel.pixel(x, y), see_through) << "window at " << x << "," << y;
  // Beyond the window at 45 degrees, where a square picture's corner would reach.
  for (const auto& [dx, dy] : {std::pair{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
    const int x = w.x + dx * (r + 4), y = w.y + dy * (r + 4);
    EXPECT_NE(bezel.pixel(x, y), see_through) << "face at " << x << "," << y;
  }
  const auto yellow = [](draw::Colour c) { return c.r > 200 && c.g > 180 && c.b < 100; };
  for (const int x : {w.x - r / 2, w.x, w.x + r / 2}) EXPECT_TRUE(yellow(bezel.pixel(x, w.y))) << "symbol at " << x;
  EXPECT_FALSE(yellow(bezel.pixel(w.x - r / 8, w.y))) << "a gap between the centre and the left wing";
  for (const double a : {-30.0, 30.0}) {
    const double rad = a * M_PI / 180;
    const int x = static_cast<int>(std::lround(w.x + (r + 5) * std::sin(rad)));
    const int y = static_cast<int>(std::lround(w.y - (r + 5) * std::cos(rad)));
    EXPECT_GT(bezel.pixel(x, y).r, 150) << "bank mark at " << a;
  }
}

TEST(PanelArt, LampsLightTheirLegendsByImage) {
  const art::GaugeArt* gind = art::find("GIND");
  std::vector<art::ImageSpec> lamps;
  for (const art::ImageSpec& i : gind->images)
    if (i.look == art::Look::Lamp) lamps.push_back(i);
  ASSERT_EQ(lamps.size(), 3u);
  const draw::Colour red = draw::rgb(255, 40, 30);
  for (const art::ImageSpec& lamp : lamps) {
    const draw::Surface s = draw_image(lamp);
    keep_picture(s, "gear_light_" + std::to_string(lamp.index) + ".png");
    const int half = lamp.height / 2;
    // 0 the green arrow above, 1 UNLK below, 2 both.
    const bool unlocked = lamp.index != 0, arrow = lamp.index != 1;
    EXPECT_EQ(pixels_near(s, red, half, lamp.height) > 3, unlocked) << lamp.index;
    EXPECT_EQ(s.pixel(lamp.width / 2, lamp.height / 5) == colour(art::kGreen), arrow) << lamp.index;
  }
  // Of two images, the second lights the legend and the first does not.
  const art::GaugeArt* caut = art::find("CAUT");
  const art::ImageSpec* dark = nullptr;
  const art::ImageSpec* lit = nullptr;
  for (const art::ImageSpec& i : caut->images) {
    if (i.look == art::Look::Lamp && i.legend == "CAUT") (i.index == 0 ? dark : lit) = &i;
  }
  ASSERT_NE(dark, nullptr);
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ(pixels_near(draw_image(*dark), colour(art::kAmber), 0, dark->height), 0);
  EXPECT_GT(pixels_near(draw_image(*lit), colour(art::kAmber), 0, lit->height), 5);
}

}  // namespace
}  // namespace panelart
