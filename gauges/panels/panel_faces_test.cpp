// The panels' faces as a pilot reads them in their windows: every control named where the
// artwork table prints its name, and every lamp's legends lit under the light test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/artwork_overhead.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/testing/panel.h"
#include "platform/draw/draw.h"
#include "platform/fsapi/fsapi.h"
#include "sim/panel_config.h"
#include "sim/panels.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
namespace draw = platform::draw;
using testing::Panel;

// The gauges of a window and where each stands in it, by the cockpit's panel configuration.
std::vector<simhost::PanelGaugePlace> gauges_of(std::int32_t window) {
  std::string error;
  const auto config = simhost::read_panel_config(PELLWICK_PANEL_CONFIG_FILE, error);
  if (!config) throw std::runtime_error(error);
  for (const simhost::PanelWindowConfig& w : config->windows)
    if (w.id == window) return w.gauges;
  throw std::logic_error("no window " + std::to_string(window));
}

// The window drawn after a frame, opened first when it is a pop-up.
const draw::Surface& window_drawn(Panel& panel, std::int32_t window) {
  if (window != 0) panel.sim().panels()->open_window(window);
  panel.advance(110ms);
  const draw::Surface* picture = panel.window_picture(window);
  if (picture == nullptr) throw std::logic_error("window " + std::to_string(window) + " is not drawn");
  return *picture;
}

// A box of a gauge's face on the window, where the window draws the gauge scaled to its place.
struct Placed {
  int x, y, width, height;
};
Placed on_window(const simhost::PanelGaugePlace& place, const artwork::GaugeArt& art, int x, int y, int width,
                 int height) {
  const double sx = double(place.rect.width) / art.width, sy = double(place.rect.height) / art.height;
  const int left = place.rect.left + static_cast<int>(std::floor(x * sx));
  const int top = place.rect.top + static_cast<int>(std::floor(y * sy));
  return {left, top, static_cast<int>(std::ceil(width * sx)) + 1, static_cast<int>(std::ceil(height * sy)) + 1};
}

int count_in(const draw::Surface& s, Placed p, auto&& wanted) {
  const int x = p.x, y = p.y, width = p.width, height = p.height;
  int n = 0;
  for (int py = std::max(0, y); py < std::min(s.height(), y + height); ++py)
    for (int px = std::max(0, x); px < std::min(s.width(), x + width); ++px) n += wanted(s.pixel(px, py)) ? 1 : 0;
  return n;
}

// A printed legend's pixels: white, or nearly (the capitals' edges are smoothed).
bool printed(draw::Colour c) {
  return c.r >= 170 && c.g >= 170 && c.b >= 170 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 40;
}

struct Names {
  std::int32_t window;
  std::string_view gauge;
  std::vector<std::string_view> names;
};

// What each panel names; a name the table loses, or a name hidden under a control, fails.
const std::vector<Names>& named_controls() {
  static const std::vector<Names> all = {
      {20, "ELEC", {"BAT 1", "BAT 2", "GEN 1", "GEN 2", "APU GEN", "EXT PWR", "BUS TIE", "AC ESS FEED", "GALLEY"}},
      {20, "HYFU", {"ENG 1 PUMP", "ELEC PUMP", "PTU", "ENG 2 PUMP", "L TK 1", "L TK 2", "CTR TK 1", "CTR TK 2",
                    "R TK 1", "R TK 2", "X FEED", "MODE SEL", "FUEL PUMPS"}},
      {20, "AIRC", {"X BLEED", "SHUT", "AUTO", "OPEN", "PACK FLOW", "LO", "NORM", "HI", "CKPT", "FWD CABIN",
                    "AFT CABIN", "COLD", "HOT", "ENG 1 BLEED", "ENG 2 BLEED", "APU BLEED", "PACK 1", "PACK 2",
                    "HOT AIR", "RAM AIR"}},
      {20, "LOVH", {"LDG ELEV", "MODE SEL", "MAN", "V/S", "EMER EXIT LT", "ARM", "NO", "SMOKING", "SEAT", "BELTS",
                    "ANN LT", "TEST", "BRT", "DIM", "DOME", "STBY", "COMPASS", "APU MASTER", "APU START", "WING",
                    "ENG 1", "ENG 2", "ANTI ICE", "PROBE/WINDOW", "HEAT", "STROBE", "BEACON", "NAV", "LOGO", "LAND",
                    "NOSE", "T.O", "TAXI"}},
      {20, "FLTC", {"ADR 1", "ADR 2", "ADR 3", "ELAC 1", "SEC 1", "FAC 1"}},
      {20, "LLOH", {"SYS", "G/S MODE", "FLAP MODE", "LDG FLAP 3", "WIPER", "SLOW", "FAST"}},
      {20, "RLOH", {"ELAC 2", "SEC 2", "SEC 3", "FAC 2", "ISOL VALVE", "BLOWER", "EXTRACT", "CAB FANS", "ENG 1",
                    "ENG 2", "WIPER"}},
      {20, "ADIR", {"DATA", "IR 1", "IR 2", "IR 3"}},
      {21, "ENGS", {"ENG 1", "ENG 2", "MASTER", "ON", "OFF", "CRANK", "NORM", "IGN", "START", "MODE"}},
      {22, "APED", {"PARK BRK", "RUD TRIM", "L", "R", "SPEED BRAKE", "ARM", "RET", "FULL", "FLAPS", "0", "1", "2", "3"}},
      {23, "ECAM", {"UPPER", "LOWER", "ATT HDG", "AIR DATA", "EIS DMC", "ECAM/ND"}},
  };
  return all;
}

