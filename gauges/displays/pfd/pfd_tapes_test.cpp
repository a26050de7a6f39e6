// The PFD's speed and altitude tapes as the pilot sees them on the test panel: the speed scale
// at rest and moving, the barber pole against the Mach and flap limits, the speed target by
// mode, the low-speed bands, the V1 marks and the Mach number; the altitude scale, readout and
// drum, the ground bar, the selected altitude, the vertical speed's colours, needle and
// digits, the baro reference; and values no aircraft gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gauges/displays/pfd/efis_test_support.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/dctl.h"
#include "link/blocks.h"

namespace pellwick::displays::testing {
namespace {

constexpr double cx = 90.5, cy = 89.0;
constexpr draw::Argb kSkyBlue90 = 0xFF00ABE5u, kMagenta90 = 0xFFE500E5u, kOrange90 = 0xFFE59400u,
                     kCyan90 = 0xFF00E5E5u, kBlack = 0xFF000000u;

// The vertical speed variable (1/256 m/s) that reads `fpm` feet per minute once truncated.
double vs_variable(double fpm) {
  const double nudge = fpm > 0 ? 0.5 : fpm < 0 ? -0.5 : 0;
  return (fpm + nudge) / 0.7689468503937007;
}

// Calibrated airspeed of a Mach number at a pressure altitude, worked out afresh from the
// standard atmosphere's formula.
double cas_of_mach(double altitude, double mach) {
  const double delta = std::pow(1.0 - 6.8752771511751205e-06 * altitude, 5.2563);
  const double impact = std::pow(1.0 + 0.2 * mach * mach, 3.5) - 1.0;
  const double q = impact * delta + 1.0;
  return 661.5 * std::sqrt(5.0 * (std::pow(q, 2.0 / 7.0) - 1.0));
}

class PfdTapes : public PfdTest {
 protected:
  PfdTapes() {
    // No low-speed bands unless a test asks for them.
    panel.pin(0x15D, 30000);
    panel.pin(0x4A, 3000);
  }
  // The speed tape's height of a speed with the scale at `i`.
  static double speed_y(double s, double i) { return cy - (s - i); }
  // The speeds of the red blocks of the barber pole with the scale at `i`.
  std::set<int> barber_blocks(int i) const {
    std::set<int> out;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Rectangle))
      if (r.filled && r.brush_argb == kRed90 && r.world[0].x == 24)
        out.insert(static_cast<int>(std::lround(i + cy - (r.world[0].y + 3))));
    return out;
  }
  std::optional<DrawRecord> only_string(const std::string& text) const {
    const auto found = strings(text);
    if (found.size() != 1) return std::nullopt;
    return found[0];
  }
  // A filled rectangle of this brush with its top-left corner here.
  std::optional<DrawRecord> fill_at(draw::Argb brush, Point corner) const {
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Rectangle))
      if (r.filled && r.brush_argb == brush && near(r.world[0], corner)) return r;
    return std::nullopt;
  }
  // The speed target's polylines (on the tape's right edge).
  std::vector<DrawRecord> target_symbols() const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Lines))
      if (r.world[0].x == 26) out.push_back(r);
    return out;
  }
  fmlink::FM_Performance& performance() { return m().fmc_blocks.as<fmlink::FM_Performance>(); }
};

// ---- speed tape ----

