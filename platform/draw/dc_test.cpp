#include "platform/draw/dc.h"
#include "platform/draw/graphics.h"
#include "platform/draw/test_pixels.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace platform::draw {
namespace {

constexpr Colour kBlack = rgb(0, 0, 0);
constexpr Colour kWhite = rgb(255, 255, 255);
constexpr Colour kGreen = rgb(0, 192, 0);
constexpr Colour kGrey = rgb(60, 60, 60);
constexpr Colour kRed = rgb(255, 0, 0);

ColorRef ref(Colour c) { return colorref(c.r, c.g, c.b); }

// What a picture shows once written as a PNG and read back.
Surface through_png(const Surface& s) {
  const testkit::TempFolder temp("dc_test");
  s.write_png(temp.path() / "picture.png");
  return Surface::load_bitmap(temp.path() / "picture.png");
}

// A context on a black surface with a one-pixel pen and a brush of the given colours.
struct Picture {
  explicit Picture(int w = 64, int h = 64) : surface(w, h, kBlack), dc(surface, objects) {
    pen = objects.create_pen(PenStyle::Solid, 1, ref(kWhite));
    brush = objects.create_solid_brush(ref(kGreen));
    dc.select_object(pen);
    dc.select_object(brush);
  }
  GdiObjects objects;
  Surface surface;
  Dc dc;
  GdiHandle pen, brush;
};

TEST(DcFigures, LinesAndRectanglesLeaveTheirRightAndBottomEdgesOut) {
  Picture p(10, 10);
  p.dc.move_to(2, 5);
  p.dc.line_to(6, 5);
  const Surface line = through_png(p.surface);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(line.pixel(x, 5), x >= 2 && x <= 5 ? kWhite : kBlack) << x;
  EXPECT_EQ(p.dc.position(), (PixelPoint{6, 5}));

  // Slanted one-pixel lines: one pixel per step along the longer axis, the end pixel left out
  // whichever way the line is drawn, in either draw mode.
  struct Slant {
    PixelPoint from, to;
  };
  const Slant slants[] = {{{1, 1}, {9, 5}}, {{8, 9}, {2, 1}}, {{0, 9}, {9, 0}}};
  for (const auto& c : slants) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
    const int steps = std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y));
    for (DrawMode mode : {DrawMode::Copy, DrawMode::Xor}) {
      Picture slant(10, 10);
      slant.surface.set_draw_mode(mode);
      slant.dc.move_to(c.from.x, c.from.y);
      slant.dc.line_to(c.to.x, c.to.y);
      EXPECT_EQ(count_pixels(slant.surface, slant.surface.rect(), kWhite), steps);
      EXPECT_EQ(slant.surface.pixel(c.from.x, c.from.y), kWhite);
      EXPECT_EQ(slant.surface.pixel(c.to.x, c.to.y), kBlack);
      // Each step moves one pixel along the longer axis: no two lit pixels share it.
      const bool wide = std::abs(c.to.x - c.from.x) >= std::abs(c.to.y - c.from.y);
      for (int k = 0; k < 10; ++k) {
        const Rect across = wide ? Rect::from_edges(k, 0, k + 1, 10) : Rect::from_edges(0, k, 10, k + 1);
        EXPECT_LE(count_pixels(slant.surface, across, kWhite), 1) << k;
      }
      Picture back(10, 10);
      back.dc.move_to(c.to.x, c.to.y);
      back.dc.line_to(c.from.x, c.from.y);
      EXPECT_EQ(back.surface.pixel(c.to.x, c.to.y), kWhite);
    }
  }

  for (bool hollow : {false, true}) {
    SCOPED_TRACE(hollow);
    Picture r(10, 10);
    if (hollow) r.dc.select_object(r.objects.stock_object(kHollowBrush));
    r.dc.rectangle(2, 2, 6, 6);
    const Surface s = through_png(r.surface);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool edge = (x == 2 || x == 5) && y >= 2 && y <= 5 ? true : (y == 2 || y == 5) && x >= 2 && x <= 5;
        const bool inside = x > 2 && x < 5 && y > 2 && y < 5;
        const Colour want = edge ? kWhite : inside ? (hollow ? kBlack : kGreen) : kBlack;
        EXPECT_EQ(s.pixel(x, y), want) << x << "," << y;
      }
  }
}

