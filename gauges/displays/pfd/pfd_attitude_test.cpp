// The PFD's attitude indicator as the pilot sees it on the test panel: the horizon and ladder
// for pitch and bank, the ground picture with its brackets and side-stick cross, the radio
// altitude against the decision height, the flight director bars, the windshear warning, and
// values no aircraft gives.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <tuple>

#include "gauges/displays/pfd/efis_test_support.h"
#include "link/blocks.h"

namespace pellwick::displays::testing {
namespace {

constexpr double kScale = 0.99;  // the panel's PFD element is the design size
constexpr double kTenDegrees = 20.588236;  // 10 x 2.0588236 units

double radians(double degrees) { return degrees * kPi / 180.0; }

// A ladder rung: a line symmetric about the attitude's vertical axis.
bool rung(const DrawRecord& r) {
  return std::abs(r.world[0].x + r.world[1].x) < 1e-6 && r.world[0].y == r.world[1].y && std::abs(r.world[0].x) <= 10;
}

TEST_F(PfdTest, LevelFlightPutsTheHorizonThroughTheAttitudesCentre) {
  draw();
  const auto horizon = line(Point{-200, 0}, Point{200, 0});
  ASSERT_TRUE(horizon);
  EXPECT_EQ(horizon->pen_argb, kWhite90);
  EXPECT_TRUE(near(horizon->points[0], Point{(85.5 - 200) * kScale, 89.0 * kScale}));
  EXPECT_TRUE(near(horizon->points[1], Point{(85.5 + 200) * kScale, 89.0 * kScale}));

  for (const double y : {-kTenDegrees, kTenDegrees}) {
    SCOPED_TRACE(y);
    const auto ten = line(Point{-10, y}, Point{10, y});
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->pen_argb, kWhite90);
    EXPECT_NEAR(ten->points[0].y, (89.0 + y) * kScale, 1e-3);
    int labels = 0;
    for (const DrawRecord& s : strings("10")) {
      if (std::abs(s.world[0].y - (y - 5)) > 1e-3) continue;
      ++labels;
      EXPECT_TRUE(s.world[0].x == -27 || s.world[0].x == 12) << s.world[0].x;
      EXPECT_EQ(s.font.points, 7);
      EXPECT_EQ(s.brush_argb, kWhite90);
      EXPECT_EQ(s.align, draw::Alignment::Near);
    }
    EXPECT_EQ(labels, 2) << "\"10\" on both sides";
  }
}

TEST_F(PfdTest, BankTurnsTheHorizonAboutTheAttitudesCentre) {
  panel.pin(0x4F, 30);
  draw();
  const auto horizon = line(Point{-200, 0}, Point{200, 0});
  ASSERT_TRUE(horizon);
  // (200, 0) turned 30 degrees clockwise is (173.2051, 100.0); about (85.5, 89.0), times 0.99.
  EXPECT_NEAR(horizon->points[1].x, 256.1180, 1e-3);
  EXPECT_NEAR(horizon->points[1].y, 187.1100, 1e-3);
  EXPECT_NEAR(horizon->points[0].x, -86.8280, 1e-3);
  EXPECT_NEAR(horizon->points[0].y, -10.8900, 1e-3);
}

TEST_F(PfdTest, OnTheGroundNothingBelowTheHorizonAndTheBracketsShow) {
  const Point brackets[][2] = {{{-30, -30}, {-25, -30}}, {{-30, -30}, {-30, -25}}, {{30, -30}, {25, -30}},
                               {{30, -30}, {30, -25}},   {{-30, 30}, {-25, 30}},   {{-30, 30}, {-30, 25}},
                               {{30, 30}, {25, 30}},     {{30, 30}, {30, 25}}};
  for (const bool ground : {false, true}) {
    SCOPED_TRACE(ground);
    panel.pin(0x3C, ground ? 1 : 0);
    draw();
    // The ladder's figures: its marks within 15 units of the attitude's axis, its labels at
    // x = -25 and 10 (the other layers draw beside the attitude).
    int rungs_below = 0, green_below = 0, labels_below = 0;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Line)) {
      if (r.world[0].y <= 0 || r.world[1].y <= 0) continue;
      rungs_below += rung(r) && r.pen_argb == kWhite90;
      green_below += r.pen_argb == kGreen90 && std::abs(r.world[0].x) <= 15 && std::abs(r.world[1].x) <= 15;
    }
    for (const DrawRecord& s : of_kind(DrawRecord::Kind::String))
      labels_below += s.world[0].y > 0 && s.utf8 != "0" && (s.world[0].x == -27 || s.world[0].x == 12);
    if (ground) {
      EXPECT_EQ(rungs_below, 0);
      EXPECT_EQ(green_below, 0) << "the -15 degree marks neither";
      EXPECT_EQ(labels_below, 0);
    } else {
      EXPECT_EQ(rungs_below, 36) << "every 2.5 degrees down to -90";
      EXPECT_EQ(green_below, 4);
      EXPECT_EQ(labels_below, 9 * 2);
    }
    for (const auto& b : brackets) EXPECT_EQ(line(b[0], b[1]).has_value(), ground) << b[1].x << ", " << b[1].y;
    EXPECT_EQ(line(Point{-50, 35}, Point{50, 35}).has_value(), !ground) << "the bottom band's upper edge";
  }
  const auto zero = strings("0");
  ASSERT_EQ(zero.size(), 1u);
  EXPECT_EQ(zero[0].world[0], (Point{0, 36}));
  EXPECT_EQ(zero[0].font.points, 9);
  EXPECT_EQ(zero[0].brush_argb, kYellow90);
  EXPECT_EQ(zero[0].align, draw::Alignment::Centre);
}