TEST_F(PfdTapes, AtRestThirtyKnotsSitOnTheReferenceLineWithTheEdgeEndingThere) {
  panel.pin(0x3D, 0);
  draw();
  const auto thirty = line(Point{21, cy}, Point{25, cy});
  ASSERT_TRUE(thirty);
  EXPECT_EQ(thirty->pen_argb, kWhite90);
  for (const DrawRecord& r : lines(kWhite90)) {
    EXPECT_FALSE(r.world[0].x == 21 && r.world[1].x == 25 && r.world[0].y > cy) << "a tick below 30 kt at " << r.world[0].y;
    if (r.world[0].x == 25 && r.world[1].x == 25) {
      EXPECT_LE(std::max(r.world[0].y, r.world[1].y), cy) << "right edge";
    }
  }
  EXPECT_TRUE(line(Point{25, cy - 42}, Point{25, cy})) << "the right edge down to the 30 kt mark";
  EXPECT_FALSE(line(Point{0, cy + 42}, Point{28, cy + 42})) << "no bottom edge";
  EXPECT_TRUE(line(Point{0, cy - 42}, Point{28, cy - 42})) << "the top edge";
  EXPECT_TRUE(strings("020").empty());
  const auto forty = only_string("040");
  ASSERT_TRUE(forty);
  EXPECT_EQ(forty->world[0], (Point{1, cy - 10 - 5}));
  EXPECT_EQ(forty->brush_argb, kWhite90);
  EXPECT_EQ(forty->font.points, 7);
  const auto reference = line(Point{0, cy}, Point{28, cy});
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->pen_argb, kYellow90);

  // Moving, the tape has both edges whole.
  panel.pin(0x3D, 150);
  draw();
  EXPECT_TRUE(line(Point{0, cy + 42}, Point{28, cy + 42}));
  EXPECT_TRUE(line(Point{25, cy - 42}, Point{25, cy + 42}));
  EXPECT_FALSE(line(Point{25, cy - 42}, Point{25, cy})) << "no label-long edges above 72 kt";
  const auto one_sixty = only_string("160");
  ASSERT_TRUE(one_sixty);
  EXPECT_EQ(one_sixty->world[0], (Point{1, speed_y(160, 150) - 5}));
}

TEST_F(PfdTapes, TheBarberPoleStartsAtTheLowestOfTheLimits) {
  // Mach 0.82 at 35 000 ft by the formula: 279.49 kt.
  ASSERT_EQ(static_cast<int>(cas_of_mach(35000, 0.82)), 279);
  struct Case {
    double altitude, flaps, maximum;  // ft, flap position, kt
    int limit;
  };
  const Case cases[] = {
      {35000, 0, 350, 279},   {3000, 0, 350, 350},     {3000, 0, 260, 260},
      {3000, 1228, 350, 230}, {3000, 6146, 350, 215},  {3000, 10240, 350, 200},
      {3000, 12286, 350, 185}, {3000, 16384, 350, 177}, {3000, 10243, 350, 350},
      {3000, 1225, 350, 350}, {3000, 16382, 170, 170},  // a flap row only lowers the limit
  };
  const int i = 250;
  panel.pin(0x3D, i);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.altitude << " ft, flaps " << c.flaps << ", " << c.maximum << " kt");
    panel.pin(0x4A, c.altitude);
    panel.pin(0x149, c.flaps);
    panel.pin(0x3F, c.maximum * 128);
    draw();
    std::set<int> want;
    for (int s = i - 50; s <= i + 50; ++s)
      if (s == c.limit || (s > c.limit && s % 6 == 0)) want.insert(s);
    EXPECT_EQ(barber_blocks(i), want);
  }
  // By hand for the 200 kt limit: 200, then every multiple of 6 from 204 up to 300.
  panel.pin(0x4A, 3000);
  panel.pin(0x149, 10240);
  panel.pin(0x3F, 350 * 128);
  draw();
  const std::set<int> blocks = barber_blocks(i);
  ASSERT_EQ(blocks.size(), 18u);
  EXPECT_EQ(*blocks.begin(), 200);
  EXPECT_EQ(*std::next(blocks.begin()), 204);
  EXPECT_EQ(*std::next(blocks.begin(), 2), 210);
  EXPECT_EQ(*std::next(blocks.begin(), 3), 216);
  EXPECT_EQ(*blocks.rbegin(), 300);
  const auto first = fill_at(kRed90, Point{24, speed_y(200, i) - 3});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->world[2], (Point{28, speed_y(200, i)}));

  // Above 140 000 ft the conversion gives 0: the pole covers the whole scale.
  panel.pin(0x4A, 150000);
  panel.pin(0x149, 0);
  draw();
  EXPECT_EQ(barber_blocks(i).size(), 17u);
  EXPECT_TRUE(line(Point{0, cy}, Point{28, cy})) << "the reference line still drawn";
}