TEST(DcFigures, WidePensStayInsideTheBoxOfRectanglesAndEllipses) {
  Picture p(40, 40);
  p.dc.select_object(p.objects.create_pen(PenStyle::Solid, 3, ref(kWhite)));
  p.dc.rectangle(4, 4, 16, 16);
  p.dc.ellipse(20, 4, 36, 20);
  const Surface s = through_png(p.surface);
  EXPECT_EQ(count_pixels(s, Rect::from_edges(4, 4, 16, 16), kWhite), 12 * 12 - 6 * 6);
  EXPECT_EQ(count_pixels(s, Rect::from_edges(10, 10, 11, 11), kGreen), 1);
  // Nothing of either figure outside its box; the ellipse touches all four sides of it.
  EXPECT_EQ(count_pixels(s, Rect{0, 0, 40, 40}, kWhite) + count_pixels(s, Rect{0, 0, 40, 40}, kGreen),
            count_pixels(s, Rect::from_edges(4, 4, 16, 16), kWhite) + count_pixels(s, Rect::from_edges(4, 4, 16, 16), kGreen) +
                count_pixels(s, Rect::from_edges(20, 4, 36, 20), kWhite) + count_pixels(s, Rect::from_edges(20, 4, 36, 20), kGreen));
  EXPECT_EQ(s.pixel(28, 4), kWhite);
  EXPECT_EQ(s.pixel(28, 19), kWhite);
  EXPECT_EQ(s.pixel(20, 12), kWhite);
  EXPECT_EQ(s.pixel(35, 12), kWhite);
  EXPECT_EQ(s.pixel(28, 12), kGreen);
  EXPECT_EQ(s.pixel(20, 4), kBlack);  // the box's corner is outside the ellipse
}

TEST(DcFigures, ArcsRunCounterClockwiseFromTheStartRadial) {
  // A circle of radius 20 about (30, 30); 2 o'clock and 7 o'clock by their directions.
  const PixelPoint two{30 + 17, 30 - 10}, seven{30 - 10, 30 + 17};
  for (bool swapped : {false, true}) {
    SCOPED_TRACE(swapped);
    Picture p;
    const PixelPoint from = swapped ? seven : two, to = swapped ? two : seven;
    p.dc.arc(10, 10, 51, 51, from.x, from.y, to.x, to.y);
    const Surface s = through_png(p.surface);
    const bool over_the_top = !swapped;
    EXPECT_EQ(count_pixels(s, Rect::from_edges(28, 9, 33, 13), kWhite) > 0, over_the_top);
    EXPECT_EQ(count_pixels(s, Rect::from_edges(28, 48, 33, 52), kWhite) > 0, !over_the_top);
    // 9 o'clock lies on the way over the top, 3 o'clock on the way along the bottom.
    EXPECT_EQ(count_pixels(s, Rect::from_edges(9, 28, 13, 33), kWhite) > 0, over_the_top);
    EXPECT_EQ(count_pixels(s, Rect::from_edges(48, 28, 52, 33), kWhite) > 0, !over_the_top);
    EXPECT_EQ(count_pixels(s, s.rect(), kGreen), 0);  // an arc is never filled
  }
}

TEST(DcFigures, ArcsOfAnEllipseEndOnTheirRadials) {
  // A 29 x 20 box: the radials meet the ellipse where the ellipse's own axes put them.
  const Rect box = Rect::from_edges(10, 10, 39, 30);
  const double cx = 24.5, cy = 20, rx = 14, ry = 9.5;  // the pen's centre line, pixel edges
  struct Case {
    PixelPoint start, end;
  };
  const Case cases[] = {{{40, 10}, {10, 35}}, {{24, 2}, {50, 20}}, {{5, 20}, {30, 40}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y << " to " << c.end.x << "," << c.end.y);
    Picture p;
    p.dc.arc(box.left, box.top, box.right(), box.bottom(), c.start.x, c.start.y, c.end.x, c.end.y);
    const Surface s = through_png(p.surface);
    auto angle_of = [&](double x, double y) { return std::atan2((y - cy) / ry, (x - cx) / rx); };
    const double from = angle_of(c.start.x + 0.5, c.start.y + 0.5);
    const double to = angle_of(c.end.x + 0.5, c.end.y + 0.5);
    // How far counter-clockwise on the screen (decreasing angle) a direction lies from `from`.
    auto ccw = [&](double a) { return std::fmod(from - a + 4 * M_PI, 2 * M_PI); };
    const double span = ccw(to);
    int lit = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        if (s.pixel(x, y) != kWhite) continue;
        ++lit;
        const double along = ccw(angle_of(x + 0.5, y + 0.5));
        // Every lit pixel lies between the two radials (one pixel's worth of angle to spare).
        EXPECT_TRUE(along <= span + 0.15 || along >= 2 * M_PI - 0.15) << x << "," << y;
      }
    EXPECT_GT(lit, 10);
    // Both ends reach their radials.
    for (double a : {from, to}) {
      const int ex = static_cast<int>(std::floor(cx + rx * std::cos(a)));
      const int ey = static_cast<int>(std::floor(cy + ry * std::sin(a)));
      EXPECT_GT(count_pixels(s, Rect::from_edges(ex - 1, ey - 1, ex + 2, ey + 2), kWhite), 0) << ex << "," << ey;
    }
  }
}

