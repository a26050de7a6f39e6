#include "platform/draw/graphics.h"
#include "platform/draw/dc.h"
#include "platform/draw/test_pixels.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace platform::draw {
namespace {

constexpr Colour kBlack = rgb(0, 0, 0);
constexpr Colour kGrey = rgb(60, 60, 60);
constexpr Argb kWhite = 0xFFFFFFFFu;
constexpr Argb kRed = 0xFFFF0000u;
constexpr Argb kGreen = 0xFF00FF00u;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The columns and rows that hold ink brighter than `threshold` (red channel).
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom inside
  bool any() const { return right >= 0; }
};
Ink ink_of(const Surface& s, int threshold = 60) {
  Ink ink;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.pixel(x, y).r > threshold) {
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

// A graphics object on a black surface, set up as the displays set it for every frame.
struct Frame {
  explicit Frame(int w = 100, int h = 100) : surface(w, h, kBlack), g(surface) {
    g.set_smoothing_mode(SmoothingMode::HighQuality);
    g.set_text_rendering_hint(TextRenderingHint::AntiAlias);
  }
  Surface surface;
  Graphics g;
};

TEST(Graphics, PixelCentresLieOnWholeNumbers) {
  Frame f(40, 20);
  const GraphicsPen pen(kWhite, 1);
  EXPECT_EQ(f.g.draw_line(pen, 5, 10, 35, 10), Status::Ok);
  EXPECT_EQ(f.surface.pixel(20, 10), rgb(255, 255, 255));
  EXPECT_LT(f.surface.pixel(20, 9).r, 10);
  EXPECT_LT(f.surface.pixel(20, 11).r, 10);
}

TEST(Graphics, TransformsArePrependedAndTurnClockwise) {
  Frame f;
  f.g.translate_transform(50, 0);
  f.g.rotate_transform(90);
  const Point p = f.g.to_device(Point{10, 0});
  EXPECT_NEAR(p.x, 50, 1e-9);
  EXPECT_NEAR(p.y, 10, 1e-9);
  f.g.scale_transform(2, 3);
  const Point q = f.g.to_device(Point{1, 1});
  EXPECT_NEAR(q.x, 50 - 3, 1e-9);
  EXPECT_NEAR(q.y, 2, 1e-9);
  // A transform that cannot be undone, or is not a number, is refused and changes nothing.
  EXPECT_EQ(f.g.scale_transform(0, 1), Status::InvalidParameter);
  EXPECT_EQ(f.g.rotate_transform(kNaN), Status::InvalidParameter);
  EXPECT_NEAR(f.g.to_device(Point{1, 1}).x, 47, 1e-9);
  f.g.reset_transform();
  EXPECT_NEAR(f.g.to_device(Point{7, 8}).y, 8, 1e-9);
}

TEST(Graphics, AClipStaysWhereItWasSetOnTheDevice) {
  Frame f;
  f.g.translate_transform(50, 50);
  f.g.rotate_transform(30);
  GraphicsPath ellipse;
  ASSERT_EQ(ellipse.add_ellipse(-40, -10, 80, 20), Status::Ok);
  EXPECT_EQ(f.g.set_clip(ellipse), Status::Ok);
  const auto bounds = f.g.clip_bounds();
  f.g.rotate_transform(-30);
  f.g.translate_transform(10, 0);
  EXPECT_EQ(f.g.clip_bounds(), bounds);
  EXPECT_EQ(f.g.fill_rectangle(SolidBrush{kRed}, -70, -60, 120, 120), Status::Ok);
  // Along the long axis turned by 30 degrees: inside; along the unturned axis: outside.
  EXPECT_EQ(f.surface.pixel(50 + 30, 50 + 17).r, 255);
  EXPECT_EQ(f.surface.pixel(50 - 30, 50 - 17).r, 255);
  EXPECT_EQ(f.surface.pixel(50 + 33, 50), kBlack);
  EXPECT_EQ(f.surface.pixel(50, 50 + 15), kBlack);
  // Intersected with a rectangle, then gone.
  GraphicsPath right_half;
  right_half.add_rectangle(0, -100, 100, 200);
  f.g.reset_transform();
  f.g.translate_transform(50, 50);
  EXPECT_EQ(f.g.set_clip(right_half, CombineMode::Intersect), Status::Ok);
  EXPECT_GE(f.g.clip_bounds()->left, 49);
  EXPECT_EQ(f.g.reset_clip(), Status::Ok);
  EXPECT_FALSE(f.g.clip_bounds().has_value());
}

// The clips a display sets in every frame are kept and taken again: a clip set again in a
// later frame, on a surface of another size, under another transform or another smoothing is
// each time the clip those ask for.
TEST(Graphics, AClipSetAgainIsTheClipAskedFor) {
  GraphicsPath ellipse;
  ASSERT_EQ(ellipse.add_ellipse(-45, -20, 90, 40), Status::Ok);
  auto clipped = [&](int size, double dx, bool smooth) {
    auto f = std::make_unique<Frame>(size, size);
    if (!smooth) f->g.set_smoothing_mode(SmoothingMode::None);
    f->g.translate_transform(50 + dx, 50);
    f->g.rotate_transform(20);
    EXPECT_EQ(f->g.set_clip(ellipse), Status::Ok);
    f->g.reset_transform();
    EXPECT_EQ(f->g.fill_rectangle(SolidBrush{kRed}, 0, 0, size, size), Status::Ok);
    return f;
  };
  auto first = clipped(100, 0, true);
  const Rect bounds = *first->g.clip_bounds();
  EXPECT_GT(bounds.right(), 90);
  // The same clip in the next frame: the same bounds and pixels.
  auto again = clipped(100, 0, true);
  EXPECT_EQ(*again->g.clip_bounds(), bounds);
  bool partial = false;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      ASSERT_EQ(again->surface.pixel(x, y), first->surface.pixel(x, y)) << x << "," << y;
      partial = partial || (first->surface.pixel(x, y).r > 0 && first->surface.pixel(x, y).r < 255);
    }
  }
  EXPECT_TRUE(partial);  // the smoothed edge
  // On a smaller surface the bounds end at its edge.
  auto small = clipped(60, 0, true);
  EXPECT_EQ(small->g.clip_bounds()->left, bounds.left);
  EXPECT_EQ(small->g.clip_bounds()->right(), 60);
  // Moved by whole pixels: the bounds and the ink move with it.
  auto moved = clipped(100, 7, true);
  EXPECT_EQ(moved->g.clip_bounds()->left, bounds.left + 7);
  const Ink was = ink_of(first->surface, 128), now = ink_of(moved->surface, 128);
  EXPECT_EQ(now.left, was.left + 7);
  EXPECT_EQ(now.right, std::min(was.right + 7, 99));
  EXPECT_EQ(now.top, was.top);
  EXPECT_EQ(now.bottom, was.bottom);
  // Without smoothing the edge is hard.
  auto hard = clipped(100, 0, false);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const int r = hard->surface.pixel(x, y).r;
      ASSERT_TRUE(r == 0 || r == 255) << x << "," << y << ": " << r;
    }
}

// Under a clip of a turned ellipse intersected with a disc, figures and texts wholly inside
// it come out as without the clip, and those that cross its edge are still cut there.
TEST(Graphics, FiguresInsideAClipMatchTheUnclippedAndCrossingOnesAreCut) {
  auto draw_all = [](Graphics& g) {
    const GraphicsPen pen(kWhite, 1.5);
    const GraphicsFont font("Arial", 9);
    const StringFormat near_format{};
    g.translate_transform(50, 50);
    g.draw_line(pen, -10, -5, 12, 6);
    g.fill_ellipse(SolidBrush{kRed}, -4, 2, 6, 6);
    g.draw_string("AB", font, Point{-12, -12}, near_format, SolidBrush{kWhite});
  };
  Frame clipped, plain;
  GraphicsPath ellipse, disc;
  ellipse.add_ellipse(-45, -25, 90, 50);
  disc.add_ellipse(-40, -40, 80, 80);
  clipped.g.translate_transform(50, 50);
  clipped.g.rotate_transform(20);
  clipped.g.set_clip(ellipse);
  clipped.g.reset_transform();
  clipped.g.translate_transform(50, 50);
  clipped.g.set_clip(disc, CombineMode::Intersect);
  clipped.g.reset_transform();
  draw_all(clipped.g);
  draw_all(plain.g);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(clipped.surface.pixel(x, y), plain.surface.pixel(x, y)) << x << ", " << y;

  // A line across the whole frame shows only inside.
  clipped.g.reset_transform();
  clipped.g.draw_line(GraphicsPen(kWhite, 1), 0, 50, 99, 50);
  EXPECT_EQ(clipped.surface.pixel(50, 50), rgb(255, 255, 255));
  EXPECT_EQ(clipped.surface.pixel(3, 50), kBlack);
  EXPECT_EQ(clipped.surface.pixel(96, 50), kBlack);
}

