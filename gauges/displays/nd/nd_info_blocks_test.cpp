// The ND's information blocks on the test panel: the speeds and wind with its arrow, the
// active waypoint or the tuned NAV1 station at the top right, the two bearing sources at the
// bottom with their station idents from the simulator's texts, and the chrono.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gauges/displays/nd/nd_layer.h"
#include "gauges/displays/pfd/efis_test_support.h"
#include "gauges/frame/fmc_link_blocks.h"
#include "aero/stations.h"
#include "sim/vars.h"
#include "testkit/testkit.h"

namespace pellwick::displays::testing {
namespace {

using namespace std::chrono_literals;

constexpr double kScale = 0.99;
constexpr draw::Argb kMagenta90 = 0xFFE500E5u, kSkyBlue90 = 0xFF00ABE5u;
// The grey of the tuned stations the map layer names, at brightness 90 (128 x 0.9).
constexpr draw::Argb kMapGrey90 = 0xFF737373u;
const std::string kDegree = "\xC2\xB0";

enum Mode { kRoseIls = 0, kRoseVor = 1, kRoseNav = 2, kArc = 3 };

class NdBlocks : public NdTest {
 protected:
  NdBlocks() {
    pin_position(panel, 50, 8);
    panel.pin(0x52, 0);
    m().state.dctl_Source1 = m().state.dctl_Source2 = 1;  // no bearing sources
    panel.pin(0x31, 0);  // no NAV1 station unless a test tunes one
  }
  void show(Mode mode) { m().state.nd_DisplayMode = mode; }

  // A frame for the held variables, the station idents the simulator names, then the display
  // alone (the simulator names the stations its radios receive at each frame).
  void draw_with_idents(const char* nav1, const char* nav2, const char* adf) {
    panel.advance(55ms);
    auto& vars = panel.sim().variables();
    vars.set_text(0x2F, nav1);
    vars.set_text(0x38, nav2);
    vars.set_text(0x13, adf);
    redraw();
  }

  // The texts of the blocks with these characters: the map layer's grey names of the tuned
  // stations beside their places are not the blocks'.
  std::vector<DrawRecord> block_strings(const std::string& s) const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : strings(s))
      if (r.brush_argb != kMapGrey90) out.push_back(r);
    return out;
  }
  // The one text drawn with these characters.
  DrawRecord text(const std::string& s) const {
    const auto found = block_strings(s);
    EXPECT_EQ(found.size(), 1u) << '"' << s << '"';
    return found.empty() ? DrawRecord{} : found[0];
  }
  bool drawn(const std::string& s) const { return !block_strings(s).empty(); }
  // Where a text stands and how it is aligned there.
  static void expect_at(const DrawRecord& r, Point at, draw::Alignment align, draw::Argb colour) {
    ASSERT_FALSE(r.world.empty());
    EXPECT_TRUE(near(r.world[0], at)) << r.utf8 << " at " << r.world[0].x << ", " << r.world[0].y;
    EXPECT_EQ(r.align, align) << r.utf8;
    EXPECT_EQ(r.brush_argb, colour) << r.utf8;
  }

  fmlink::FM_Flight_Plan& plan() { return m().fmc_blocks.as<fmlink::FM_Flight_Plan>(); }
  fmlink::FM_Change& change() { return m().fmc_blocks.as<fmlink::FM_Change>(); }
};

using draw::Alignment;

