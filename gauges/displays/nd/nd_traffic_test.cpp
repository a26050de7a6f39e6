// The ND's traffic layer on the test panel: aircraft put into simhost's traffic list reach the
// layer through the interface's traffic table; what it draws of them by distance and height,
// where, and the traffic calls it raises frame by frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "aero/earth.h"
#include "gauges/displays/nd/nd_layer.h"
#include "gauges/displays/nd/nd_placement.h"
#include "gauges/displays/pfd/efis_test_support.h"
#include "gauges/frame/sound_requests.h"
#include "gauges/frame/sounds.h"
#include "platform/fsuipc/client.h"
#include "platform/os.h"
#include "platform/sound/recording.h"
#include "sim/headless.h"
#include "sim/traffic.h"
#include "testkit/testkit.h"

namespace pellwick::displays::testing {
namespace {

constexpr double kOwnAltitude = 5000;
// The range knob's positions.
enum Knob { k10 = 0, k20 = 1, k40 = 2, k80 = 3 };

constexpr draw::Argb kWhite = kWhite90, kRed = kRed90, kYellow = kYellow90;

struct Calls {
  std::uint32_t traffic = 0, climb = 0, descend = 0, clear = 0;
  bool operator==(const Calls&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Calls& c) {
  return os << "traffic " << c.traffic << " climb " << c.climb << " descend " << c.descend << " clear " << c.clear;
}

class NdTraffic : public NdTest {
 protected:
  NdTraffic() {
    // Heading north without variation at 5000 ft, level, ROSE NAV.
    panel.pin(0x51, 0);
    panel.pin(0x52, 0);
    panel.pin(0x4A, kOwnAltitude);
    level(0);
    set_range(k40);
    m().state.nd_DisplayMode = 2;
    draw();
  }
  simhost::TrafficList& traffic() { return panel.sim().host().aircraft.traffic; }
  void set_range(Knob knob) {
    static constexpr std::int32_t kRange[] = {10, 20, 40, 80};
    m().state.dctl_Range = knob;
    m().state.nd_DisplayRange = kRange[knob];
  }
  void level(double fpm) { panel.pin(0x41, fpm / 0.7689468503937007); }
  // An intruder `nm` away on a true bearing, `above` feet above the aircraft.
  void add(double nm, double bearing, double above, double fpm = 0) {
    const AircraftPlace here = nd_aircraft_place(m().panel);
    const aero::LatLon at = aero::destination({here.latitude, here.longitude}, bearing, nm);
    simhost::Intruder i;
    i.lat = at.lat, i.lon = at.lon, i.altitude_ft = kOwnAltitude + above, i.vertical_speed_fpm = fpm;
    traffic().add(i);
  }
  // One simulator frame (the table written, the gauges drawn) and the ND drawn again into the log,
  // with the calls the frame raised. The sound gauge plays and lowers the words of the frame
  // before ahead of the ND's drawing, so the words left are the ones this frame raised.
  Calls frame() {
    draw();
    const SoundRequests& after = m().sound_requests;
    return {after.tcas_traffic, after.tcas_climb, after.tcas_descend, after.tcas_clear};
  }
  // The traffic symbols: filled squares, circles, diamonds and outlined diamonds.
  std::vector<DrawRecord> symbols() const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : log.records) {
      const bool small_box = r.world.size() >= 2 && std::abs(std::abs(r.world[1].x - r.world[0].x) - 6) < 1e-6;
      const bool diamond = r.kind == DrawRecord::Kind::Polygon && r.world.size() == 4 &&
                           std::abs(r.world[2].y - r.world[0].y - 6) < 1e-6;
      if (diamond || ((r.kind == DrawRecord::Kind::Rectangle || r.kind == DrawRecord::Kind::Ellipse) && r.filled &&
                      small_box))
        out.push_back(r);
    }
    return out;
  }
  std::optional<DrawRecord> string(const std::string& text) const {
    const auto all = strings(text);
    if (all.empty()) return std::nullopt;
    return all.front();
  }
};

TEST_F(NdTraffic, TheRangeDecidesWhatIsDrawn) {
  add(19.9, 0, 3000);
  add(20.1, 90, 3000);
  add(4.9, 180, 3000);
  add(0.5, 270, 300);  // a resolution advisory
  struct Case {
    Knob knob;
    std::size_t drawn;
    Calls calls;
  };
  const Case cases[] = {
      {k80, 0, {}},                  // beyond 40: nothing, and no call for the close one
      {k40, 3, {0, 1, 0, 0}},        // within 20 NM
      {k10, 2, {}},                  // within 5 NM; the advisory is latched already
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.knob);
    set_range(c.knob);
    EXPECT_EQ(frame(), c.calls);
    EXPECT_EQ(symbols().size(), c.drawn);
  }
}