// Figures across the edge of a clip of two ellipses (a disc and a flatter ellipse through its
// top, as the navigation display's arc clips its map) come out exactly as Cairo paints them
// through the whole clip, where one ellipse alone cuts them and where both do; figures beyond
// the clip leave the surface as it was.
TEST(Graphics, FiguresAcrossAClipEdgeMatchCairosOwnClip) {
  constexpr int kWidth = 178, kHeight = 177;
  constexpr double kScale = 0.7, kX = 89, kY = 150;
  struct Ellipse {
    double x, y, w, h;
  };
  const Ellipse disc{-110, -110, 220, 220}, upper{-110, -110, 220, 120};
  // Where a ray from the origin at `degrees` leaves the clip, and a point `beyond` further out.
  auto edge = [](double degrees, double beyond) {
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    // x^2 / 110^2 + (y + 50)^2 / 60^2 = 1 along the ray: the larger root.
    const double qa = c * c / (110.0 * 110) + s * s / 3600, qb = 2 * s * 50 / 3600, qc = 2500.0 / 3600 - 1;
    const double r = std::min(110.0, (-qb + std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa)) + beyond;
    return Point{r * c, r * s};
  };
  // The figures about a point: a slanting line, a filled triangle, an outlined diamond.
  struct Figure {
    const char* name;
    std::function<void(Graphics&, Point)> graphics;
    std::function<void(cairo_t*, Point)> cairo;
  };
  const Argb kColour = 0xFFE500E5u;
  auto source = [](cairo_t* cr) { cairo_set_source_rgba(cr, 229 / 255.0, 0, 229 / 255.0, 1); };
  auto pen = [&](cairo_t* cr) {
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    source(cr);
  };
  const std::vector<Figure> figures = {
      {"line", [&](Graphics& g, Point p) { g.draw_line(GraphicsPen(kColour, 1), p.x - 3, p.y - 2, p.x + 3, p.y + 2); },
       [&](cairo_t* cr, Point p) {
         cairo_move_to(cr, p.x - 3, p.y - 2);
         cairo_line_to(cr, p.x + 3, p.y + 2);
         pen(cr);
         cairo_stroke(cr);
       }},
      {"triangle",
       [&](Graphics& g, Point p) {
         const Point corners[] = {{p.x - 4, p.y + 3}, {p.x, p.y - 4}, {p.x + 4, p.y + 3}};
         g.fill_polygon(SolidBrush{kColour}, corners);
       },
       [&](cairo_t* cr, Point p) {
         cairo_move_to(cr, p.x - 4, p.y + 3);
         cairo_line_to(cr, p.x, p.y - 4);
         cairo_line_to(cr, p.x + 4, p.y + 3);
         cairo_close_path(cr);
         source(cr);
         cairo_fill(cr);
       }},
      {"diamond",
       [&](Graphics& g, Point p) {
         const Point corners[] = {{p.x, p.y - 3}, {p.x - 3, p.y}, {p.x, p.y + 3}, {p.x + 3, p.y}};
         g.draw_polygon(GraphicsPen(kColour, 1), corners);
       },
       [&](cairo_t* cr, Point p) {
         cairo_move_to(cr, p.x, p.y - 3);
         cairo_line_to(cr, p.x - 3, p.y);
         cairo_line_to(cr, p.x, p.y + 3);
         cairo_line_to(cr, p.x + 3, p.y);
         cairo_close_path(cr);
         pen(cr);
         cairo_stroke(cr);
       }},
  };
  // The world transform with pixel centres on whole numbers, as the graphics object draws.
  cairo_matrix_t world;
  cairo_matrix_init(&world, kScale, 0, 0, kScale, kX + 0.5, kY + 0.5);
  auto clip_to = [&](cairo_t* cr, const Ellipse& e) {
    cairo_set_matrix(cr, &world);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, e.x + e.w / 2, e.y + e.h / 2);
    cairo_scale(cr, e.w / 2, e.h / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
  };

  for (const Figure& figure : figures) {
    for (double degrees = 184; degrees <= 356; degrees += 4) {
      for (const double beyond : {0.0, 9.0}) {
        SCOPED_TRACE(testing::Message() << figure.name << " at " << degrees << " degrees, " << beyond << " beyond");
        const Point at = edge(degrees, beyond);
        Frame f(kWidth, kHeight);
        f.g.translate_transform(kX, kY);
        f.g.scale_transform(kScale, kScale);
        GraphicsPath disc_path, upper_path;
        disc_path.add_ellipse(disc.x, disc.y, disc.w, disc.h);
        upper_path.add_ellipse(upper.x, upper.y, upper.w, upper.h);
        f.g.set_clip(disc_path);
        f.g.set_clip(upper_path, CombineMode::Intersect);
        figure.graphics(f.g, at);

        cairo_surface_t* expected = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        cairo_t* cr = cairo_create(expected);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        clip_to(cr, disc);
        clip_to(cr, upper);
        cairo_set_matrix(cr, &world);
        cairo_new_path(cr);
        figure.cairo(cr, at);
        cairo_destroy(cr);
        cairo_surface_flush(expected);
        const unsigned char* data = cairo_image_surface_get_data(expected);
        const int stride = cairo_image_surface_get_stride(expected);
        int inked = 0, differing = 0;
        for (int y = 0; y < kHeight; ++y) {
          for (int x = 0; x < kWidth; ++x) {
            std::uint32_t word;
            std::memcpy(&word, data + y * stride + x * 4, 4);
            const Colour want = rgb((word >> 16) & 255, (word >> 8) & 255, word & 255);
            inked += want != kBlack;
            differing += f.surface.pixel(x, y) != want;
          }
        }
        cairo_surface_destroy(expected);
        EXPECT_EQ(differing, 0);
        if (beyond == 0) {
          EXPECT_GT(inked, 0) << "a figure on the edge shows in part";
        } else {
          EXPECT_EQ(inked, 0) << "a figure beyond the edge does not show";
        }
      }
    }
  }
}

TEST(Graphics, ClearPaintsTheClipOnly) {
  Surface s(60, 60, kGrey);
  Graphics g(s);
  GraphicsPath circle;
  circle.add_ellipse(10, 10, 40, 40);
  g.set_clip(circle);
  EXPECT_EQ(g.clear(kGreen), Status::Ok);
  EXPECT_EQ(s.pixel(30, 30), rgb(0, 255, 0));
  EXPECT_EQ(s.pixel(30, 12), rgb(0, 255, 0));
  EXPECT_EQ(s.pixel(12, 12), kGrey);  // inside the box, outside the disc
  EXPECT_EQ(s.pixel(55, 30), kGrey);
  g.reset_clip();
  g.clear(0xFF000000u);
  EXPECT_EQ(count_where(s, s.rect(), [](Colour c) { return c == kBlack; }), 60 * 60);
}