TEST_F(PfdTapes, TheTargetFollowsTheSpeedModeAndItsAltitude) {
  struct Case {
    double altitude;
    std::int32_t mode;  // aplt_SMode
    bool mach_mode;
    int target, height;  // kt; 0 for no symbol
  };
  // 0.78 at 26 000 ft is 321.8 kt by hand.
  const Case cases[] = {
      {26000, 1, false, 321, 321}, {25999, 1, false, 300, 300}, {26000, 1, true, 321, 321},
      {26000, 0, true, 321, 321},  {26000, 0, false, 290, 280},
  };
  panel.pin(0x3D, 310);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.altitude << " ft, mode " << c.mode << (c.mach_mode ? " Mach" : ""));
    panel.pin(0x4A, c.altitude);
    draw();
    performance().spd_var = 300;
    performance().mach_var = 0.78f;
    m().state.aplt_SMode = c.mode;
    m().state.aplt_MachMode = c.mach_mode;
    m().state.aplt_Mach = 0.78;
    m().state.aplt_Speed = 290;
    m().state.aplt_SpeedSel = 280;
    redraw();
    const auto symbols = target_symbols();
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].pen_argb, kMagenta90);
    const double y = speed_y(c.height, 310);
    EXPECT_EQ(symbols[0].world, (std::vector<Point>{{26, y - 1}, {30, y - 4}, {30, y + 4}, {26, y + 1}}));
  }
  // The symbol stands for the target only while the target is on the scale: within 50 kt of
  // the speed, and in the clip, 42 kt either way of the reference line.
  panel.pin(0x4A, 3000);
  draw();
  m().state.aplt_SMode = 0;
  m().state.aplt_MachMode = false;
  for (const int off : {-51, 51, 47, -47, 42, 45}) {
    SCOPED_TRACE(off);
    m().state.aplt_Speed = m().state.aplt_SpeedSel = 310 + off;
    redraw();
    const auto symbols = target_symbols();
    if (std::abs(off) > 50) {
      EXPECT_TRUE(symbols.empty());
      continue;
    }
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_TRUE(symbols[0].clip) << "drawn in the tape's clip";
    double top = 1e9, bottom = -1e9;
    for (const Point& q : symbols[0].world) top = std::min(top, q.y), bottom = std::max(bottom, q.y);
    const bool inside = bottom >= cy - 42 && top <= cy + 42;
    EXPECT_EQ(inside, std::abs(off) < 47) << "the symbol reaches 4 units either side of its height";
  }
}

// Standing still in managed speed, the FMC giving no speed or Mach number: no magenta mark at
// 0 kt, which lies on the scale below 50 kt; a target given brings it back.
TEST_F(PfdTapes, ManagedSpeedWithoutATargetShowsNoSymbol) {
  panel.pin(0x3D, 0);
  struct Case {
    double altitude;
    std::int32_t spd_var;
    float mach_var;
    bool symbol;
  };
  const Case cases[] = {{0, 0, 0.78f, false}, {0, 40, 0, true}, {30000, 300, 0, false}, {30000, 0, 0.2f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.altitude << " ft, " << c.spd_var << " kt, M" << c.mach_var);
    panel.pin(0x4A, c.altitude);
    draw();
    m().state.aplt_SMode = 1;
    performance().spd_var = c.spd_var;
    performance().mach_var = c.mach_var;
    redraw();
    EXPECT_EQ(target_symbols().size(), c.symbol ? 1u : 0u);
  }
}

