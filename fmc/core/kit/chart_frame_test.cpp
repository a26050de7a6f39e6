// Chart frames: a user scale in degrees, square or not, mirrored or not, across the 180th
// meridian, and the drawing at chart positions through it.
#include "fmc/core/kit/chart_drawing.h"
#include "fmc/core/kit/chart_frame.h"

#include <gtest/gtest.h>

namespace lunavex {
namespace {

using platform::draw::DrawLog;
using platform::draw::DrawRecord;
using platform::draw::Rect;
using platform::draw::Surface;

// All three scales span 12.5 degrees each way about longitude 5, so one set of checks covers
// either sign of either extent. In the mirrored case 3 degrees falls at (3 - 11.25) / -12.5 * 425
// = 280.5 pixels, and lon_at undoes it with the same signed width.
TEST(ChartFrame, CornersMapToThePictureEdgesBothWays) {
  struct Case {
    const char* name;
    double left, top, right, bottom;
  };
  const Case cases[] = {
      {"north up", -1.25, 6.25, 11.25, -6.25},
      {"half a turn", 11.25, -6.25, -1.25, 6.25},
      {"mirrored left to right", 11.25, 6.25, -1.25, -6.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChartFrame f = ChartFrame::corners(c.left, c.top, c.right, c.bottom, 425, 400);
    EXPECT_DOUBLE_EQ(f.width(), 12.5);
    EXPECT_NEAR(f.x_pixels(c.left), 0, 1e-9);
    EXPECT_NEAR(f.x_pixels(c.right), 425, 1e-9);
    EXPECT_NEAR(f.y_pixels(c.top), 0, 1e-9);
    EXPECT_NEAR(f.y_pixels(c.bottom), 400, 1e-9);
    EXPECT_NEAR(f.lon_at(f.x_pixels(3.0)), 3.0, 1e-9);
    EXPECT_NEAR(f.lat_at(f.y_pixels(-2.0)), -2.0, 1e-9);
    // units takes the absolute width, so a mirrored scale still gives a positive size.
    EXPECT_NEAR(f.units(425), 12.5, 1e-9);
  }
  const ChartFrame square = ChartFrame::square(47, -122, 0.5, 478);
  EXPECT_DOUBLE_EQ(square.left(), -122.5);
  EXPECT_DOUBLE_EQ(square.top(), 47.5);
  EXPECT_DOUBLE_EQ(square.right(), -121.5);
  EXPECT_DOUBLE_EQ(square.bottom(), 46.5);
}

TEST(ChartFrame, LongitudesAcrossTheDateLineKeepTheirPlace) {
  // 165 E to 165 W, written as 165 to 195.
  const ChartFrame f = ChartFrame::corners(165, 40, 195, 30, 300, 100);
  EXPECT_NEAR(f.x_pixels(170), 50, 1e-6);
  // The middle is 180, so -170 is 350 degrees off and moves up one turn to 190: (190 - 165) / 30 *
  // 300 = 250.
  EXPECT_NEAR(f.x_pixels(-170), 250, 1e-6);
  EXPECT_NEAR(f.x_pixels(190), 250, 1e-6);
  EXPECT_NEAR(f.x_pixels(180), 150, 1e-6);
  // A whole turn from the middle rounds to exactly one turn and lands on 180 itself.
  EXPECT_NEAR(f.x_pixels(-180), 150, 1e-6);
  // Far from the line nothing moves.
  const ChartFrame g = ChartFrame::corners(-10, 10, 10, -10, 200, 200);
  EXPECT_NEAR(g.x_pixels(-5), 50, 1e-9);
}

TEST(ChartDrawing, CirclesTakeTheirRadiusInXUnitsAndStayRound) {
  DrawLog log;
  Surface s(200, 100);
  s.attach_log(&log);
  // 10 degrees across 200 pixels, 10 degrees down 100: a degree of x is 20 pixels.
  const ChartFrame f = ChartFrame::corners(0, 10, 10, 0, 200, 100);
  // The radius of 1 degree is 20 pixels on both axes, though a degree of latitude is 10 here: the
  // box round (100, 50) runs 80 to 120 across and 30 to 70 down.
  chart_canvas::circle(s, f, 5, 5, 1.0);
  chart_canvas::circle(s, f, 5, 5, 0.5, true);
  chart_canvas::dot(s, f, 2, 8);
  chart_canvas::line(s, f, 0, 10, 10, 0);
  ASSERT_EQ(log.records.size(), 4u);
  EXPECT_EQ(log.records[0].box, (Rect::from_edges(80, 30, 120, 70)));
  EXPECT_TRUE(log.records[1].filled);
  EXPECT_EQ(log.records[1].box, (Rect::from_edges(90, 40, 110, 60)));
  EXPECT_EQ(log.records[2].kind, DrawRecord::Kind::Dot);
  EXPECT_EQ(log.records[2].box.left, 40);
  EXPECT_EQ(log.records[2].box.top, 20);
  EXPECT_EQ(log.records[3].box, (Rect{0, 0, 200, 100}));
}

}  // namespace
}  // namespace lunavex
