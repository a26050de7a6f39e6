// The panels' faces as a pilot reads them in their windows: every control named where the
// artwork table prints its name, and every lamp's legends lit under the light test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/artwork_overhead.h"
#include "gauges/panels/artwork_pedestal.h"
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
      {20, "LLOH", {"SYS", "G/S", "FLAP", "LDG", "FLAP 3", "MODE", "WIPER", "SLOW", "FAST"}},
      {20, "RLOH", {"ELAC 2", "SEC 2", "SEC 3", "FAC 2", "ISOL", "VALVE", "BLOWER", "EXTRACT", "CAB FANS", "ENG 1",
                    "ENG 2", "WIPER"}},
      {20, "ADIR", {"DATA", "IR 1", "IR 2", "IR 3"}},
      {21, "ENGS", {"ENG 1", "ENG 2", "MASTER", "ON", "OFF", "CRANK", "NORM", "IGN", "START", "MODE"}},
      {22, "APED", {"PARK BRK", "RUD TRIM", "L", "R", "SPEED BRAKE", "ARM", "RET", "FULL", "FLAPS", "0", "1", "2", "3"}},
      {23, "ECAM", {"UPPER", "LOWER", "ATT HDG", "AIR DATA", "EIS DMC", "ECAM/ND"}},
      {0, "DCTL", {"QNH", "PUSH STD", "inHg", "hPa", "LS", "VOR", "NAV", "ARC", "10", "20", "40", "80", "160",
                   "320", "ADF", "1", "2"}},
      {0, "DBRT", {"PFD", "ND", "ECAM", "SEL", "1", "2", "3"}},
      {0, "RMI", {"VOR", "ADF"}},
      {21, "RMP", {"FREQ", "CRS"}},
      {21, "RADN", {"COM1", "COM2", "NAV1", "NAV2", "ADF", "CRS"}},
      {21, "ATCP", {"CODE"}},
      {21, "THRT", {"ENG 1", "ENG 2", "TOGA", "FLX/MCT", "CL", "IDLE", "REV"}},
      {0, "APLT", {"SPD/MACH", "HDG", "ALT", "V/S"}},
  };
  return all;
}

// The four zoom windows each open at their own place, none covering another, so a click meant
// for one display never lands on another's zoom.
TEST(PanelFaces, TheZoomWindowsOpenApart) {
  std::string error;
  const auto config = simhost::read_panel_config(PELLWICK_PANEL_CONFIG_FILE, error);
  ASSERT_TRUE(config) << error;
  std::vector<simhost::PanelWindowConfig> zooms;
  for (const simhost::PanelWindowConfig& w : config->windows)
    if (w.id >= 50 && w.id <= 53) zooms.push_back(w);
  ASSERT_EQ(zooms.size(), 4u);
  for (std::size_t i = 0; i < zooms.size(); ++i)
    for (std::size_t j = i + 1; j < zooms.size(); ++j) {
      const platform::Rect a = zooms[i].rect, b = zooms[j].rect;
      const bool apart = a.right() <= b.left || b.right() <= a.left || a.bottom() <= b.top || b.bottom() <= a.top;
      EXPECT_TRUE(apart) << zooms[i].title << " and " << zooms[j].title;
    }
}

// Each panel that prints a name, mark, legend or title stands in its window at its face's own
// size or larger: one drawn smaller shrinks its names below the size its face sets them at.
TEST(PanelFaces, EveryPanelWithNamesStandsAtItsFullSize) {
  std::string error;
  const auto config = simhost::read_panel_config(PELLWICK_PANEL_CONFIG_FILE, error);
  ASSERT_TRUE(config) << error;
  int panels = 0;
  for (const simhost::PanelWindowConfig& w : config->windows)
    for (const simhost::PanelGaugePlace& place : w.gauges) {
      const artwork::GaugeArt* art = artwork::find(place.name);
      if (art == nullptr) continue;
      const bool text = !art->labels.empty() || std::any_of(art->images.begin(), art->images.end(),
                                                            [](const artwork::ImageSpec& i) {
                                                              return !i.legend.empty() || !i.lower.empty();
                                                            });
      if (!text) continue;
      ++panels;
      EXPECT_GE(place.rect.width, art->width) << "window " << w.id << ": " << place.name;
      EXPECT_GE(place.rect.height, art->height) << "window " << w.id << ": " << place.name;
    }
  EXPECT_GE(panels, 35);
}