TEST_F(NdBlocks, SpeedsShowFromOneKnot) {
  show(kArc);
  struct Case {
    float ground_speed, tas;
    std::string gs_text, tas_text;
  };
  const Case cases[] = {{0.9f, 0.0f, "---", "---"}, {1.0f, 250.7f, "  1", "250"}, {480.2f, 1.0f, "480", "  1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gs_text);
    draw();
    m().acdata->ground_speed = c.ground_speed;
    m().acdata->tas = c.tas;
    redraw();
    const DrawRecord gs = text("GS"), tas = text("TAS");
    expect_at(gs, Point{-89, -88}, Alignment::Near, kWhite90);
    // The two values follow their labels on the line, in green.
    std::vector<DrawRecord> values;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::String))
      if (r.world[0].y == -88 && r.brush_argb == kGreen90) values.push_back(r);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].utf8, c.gs_text);
    EXPECT_EQ(values[1].utf8, c.tas_text);
    EXPECT_LT(gs.world[0].x, values[0].world[0].x);
    EXPECT_LT(values[0].world[0].x, tas.world[0].x);
    EXPECT_LT(tas.world[0].x, values[1].world[0].x);
  }
}

TEST_F(NdBlocks, TheWindAndItsArrow) {
  panel.pin(0x51, 360);  // the heading reference
  panel.pin(0x158, 270);
  struct Case {
    Mode mode;
    double metres_per_second;  // as the simulator gives the wind's speed
    std::string shown;
    Point arrow;  // the arrow's centre on the picture, design units
  };
  const Case cases[] = {
      {kArc, 0, "---    ---", {}},
      {kArc, 15 / 1.944, "270   15", {7, 25}},
      {kRoseNav, 15 / 1.944, "270   15", {7, 33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown + (c.mode == kArc ? " arc" : " rose"));
    show(c.mode);
    panel.pin(0x157, c.metres_per_second);
    draw();
    expect_at(text(c.shown), Point{-89, -78}, Alignment::Near, kGreen90);
    expect_at(text("/"), Point{-74, -78}, Alignment::Near, kWhite90);
    std::optional<DrawRecord> shaft;
    for (const DrawRecord& r : lines(kGreen90))
      if (near(r.world[0], Point{0, 5}) && near(r.world[1], Point{0, -5})) shaft = r;
    ASSERT_EQ(shaft.has_value(), c.metres_per_second > 0);
    if (!shaft) continue;
    // Turned by 270 - 360 = -90: the head, drawn at (0, 5), points right.
    EXPECT_TRUE(near(shaft->points[0], Point{(c.arrow.x + 5) * kScale, c.arrow.y * kScale}, 1e-3));
    EXPECT_TRUE(near(shaft->points[1], Point{(c.arrow.x - 5) * kScale, c.arrow.y * kScale}, 1e-3));
  }
}

TEST_F(NdBlocks, TheActiveWaypointInNav) {
  show(kArc);
  m().state.aplt_HMode = 3;
  panel.advance(55ms);
  plan() = fmlink::FM_Flight_Plan{};
  change() = fmlink::FM_Change{};
  fmlink::PlanWaypoint& point = plan().wpt[2];
  point.ident = "KIR";
  // 20 NM east, where the great circle leaves at a little less than 90 degrees.
  point.lat = 50;
  point.lon = static_cast<float>(8 + 20 / (60 * std::cos(50 * kPi / 180)));
  change().current_point = plan().current_point = 2;
  change().crs = 45;

  struct Case {
    float change_eta, own_eta;
    std::int32_t direct;
    std::string course;
    std::optional<std::string> eta;
  };
  const Case cases[] = {
      {1230, 0, 0, " 45", "12:30"},
      {1200, 0, 0, " 45", "12:00"},
      {45, 0, 0, " 45", "00:45"},
      {0, 0, 0, " 45", std::nullopt},
      {1230, 945, 1, " 89", "09:45"},  // after a direct-to: the bearing to it and its own ETA
      {1230, 0, 1, " 89", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.course + " " + c.eta.value_or("none"));
    change().eta[2] = c.change_eta;
    point.eta = c.own_eta;
    point.direct = c.direct;
    redraw();
    const std::string course = c.course + kDegree;
    const DrawRecord crs = text(course), ident = text("KIR");
    expect_at(crs, Point{85, -88}, Alignment::Far, kGreen90);
    EXPECT_EQ(ident.align, Alignment::Far);
    EXPECT_EQ(ident.brush_argb, kWhite90);
    EXPECT_LT(ident.world[0].x, 85) << "before the course";
    EXPECT_GT(ident.box.width, 0);
    EXPECT_LT(ident.box.right(), crs.box.left) << "the ident ends before the course begins";
    expect_at(text("NM"), Point{89, -78}, Alignment::Far, kSkyBlue90);
    const DrawRecord distance = text("20.0");
    EXPECT_EQ(distance.brush_argb, kWhite90);
    EXPECT_LT(distance.world[0].x, 89);
    bool any_eta = false;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::String))
      if (near(r.world[0], Point{89, -68})) {
        any_eta = true;
        ASSERT_TRUE(c.eta);
        expect_at(r, Point{89, -68}, Alignment::Far, kGreen90);
        EXPECT_EQ(r.utf8, *c.eta);
      }
    EXPECT_EQ(any_eta, c.eta.has_value());
  }

  // No active point, and no blocks: nothing at the top right, not even the NAV1 station.
  panel.pin(0x31, 1);
  panel.advance(55ms);
  panel.sim().variables().set_text(0x2F, "FFM");
  change().current_point = 7777;  // as the FMC clears its route, before the module's next tick
  redraw();
  EXPECT_FALSE(drawn("KIR") || drawn("NM") || drawn("FFM") || drawn("VOR1"));
  fmc_link_flight_plan_block(m()).unmap();
  change().current_point = 2;
  redraw();
  EXPECT_FALSE(drawn("KIR") || drawn("NM") || drawn("FFM"));
}