TEST(Graphics, DashesAreMultiplesOfThePenWidth) {
  Frame f(60, 20);
  GraphicsPen pen(kWhite, 2);
  const double pattern[] = {3, 4};
  EXPECT_EQ(pen.set_dash_style(DashStyle::Custom), Status::InvalidParameter);  // no array yet
  ASSERT_EQ(pen.set_dash_array(pattern), Status::Ok);
  ASSERT_EQ(pen.set_dash_style(DashStyle::Custom), Status::Ok);
  // A width-2 line along y = 9.5 covers rows 9 and 10 whole; it starts on a pixel edge.
  f.g.draw_line(pen, 9.5, 9.5, 59.5, 9.5);
  for (int x = 0; x < 60; ++x) {
    const bool on = x >= 10 && (x - 10) % 14 < 6;
    EXPECT_EQ(f.surface.pixel(x, 10).r > 200, on) << x;
    EXPECT_EQ(f.surface.pixel(x, 9).r > 200, on) << x;
  }
  // Solid again; and a width change keeps the pattern in widths.
  pen.set_dash_style(DashStyle::Solid);
  f.g.draw_line(pen, 9.5, 15.5, 39.5, 15.5);
  EXPECT_EQ(count_where(f.surface, Rect::from_edges(10, 16, 40, 17), [](Colour c) { return c.r > 200; }), 30);
  const double bad[] = {3, 0};
  EXPECT_EQ(pen.set_dash_array(bad), Status::InvalidParameter);
  EXPECT_EQ(pen.set_dash_style(static_cast<DashStyle>(2)), Status::NotImplemented);
}

TEST(Graphics, AnImageFollowsTheWorldTransform) {
  Surface sprite(20, 2, rgb(255, 0, 0));
  for (bool smooth : {true, false}) {
    SCOPED_TRACE(smooth);
    Surface s(60, 60, kBlack);
    Graphics g(s);
    if (smooth) g.set_smoothing_mode(SmoothingMode::AntiAlias);
    g.translate_transform(30, 10);
    g.rotate_transform(90);
    EXPECT_EQ(g.draw_image(sprite, 0, 0), Status::Ok);
    // (u, v) goes to (30 - v, 10 + u): a column two pixels wide and twenty high.
    EXPECT_EQ(count_where(s, Rect::from_edges(28, 10, 30, 30), [](Colour c) { return c == rgb(255, 0, 0); }), 40);
    EXPECT_EQ(count_where(s, s.rect(), [](Colour c) { return c != kBlack; }), 40);
    EXPECT_EQ(g.draw_image(s, 0, 0), Status::InvalidParameter);  // not onto itself
  }
  // Stretched over a box.
  Surface s(60, 60, kBlack);
  Graphics g(s);
  g.draw_image(sprite, 5, 5, 40, 4);
  EXPECT_EQ(count_where(s, s.rect(), [](Colour c) { return c == rgb(255, 0, 0); }), 160);
}

TEST(Graphics, AnImageWithATransparentColourLeavesWhatLiesUnderIt) {
  // A green square on black corners, turned a quarter and drawn over blue: the corners' black
  // is left out, nearly black stays, and the source keeps its own pixels.
  Surface card(10, 10, kBlack);
  card.fill_rect({2, 2, 6, 6}, rgb(0, 200, 0));
  card.fill_rect({0, 9, 10, 1}, rgb(1, 0, 0));
  const Surface keyed = card.with_transparent(kBlack);
  EXPECT_EQ(keyed.width(), 10);
  EXPECT_EQ(card.pixel(0, 0), kBlack);
  Surface s(30, 30, rgb(0, 0, 255));
  Graphics g(s);
  g.translate_transform(10, 10);
  g.rotate_transform(90);
  EXPECT_EQ(g.draw_image(keyed, 0, 0), Status::Ok);
  // (u, v) goes to (10 - v, 10 + u): the picture covers x 0..10, y 10..20.
  EXPECT_EQ(count_where(s, s.rect(), [](Colour c) { return c == kBlack; }), 0);
  EXPECT_EQ(count_where(s, Rect::from_edges(2, 12, 8, 18), [](Colour c) { return c == rgb(0, 200, 0); }), 36);
  EXPECT_EQ(count_where(s, s.rect(), [](Colour c) { return c == rgb(1, 0, 0); }), 10);
  EXPECT_EQ(count_where(s, s.rect(), [](Colour c) { return c == rgb(0, 0, 255); }), 900 - 36 - 10);
}