TEST_F(PfdTest, TheSideStickCrossStopsAtTheBrackets) {
  panel.pin(0x3C, 1);
  struct Case {
    double roll, pitch;  // degrees
    double x, y;         // the cross's centre
  };
  const Case cases[] = {
      {10, 0, 13, 0},
      {30, 0, 25, 0},       // 39 units, held at the bracket
      {0, -30, 0, 25},
      {-39, 39, -25, -25},  // 50.7 each way, held
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.roll << ", " << c.pitch);
    panel.pin(0x310, radians(c.roll));
    panel.pin(0x30E, radians(c.pitch));
    draw();
    for (const double sx : {-1.0, 1.0}) {
      for (const double sy : {-1.0, 1.0}) {
        const auto arm = line(Point{c.x + 4 * sx, c.y + 2 * sy}, Point{c.x + 2 * sx, c.y + 2 * sy});
        const auto foot = line(Point{c.x + 2 * sx, c.y + 2 * sy}, Point{c.x + 2 * sx, c.y + 4 * sy});
        ASSERT_TRUE(arm && foot) << sx << ", " << sy;
        EXPECT_EQ(arm->pen_argb, kWhite90);
      }
    }
  }
}

TEST_F(PfdTest, TheRadioAltitudeAgainstTheDecisionHeight) {
  struct Shown {
    double points;
    draw::Argb colour;
    bool operator<(const Shown& o) const { return std::tie(points, colour) < std::tie(o.points, o.colour); }
    bool operator==(const Shown&) const = default;
  };
  struct Case {
    double decision_height, radio_height;  // ft
    std::string text;
    std::set<Shown> shown;
  };
  const Case cases[] = {
      {200, 450, "450", {{7, kGreen90}}},
      {200, 350, "350", {{9, kGreen90}}},
      {200, 250, "250", {{9, kYellow90}}},
      {200, 2500, "2500", {}},
      {350, 420, "420", {{7, kGreen90}, {9, kYellow90}}},  // both at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Half a foot above the whole number, so that the truncations land on it.
    panel.pin(0x267, (c.decision_height + 0.5) / kFeetPerMetre);
    panel.pin(0x266, (c.radio_height + 0.5) / kFeetPerMetre);
    draw();
    std::set<Shown> shown;
    for (const DrawRecord& s : strings(c.text)) {
      EXPECT_EQ(s.world[0], (Point{0, 36}));
      EXPECT_EQ(s.align, draw::Alignment::Centre);
      shown.insert(Shown{s.font.points, s.brush_argb});
    }
    EXPECT_TRUE(shown == c.shown) << shown.size() << " texts";
  }
}