TEST_F(NdTraffic, PlacedByDistanceAndRelativeBearing) {
  // Knob at 20 NM: 6 units a mile; 5 NM at 45 degrees lies at (21.2, -21.2) from the centre.
  set_range(k20);
  add(5, 45, 800);
  frame();
  const auto s = symbols();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(s[0].world[0].x, 21.21, 0.05);
  EXPECT_NEAR(s[0].world[0].y + 3, -21.21, 0.05);
}

TEST_F(NdTraffic, ThreatClassesSymbolsTextsAndArrows) {
  struct Case {
    const char* what;
    double nm, above, fpm;
    DrawRecord::Kind kind;
    bool filled;
    draw::Argb colour;
    const char* text;  // null: none
    int arrow;         // 1 up, -1 down, 0 none
  };
  const Case cases[] = {
      {"resolution", 0.9, 500, 0, DrawRecord::Kind::Rectangle, true, kRed, "+05", 0},
      {"traffic past 1 NM", 1.01, 500, 0, DrawRecord::Kind::Ellipse, true, kYellow, "+05", 0},
      {"traffic below, descending", 2, -650, -300, DrawRecord::Kind::Ellipse, true, kYellow, "-06", -1},
      {"proximate at 1000 ft", 9.9, 1000, 0, DrawRecord::Kind::Polygon, true, kWhite, "+10", 0},
      {"proximate, climbing", 5, 800, 150, DrawRecord::Kind::Polygon, true, kWhite, "+08", 1},
      {"other by height", 9.9, 1001, 0, DrawRecord::Kind::Polygon, false, kWhite, "+10", 0},
      {"far above", 5, 12000, 500, DrawRecord::Kind::Polygon, false, kWhite, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    traffic().clear();
    add(c.nm, 0, c.above, c.fpm);
    frame();
    const auto s = symbols();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].kind, c.kind);
    EXPECT_EQ(s[0].filled, c.filled);
    EXPECT_EQ(c.filled ? s[0].brush_argb : s[0].pen_argb, c.colour);
    // The symbol's centre: on the line straight ahead.
    const double x = c.kind == DrawRecord::Kind::Polygon ? s[0].world[0].x : s[0].world[0].x + 3;
    const double y = c.kind == DrawRecord::Kind::Polygon ? s[0].world[0].y + 3 : s[0].world[0].y + 3;
    EXPECT_NEAR(x, 0, 0.05);
    if (c.text != nullptr) {
      const auto t = string(c.text);
      ASSERT_TRUE(t.has_value());
      EXPECT_EQ(t->brush_argb, c.colour);
      // Above: its top-left at (X - 14, Y + 4); below: centred on X + 4.
      EXPECT_NEAR(t->world[0].x, c.above >= 0 ? x - 14 : x + 4, 0.05);
      EXPECT_NEAR(t->world[0].y, y + 4, 0.05);
      EXPECT_EQ(t->align, c.above >= 0 ? draw::Alignment::Near : draw::Alignment::Centre);
    } else {
      for (const char* t : {"+120", "+99"}) EXPECT_FALSE(string(t).has_value());
    }
    // The arrow's head: from (X + 6, Y -+ 3).
    const auto head_up = line({x + 4, y - 1}, {x + 6, y - 3});
    const auto head_down = line({x + 4, y + 1}, {x + 6, y + 3});
    EXPECT_EQ(head_up.has_value(), c.arrow == 1);
    EXPECT_EQ(head_down.has_value(), c.arrow == -1);
    if (head_down) {
      EXPECT_EQ(head_down->pen_argb, c.colour);
    }
  }
}