TEST(Graphics, ArcsRunClockwiseFromThePositiveXAxis) {
  struct Case {
    double start, sweep;
    bool top, right, bottom, left;
  };
  const Case cases[] = {
      {170, 200, true, true, false, true},     // from left of 9 o'clock over the top past 3
      {200, 140, true, false, false, false},
      {20, 140, false, false, true, false},    // along the bottom
      {215, 110, true, false, false, false},   // the ND's scale arc
      {60, -140, false, true, false, false},   // back from 5 o'clock through 3 o'clock
      {0, 360, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " over " << c.sweep);
    Frame f;
    EXPECT_EQ(f.g.draw_arc(GraphicsPen(kWhite, 1), 20, 20, 60, 60, c.start, c.sweep), Status::Ok);
    auto lit = [&](int x, int y) { return f.surface.pixel(x, y).r > 100; };
    EXPECT_EQ(lit(50, 20), c.top);
    EXPECT_EQ(lit(80, 50), c.right);
    EXPECT_EQ(lit(50, 80), c.bottom);
    EXPECT_EQ(lit(20, 50), c.left);
  }
  // A start given with any number of whole turns, up to the largest doubles, draws the same arc;
  // a rotation by them turns the same way.
  for (const double start : {1e308, -1.7e308, 3.6e10 + 60}) {
    SCOPED_TRACE(start);
    Frame turned, plain;
    EXPECT_EQ(turned.g.draw_arc(GraphicsPen(kWhite, 1), 20, 20, 60, 60, start, -140), Status::Ok);
    plain.g.draw_arc(GraphicsPen(kWhite, 1), 20, 20, 60, 60, std::fmod(start, 360.0), -140);
    EXPECT_GT(count_where(plain.surface, plain.surface.rect(), [](Colour c) { return c.r > 100; }), 50);
    int differ = 0;
    for (int y = 0; y < plain.surface.height(); ++y)
      for (int x = 0; x < plain.surface.width(); ++x) differ += turned.surface.pixel(x, y) != plain.surface.pixel(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(turned.g.rotate_transform(start), Status::Ok);
    plain.g.rotate_transform(std::fmod(start, 360.0));
    EXPECT_NEAR(turned.g.to_device(Point{10, 0}).x, plain.g.to_device(Point{10, 0}).x, 1e-9);
    EXPECT_NEAR(turned.g.to_device(Point{10, 0}).y, plain.g.to_device(Point{10, 0}).y, 1e-9);
  }
  // On an ellipse the angles are those of the radials: 45 degrees ends on the diagonal.
  Frame f;
  f.g.draw_arc(GraphicsPen(kWhite, 1), 0, 30, 100, 40, 0, 45);
  const double t = std::atan2(50 * std::sin(M_PI / 4), 20 * std::cos(M_PI / 4));
  const double ex = 50 + 50 * std::cos(t), ey = 50 + 20 * std::sin(t);
  EXPECT_NEAR(ex - 50, ey - 50, 1e-9);  // (68.6, 68.6)
  EXPECT_GT(f.surface.pixel(70, 68).r, 60);  // on the arc just before its end
  EXPECT_LT(f.surface.pixel(66, 69).r, 30);  // where the ellipse goes on past the radial
}

TEST(Graphics, FillsAndOutlines) {
  Frame f;
  const std::vector<Point> star = [] {
    std::vector<Point> p;
    for (int k : {0, 2, 4, 1, 3}) {
      const double a = -M_PI / 2 + k * 2 * M_PI / 5;
      p.push_back(Point{50 + 40 * std::cos(a), 50 + 40 * std::sin(a)});
    }
    return p;
  }();
  EXPECT_EQ(f.g.fill_polygon(SolidBrush{kRed}, star), Status::Ok);
  EXPECT_EQ(f.surface.pixel(50, 50), kBlack);  // alternate fill
  EXPECT_EQ(f.surface.pixel(50, 20).r, 255);
  EXPECT_EQ(f.g.fill_ellipse(SolidBrush{kGreen}, 40, 40, 20, 20), Status::Ok);
  EXPECT_EQ(f.surface.pixel(50, 50), rgb(0, 255, 0));
  EXPECT_EQ(f.g.fill_rectangle(SolidBrush{0xFF0000FFu}, 0.5, 0.5, 10, 10), Status::Ok);
  EXPECT_EQ(f.surface.pixel(5, 5), rgb(0, 0, 255));
  EXPECT_EQ(f.surface.pixel(11, 5), kBlack);
  const Point open[] = {{70, 5}, {80, 15}, {90, 5}};
  EXPECT_EQ(f.g.draw_lines(GraphicsPen(kWhite, 1), open), Status::Ok);
  EXPECT_GT(f.surface.pixel(80, 15).r, 200);
  EXPECT_EQ(f.surface.pixel(80, 5), kBlack);  // not closed
  EXPECT_EQ(f.g.draw_polygon(GraphicsPen(kWhite, 1), open), Status::Ok);
  EXPECT_EQ(f.surface.pixel(80, 5).r, 255);
  EXPECT_EQ(f.g.draw_rectangle(GraphicsPen(kWhite, 1), 85, 85, 10, 10), Status::Ok);
  EXPECT_EQ(f.surface.pixel(90, 85).r, 255);
  EXPECT_EQ(f.surface.pixel(90, 90), kBlack);
}

TEST(Graphics, BadInputReturnsAStatusAndDrawsNothing) {
  const GraphicsPen bad_pen(kWhite, -1);
  EXPECT_EQ(bad_pen.status(), Status::InvalidParameter);
  GraphicsPen pen(kWhite, 1);
  EXPECT_EQ(pen.set_width(-2), Status::InvalidParameter);
  EXPECT_EQ(pen.set_width(kNaN), Status::InvalidParameter);
  EXPECT_EQ(pen.width(), 1);
  const GraphicsFont font("Arial", 8);
  const Point with_nan[] = {{1, 1}, {kNaN, 5}, {9, 9}};
  const Point one[] = {{1, 1}};
  using Call = std::function<Status(Graphics&)>;
  const std::pair<const char*, Call> calls[] = {
      {"line, NaN", [&](Graphics& g) { return g.draw_line(pen, 1, kNaN, 20, 20); }},
      {"line, negative width", [&](Graphics& g) { return g.draw_line(bad_pen, 1, 1, 20, 20); }},
      {"lines, NaN", [&](Graphics& g) { return g.draw_lines(pen, with_nan); }},
      {"lines, one point", [&](Graphics& g) { return g.draw_lines(pen, one); }},
      {"polygon, NaN", [&](Graphics& g) { return g.fill_polygon(SolidBrush{kWhite}, with_nan); }},
      {"rectangle, negative", [&](Graphics& g) { return g.fill_rectangle(SolidBrush{kWhite}, 1, 1, -5, 5); }},
      {"ellipse, infinite", [&](Graphics& g) { return g.draw_ellipse(pen, 1, 1, std::numeric_limits<double>::infinity(), 5); }},
      {"arc, NaN sweep", [&](Graphics& g) { return g.draw_arc(pen, 1, 1, 10, 10, 0, kNaN); }},
      {"string, NaN", [&](Graphics& g) { return g.draw_string("A", font, {kNaN, 1}, {}, SolidBrush{kWhite}); }},
      {"string, bad UTF-8", [&](Graphics& g) { return g.draw_string("A\xB0", font, {1, 1}, {}, SolidBrush{kWhite}); }},
      {"string, bad font", [&](Graphics& g) { return g.draw_string("A", GraphicsFont("Arial", -3), {1, 1}, {}, SolidBrush{kWhite}); }},
      {"image, NaN", [&](Graphics& g) { return g.draw_image(Surface(2, 2, rgb(9, 9, 9)), kNaN, 0); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    DrawLog log;
    Surface s(30, 30, kBlack);
    s.attach_log(&log);
    Graphics g(s);
    EXPECT_EQ(call(g), Status::InvalidParameter);
    EXPECT_EQ(count_where(s, s.rect(), [](Colour c) { return c != kBlack; }), 0);
    EXPECT_TRUE(log.records.empty());
    // The object goes on drawing afterwards.
    EXPECT_EQ(g.draw_line(pen, 0, 5, 20, 5), Status::Ok);
    EXPECT_GT(s.pixel(10, 5).r, 100);
  }
}

// A pen far wider than any surface (4e13 pixels) is stroked as the widest pen, a million pixels
// wide, by Cairo and by the area stroke alike, under a clip and without one: Cairo's outline of
// the pen as given took gigabytes.
TEST(Graphics, APenWiderThanAnySurfaceIsStrokedAsTheWidest) {
  for (const bool by_area : {false, true}) {
    for (const bool clipped : {false, true}) {
      SCOPED_TRACE(testing::Message() << (by_area ? "by area" : "by Cairo") << (clipped ? ", clipped" : ""));
      auto draw = [&](double width) {
        auto f = std::make_unique<Frame>(64, 64);
        f->g.set_area_smoothing(by_area);
        f->g.scale_transform(2, 2);
        if (clipped) {
          GraphicsPath box;
          box.add_rectangle(4, 4, 20, 20);
          f->g.set_clip(box);
        }
        EXPECT_EQ(f->g.draw_ellipse(GraphicsPen(kWhite, width), -28.75, 4.5, 4.5, 4.5), Status::Ok);
        EXPECT_EQ(f->g.draw_line(GraphicsPen(kWhite, width), -3e4, -10, -2e4, 70), Status::Ok);
        return f;
      };
      const auto wide = draw(4e13), widest = draw(0.5e6);
      int differ = 0;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) differ += wide->surface.pixel(x, y) != widest->surface.pixel(x, y);
      EXPECT_EQ(differ, 0);
    }
  }
}

TEST(Graphics, SaveAndRestoreTheTransformAndTheClip) {
  Frame f;
  const GraphicsState outer = f.g.save();
  f.g.translate_transform(10, 10);
  GraphicsPath box;
  box.add_rectangle(0, 0, 20, 20);
  f.g.set_clip(box);
  const GraphicsState inner = f.g.save();
  f.g.rotate_transform(45);
  f.g.reset_clip();
  EXPECT_EQ(f.g.restore(inner), Status::Ok);
  EXPECT_NEAR(f.g.to_device(Point{0, 0}).x, 10, 1e-9);
  EXPECT_NEAR(f.g.to_device(Point{1, 0}).y, 10, 1e-9);
  EXPECT_TRUE(f.g.clip_bounds().has_value());
  EXPECT_EQ(f.g.restore(outer), Status::Ok);
  EXPECT_FALSE(f.g.clip_bounds().has_value());
  EXPECT_NEAR(f.g.to_device(Point{0, 0}).x, 0, 1e-9);
  // Restoring drops the state and every state saved after it.
  EXPECT_EQ(f.g.restore(inner), Status::WrongState);
  EXPECT_EQ(f.g.restore(outer), Status::WrongState);
}

TEST(GraphicsText, FontsByFamilyAndPoints) {
  const GraphicsFont small("Arial", 7);
  EXPECT_EQ(small.status(), Status::Ok);
  EXPECT_NEAR(small.em(), 9.333, 0.001);
  EXPECT_FALSE(small.fell_back());
  EXPECT_EQ(small.family(), "Arial");
  EXPECT_NEAR(small.line_height(), 9.333 * 2355 / 2048, 0.05);  // Arial's line spacing
  const GraphicsFont unknown("No Such Family At All", 8);
  EXPECT_EQ(unknown.status(), Status::Ok);
  EXPECT_TRUE(unknown.fell_back());
  EXPECT_EQ(unknown.family(), "sans-serif");
  Frame f(100, 30);
  EXPECT_EQ(f.g.draw_string("TRU", unknown, {10, 5}, {}, SolidBrush{kWhite}), Status::Ok);
  EXPECT_TRUE(ink_of(f.surface).any());
  EXPECT_EQ(GraphicsFont("Arial", 0).status(), Status::InvalidParameter);

  DrawLog log;
  Surface s(100, 100, kBlack);
  s.attach_log(&log);
  Graphics g(s);
  g.scale_transform(2, 2);
  g.draw_string("MAG", small, {10, 10}, StringFormat{Alignment::Centre}, SolidBrush{kGreen});
  ASSERT_EQ(log.records.size(), 1u);
  const DrawRecord& r = log.records[0];
  EXPECT_EQ(r.kind, DrawRecord::Kind::String);
  EXPECT_EQ(r.utf8, "MAG");
  EXPECT_EQ(r.font.face, "Arial");
  EXPECT_EQ(r.font.points, 7);
  EXPECT_NEAR(r.font_pixels, 18.667, 0.001);
  EXPECT_EQ(r.align, Alignment::Centre);
  EXPECT_EQ(r.brush_argb, kGreen);
  EXPECT_EQ(r.points[0], (Point{20, 20}));
  EXPECT_EQ(r.world[0], (Point{10, 10}));
}

TEST(GraphicsText, StringsStandInTheBoxThatMeasureStringGives) {
  const GraphicsFont font("Arial", 9);
  const double pad = font.em() / 6;
  for (Alignment align : {Alignment::Near, Alignment::Centre, Alignment::Far}) {
    SCOPED_TRACE(static_cast<int>(align));
    Frame f(200, 40);
    const StringFormat format{align};
    Point top_left, bottom_right;
    ASSERT_EQ(f.g.measure_string("ALT 250", font, {100, 10}, format, top_left, bottom_right), Status::Ok);
    EXPECT_EQ(top_left.y, 10);
    EXPECT_NEAR(bottom_right.y - top_left.y, font.line_height(), 1e-9);
    const double middle = (top_left.x + bottom_right.x) / 2;
    const double anchor = align == Alignment::Near ? top_left.x : align == Alignment::Centre ? middle : bottom_right.x;
    EXPECT_NEAR(anchor, 100, 1e-9);
    ASSERT_EQ(f.g.draw_string("ALT 250", font, {100, 10}, format, SolidBrush{kWhite}), Status::Ok);
    const Ink ink = ink_of(f.surface);
    ASSERT_TRUE(ink.any());
    // The ink runs from one padding inside the box's start to one padding inside its end.
    EXPECT_NEAR(ink.left, top_left.x + pad, 1.5);
    EXPECT_NEAR(ink.right, bottom_right.x - pad, 1.5);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.top, 13);  // capitals start a little below the cell's top
    EXPECT_LE(ink.bottom, bottom_right.y);
  }
}

TEST(GraphicsText, StringsTurnWithTheWorld) {
  const GraphicsFont font("Arial", 9);
  Frame f(100, 100);
  f.g.translate_transform(50, 20);
  f.g.rotate_transform(90);
  ASSERT_EQ(f.g.draw_string("HDG 270", font, {0, 0}, {}, SolidBrush{kWhite}), Status::Ok);
  Point top_left, bottom_right;
  f.g.measure_string("HDG 270", font, {0, 0}, {}, top_left, bottom_right);
  // The text runs downwards, its top towards the right: a column left of x = 50 below y = 20.
  const Ink ink = ink_of(f.surface);
  ASSERT_TRUE(ink.any());
  EXPECT_LE(ink.right, 50);
  EXPECT_GE(ink.left, 50 - bottom_right.y - 1);
  EXPECT_NEAR(ink.top, 20 + font.em() / 6, 2);
  EXPECT_NEAR(ink.bottom, 20 + bottom_right.x - font.em() / 6, 2);
  EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left));
}