TEST_F(NdBlocks, TheTunedNav1StationOutsideNav) {
  panel.pin(0x31, 1);
  panel.pin(0x18, 0x1090);
  panel.pin(0x2D, 45);
  panel.pin(0x1F, 12);
  struct Case {
    Mode mode;
    bool localizer;
    bool shown;
  };
  const Case cases[] = {{kRoseIls, true, true},  {kRoseVor, false, true}, {kArc, false, true},
                        {kRoseIls, false, false}, {kRoseNav, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << (c.localizer ? " localizer" : ""));
    show(c.mode);
    panel.pin(0x2E, c.localizer ? 0x80 : 0);
    draw_with_idents("IFRA", "", "");
    if (!c.shown) {
      EXPECT_FALSE(drawn("110.90") || drawn("IFRA"));
      continue;
    }
    const DrawRecord frequency = text("110.90");
    expect_at(frequency, Point{89, -88}, Alignment::Far, kMagenta90);
    const DrawRecord kind = text(c.localizer ? "ILS1" : "VOR1");
    EXPECT_EQ(kind.align, Alignment::Far);
    EXPECT_LT(kind.world[0].x, 89 - 10) << "ending where the frequency starts";
    EXPECT_EQ(drawn("CRS"), !c.localizer);
    if (!c.localizer) expect_at(text(" 45" + kDegree), Point{89, -78}, Alignment::Far, kSkyBlue90);
    const double y = c.localizer ? -78 : -68;
    expect_at(text("IFRA"), Point{89, y}, Alignment::Far, kMagenta90);
    // The DME only in ROSE VOR.
    const bool dme = c.mode == kRoseVor;
    EXPECT_EQ(drawn("12.0"), dme);
    if (dme) {
      expect_at(text("12.0"), Point{89, y + 10}, Alignment::Far, kGreen90);
      expect_at(text("NM"), Point{89, y + 20}, Alignment::Far, kWhite90);
    }
  }
}

