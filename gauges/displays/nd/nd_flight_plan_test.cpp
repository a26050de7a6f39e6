// The route on the navigation display, drawn from the flight-plan and change blocks written
// as the FMC program writes them: where a position lands around the aircraft, where the
// route starts, its colours, legs and direct-to line, holds, top of climb and descent, and
// blocks whose counts or values no FMC should send.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "gauges/displays/nd/nd_layer.h"
#include "gauges/displays/nd/nd_placement.h"
#include "gauges/displays/pfd/efis_test_support.h"
#include "gauges/frame/fmc_link_blocks.h"
#include "platform/draw/test_pixels.h"
#include "testkit/testkit.h"

namespace pellwick::displays::testing {
namespace {

using namespace std::chrono_literals;

constexpr double kScale = 0.99;
constexpr draw::Argb kMagenta90 = 0xFFE500E5u, kGrey90 = 0xFF737373u;  // 128 x 0.9 = 115
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

enum Mode { kRoseNav = 2, kArc = 3 };

void pin_aircraft(pellwick::testing::Panel& panel, double latitude, double longitude, double heading,
                  double variation = 0) {
  pin_position(panel, latitude, longitude);
  panel.pin(0x51, heading);
  panel.pin(0x52, variation);
}

// The aircraft at 50N 8E heading north, ROSE NAV at range 160 (0.75 units per NM, so that
// the test routes lie inside the card), and the two blocks emptied: no route, no holds, no
// top of climb or descent.
class NdRoute : public NdTest {
 protected:
  NdRoute() {
    pin_aircraft(panel, 50, 8, 0);
    m().state.nd_DisplayMode = kRoseNav;
    m().state.dctl_Range = 4;
    panel.advance(55ms);
    const NdRouteBlocks blocks = nd_route_blocks(m());
    EXPECT_TRUE(blocks) << "the module maps both blocks at its connect";
    plan() = fmlink::FM_Flight_Plan{};
    change() = fmlink::FM_Change{};
    plan().vpt[0] = plan().vpt[2] = -90;
  }

  fmlink::FM_Flight_Plan& plan() { return m().fmc_blocks.as<fmlink::FM_Flight_Plan>(); }
  fmlink::FM_Change& change() { return m().fmc_blocks.as<fmlink::FM_Change>(); }

  // Points P0 ... Pn, 4 NM apart northward from 24 NM and a little east (their idents clear of
  // the aircraft symbol and inside the ring); Pn is the destination, whose index the block
  // gives as its point count. The departure airport 22 NM north.
  void route(int n) {
    for (int i = 0; i <= n; ++i) {
      fmlink::PlanWaypoint& w = plan().wpt[i];
      w.ident = "P" + std::to_string(i);
      w.lat = static_cast<float>(50 + (i + 6) * 4 / 60.0);
      w.lon = static_cast<float>(8 + 0.01 * i);
    }
    plan().dept_id = "EDDF";
    plan().dept_lat = static_cast<float>(50 + 22 / 60.0);
    plan().dept_lon = 7.99f;
    plan().num_wpt = n;
  }
  // The active point as the gauge module advanced it and as the FMC exported it.
  void active(std::int32_t point) { change().current_point = plan().current_point = point; }