TEST_F(PfdTapes, LowSpeedBandsHangBelowTheSpeedByTheLowSpeedValue) {
  struct Case {
    double value;
    int k;  // -1: no bands
  };
  const Case cases[] = {{27000, 0}, {27000 - 205, 1}, {27000 - 2050, 10}, {27001, -1}, {16384, 51}};
  const int i = 200;
  panel.pin(0x3D, i);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    panel.pin(0x15D, c.value);
    draw();
    const auto orange = lines(kOrange90);
    const bool red_strip = fill_at(kRed90, Point{26, speed_y(i + c.k - 42, i)}).has_value();
    if (c.k < 0) {
      EXPECT_TRUE(orange.empty());
      int strips = 0;
      for (const DrawRecord& r : of_kind(DrawRecord::Kind::Rectangle)) strips += r.filled && r.world[0].x == 26;
      EXPECT_EQ(strips, 0);
      continue;
    }
    const double y1 = speed_y(i + c.k - 22, i), y2 = speed_y(i + c.k - 32, i), y3 = speed_y(i + c.k - 42, i);
    EXPECT_TRUE(line(Point{26, y1}, Point{27, y1})) << "the first band's tick";
    EXPECT_TRUE(line(Point{27, y1}, Point{27, cy + 46}));
    EXPECT_TRUE(line(Point{26, y2}, Point{28, y2})) << "the second band's top";
    EXPECT_TRUE(line(Point{28, y2}, Point{28, cy + 46}));
    // The hatching, every 2 units from just below the second band's top.
    int hatches = 0;
    for (const DrawRecord& r : orange)
      if (r.world[0].x == 26 && r.world[1].x == 28 && r.world[0].y == r.world[1].y && r.world[0].y != y2) {
        ++hatches;
        EXPECT_GT(r.world[0].y, y2);
        EXPECT_LT(r.world[0].y, cy + 46);
      }
    EXPECT_EQ(hatches, (46 - (1 - (c.k - 32)) + 1) / 2);
    ASSERT_TRUE(red_strip);
    const auto strip = fill_at(kRed90, Point{26, y3});
    EXPECT_EQ(strip->world[2], (Point{29, cy + 46}));
  }
}

TEST_F(PfdTapes, V1ShowsTwiceOnTheGroundAndOnceInTheAir) {
  panel.pin(0x3D, 130);
  draw();  // the blocks' first contents
  for (const bool ground : {true, false}) {
    for (const std::int32_t v1 : {140, 0}) {
      SCOPED_TRACE(::testing::Message() << (ground ? "ground" : "air") << ", V1 " << v1);
      panel.pin(0x3C, ground ? 1 : 0);
      m().fmc_blocks.as<fmlink::FM_Panel>().v1 = v1;
      draw();
      ASSERT_EQ(m().fmc_pfd_v1, v1) << "the frame's copy";
      const auto ones = strings("1");
      std::vector<DrawRecord> on_tape;
      for (const DrawRecord& s : ones)
        if (s.world[0].x >= 25) on_tape.push_back(s);
      if (v1 == 0) {
        EXPECT_TRUE(on_tape.empty());
        continue;
      }
      const double y = speed_y(140, 130);
      ASSERT_EQ(on_tape.size(), ground ? 2u : 1u);
      const DrawRecord& green = on_tape.back();
      EXPECT_EQ(green.world[0], (Point{25, y - 5}));
      EXPECT_EQ(green.brush_argb, kGreen90);
      if (ground) {
        EXPECT_EQ(on_tape[0].world[0], (Point{28, y - 3}));
        EXPECT_EQ(on_tape[0].brush_argb, kSkyBlue90);
      }
    }
  }
}

TEST_F(PfdTapes, TheMachNumberShowsAbove005) {
  const struct {
    double mach;
    const char* shown;  // null for none
  } cases[] = {{0.06, "0.06"}, {0.05, nullptr}, {0.82, "0.82"}, {0.0, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mach);
    panel.pin(0x40, c.mach * 20480);
    draw();
    int shown = 0;
    for (const DrawRecord& s : of_kind(DrawRecord::Kind::String)) {
      if (s.world[0] != Point{0, cy + 48}) continue;
      ++shown;
      EXPECT_EQ(s.utf8, std::string(c.shown != nullptr ? c.shown : ""));
      EXPECT_EQ(s.brush_argb, kGreen90);
    }
    EXPECT_EQ(shown, c.shown != nullptr ? 1 : 0);
  }
}

// ---- altitude tape ----

