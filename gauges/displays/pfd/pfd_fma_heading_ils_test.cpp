// The PFD's mode annunciator, heading scale and ILS indications as the pilot sees them on the
// test panel: the words of the four columns by the FCU's modes, the FMC's phase and the
// aircraft, the heading labels and ticks, the selected heading and drift marks, the
// localizer and glideslope scales with the LS button, the marker letters, the ident and DME,
// and values no aircraft gives.
#include "gauges/displays/pfd/pfd_fma_heading_ils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "gauges/displays/pfd/efis_test_support.h"
#include "link/blocks.h"

namespace pellwick::displays::testing {
namespace {

constexpr double cx = 90.5, cy = 89.0;
constexpr draw::Argb kSkyBlue90 = 0xFF00ABE5u, kMagenta90 = 0xFFE500E5u, kOrange90 = 0xFFE59400u,
                     kCyan90 = 0xFF00E5E5u;

class PfdModes : public PfdTest {
 protected:
  PfdModes() {
    panel.pin(0x7B, 1);  // autothrust armed
    panel.pin(0x7C, 0);
    draw();  // the blocks' first contents
    // The vertical guidance's status step owns the phase words the tests set; with the
    // simulator's clock standing still the guidance does not run.
    panel.pin(0x05, 7);
    panel.advance(std::chrono::milliseconds(1300));
    EXPECT_TRUE(m().fmc_link.feed.SimFeedFrozen);
  }
  // The annunciator's word centred on x, on either row; none when nothing is there.
  std::optional<DrawRecord> word_at(double x) const {
    std::optional<DrawRecord> found;
    for (const DrawRecord& s : of_kind(DrawRecord::Kind::String)) {
      if (s.align != draw::Alignment::Centre || std::abs(s.world[0].x - x) > 1e-4) continue;
      if (s.world[0].y != 0 && s.world[0].y != 12) continue;
      EXPECT_FALSE(found) << "two words at " << x;
      found = s;
    }
    return found;
  }
  // Expects the word (null: none) on its row in that row's colour.
  void expect_word(double x, const char* text, int row, draw::Argb first_row = kGreen90) {
    const auto w = word_at(x);
    if (text == nullptr) {
      EXPECT_FALSE(w) << w->utf8;
      return;
    }
    ASSERT_TRUE(w) << text;
    EXPECT_EQ(w->utf8, text);
    EXPECT_EQ(w->world[0].y, row == 1 ? 0 : 12);
    EXPECT_EQ(w->brush_argb, row == 1 ? first_row : kSkyBlue90);
    EXPECT_EQ(w->font.points, 7);
  }
  void set_phase(bool climb, bool cruise, bool descent) {
    auto& change = m().fmc_blocks.as<fmlink::FM_Change>();
    change.climb_status = climb;
    change.cruise_status = cruise;
    change.descent_status = descent;
  }
  std::vector<DrawRecord> polygons(draw::Argb colour, std::size_t corners) const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Polygon))
      if (!r.filled && r.pen_argb == colour && r.world.size() == corners) out.push_back(r);
    return out;
  }
};

// ---- mode annunciator ----

TEST_F(PfdModes, TheAutopilotColumnAndTheSeparators) {
  for (const double x : {cx - 40, cx - 10, cx + 20, cx + 50}) {
    const auto separator = line(Point{x, 0}, Point{x, 32});
    ASSERT_TRUE(separator) << x;
    EXPECT_EQ(separator->pen_argb, kWhite90);
  }
  const struct {
    std::int32_t ap1, ap2;
    const char* word;
  } cases[] = {{0, 0, "1AP2"}, {0, -1, "AP1"}, {-1, 0, "AP2"}, {-1, -1, nullptr}, {1, 1, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ap1 << " " << c.ap2);
    m().state.aplt_AP1 = c.ap1;
    m().state.aplt_AP2 = c.ap2;
    redraw();
    expect_word(cx + 70, c.word, 1, kWhite90);
  }
}

// The localizer and glide slope received on NAV1 (signal, the localizer flag, the glide slope
// flag), or the receiver dead with its needles at rest.
void pin_beam(pellwick::testing::Panel& panel, bool received) {
  panel.pin(0x31, received ? 1 : 0);
  panel.pin(0x2E, received ? 0x80 : 8);
  panel.pin(0x2C, received ? 1 : 0);
}