  // The texts drawn that name a place of the flight-plan block, in the order drawn.
  std::vector<DrawRecord> idents() {
    std::vector<std::string> names{nd_ident(plan().dept_id), nd_ident(plan().fix_ident)};
    for (const fmlink::PlanWaypoint& w : plan().wpt) names.push_back(nd_ident(w.ident));
    for (const fmlink::PlanRunway& r : plan().rwy) names.push_back(nd_ident(r.ident));
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::String))
      if (!r.utf8.empty() && std::find(names.begin(), names.end(), r.utf8) != names.end()) out.push_back(r);
    return out;
  }
  std::vector<std::string> ident_names() {
    std::vector<std::string> out;
    for (const DrawRecord& r : idents()) out.push_back(r.utf8);
    return out;
  }
  std::optional<DrawRecord> ident(const std::string& name) const {
    const auto found = strings(name);
    if (found.size() != 1) return std::nullopt;
    return found[0];
  }
  // The point an ident was drawn for: its text stands 2 right and 1 below it.
  static Point point_of(const DrawRecord& ident) { return Point{ident.world[0].x - 2, ident.world[0].y - 1}; }
  // The diamond marking a point.
  std::optional<DrawRecord> mark_at(Point p) const {
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Polygon))
      if (r.world.size() == 4 && near(r.world[0], Point{p.x, p.y - 2}) && near(r.world[1], Point{p.x - 2, p.y}))
        return r;
    return std::nullopt;
  }
  // Lines of the colour that end at the point.
  std::vector<DrawRecord> lines_into(Point p, draw::Argb colour) const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : lines(colour))
      if (near(r.world[1], p)) out.push_back(r);
    return out;
  }
  bool leg(const std::string& from, const std::string& to) const {
    const auto a = ident(from), b = ident(to);
    if (!a || !b) return false;
    for (const DrawRecord& r : lines_into(point_of(*b), kGreen90))
      if (near(r.world[0], point_of(*a))) return true;
    return false;
  }
};

TEST_F(NdRoute, APositionIsPlacedByItsDistanceAndBearingFromTheAircraft) {
  // 50.3333N 8E: 20 NM north of the aircraft; due east gives 180, variation 10 takes 10 off.
  const double north = 50 + 1 / 3.0;
  EXPECT_NEAR(nd_distance_from_aircraft(m().panel, north, 8), 20.0, 1e-3);
  EXPECT_NEAR(nd_bearing_from_aircraft(m().panel, north, 8), 90.0, 1e-6);
  EXPECT_NEAR(nd_bearing_from_aircraft(m().panel, 50, 8.01), 180.0, 0.01);
  EXPECT_NEAR(nd_bearing_from_aircraft(m().panel, 49.9, 8), -90.0, 1e-6);
  panel.pin(0x52, 10);
  EXPECT_NEAR(nd_bearing_from_aircraft(m().panel, north, 8), 80.0, 1e-6);
  panel.pin(0x52, 0);

  // The longitude's word counts the circle east from 0; above 180 it is west.
  const std::pair<double, double> longitudes[] = {{8, 8}, {190, -170}, {359.5, -0.5}, {180, 180}};
  for (const auto& [east, want] : longitudes) {
    panel.pin(0x48, east / kLongitudeUnit);
    EXPECT_NEAR(acdata_longitude_deg(m().panel), want, 1e-9) << east;
  }
  panel.pin(0x48, 8 / kLongitudeUnit);

  route(1);
  plan().wpt[0].lat = static_cast<float>(north);
  plan().wpt[0].lon = 8;
  active(0);
  // Range 40: the card's 60 units are 20 NM; range 10: 12 units per NM, far outside the card,
  // where nothing of the point is drawn.
  // On the ring the mark shows (clipped) and the ident below it, inside the ring, whole.
  m().state.dctl_Range = 2;
  redraw();
  const auto p0 = ident("P0");
  ASSERT_TRUE(p0);
  EXPECT_TRUE(near(point_of(*p0), Point{0, -60}, 0.01)) << point_of(*p0).x << ", " << point_of(*p0).y;
  const auto mark = mark_at(Point{0, -60});
  ASSERT_TRUE(mark);
  ASSERT_TRUE(mark->clip);
  EXPECT_TRUE(mark->clip->contains(static_cast<int>(mark->points[0].x), static_cast<int>(mark->points[0].y) + 2));
  m().state.dctl_Range = 0;
  redraw();
  const NdPoint far_out = nd_place(nd_aircraft_place(m().panel), north, 8, 12, 0);
  EXPECT_NEAR(far_out.x, 0, 0.01);
  EXPECT_NEAR(far_out.y, -240, 0.03);
  EXPECT_FALSE(ident("P0"));
  EXPECT_FALSE(mark_at(Point{far_out.x, far_out.y}));

  // Range 80: 20 NM is 30 units, where the ident stands whole; turned with the heading, and with
  // the variation.
  m().state.dctl_Range = 3;
  const std::pair<double, double> turns[] = {{0, 0}, {90, 0}, {0, 10}};  // heading, variation
  for (const auto& [heading, variation] : turns) {
    SCOPED_TRACE(heading);
    pin_aircraft(panel, 50, 8, heading, variation);
    draw();
    const auto turned = ident("P0");
    ASSERT_TRUE(turned);
    const double left = (heading + variation) * kPi / 180;  // the point is this far left of the top
    EXPECT_TRUE(near(point_of(*turned), Point{-30 * std::sin(left), -30 * std::cos(left)}, 0.01))
        << point_of(*turned).x << ", " << point_of(*turned).y;
  }
}