TEST_F(PfdTapes, TheAltitudeReadoutScaleAndDrum) {
  struct Case {
    double altitude;
    const char* readout;
    double scroll;  // rp
    std::vector<std::pair<const char*, double>> drum;  // figure and its top
  };
  const Case cases[] = {
      {12345, "123", 3, {{"40", cy - 3}, {"80", cy - 19}, {"60", cy - 11}, {"20", cy + 5}, {"00", cy + 13}}},
      {12394, "124", 7, {{"80", cy + 1}, {"20", cy - 15}, {"00", cy - 7}, {"60", cy + 9}, {"40", cy + 17}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.altitude);
    panel.pin(0x4A, c.altitude);
    draw();
    const auto readout = only_string(c.readout);
    ASSERT_TRUE(readout);
    EXPECT_EQ(readout->world[0], (Point{cx + 49, cy - 6}));
    EXPECT_EQ(readout->font.points, 8);
    EXPECT_EQ(readout->brush_argb, kGreen90);
    // Fourteen ticks, 8 units apart, the lowest at cy + 49 + rp.
    for (int n = 0; n <= 13; ++n) {
      const double y = cy + 49 + c.scroll - 8 * n;
      EXPECT_TRUE(line(Point{cx + 49, y}, Point{cx + 51, y})) << "tick " << n;
    }
    const auto label120 = only_string("120"), label125 = only_string("125");
    ASSERT_TRUE(label120 && label125);
    EXPECT_EQ(label120->world[0], (Point{cx + 50, cy + 49 + c.scroll - 8 * 4 + 4}));
    EXPECT_EQ(label125->world[0], (Point{cx + 50, cy + 49 + c.scroll - 8 * 9 + 4}));
    EXPECT_TRUE(strings("116").empty() && strings("119").empty()) << "labels only every 500 ft";
    for (const auto& [figure, top] : c.drum) {
      bool found = false;
      for (const DrawRecord& s : strings(figure))
        if (near(s.world[0], Point{cx + 67.5, top})) found = s.font.points == 7 && s.brush_argb == kGreen90;
      EXPECT_TRUE(found) << figure << " at " << top - cy;
    }
  }
  // Low down the ticks of altitudes below 0 are left out: at 300 ft the scale starts at 0.
  panel.pin(0x4A, 300);
  draw();
  int ticks = 0;
  for (const DrawRecord& r : lines(kWhite90)) ticks += r.world[0].x == cx + 49 && r.world[1].x == cx + 51;
  EXPECT_EQ(ticks, 10);
  EXPECT_TRUE(only_string("000"));
}

TEST_F(PfdTapes, TheGroundBarRisesBelow500FtAndTheSelectedAltitudeShowsWithin700) {
  const struct {
    double radio;  // ft
    bool bar;
  } bars[] = {
      {0, true}, {250, true}, {474, true},  // 0.08 units high
      {490, false},                          // it has risen out of the tape
      {500, false}, {3000, false},
  };
  for (const auto& c : bars) {
    SCOPED_TRACE(c.radio);
    panel.pin(0x266, (c.radio + 0.01) / kFeetPerMetre);
    draw();
    const double top = cy + 8 + c.radio * 0.08;
    const auto bar = fill_at(kRed90, Point{cx + 66, top});
    EXPECT_EQ(bar.has_value(), c.bar);
    if (bar) {
      EXPECT_TRUE(near(bar->world[2], Point{cx + 68, cy + 46}));
    }
  }

  panel.pin(0x4A, 10000);
  draw();
  for (const int off : {699, -699, 700, -700, 0}) {
    SCOPED_TRACE(off);
    m().state.aplt_AltSel = 10000 + off;
    redraw();
    std::vector<DrawRecord> cyan;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Lines))
      if (r.pen_argb == kCyan90) cyan.push_back(r);
    if (std::abs(off) >= 700) {
      EXPECT_TRUE(cyan.empty());
      continue;
    }
    ASSERT_EQ(cyan.size(), 1u);
    const double ys = cy - off * 0.08;
    EXPECT_TRUE(near(cyan[0].world[4], Point{cx + 51, ys}, 1e-6)) << "the symbol's point";
    ASSERT_TRUE(cyan[0].clip);
  }
}