TEST(DcFigures, PolygonsFillByTheAlternateRule) {
  Picture p(64, 64);
  // A pentagram: its points joined in the order 0, 2, 4, 1, 3 of a regular pentagon.
  std::vector<PixelPoint> star;
  for (int k : {0, 2, 4, 1, 3}) {
    const double a = -M_PI / 2 + k * 2 * M_PI / 5;
    star.push_back(PixelPoint{static_cast<int>(std::lround(32 + 28 * std::cos(a))),
                              static_cast<int>(std::lround(32 + 28 * std::sin(a)))});
  }
  EXPECT_TRUE(p.dc.polygon(star));
  const Surface s = through_png(p.surface);
  EXPECT_EQ(s.pixel(32, 33), kBlack);  // the centre is crossed twice: outside
  EXPECT_EQ(s.pixel(32, 10), kGreen);  // inside the top point
  EXPECT_EQ(s.pixel(32, 4), kWhite);   // the top point's tip is on the outline
  EXPECT_GT(count_pixels(s, s.rect(), kGreen), 100);
  const PixelPoint one[] = {{3, 3}};
  EXPECT_FALSE(p.dc.polygon(one));
}

TEST(DcFigures, PolyBezierChainsEndOnTheirLastPoint) {
  Picture p(40, 40);
  const PixelPoint curve[] = {{5, 30}, {10, 5}, {30, 5}, {35, 30}};
  EXPECT_TRUE(p.dc.poly_bezier(curve));
  const Surface s = through_png(p.surface);
  EXPECT_EQ(s.pixel(35, 30), kWhite);
  EXPECT_EQ(s.pixel(5, 30), kWhite);
  EXPECT_EQ(s.pixel(20, 11), kWhite);  // the top of the curve: 3/4 of the way to its controls
  EXPECT_EQ(s.pixel(20, 5), kBlack);   // the controls pull the curve, it does not reach them
  EXPECT_EQ(count_pixels(s, s.rect(), kGreen), 0);

  Picture bad(40, 40);
  const PixelPoint three[] = {{5, 30}, {10, 5}, {30, 5}};
  EXPECT_FALSE(bad.dc.poly_bezier(three));
  EXPECT_EQ(count_pixels(bad.surface, bad.surface.rect(), kBlack), 40 * 40);
}