TEST_F(NdRoute, TheRouteStartsTwoPointsBeforeTheActivePoint) {
  route(8);
  struct Case {
    std::int32_t active;
    std::vector<std::string> drawn;
  };
  const Case cases[] = {
      {5, {"P3", "P4", "P5", "P6", "P7", "P8"}},
      {1, {"EDDF", "P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}},
      {2, {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}},
      {0, {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}},
      {8, {"P6", "P7", "P8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active);
    active(c.active);
    redraw();
    EXPECT_EQ(ident_names(), c.drawn);
    EXPECT_TRUE(lines_into(point_of(*ident(c.drawn[0])), kGreen90).empty()) << "no leg into the first";
    for (std::size_t i = 1; i < c.drawn.size(); ++i) EXPECT_TRUE(leg(c.drawn[i - 1], c.drawn[i])) << c.drawn[i];
  }
}

// The FMC exports the departure airport as point 0 as well: drawn once, from point 0, when
// the idents agree. The destination, active, is a magenta point at the end of its leg.
TEST_F(NdRoute, TheDepartureIsDrawnOnceAndTheActiveDestinationIsMagenta) {
  route(4);
  plan().wpt[0].ident = "EDDF";
  plan().wpt[0].lat = plan().dept_lat;
  plan().wpt[0].lon = plan().dept_lon;
  active(1);
  redraw();
  EXPECT_EQ(ident_names(), (std::vector<std::string>{"EDDF", "P1", "P2", "P3", "P4"}));
  ASSERT_TRUE(ident("EDDF")) << "drawn once";
  EXPECT_TRUE(lines_into(point_of(*ident("EDDF")), kGreen90).empty()) << "no leg into the departure";
  EXPECT_TRUE(leg("EDDF", "P1"));

  active(4);
  redraw();
  EXPECT_EQ(ident_names(), (std::vector<std::string>{"P2", "P3", "P4"}));
  ASSERT_TRUE(ident("P4"));
  EXPECT_EQ(ident("P4")->brush_argb, kMagenta90);
  const auto mark = mark_at(point_of(*ident("P4")));
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->pen_argb, kMagenta90);
  EXPECT_TRUE(leg("P3", "P4"));
}

// A tuned station that is also a route point is labelled once, by the route: its grey label
// is left out where the route's point of the same ident stands beside it, and drawn where the
// point of that ident lies elsewhere or the station has another ident.
TEST_F(NdRoute, ATunedStationOnTheRouteIsLabelledOnceByTheRoute) {
  route(3);
  active(1);
  m().state.nd_DisplayRange = 160;  // as the range knob sets it with its position
  // P2 lies 32 NM north and 0.02 degrees east of the aircraft.
  const double east_nm = 0.02 * 60 * std::cos(50 * kPi / 180), north_nm = 32;
  const double on_p2 = std::atan2(east_nm, north_nm) * 180 / kPi, dme = std::hypot(east_nm, north_nm);
  const struct {
    const char* ident;
    double bearing;
    int grey;  // grey labels of the station drawn
  } cases[] = {{"P2", on_p2, 0}, {"P2", on_p2 + 90, 1}, {"XYZ", on_p2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ident << " at " << c.bearing);
    panel.pin(0x31, 1);  // NAV1 receives the station
    panel.pin(0x226, c.bearing);
    panel.pin(0x1F, dme);
    panel.advance(std::chrono::milliseconds(55));
    panel.sim().variables().set_text(0x2F, c.ident);
    redraw();
    int grey = 0, route_labels = 0;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::String)) {
      if (r.utf8 != c.ident) continue;
      (r.brush_argb == 0xFF737373u ? grey : route_labels) += 1;
    }
    EXPECT_EQ(grey, c.grey);
    EXPECT_EQ(route_labels, std::string(c.ident) == "P2" ? 1 : 0);
  }
}

TEST_F(NdRoute, TheActivePointIsMagentaPointZeroGreenTheRestWhite) {
  route(8);
  active(5);
  redraw();
  for (const DrawRecord& r : idents()) {
    SCOPED_TRACE(r.utf8);
    const bool is_active = r.utf8 == "P5";
    EXPECT_EQ(r.brush_argb, is_active ? kMagenta90 : kWhite90);
    const auto mark = mark_at(point_of(r));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->pen_argb, is_active ? kMagenta90 : kGreen90);
  }
  for (const DrawRecord& r : lines(kMagenta90)) EXPECT_FALSE(near(r.world[0], Point{0, 0})) << "no direct-to line";

  // On the picture, where P5 and P6 lie inside the card: the active point's diamond magenta,
  // the next one's green.
  redraw();
  testkit::TempFolder folder("nd-route");
  panel.write_png("ND", folder / "nd.png");
  const draw::Surface picture = draw::Surface::load_bitmap(folder / "nd.png");
  ASSERT_EQ(picture.width(), dc_of(element()).surface().width());
  auto around = [&](const std::string& name) {
    const Point device = mark_at(point_of(*ident(name)))->points[0];  // the diamond's top, 2 units up
    return platform::Rect{static_cast<int>(device.x) - 3, static_cast<int>(device.y), 7, 5};
  };
  EXPECT_GT(draw::count_where(picture, around("P5"), [](draw::Colour c) { return c.r > 120 && c.g < 60 && c.b > 120; }), 0);
  EXPECT_EQ(draw::count_where(picture, around("P6"), [](draw::Colour c) { return c.r > 120 && c.g < 60 && c.b > 120; }), 0);
  EXPECT_GT(draw::count_where(picture, around("P6"), [](draw::Colour c) { return c.g > 120 && c.b < 60; }), 0);

  // From the departure airport: point 0's ident is green, also while it is the active point.
  for (const std::int32_t point : {1, 0}) {
    active(point);
    redraw();
    EXPECT_EQ(ident("P0")->brush_argb, kGreen90);
    EXPECT_EQ(mark_at(point_of(*ident("P0")))->pen_argb, point == 0 ? kMagenta90 : kGreen90);
    if (point == 1) {
      EXPECT_EQ(ident("EDDF")->brush_argb, kWhite90);
      EXPECT_EQ(ident("P1")->brush_argb, kMagenta90);
    }
  }
}

