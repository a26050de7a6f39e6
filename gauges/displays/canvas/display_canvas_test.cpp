// The display canvas on a gauge element's device context: the design-to-pixel mapping and its
// rounding, the pens, brushes and fonts with their dimming, what the draw driver rebuilds on
// each frame, and the primitives as they land on the element's picture.
#include "gauges/displays/canvas/display_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/draw/dc.h"
#include "platform/draw/draw.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick::displays {
namespace {

namespace fsapi = platform::fsapi;
using draw::DrawRecord;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A display that counts its draws and clears and otherwise leaves everything to the canvas.
class CountingCanvas final : public DisplayCanvas {
 public:
  CountingCanvas(fsapi::ElementHeader* element, bool zoom) : DisplayCanvas(element, zoom, 157, 157) {}
  // Has to happen here, as the base destructor leaves the bitmap in the table.
  ~CountingCanvas() override { delete_snapshot(); }
  void draw(draw::Dc& /*dc*/) override { ++draws; }
  void clear_background(draw::Dc& /*dc*/) override { ++clears; }
  void scale_changed() override { ++scale_updates; }
  int draws = 0, clears = 0, scale_updates = 0;
};

// An element of the gauges' size with its own device context, as the simulator gives it.
class Canvas : public ::testing::Test {
 protected:
  // Width and height differ from each other and from the design's 157, so a mix-up of the two
  // ratios shows in the results.
  Canvas() {
    surface.attach_log(&log);
    element.dc = &dc;
    element.image_width = 149;
    element.image_height = 147;
  }

  // Draws a line and a text in the canvas's pen or font, returning their records.
  DrawRecord line_in(DisplayCanvas& c, Pen p) {
    // Emptied first so that the last record belongs to this line. The pen stays selected in the
    // context afterwards.
    log.clear();
    dc.select_object(c.pen(p));
    c.canvas_line(dc, -10, 0, 10, 0);
    return log.records.back();
  }
  DrawRecord text_in(DisplayCanvas& c, CanvasFont f, double x = 0, double y = 0) {
    log.clear();
    dc.select_object(c.font(f));
    c.canvas_text(dc, x, y, "EGT");
    return log.records.back();
  }

