/*
 * Checks the terminal chart from the projection and the drawing to corner choice, picking, header
 * lines and file loading. ChartCockpit builds a small flight plan and one SID; the tests change
 * that state, call the chart's functions, and read back either returned values or the log of what
 * was drawn. Expected pixels come from the frame kept by the last draw, so a test draws first and
 * then calls px and py. ChartFiles adds procedure files written into the cockpit's own data
 * folder.
 */
#include "fmc/core/overlays/chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "fmc/core/overlays/chart_loading.h"
#include "fmc/core/overlays/chart_symbols.h"
#include "fmc/core/shell/mouse_input.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/navdb/navdata_writer.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

using platform::draw::Colour;
using platform::draw::DrawRecord;
using platform::draw::rgb;
using testing::Cockpit;

// The log is searched by exact colour, so these must equal the colours the chart draws with.
// Purple serves both the route line and the plain point symbol, which matters where purple lines
// are counted.
constexpr Colour kGreen = rgb(0, 255, 0);
constexpr Colour kPurple = rgb(196, 0, 196);
constexpr Colour kYellow = rgb(255, 255, 0);
constexpr Colour kWhite = rgb(255, 255, 255);

// One position, used both for a route point and for a procedure leg. Without further values it has
// no altitudes and the constraint 'N'.
struct Fix {
  const char* ident;
  float lat, lon;
  std::int32_t alt1 = 0, alt2 = 0;
  char constraint = 'N';
};

// A cockpit with a flight plan from KSEA to KPDX and one SID of the origin in the chart set.
class ChartCockpit {
 public:
  // The default fixes lie 0.2, 0.4 and 0 degrees north of KSEA and 0.2 west, 0.2 east and 0.5 east
  // of it. The farthest offset is thus 0.5, which sets the chart's scale.
  explicit ChartCockpit(std::vector<Fix> sid_fixes = {{"SUMMA", 47.2f, -122.2f},
                                                       {"ELN", 47.4f, -121.8f},
                                                       {"YKM", 47.0f, -121.5f}}) {
    auto& plan = fmc().route.flight_plan;
    plan.origin.ident = "KSEA";
    plan.origin.latitude = 47.0f;
    plan.origin.longitude = -122.0f;
    plan.dest.ident = "KPDX";
    plan.dest.latitude = 45.6f;
    plan.dest.longitude = -122.6f;
    // The airports are set twice: as origin and destination of the plan, and as the first and last
    // route points.
    set_route({{"KSEA", 47.0f, -122.0f}, {"KPDX", 45.6f, -122.6f}});
    // With 10000 feet here, an altitude of 5000 is printed in feet and one of 12000 as a flight
    // level.
    fmc().perf.flight_data.trans_alt = 10000;
    add_chart("SUMMA1", "YKM", "16L", sid_fixes);
    auto& c = chart();
    c.chart_kind = 0;
    c.chart_index = 0;
    c.chart_shown = true;
    show_square_display(fmc());
  }

  Fmc& fmc() { return screen.fmc(); }
  TerminalChartState& chart() { return fmc().core.chart; }

  // Route points 0 .. N with their type texts ("VOR", "ISC", ...).
  void set_route(const std::vector<Fix>& points, const std::vector<const char*>& types = {}) {
    // Point i goes to slot i, and dest_index marks the last one. Slots behind it keep what a
    // longer route left there, and the chart code does not look past dest_index. The list must not
    // be empty.
    auto& plan = fmc().route.flight_plan;
    for (std::size_t i = 0; i < points.size(); ++i) {
      plan.ident[i] = points[i].ident;
      plan.latitude[i] = points[i].lat;
      plan.longitude[i] = points[i].lon;
      // A point without a type text is a "USR" point.
      plan.type[i] = i < types.size() ? types[i] : "USR";
      plan.altitude1[i] = points[i].alt1;
      plan.altitude2[i] = points[i].alt2;
      plan.constraint[i] = std::string(1, points[i].constraint);
    }
    plan.dest_index = static_cast<std::int16_t>(points.size() - 1);
  }

  // Appends a record without showing it: chart_index stays as it was. The legs are stored without
  // a check, so there may be at most kChartLegSlots fixes.
  void add_chart(const char* name, const char* transition, const char* runway, const std::vector<Fix>& fixes) {
    TerminalChart chart_record;
    chart_record.name = name;
    chart_record.transition = transition;
    chart_record.runway = runway;
    chart_record.leg_count = static_cast<std::int16_t>(fixes.size());
    for (std::size_t j = 0; j < fixes.size(); ++j) {
      auto& leg = chart_record.legs[j];
      leg.ident = fixes[j].ident;
      leg.latitude = fixes[j].lat;
      leg.longitude = fixes[j].lon;
      leg.altitude1 = fixes[j].alt1;
      leg.altitude2 = fixes[j].alt2;
      leg.constraint = std::string(1, fixes[j].constraint);
    }
    chart().charts.push_back(chart_record);
    // Kept equal to the size of the vector, because shown_chart checks the index against both.
    chart().chart_count = static_cast<std::int16_t>(chart().charts.size());
  }

