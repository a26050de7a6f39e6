// The system display on the test panel: the power check and page choice, the headings, the
// lower strip, and the ENGINE, ELEC and APU pages read off the recording canvas for the
// simulator's variables and the panel state they show.
#include "gauges/displays/sd/sd_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "gauges/displays/pfd/efis_test_support.h"
#include "gauges/frame/acdata.h"

namespace pellwick::displays {
namespace {

using testing::DrawRecord;

// Colours at brightness 90, each channel x 90 / 100 truncated.
constexpr draw::Colour kWhite = draw::rgb(229, 229, 229);
constexpr draw::Colour kGreen = draw::rgb(0, 172, 0);
constexpr draw::Colour kCyan = draw::rgb(0, 229, 229);
constexpr draw::Colour kAmber = draw::rgb(229, 144, 22);
constexpr draw::Colour kRed = draw::rgb(229, 0, 0);

constexpr std::int32_t kAvionics = 0x2E4, kDisplayPower = 0x2F3;

// Degrees Rankine for a temperature in degrees Celsius.
double rankine(double celsius) { return (celsius + 273.15) * 1.8; }

class Sd : public testing::EfisTest {
 protected:
  Sd() : EfisTest("SD") {
    m().state.SDLights = 90;
    panel.pin(kAvionics, 1);
    panel.pin(kDisplayPower, 1);
  }
  SdDisplay& sd() { return *m().displays.sd; }
  // As the SD gauge does before each draw.
  void render() override {
    sd().page = m().state.sd_Mode;
    sd().set_brightness(m().state.SDLights);
    sd().canvas_draw_frame(element());
  }
  void show(SdPage page) {
    m().state.sd_Mode = static_cast<std::int32_t>(page);
    redraw();
  }

  std::vector<DrawRecord> texts() const { return of_kind(DrawRecord::Kind::Text); }
  std::optional<DrawRecord> text(const std::string& s) const {
    for (const DrawRecord& r : texts())
      if (r.text == s) return r;
    return std::nullopt;
  }
  // The texts drawn with their top-left corner at a design point.
  std::vector<DrawRecord> texts_at(double x, double y) const {
    const draw::PixelPoint p = const_cast<Sd*>(this)->sd().map(x, y);
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : texts())
      if (r.box.left == p.x && r.box.top == p.y) out.push_back(r);
    return out;
  }
  // The one text at a design point, its content and colour.
  void expect_text(double x, double y, const std::string& s, draw::Colour colour) const {
    const std::vector<DrawRecord> at = texts_at(x, y);
    ASSERT_EQ(at.size(), 1u) << "at (" << x << ", " << y << ") expected \"" << s << "\"";
    EXPECT_EQ(at[0].text, s) << "at (" << x << ", " << y << ")";
    EXPECT_EQ(at[0].fore, colour) << "\"" << s << "\" at (" << x << ", " << y << ")";
  }
  // A line from the centre out along a bearing, drawn in a colour, if any.
  bool needle(double cx, double cy, double radius, double bearing, draw::Colour colour) const {
    SdDisplay& d = const_cast<Sd*>(this)->sd();
    const draw::PixelPoint a = d.canvas_rotate_to_point(0, 0, bearing, cx, cy);
    const draw::PixelPoint b = d.canvas_rotate_to_point(0, radius, bearing, cx, cy);
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Line))
      if (r.fore == colour && r.box.left == a.x && r.box.top == a.y && r.box.right() == b.x &&
          r.box.bottom() == b.y)
        return true;
    return false;
  }
  // The title's extent in design units, measured in the first font.
  draw::TextSize title_size(SdDisplay& d, draw::Dc& dc, const char* title) {
    const draw::GdiHandle kept = dc.select_object(d.font(CanvasFont::First));
    const draw::TextSize px = dc.text_extent(title);
    dc.select_object(kept);
    return {d.canvas_round_div_scale(px.width), d.canvas_round_div_scale(px.height)};
  }
  bool line_between(SdDisplay& d, double x1, double y1, double x2, double y2, draw::Colour colour) const {
    const draw::PixelPoint a = d.map(x1, y1), b = d.map(x2, y2);
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Line))
      if (r.fore == colour && r.box.left == a.x && r.box.top == a.y && r.box.right() == b.x && r.box.bottom() == b.y)
        return true;
    return false;
  }
};

