// The navigation display on the test panel: its scale and black pictures, the range labels,
// the heading reference, the track diamond, "TA ONLY", the bearing and course pointers and the
// glideslope scale, and values no aircraft gives.
#include "gauges/displays/pfd/efis_display.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "gauges/displays/pfd/efis_test_support.h"
#include "platform/draw/test_pixels.h"
#include "testkit/testkit.h"

namespace pellwick::displays::testing {
namespace {

constexpr double kScale = 0.99;
constexpr Point kRoseCentre{89.0, 96.5}, kArcCentre{89.0, 148.5};
constexpr draw::Argb kSkyBlue90 = 0xFF00ABE5u, kMagenta90 = 0xFFE500E5u, kCyan90 = 0xFF00E5E5u;

enum Mode { kRoseIls = 0, kRoseVor = 1, kRoseNav = 2, kArc = 3 };

// The angle, in degrees clockwise, by which a line drawn from the frame's origin straight up
// was turned, from its device points and the frame's centre.
double turn_of(const DrawRecord& r, int point, Point centre) {
  const Point p = r.points[point];
  return std::atan2(p.x - centre.x * kScale, -(p.y - centre.y * kScale)) * 180.0 / kPi;
}

class Nd : public NdTest {
 protected:
  void show(Mode mode) { m().state.nd_DisplayMode = mode; }
  // The texts in the range labels' sky blue (the heading scale has numbers too).
  std::vector<DrawRecord> range_labels(const std::string& text) const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : strings(text))
      if (r.brush_argb == kSkyBlue90) out.push_back(r);
    return out;
  }
  bool has_line(Point a, Point b, draw::Argb colour) const {
    const auto l = line(a, b);
    return l && l->pen_argb == colour;
  }
};

TEST_F(Nd, TheWorldScaleFollowsTheElementsImage) {
  draw();
  const ScaleCase cases[] = {{178, 177, 0.99f}, {356, 354, 2.0f}, {200, 177, 1.0f}};
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    OwnDisplay<NdDisplay> own(m(), c.width, c.height);
    own.display.nd_render(&own.dc);
    EXPECT_EQ(own.display.scale, c.scale);
    EXPECT_EQ(own.display.centre_x, 89.0f);
    EXPECT_EQ(own.display.centre_y, 88.5f);
    // The aircraft symbol's upright stroke stands on the arc's centre.
    bool symbol = false;
    for (const DrawRecord& r : own.log.of_kind(DrawRecord::Kind::Line)) {
      if (!near(r.world[0], Point{0, 10}) || !near(r.world[1], Point{0, -5})) continue;
      symbol = true;
      EXPECT_NEAR(r.points[0].x, 89.0 * c.scale, 1e-4);
      EXPECT_NEAR(r.points[0].y, (148.5 + 10) * c.scale, 1e-4);
    }
    EXPECT_TRUE(symbol);
  }
}

TEST_F(Nd, AnUnknownModeAndTheOffFlagGiveABlackPicture) {
  testkit::TempFolder folder("nd-black");
  platform::fsapi::ElementHeader* child = element();
  struct Case {
    std::int32_t mode;
    bool zoomed;  // the zoom window turns the main ND off
  };
  for (const Case c : {Case{4, false}, Case{kArc, true}, Case{kRoseNav, true}}) {
    SCOPED_TRACE(::testing::Message() << c.mode << (c.zoomed ? " zoomed" : ""));
    m().state.nd_DisplayMode = c.mode;
    m().state.NDZoomed = c.zoomed;
    child->image_flags = 0x80000003u;
    log.clear();
    panel.advance(std::chrono::milliseconds(55));
    EXPECT_EQ(child->image_flags, 0x3u);
    ASSERT_EQ(log.records.size(), 1u) << "the clear alone";
    EXPECT_EQ(log.records[0].brush_argb, 0xFF000000u);
    const auto file = folder / "nd.png";
    panel.write_png("ND", file);
    const draw::Surface picture = draw::Surface::load_bitmap(file);
    EXPECT_EQ(draw::count_pixels(picture, picture.rect(), draw::rgb(0, 0, 0)), picture.width() * picture.height());
  }
}