  // Draws the chart alone and keeps what it drew.
  std::vector<DrawRecord> draw() {
    // Cleared first, so that the counts in the tests concern this one draw.
    screen.draw_log().clear();
    draw_terminal_chart(fmc());
    return screen.draw_log().records;
  }

  // Picture pixels of a chart position in the projection of the last draw.
  int px(double lon) const { return int(std::lround(screen.fmc().core.chart.frame.x_pixels(lon))); }
  // Pixels grow downward while latitude grows upward, so the frame's top edge is pixel 0.
  int py(double lat) const { return int(std::lround(screen.fmc().core.chart.frame.y_pixels(lat))); }

  Cockpit screen{testing::solid_colour_picture()};
};

// Keeps the order of drawing, which lets a test name a line by its place in the result.
std::vector<DrawRecord> of(const std::vector<DrawRecord>& records, DrawRecord::Kind kind, Colour colour) {
  std::vector<DrawRecord> out;
  for (const auto& r : records)
    if (r.kind == kind && r.fore == colour) out.push_back(r);
  return out;
}

// Compares the ends to the pixel, so the expected ones have to pass through px and py for the same
// rounding.
bool has_line(const std::vector<DrawRecord>& records, Colour colour, int x1, int y1, int x2, int y2) {
  for (const auto& r : of(records, DrawRecord::Kind::Line, colour))
    if (r.box == platform::draw::Rect::from_edges(x1, y1, x2, y2)) return true;
  return false;
}

// Gives the first match. The pointer leads into the caller's vector and is good only while that
// vector lives unchanged.
const DrawRecord* find_text(const std::vector<DrawRecord>& records, const std::string& text) {
  for (const auto& r : records)
    if (r.kind == DrawRecord::Kind::Text && r.text == text) return &r;
  return nullptr;
}

TEST(ChartProjection, TheScaleComesFromTheFixFarthestFromTheAirport) {
  ChartCockpit c;
  // Fixes reach 0.4 north and 0.5 east of KSEA: the half width is 1.15 x 0.5 degrees.
  const ChartFrame f = chart_projection(c.fmc());
  EXPECT_DOUBLE_EQ(f.centre_lat(), 47.0f);
  EXPECT_DOUBLE_EQ(f.centre_lon(), -122.0f);
  // The full width is then 1.15 degrees, with the farthest fix at 0.5 of a half width of 0.575,
  // inside the edge.
  EXPECT_NEAR(f.width() / 2, 1.15 * 0.5, 1e-5);
  EXPECT_EQ(f.pixel_width, 478);
  EXPECT_EQ(f.pixel_height, 478);
  // North up, the airport in the middle, a degree of longitude as long as one of latitude.
  EXPECT_NEAR(f.x_pixels(-122.0), 239, 1e-3);
  // Half of the picture's 478 pixels.
  EXPECT_NEAR(f.y_pixels(47.0), 239, 1e-3);
  EXPECT_NEAR(f.y_pixels(47.0 + f.width() / 2), 0, 1e-3);
  EXPECT_NEAR(f.x_pixels(-122.0 + f.width() / 2), 478, 1e-3);
  // A STAR takes the destination as its centre.
  c.chart().chart_kind = 1;
  // Compared with the float literal on purpose: the plan stores floats, and 45.6f is not the same
  // number as the double 45.6.
  EXPECT_DOUBLE_EQ(chart_projection(c.fmc()).centre_lat(), 45.6f);
}

TEST(ChartProjection, NoLegsOrAllFixesOnTheAirportDrawAtTheLeastExtent) {
  // The only fix is on the airport, so its distance is 0 and the least extent of 0.01 applies,
  // giving a half width of 0.0115 degrees.
  ChartCockpit c({{"KSEA", 47.0f, -122.0f}});
  EXPECT_NEAR(chart_projection(c.fmc()).width() / 2, 1.15 * kMinChartExtent, 1e-9);
  // The leg's data stays in its slot; only the count says that it is no longer part of the record.
  c.chart().charts[0].leg_count = 0;
  EXPECT_NEAR(chart_projection(c.fmc()).width() / 2, 1.15 * kMinChartExtent, 1e-9);
  const auto drawn = c.draw();
  // The airport is still drawn in the middle of the picture.
  const DrawRecord* ident = find_text(drawn, "KSEA");
  ASSERT_NE(ident, nullptr);
  // The text begins at the centre pixel, so its left edge is at half of 478.
  EXPECT_EQ(ident->box.left, 239);
}