TEST_F(PfdTest, TheFlightDirectorBarsWrapAndStopAt40) {
  ASSERT_TRUE(m().fmc_blocks.view(fmlink::BlockId::Change).valid());
  // Director off: no bars.
  draw();
  for (const DrawRecord& r : lines(kGreen90)) EXPECT_NE(r.width, 2.0);

  panel.pin(0x318, 1);
  panel.pin(0x4D, 3);
  struct Case {
    double director_bank;  // degrees; the bank is 0, so this is the roll error
    double bar_x;
  };
  const Case cases[] = {{200, 40}, {-200, -40}, {-30, 30}, {10, -10}, {380, -20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.director_bank);
    panel.pin(0x31A, c.director_bank);
    draw();
    m().fmc_blocks.as<fmlink::FM_Change>().FltDir_Vertical = 5.7f;
    redraw();
    const auto roll_bar = line(Point{c.bar_x, -30}, Point{c.bar_x, 30});
    ASSERT_TRUE(roll_bar);
    EXPECT_EQ(roll_bar->pen_argb, kGreen90);
    EXPECT_EQ(roll_bar->width, 2.0);
    // 5.7 truncated to 5, plus the pitch of 3.
    const auto pitch_bar = line(Point{-30, 8}, Point{30, 8});
    ASSERT_TRUE(pitch_bar);
    EXPECT_EQ(pitch_bar->width, 2.0);
  }
}

TEST_F(PfdTest, WindshearShowsOnlyForItsAlertCode) {
  draw();
  for (const std::int32_t code : {8, 7, 0}) {
    SCOPED_TRACE(code);
    m().systems.gpws_alert_code = code;
    redraw();
    const auto wind = strings("WIND"), shear = strings("SHEAR");
    if (code != 8) {
      EXPECT_TRUE(wind.empty() && shear.empty());
      continue;
    }
    ASSERT_EQ(wind.size(), 1u);
    ASSERT_EQ(shear.size(), 1u);
    EXPECT_EQ(wind[0].world[0], (Point{-42, -25}));
    EXPECT_EQ(shear[0].world[0], (Point{-42, -15}));
    for (const DrawRecord& s : {wind[0], shear[0]}) {
      EXPECT_EQ(s.brush_argb, kRed90);
      EXPECT_EQ(s.font.points, 8);
      EXPECT_EQ(s.align, draw::Alignment::Near);
      EXPECT_FALSE(s.clip) << "drawn outside the window's clip";
    }
  }
}

TEST_F(PfdTest, ValuesNoAircraftGivesStillMakeAFrame) {
  panel.pin(0x4D, std::numeric_limits<double>::quiet_NaN());
  panel.pin(0x4F, 1e300);
  panel.pin(0x318, 1);  // the roll error follows the bank: infinite
  panel.pin(0x266, std::numeric_limits<double>::quiet_NaN());
  platform::fsapi::ElementHeader* child = element();
  child->image_flags = 0x80000000u;
  draw();
  EXPECT_EQ(child->image_flags, 0u);
  EXPECT_TRUE(std::isinf(snapshot().fd_bank_error) && std::isnan(snapshot().pitch));
  // The fixed parts still show: the aircraft symbol's wings and square, filled black.
  int black_wings = 0, black_squares = 0;
  for (const DrawRecord& r : of_kind(DrawRecord::Kind::Polygon)) black_wings += r.filled && r.brush_argb == 0xFF000000u;
  for (const DrawRecord& r : of_kind(DrawRecord::Kind::Rectangle))
    black_squares += r.filled && r.brush_argb == 0xFF000000u && r.world[0] == Point{-2, -2};
  EXPECT_EQ(black_wings, 2);
  EXPECT_EQ(black_squares, 1);
}

}  // namespace
}  // namespace pellwick::displays::testing