TEST(PanelFaces, EveryWindowShowsEachControlsName) {
  for (const std::int32_t window : {20, 21, 22, 23}) {
    Panel panel;
    const draw::Surface& picture = window_drawn(panel, window);
    for (const simhost::PanelGaugePlace& place : gauges_of(window)) {
      const artwork::GaugeArt* art = artwork::find(place.name);
      if (art == nullptr) continue;
      // Each name the panel must carry is printed by its table.
      for (const Names& n : named_controls()) {
        if (n.window != window || n.gauge != place.name) continue;
        for (const std::string_view name : n.names) {
          const bool found = std::any_of(art->labels.begin(), art->labels.end(),
                                         [name](const artwork::FaceLabel& l) { return l.text == name; });
          EXPECT_TRUE(found) << place.name << " does not name " << name;
        }
      }
      // Every name printed shows on the drawn window: none lies under a control.
      for (const artwork::FaceLabel& l : art->labels) {
        if (l.kind != artwork::FaceLabel::Kind::Name) continue;
        const int shown = count_in(picture, on_window(place, *art, l.x, l.y, l.width, l.height), printed);
        EXPECT_GE(shown, 3) << place.name << ": \"" << l.text << "\" at " << l.x << "," << l.y;
      }
    }
  }
}

// A selector's pointer on its drawn gauge turns to the mark its table prints for the position the
// value names.
TEST(PanelFaces, EachSelectorPointsAtTheMarkOfItsValue) {
  struct Case {
    std::int32_t window;
    std::string_view gauge;
    artwork::Role role;
    std::int32_t StateStore::*value;
    std::vector<std::pair<std::int32_t, std::string_view>> marks;
  };
  const Case cases[] = {
      {20, "AIRC", artwork::Role::AircXbleed, &StateStore::airc_xbleed_pos, {{0, "SHUT"}, {1, "AUTO"}, {2, "OPEN"}}},
      {20, "AIRC", artwork::Role::AircPackFlow, &StateStore::airc_pack_pos, {{0, "LO"}, {1, "NORM"}, {2, "HI"}}},
      {20, "AIRC", artwork::Role::AircCkptTemp, &StateStore::airc_ctmp_pos, {{0, "COLD"}, {6, "HOT"}}},
      {20, "AIRC", artwork::Role::AircAftTemp, &StateStore::airc_atmp_pos, {{0, "COLD"}, {6, "HOT"}}},
      {20, "LLOH", artwork::Role::LlohWiper, &StateStore::lloh_wiper, {{0, "OFF"}, {1, "SLOW"}, {2, "FAST"}}},
      {20, "RLOH", artwork::Role::RlohWiper, &StateStore::rloh_wiper, {{0, "OFF"}, {1, "SLOW"}, {2, "FAST"}}},
      // The engine mode selector: 0 the middle, 1 turned left, 2 turned right to start.
      {21, "ENGS", artwork::Role::EngsSelector, &StateStore::StarterKnob, {{1, "CRANK"}, {0, "NORM"}, {2, "IGN"}}},
  };
  for (const Case& c : cases) {
    Panel panel;
    panel.sim().panels()->open_window(c.window);
    const artwork::GaugeArt* art = artwork::find(c.gauge);
    ASSERT_NE(art, nullptr);
    const auto knob = std::find_if(art->chain.begin(), art->chain.end(),
                                   [&c](const artwork::ElementSpec& e) { return e.role == c.role; });
    ASSERT_NE(knob, art->chain.end()) << c.gauge;
    const int diameter = testing::resource_picture(knob->image).width();
    const double cx = knob->x + diameter / 2.0, cy = knob->y + diameter / 2.0;
    // The angle from the knob's centre to the nearest mark of that text.
    const auto mark_angle = [&](std::string_view text) {
      double best = 1e9, angle = 0;
      for (const artwork::FaceLabel& l : art->labels) {
        if (l.text != text) continue;
        const double dx = l.x + l.width / 2.0 - cx, dy = l.y + l.height / 2.0 - cy;
        if (std::hypot(dx, dy) < best) best = std::hypot(dx, dy), angle = std::atan2(dx, -dy) * 180 / M_PI;
      }
      return angle;
    };
    for (const auto& [value, mark] : c.marks) {
      panel.module().state.*c.value = value;
      panel.advance(55ms);
      const draw::Surface* picture = panel.picture(std::string(c.gauge));
      ASSERT_NE(picture, nullptr);
      const auto pointer = testing::knob_pointer_angle(*picture, *knob, diameter);
      ASSERT_TRUE(pointer) << c.gauge << " " << mark;
      EXPECT_NEAR(*pointer, mark_angle(mark), 20) << c.gauge << ": at " << value << " towards " << mark;
    }
  }
}