TEST(ChartDrawing, ASidIsDrawnWhereTheProjectionPutsIt) {
  ChartCockpit c;
  const auto drawn = c.draw();
  // Airport ident in white one q below it, and its circle.
  const DrawRecord* ident = find_text(drawn, "KSEA");
  ASSERT_NE(ident, nullptr);
  EXPECT_EQ(ident->fore, kWhite);
  // One sixtieth of the width, here about 0.019 degrees or 8 pixels.
  const double q = c.chart().frame.width() / 60;
  EXPECT_EQ(ident->box.left, c.px(-122.0));
  EXPECT_EQ(ident->box.top, c.py(47.0 - q));
  const auto rings = of(drawn, DrawRecord::Kind::Ellipse, kWhite);
  ASSERT_EQ(rings.size(), 1u);
  // One pixel of slack, as the edges of the ring may be rounded differently from px.
  EXPECT_NEAR(rings[0].box.left, c.px(-122.0 - q), 1);
  EXPECT_NEAR(rings[0].box.right(), c.px(-122.0 + q), 1);
  // Green legs: airport to the first fix, then fix to fix.
  EXPECT_TRUE(has_line(drawn, kGreen, c.px(-122.0), c.py(47.0), c.px(-122.2), c.py(47.2)));
  EXPECT_TRUE(has_line(drawn, kGreen, c.px(-122.2), c.py(47.2), c.px(-121.8), c.py(47.4)));
  EXPECT_TRUE(has_line(drawn, kGreen, c.px(-121.8), c.py(47.4), c.px(-121.5), c.py(47.0)));
  // The last fix carries the label; the intersection SUMMA is a green triangle.
  const DrawRecord* label = find_text(drawn, "YKM");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->fore, kGreen);
  EXPECT_EQ(label->box.left, c.px(-121.5));
  EXPECT_EQ(label->box.top, c.py(47.0 - q));
  const double a = c.chart().frame.width() / 100;
  // The right side of the triangle, from its apex a above the fix to the lower right corner. A leg
  // carries no type, yet SUMMA comes out as an intersection, while OLM in the next test is a VOR.
  EXPECT_TRUE(has_line(drawn, kGreen, c.px(-122.2), c.py(47.2 + a), c.px(-122.2 + a), c.py(47.2 - a)));
  // Purple route from origin to destination (a route of two points is drawn twice).
  int purple = 0;
  for (const auto& r : of(drawn, DrawRecord::Kind::Line, kPurple))
    if (r.box == platform::draw::Rect::from_edges(c.px(-122.0), c.py(47.0), c.px(-122.6), c.py(45.6))) ++purple;
  EXPECT_EQ(purple, 2);
  // The picture lands on the CDU picture at (15, 140) design units.
  EXPECT_EQ(c.chart().picture_rect, (platform::draw::Rect::from_edges(15, 140, 493, 618)));
  // A pixel five in from the picture's corner, read from the CDU picture: it shows that the chart
  // was copied there and not just drawn on its own surface.
  EXPECT_EQ(c.screen.picture_pixel(20, 145), kChartBackground);
}

// In contrast to a SID, the airport stands at the end of the procedure, so even a single fix gives
// one leg.
TEST(ChartDrawing, AStarRunsFromItsFirstFixToTheDestination) {
  ChartCockpit c({{"OLM", 46.9f, -122.9f}});
  c.chart().chart_kind = 1;
  const auto drawn = c.draw();
  EXPECT_TRUE(has_line(drawn, kGreen, c.px(-122.9), c.py(46.9), c.px(-122.6), c.py(45.6)));
  EXPECT_NE(find_text(drawn, "OLM"), nullptr);
  EXPECT_NE(find_text(drawn, "KPDX"), nullptr);
  // A picked first fix is labelled in yellow and its VOR symbol drawn yellow.
  c.chart().selected_source = 1;
  c.chart().selected_index = 0;
  // The pick is read while drawing, so the chart has to be drawn again before the new colours
  // appear in the log.
  const auto picked = c.draw();
  EXPECT_EQ(find_text(picked, "OLM")->fore, kYellow);
  EXPECT_EQ(of(picked, DrawRecord::Kind::Line, kYellow).size(), 15u);  // 12 sides and 3 cross lines
}