TEST(DcObjects, SelectReturnsTheObjectReplacedAndASelectedObjectCannotBeDeleted) {
  Picture p(20, 10);
  const GdiHandle red = p.objects.create_pen(PenStyle::Solid, 1, ref(kRed));
  EXPECT_EQ(p.dc.select_object(red), p.pen);
  EXPECT_EQ(p.dc.selected_pen(), red);
  EXPECT_FALSE(p.objects.delete_object(red));
  p.dc.move_to(0, 1);
  EXPECT_TRUE(p.dc.line_to(10, 1));
  EXPECT_EQ(p.surface.pixel(5, 1), kRed);  // the pen still draws

  EXPECT_EQ(p.dc.select_object(p.pen), red);
  EXPECT_TRUE(p.objects.delete_object(red));
  EXPECT_FALSE(p.objects.delete_object(red));
  // A dead handle, a handle of another table and a made-up one are refused; nothing changes.
  GdiObjects other;
  const GdiHandle foreign = other.create_pen(PenStyle::Solid, 1, ref(kGreen));
  for (GdiHandle refused : {red, foreign, GdiHandle{}, GdiHandle{p.pen.value + 1000}}) {
    EXPECT_FALSE(p.dc.select_object(refused));
    EXPECT_EQ(p.dc.selected_pen(), p.pen);
  }
  EXPECT_FALSE(p.objects.delete_object(foreign));
  p.dc.move_to(0, 3);
  p.dc.line_to(10, 3);
  EXPECT_EQ(p.surface.pixel(5, 3), kWhite);

  // Stock objects are shared and never deleted; brushes and fonts follow the same rules.
  EXPECT_EQ(p.objects.stock_object(StockObject::BlackBrush), p.objects.stock_object(StockObject::BlackBrush));
  EXPECT_FALSE(p.objects.delete_object(p.objects.stock_object(StockObject::BlackBrush)));
  EXPECT_EQ(p.dc.select_object(p.objects.stock_object(StockObject::BlackBrush)), p.brush);
  EXPECT_TRUE(p.objects.delete_object(p.brush));
  const GdiHandle font = p.objects.create_font(LogFont{-12, 400, 1, "Arial"});
  const GdiHandle system_font = p.dc.select_object(font);
  EXPECT_EQ(system_font, p.objects.stock_object(StockObject::SystemFont));
  EXPECT_FALSE(p.objects.delete_object(font));
  EXPECT_EQ(p.objects.live_objects(), 2u);  // the white pen and the font
}

TEST(DcObjects, SelectionsAndColoursStayFromFrameToFrame) {
  GdiObjects objects;
  Surface element(60, 30, kBlack);
  Dc dc(element, objects);
  dc.select_object(objects.create_pen(PenStyle::Dot, 1, ref(kWhite)));
  dc.select_object(objects.create_font(LogFont{-12, 400, 1, "Arial"}));
  EXPECT_EQ(dc.set_text_color(ref(kGreen)), colorref(0, 0, 0));
  EXPECT_EQ(dc.set_bk_mode(BkMode::Transparent), BkMode::Opaque);
  EXPECT_EQ(dc.set_bk_color(ref(kRed)), colorref(255, 255, 255));
  // Frames come and go, each with its own graphics object; the context keeps what was set.
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    { Graphics g(dc); }
    element.fill_rect(element.rect(), kBlack);
    dc.move_to(0, 2);
    dc.line_to(40, 2);
    dc.text_out(2, 8, "88");
    EXPECT_EQ(count_pixels(element, Rect::from_edges(0, 2, 40, 3), kWhite), 20);  // dotted, gaps left
    EXPECT_EQ(count_pixels(element, element.rect(), kRed), 0);          // transparent
    EXPECT_GT(count_where(element, Rect::from_edges(0, 8, 60, 30), [](Colour c) { return c.g > 100 && c.r == 0; }), 10);
  }
  EXPECT_EQ(dc.text_color(), ref(kGreen));
  EXPECT_EQ(dc.bk_mode(), BkMode::Transparent);
}

TEST(DcText, LogicalFontHeightsAndTheTextCell) {
  GdiObjects objects;
  Surface s(120, 60, kBlack);
  Dc dc(s, objects);
  dc.select_object(objects.create_font(LogFont{-12, 400, 1, "Arial"}));
  EXPECT_EQ(dc.text_extent("ACT RTE 1"), s.measure_text(Font{"Arial", 9}, "ACT RTE 1"));
  for (int cell : {11, 14, 20}) {
    dc.select_object(objects.create_font(LogFont{cell, 400, 1, "Arial"}));
    EXPECT_EQ(dc.text_extent("N1").height, cell);
  }
  // The weight makes bold.
  dc.select_object(objects.create_font(LogFont{-12, 700, 1, "Arial"}));
  EXPECT_GT(dc.text_extent("ACT RTE 1").width, s.measure_text(Font{"Arial", 9}, "ACT RTE 1").width);
}