TEST_F(Sd, PowerAndPageNumberChooseWhatIsDrawn) {
  struct Case {
    std::int32_t page;
    double avionics, display_power;
    const char* title;  // null: no page
    bool strip;
  };
  const Case cases[] = {
      {0, 1, 1, "ENGINE", true},   {1, 1, 1, "BLEED", true}, {2, 1, 1, "CAB PRESS", true},
      {3, 1, 1, "ELEC", true},     {4, 1, 1, "HYD", true},   {5, 1, 1, "FUEL", true},
      {6, 1, 1, "APU", true},      {7, 1, 1, "COND", true},  {8, 1, 1, "DOOR/OXY", true},
      {9, 1, 1, "WHEEL", true},    {10, 1, 1, "F/CTL", true}, {11, 1, 1, nullptr, true}, {-1, 1, 1, nullptr, true},
      {0, 0, 1, nullptr, false}, {0, 1, 0, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "page " << c.page << " power " << c.avionics << c.display_power);
    panel.pin(kAvionics, c.avionics);
    panel.pin(kDisplayPower, c.display_power);
    m().state.sd_Mode = c.page;
    redraw();
    // The heading is the one text on the title row.
    std::vector<std::string> heading;
    for (const DrawRecord& r : texts())
      if (r.box.top == sd().map(0, -73).y) heading.push_back(r.text);
    EXPECT_EQ(heading, c.title != nullptr ? std::vector<std::string>{c.title} : std::vector<std::string>{});
    EXPECT_EQ(text("TAT").has_value(), c.strip);
    if (!c.strip) {
      EXPECT_TRUE(texts().empty());
    }
  }
}

TEST_F(Sd, HeadingsStandUnderlinedToTheirMeasuredWidth) {
  draw::Dc& dc = testing::dc_of(element());
  for (const char* title : {"ENGINE", "ELEC"}) {
    SCOPED_TRACE(title);
    show(std::string(title) == "ENGINE" ? SdPage::Engine : SdPage::Elec);
    const draw::TextSize size = title_size(sd(), dc, title);
    expect_text(-75, -73, title, kWhite);
    EXPECT_TRUE(line_between(sd(), -75, size.height - 74, size.width - 75, size.height - 74, kWhite));
  }

  // APU is centred on x = 0, at the gauge's size and at twice it.
  show(SdPage::Apu);
  const draw::TextSize size = title_size(sd(), dc, "APU");
  const std::int32_t half = size.width / 2;
  expect_text(-half, -73, "APU", kWhite);
  EXPECT_TRUE(line_between(sd(), -half, size.height - 74, half, size.height - 74, kWhite));

  testing::OwnElement big(298, 294);
  SdDisplay doubled(m(), &big.element, true);
  doubled.page = static_cast<std::int32_t>(SdPage::Apu);
  doubled.set_brightness(90);
  doubled.canvas_draw_frame(&big.element);
  const draw::TextSize big_size = title_size(doubled, big.dc, "APU");
  const draw::PixelPoint at = doubled.map(-(big_size.width / 2), -73);
  bool found = false;
  for (const DrawRecord& r : big.log.of_kind(DrawRecord::Kind::Text))
    if (r.text == "APU" && r.box.left == at.x && r.box.top == at.y) found = true;
  EXPECT_TRUE(found);
  EXPECT_NEAR(doubled.scale(), 2 * sd().scale(), 0.01);
}