TEST_F(NdRoute, ADirectToStartsAtItsPointWithALineFromTheAircraft) {
  route(8);
  plan().wpt[5].direct = 1;
  struct Case {
    std::int32_t exported;  // the FMC's active point; the gauge module's stays 5
    bool line;
  };
  // The FMC exports the point made active by the direct-to as its active point.
  for (const Case c : {Case{5, true}, Case{4, true}, Case{6, false}}) {
    SCOPED_TRACE(c.exported);
    change().current_point = 5;
    plan().current_point = c.exported;
    redraw();
    EXPECT_EQ(ident_names().front(), "P5");
    const Point p5 = point_of(*ident("P5"));
    EXPECT_TRUE(lines_into(p5, kGreen90).empty()) << "no leg into the point";
    const auto direct = lines_into(p5, kMagenta90);
    ASSERT_EQ(direct.size(), c.line ? 1u : 0u);
    if (c.line) {
      EXPECT_TRUE(near(direct[0].world[0], Point{0, 0}));
    }
  }
}

TEST_F(NdRoute, APointWithoutIdentIsSkippedAndTheLegGoesOnFromTheLastPointDrawn) {
  route(6);
  active(2);
  plan().wpt[2].ident = "";
  redraw();
  EXPECT_EQ(ident_names(), (std::vector<std::string>{"P0", "P1", "P3", "P4", "P5", "P6"}));
  EXPECT_TRUE(leg("P1", "P3"));
  EXPECT_EQ(lines(kGreen90).size(), 5u);
}