// One drawing through a device context and a graphics object made on it.
void draw_scene(Surface& s, GdiObjects& objects, const Surface& sprite) {
  Dc dc(s, objects);
  dc.select_object(objects.create_pen(PenStyle::Solid, 2, colorref(0, 192, 0)));
  dc.select_object(objects.stock_object(StockObject::BlackBrush));
  dc.move_to(5, 5);
  dc.line_to(50, 5);
  dc.rectangle(10, 10, 30, 30);
  const PixelPoint triangle[] = {{40, 40}, {60, 40}, {50, 55}};
  dc.polygon(triangle);
  dc.arc(60, 10, 90, 40, 90, 10, 60, 40);
  const PixelPoint curve[] = {{60, 60}, {70, 50}, {80, 70}, {90, 60}};
  dc.poly_bezier(curve);
  dc.set_text_color(colorref(255, 255, 255));
  dc.text_out(5, 60, "12\xB0");
  Graphics g(dc);
  g.set_smoothing_mode(SmoothingMode::HighQuality);
  g.scale_transform(2, 2);
  GraphicsPath circle;
  circle.add_ellipse(0, 40, 40, 40);
  g.set_clip(circle);
  g.clear(0xFF202020u);
  GraphicsPen pen(0xFFFF00FFu, 1.5);
  const double dashes[] = {3, 4};
  pen.set_dash_array(dashes);
  pen.set_dash_style(DashStyle::Custom);
  g.draw_line(pen, 2, 50, 38, 50);
  g.draw_string("TRU", GraphicsFont("Arial", 8), {20, 60}, StringFormat{Alignment::Centre}, SolidBrush{0xFF7CFC00u});
  g.reset_clip();
  g.draw_arc(GraphicsPen(kWhite, 1), 25, 0, 20, 20, 215, 110);
  const Point diamond[] = {{45, 45}, {47, 43}, {49, 45}, {47, 47}};
  g.fill_polygon(SolidBrush{kGreen}, diamond);
  g.draw_image(sprite, 40, 30);
}

TEST(Recording, OneDrawingGivesOnePictureAndOneListOfCalls) {
  const Surface sprite(4, 2, rgb(200, 100, 0));
  DrawLog log;
  Surface recorded(100, 100, kBlack), plain(100, 100, kBlack);
  recorded.attach_log(&log);
  GdiObjects objects_a, objects_b;
  draw_scene(recorded, objects_a, sprite);
  draw_scene(plain, objects_b, sprite);
  int different = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) different += recorded.pixel(x, y) != plain.pixel(x, y);
  EXPECT_EQ(different, 0);

  using K = DrawRecord::Kind;
  std::vector<K> kinds;
  for (const auto& r : log.records) kinds.push_back(r.kind);
  const std::vector<K> calls = {K::Line,  K::Rectangle, K::Polygon, K::Arc,  K::Bezier,  K::Text, K::Clip,
                                K::Clear, K::Line,      K::String,  K::Clip, K::Arc,     K::Polygon, K::Image};
  ASSERT_EQ(kinds, calls);

  const DrawRecord& dc_line = log.records[0];
  EXPECT_FALSE(dc_line.graphics);
  EXPECT_EQ(dc_line.points, (std::vector<Point>{{5, 5}, {50, 5}}));
  EXPECT_EQ(dc_line.pen_argb, 0xFF00C000u);
  EXPECT_EQ(dc_line.pen_width, 2);
  EXPECT_TRUE(log.records[1].filled);
  EXPECT_EQ(log.records[1].fill, kBlack);
  EXPECT_EQ(log.records[3].points, (std::vector<Point>{{90, 10}, {60, 40}}));
  EXPECT_EQ(log.records[5].utf8, "12\u00B0");

  const DrawRecord& clip = log.records[6];
  // The circle of radius 40 about (20, 60), doubled, as far as the surface reaches.
  EXPECT_EQ(clip.box, (Rect::from_edges(0, 80, 81, 100)));
  EXPECT_EQ(log.records[7].brush_argb, 0xFF202020u);
  const DrawRecord& line = log.records[8];
  EXPECT_TRUE(line.graphics);
  EXPECT_EQ(line.world, (std::vector<Point>{{2, 50}, {38, 50}}));
  EXPECT_EQ(line.points, (std::vector<Point>{{4, 100}, {76, 100}}));
  EXPECT_EQ(line.pen_argb, 0xFFFF00FFu);
  EXPECT_EQ(line.width, 1.5);
  EXPECT_EQ(line.dash, (std::vector<double>{3, 4}));
  ASSERT_TRUE(line.clip.has_value());
  EXPECT_EQ(*line.clip, clip.box);
  const DrawRecord& text = log.records[9];
  EXPECT_EQ(text.utf8, "TRU");
  EXPECT_EQ(text.font.face, "Arial");
  EXPECT_NEAR(text.font_pixels, 8 * 96.0 / 72 * 2, 1e-9);
  EXPECT_EQ(text.align, Alignment::Centre);
  EXPECT_EQ(text.brush_argb, 0xFF7CFC00u);
  const DrawRecord& arc = log.records[11];
  EXPECT_FALSE(arc.clip.has_value());
  EXPECT_EQ(arc.start_angle, 215);
  EXPECT_EQ(arc.sweep_angle, 110);
  EXPECT_EQ(log.records[12].brush_argb, kGreen);
  EXPECT_EQ(log.records[13].box, (Rect::from_edges(80, 60, 88, 64)));  // 8 x 4 pixels
}