TEST_F(Nd, TheNdsOwnBrushesAreDimmedAndLastAFrame) {
  nd().brightness = 90;
  nd().nd_create_pens_brushes();
  ASSERT_TRUE(nd().magenta_brush && nd().yellow_brush && nd().grey_brush && nd().white_pen);
  EXPECT_EQ(nd().magenta_brush->colour, kMagenta90);
  EXPECT_EQ(nd().yellow_brush->colour, kYellow90);
  EXPECT_EQ(nd().black_brush->colour, 0xFF000000u);
  nd().nd_delete_pens_brushes();
  EXPECT_FALSE(nd().magenta_brush || nd().yellow_brush || nd().grey_brush || nd().white_pen || nd().colour_pen);
}

TEST_F(Nd, RangeLabelsAndTheRangeKnob) {
  struct Case {
    Mode mode;
    std::int32_t range;
    std::string outer, inner;  // rose: quarter and half; arc: three quarters and half
  };
  const Case cases[] = {
      {kRoseNav, 10, "2.5", "5"}, {kRoseNav, 40, "10", "20"}, {kRoseNav, 320, "80", "160"},
      {kArc, 10, "7.5", "5"},     {kArc, 40, "30", "20"},     {kArc, 320, "240", "160"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << " " << c.range);
    show(c.mode);
    m().state.nd_DisplayRange = c.range;
    draw();
    const auto outer = range_labels(c.outer), inner = range_labels(c.inner);
    if (c.mode == kArc) {
      ASSERT_EQ(outer.size(), 2u);
      ASSERT_EQ(inner.size(), 2u);
      EXPECT_EQ(outer[0].world[0], (Point{-77, -34}));
      EXPECT_EQ(outer[1].world[0], (Point{63, -34}));
      EXPECT_EQ(inner[0].world[0], (Point{-53, -22}));
      EXPECT_EQ(inner[1].world[0], (Point{41, -22}));
    } else {
      ASSERT_EQ(outer.size(), 1u);
      ASSERT_EQ(inner.size(), 1u);
      EXPECT_EQ(outer[0].world[0], (Point{-13, 14}));
      EXPECT_EQ(inner[0].world[0], (Point{-33, 36}));
    }
    for (const auto& s : {outer[0], inner[0]}) {
      EXPECT_EQ(s.brush_argb, kSkyBlue90);
      EXPECT_EQ(s.font.points, 7);
      EXPECT_EQ(s.align, draw::Alignment::Near);
    }
  }

  const std::pair<std::int32_t, double> knob[] = {{0, 10}, {1, 20}, {2, 40}, {3, 80}, {4, 160}, {5, 320}, {7, 40},
                                                  {-1, 40}};
  for (auto [position, range] : knob) {
    m().state.dctl_Range = position;
    EXPECT_EQ(nd().nd_range_nm(false), range) << position;
    EXPECT_EQ(nd().nd_range_nm(true), range / 2) << position;
  }
}

TEST_F(Nd, TheTrueHeadingTurnsTheRoseButNotTheArc) {
  panel.pin(0x51, 90);  // magnetic
  panel.pin(0x56, 95);  // true
  m().state.nd_HeadingMode = true;

  show(kRoseNav);
  draw();
  const auto nine = strings("9");
  ASSERT_EQ(nine.size(), 1u);
  EXPECT_TRUE(near(nine[0].points[0], turned_about(kRoseCentre, -5, Point{0, -74}, kScale)));
  EXPECT_EQ(strings("TRU").size(), 1u);
  EXPECT_TRUE(strings("MAG").empty());

  show(kArc);
  draw();
  const auto arc_nine = strings("9");
  ASSERT_EQ(arc_nine.size(), 1u);
  EXPECT_EQ(arc_nine[0].font.points, 9) << "090 is a multiple of 30";
  // Straight up: the arc follows the magnetic heading. (Its steps of 0.1 degree summed from
  // -58 in 32-bit floats put the 090 tick at 0.0997 degrees.)
  EXPECT_NEAR(turn_of(arc_nine[0], 0, kArcCentre), 0.0, 0.1);
  EXPECT_EQ(strings("TRU").size(), 1u);
}

// The selected heading's mark lies under the scale's figures: drawn before them, so a figure at
// the selected heading reads whole over it, in the rose and in the arc.
TEST_F(Nd, TheSelectedHeadingMarkLiesUnderTheHeadingFigures) {
  panel.pin(0x51, 90);
  m().state.aplt_HdgBug = 90;  // on the 9 of the scale
  for (const Mode mode : {kRoseNav, kArc}) {
    SCOPED_TRACE(mode);
    show(mode);
    draw();
    std::size_t mark = log.records.size(), figure = log.records.size();
    for (std::size_t i = 0; i < log.records.size(); ++i) {
      const DrawRecord& r = log.records[i];
      if (r.kind == DrawRecord::Kind::Polygon && r.pen_argb == kMagenta90 && mark == log.records.size()) mark = i;
      if (r.kind == DrawRecord::Kind::String && r.utf8 == "9" && figure == log.records.size()) figure = i;
    }
    ASSERT_LT(mark, log.records.size()) << "the selected heading's mark";
    ASSERT_LT(figure, log.records.size()) << "the figure 9";
    EXPECT_LT(mark, figure) << "the mark drawn first";
  }
}