TEST_F(NdRoute, IdentsFillingTheirFieldAndPositionsThatAreNoNumbers) {
  route(6);
  active(2);
  std::memcpy(plan().wpt[1].ident.bytes.data(), "ABCDEFGH", 8);
  plan().wpt[2].ident = "WXYZ";  // the bytes after an ident's zero are not its text
  plan().wpt[2].ident.bytes[5] = 'Q';
  plan().wpt[3].lat = static_cast<float>(kNaN);
  plan().wpt[4].lon = std::numeric_limits<float>::infinity();
  redraw();
  EXPECT_EQ(ident_names(), (std::vector<std::string>{"P0", "ABCDEFGH", "WXYZ", "P5", "P6"}));
  EXPECT_TRUE(leg("WXYZ", "P5"));
  for (const DrawRecord& r : of_kind(DrawRecord::Kind::Line))
    for (const Point& p : r.world) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_EQ(strings("MAG").size(), 1u) << "the frame went on";
}

TEST_F(NdRoute, HoldsAndTheTopOfClimbAndDescent) {
  m().state.dctl_Range = 2;  // 3 units per NM
  // A hold north of the aircraft: the fix 10 NM out, the pattern to its east.
  fmlink::PlanHold& hold = plan().hold_pt[0];
  const float fix = static_cast<float>(50 + 10 / 60.0), far_end = static_cast<float>(50 + 14 / 60.0);
  const float east = static_cast<float>(8 + 3 / (60 * std::cos(50 * kPi / 180)));  // 3 NM east
  hold.fix_lat = fix;
  hold.fix_lon = 8;
  const float corners[] = {fix, east, far_end, east, far_end, 8};
  std::memcpy(hold.corner, corners, sizeof corners);
  hold.inbound_course = 180;
  plan().num_hold_pt = 1;
  plan().vpt[0] = static_cast<float>(50 + 5 / 60.0);  // T/C 5 NM north: 15 units up
  plan().vpt[1] = 8;
  plan().vpt[2] = static_cast<float>(50 + 15 / 60.0);  // T/D 15 NM north: 45 units up
  plan().vpt[3] = 8;
  // The arcs turn with the simulator's heading, read for each hold.
  panel.pin(0x51, 30);
  redraw();

  EXPECT_TRUE(line(Point{0, -30}, Point{0, -42}).has_value()) << "fix to the third corner";
  const auto arcs = of_kind(DrawRecord::Kind::Arc);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_NEAR(arcs[0].start_angle, 180 - 30 - 180, 1e-3);
  EXPECT_NEAR(arcs[1].start_angle, 180 - 30, 1e-3);
  for (const DrawRecord& a : arcs) {
    EXPECT_EQ(a.sweep_angle, 180);
    EXPECT_EQ(a.pen_argb, kGreen90);
    EXPECT_NEAR(a.box.width, 9 * kScale, 1.5) << "3 NM across the turn";
  }

  // T/C climbs to the right from its place, T/D turns down from its own.
  const auto climb = line(Point{0, -15}, Point{5, -20});
  ASSERT_TRUE(climb);
  EXPECT_EQ(climb->pen_argb, kGrey90);
  const auto level = line(Point{0, -45}, Point{5, -45});
  ASSERT_TRUE(level);
  EXPECT_EQ(level->pen_argb, kGrey90);
  EXPECT_EQ(lines(kGrey90).size(), 8u);

  // A latitude of -90 takes one of them away.
  plan().vpt[0] = -90;
  redraw();
  EXPECT_FALSE(line(Point{0, -15}, Point{5, -20}));
  EXPECT_TRUE(line(Point{0, -45}, Point{5, -45}));
}