TEST_F(NdBlocks, BearingSourcesWithTheirStationsAndDistances) {
  show(kArc);
  m().state.dctl_Source1 = m().state.dctl_Source2 = 2;
  struct Case {
    double dme;
    std::optional<std::string> shown;
  };
  const Case cases[] = {{99.96, "100.0"}, {100.0, "100"}, {7.25, " 7.2"}, {0, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dme);
    panel.pin(0x1F, c.dme);
    panel.pin(0x23, c.dme);
    draw_with_idents("FFM", "RID", "");
    expect_at(text("VOR1"), Point{-75, 62}, Alignment::Near, kWhite90);
    expect_at(text("VOR2"), Point{82, 62}, Alignment::Far, kWhite90);
    const DrawRecord left = text("FFM"), right = text("RID");
    expect_at(left, Point{-75, 72}, Alignment::Near, kWhite90);
    EXPECT_EQ(right.align, Alignment::Far);
    const auto distances = c.shown ? strings(*c.shown) : std::vector<DrawRecord>{};
    const auto miles = strings("NM");
    if (!c.shown) {
      EXPECT_TRUE(miles.empty());
      expect_at(right, Point{82, 72}, Alignment::Far, kWhite90);
      continue;
    }
    ASSERT_EQ(distances.size(), 2u);
    ASSERT_EQ(miles.size(), 2u);
    // Left: ident, distance, "NM", each after the one before; right: the same ending at 82.
    const DrawRecord& d1 = distances[0].world[0].x < 0 ? distances[0] : distances[1];
    const DrawRecord& d2 = distances[0].world[0].x < 0 ? distances[1] : distances[0];
    const DrawRecord& m1 = miles[0].world[0].x < 0 ? miles[0] : miles[1];
    const DrawRecord& m2 = miles[0].world[0].x < 0 ? miles[1] : miles[0];
    EXPECT_EQ(d1.brush_argb, kGreen90);
    EXPECT_EQ(m1.brush_argb, kSkyBlue90);
    EXPECT_LT(left.world[0].x, d1.world[0].x);
    EXPECT_LT(d1.world[0].x, m1.world[0].x);
    EXPECT_EQ(d1.world[0].y, 72);
    expect_at(m2, Point{82, 72}, Alignment::Far, kSkyBlue90);
    EXPECT_EQ(d2.brush_argb, kGreen90);
    EXPECT_LT(d2.world[0].x, 82);
    EXPECT_LT(right.world[0].x, d2.world[0].x);
  }
  // The VOR symbols in white.
  EXPECT_TRUE(line(Point{-82, 75}, Point{-82, 64}));
  EXPECT_TRUE(line(Point{84, 66}, Point{84, 77}));
}

TEST_F(NdBlocks, TheAdfOnEitherSide) {
  show(kRoseVor);
  struct Case {
    std::int32_t left, right;
  };
  for (const Case c : {Case{0, 1}, Case{1, 0}, Case{0, 0}, Case{1, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.left << " " << c.right);
    m().state.dctl_Source1 = c.left;
    m().state.dctl_Source2 = c.right;
    draw_with_idents("FFM", "RID", "CHA");
    const auto adf = strings("ADF"), ident = strings("CHA");
    const std::size_t sides = (c.left == 0) + (c.right == 0);
    ASSERT_EQ(adf.size(), sides);
    ASSERT_EQ(ident.size(), sides);
    std::size_t i = 0;
    if (c.left == 0) {
      expect_at(adf[i], Point{-75, 62}, Alignment::Near, kWhite90);
      expect_at(ident[i], Point{-75, 72}, Alignment::Near, kWhite90);
      EXPECT_TRUE(line(Point{-85, 60}, Point{-85, 64}));
      ++i;
    }
    if (c.right == 0) {
      expect_at(adf[i], Point{82, 62}, Alignment::Far, kWhite90);
      expect_at(ident[i], Point{82, 72}, Alignment::Far, kWhite90);
      EXPECT_TRUE(line(Point{85, 60}, Point{85, 64}));
    }
    EXPECT_FALSE(drawn("FFM") || drawn("RID") || drawn("VOR1") || drawn("VOR2")) << "no VOR source";
  }
}

TEST_F(NdBlocks, TheChrono) {
  show(kRoseNav);
  struct Case {
    std::int32_t running, seconds;
    std::optional<std::string> shown;
  };
  const Case cases[] = {{1, 3725, "01H02"}, {1, 125, "02'05"}, {1, 0, "00'00"},
                        {0, 125, "02'05"},  {0, 0, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    m().state.clck_timer = c.running;
    m().state.clck_seconds = c.seconds;
    draw();
    std::optional<DrawRecord> chrono;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::String))
      if (near(r.world[0], Point{-85, 48})) chrono = r;
    ASSERT_EQ(chrono.has_value(), c.shown.has_value());
    if (!chrono) continue;
    EXPECT_EQ(chrono->utf8, *c.shown);
    EXPECT_EQ(chrono->brush_argb, kWhite90);
    // 8 units lower on the picture than in ARC: the rose's blocks stand on the rose centre.
    EXPECT_TRUE(near(chrono->points[0], Point{(89 - 85) * kScale, (96.5 + 48) * kScale}, 1e-3));
  }
}