TEST_F(Sd, LowerStripShowsTemperaturesTimeAndWeight) {
  // Weight: the tanks hold what brings the aircraft to 61 234.9 kg.
  panel.pin(0x12F, 0);
  panel.pin(0x130, 0);
  panel.pin(0x131, 0);
  panel.pin(0x132, 1);
  const double empty_kg = simvar_read_total_weight(m());
  panel.pin(0x12F, (61234.9 - empty_kg) / 0.45359237);
  ASSERT_NEAR(simvar_read_total_weight(m()), 61234.9, 1e-6);
  panel.pin(0x6, 7);
  panel.pin(0x7, 5);
  panel.pin(0x320, -56.5);

  struct Case {
    double tat_var;
    const char* tat;
  };
  for (const Case& c : {Case{-0.05, "-12"}, Case{0.1, " 25"}}) {
    SCOPED_TRACE(c.tat);
    panel.pin(0x15E, c.tat_var);
    show(SdPage::Engine);
    expect_text(-53, 51, c.tat, kGreen);
    expect_text(-53, 63, "-56", kGreen);
    expect_text(-18, 63, "07", kGreen);
    expect_text(-5, 63, "H", kWhite);
    expect_text(5, 63, "05", kGreen);
    expect_text(24, 63, " 61234", kGreen);
    expect_text(-40, 51, "\xB0" "C", kCyan);
    expect_text(61, 63, "KG", kCyan);
    EXPECT_TRUE(line_between(sd(), -70, 50, 70, 50, kWhite));
  }
}

TEST_F(Sd, EngineFuelUsedOilAndVibration) {
  // Fuel used: the recorded total minus the tanks now, at 1.5 kg per gallon per engine.
  struct Fuel {
    double tanks;
    std::int32_t recorded;
    const char* shown;
  };
  for (const Fuel& f : {Fuel{3000, 3000, "0000"}, Fuel{2900, 3000, "0150"}, Fuel{3000.7, 3000, "0000"}}) {
    SCOPED_TRACE(f.shown);
    panel.pin(0x12F, f.tanks);
    panel.pin(0x130, 0);
    panel.pin(0x131, 0);
    m().state.fuel_used_1 = m().state.fuel_used_2 = f.recorded;
    show(SdPage::Engine);
    expect_text(-73, -50, f.shown, kGreen);
    expect_text(-20, -50, f.shown, kGreen);
  }

  // Oil pressure red below 5 PSI; the temperatures stay green whatever engine 2's pressure.
  panel.pin(0x231, rankine(84.4));
  panel.pin(0x23B, rankine(-3.9));
  struct Oil {
    double var;
    const char* shown;
    draw::Colour colour;
  };
  for (const Oil& o : {Oil{1024, " 5.0", kGreen}, Oil{1000, " 4.9", kRed}}) {
    SCOPED_TRACE(o.shown);
    panel.pin(0x232, 2048);
    panel.pin(0x23C, o.var);
    show(SdPage::Engine);
    expect_text(-60, 16, "10.0", kGreen);
    expect_text(-10, 16, o.shown, o.colour);
    expect_text(-62, 35, "84", kGreen);
    expect_text(-20, 35, "-3", kGreen);
  }

  // The needle: 225 at 0 PSI, 315 at 50, 45 (405) at 100; the quantity needles fixed at 315.
  struct Needle {
    double psi, bearing;
  };
  for (const Needle& n : {Needle{0, 225}, Needle{50, 315}, Needle{100, 405}}) {
    SCOPED_TRACE(n.psi);
    panel.pin(0x232, n.psi / 0.0048828125);
    show(SdPage::Engine);
    EXPECT_TRUE(needle(-60, 15, 18, n.bearing, kGreen));
    EXPECT_TRUE(needle(-60, -15, 18, 315, kGreen));
  }

  // Vibration: N2 is N1's plus 0.2, or 0.0 while N1's is 0.
  panel.pin(0x282, 0.8);
  panel.pin(0x295, 0);
  show(SdPage::Engine);
  expect_text(27, -48, "0.8", kGreen);
  expect_text(27, -18, "1.0", kGreen);
  expect_text(48, -48, "0.0", kGreen);
  expect_text(48, -18, "0.0", kGreen);
}