// No mark for a position a control cannot reach: the ND mode knob turns from LS to ARC only.
TEST(PanelFaces, TheNdModeKnobMarksOnlyItsFourModes) {
  const artwork::GaugeArt* dctl = artwork::find("DCTL");
  ASSERT_NE(dctl, nullptr);
  for (const artwork::FaceLabel& l : dctl->labels) EXPECT_NE(l.text, "PLAN");
}

TEST(PanelFaces, EveryWindowShowsEachControlsName) {
  for (const std::int32_t window : {0, 20, 21, 22, 23}) {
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

// A knob's element of `role` on its gauge and its picture's diameter.
std::pair<artwork::ElementSpec, int> knob_of(std::string_view gauge, artwork::Role role) {
  const artwork::GaugeArt* art = artwork::find(gauge);
  if (art == nullptr) throw std::logic_error("no gauge " + std::string(gauge));
  const auto knob = std::find_if(art->chain.begin(), art->chain.end(),
                                 [role](const artwork::ElementSpec& e) { return e.role == role; });
  if (knob == art->chain.end()) throw std::logic_error(std::string(gauge) + " has no element of that role");
  return {*knob, testing::resource_picture(knob->image).width()};
}

// Where the knob's pointer stands on its gauge as drawn after a frame.
std::optional<double> pointer_after_a_frame(Panel& panel, std::string_view gauge, const artwork::ElementSpec& knob,
                                            int diameter) {
  panel.advance(55ms);
  const draw::Surface* picture = panel.picture(std::string(gauge));
  if (picture == nullptr) throw std::logic_error(std::string(gauge) + " is not drawn");
  return testing::knob_pointer_angle(*picture, knob, diameter);
}

// What sets a control's value: a saved panel value or the simulator's variable the picture follows.
using SetValue = std::function<void(Panel&, std::int32_t)>;
SetValue state(std::int32_t StateStore::*value) {
  return [value](Panel& p, std::int32_t v) { p.module().state.*value = v; };
}
SetValue simulator(std::int32_t variable) {
  return [variable](Panel& p, std::int32_t v) { p.pin(variable, v); };
}

// A selector's pointer on its drawn gauge turns to the mark its table prints for the position the
// value names.
TEST(PanelFaces, EachSelectorPointsAtTheMarkOfItsValue) {
  struct Case {
    std::int32_t window;
    std::string_view gauge;
    artwork::Role role;
    SetValue set;
    std::vector<std::pair<std::int32_t, std::string_view>> marks;
  };
  const Case cases[] = {
      {20, "AIRC", artwork::Role::AircXbleed, state(&StateStore::airc_xbleed_pos), {{0, "SHUT"}, {1, "AUTO"}, {2, "OPEN"}}},
      {20, "AIRC", artwork::Role::AircPackFlow, state(&StateStore::airc_pack_pos), {{0, "LO"}, {1, "NORM"}, {2, "HI"}}},
      {20, "AIRC", artwork::Role::AircCkptTemp, state(&StateStore::airc_ctmp_pos), {{0, "COLD"}, {6, "HOT"}}},
      {20, "AIRC", artwork::Role::AircFwdTemp, state(&StateStore::airc_ftmp_pos), {{0, "COLD"}, {6, "HOT"}}},
      {20, "AIRC", artwork::Role::AircAftTemp, state(&StateStore::airc_atmp_pos), {{0, "COLD"}, {6, "HOT"}}},
      {20, "LLOH", artwork::Role::LlohWiper, state(&StateStore::lloh_wiper), {{0, "OFF"}, {1, "SLOW"}, {2, "FAST"}}},
      {20, "RLOH", artwork::Role::RlohWiper, state(&StateStore::rloh_wiper), {{0, "OFF"}, {1, "SLOW"}, {2, "FAST"}}},
      // The engine mode selector: 0 the middle, 1 turned left, 2 turned right to start.
      {21, "ENGS", artwork::Role::EngsSelector, state(&StateStore::StarterKnob), {{1, "CRANK"}, {0, "NORM"}, {2, "IGN"}}},
      // The EFIS control panel: the ND's rose modes and arc, its range, the baro unit.
      {0, "DCTL", artwork::Role::DctlModeKnob, state(&StateStore::nd_DisplayMode),
       {{0, "LS"}, {1, "VOR"}, {2, "NAV"}, {3, "ARC"}}},
      {0, "DCTL", artwork::Role::DctlRangeKnob, state(&StateStore::dctl_Range),
       {{0, "10"}, {1, "20"}, {2, "40"}, {3, "80"}, {4, "160"}, {5, "320"}}},
      {0, "DCTL", artwork::Role::DctlBaroUnit, state(&StateStore::BaroMode), {{1, "inHg"}, {0, "hPa"}}},
      // The ECAM panel's four selectors and the ADIRS data selector.
      {23, "ECAM", artwork::Role::EcamAttKnob, state(&StateStore::ecam_att_pos), {{0, "CPT"}, {1, "NORM"}, {2, "F/O"}}},
      {23, "ECAM", artwork::Role::EcamAirKnob, state(&StateStore::ecam_air_pos), {{0, "CPT"}, {1, "NORM"}, {2, "F/O"}}},
      {23, "ECAM", artwork::Role::EcamEisKnob, state(&StateStore::ecam_eis_pos), {{0, "CPT"}, {1, "NORM"}, {2, "F/O"}}},
      {23, "ECAM", artwork::Role::EcamEcamKnob, state(&StateStore::ecam_ecam_pos), {{0, "CPT"}, {1, "NORM"}, {2, "F/O"}}},
      {20, "ADIR", artwork::Role::AdirDataSelector, state(&StateStore::adir_data), {{0, "TEST"}, {1, "TK/GS"}, {2, "PPOS"}}},
  };
  for (const Case& c : cases) {
    Panel panel;
    if (c.window != 0) panel.sim().panels()->open_window(c.window);
    const artwork::GaugeArt* art = artwork::find(c.gauge);
    const auto [knob, diameter] = knob_of(c.gauge, c.role);
    const double cx = knob.x + diameter / 2.0, cy = knob.y + diameter / 2.0;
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
      c.set(panel, value);
      const auto pointer = pointer_after_a_frame(panel, c.gauge, knob, diameter);
      ASSERT_TRUE(pointer) << c.gauge << " " << mark;
      // Angles compared across the bottom of the dial, where -180 and 180 meet.
      const double off = std::remainder(*pointer - mark_angle(mark), 360.0);
      EXPECT_NEAR(off, 0, 20) << c.gauge << ": at " << value << " towards " << mark << ", pointer " << *pointer;
    }
  }
}

// A knob that prints no mark for each position turns its pointer by its value to the angle of
// that position: each step of the ECAM panels' brightness knobs and selectors, the landing
// elevation and the ADIRS data selector, nearer its own position than either neighbour's, so
// that a picture one step off fails.
TEST(PanelFaces, EachUnmarkedKnobPointsAtThePositionOfItsValue) {
  struct Case {
    std::int32_t window;
    std::string_view gauge;
    artwork::Role role;
    SetValue set;
    int positions;
    std::function<std::int32_t(int)> value_of;  // the value that shows a position
  };
  const auto same = [](int p) { return p; };
  const auto brightness = [](int p) { return 35 + 5 * p; };
  const Case cases[] = {
      {23, "ECAM", artwork::Role::EcamEwdKnob, state(&StateStore::EWDLights), 14, brightness},
      {23, "ECAM", artwork::Role::EcamSdKnob, state(&StateStore::SDLights), 14, brightness},
      {23, "ECAM", artwork::Role::EcamAttKnob, state(&StateStore::ecam_att_pos), 3, same},
      {23, "ECAM", artwork::Role::EcamAirKnob, state(&StateStore::ecam_air_pos), 3, same},
      {23, "ECAM", artwork::Role::EcamEisKnob, state(&StateStore::ecam_eis_pos), 3, same},
      {23, "ECAM", artwork::Role::EcamEcamKnob, state(&StateStore::ecam_ecam_pos), 3, same},
      {24, "ECA2", artwork::Role::EcamAttKnob, state(&StateStore::ecam_att_pos), 3, same},
      {20, "LOVH", artwork::Role::LovhLdgElev, state(&StateStore::lovh_ldgelev_pos), 19, same},
      {20, "ADIR", artwork::Role::AdirDataSelector, state(&StateStore::adir_data), 3, same},
  };
  for (const Case& c : cases) {
    Panel panel;
    panel.sim().panels()->open_window(c.window);
    const auto [knob, diameter] = knob_of(c.gauge, c.role);
    const double step = artwork::position_angle(1, c.positions) - artwork::position_angle(0, c.positions);
    for (int p = 0; p < c.positions; ++p) {
      c.set(panel, c.value_of(p));
      const auto pointer = pointer_after_a_frame(panel, c.gauge, knob, diameter);
      ASSERT_TRUE(pointer) << c.gauge << " " << p;
      const double want = artwork::position_angle(p, c.positions);
      EXPECT_NEAR(std::remainder(*pointer - want, 360.0), 0, step / 2)
          << c.gauge << " role " << static_cast<int>(c.role) << ": position " << p << ", pointer " << *pointer;
    }
  }
}

// A lever's picture on its drawn gauge: where its tip stands, in gauge pixels from the top (the
// tip is the lever's colour, apart from the seat's dark disc and the face).
std::optional<double> lever_tip(const draw::Surface& picture, const artwork::ElementSpec& lever, int width, int height) {
  const auto bright = [](draw::Colour c) { return c.r >= 180 && c.g >= 180 && c.b >= 180; };
  int top = -1, bottom = -1;
  for (int row = 0; row < height; ++row) {
    if (!bright(picture.pixel(lever.x + width / 2, lever.y + row))) continue;
    if (top < 0) top = row;
    bottom = row;
  }
  if (top < 0) return std::nullopt;
  // The lever runs from the seat's centre to its tip: the bright run's end away from the centre.
  const double centre = height / 2.0;
  return lever.y + (centre - top > bottom - centre ? top : bottom);
}

// Each lever stands beside the mark of its value: of the marks its face prints for its
// positions (each the one of its text nearest the lever), the one level with the lever's tip is
// its value's; a three-position lever stands in the middle at the value with no mark.
TEST(PanelFaces, EachLeverStandsAtTheMarkOfItsValue) {
  struct Case {
    std::int32_t window;
    std::string_view gauge;
    artwork::Role role;
    SetValue set;
    std::vector<std::pair<std::int32_t, std::string_view>> marks;  // "": the middle
  };
  // The speed brake by its simulator variables: 1 armed; else the handle's 0 retracted, 2 to 4
  // its three deployed positions.
  const SetValue speed_brake = [](Panel& p, std::int32_t v) {
    p.pin(0x144, v == 1 ? 1 : 0);
    p.pin(0x145, v <= 1 ? 0 : std::array{0, 0, 0x2000, 0x3000, 0x4000}[v]);
  };
  // The flap lever worked by its clicks, on the ground: all the way up, then down to the value.
  const SetValue flaps = [](Panel& p, std::int32_t v) {
    p.pin(0x3C, 1);
    testing::PanelGauge aped(p, "APED");
    for (int i = 0; i < 4; ++i) aped.click(artwork::Action::ApedFlapUp);
    for (int i = 0; i < v; ++i) aped.click(artwork::Action::ApedFlapDown);
  };
  const Case cases[] = {
      {0, "DCTL", artwork::Role::DctlSource1, state(&StateStore::dctl_Source1), {{2, "VOR"}, {1, ""}, {0, "ADF"}}},
      {0, "DCTL", artwork::Role::DctlSource2, state(&StateStore::dctl_Source2), {{2, "VOR"}, {1, ""}, {0, "ADF"}}},
      {21, "ENGS", artwork::Role::EngsMaster1, simulator(0x230), {{1, "ON"}, {0, "OFF"}}},
      {21, "ENGS", artwork::Role::EngsMaster2, simulator(0x23A), {{1, "ON"}, {0, "OFF"}}},
      {22, "APED", artwork::Role::ApedParkingBrake, simulator(0x143), {{0, "OFF"}, {1, "ON"}}},
      {22, "APED", artwork::Role::ApedSpeedBrake, speed_brake, {{1, "ARM"}, {0, "RET"}, {2, "1"}, {3, "2"}, {4, "FULL"}}},
      {22, "APED", artwork::Role::ApedFlapLever, flaps, {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "FULL"}}},
      {0, "RMI", artwork::Role::RmiLeftSwitch, state(&StateStore::rmi_knob_left), {{0, "VOR"}, {1, "ADF"}}},
      {0, "RMI", artwork::Role::RmiRightSwitch, state(&StateStore::rmi_knob_right), {{0, "VOR"}, {1, "ADF"}}},
      // The display panel's selector, only drawn, numbered from the top.
      {0, "DBRT", artwork::Role::DbrtSelector,
       [](Panel& p, std::int32_t v) { p.module().panels.dbrt_selector = v; },
       {{0, "1"}, {1, "2"}, {2, "3"}}},
  };
  for (const Case& c : cases) {
    Panel panel;
    if (c.window != 0) panel.sim().panels()->open_window(c.window);
    const artwork::GaugeArt* art = artwork::find(c.gauge);
    const auto [lever, width] = knob_of(c.gauge, c.role);
    const int height = testing::resource_picture(lever.image).height();
    const double lever_x = lever.x + width / 2.0;
    // The height of the mark of that text nearest the lever.
    const auto mark_y = [&](std::string_view text) {
      double best = 1e9, y = -1;
      for (const artwork::FaceLabel& l : art->labels) {
        const double dx = std::abs(l.x + l.width / 2.0 - lever_x);
        if (l.text == text && dx < best) best = dx, y = l.y + l.height / 2.0;
      }
      return y;
    };
    for (const auto& [value, mark] : c.marks) {
      c.set(panel, value);
      panel.advance(55ms);
      const draw::Surface* picture = panel.picture(std::string(c.gauge));
      ASSERT_NE(picture, nullptr);
      const auto tip = lever_tip(*picture, lever, width, height);
      ASSERT_TRUE(tip) << c.gauge << " at " << value;
      if (mark.empty()) {
        EXPECT_NEAR(*tip, lever.y + height / 2.0, height * 0.15) << c.gauge << " in the middle at " << value;
        continue;
      }
      std::string_view nearest;
      double best = 1e9;
      for (const auto& [other, text] : c.marks) {
        if (text.empty()) continue;
        const double y = mark_y(text);
        ASSERT_GE(y, 0) << c.gauge << " prints no " << text;
        if (std::abs(y - *tip) < best) best = std::abs(y - *tip), nearest = text;
      }
      EXPECT_EQ(nearest, mark) << c.gauge << " role " << static_cast<int>(c.role) << " at " << value << ": tip at "
                               << *tip << ", the mark at " << mark_y(mark);
    }
  }
}