// A target off its tape shows as its figure at the end of the tape it lies beyond: the selected
// altitude beyond 700 ft in cyan, the speed target beyond the tape's half in magenta; on the
// tape (or without a selection) no figure.
TEST_F(PfdTapes, TargetsOffTheTapesShowAsFiguresAtTheirEnds) {
  panel.pin(0x4A, 10000);
  panel.pin(0x3D, 250);
  draw();
  const auto figure = [&](const std::string& text) -> std::optional<DrawRecord> { return only_string(text); };
  const struct {
    double selected;
    const char* text;
    bool above;
  } altitudes[] = {{15000, "15000", true}, {3000, "3000", false}, {10700, "10700", true}};
  for (const auto& c : altitudes) {
    SCOPED_TRACE(c.selected);
    m().state.aplt_AltSel = c.selected;
    redraw();
    const auto f = figure(c.text);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->brush_argb, kCyan90);
    EXPECT_NEAR(f->world[0].y, c.above ? cy - 46 : cy + 36, 1e-6);
    EXPECT_FALSE(f->clip) << "drawn whole, outside the tape's clip";
  }
  for (const double none : {10300.0, 999999.0}) {
    m().state.aplt_AltSel = none;
    redraw();
    EXPECT_FALSE(figure(std::to_string(static_cast<int>(none)))) << none;
  }

  m().state.aplt_SMode = 0;
  m().state.aplt_MachMode = false;
  const struct {
    int speed;
    bool shown, above;
  } speeds[] = {{320, true, true}, {160, true, false}, {280, false, false}, {250 - 41, false, false}};
  for (const auto& c : speeds) {
    SCOPED_TRACE(c.speed);
    m().state.aplt_Speed = m().state.aplt_SpeedSel = c.speed;
    redraw();
    char text[8];
    std::snprintf(text, sizeof text, "%03d", c.speed);
    std::optional<DrawRecord> f;
    for (const DrawRecord& r : strings(text))
      if (r.brush_argb == kMagenta90) f = r;
    EXPECT_EQ(f.has_value(), c.shown);
    if (f) EXPECT_NEAR(f->world[0].y, c.above ? cy - 41 : cy + 31, 1e-6);
  }
  // The FCU having sent no speed yet: no figure.
  m().state.aplt_Speed = 110;
  m().state.aplt_SpeedSel = 999999;
  redraw();
  for (const DrawRecord& r : strings("110")) EXPECT_NE(r.brush_argb, kMagenta90);
}

TEST_F(PfdTapes, VerticalSpeedColourNeedleAndDigits) {
  struct Case {
    double fpm, radio;
    bool amber;
    int yn;             // the needle's end
    const char* digits;  // null for none
  };
  const Case cases[] = {
      {-1500, 800, true, 34, "15"},   {-1500, 1500, false, 34, "15"}, {6500, 3000, true, -46, "65"},
      {6500, 200, true, -46, "65"},   {-2100, 2000, true, 46, "21"},  {-2100, 2500, false, 46, "21"},
      {-1200, 800, false, 27, "12"},  {4000, 3000, false, -46, "40"}, {299, 3000, false, -6, nullptr},
      {-300, 3000, false, 6, "3"},    {12000, 3000, true, -46, "99"}, {0, 3000, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fpm << " ft/min at " << c.radio << " ft");
    panel.pin(0x41, vs_variable(c.fpm));
    panel.pin(0x266, (c.radio + 0.01) / kFeetPerMetre);
    draw();
    const draw::Argb colour = c.amber ? kOrange90 : kGreen90;
    const auto upper = line(Point{cx + 90, cy - 1}, Point{cx + 80, cy + c.yn - 1});
    const auto lower = line(Point{cx + 90, cy + 1}, Point{cx + 80, cy + c.yn + 1});
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->pen_argb, colour);
    EXPECT_EQ(lower->pen_argb, colour);
    std::vector<DrawRecord> digits;
    for (const DrawRecord& s : of_kind(DrawRecord::Kind::String))
      if (s.align == draw::Alignment::Far && s.world[0].x == cx + 90) digits.push_back(s);
    if (c.digits == nullptr) {
      EXPECT_TRUE(digits.empty());
      continue;
    }
    ASSERT_EQ(digits.size(), 1u);
    EXPECT_EQ(digits[0].utf8, c.digits);
    EXPECT_EQ(digits[0].brush_argb, c.amber ? kOrange90 : kGreen90);
    const double top = c.fpm > 0 ? cy + c.yn - 10 : cy + c.yn + 3;
    EXPECT_EQ(digits[0].world[0].y, top) << (c.fpm > 0 ? "above the needle" : "below it");
    EXPECT_TRUE(fill_at(kBlack, Point{cx + 80, top})) << "the box";
  }
}