TEST_F(PfdModes, TheLateralColumn) {
  const struct {
    std::int32_t mode;
    double deviation;
    const char* word;
    int row;
    bool received = true;
  } cases[] = {
      {0, 0, "HDG", 1},   {1, 0, "RWY", 1},     {2, 41, "LOC*", 2}, {4, 41, "LOC*", 2}, {4, 40, "LOC", 1},
      {4, 0, "LOC", 1},   {4, -127, "LOC*", 2}, {2, -60, "LOC*", 2}, {2, -40, "LOC", 1}, {3, 0, "NAV", 1},   {5, 0, nullptr, 0},
      // No beam received: the needle at rest is no capture, the mode stays armed.
      {4, 0, "LOC*", 2, false}, {2, 0, "LOC*", 2, false}, {0, 0, "HDG", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << " " << c.deviation << (c.received ? "" : " no beam"));
    pin_beam(panel, c.received);
    panel.pin(0x28, c.deviation);
    draw();
    m().state.aplt_HMode = c.mode;
    redraw();
    expect_word(cx + 35, c.word, c.row);
  }
}

TEST_F(PfdModes, TheVerticalColumn) {
  struct Case {
    std::int32_t mode;
    double altitude;
    bool climb, descent;
    double glideslope;
    double vs_fpm;
    const char* word;
    int row;
    bool received = true;
  };
  // The words follow the motion: ALT* while closing on the selected altitude, V/S or ALT level
  // away from it.
  const Case cases[] = {
      {0, 3000, false, false, 0, 1500, "V/S", 1},  {0, 9600, false, false, 0, 1500, "ALT*", 2},
      {0, 9600, false, false, 0, 0, "V/S", 1},     {0, 9600, false, false, 0, -1500, "V/S", 1},
      {0, 9990, false, false, 0, 0, "ALT", 1},     {0, 9500, false, false, 0, 1500, "ALT*", 2},
      {0, 10025, false, false, 0, 0, "ALT", 1},    {1, 3000, true, false, 0, 1500, "CLB", 1},
      {1, 9990, false, true, 0, 0, "DES", 1},      {1, 3000, false, false, 0, 0, "ALT", 1},
      {1, 9600, false, false, 0, 1500, "ALT*", 2}, {1, 9990, false, false, 0, 0, "ALT", 1},
      {2, 3000, false, false, 41, 0, "GS*", 2},    {2, 3000, false, false, -60, 0, "GS*", 2},
      {2, 3000, false, false, -40, 0, "GS", 1},    {2, 3000, false, false, 12, 0, "GS", 1},
      {3, 3000, false, false, 0, 0, nullptr, 0},
      // No glide slope received: the needle at rest is no capture.
      {2, 3000, false, false, 0, 0, "GS*", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " at " << c.altitude << (c.climb ? " CLB" : "")
                                      << (c.descent ? " DES" : ""));
    pin_beam(panel, c.received);
    panel.pin(0x4A, c.altitude);
    panel.pin(0x29, c.glideslope);
    panel.pin(0x41, c.vs_fpm / 0.7689468503937007);
    set_phase(c.climb, false, c.descent);
    draw();
    m().state.aplt_VMode = c.mode;
    m().state.aplt_AltSel = 10000;
    redraw();
    expect_word(cx + 5, c.word, c.row);
  }
  // A capture that runs a few feet past its level while still climbing stays ALT* until level.
  const struct {
    double altitude, vs_fpm;
    const char* word;
    int row;
  } settling[] = {{10001, 600, "ALT*", 2}, {10020, 310, "ALT*", 2}, {10020, 100, "ALT", 1}, {10400, 600, "V/S", 1}};
  for (const auto& c : settling) {
    SCOPED_TRACE(::testing::Message() << "V/S at " << c.altitude << " ft, " << c.vs_fpm << " ft/min");
    panel.pin(0x4A, c.altitude);
    panel.pin(0x41, c.vs_fpm / 0.7689468503937007);
    set_phase(false, false, false);
    draw();
    m().state.aplt_VMode = 0;
    m().state.aplt_AltSel = 10000;
    redraw();
    expect_word(cx + 5, c.word, c.row);
  }
}