TEST_F(NdTraffic, ResolutionCallsClimbOrDescend) {
  struct Case {
    const char* what;
    double own_fpm, intruder_fpm, above;
    Calls calls;
  };
  const Case cases[] = {
      {"both level", 10, 0, 300, {0, 1, 0, 0}},
      {"own descending, intruder level above", -800, 0, 300, {0, 0, 1, 0}},
      {"own climbing, intruder level below", 800, 0, -300, {0, 1, 0, 0}},
      {"intruder climbing", 0, 26, 300, {0, 0, 1, 0}},
      {"intruder descending", 0, -26, -300, {0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    traffic().clear();
    frame();  // the last case's advisory ends
    level(c.own_fpm);
    add(0.5, 0, c.above, c.intruder_fpm);
    EXPECT_EQ(frame(), c.calls);
    EXPECT_EQ(frame(), Calls{}) << "announced once";
  }
}

TEST_F(NdTraffic, AdvisoriesLatchFromFrameToFrame) {
  // Below 300 ft no call; the climb is called once the aircraft climbs through it.
  panel.pin(0x266, 200 / kFeetPerMetre);
  add(0.5, 0, 300);
  EXPECT_EQ(frame(), Calls{});
  EXPECT_EQ(symbols().size(), 1u);
  panel.pin(0x266, 400 / kFeetPerMetre);
  EXPECT_EQ(frame(), (Calls{0, 1, 0, 0}));

  // Away from it: clear of conflict once, and the traffic still close is not called at once.
  traffic().clear();
  add(2, 0, 300);
  EXPECT_EQ(frame(), (Calls{0, 0, 0, 1}));
  EXPECT_EQ(frame(), Calls{});
  // A frame without a traffic advisory clears the latch; the next one calls traffic, once.
  traffic().clear();
  EXPECT_EQ(frame(), Calls{});
  add(2, 0, 300);
  EXPECT_EQ(frame(), (Calls{1, 0, 0, 0}));
  EXPECT_EQ(frame(), Calls{});

  // The ND and the NDZ drawing in one frame call nothing twice.
  traffic().clear();
  frame();
  add(2, 0, 300);
  panel.advance(std::chrono::milliseconds(55));
  redraw();
  redraw();
  EXPECT_EQ(m().sound_requests.tcas_traffic, 1u);
}

TEST_F(NdTraffic, AFailedReadDrawsNothingAndKeepsTheLatches) {
  add(0.5, 0, 300);
  ASSERT_EQ(frame(), (Calls{0, 1, 0, 0}));
  platform::fsuipc::Client* link = m().os.fsuipc;
  ASSERT_NE(link, nullptr);
  link->close();
  traffic().clear();
  EXPECT_EQ(frame(), Calls{});
  EXPECT_TRUE(symbols().empty());
  platform::fsuipc::Result result{};
  ASSERT_TRUE(link->open(platform::fsuipc::kAnySimulator, result));
  EXPECT_EQ(frame(), (Calls{0, 0, 0, 1})) << "the latched advisory ends with the next good frame";
}

}  // namespace
}  // namespace pellwick::displays::testing