TEST(DcText, TextsSitWithTheirCellTopOnThePointAndOpaqueBoxesAreTheMeasuredOnes) {
  GdiObjects objects;
  DrawLog log;
  Surface s(120, 60, kGrey);
  s.attach_log(&log);
  Dc dc(s, objects);
  dc.select_object(objects.create_font(LogFont{14, 400, 1, "Arial"}));
  dc.set_text_color(ref(kWhite));
  dc.set_bk_color(ref(kBlack));
  dc.text_out(10, 10, "N1");
  const TextSize n1 = dc.text_extent("N1");
  // Opaque: the cell from row 10 down is the background or ink, and nothing above or beside.
  const Rect cell = Rect{10, 10, n1.width, n1.height};
  EXPECT_EQ(count_pixels(s, cell, kGrey), 0);
  EXPECT_EQ(count_pixels(s, Rect{0, 0, 120, 10}, kGrey), 120 * 10);
  EXPECT_EQ(count_pixels(s, Rect::from_edges(0, 10, 10, 60), kGrey), 10 * 50);
  EXPECT_EQ(count_pixels(s, Rect::from_edges(10, 10 + n1.height, 120, 60), kGrey), 110 * (50 - n1.height));

  dc.text_out(40, 10, "88");
  const TextSize eights = dc.text_extent("88");
  const Rect box = Rect{40, 10, eights.width, eights.height};
  EXPECT_EQ(count_pixels(s, box, kGrey), 0);
  EXPECT_EQ(count_pixels(s, Rect::from_edges(box.right(), 0, 120, 60), kGrey), (120 - box.right()) * 60);
  EXPECT_EQ(count_pixels(s, Rect::from_edges(box.left, box.bottom(), box.right(), 30), kGrey), box.width * (30 - box.bottom()));

  // Windows-1252 texts: the degree sign is one byte.
  dc.set_bk_mode(BkMode::Transparent);
  dc.text_out(10, 35, "12\xB0");
  const int after_digits = 10 + dc.text_extent("12").width;
  EXPECT_GT(count_where(s, Rect::from_edges(after_digits, 35, after_digits + 8, 50), [](Colour c) { return c.r > 120; }), 3);
  ASSERT_EQ(log.records.size(), 3u);
  EXPECT_EQ(log.records[2].text, "12\xB0");
  EXPECT_EQ(log.records[2].utf8, "12\u00B0");
  EXPECT_EQ(log.records[0].box, cell);
  EXPECT_FALSE(log.records[0].transparent);
  EXPECT_NEAR(log.records[0].font_pixels, 14 / 1.117, 0.1);  // Arial's cell is 1.117 em
}

TEST(DcBitmaps, ACompatibleBitmapTakesACopyThroughAMemoryContext) {
  GdiObjects objects;
  Surface element(30, 20, kBlack);
  element.fill_rect(Rect::from_edges(5, 5, 10, 10), kRed);
  Dc dc(element, objects);
  // The snapshot of a picture, as a display takes its background.
  const GdiHandle snapshot = objects.create_compatible_bitmap(30, 20);
  EXPECT_FALSE(dc.select_object(snapshot));  // not into a window's context
  {
    Dc memory = Dc::create_compatible(dc);
    const GdiHandle first = memory.select_object(snapshot);
    EXPECT_TRUE(first);
    EXPECT_TRUE(memory.bit_blt(0, 0, 30, 20, dc, 0, 0));
    EXPECT_FALSE(objects.delete_object(snapshot));
    Dc another = Dc::create_compatible(dc);
    EXPECT_FALSE(another.select_object(snapshot));  // one context at a time
    EXPECT_EQ(memory.select_object(first), snapshot);
  }
  const Surface* copy = objects.bitmap(snapshot);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->pixel(7, 7), kRed);
  EXPECT_EQ(copy->pixel(12, 7), kBlack);
  // Back onto the picture: only the part of the source that exists is copied.
  element.fill_rect(element.rect(), kGrey);
  Dc memory = Dc::create_compatible(dc);
  memory.select_object(snapshot);
  EXPECT_TRUE(dc.bit_blt(20, 0, 30, 20, memory, 0, 0));
  EXPECT_EQ(element.pixel(27, 7), kRed);
  EXPECT_EQ(element.pixel(7, 7), kGrey);
  // Within one surface, overlapping: what was there before is copied.
  EXPECT_TRUE(dc.bit_blt(22, 0, 8, 20, dc, 24, 0));
  EXPECT_EQ(element.pixel(23, 7), kRed);
  EXPECT_FALSE(dc.bit_blt(0, 0, 0, 5, memory, 0, 0));
}