TEST_F(PfdModes, TheThrustColumn) {
  struct Case {
    bool toga, armed;
    std::int32_t speed_mode;
    bool mach_mode;
    bool climb, cruise, descent;
    float n1;
    double altitude;
    const char* word;
    double x;
  };
  const double left = cx - 25;
  const Case cases[] = {
      {true, true, 1, false, true, false, false, 80, 3000, "TOGA", 5},
      {false, false, 1, false, true, false, false, 80, 3000, "----", 5},
      {false, true, 0, true, false, false, false, 80, 3000, "MACH", left},
      {false, true, 0, false, false, false, false, 80, 3000, "SPD", left},
      {false, true, 1, false, true, false, true, 80, 3000, "CLB", left},  // the climb first
      {false, true, 1, false, false, false, true, 30, 27000, "IDLE", left},
      {false, true, 1, false, false, false, true, 31, 27000, "MACH", left},
      {false, true, 1, false, false, false, true, 31, 25000, "SPD", left},
      {false, true, 1, false, false, true, false, 30.9f, 25000, "IDLE", left},  // N1 30 once truncated
      {false, true, 1, true, false, true, false, 85, 25000, "MACH", left},
      {false, true, 1, false, false, true, false, 85, 26000, "MACH", left},
      // Level without the FMC's phase (at a constraint, a capture): the speed held.
      {false, true, 1, false, false, false, false, 85, 25000, "SPD", left},
      {false, true, 2, false, true, false, false, 85, 25000, nullptr, left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.word != nullptr ? c.word : "none") << " mode " << c.speed_mode << " N1 "
                                      << c.n1 << " at " << c.altitude);
    panel.pin(0x7C, c.toga ? 1 : 0);
    panel.pin(0x7B, c.armed ? 1 : 0);
    panel.pin(0x4A, c.altitude);
    set_phase(c.climb, c.cruise, c.descent);
    m().fmc_blocks.as<fmlink::FM_Panel>().n1_1 = c.n1;
    draw();
    m().state.aplt_SMode = c.speed_mode;
    m().state.aplt_MachMode = c.mach_mode;
    redraw();
    if (c.x != 5) {
      expect_word(c.x, c.word, 1);
      continue;
    }
    // "TOGA" and "----" left of the first separator, whole on the picture; no speed word beside.
    const auto words = strings(c.word);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].align, draw::Alignment::Centre);
    EXPECT_EQ(words[0].world[0].y, 0);
    EXPECT_EQ(words[0].brush_argb, kGreen90);
    EXPECT_GE(words[0].world[0].x, 5);
    EXPECT_GE(words[0].box.left, 0) << "the first character on the picture";
    const auto separator = line(Point{cx - 40, 0}, Point{cx - 40, 32});
    ASSERT_TRUE(separator);
    EXPECT_LT(words[0].box.right(), separator->points[0].x) << "left of the first separator";
    expect_word(left, nullptr, 0);
  }
}

// ---- heading scale ----

TEST_F(PfdModes, HeadingLabelsEveryTenDegreesTheLargeFontEveryThirty) {
  panel.pin(0x51, 358.6);
  draw();
  // The scale is drawn about the centre; x = (i - 358.6) x 1.88 - 3 (the 32-bit constant).
  auto x_of = [](int i) { return (static_cast<float>(i) - 358.6f) * 1.88f - 3.0f; };
  EXPECT_NEAR(x_of(360), -0.368, 1e-4);
  const struct {
    int degrees;
    const char* label;
    int points;
  } labels[] = {{330, "33", 9}, {340, "34", 8}, {350, "35", 8}, {360, " 0", 9},
                {370, " 1", 8}, {380, " 2", 8}, {390, " 3", 9}};
  int drawn = 0;
  for (const DrawRecord& s : of_kind(DrawRecord::Kind::String)) {
    if (s.world[0].y != 66) continue;
    ++drawn;
    EXPECT_TRUE(s.clip) << s.utf8 << ": drawn in the scale's box";
    EXPECT_EQ(s.align, draw::Alignment::Centre);
    EXPECT_EQ(s.brush_argb, kWhite90);
  }
  EXPECT_EQ(drawn, 7);
  for (const auto& l : labels) {
    SCOPED_TRACE(l.label);
    std::optional<DrawRecord> found;
    for (const DrawRecord& s : strings(l.label))
      if (s.world[0].y == 66) found = s;
    ASSERT_TRUE(found);
    EXPECT_NEAR(found->world[0].x, x_of(l.degrees), 1e-4);
    EXPECT_EQ(found->font.points, l.points);
    const auto tick = line(Point{x_of(l.degrees), 58}, Point{x_of(l.degrees), 65});
    ASSERT_TRUE(tick);
    EXPECT_TRUE(tick->clip);
  }
  EXPECT_TRUE(line(Point{x_of(355), 58}, Point{x_of(355), 63})) << "a short tick between labels";
  // The clip is the box: nothing of the scale shows beyond cx - 50 and cx + 44.
  const auto zero = strings(" 0");
  ASSERT_FALSE(zero.empty());
  const draw::Rect clip = *zero[0].clip;
  EXPECT_NEAR(clip.left, (cx - 50) * 0.99, 1.0);
  EXPECT_NEAR(clip.right(), (cx + 44) * 0.99, 1.0);
  // The box, its three white sides and the yellow index.
  EXPECT_TRUE(line(Point{cx - 50, cy + 59}, Point{cx + 44, cy + 59}));
  EXPECT_TRUE(line(Point{cx - 50, cy + 59}, Point{cx - 50, cy + 79}));
  EXPECT_TRUE(line(Point{cx + 44, cy + 59}, Point{cx + 44, cy + 79}));
  const auto index = line(Point{cx - 3, cy + 60}, Point{cx - 3, cy + 68});
  ASSERT_TRUE(index);
  EXPECT_EQ(index->pen_argb, kYellow90);
}

