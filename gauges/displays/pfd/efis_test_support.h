#pragma once
// The primary flight and navigation displays on the test panel, powered, read off the
// recording canvas: a frame lets the simulator's held variables reach the aircraft data
// snapshot, then the display draws once more with what the test has set on the module.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gauges/displays/display_gauges.h"
#include "gauges/displays/pfd/efis_display.h"
#include "gauges/frame/acdata.h"
#include "gauges/module/module.h"
#include "gauges/testing/panel.h"
#include "platform/draw/dc.h"
#include "platform/draw/draw.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick::displays::testing {

using draw::DrawRecord;
using draw::Point;

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kFeetPerMetre = 3.280839895013123;
// The simulator's units of the aircraft's position (0x47, 0x48), as the module reads them.
inline constexpr double kLatitudeUnit = 8.998425275459816e-06, kLongitudeUnit = 1.278976924368144e-12;

// Pins the aircraft's position, degrees north and east, in those units.
inline void pin_position(pellwick::testing::Panel& panel, double latitude, double longitude) {
  panel.pin(0x47, latitude / kLatitudeUnit);
  panel.pin(0x48, (longitude < 0 ? longitude + 360 : longitude) / kLongitudeUnit);
}

// A display gauge's child element: the surface it draws on.
inline platform::fsapi::ElementHeader* child_element(std::string_view gauge) {
  return display_elements(gauge)[0]->first_child;
}
inline draw::Dc& dc_of(platform::fsapi::ElementHeader* element) { return *static_cast<draw::Dc*>(element->dc); }

inline bool near(Point a, Point b, double tolerance = 1e-3) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// An element of its own size, for a display object of its own on the panel's module.
struct OwnElement {
  OwnElement(int width, int height) : surface(width, height), dc(surface, objects) {
    element.dc = &dc;
    element.image_width = width;
    element.image_height = height;
    surface.attach_log(&log);
  }
  draw::Surface surface;
  draw::GdiObjects objects;
  draw::Dc dc;
  platform::fsapi::ElementHeader element;
  draw::DrawLog log;
};

// A display object of its own on such an element, at brightness 90.
template <class Display>
struct OwnDisplay : OwnElement {
  OwnDisplay(Module& m, int width, int height) : OwnElement(width, height), display(m, &element) {
    display.brightness = 90;
  }
  Display display;
};

// An element size and the world scale it gives.
struct ScaleCase {
  int width, height;
  float scale;
};

// Where a world point of a frame turned by `degrees` about `centre` (design units) lands on
// the device at the scale.
inline Point turned_about(Point centre, double degrees, Point world, double scale) {
  const double a = degrees * kPi / 180.0;
  return Point{scale * (centre.x + world.x * std::cos(a) - world.y * std::sin(a)),
               scale * (centre.y + world.x * std::sin(a) + world.y * std::cos(a))};
}

class EfisTest : public ::testing::Test {
 protected:
  explicit EfisTest(std::string_view gauge) : gauge_(gauge) {
    panel.switch_panel_lights(true);
    m().state.PFDLights = m().state.NDLights = 90;
    dc_of(element()).surface().attach_log(&log);
    // In the air, level, well above the ground.
    panel.pin(0x3C, 0);
    panel.pin(0x266, 3000 / kFeetPerMetre);
  }
  ~EfisTest() override { dc_of(element()).surface().attach_log(nullptr); }

  Module& m() { return panel.module(); }
  platform::fsapi::ElementHeader* element() const { return child_element(gauge_); }
  const AircraftDataSnapshot& snapshot() { return *m().acdata; }

  // One frame for the held variables, then the display drawn alone into an empty log.
  void draw() {
    panel.advance(std::chrono::milliseconds(55));
    redraw();
  }
  // The display drawn again from the snapshot and state as they are.
  void redraw() {
    log.clear();
    render();
  }
  virtual void render() = 0;

  std::vector<DrawRecord> of_kind(DrawRecord::Kind kind) const { return log.of_kind(kind); }
  // Lines drawn with a pen of this colour.
  std::vector<DrawRecord> lines(draw::Argb colour) const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Line))
      if (r.pen_argb == colour) out.push_back(r);
    return out;
  }
  // The line with these two world ends (in either order), if drawn.
  std::optional<DrawRecord> line(Point a, Point b) const {
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Line))
      if ((near(r.world[0], a) && near(r.world[1], b)) || (near(r.world[0], b) && near(r.world[1], a))) return r;
    return std::nullopt;
  }
  std::vector<DrawRecord> strings(const std::string& text) const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::String))
      if (r.utf8 == text) out.push_back(r);
    return out;
  }

  pellwick::testing::Panel panel;
  draw::DrawLog log;

 private:
  std::string gauge_;
};

class PfdTest : public EfisTest {
 protected:
  PfdTest() : EfisTest("PFD") {}
  EfisDisplay& pfd() { return *m().displays.pfd; }
  void render() override { pfd().pfd_render(&dc_of(element())); }
};

class NdTest : public EfisTest {
 protected:
  NdTest() : EfisTest("ND") {}
  NdDisplay& nd() { return *m().displays.nd; }
  void render() override { nd().nd_render(&dc_of(element())); }
};

// Colours at brightness 90, by hand: 255 x 0.9 = 229.5 -> 229 (0xE5), 124 -> 111 (0x6F),
// 252 -> 226 (0xE2).
inline constexpr draw::Argb kWhite90 = 0xFFE5E5E5u, kGreen90 = 0xFF6FE200u, kYellow90 = 0xFFE5E500u,
                            kRed90 = 0xFFE50000u;

}  // namespace pellwick::displays::testing