TEST(ChartDrawing, RoutePointsTakeTheSymbolOfTheirTypeText) {
  ChartCockpit c;
  c.set_route({{"KSEA", 47.0f, -122.0f},
               {"SEA", 47.1f, -122.1f},
               {"ALPHA", 47.1f, -121.9f},
               {"BT", 46.9f, -122.1f},
               {"XX", 46.9f, -121.9f},
               {"MAP01", 46.5f, -122.3f},
               {"KPDX", 45.6f, -122.6f}},
              {"APT", "VOR", "ISC", "ndb", "USR", "USR", "APT"});
  // Point 2 is ALPHA, the only intersection on the route.
  c.chart().selected_source = 0;
  c.chart().selected_index = 2;
  const auto drawn = c.draw();
  EXPECT_EQ(of(drawn, DrawRecord::Kind::Line, rgb(0, 255, 255)).size(), 15u);  // VOR
  // A triangle has three sides. The pick changes the colour and not the shape, which is why no
  // orange line is left for the next check.
  EXPECT_EQ(of(drawn, DrawRecord::Kind::Line, kYellow).size(), 3u);           // the picked intersection
  EXPECT_TRUE(of(drawn, DrawRecord::Kind::Line, rgb(255, 128, 0)).empty());
  EXPECT_TRUE(of(drawn, DrawRecord::Kind::Line, rgb(196, 196, 0)).empty());  // "ndb" is not "NDB"
  // The purple route joins points 1..N-1 and the origin, but not the missed-approach point
  // to the destination; point symbols (lower-case ndb, USR x2) are purple squares with diagonals.
  EXPECT_TRUE(has_line(drawn, kPurple, c.px(-122.0), c.py(47.0), c.px(-122.1), c.py(47.1)));
  EXPECT_TRUE(has_line(drawn, kPurple, c.px(-121.9), c.py(46.9), c.px(-122.3), c.py(46.5)));
  EXPECT_FALSE(has_line(drawn, kPurple, c.px(-122.3), c.py(46.5), c.px(-122.6), c.py(45.6)));
  // Three squares of six lines each for BT, XX and MAP01, plus five route lines: from the origin
  // to point 1 and on through points 2, 3, 4 and 5. That makes 23.
  EXPECT_EQ(of(drawn, DrawRecord::Kind::Line, kPurple).size(), 3u * 6u + 5u);
}

TEST(ChartDrawing, AStaleChartIndexDrawsAnEmptyChart) {
  ChartCockpit c;
  // The set holds one record, so index 4 names none and shown_chart gives nullptr.
  c.chart().chart_index = 4;
  const auto drawn = c.draw();
  // Makes sure that something was logged, as the loop below would pass on an empty log.
  ASSERT_FALSE(drawn.empty());
  for (const auto& r : drawn) EXPECT_NE(r.kind, DrawRecord::Kind::Line);
  EXPECT_EQ(find_text(drawn, "KSEA"), nullptr);
}

TEST(ChartCorners, TheNorthMarkerTakesTheFirstFreeCorner) {
  ChartCockpit c;
  c.draw();
  // A copy, because the corner points are computed from it and must stay where they are while the
  // route changes.
  const ChartFrame f = c.chart().frame;
  const double q = f.width() / 60;
  // A point well inside each corner box, by corner: top left, bottom left, top right, bottom right.
  const Fix inside[4] = {{"TL", float(f.top() - 5 * q), float(f.left() + 2 * q)},
                         {"BL", float(f.bottom() + 5 * q), float(f.left() + 2 * q)},
                         {"TR", float(f.top() - 5 * q), float(f.right() - q)},
                         {"BR", float(f.bottom() + 5 * q), float(f.right() - q)}};
  std::vector<Fix> route = {{"KSEA", 47.0f, -122.0f}};
  // The count of corners already holding a point. With 4 the marker has nowhere free and falls
  // back to corner 3, hence the min.
  for (int taken = 0; taken <= 4; ++taken) {
    SCOPED_TRACE(taken);
    auto points = route;
    // The destination lies 1.4 degrees south of the centre, while the picture reaches only 0.575,
    // so it takes no corner.
    points.push_back({"KPDX", 45.6f, -122.6f});
    c.set_route(points);
    c.chart().frame = f;
    c.screen.draw_log().clear();
    EXPECT_EQ(draw_north_marker(c.fmc()), std::min(taken, 3));
    const DrawRecord* north = find_text(c.screen.draw_log().records, "NORTH");
    ASSERT_NE(north, nullptr);
    EXPECT_EQ(north->fore, rgb(225, 225, 225));
    // The arrow stands left of the text in a left corner, right of it in a right corner.
    const auto lines = of(c.screen.draw_log().records, DrawRecord::Kind::Line, rgb(225, 225, 225));
    // The marker's two head strokes, its shaft and two tail strokes.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].pen_width, 2);
    // The shaft is the third line that draw_north_marker draws; a change of order there has to be
    // followed here.
    const int shaft_x = lines[2].box.left;
    if (std::min(taken, 3) < 2)
      EXPECT_LT(shaft_x, north->box.left);
    else
      EXPECT_GT(shaft_x, north->box.right() - 1);
    // Inserted behind the origin, so that KSEA stays point 0 while one more corner is taken on the
    // next pass.
    if (taken < 4) route.insert(route.begin() + 1, inside[taken]);
  }
}