TEST_F(Sd, ElecColoursFollowTheNetwork) {
  StateStore& s = m().state;
  auto cold = [&] {
    s.Battery1 = s.Battery2 = s.DCBus1 = s.DCBus2 = s.DCEssBus = s.ACBus1 = s.ACBus2 = s.ACEssBus = false;
    s.Gen1Power = s.Gen2Power = s.APUGen = s.ExtPwr = false;
  };
  cold();
  show(SdPage::Elec);
  for (const char* bus : {"DC1", "DC2", "AC1", "AC2", "DCBAT", "DC ESS", "AC ESS"}) {
    ASSERT_TRUE(text(bus).has_value()) << bus;
    EXPECT_EQ(text(bus)->fore, kAmber) << bus;
  }
  for (const char* label : {" APU", "  EXT", "BAT1", "BAT2", "TR1", "TR2", "ESS", "EMER"}) {
    ASSERT_TRUE(text(label).has_value()) << label;
    EXPECT_EQ(text(label)->fore, kWhite) << label;
  }
  expect_text(-40, -57, " 0V", kAmber);
  expect_text(22, -57, " 0V", kAmber);
  expect_text(-60, -19, " 0V", kAmber);
  expect_text(52, -19, " 0V", kAmber);
  expect_text(-68, 12, "GEN1", kAmber);
  expect_text(-68, 20, "  0V", kAmber);
  expect_text(-68, 32, "  0HZ", kAmber);
  expect_text(44, 32, "  0HZ", kAmber);
  expect_text(-31, 25, "  0V", kAmber);
  expect_text(9, 35, "  0HZ", kAmber);
  // The 22 connections green, the heading's underline and the strip white.
  std::size_t green = 0;
  for (const DrawRecord& r : of_kind(DrawRecord::Kind::Line)) {
    if (r.fore == kGreen) {
      ++green;
    } else {
      EXPECT_EQ(r.fore, kWhite);
    }
  }
  EXPECT_EQ(green, 22u);

  struct Case {
    const char* name;
    bool StateStore::*on;
    std::vector<std::tuple<double, double, const char*, draw::Colour>> shown;
  };
  const Case cases[] = {
      {"battery 2", &StateStore::Battery2,
       {{22, -57, "28V", kWhite}, {-40, -57, " 0V", kAmber}, {-18, -62, "DCBAT", kGreen}}},
      {"AC bus 1", &StateStore::ACBus1, {{-60, -19, "28V", kWhite}, {-68, -1, "AC1", kGreen}, {-69, -45, "DC1", kAmber}}},
      {"external power", &StateStore::ExtPwr,
       {{9, 25, "115V", kWhite}, {9, 35, "400HZ", kWhite}, {-68, 12, "GEN1", kAmber}, {44, 12, "GEN2", kAmber}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cold();
    s.*c.on = true;
    show(SdPage::Elec);
    for (const auto& [x, y, t, colour] : c.shown) expect_text(x, y, t, colour);
  }
}

TEST_F(Sd, ApuFiguresFollowItsRunValue) {
  StateStore& s = m().state;
  struct Case {
    std::int32_t r, status;
    bool bleed;
    const char* n;
    const char* egt;
    const char* pressure;
    double n_bearing, egt_bearing;
  };
  const Case cases[] = {
      {0, 0, false, "000", "000", "XX", 225, 225},
      {76, 2, false, "076", "684", "38", 377, 339},
      {89, 2, true, "089", "801", "44", 403, 358},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    s.APUEGT = c.r;
    s.APUStatus = c.status;
    s.airc_apubleed = c.bleed;
    s.APUAvail = s.APUGen = false;
    s.lovh_apu_master_pos = 0;
    show(SdPage::Apu);
    expect_text(-45, 0, c.n, kGreen);
    expect_text(-45, 30, c.egt, kGreen);
    expect_text(25, -40, c.pressure, c.status == 0 ? kAmber : kGreen);
    EXPECT_TRUE(needle(-45, 0, 17, c.n_bearing, kGreen));
    EXPECT_TRUE(needle(-45, 30, 17, c.egt_bearing, kGreen));
    EXPECT_FALSE(text("AVAIL").has_value());
    EXPECT_FALSE(text("FLAP OPEN").has_value());
    EXPECT_FALSE(text("Hz").has_value());
  }

  // Running and on line: AVAIL and the generator box.
  s.APUAvail = s.APUGen = true;
  show(SdPage::Apu);
  expect_text(-17, -60, "AVAIL", kGreen);
  expect_text(-60, -50, "115", kGreen);
  expect_text(-40, -40, "Hz", kCyan);

  // The master on with the APU stopped; the bleed switch on: the valve open in amber.
  s.APUEGT = 0;
  s.APUStatus = 0;
  s.APUAvail = s.APUGen = false;
  s.lovh_apu_master_pos = 1;
  s.airc_apubleed = true;
  show(SdPage::Apu);
  expect_text(10, 0, "FLAP OPEN", kGreen);
  std::vector<DrawRecord> valves;
  for (const DrawRecord& r : of_kind(DrawRecord::Kind::Ellipse)) valves.push_back(r);
  ASSERT_EQ(valves.size(), 1u);
  EXPECT_EQ(valves[0].fore, kAmber);
  EXPECT_TRUE(line_between(sd(), 43, -68, 43, -50, kAmber));
}

// Every value the three pages and the strip read, at NaN and at 1e300: each frame draws,
// bounded, without a fault (the sanitizer build checks the conversions).
TEST_F(Sd, ExtremeValuesDrawWithoutFault) {
  const std::int32_t vars[] = {0x12F, 0x130, 0x131, 0x231, 0x232, 0x23B, 0x23C, 0x282, 0x295,
                               0x15E, 0x320, 0x6,   0x7,   0x132};
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300}) {
    SCOPED_TRACE(bad);
    for (std::int32_t v : vars) panel.pin(v, bad);
    m().state.APUEGT = std::numeric_limits<std::int32_t>::max();
    m().state.fuel_used_1 = std::numeric_limits<std::int32_t>::min();
    for (SdPage page : {SdPage::Engine, SdPage::Elec, SdPage::Apu}) {
      show(page);
      EXPECT_TRUE(text("TAT").has_value());
      for (const DrawRecord& r : texts()) EXPECT_LT(r.text.size(), kSdTextBuffer);
    }
  }
}