// ---- the figure cache ----------------------------------------------------------------------

// The small figures a layer of symbols draws about a point `p` (world units), each with the
// point it is placed by (its anchor) for `p`.
struct SmallFigure {
  const char* name;
  std::function<void(Graphics&, Point)> draw;
  std::function<Point(const Graphics&, Point)> anchor;
  // How far a pixel of the cached figure may be from the uncached one at the same place: a
  // text's glyphs are laid on the surface by Cairo one by one, and through a mask by the cache.
  int tolerance = 1;
};
std::vector<SmallFigure> small_figures() {
  static const GraphicsFont font("Arial", 7);
  auto offset = [](double dx, double dy) {
    return [=](const Graphics&, Point p) { return Point{p.x + dx, p.y + dy}; };
  };
  // A text's anchor is the start of its baseline.
  auto text_anchor = [](Alignment align) {
    return [=](const Graphics& g, Point p) {
      Point top_left, bottom_right;
      g.measure_string(align == Alignment::Near ? "+05" : "-06", font, p, StringFormat{align}, top_left, bottom_right);
      return Point{top_left.x + font.em() / 6, top_left.y + font.ascent()};
    };
  };
  const auto diamond = [](Point p) {
    return std::vector<Point>{{p.x, p.y - 3}, {p.x - 3, p.y}, {p.x, p.y + 3}, {p.x + 3, p.y}};
  };
  return {
      {"slanting line", [](Graphics& g, Point p) { g.draw_line(GraphicsPen(kWhite, 1), p.x, p.y, p.x + 2, p.y - 3); },
       offset(0, 0)},
      {"hairline", [](Graphics& g, Point p) { g.draw_line(GraphicsPen(kRed, 0), p.x - 4, p.y, p.x + 4, p.y + 1); },
       offset(-4, 0)},
      {"outlined diamond", [=](Graphics& g, Point p) { g.draw_polygon(GraphicsPen(kWhite, 1), diamond(p)); },
       offset(0, -3)},
      {"filled diamond", [=](Graphics& g, Point p) { g.fill_polygon(SolidBrush{kWhite}, diamond(p)); }, offset(0, -3)},
      {"polyline",
       [](Graphics& g, Point p) {
         g.draw_lines(GraphicsPen(kGreen, 1.5), std::vector<Point>{{p.x, p.y}, {p.x + 3, p.y + 4}, {p.x + 6, p.y}});
       },
       offset(0, 0)},
      {"square", [](Graphics& g, Point p) { g.fill_rectangle(SolidBrush{kRed}, p.x - 3, p.y - 3, 6, 6); },
       offset(-3, -3)},
      {"circle", [](Graphics& g, Point p) { g.fill_ellipse(SolidBrush{0xFFFFFF00u}, p.x - 3, p.y - 3, 6, 6); },
       offset(-3, -3)},
      {"outlined box", [](Graphics& g, Point p) { g.draw_rectangle(GraphicsPen(kWhite, 1), p.x - 2, p.y - 2, 5, 4); },
       offset(-2, -2)},
      {"ring", [](Graphics& g, Point p) { g.draw_ellipse(GraphicsPen(kWhite, 1), p.x - 3, p.y - 3, 7, 6); },
       offset(-3, -3)},
      {"near text", [](Graphics& g, Point p) { g.draw_string("+05", font, p, StringFormat{}, SolidBrush{kRed}); },
       text_anchor(Alignment::Near), 4},
      {"centred text",
       [](Graphics& g, Point p) {
         g.draw_string("-06", font, p, StringFormat{Alignment::Centre}, SolidBrush{0xFFFFFF00u});
       },
       text_anchor(Alignment::Centre), 4},
  };
}

// Where the cache draws a figure asked for at `p`: moved so that its anchor lies on the
// nearest quarter of a device pixel (pixel centres on whole numbers), under a transform of
// scale `scale` and no turn.
Point quarter_place(const Graphics& g, const SmallFigure& figure, Point p, double scale) {
  const Point device = g.to_device(figure.anchor(g, p));
  auto quarter = [](double v) { return std::floor((v + 0.5) * 4 + 0.5) / 4 - 0.5; };
  return Point{p.x + (quarter(device.x) - device.x) / scale, p.y + (quarter(device.y) - device.y) / scale};
}

// The largest difference of any channel of any pixel between two surfaces.
int largest_difference(const Surface& a, const Surface& b) {
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Colour p = a.pixel(x, y), q = b.pixel(x, y);
      most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  return most;
}

// With area smoothing, a text across a clip's edge is painted through the clip's coverage the
// first time it is drawn as every time after: the same frame drawn three times gives the same
// picture three times. Texts kept as masks and texts too long to keep, opaque and
// translucent, across a rectangle's edges at fractions of a pixel and across an ellipse's, and
// one whose first glyph's origin falls halfway between two pixels (kept for its very place).
TEST(Graphics, ATextAcrossAClipEdgeIsTheSamePictureEveryTimeItIsDrawn) {
  const GraphicsFont font("Arial", 8);
  auto frame = [&](Frame& f) {
    f.g.set_area_smoothing(true);
    f.g.scale_transform(0.99, 0.99);
    GraphicsPath box, disc;
    box.add_rectangle(10.37, 12.61, 60.2, 50.3);
    disc.add_ellipse(4.3, 8.2, 71.6, 70.9);
    f.g.set_clip(box);
    f.g.clear(0xFF203040u);
    f.g.draw_string("3140", font, Point{20.3, 7.2}, StringFormat{}, SolidBrush{kWhite});
    f.g.draw_string("2261", font, Point{6.1, 30.4}, StringFormat{}, SolidBrush{0xFF00E500u});
    f.g.draw_string("FL185", font, Point{40.2, 58.7}, StringFormat{Alignment::Centre}, SolidBrush{0x90FFFFFFu});
    f.g.draw_string("ALT SEL 11500 AND ON", font, Point{50.6, 24.3}, StringFormat{}, SolidBrush{kWhite});
    f.g.draw_string("VOR118", font, Point{10 / 0.99, 40.2}, StringFormat{}, SolidBrush{kWhite});  // at x 10.0
    f.g.set_clip(disc, CombineMode::Intersect);
    f.g.draw_string("GS*", font, Point{66.4, 40.1}, StringFormat{}, SolidBrush{0xFFE5E500u});
  };
  Frame first, second, third;
  for (Frame* f : {&first, &second, &third}) frame(*f);
  EXPECT_EQ(largest_difference(first.surface, second.surface), 0);
  EXPECT_EQ(largest_difference(second.surface, third.surface), 0);
  // The texts show where the clip lets them, and nothing shows beyond it.
  EXPECT_GT(count_where(first.surface, Rect{10, 12, 60, 50}, [](Colour c) { return c.r > 200 && c.b > 200; }), 20);
  EXPECT_EQ(count_where(first.surface, Rect{0, 0, 100, 12}, [](Colour c) { return c != kBlack; }), 0);
}