// The legends an image lights: a pushbutton's upper by bit 1 and lower by bit 0 of its index, a
// guarded button's lower by bit 1, a lamp's by its index, an annunciator's always.
struct LitLegend {
  int x, y, width, height;  // the box inside the image where its characters stand
  artwork::Rgb colour;
};
std::vector<LitLegend> lit_legends(const artwork::ImageSpec& image) {
  using artwork::Look;
  std::vector<LitLegend> out;
  const int w = image.width, h = image.height;
  switch (image.look) {
    case Look::PushButton:
    case Look::GuardedSwitch: {
      const artwork::LegendBoxes b = artwork::pushbutton_legend_boxes(0, 0, w, h);
      const bool guarded = image.look == Look::GuardedSwitch;
      const bool upper = !guarded && (image.index & 2) != 0, lower = guarded ? (image.index & 2) != 0 : (image.index & 1) != 0;
      if (upper && !image.legend.empty()) out.push_back({b.upper.x, b.upper.y, b.upper.width, b.upper.height, artwork::kAmber});
      // Inside the lower legend's frame, where only its characters are.
      if (lower && !image.lower.empty())
        out.push_back({b.lower.x + 2, b.lower.y + 2, b.lower.width - 4, b.lower.height - 4, image.colour});
      break;
    }
    case Look::Lamp: {
      const int lit = image.count == 2 ? (image.index == 1 ? 3 : 0) : image.index + 1;
      const bool single = image.count == 2 && image.lower.empty() && image.caption.empty();
      if (single && lit != 0) out.push_back({2, 3, w - 4, h - 6, image.upper_colour});
      if (single) break;
      const int rows = image.caption.empty() ? 2 : 3;
      if ((lit & 1) != 0 && !image.legend.empty()) out.push_back({2, 1, w - 4, h / rows, image.upper_colour});
      if ((lit & 2) != 0 && !image.lower.empty()) out.push_back({2, h - h / rows, w - 4, h / rows - 1, image.colour});
      break;
    }
    case Look::Annunciator: out.push_back({1, 1, w - 2, h - 2, image.colour}); break;
    default: break;
  }
  return out;
}

TEST(PanelFaces, EveryLampLightsItsLegendsUnderTheLightTest) {
  int legends = 0;
  for (const std::int32_t window : {0, 20, 21, 22, 23}) {
    Panel panel;
    StateStore& s = panel.module().state;
    s.elec_bat_switch_1_pos = true;
    s.elec_bat_switch_2_pos = true;
    s.lovh_ann_pos = 2;  // TEST
    panel.advance(300ms);
    ASSERT_TRUE(s.LightTest) << "the annunciator switch at TEST with the batteries on";
    const draw::Surface& picture = window_drawn(panel, window);
    for (const simhost::PanelGaugePlace& place : gauges_of(window)) {
      const artwork::GaugeArt* art = artwork::find(place.name);
      const std::vector<simhost::DrawnElement>* drawn = panel.sim().panels()->drawn(place.name);
      if (art == nullptr || drawn == nullptr) continue;
      for (const simhost::DrawnElement& d : *drawn) {
        if (d.kind != platform::fsapi::element_kind::icon || d.image < 0) continue;
        const std::int32_t id = d.element->resource_id + d.image;
        const auto image = std::find_if(art->images.begin(), art->images.end(),
                                        [id](const artwork::ImageSpec& i) { return i.id == id; });
        if (image == art->images.end()) continue;
        for (const LitLegend& l : lit_legends(*image)) {
          ++legends;
          // Nearer the legend's lit colour than the lamp's dark face: small capitals are
          // smoothed into the face around them.
          const auto lit = [&l](draw::Colour c) {
            const auto from = [c](artwork::Rgb o) { return std::abs(c.r - o.r) + std::abs(c.g - o.g) + std::abs(c.b - o.b); };
            return from(l.colour) < from(artwork::kButtonFace) && from(l.colour) < from(artwork::kLegendDark);
          };
          const Placed at = on_window(place, *art, d.box.left + l.x, d.box.top + l.y, l.width, l.height);
          EXPECT_GE(count_in(picture, at, lit), 4)
              << place.name << ": image " << id << " (" << image->legend << "/" << image->lower << ") at "
              << d.box.left << "," << d.box.top;
        }
      }
    }
  }
  EXPECT_GE(legends, 80) << "the lamps of the main panel, the overhead and the pedestals";
}

}  // namespace
}  // namespace pellwick