TEST(ChartCorners, APointOnABoxEdgeDoesNotTakeTheCorner) {
  ChartCockpit c;
  c.draw();
  const ChartFrame f = c.chart().frame;
  const double q = f.width() / 60;
  // On a box's top edge, then on its left edge.
  const float edge_lat = float(f.top() - q), edge_lon = float(f.left() + q);
  c.set_route({{"KSEA", 47.0f, -122.0f}, {"EDGE", edge_lat, float(f.left() + 2 * q)}, {"KPDX", 45.6f, -122.6f}});
  EXPECT_FALSE(chart_box_taken(c.fmc(), ChartBox{edge_lat, f.top() - 13 * q, f.left() + q, f.left() + 30 * q}));
  // The same point with the top edge moved up by q / 2: now it is strictly inside, which shows
  // that only the edge kept it out before.
  EXPECT_TRUE(chart_box_taken(c.fmc(), ChartBox{f.top() - q / 2, f.top() - 13 * q, f.left() + q, f.left() + 30 * q}));
  c.set_route({{"KSEA", 47.0f, -122.0f}, {"EDGE", float(f.top() - 2 * q), edge_lon}, {"KPDX", 45.6f, -122.6f}});
  // The point is 2q below the top, well within the height, so the left edge alone decides.
  EXPECT_FALSE(chart_box_taken(c.fmc(), ChartBox{f.top() - q, f.top() - 13 * q, edge_lon, f.left() + 30 * q}));
}

TEST(ChartCorners, TheDataBoxAvoidsPointsAndNeverTakesTheTopLeft) {
  ChartCockpit c;
  c.draw();
  const ChartFrame f = c.chart().frame;
  const double q = f.width() / 60;
  // Points well inside the top right, bottom right and bottom left corners, in that order.
  const Fix corners[3] = {{"TR", float(f.top() - 2 * q), float(f.right() - 2 * q)},
                          {"BR", float(f.bottom() + 2 * q), float(f.right() - 2 * q)},
                          {"BL", float(f.bottom() + 2 * q), float(f.left() + 2 * q)}};
  // Indexed by the number of taken corners: top right, then bottom right, then bottom left.
  const int expected[4] = {2, 3, 1, 1};  // all taken: the last corner tried, bottom left
  std::vector<Fix> route = {{"KSEA", 47.0f, -122.0f, 5000, 0, 'T'}};
  for (int taken = 0; taken <= 3; ++taken) {
    SCOPED_TRACE(taken);
    auto points = route;
    points.push_back({"KPDX", 45.6f, -122.6f});
    c.set_route(points);
    c.chart().frame = f;
    c.chart().selected_source = 0;
    // The pick stays on KSEA, because new points are inserted behind it.
    c.chart().selected_index = 0;
    c.screen.draw_log().clear();
    EXPECT_EQ(draw_point_data_box(c.fmc()), expected[taken]);
    const DrawRecord* first = find_text(c.screen.draw_log().records, "ID - KSEA");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->fore, rgb(225, 225, 0));
    // KSEA has constraint 'T' at 5000, which is below the transition altitude of 10000, so it is
    // printed in feet with five digits.
    EXPECT_NE(find_text(c.screen.draw_log().records, "AT 05000"), nullptr);
    // Corners 2 and 3 are on the right, so the text has to start beyond the middle of the picture
    // at 239.
    if (expected[taken] >= 2)
      EXPECT_GT(first->box.left, 239);
    else
      EXPECT_LT(first->box.left, 239);
    if (taken < 3) route.insert(route.begin() + 1, corners[taken]);
  }
}