TEST_F(PfdModes, TheSelectedHeadingMarkWithin25Degrees) {
  const struct {
    double heading;
    std::int32_t selected;
    std::optional<double> x;  // the triangle's tip is at x + 1 ... its left corner at x - 5
  } cases[] = {
      {355, 5, cx + 15.8},     // -350 brought to 10
      {10, 350, cx - 41.6},    // 340 brought to -20, one unit further left
      {0, 24, cx + 24 * 1.88 - 3},
      {0, 25, std::nullopt},
      {0, 335, std::nullopt},  // -25
      {180, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.heading << " / " << c.selected);
    panel.pin(0x51, c.heading);
    draw();
    m().state.aplt_HdgBug = c.selected;
    redraw();
    const auto marks = polygons(kCyan90, 3);
    if (!c.x) {
      EXPECT_TRUE(marks.empty());
      continue;
    }
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0].world[0].x, *c.x - 5, 1e-4);
    EXPECT_NEAR(marks[0].world[1].x, *c.x - 1, 1e-4);
    EXPECT_EQ(marks[0].world[1].y, cy + 58);
  }
}

TEST_F(PfdModes, TheDriftDiamondShowsOnlyWithADriftToShow) {
  // A true airspeed of 200 kt at 15 degrees C: Mach 200 / (39 x sqrt(288.15)).
  const double mach200 = 200.0 / (39.0 * std::sqrt(288.15));
  const struct {
    double wind_direction, wind_kt, true_heading, mach;
    std::optional<double> drift;  // degrees
  } cases[] = {
      {270, 20, 360, mach200, -6.0},
      {90, 20, 360, mach200, 6.0},
      {0, 0, 360, mach200, std::nullopt},       // no wind
      {360, 20, 360, mach200, std::nullopt},    // straight ahead: a drift of exactly 0
      {270, 20, 360, 0, std::nullopt},          // no true airspeed to work it out from
      {270, 200, 360, mach200 / 10, std::nullopt},  // 60 degrees: off the scale
  };
  panel.pin(0x155, 15);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.wind_direction << "/" << c.wind_kt << " heading " << c.true_heading);
    panel.pin(0x158, c.wind_direction);
    panel.pin(0x157, c.wind_kt / 1.944);
    panel.pin(0x56, c.true_heading);
    panel.pin(0x40, c.mach * 20480);
    draw();
    const auto diamonds = polygons(kGreen90, 4);
    std::vector<DrawRecord> drift;
    for (const DrawRecord& d : diamonds)
      if (d.world[0].y == cy + 54) drift.push_back(d);
    if (!c.drift) {
      EXPECT_TRUE(drift.empty());
      continue;
    }
    ASSERT_EQ(drift.size(), 1u);
    EXPECT_NEAR(drift[0].world[0].x, cx + *c.drift * 1.88 - 3, 1e-3);
    EXPECT_NEAR(drift[0].world[1].x, cx + *c.drift * 1.88 - 5, 1e-3);
  }
}

// ---- ILS ----