// A display's picture drawn again and again, every call kept: its background box leaves the
// last column, a line and a transparent text reach into it (the text blending into itself),
// a needle turns, a wide dotted line, an opaque text, figures and a Bezier chain come and go.
void draw_display(Dc& dc, GdiObjects& objects, int n) {
  const GdiHandle black_pen = objects.create_pen(PenStyle::Solid, 1, ref(kBlack));
  const GdiHandle white_pen = objects.create_pen(PenStyle::Solid, 1, ref(kWhite));
  const GdiHandle dotted = objects.create_pen(PenStyle::Dot, 3, ref(kRed));
  const GdiHandle black = objects.create_solid_brush(ref(kBlack));
  const GdiHandle green = objects.create_solid_brush(ref(kGreen));
  const GdiHandle font = objects.create_font(LogFont{-11, 400, 1, "Arial"});
  dc.select_object(font);
  dc.select_object(black_pen);
  dc.select_object(black);
  dc.rectangle(0, -1, 47, 41);  // all but column 47
  dc.select_object(white_pen);
  dc.move_to(-1, 30);
  dc.line_to(49, 30);
  const double angle = n * 0.3;
  dc.move_to(24, 20);
  dc.line_to(24 + static_cast<int>(std::lround(18 * std::cos(angle))), 20 + static_cast<int>(std::lround(18 * std::sin(angle))));
  dc.set_bk_mode(BkMode::Transparent);
  dc.set_text_color(ref(kGreen));
  dc.text_out(48 - dc.text_extent("%").width, 4, "%");
  dc.text_out(2, 2, n % 3 == 0 ? "N1" : "EGT");
  if (n % 4 == 1) {
    dc.select_object(dotted);
    dc.set_bk_color(ref(kGrey));
    dc.move_to(2, 36);
    dc.line_to(40, 36);
  }
  dc.set_bk_mode(BkMode::Opaque);
  dc.set_bk_color(ref(kBlack));
  dc.text_out(20, 24, std::to_string(n).c_str());
  dc.select_object(white_pen);
  dc.select_object(green);
  if (n % 5 == 2) dc.ellipse(30, 2, 44, 14);
  const PixelPoint needle[] = {{24, 20}, {28 + n % 7, 8}, {20, 8}};
  dc.polygon(needle);
  if (n % 6 == 3) dc.arc(4, 4, 40, 38, 40, 20, 4, 20);
  const PixelPoint chain[] = {{2, 38}, {12, 30 - n % 9}, {30, 44}, {46, 34}};
  dc.poly_bezier(chain);
  dc.select_object(objects.stock_object(StockObject::BlackPen));
  dc.select_object(objects.stock_object(StockObject::WhiteBrush));
  for (GdiHandle h : {black_pen, white_pen, dotted, black, green}) objects.delete_object(h);
  dc.select_object(objects.stock_object(StockObject::SystemFont));
  objects.delete_object(font);
}

TEST(DcKeeping, KeptDrawingsGiveThePixelsOfDrawingEveryTime) {
  Picture each(48, 40), kept(48, 40);
  for (Picture* p : {&each, &kept}) p->surface.fill_rect(Rect{0, 0, 48, 40}, kGrey);
  kept.dc.keep_drawing(true);
  std::size_t most_kept = 0;
  for (int n = 0; n < 300; ++n) {
    draw_display(each.dc, each.objects, n);
    draw_display(kept.dc, kept.objects, n);
    most_kept = std::max(most_kept, kept.dc.kept());
    // Looked at now and then, and at the end: the same pixels as drawing every time.
    if (n == 7 || n == 150 || n == 299) {
      SCOPED_TRACE(n);
      const Surface& picture = kept.dc.surface();
      EXPECT_EQ(kept.dc.kept(), 0u) << "a hand-out of the surface draws what was kept";
      int differing = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) differing += picture.pixel(x, y) == each.surface.pixel(x, y) ? 0 : 1;
      EXPECT_EQ(differing, 0);
    }
  }
  EXPECT_GT(most_kept, 10u);
  EXPECT_LT(most_kept, 100u) << "each background box drops what lies under it";
  // The answers while keeping are those of drawing: the position after a line, the extents.
  EXPECT_EQ(kept.dc.position(), each.dc.position());
  EXPECT_EQ(kept.dc.text_extent("123"), each.dc.text_extent("123"));
}

}  // namespace
}  // namespace platform::draw