// The SD gauge on the panel, as the simulator draws it: the heading's underline in its
// picture, and the batteries switched on through the systems showing on the ELEC page.
TEST_F(Sd, GaugeDrawsThePageTheSystemsFeed) {
  m().state.sd_Mode = 0;
  for (int i = 0; i < 8; ++i) panel.advance(std::chrono::milliseconds(55));
  draw::Dc& dc = testing::dc_of(element());
  const draw::Surface& picture = dc.surface();
  const draw::TextSize size = title_size(sd(), dc, "ENGINE");
  const draw::PixelPoint under = sd().map(-70, size.height - 74);
  const draw::PixelPoint middle = sd().map(0, size.height - 74);
  EXPECT_EQ(picture.pixel(under.x, under.y), kWhite);
  EXPECT_EQ(picture.pixel(middle.x, middle.y), draw::rgb(5, 5, 5));  // the black brush

  m().state.sd_Mode = static_cast<std::int32_t>(SdPage::Elec);
  m().state.elec_bat_switch_1_pos = m().state.elec_bat_switch_2_pos = true;
  for (int i = 0; i < 8; ++i) panel.advance(std::chrono::milliseconds(55));
  log.clear();
  for (int i = 0; i < 4; ++i) panel.advance(std::chrono::milliseconds(55));
  ASSERT_TRUE(m().state.Battery1 && m().state.Battery2);
  expect_text(-40, -57, "28V", kWhite);
  expect_text(22, -57, "28V", kWhite);
}

}  // namespace
}  // namespace pellwick::displays