// The idents are the simulator's own texts, naming the stations its radios receive.
TEST(NdStations, TheBlocksNameTheStationsTheSimulatorsRadiosReceive) {
  testkit::TempFolder root("nd-stations");
  aero::Stations stations;
  aero::RadioStation vor;
  vor.ident = "FFM";
  vor.lat = 50.05;
  vor.lon = 8.0;
  vor.frequency = 114.2;
  vor.dme = true;
  aero::RadioStation ndb;
  ndb.kind = aero::StationKind::ndb;
  ndb.ident = "CHA";
  ndb.lat = 49.95;
  ndb.lon = 8.0;
  ndb.frequency = 375;
  stations.radios = {vor, ndb};
  std::ostringstream text;
  aero::write_stations(text, stations);
  testkit::write_file(root / "SCENERY" / "stations.txt", text.str());
  testkit::write_file(root / "scenario.txt", "start air 50 8 10000 0 250\nengines running\n");

  pellwick::testing::Panel panel({.root = root.path(), .scenario = root / "scenario.txt"});
  Module& m = panel.module();
  panel.switch_panel_lights(true);
  m.state.NDLights = 90;
  m.state.nd_DisplayMode = kArc;
  m.state.dctl_Source1 = 2;  // VOR
  m.state.dctl_Source2 = 0;  // ADF
  panel.pin(0x18, 0x1420);   // NAV1 on 114.20
  panel.pin(0x10, 0x375);    // the ADF on 375 kHz
  panel.advance(110ms);

  NdDisplay& nd = *m.displays.nd;
  draw::DrawLog log;
  draw::Dc& dc = dc_of(child_element("ND"));
  dc.surface().attach_log(&log);
  auto texts = [&] {
    log.clear();
    nd.nd_render(&dc);
    std::vector<std::string> out;
    for (const DrawRecord& r : log.of_kind(DrawRecord::Kind::String)) out.push_back(r.utf8);
    return out;
  };
  auto has = [](const std::vector<std::string>& all, const std::string& s) {
    return std::find(all.begin(), all.end(), s) != all.end();
  };
  const auto tuned = texts();
  EXPECT_TRUE(has(tuned, "FFM"));
  EXPECT_TRUE(has(tuned, "CHA"));
  EXPECT_TRUE(has(tuned, " 3.4")) << "its DME: 3 NM north, 10000 ft up";

  // Tuned away, the simulator names no station.
  panel.pin(0x18, 0x1100);
  panel.advance(110ms);
  const auto away = texts();
  EXPECT_FALSE(has(away, "FFM"));
  EXPECT_TRUE(has(away, "VOR1"));
  EXPECT_TRUE(has(away, "CHA"));
  dc.surface().attach_log(nullptr);
}

}  // namespace
}  // namespace pellwick::displays::testing