TEST_F(Nd, TheTrackDiamondShowsTheDrift) {
  // Wind 270 degrees at 20 kt as the simulator gives it, in metres per second.
  panel.pin(0x158, 270);
  panel.pin(0x157, 20 / 1.944);
  panel.pin(0x56, 360);
  show(kArc);
  struct Case {
    double ground_speed, wind_speed, tas;
    bool shown;
    double turn;  // degrees, when shown
  };
  const Case cases[] = {
      {10, 20, 200, false, 0},      // not faster than 10 kt
      {250, 0, 200, false, 0},      // no wind
      {250, 20, 200, true, -6.0},   // sin(-90) x 20 / (200 x 0.016666668)
      {250, 20, 0, true, 0},        // no drift from a true airspeed of 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ground_speed << " kt, wind " << c.wind_speed << ", TAS " << c.tas);
    draw();
    AircraftDataSnapshot& a = *m().acdata;
    ASSERT_NEAR(a.wind_speed, 20, 1e-4);
    a.ground_speed = static_cast<float>(c.ground_speed);
    a.wind_speed = static_cast<float>(c.wind_speed);
    a.tas = static_cast<float>(c.tas);
    redraw();
    if (c.shown) {
      EXPECT_NEAR(acdata_crosswind_term(a), c.turn, 1e-5);
    }
    std::optional<DrawRecord> diamond;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Polygon))
      if (r.world.size() == 4 && near(r.world[1], Point{0, -108})) diamond = r;
    ASSERT_EQ(diamond.has_value(), c.shown);
    if (!diamond) continue;
    EXPECT_EQ(diamond->pen_argb, kGreen90);
    EXPECT_NEAR(turn_of(*diamond, 1, kArcCentre), c.turn, 1e-4);
  }
}

TEST_F(Nd, TaOnlyBelow300Feet) {
  struct Case {
    Mode mode;
    float height;
    bool shown;
  };
  const Case cases[] = {{kArc, 299.9f, true}, {kArc, 300.0f, false}, {kRoseNav, 299.9f, true},
                        {kRoseNav, 300.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << " " << c.height);
    show(c.mode);
    draw();
    m().acdata->radio_height = c.height;
    redraw();
    const auto notice = strings("TA ONLY");
    ASSERT_EQ(notice.size(), c.shown ? 1u : 0u);
    if (!c.shown) continue;
    // The arc's notice stands on the design centre, the rose's on the rose centre.
    const Point at = c.mode == kArc ? Point{89.0, 88.5 + 78} : Point{89.0, 96.5 + 70};
    EXPECT_TRUE(near(notice[0].points[0], Point{at.x * kScale, at.y * kScale}));
  }
}

TEST_F(Nd, BearingPointersFollowTheirSelectors) {
  // All three receivers have a station.
  panel.pin(0x31, 1);
  panel.pin(0x3A, 1);
  panel.pin(0x14, 1);
  panel.pin(0x226, 20);
  panel.pin(0x3B, 40);
  panel.pin(0x27, 60);
  show(kRoseNav);
  struct Case {
    std::int32_t left, right;
    bool vor1, vor2, adf;
  };
  const Case cases[] = {{1, 1, false, false, false}, {0, 2, false, true, true}, {2, 1, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.left << " and " << c.right);
    m().state.dctl_Source1 = c.left;
    m().state.dctl_Source2 = c.right;
    draw();
    EXPECT_EQ(has_line(Point{0, -60}, Point{0, -53}, kWhite90), c.vor1);
    EXPECT_EQ(has_line(Point{0, -60}, Point{0, -46}, kWhite90), c.vor2);
    EXPECT_EQ(has_line(Point{0, -53}, Point{0, -60}, kGreen90), c.adf);
  }

  // In ARC only the heads within 48 degrees of the nose.
  show(kArc);
  m().state.dctl_Source1 = 2;
  m().state.dctl_Source2 = 0;
  for (const auto& [bearing, drawn] : {std::pair{48.0, true}, {48.5, false}, {-48.0, true}, {312.0, true}}) {
    SCOPED_TRACE(bearing);
    panel.pin(0x226, bearing);
    draw();
    EXPECT_EQ(has_line(Point{0, -96}, Point{0, -85}, kWhite90), drawn);
  }
  panel.pin(0x27, -30);
  draw();
  std::optional<DrawRecord> green;
  for (const DrawRecord& r : lines(kGreen90))
    if (near(r.world[0], Point{0, -110}) && near(r.world[1], Point{0, -103})) green = r;
  ASSERT_TRUE(green);
  EXPECT_NEAR(turn_of(*green, 0, kArcCentre), -30, 1e-4);
}