// With the cache on, a figure comes out as the figure drawn without it at the nearest quarter
// of a device pixel, in its first frame (the mask made) and in the next (the mask kept); what
// is recorded is what it was asked.
TEST(Graphics, TheFigureCacheDrawsFiguresAtTheNearestQuarterPixel) {
  for (const SmallFigure& figure : small_figures()) {
    for (Point asked : {Point{20.1, 20.9}, Point{13.37, 16.02}}) {
      SCOPED_TRACE(testing::Message() << figure.name << " at " << asked.x << ", " << asked.y);
      Frame cached(60, 60), plain(60, 60), again(60, 60), unsnapped(60, 60);
      DrawLog cached_log, unsnapped_log;
      cached.surface.attach_log(&cached_log);
      unsnapped.surface.attach_log(&unsnapped_log);
      for (Frame* f : {&cached, &plain, &again, &unsnapped}) f->g.scale_transform(1.5, 1.5);
      cached.g.set_figure_cache(true);
      again.g.set_figure_cache(true);
      const Point drawn = quarter_place(plain.g, figure, asked, 1.5);
      figure.draw(cached.g, asked);
      figure.draw(plain.g, drawn);
      figure.draw(unsnapped.g, asked);
      EXPECT_LE(largest_difference(cached.surface, plain.surface), figure.tolerance);
      EXPECT_GT(count_where(cached.surface, cached.surface.rect(), [](Colour c) { return c != kBlack; }), 0);
      figure.draw(again.g, asked);
      EXPECT_EQ(largest_difference(again.surface, cached.surface), 0);

      ASSERT_EQ(cached_log.records.size(), 1u);
      const DrawRecord &r = cached_log.records[0], &u = unsnapped_log.records[0];
      EXPECT_EQ(r.kind, u.kind);
      EXPECT_EQ(r.world, u.world);
      EXPECT_EQ(r.points, u.points);
      EXPECT_EQ(r.box, u.box);
      EXPECT_EQ(r.pen_argb, u.pen_argb);
      EXPECT_EQ(r.brush_argb, u.brush_argb);
      EXPECT_EQ(r.utf8, u.utf8);
    }
  }
}

// Under a clip of two ellipses, as the navigation display's arc clips, a cached figure is the
// uncached figure at the same quarter where the clip covers the pixel, nothing where it does
// not, and no more than the figure on the clip's smoothed edge.
TEST(Graphics, TheFigureCacheKeepsToTheClip) {
  GraphicsPath disc, upper;
  disc.add_ellipse(-40, -40, 80, 80);
  upper.add_ellipse(-40, -40, 80, 50);
  auto clipped = [&](Frame& f) {
    f.g.translate_transform(50, 60);
    f.g.set_clip(disc);
    f.g.set_clip(upper, CombineMode::Intersect);
  };
  // The clip's coverage of each pixel: white painted through it.
  Frame coverage;
  clipped(coverage);
  coverage.g.fill_rectangle(SolidBrush{kWhite}, -50, -60, 100, 100);
  for (const SmallFigure& figure : small_figures()) {
    // Astride the top, where both edges meet, across the flat ellipse's side, and inside.
    for (Point asked : {Point{0.3, -39.4}, Point{-34.6, -17.1}, Point{0.3, -20.4}}) {
      SCOPED_TRACE(testing::Message() << figure.name << " at " << asked.x << ", " << asked.y);
      Frame cached, bare;
      clipped(cached);
      bare.g.translate_transform(50, 60);
      cached.g.set_figure_cache(true);
      const Point drawn = quarter_place(bare.g, figure, asked, 1);
      figure.draw(cached.g, asked);
      figure.draw(bare.g, drawn);
      int shown = 0;
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
          const Colour c = cached.surface.pixel(x, y), b = bare.surface.pixel(x, y);
          const int inside = coverage.surface.pixel(x, y).r;
          const int d = std::max({std::abs(c.r - b.r), std::abs(c.g - b.g), std::abs(c.b - b.b)});
          if (c != kBlack) ++shown;
          if (inside == 0) {
            EXPECT_EQ(c, kBlack) << x << ", " << y;
          } else if (inside == 255) {
            EXPECT_LE(d, figure.tolerance) << x << ", " << y;
          } else {
            // On the edge, no more than the figure itself there.
            EXPECT_LE(std::max({c.r, c.g, c.b}), std::max({b.r, b.g, b.b}) + 1) << x << ", " << y;
          }
        }
      EXPECT_GT(shown, 0);
    }
  }
}

// The clip's coverage is kept with the surface from frame to frame only while the clip is the
// same: a frame with another clip paints through its own.
TEST(Graphics, TheFigureCacheFollowsTheClipOfEachFrame) {
  Surface surface(100, 100, kBlack);
  const auto frame = [&](double clip_left) {
    Graphics g(surface);
    g.set_smoothing_mode(SmoothingMode::HighQuality);
    g.set_figure_cache(true);
    g.clear(0xFF000000u);
    GraphicsPath path;
    path.add_rectangle(clip_left, 0, 100, 100);
    g.set_clip(path);
    g.fill_rectangle(SolidBrush{kWhite}, 40, 40, 20, 10);
  };
  // Each clip cuts the figure: its edge at 50, then at 45, then at 50 again.
  for (double edge : {50, 45, 50}) {
    SCOPED_TRACE(edge);
    frame(edge);
    EXPECT_EQ(surface.pixel(43, 45), kBlack);
    EXPECT_EQ(surface.pixel(47, 45), edge == 45 ? rgb(255, 255, 255) : kBlack);
    EXPECT_EQ(surface.pixel(55, 45), rgb(255, 255, 255));
  }

  // Two graphics objects on the surface at once, each with a clip of its own.
  const auto clipped = [&](double clip_left) {
    auto g = std::make_unique<Graphics>(surface);
    g->set_smoothing_mode(SmoothingMode::HighQuality);
    g->set_figure_cache(true);
    GraphicsPath path;
    path.add_rectangle(clip_left, 0, 100, 100);
    g->set_clip(path);
    return g;
  };
  Graphics whole(surface);
  const auto a = clipped(50), b = clipped(45);
  for (Graphics* g : {a.get(), b.get(), a.get()}) {
    whole.clear(0xFF000000u);
    g->fill_rectangle(SolidBrush{kWhite}, 40, 40, 20, 10);
    EXPECT_EQ(surface.pixel(47, 45), g == b.get() ? rgb(255, 255, 255) : kBlack);
  }
}

// The cache is part of the saved state, and figures too large for it, dashed outlines and
// translucent colours are drawn as without it.
TEST(Graphics, TheFigureCacheLeavesOtherFiguresAsTheyAre) {
  const std::vector<std::function<void(Graphics&)>> uncached = {
      [](Graphics& g) { g.fill_ellipse(SolidBrush{kRed}, 10.3, 10.1, 40, 30); },
      [](Graphics& g) {
        GraphicsPen dashed(kWhite, 1);
        const double dashes[] = {2, 1};
        dashed.set_dash_array(dashes);
        dashed.set_dash_style(DashStyle::Custom);
        g.draw_line(dashed, 10.3, 20.1, 16.2, 22.9);
      },
      [](Graphics& g) {
        const GraphicsFont font("Arial", 7);
        g.draw_string("A LONGER LINE OF TEXT", font, {2.3, 3.1}, StringFormat{}, SolidBrush{kWhite});
      },
  };
  for (std::size_t i = 0; i < uncached.size(); ++i) {
    SCOPED_TRACE(i);
    Frame cached, plain;
    cached.g.set_figure_cache(true);
    uncached[i](cached.g);
    uncached[i](plain.g);
    EXPECT_EQ(largest_difference(cached.surface, plain.surface), 0);
  }

  // Off again once a state saved with it off is restored.
  const auto line = [](Graphics& g) { g.draw_line(GraphicsPen(kWhite, 1), 10.37, 20.1, 16.2, 22.9); };
  Frame restored, plain, cached;
  const GraphicsState saved = restored.g.save();
  restored.g.set_figure_cache(true);
  EXPECT_EQ(restored.g.restore(saved), Status::Ok);
  cached.g.set_figure_cache(true);
  line(restored.g);
  line(plain.g);
  line(cached.g);
  EXPECT_EQ(largest_difference(restored.surface, plain.surface), 0);
  EXPECT_GT(largest_difference(cached.surface, plain.surface), 1);

  // A translucent colour is laid through the mask by Cairo, at the quarter as the others.
  Surface under_cached(40, 40, rgb(0, 0, 200)), under_plain(40, 40, rgb(0, 0, 200));
  Graphics cg(under_cached), pg(under_plain);
  for (Graphics* g : {&cg, &pg}) g->set_smoothing_mode(SmoothingMode::AntiAlias);
  cg.set_figure_cache(true);
  cg.fill_ellipse(SolidBrush{0x80FF0000u}, 20.1, 20.2, 7, 6);
  pg.fill_ellipse(SolidBrush{0x80FF0000u}, 20.0, 20.25, 7, 6);
  EXPECT_LE(largest_difference(under_cached, under_plain), 1);
  EXPECT_GT(under_cached.pixel(23, 23).r, 100);
}