  // Members are built in this order, and the context needs the surface and the table to exist
  // before it.
  draw::Surface surface{149, 147};
  draw::GdiObjects objects;
  draw::Dc dc{surface, objects};
  draw::DrawLog log;
  fsapi::ElementHeader element;
};

TEST(CanvasRounding, HalvesGoAwayFromZeroAndEveryInputNarrows) {
  struct Case {
    double in;
    std::int32_t out;
  };
  // The cases cover both sides of a half in both signs, two font heights as they come out of
  // scaling, and inputs no 32-bit integer can hold. The lowest value is written as a subtraction
  // because 2147483648 does not fit an int.
  for (const Case c : {Case{2.5, 3}, {-2.5, -3}, {2.49, 2}, {-2.49, -2}, {0.5, 1}, {-0.5, -1}, {11.24, 11},
                       {10.3, 10}, {kNaN, 0}, {1e300, 2147483647}, {-kInf, -2147483647 - 1}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(canvas_round(c.in), c.out);
  }
}

TEST_F(Canvas, FirstFrameOfTheGaugeSizeMapsAndBuildsAsDesigned) {
  CountingCanvas c(&element, false);
  c.canvas_draw_frame(&element);
  // The height ratio wins, as 147/157 is smaller than 149/157.
  EXPECT_DOUBLE_EQ(c.scale(), 147.0 / 157.0);
  EXPECT_EQ(c.origin_x(), 74);
  EXPECT_EQ(c.origin_y(), 73);
  EXPECT_EQ(c.draws, 1);
  EXPECT_EQ(text_in(c, CanvasFont::First).font.height, 11);
  // 11 units times 147/157 is 10.3, so 10 pixels.
  EXPECT_EQ(text_in(c, CanvasFont::Second).font.height, 10);
  EXPECT_EQ(text_in(c, CanvasFont::Fourth).font.height, 10);
  const DrawRecord courier = text_in(c, CanvasFont::Third);
  EXPECT_EQ(courier.font.height, 11);
  EXPECT_EQ(courier.font.face, "Courier New");
  // 14 pens, 11 brushes, 4 fonts and the background snapshot.
  EXPECT_EQ(objects.live_objects(), 30u);

  // The zoom gauges' smaller design heights: 11 and 10 units.
  CountingCanvas zoomed(&element, true);
  // Draws on the same context while the first canvas still has its objects selected there. Its
  // heights come to 10.3 and 9.36 pixels before rounding.
  zoomed.canvas_draw_frame(&element);
  EXPECT_EQ(text_in(zoomed, CanvasFont::First).font.height, 10);
  EXPECT_EQ(text_in(zoomed, CanvasFont::Second).font.height, 9);
}

TEST_F(Canvas, TextsAndPointsLandOnTheirRoundedPixels) {
  element.image_width = element.image_height = 157;  // scale 1, origin (78, 78)
  CountingCanvas c(&element, false);
  c.canvas_draw_frame(&element);
  // Both halves move away from the centre: 78 - 1 and 78 + 1.
  EXPECT_EQ(c.map(-0.5, 0.5), (draw::PixelPoint{77, 79}));
  const DrawRecord t = text_in(c, CanvasFont::First, -38.5, 10.4);
  // -38.5 rounds to -39 and 10.4 to 10 before the origin is added.
  EXPECT_EQ(t.box.left, 78 - 39);
  EXPECT_EQ(t.box.top, 78 + 10);
  // Points far outside stay far outside, NaN goes to the origin; nothing faults.
  EXPECT_EQ(c.map(kNaN, kNaN), (draw::PixelPoint{78, 78}));
  // The scaled value is first cut to the 32-bit range and then to a million pixels; the test asks
  // just for a point well outside the picture.
  EXPECT_GT(c.map(1e300, 0).x, 100000);
  EXPECT_LT(c.map(0, -kInf).y, -100000);
  // No result is checked here: the calls have to return with NaN, infinite and huge corners.
  c.canvas_line(dc, kNaN, 1e300, -kInf, 5);
  c.canvas_rectangle(dc, -1e300, -1e300, 1e300, 1e300);
}

TEST_F(Canvas, BrightnessDimsAllButTheFixedBlacks) {
  CountingCanvas c(&element, false);
  c.set_brightness(50);
  c.canvas_draw_frame(&element);
  EXPECT_EQ(line_in(c, Pen::Green).fore, draw::rgb(0, 96, 0));
  // 255, 211 and 148 halve to 127.5, 105.5 and 74; the fractions are cut off, not rounded.
  EXPECT_EQ(line_in(c, Pen::PaleOrange).fore, draw::rgb(127, 105, 74));
  EXPECT_EQ(line_in(c, Pen::White).fore, draw::rgb(127, 127, 127));
  EXPECT_EQ(line_in(c, Pen::NearBlack).fore, draw::rgb(1, 1, 1));
  EXPECT_EQ(line_in(c, Pen::Black).fore, draw::rgb(5, 5, 5));

  // Brushes show in the fill of a figure, so they are checked through rectangles, one with a fixed
  // and one with a dimmed colour.
  log.clear();
  dc.select_object(c.brush(Brush::Black));
  c.canvas_rectangle(dc, -5, -5, 5, 5);
  dc.select_object(c.brush(Brush::Amber));
  c.canvas_rectangle(dc, -5, -5, 5, 5);
  ASSERT_EQ(log.records.size(), 2u);
  EXPECT_EQ(log.records[0].fill, draw::rgb(5, 5, 5));
  EXPECT_EQ(log.records[1].fill, draw::rgb(127, 80, 12));

  EXPECT_EQ(c.canvas_dim_color(draw::colorref(255, 160, 25)), draw::colorref(127, 80, 12));
  // 255 times 90 over 100 is 229.5, cut to 229.
  EXPECT_EQ(dim_color(draw::colorref(255, 255, 255), 90), draw::colorref(229, 229, 229));
}

TEST_F(Canvas, TheDriverRebuildsOnlyWhatAFrameChanged) {
  CountingCanvas c(&element, false);
  c.canvas_draw_frame(&element);
  // One pen and one brush stand for the brightness group, one font and the snapshot for the size
  // group. The lambdas read the handles anew at each call.
  auto pens = [&] { return std::vector<std::uint64_t>{c.pen(Pen::White).value, c.brush(Brush::Red).value}; };
  auto fonts = [&] { return std::vector<std::uint64_t>{c.font(CanvasFont::First).value, c.background_snapshot().value}; };
  const auto pens1 = pens(), fonts1 = fonts();
  const std::size_t live = objects.live_objects();

  // Unchanged: nothing made.
  c.canvas_draw_frame(&element);
  // Equal handles show that the objects were kept, and the equal count that no extra ones were
  // made.
  EXPECT_EQ(pens(), pens1);
  EXPECT_EQ(fonts(), fonts1);
  EXPECT_EQ(objects.live_objects(), live);
  EXPECT_EQ(c.draws, 2);

  // A brightness change: pens and brushes, not the fonts; the old ones are gone.
  c.set_brightness(60);
  c.canvas_draw_frame(&element);
  const auto pens2 = pens();
  EXPECT_NE(pens2, pens1);
  EXPECT_EQ(fonts(), fonts1);
  // 25 objects were made, so an unchanged count means the 25 old ones were deleted.
  EXPECT_EQ(objects.live_objects(), live);

  // A size change: fonts and snapshot, not the pens.
  element.image_width = element.image_height = 300;
  c.canvas_draw_frame(&element);
  EXPECT_EQ(pens(), pens2);
  EXPECT_NE(fonts(), fonts1);
  // Four fonts and a snapshot replaced their predecessors, so the total stands still again.
  EXPECT_EQ(objects.live_objects(), live);
  EXPECT_EQ(c.origin_x(), 150);

  // Brightness 0 only clears, with the objects of the last build.
  const auto pens3 = pens(), fonts3 = fonts();
  c.set_brightness(0);
  c.canvas_draw_frame(&element);
  EXPECT_EQ(c.clears, 1);
  // The four draws are the first frame, the unchanged one, the brightness change and the size
  // change; the blank frame adds none.
  EXPECT_EQ(c.draws, 4);
  EXPECT_EQ(pens(), pens3);
  EXPECT_EQ(fonts(), fonts3);
  // Still 60, so going back to 60 after the blank frame would not rebuild the pens and brushes.
  EXPECT_EQ(c.built_brightness(), 60);
}

TEST_F(Canvas, ReleaseGivesTheContextItsOwnSelectionsBackAndFreesEverything) {
  // Noted before any canvas touches the context, to compare with after the release.
  const draw::GdiHandle own_pen = dc.selected_pen(), own_brush = dc.selected_brush(), own_font = dc.selected_font();
  {
    CountingCanvas c(&element, false);
    c.canvas_draw_frame(&element);
    // The test display selects nothing while drawing, so the defaults are still in place after the
    // frame.
    EXPECT_EQ(dc.selected_pen(), c.pen(Pen::White));
    EXPECT_EQ(dc.selected_brush(), objects.stock_object(draw::StockObject::BlackBrush));
    EXPECT_EQ(dc.selected_font(), c.font(CanvasFont::First));

    // Without a device context nothing is touched.
    c.release(nullptr);
    EXPECT_EQ(dc.selected_pen(), c.pen(Pen::White));
    EXPECT_EQ(objects.live_objects(), 30u);

    c.release(&dc);
    EXPECT_EQ(dc.selected_pen(), own_pen);
    EXPECT_EQ(dc.selected_brush(), own_brush);
    EXPECT_EQ(dc.selected_font(), own_font);
    // Deleting also nulls the handles, so the canvas cannot hand out a deleted pen.
    EXPECT_FALSE(c.pen(Pen::White));
    EXPECT_EQ(objects.live_objects(), 1u) << "the snapshot goes with the object";
  }
  // The snapshot was deleted by the derived destructor at the end of the block, through the
  // element's context, which is still set.
  EXPECT_EQ(objects.live_objects(), 0u);
}

// The host takes its element contexts back before a module that is still loaded goes: the
// object then leaves the host's table alone.
TEST_F(Canvas, AnObjectOutlivingItsElementsContextTouchesNothing) {
  // Held by pointer so that it can be destroyed while the element and the table live on.
  auto c = std::make_unique<CountingCanvas>(&element, false);
  c->canvas_draw_frame(&element);
  // The canvas still remembers the context it drew on, but with an element set it must go by the
  // element's null.
  element.dc = nullptr;
  c->release(nullptr);
  c.reset();
  // All 30 objects are still counted: neither the release nor the destructor reached the table.
  EXPECT_EQ(objects.live_objects(), 30u);
}

TEST_F(Canvas, NoDeviceContextDrawsNothing) {
  CountingCanvas c(&element, false);
  // Cleared after construction, so the canvas did see a context once; the driver has to read the
  // element again.
  element.dc = nullptr;
  c.canvas_draw_frame(&element);
  // Neither counter can go below zero, so a sum of 0 means there was no draw and no clear.
  EXPECT_EQ(c.draws + c.clears, 0);
  EXPECT_EQ(objects.live_objects(), 0u);
}

TEST_F(Canvas, PrepareBuildsAtPostInstallAndTheFirstFrameStillSizesTheFonts) {
  CountingCanvas c(&element, false);
  // No frame has set a size yet, so the scale is 0 and the fonts are made with height 0.
  c.prepare(dc);
  EXPECT_TRUE(c.pen(Pen::Cyan));
  EXPECT_TRUE(c.background_snapshot());
  c.canvas_draw_frame(&element);
  EXPECT_EQ(text_in(c, CanvasFont::First).font.height, 11);
  // The frame made a second set of everything; 30 shows that the set from prepare was deleted.
  EXPECT_EQ(objects.live_objects(), 30u);
}

TEST_F(Canvas, RotationTurnsAboutTheOffsetClockwiseFromUp) {
  // With 157 pixels for 157 units the scale is 1, so the expected offsets can be read as design
  // units.
  element.image_width = element.image_height = 157;
  CountingCanvas c(&element, false);
  c.canvas_draw_frame(&element);
  struct Case {
    double angle;
    std::int32_t x, y;  // offsets from the origin of (0, 12) turned about (10, 20)
  };
  // At 330 the turn is 150 degrees: x is 10 - 12 * 0.5 = 4, and y is 20 - 12 * 0.866 = 9.6,
  // rounded to 10.
  for (const Case k : {Case{180, 10, 32}, {0, 10, 8}, {90, 22, 20}, {270, -2, 20}, {330, 4, 10}}) {
    SCOPED_TRACE(k.angle);
    std::int32_t x = 0, y = 0;
    c.canvas_rotate_point(0, 12, k.angle, 10, 20, x, y);
    EXPECT_EQ(x, k.x);
    EXPECT_EQ(y, k.y);
    EXPECT_EQ(c.canvas_rotate_to_point(0, 12, k.angle, 10, 20), (draw::PixelPoint{78 + k.x, 78 + k.y}));
  }
}

TEST_F(Canvas, AnArcFromSevenToTwoOClockRunsOverTheTop) {
  element.image_width = element.image_height = 157;
  CountingCanvas c(&element, false);
  c.canvas_draw_frame(&element);
  // A plain black ground means that a pixel of another colour can come only from the arc.
  surface.fill_rect(surface.rect(), draw::rgb(0, 0, 0));
  dc.select_object(c.pen(Pen::White));
  // The first point lies at the lower left and the second at the upper right, so a clockwise run
  // passes left and top but not right or bottom.
  c.canvas_arc(dc, -15, -15, 15, 15, -5, 15, 15, -10);
  // Looks at a square of three by three pixels, so an arc that lands one pixel off still counts.
  auto lit = [&](int dx, int dy) {
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x)
        if (surface.pixel(78 + dx + x, 78 + dy + y) != draw::rgb(0, 0, 0)) return true;
    return false;
  };
  EXPECT_TRUE(lit(0, -15)) << "top";
  EXPECT_TRUE(lit(-15, 0)) << "left";
  EXPECT_FALSE(lit(15, 0)) << "right, past the second end";
  EXPECT_FALSE(lit(0, 15)) << "bottom";
}

TEST_F(Canvas, FiguresArePolygonsClosedOnTheirFirstPoint) {
  element.image_width = element.image_height = 157;
  CountingCanvas c(&element, false);
  c.canvas_draw_frame(&element);
  log.clear();
  c.canvas_triangle(dc, {0, 0}, {10, 0}, {0, 10});
  // The corners are a thin upright bar, listed in order round its outline.
  c.canvas_rotated_quad(dc, {-15, -8}, {-15, 1}, {-13, 1}, {-13, -8}, 180, 0, 0);
  ASSERT_EQ(log.records.size(), 2u);
  EXPECT_EQ(log.records[0].kind, DrawRecord::Kind::Polygon);
  EXPECT_EQ(log.records[0].points.size(), 4u);
  EXPECT_EQ(log.records[0].points.front(), log.records[0].points.back());
  ASSERT_EQ(log.records[1].points.size(), 5u);
  // Angle 180 leaves the points where they are.
  EXPECT_EQ(log.records[1].points[1], (draw::Point{78 - 15, 78 + 1}));
}

TEST_F(Canvas, ABezierChainOfMoreThan256PointsDrawsNothing) {
  CountingCanvas c(&element, false);
  c.canvas_draw_frame(&element);
  std::vector<DesignPoint> chain(256);
  // Lays the points out in rows of 40, x from -20 to 19, each row 5 units below the last.
  for (std::size_t i = 0; i < chain.size(); ++i) chain[i] = {double(i % 40) - 20, double(i / 40) * 5 - 20};
  log.clear();
  EXPECT_TRUE(c.canvas_polybezier(dc, chain)) << "256 points: 85 curves";
  EXPECT_EQ(log.records.size(), 1u);
  chain.resize(255);
  // 255 is within the limit, but 254 points after the first do not divide into threes, so the
  // refusal comes from the drawing layer.
  EXPECT_FALSE(c.canvas_polybezier(dc, chain)) << "no chain of 1 + 3n points";
  // Still the one record of the 256-point chain: the refused call added nothing.
  EXPECT_EQ(log.records.size(), 1u);
  chain.resize(257);
  log.clear();
  EXPECT_FALSE(c.canvas_polybezier(dc, chain));
  EXPECT_TRUE(log.records.empty());
}

}  // namespace
}  // namespace pellwick::displays