// The pairs lie around a transition altitude of 10000: 9999 is still in feet, and 10000 is a
// flight level. Blank and lower-case letters give an empty line, as only the exact capitals are
// known.
TEST(ChartDataBox, TheConstraintLineByLetterAndTransitionAltitude) {
  struct Case {
    char letter;
    std::int32_t a1, a2;
    const char* text;
  };
  const Case cases[] = {{'A', 12000, 0, "AT OR ABOVE FL120"}, {'A', 9999, 0, "AT OR ABOVE 09999"},
                        {'B', 10000, 0, "AT OR BELOW FL100"}, {'B', 3000, 0, "AT OR BELOW 03000"},
                        {'T', 5000, 0, "AT 05000"},           {'T', 25000, 0, "AT FL250"},
                        {'M', 11000, 15000, "FL110 - FL150"}, {'M', 8000, 12000, "08000 - FL120"},
                        {'N', 0, 0, "NO RESTRICTION"},        {' ', 5000, 0, ""},
                        {'t', 5000, 0, ""}};
  for (const auto& k : cases) EXPECT_EQ(constraint_text(k.letter, k.a1, k.a2, 10000), k.text) << k.letter << k.a1;
}

TEST(ChartDataBox, AStaleSelectionShowsNoBox) {
  ChartCockpit c;
  c.draw();
  c.chart().selected_source = 1;
  // Valid legs are 0 to 2, so this is the first index past the end.
  c.chart().selected_index = 3;  // the record has three legs
  EXPECT_EQ(draw_point_data_box(c.fmc()), -1);
  c.chart().selected_source = 0;
  c.chart().selected_index = 2;  // the plan ends at point 1
  EXPECT_EQ(draw_point_data_box(c.fmc()), -1);
  // The destination, the last index that still names a point: the end of the range is included.
  c.chart().selected_index = 1;
  EXPECT_NE(draw_point_data_box(c.fmc()), -1);
}

// The cases run on one cockpit and build on each other: the right-button case expects the pick of
// the case before it to remain. Positions are passed as longitude first, then latitude.
TEST(ChartPick, TheNearestPointWinsAndTiesGoToTheFlightPlan) {
  ChartCockpit c;
  auto& chart = c.chart();
  struct Case {
    int button;
    float lon, lat;
    std::int16_t index, source;
  };
  const Case cases[] = {
      {1, -121.79f, 47.41f, 1, 1},  // near ELN, leg 1
      {1, -122.59f, 45.61f, 1, 0},  // near the destination, plan point 1
      {2, -122.0f, 47.0f, 1, 0},    // the right button picks nothing
      {1, -122.0f, 47.0f, 0, 0},    // on the origin
  };
  for (const auto& k : cases) {
    fmc_form::term_pic_MouseDown(c.fmc(), k.button, 0, k.lon, k.lat);
    EXPECT_EQ(chart.selected_index, k.index) << k.lon;
    EXPECT_EQ(chart.selected_source, k.source) << k.lon;
  }
  // A fix on the same spot as a plan point: the plan point wins.
  c.set_route({{"KSEA", 47.0f, -122.0f}, {"ELN", 47.4f, -121.8f}, {"KPDX", 45.6f, -122.6f}});
  // Plan point 1 and leg 1 are both exactly here, so the index is the same for either and only the
  // source tells which one won.
  fmc_form::term_pic_MouseDown(c.fmc(), 1, 0, -121.8f, 47.4f);
  EXPECT_EQ(chart.selected_index, 1);
  EXPECT_EQ(chart.selected_source, 0);
}

TEST(ChartPick, APixelOfThePictureIsAChartPosition) {
  ChartCockpit c;
  c.draw();
  float lon = 0, lat = 0;
  // The picture begins at (15, 140) and its middle is 239 pixels further on, which is the airport.
  ASSERT_TRUE(chart_position_at(c.fmc(), 15 + 239, 140 + 239, lon, lat));
  EXPECT_NEAR(lon, -122.0, 1e-4);
  EXPECT_NEAR(lat, 47.0, 1e-4);
  // The first pixel of the picture belongs to it and lies on the frame's top edge, half a width
  // north of the centre.
  ASSERT_TRUE(chart_position_at(c.fmc(), 15, 140, lon, lat));
  EXPECT_NEAR(lat, 47.0 + c.chart().frame.width() / 2, 1e-4);
  // One pixel left of the picture; the height is well inside, so the column alone rules it out.
  EXPECT_FALSE(chart_position_at(c.fmc(), 14, 300, lon, lat));
}