namespace pellwick::displays::testing {
namespace {

// A flight past an intruder: level at 5000 ft heading north, ARC at range 10, an aircraft 6 NM
// ahead and 0.5 NM to the right, 400 ft above, flying the other way. The ND's picture shows it
// white, then yellow, then red as it closes, and the traffic call comes before the climb call,
// each once. The same flight in a headless run drawing on demand, where nothing looks at the
// picture and so the ND is never drawn, makes the same calls.
void fly_past_an_intruder(bool draw_on_demand) {
  testkit::TempFolder folder{"nd-traffic"};
  testkit::write_file(folder.path() / "scenario.txt", "start air 51 0 5000 0 250\nengines running\n");
  pellwick::testing::Panel panel(
      pellwick::testing::PanelSetup{.root = folder.path(), .scenario = folder.path() / "scenario.txt"});
  Module& m = panel.module();
  m.state.elec_bat_switch_1_pos = m.state.elec_bat_switch_2_pos = true;
  m.state.NDLights = 90;
  m.state.nd_DisplayMode = 3;
  m.state.dctl_Range = 0;
  m.state.nd_DisplayRange = 10;
  panel.pin(0x52, 0);
  // Level, as the simulator's altitude hold keeps it.
  panel.pin(0x4A, 5000);
  panel.pin(0x41, 0);
  for (int i = 0; i < 20; ++i) panel.advance(std::chrono::milliseconds(55));
  ASSERT_TRUE(m.state.DCEssBus);

  const AircraftPlace start = nd_aircraft_place(m.panel);
  const aero::LatLon ahead = aero::destination({start.latitude, start.longitude}, 0, 6);
  const aero::LatLon abeam = aero::destination(ahead, 90, 0.5);
  simhost::Intruder intruder;
  intruder.lat = abeam.lat, intruder.lon = abeam.lon;
  intruder.altitude_ft = 5400;
  intruder.track_deg = 180, intruder.speed_kt = 240;
  simhost::TrafficList& traffic = panel.sim().host().aircraft.traffic;
  traffic.add(intruder);
  if (draw_on_demand) panel.sim().draw_on_demand();

  const draw::Surface& picture = dc_of(child_element("ND")).surface();
  // The calls as the sound gauge played them.
  const auto played = [&](SoundId id) {
    std::uint32_t n = 0;
    for (const auto& e : panel.sim().sound().events_of(platform::sound::SoundEventKind::Play))
      if (sound_of(m, id) != nullptr && e.buffer == sound_of(m, id)->buffers.front()) ++n;
    return n;
  };
  struct Sample {
    double nm;
    draw::Colour colour;
    bool seen = false;
  };
  Sample samples[] = {{4, draw::rgb(229, 229, 229)}, {2, draw::rgb(229, 229, 0)}, {0.8, draw::rgb(229, 0, 0)}};
  std::uint32_t traffic_calls_before_climb = 0;
  for (int frame = 0; frame < 2000; ++frame) {
    panel.advance(std::chrono::milliseconds(55));
    const simhost::Intruder& now = traffic.intruders().front();
    const AircraftPlace here = nd_aircraft_place(m.panel);
    const double nm = nd_distance_from_aircraft(here, now.lat, now.lon);
    if (played(SoundId::tcas_climb) == 0) traffic_calls_before_climb = played(SoundId::tcas_traffic);
    for (Sample& s : samples) {
      if (s.seen || nm > s.nm) continue;
      s.seen = true;
      if (draw_on_demand) continue;  // nothing looks at the picture: the ND is never drawn
      // The symbol's centre: 12 units a mile from the arc's centre (89, 148.5), at 0.99 a unit.
      const NdPoint at = nd_place(here, static_cast<float>(now.lat), static_cast<float>(now.lon), 12.0,
                                  nd_snapshot(m).mag_heading);
      const int x = static_cast<int>(std::lround((89.0 + at.x) * 0.99));
      const int y = static_cast<int>(std::lround((148.5 + at.y) * 0.99));
      bool found = false;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) found = found || picture.pixel(x + dx, y + dy) == s.colour;
      EXPECT_TRUE(found) << "at " << s.nm << " NM, pixel (" << x << ", " << y << ")";
    }
    if (samples[2].seen) break;
  }
  ASSERT_TRUE(samples[2].seen);
  for (int i = 0; i < 40; ++i) panel.advance(std::chrono::milliseconds(55));
  EXPECT_EQ(traffic_calls_before_climb, 1u);
  EXPECT_EQ(played(SoundId::tcas_traffic), 1u);
  EXPECT_EQ(played(SoundId::tcas_climb), 1u);
  EXPECT_EQ(played(SoundId::tcas_descend), 0u);
}

TEST(NdTrafficFlight, AnIntruderClosesFromProximateToResolution) {
  for (const bool on_demand : {false, true}) {
    SCOPED_TRACE(on_demand ? "drawn on demand" : "drawn every frame");
    fly_past_an_intruder(on_demand);
  }
}

}  // namespace
}  // namespace pellwick::displays::testing