TEST_F(NdRoute, WithoutAnActivePointOnlyHoldsAndVerticalPointsAreDrawn) {
  route(6);
  plan().num_hold_pt = 1;
  plan().hold_pt[0].fix_lat = 50.1f;
  plan().hold_pt[0].fix_lon = 8;
  plan().vpt[0] = 50.05f;
  plan().vpt[1] = 8;
  plan().vpt[2] = 50.2f;
  plan().vpt[3] = 8;
  for (const std::int32_t point : {7777, -1, 99}) {  // 7777: the route cleared
    SCOPED_TRACE(point);
    active(point);
    redraw();
    EXPECT_TRUE(ident_names().empty());
    EXPECT_EQ(of_kind(DrawRecord::Kind::Arc).size(), 2u);
    EXPECT_EQ(lines(kGrey90).size(), 8u);
  }
}

TEST_F(NdRoute, CountsBeyondTheBlocksArraysAreCut) {
  for (int i = 0; i < 99; ++i) {
    plan().wpt[i].ident = "W" + std::to_string(i);
    plan().wpt[i].lat = static_cast<float>(50.4 + i / 600.0);  // 24 NM on, a tenth of a mile apart
    plan().wpt[i].lon = 8;
  }
  // What follows the arrays in the block: the runways after the points, the FIX INFO fix
  // after the holds.
  plan().rwy[0].ident = "BEYOND";
  plan().rwy[0].lat = 50.2f;
  plan().rwy[0].lon = 8;
  plan().fix_ident = "FIXINFO";
  plan().num_wpt = 500;
  plan().num_hold_pt = 9;
  for (fmlink::PlanHold& h : plan().hold_pt) {
    h.fix_lat = 50.1f;
    h.fix_lon = 8;
  }
  active(97);
  redraw();
  EXPECT_EQ(ident_names(), (std::vector<std::string>{"W95", "W96", "W97", "W98"}));
  EXPECT_EQ(of_kind(DrawRecord::Kind::Arc).size(), 10u) << "five holds";
}

TEST_F(NdRoute, NothingWithoutBothBlocks) {
  route(6);
  active(2);
  redraw();
  ASSERT_FALSE(ident_names().empty());
  fmc_link_change_block(m()).unmap();
  redraw();
  EXPECT_TRUE(ident_names().empty());
  EXPECT_TRUE(lines(kGreen90).empty());
}

// An ident is drawn whole or not at all: one that would reach past the rose's ring, or lie on the
// aircraft symbol (points close to the aircraft at a long range), is left out; one inside is drawn.
TEST_F(NdRoute, IdentsStandWholeInsideTheRingAndClearOfTheAircraftSymbol) {
  route(2);
  active(0);
  m().state.dctl_Range = 5;  // 320 NM: 60 units are 160 NM
  // P0 a mile north of the aircraft (on the symbol), P1 80 NM north (inside), P2 158 NM east
  // (its ident would reach past the ring).
  plan().wpt[0].lat = static_cast<float>(50 + 1 / 60.0), plan().wpt[0].lon = 8;
  plan().wpt[1].lat = static_cast<float>(50 + 80 / 60.0), plan().wpt[1].lon = 8;
  plan().wpt[2].lat = 50, plan().wpt[2].lon = static_cast<float>(8 + 158 / 60.0 / std::cos(50 * kPi / 180));
  redraw();
  EXPECT_FALSE(ident("P0")) << "on the aircraft symbol";
  EXPECT_TRUE(ident("P1")) << "inside the ring";
  EXPECT_FALSE(ident("P2")) << "cut at the ring";
  // The arc: inside its scale above the aircraft's level only.
  m().state.nd_DisplayMode = kArc;
  redraw();
  EXPECT_FALSE(ident("P0"));
  EXPECT_TRUE(ident("P1"));
}

}  // namespace
}  // namespace pellwick::displays::testing