TEST_F(PfdModes, TheLsButtonShowsTheScalesButNeverHidesTheDme) {
  panel.pin(0x1F, 12.34);
  panel.pin(0x2E, 0x80);  // localizer
  panel.pin(0x2C, 1);     // glideslope
  panel.pin(0x28, 127);
  panel.pin(0x29, -127);
  draw();
  for (const bool ls : {false, true}) {
    SCOPED_TRACE(ls);
    m().state.dctl_ILS = ls ? 1 : 0;
    redraw();
    std::vector<DrawRecord> dots;
    for (const DrawRecord& e : of_kind(DrawRecord::Kind::Ellipse))
      if (!e.filled && e.pen_argb == kWhite90) dots.push_back(e);
    const auto magenta = polygons(kMagenta90, 4);
    const auto dme = strings("12.3");
    ASSERT_EQ(dme.size(), 1u);
    EXPECT_EQ(dme[0].world[0], (Point{5, cy + 69}));
    EXPECT_EQ(dme[0].brush_argb, kWhite90);
    if (!ls) {
      EXPECT_TRUE(dots.empty());
      EXPECT_TRUE(magenta.empty());
      EXPECT_FALSE(line(Point{cx + 40, cy}, Point{cx + 49, cy}));
      continue;
    }
    EXPECT_EQ(dots.size(), 8u);
    ASSERT_EQ(magenta.size(), 2u);
    // 127 x 0.31496063 is 40 units right; -127 x 0.33333334 is 42.33 up.
    EXPECT_NEAR(magenta[0].world[0].x, cx + 40, 1e-4);
    EXPECT_EQ(magenta[0].world[0].y, cy + 51);
    EXPECT_EQ(magenta[0].width, 2);
    EXPECT_NEAR(magenta[1].world[0].y, cy - 42.3333342, 1e-4);
    EXPECT_EQ(magenta[1].world[0].x, cx + 43);
    EXPECT_EQ(magenta[1].width, 2);
    const auto loc_mark = line(Point{cx - 3, cy + 50}, Point{cx - 3, cy + 68});
    const auto gs_mark = line(Point{cx + 40, cy}, Point{cx + 49, cy});
    ASSERT_TRUE(loc_mark && gs_mark);
    EXPECT_EQ(loc_mark->pen_argb, kYellow90);
    EXPECT_EQ(gs_mark->pen_argb, kYellow90);
  }
  // Without the signals' flags the scales stay, the diamonds go.
  panel.pin(0x2E, 0);
  panel.pin(0x2C, 0);
  draw();
  EXPECT_TRUE(polygons(kMagenta90, 4).empty());
  EXPECT_TRUE(line(Point{cx + 40, cy}, Point{cx + 49, cy}));
}

TEST_F(PfdModes, MarkerLettersAndTheDmeShownFromAboveZero) {
  const struct {
    double marker;
    const char* letter;
    draw::Argb colour;
  } cases[] = {{1, "O", kSkyBlue90}, {2, "M", kOrange90}, {3, "I", kWhite90}, {0, nullptr, 0}, {4, nullptr, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marker);
    panel.pin(0x162, c.marker);
    draw();
    std::vector<DrawRecord> at;
    for (const DrawRecord& s : of_kind(DrawRecord::Kind::String))
      if (s.world[0] == Point{cx + 30, cy + 38}) at.push_back(s);
    if (c.letter == nullptr) {
      EXPECT_TRUE(at.empty());
      continue;
    }
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0].utf8, c.letter);
    EXPECT_EQ(at[0].brush_argb, c.colour);
    EXPECT_EQ(at[0].align, draw::Alignment::Near);
  }
  for (const double dme : {0.0, -1.0}) {
    panel.pin(0x1F, dme);
    draw();
    for (const DrawRecord& s : of_kind(DrawRecord::Kind::String)) EXPECT_NE(s.world[0], (Point{5, cy + 69})) << dme;
  }
}

TEST(PfdIlsIdent, AtMost19CharactersAndNoneForNoText) {
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
  EXPECT_EQ(pfd_ils_ident(thirty.c_str()), "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(pfd_ils_ident("ISEA"), "ISEA");
  EXPECT_EQ(pfd_ils_ident(""), "");
  EXPECT_EQ(pfd_ils_ident(nullptr), "");
  EXPECT_EQ(pfd_ils_ident("I\xC9X"), "I\xC3\x89X") << "a Windows-1252 letter";
}

TEST_F(PfdModes, HeadingsDeviationsAndWindsNoAircraftGivesStillMakeAFrame) {
  m().state.dctl_ILS = 1;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double v : {nan, 1e300, -1e300}) {
    SCOPED_TRACE(v);
    for (const std::int32_t id : {0x51, 0x56, 0x157, 0x158, 0x28, 0x29, 0x1F, 0x162, 0x40, 0x155, 0x4A}) panel.pin(id, v);
    panel.pin(0x2E, 0x80);
    panel.pin(0x2C, 1);
    draw();
    EXPECT_TRUE(line(Point{cx - 3, cy + 60}, Point{cx - 3, cy + 68})) << "the heading index";
    EXPECT_TRUE(line(Point{cx - 40, 0}, Point{cx - 40, 32})) << "the annunciator";
  }
}

}  // namespace
}  // namespace pellwick::displays::testing