TEST(ChartPick, APressOnTheChartOfTheFacePicksThePointUnderIt) {
  ChartCockpit c;
  c.draw();
  auto& chart = c.chart();
  // The face's handler takes pixels of the CDU picture, so the picture's place is added to px and
  // py. This differs from term_pic_MouseDown, which takes degrees.
  const auto& place = chart.picture_rect;
  // On ELN (leg 1) and then on the origin, pressed where the face shows them.
  fmc_form::BGpicture_MouseDown(c.fmc(), 1, 0, float(place.left + c.px(-121.8)), float(place.top + c.py(47.4)));
  EXPECT_EQ(chart.selected_index, 1);
  EXPECT_EQ(chart.selected_source, 1);
  fmc_form::BGpicture_MouseDown(c.fmc(), 1, 0, float(place.left + c.px(-122.0)), float(place.top + c.py(47.0)));
  EXPECT_EQ(chart.selected_index, 0);
  EXPECT_EQ(chart.selected_source, 0);
  // The right button on the chart picks nothing.
  fmc_form::BGpicture_MouseDown(c.fmc(), 2, 0, float(place.left + c.px(-121.8)), float(place.top + c.py(47.4)));
  // Still the origin picked just before, although the press was on ELN.
  EXPECT_EQ(chart.selected_index, 0);
  EXPECT_EQ(chart.selected_source, 0);
}

TEST(ChartPick, OverTheChartThePointerIsTheArrow) {
  // Declared before the cockpit, which keeps a pointer to it, so that it is destroyed after the
  // cockpit.
  platform::win::HeadlessSystem win;
  ChartCockpit c;
  c.fmc().os.win = &win;
  const auto picture = win.create_window(platform::win::WindowSpec{}, {});
  ASSERT_NE(picture, 0u);
  c.fmc().core.startup.bg_picture = picture;
  // Starts from the hand, so the arrow seen below can only come from the move.
  win.set_cursor(picture, platform::win::PointerShape::Hand);
  fmc_form::term_pic_MouseMove(c.fmc(), 0, 0, -122.0f, 47.0f);
  EXPECT_EQ(win.cursor(picture), platform::win::PointerShape::Arrow);
}

TEST(ChartHeader, TheCounterNamesTheRecordAndTheKind) {
  ChartCockpit c;
  // Six records added to the one of the constructor make the seven in the counter.
  for (int i = 0; i < 6; ++i) c.add_chart("SUMMA1", "ELN", "ALL", {{"ELN", 47.4f, -121.8f}});
  // The index counts from 0 and the counter from 1, so index 1 is record 2. Its runway "ALL" is
  // written as "ALL RWYS" in place of a runway number.
  c.chart().chart_index = 1;
  EXPECT_EQ(chart_counter(c.fmc()), "SID 2 of 7");
  EXPECT_EQ(chart_procedure_line(c.fmc()), "SUMMA1.ELN ALL RWYS");
  EXPECT_EQ(chart_title(c.fmc()), "KSEA DEPARTURES");
  c.chart().chart_kind = 1;
  // The last valid index. The kind alone changes the counter's prefix and the airport and wording
  // of the title.
  c.chart().chart_index = 6;
  EXPECT_EQ(chart_counter(c.fmc()), "STR 7 of 7");
  EXPECT_EQ(chart_title(c.fmc()), "KPDX ARRIVALS");
}

// The chart view on the CDU face, for a look: build/.../chart_view.png.
TEST(ChartPicture, TheChartViewAsAPicture) {
  ChartCockpit c;
  c.set_route({{"KSEA", 47.0f, -122.0f},
               {"SEA", 47.1f, -122.1f},
               {"ALPHA", 46.8f, -122.2f},
               {"BT", 46.5f, -122.3f},
               {"KPDX", 45.6f, -122.6f}},
              {"APT", "VOR", "ISC", "NDB", "APT"});
  // Gives the picked leg ELN an altitude constraint, so that the data box in the picture has
  // something to show.
  c.chart().charts[0].legs[1].altitude1 = 12000;
  c.chart().charts[0].legs[1].constraint = "A";
  c.chart().selected_source = 1;
  c.chart().selected_index = 1;
  load_face_surface(c.fmc());
  // Marks the face as not yet drawn before the screen is updated.
  c.screen.screen_state().face_drawn = false;
  update_screen(c.fmc(), true);
  // The image is written to the working directory and stays there after the test.
  const auto out = std::filesystem::current_path() / "chart_view.png";
  c.screen.picture().pixels().write_png(out);
  EXPECT_TRUE(std::filesystem::exists(out));
  // Green legs and the yellow picked fix are on the window.
  const auto& f = c.chart().frame;
  // From chart pixels to pixels of the CDU picture, by adding the place of the chart.
  const int x = 15 + int(std::lround(f.x_pixels(-121.8))), y = 140 + int(std::lround(f.y_pixels(47.4)));
  bool yellow_near = false;
  // The symbol is an outline, so the pixel at its centre need not be yellow; 10 pixels to each
  // side are enough to meet its lines.
  for (int dx = -10; dx <= 10; ++dx)
    for (int dy = -10; dy <= 10; ++dy)
      if (c.screen.picture_pixel(x + dx, y + dy) == kYellow) yellow_near = true;
  EXPECT_TRUE(yellow_near);
}