TEST_F(Nd, TheCoursePointerAndItsDeviationBar) {
  panel.pin(0x51, 90);
  panel.pin(0x2D, 120);  // the NAV1 course

  // ROSE VOR with the course override: turned by the override's angle, the bar on its centre
  // line even without a station.
  show(kRoseVor);
  panel.pin(0x31, 0);
  panel.pin(0x350, 1);
  panel.pin(0x358, 40);
  panel.pin(0x28, 100);
  draw();
  const auto pointer = line(Point{0, -60}, Point{0, -25});
  ASSERT_TRUE(pointer);
  EXPECT_EQ(pointer->pen_argb, kCyan90);
  EXPECT_NEAR(turn_of(*pointer, 0, kRoseCentre), 40, 1e-4);
  EXPECT_TRUE(has_line(Point{0, -24}, Point{0, 24}, kCyan90));

  // ROSE ILS on a station without the localizer flag: pointer and dots, no bar.
  show(kRoseIls);
  panel.pin(0x350, 0);
  panel.pin(0x31, 1);
  panel.pin(0x28, 127);
  panel.pin(0x2E, 0);
  draw();
  const auto ils = line(Point{0, -60}, Point{0, -25});
  ASSERT_TRUE(ils);
  EXPECT_EQ(ils->pen_argb, kMagenta90);
  EXPECT_NEAR(turn_of(*ils, 0, kRoseCentre), 120 - 90 + 180 - 360, 1e-3);
  EXPECT_EQ(of_kind(DrawRecord::Kind::Ellipse).size(), 4u + 2u + 4u) << "the dots, the card's rings, the glideslope's";
  const double bar_x = 127 * -0.23622067;  // 30 units, two dots
  EXPECT_FALSE(line(Point{bar_x, -24}, Point{bar_x, 24}));
  panel.pin(0x2E, 0x80);
  draw();
  EXPECT_TRUE(has_line(Point{bar_x, -24}, Point{bar_x, 24}, kMagenta90));
}

TEST_F(Nd, TheGlideslopeDiamondOnlyWithAValidSignal) {
  show(kRoseIls);
  panel.pin(0x29, 127);
  for (const bool valid : {false, true}) {
    SCOPED_TRACE(valid);
    panel.pin(0x2C, valid ? 1 : 0);
    draw();
    std::optional<DrawRecord> diamond;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Polygon))
      if (r.pen_argb == kMagenta90 && r.world.size() == 4 && r.world[0].x == 79) diamond = r;
    ASSERT_EQ(diamond.has_value(), valid);
    if (diamond) {
      EXPECT_NEAR(diamond->world[0].y, 38.0, 0.001) << "127 is 38 units down";
    }
  }
}

TEST_F(Nd, ValuesNoAircraftGivesStillMakeAFrame) {
  panel.pin(0x51, std::numeric_limits<double>::quiet_NaN());
  panel.pin(0x56, std::numeric_limits<double>::quiet_NaN());
  panel.pin(0x157, 1e300);
  panel.pin(0x340, 100);
  // An ADF bearing no turn can bring above zero, with both selectors on the ADF.
  panel.pin(0x14, 1);
  panel.pin(0x27, -1e300);
  m().state.dctl_Source1 = m().state.dctl_Source2 = 0;
  platform::fsapi::ElementHeader* child = element();
  for (const Mode mode : {kArc, kRoseNav}) {
    SCOPED_TRACE(mode);
    show(mode);
    child->image_flags = 0x80000000u;
    draw();
    EXPECT_EQ(child->image_flags, 0u);
    EXPECT_EQ(strings("MAG").size(), 1u) << "the frame went on to its labels";
    EXPECT_TRUE(std::isinf(snapshot().adf_bearing) && std::isinf(snapshot().wind_speed));
  }
}

}  // namespace
}  // namespace pellwick::displays::testing