// Each thrust lever, moved by its simulator variable, stands with its grip level with the mark
// of its detent, nearer it than any other; in reverse its amber latch stands level with REV.
TEST(PanelFaces, EachThrustLeverStandsAtTheMarkOfItsDetent) {
  const artwork::GaugeArt* art = artwork::find("THRT");
  ASSERT_NE(art, nullptr);
  const auto mark_y = [&](std::string_view text) {
    for (const artwork::FaceLabel& l : art->labels)
      if (l.text == text) return l.y + l.height / 2.0;
    return -100.0;
  };
  constexpr std::string_view kMarks[] = {"TOGA", "FLX/MCT", "CL", "IDLE", "REV"};
  using L = artwork::LeverLayout;
  // The rows of the lever's column, over its drag area, whose colour passes `wanted`: their middle.
  const auto middle = [](const draw::Surface& s, int x, auto&& wanted) -> std::optional<double> {
    int top = -1, bottom = -1;
    for (int y = L::area_y; y < L::area_y + L::area_height; ++y)
      if (wanted(s.pixel(x, y))) top = top < 0 ? y : top, bottom = y;
    if (top < 0) return std::nullopt;
    return (top + bottom) / 2.0;
  };
  const auto grip = [](draw::Colour c) { return c.r >= 180 && c.g >= 180 && c.b >= 180; };
  const auto latch = [](draw::Colour c) { return c.r >= 200 && c.g >= 150 && c.b < 90; };
  struct Case {
    std::int32_t value;
    std::string_view mark;
  };
  Panel panel;
  panel.sim().panels()->open_window(21);
  for (const Case c : {Case{16383, "TOGA"}, {12742, "FLX/MCT"}, {9102, "CL"}, {0, "IDLE"}, {-4096, "REV"}}) {
    for (const std::int32_t lever : {0x80, 0xA3}) panel.pin(lever, c.value);
    panel.advance(55ms);
    const draw::Surface* picture = panel.picture("THRT");
    ASSERT_NE(picture, nullptr);
    for (const int area_x : {L::lever1_x, L::lever2_x}) {
      const int x = L::picture_x(area_x) + L::picture_width / 2 - 8;  // beside the stem, through the grip
      const auto at = c.mark == "REV" ? middle(*picture, x + 8, latch) : middle(*picture, x, grip);
      ASSERT_TRUE(at) << c.mark;
      std::string_view nearest;
      double best = 1e9;
      for (const std::string_view m : kMarks)
        if (std::abs(mark_y(m) - *at) < best) best = std::abs(mark_y(m) - *at), nearest = m;
      EXPECT_EQ(nearest, c.mark) << "the lever at " << area_x << " for " << c.value << " stands at " << *at;
      EXPECT_LT(best, 4) << c.mark;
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

// The batteries on and the annunciator switch at TEST; whether the light test came on.
bool light_test_on(Panel& panel) {
  StateStore& s = panel.module().state;
  s.elec_bat_switch_1_pos = true;
  s.elec_bat_switch_2_pos = true;
  s.lovh_ann_pos = 2;  // TEST
  panel.advance(300ms);
  return s.LightTest;
}

TEST(PanelFaces, EveryLampLightsItsLegendsUnderTheLightTest) {
  int legends = 0;
  for (const std::int32_t window : {0, 20, 21, 22, 23}) {
    Panel panel;
    ASSERT_TRUE(light_test_on(panel)) << "the annunciator switch at TEST with the batteries on";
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

// The image an icon element draws, and the first of its set (what it is when it draws none).
const artwork::ImageSpec* image_of(const artwork::GaugeArt& art, std::int32_t id) {
  const auto i = std::find_if(art.images.begin(), art.images.end(), [id](const artwork::ImageSpec& s) { return s.id == id; });
  return i == art.images.end() ? nullptr : &*i;
}

// What an element shows lit: a readout's characters, a bar, annunciator, legend strip or lit
// overlay shown, a lamp's or button's legend lit, a knob's or switch's floodlit copy.
std::optional<std::string> lit_part(const artwork::GaugeArt& art, const simhost::DrawnElement& d) {
  using artwork::Look;
  if (d.kind == platform::fsapi::element_kind::string) {
    if (d.text.find_first_not_of(' ') != std::string::npos) return "readout \"" + d.text + "\"";
    return std::nullopt;
  }
  if (d.kind != platform::fsapi::element_kind::icon || d.image < 0) return std::nullopt;
  const artwork::ImageSpec* image = image_of(art, d.element->resource_id + d.image);
  if (image == nullptr) return std::nullopt;
  const std::string what = "image " + std::to_string(image->id) + " (" + std::string(image->legend) + "/" +
                           std::string(image->lower) + ")";
  switch (image->look) {
    case Look::Bar:
    case Look::Annunciator:
    case Look::ButtonLegend:
    case Look::LitIcon:
    case Look::LitPlate:
    case Look::LitBackground: return what;
    default: break;
  }
  // A lamp of three images lights something in each (the gear's arrow has no legend).
  if (image->look == Look::Lamp && image->count == 3) return what;
  if (image->lit || !lit_legends(*image).empty()) return what;
  return std::nullopt;
}

// Cold and dark (the cockpit's own option), every bus dead: no window shows a lit readout,
// lamp, bar or legend, the glareshield's FCU and EFIS panel, the pedestal's radios and the gear
// lights included.
TEST(PanelFaces, ColdAndDarkEveryWindowShowsNothingLit) {
  int readouts = 0;
  for (const std::int32_t window : {0, 20, 21, 22, 23, 24, 25}) {
    Panel panel(testing::PanelSetup{.options = "[A319 Options]\nColdDark=1\n"});
    panel.advance(300ms);
    ASSERT_FALSE(panel.module().state.DCEssBus) << "cold and dark";
    window_drawn(panel, window);
    for (const simhost::PanelGaugePlace& place : gauges_of(window)) {
      const artwork::GaugeArt* art = artwork::find(place.name);
      const std::vector<simhost::DrawnElement>* drawn = panel.sim().panels()->drawn(place.name);
      if (art == nullptr || drawn == nullptr) continue;
      // What shows without the bus: the standby altimeter's drum counter, the clock on its own
      // battery, the registration plate, and the add-on's option panel (not the aircraft's).
      const bool own_power = place.name == "SALT" || place.name == "CLCK" || place.name == "REG" || place.name == "AOPT";
      for (const simhost::DrawnElement& d : *drawn) {
        if (own_power && d.kind == platform::fsapi::element_kind::string) continue;
        readouts += d.kind == platform::fsapi::element_kind::string ? 1 : 0;
        if (const auto lit = lit_part(*art, d))
          ADD_FAILURE() << "window " << window << ", " << place.name << ": " << *lit << " at " << d.box.left << ","
                        << d.box.top;
      }
    }
  }
  EXPECT_GE(readouts, 10) << "the FCU's, EFIS panel's and radios' windows were drawn";
}

// Under the light test every lamp, button and annunciator that can light shows lit: each
// element whose image set carries a legend to light, the APU's MASTER and START buttons too.
TEST(PanelFaces, TheLightTestLightsEveryAnnunciator) {
  using artwork::Look;
  int lamps = 0;
  for (const std::int32_t window : {0, 20, 21, 22, 23, 24, 25}) {
    Panel panel;
    ASSERT_TRUE(light_test_on(panel)) << "the annunciator switch at TEST with the batteries on";
    window_drawn(panel, window);
    for (const simhost::PanelGaugePlace& place : gauges_of(window)) {
      const artwork::GaugeArt* art = artwork::find(place.name);
      const std::vector<simhost::DrawnElement>* drawn = panel.sim().panels()->drawn(place.name);
      if (art == nullptr || drawn == nullptr) continue;
      for (const simhost::DrawnElement& d : *drawn) {
        if (d.kind != platform::fsapi::element_kind::icon) continue;
        const artwork::ImageSpec* first = image_of(*art, d.element->resource_id);
        if (first == nullptr) continue;
        const bool lamp = first->look == Look::Lamp || first->look == Look::Annunciator ||
                          (first->look == Look::GuardedSwitch && !first->lower.empty()) ||
                          (first->look == Look::PushButton && !(first->legend.empty() && first->lower.empty()));
        if (!lamp) continue;
        ++lamps;
        EXPECT_TRUE(lit_part(*art, d)) << "window " << window << ", " << place.name << ": " << first->legend << "/"
                                       << first->lower << " at " << d.box.left << "," << d.box.top << " dark";
      }
    }
  }
  EXPECT_GE(lamps, 60);
}

}  // namespace
}  // namespace pellwick