TEST_F(PfdTapes, TheBaroReferenceReadsStdOrTheQnh) {
  struct Case {
    double hpa, inhg;
    std::int32_t mode;  // BaroMode
    const char* value;  // "STD" for the standard setting
  };
  const Case cases[] = {
      {1013.125, 29.92, 0, "STD"},
      {1013.25, 29.92, 0, "1013"},
      {static_cast<double>(1013.1f), 29.92, 0, "1013"},  // 10130.9998 tenths
      {998.9, 29.50, 0, "998"},
      {1013.25, 29.92, 1, "29.92"},
      {1013.125, 29.92, 1, "STD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    panel.pin(0x4B, c.hpa);
    panel.pin(0x4C, c.inhg);
    draw();
    m().state.BaroMode = c.mode;
    redraw();
    const auto value = only_string(c.value);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->world[0], (Point{cx + 49, cy + 60}));
    EXPECT_EQ(value->brush_argb, kWhite90);
    const auto qnh = strings("QNH");
    std::optional<DrawRecord> box;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Rectangle))
      if (!r.filled && near(r.world[0], Point{cx + 48, cy + 59})) box = r;
    if (std::string(c.value) == "STD") {
      EXPECT_TRUE(qnh.empty());
      ASSERT_TRUE(box);
      EXPECT_TRUE(near(box->world[2], Point{cx + 71, cy + 70}));
    } else {
      ASSERT_EQ(qnh.size(), 1u);
      EXPECT_EQ(qnh[0].world[0], (Point{cx + 49, cy + 69}));
      EXPECT_FALSE(box);
    }
  }
}

// The pilot works the EFIS control panel's unit selector: its window and the PFD's baro
// reference read the same unit before any click and after each, the simulator's own setting
// moved off the standard by one step of the baro knob.
TEST_F(PfdTapes, TheEfisUnitSelectorSetsThePfdsBaroUnitToo) {
  const auto click = [&](artwork::Action action) {
    const auto at = pellwick::testing::area_centre("DCTL", action);
    ASSERT_TRUE(at);
    panel.click("DCTL", at->first, at->second);
    panel.advance(std::chrono::milliseconds(110));
  };
  ASSERT_NO_FATAL_FAILURE(click(artwork::Action::DctlBaroInc));
  const auto pfd_value = [&] {
    draw();
    std::string value;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::String))
      if (near(r.world[0], Point{cx + 49, cy + 60})) value = r.utf8;
    return value;
  };
  const auto window = [&] {
    char text[16];
    dctl_baro_text(m(), text, sizeof text);
    return std::string(text);
  };
  const auto inches = [](const std::string& t) { return t.find('.') != std::string::npos; };
  struct Step {
    std::optional<artwork::Action> click;
    bool inches;
  };
  const Step steps[] = {{std::nullopt, false},
                        {artwork::Action::DctlBaroInhg, true},
                        {artwork::Action::DctlBaroHpa, false},
                        {artwork::Action::DctlBaroInhg, true}};
  for (const Step& step : steps) {
    if (step.click) ASSERT_NO_FATAL_FAILURE(click(*step.click));
    const std::string pfd = pfd_value(), efis = window();
    SCOPED_TRACE("PFD " + pfd + ", EFIS panel " + efis);
    ASSERT_FALSE(pfd.empty());
    EXPECT_NE(pfd, "STD");
    EXPECT_EQ(inches(pfd), step.inches);
    EXPECT_EQ(inches(efis), step.inches);
  }
}

// ---- both ----

TEST_F(PfdTapes, SpeedsAltitudesAndClimbRatesNoAircraftGivesStillMakeAFrame) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double v : {nan, 1e300, -1e300}) {
    SCOPED_TRACE(v);
    for (const std::int32_t id : {0x3D, 0x4A, 0x41, 0x40, 0x3F, 0x149, 0x15D, 0x4B, 0x4C}) panel.pin(id, v);
    platform::fsapi::ElementHeader* child = element();
    child->image_flags = 0x80000000u;
    draw();
    EXPECT_EQ(child->image_flags, 0u);
    EXPECT_TRUE(line(Point{0, cy}, Point{28, cy})) << "the speed reference";
    EXPECT_TRUE(fill_at(kBlack, Point{cx + 49, cy - 7})) << "the altitude window";
    EXPECT_TRUE(line(Point{cx + 80, cy}, Point{cx + 84, cy})) << "the vertical speed's zero";
  }
}

}  // namespace
}  // namespace pellwick::displays::testing