// ---- loading -----------------------------------------------------------------------------

class ChartFiles : public ::testing::Test {
 protected:
  // The file has to be named after the plan's origin, as that is the name the loader looks for. A
  // second call replaces the file.
  void write_sids(const std::vector<SourceProcedure>& procedures) {
    const auto folder = c.screen.folder() / "Data" / "SID";
    std::filesystem::create_directories(folder);
    write_procedure_file(procedures, folder / "KSEA.fmc");
  }
  // Each leg can be told from the others: leg 11 is "F11", lies 0.11 degrees north of 47 and has
  // altitude 11000.
  static SourceProcedure procedure(const char* name, int legs) {
    SourceProcedure p{"KSEA", name, "RW16L", "16L", {}};
    for (int j = 0; j < legs; ++j)
      p.legs.push_back({"F" + std::to_string(j), 47.0f + j * 0.01f, -122.0f, 1000 * j, 0, 'A'});
    return p;
  }
  ChartCockpit c;
};

TEST_F(ChartFiles, EveryRecordOfTheFileIsLoadedInOrder) {
  write_sids({procedure("ONE", 4), procedure("TWO", 0), procedure("THREE", 12)});
  // Values other than the defaults, so that the check at the end can tell a kept pick from a reset
  // one.
  c.chart().selected_index = 2;
  c.chart().selected_source = 1;
  ASSERT_EQ(read_terminal_charts(c.fmc(), 0), ChartFileRead::Loaded);
  const auto& chart = c.chart();
  ASSERT_EQ(chart.chart_count, 3);
  // The constructor's record is gone: loading replaces the set and does not add to it.
  ASSERT_EQ(chart.charts.size(), 3u);
  EXPECT_EQ(chart.charts[0].name.trimmed(), "ONE");
  EXPECT_EQ(chart.charts[0].leg_count, 4);
  // A record without legs is valid, and the one after it is still read from the right place.
  EXPECT_EQ(chart.charts[1].leg_count, 0);
  EXPECT_EQ(chart.charts[2].leg_count, 12);
  EXPECT_EQ(chart.charts[2].legs[11].ident.trimmed(), "F11");
  EXPECT_EQ(chart.charts[2].legs[11].altitude1, 11000);
  EXPECT_FLOAT_EQ(chart.charts[2].legs[11].latitude, 47.11f);
  EXPECT_EQ(chart.charts[2].legs[11].constraint.trimmed(), "A");
  // Twelve legs fill slots 0 to 11, so slot 12 is the first empty one.
  EXPECT_EQ(chart.charts[2].legs[12].ident.bytes[0], '\0');  // empty slots are zero
  EXPECT_EQ(chart.chart_index, 0);
  EXPECT_EQ(chart.selected_index, 2);  // the pick is kept
  EXPECT_EQ(chart.selected_source, 1);
}

TEST_F(ChartFiles, ABadOrMissingFileChangesNothing) {
  const auto before = c.chart().charts[0].name;
  EXPECT_EQ(read_terminal_charts(c.fmc(), 1), ChartFileRead::Missing);  // no STAR file for KPDX
  write_sids({procedure("ONE", 4), procedure("TWO", 3)});
  const auto file = c.screen.folder() / "Data" / "SID" / "KSEA.fmc";
  // Cuts into the last leg of the second record. The first record is still whole, which shows that
  // the loader does not keep the part it could read.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 5);
  EXPECT_EQ(read_terminal_charts(c.fmc(), 0), ChartFileRead::Bad);
  EXPECT_EQ(c.chart().charts.size(), 1u);
  EXPECT_EQ(c.chart().charts[0].name, before);
  // A file without records is refused like a damaged one.
  write_sids({});
  EXPECT_EQ(read_terminal_charts(c.fmc(), 0), ChartFileRead::Bad);
}

// The second record matters as much as the first: the three surplus legs have to be stepped over
// in the file, or NEXT would be read from the middle of LONG.
TEST_F(ChartFiles, ARecordOfMoreThanAHundredLegsKeepsTheFirstHundred) {
  write_sids({procedure("LONG", 103), procedure("NEXT", 2)});
  ASSERT_EQ(read_terminal_charts(c.fmc(), 0), ChartFileRead::Loaded);
  EXPECT_EQ(c.chart().charts[0].leg_count, 100);
  EXPECT_EQ(c.chart().charts[0].legs[99].ident.trimmed(), "F99");
  EXPECT_EQ(c.chart().charts[1].name.trimmed(), "NEXT");
  EXPECT_EQ(c.chart().charts[1].leg_count, 2);
}

}  // namespace
}  // namespace lunavex