// Area smoothing paints what Cairo paints: the same figures under the same transform and clip,
// each pixel within a few steps of Cairo's (Cairo samples fifteen rows a pixel where the scan
// converter takes the exact area), the same ink in all, and texts to the very pixel.
TEST(Graphics, AreaSmoothingPaintsTheFiguresCairoPaints) {
  struct Case {
    const char* name;
    std::function<void(Graphics&)> draw;
  };
  const GraphicsFont font("Arial", 8);
  const std::vector<Case> cases = {
      {"lines at many angles and widths",
       [](Graphics& g) {
         for (int i = 0; i < 12; ++i) {
           const double a = i * 0.29, width = i % 4 == 0 ? 0 : 0.5 * (i % 4) + 0.25;
           g.draw_line(GraphicsPen(kWhite, width), 50 + 8 * std::cos(a), 50 + 8 * std::sin(a), 50 + 44 * std::cos(a),
                       50 + 44 * std::sin(a));
         }
       }},
      {"a mitred and a bevelled corner",
       [](Graphics& g) {
         const Point square[] = {{10.2, 80.3}, {40.6, 80.3}, {40.6, 50.1}};
         const Point sharp[] = {{50.3, 90.2}, {90.1, 85.7}, {50.9, 81.1}};
         g.draw_lines(GraphicsPen(kWhite, 3), square);
         g.draw_lines(GraphicsPen(kWhite, 2), sharp);
       }},
      {"outlines",
       [](Graphics& g) {
         const Point triangle[] = {{20.5, 10.2}, {45.3, 40.7}, {5.1, 35.2}};
         g.draw_polygon(GraphicsPen(kGreen, 1.5), triangle);
         g.draw_rectangle(GraphicsPen(kWhite, 1), 55.5, 10.5, 30, 20);
         g.draw_ellipse(GraphicsPen(kRed, 1), 20.3, 55.2, 30, 30);
         g.draw_ellipse(GraphicsPen(kWhite, 2), 60.3, 55.2, 30, 18);
         g.draw_arc(GraphicsPen(kWhite, 1.5), 10, 10, 80, 80, 200, 140);
       }},
      {"fills",
       [](Graphics& g) {
         const Point arrow[] = {{10.3, 10.1}, {40.2, 25.6}, {10.8, 40.4}, {20.1, 25.3}};
         g.fill_polygon(SolidBrush{kRed}, arrow);
         g.fill_rectangle(SolidBrush{kWhite}, 50.3, 10.6, 35.2, 20.7);
         g.fill_ellipse(SolidBrush{kGreen}, 20.4, 50.2, 25, 35);
         g.fill_rectangle(SolidBrush{0x80FFFFFFu}, 40.5, 40.5, 45, 45);
       }},
      {"dashes",
       [](Graphics& g) {
         GraphicsPen dashed(kWhite, 1.5);
         const double pattern[] = {3, 2};
         dashed.set_dash_array(pattern);
         dashed.set_dash_style(DashStyle::Custom);
         g.draw_arc(dashed, 10, 10, 80, 80, 200, 140);
         g.draw_line(dashed, 10.3, 80.2, 90.4, 70.7);
         const Point zigzag[] = {{15.2, 55.1}, {35.6, 40.3}, {55.1, 55.8}, {75.7, 40.2}};
         g.draw_lines(dashed, zigzag);
       }},
      {"across the surface's edges",
       [](Graphics& g) {
         const Point wide[] = {{-30.2, 20.7}, {130.4, 35.1}, {120.3, 140.6}, {-20.8, 110.2}};
         g.fill_polygon(SolidBrush{0xFF405060u}, wide);
         g.draw_line(GraphicsPen(kWhite, 2), -40.3, 90.1, 140.7, -10.4);
         g.draw_ellipse(GraphicsPen(kRed, 1.5), -20.5, -20.5, 60, 60);
       }},
  };
  // Straight, and turned and scaled as the attitude's frame is, through the attitude's
  // window (a disc cut by a rectangle) and without a clip.
  for (const bool turned : {false, true}) {
    for (const bool clipped : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (turned ? ", turned" : "") << (clipped ? ", clipped" : ""));
        Frame cairo, area;
        area.g.set_area_smoothing(true);
        for (Frame* f : {&cairo, &area}) {
          if (clipped) {
            GraphicsPath disc, cut;
            disc.add_ellipse(8, 6, 84, 84);
            cut.add_rectangle(12.5, 2, 70, 96);
            f->g.set_clip(disc);
            f->g.set_clip(cut, CombineMode::Intersect);
            f->g.clear(0xFF204060u);
          }
          if (turned) {
            f->g.translate_transform(50, 50);
            f->g.rotate_transform(17);
            f->g.scale_transform(0.9, 0.9);
            f->g.translate_transform(-50, -50);
          }
          c.draw(f->g);
        }
        // Where a figure crosses the clip's smoothed edge the two coverages are taken one by
        // the other, where Cairo finds what they share: a few pixels more apart there. Cairo's
        // own curves are up to 17 levels from their exact area (the exact areas are checked in
        // smooth_raster_test.cpp), so two pictures of a curve may differ by both errors.
        EXPECT_LE(largest_difference(cairo.surface, area.surface), clipped ? 48 : 32);
        // The ink each way, summed: within a hundredth.
        long cairo_ink = 0, area_ink = 0;
        int differing = 0, inked = 0;
        for (int y = 0; y < 100; ++y) {
          for (int x = 0; x < 100; ++x) {
            const Colour p = cairo.surface.pixel(x, y), q = area.surface.pixel(x, y);
            cairo_ink += p.r + p.g + p.b;
            area_ink += q.r + q.g + q.b;
            inked += p != kBlack;
            differing += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 16;
          }
        }
        EXPECT_GT(inked, 200);
        EXPECT_NEAR(static_cast<double>(area_ink), static_cast<double>(cairo_ink), cairo_ink / 100.0);
        // Hardly a pixel differs by more than a few steps (Cairo's samples of a curve's edge
        // pixels lie further from the exact area than that: a few in a hundred of them).
        EXPECT_LE(differing, inked / 30) << differing << " of " << inked;
      }
    }
  }

  // Texts are Cairo's own glyphs on the pixels Cairo puts them on, wherever they start,
  // level and turned.
  for (int i = 0; i < 160; ++i) {
    SCOPED_TRACE(i);
    Frame cairo, area;
    area.g.set_area_smoothing(true);
    const Point at{10 + i * 0.1371, 20 + i * 0.0713};
    const StringFormat formats[] = {StringFormat{}, StringFormat{Alignment::Centre}, StringFormat{Alignment::Far}};
    for (Frame* f : {&cairo, &area}) {
      if (i >= 120) {
        f->g.translate_transform(50, 50);
        f->g.rotate_transform(i * 0.7);
        f->g.translate_transform(-50, -50);
      }
      f->g.draw_string("FL350 AWJ", font, at, formats[i % 3], SolidBrush{kWhite});
      f->g.draw_string("25", font, Point{at.x + 40, at.y + 30}, formats[(i + 1) % 3], SolidBrush{0xFF00E500u});
    }
    EXPECT_EQ(largest_difference(cairo.surface, area.surface), 0);
  }

  // Part of the saved state: off again once a state saved with it off is restored.
  Frame restored, cairo;
  const GraphicsState saved = restored.g.save();
  restored.g.set_area_smoothing(true);
  EXPECT_EQ(restored.g.restore(saved), Status::Ok);
  for (Frame* f : {&restored, &cairo}) f->g.draw_line(GraphicsPen(kWhite, 1), 10.37, 20.1, 76.2, 42.9);
  EXPECT_EQ(largest_difference(restored.surface, cairo.surface), 0);
}

}  // namespace
}  // namespace platform::draw
