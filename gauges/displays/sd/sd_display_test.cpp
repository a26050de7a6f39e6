// The system display on the test panel: the power check and page choice, the headings, the
// lower strip, and the ENGINE, ELEC and APU pages read off the recording canvas for the
// simulator's variables and the panel state they show.
#include "gauges/displays/sd/sd_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <tuple>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "gauges/displays/pfd/efis_test_support.h"
#include "gauges/frame/acdata.h"
#include "testkit/testkit.h"

namespace pellwick::displays {
namespace {

using testing::DrawRecord;

// Colours at brightness 90, each channel x 90 / 100 truncated.
constexpr draw::Colour kWhite = draw::rgb(229, 229, 229);
// Every expected colour is exact, so the truncation matters: 255 gives 229.5 and becomes 229, and
// 192 gives 172.8 and becomes 172, where rounding would give 173. These values hold at brightness
// 90 alone, so a test that sets another brightness can't use them.
constexpr draw::Colour kGreen = draw::rgb(0, 172, 0);
constexpr draw::Colour kCyan = draw::rgb(0, 229, 229);
constexpr draw::Colour kAmber = draw::rgb(229, 144, 22);
constexpr draw::Colour kRed = draw::rgb(229, 0, 0);

// The two simulator variables that must both be on before the display draws anything; the first
// test switches off one at a time.
constexpr std::int32_t kAvionics = 0x2E4, kDisplayPower = 0x2F3;

// Degrees Rankine for a temperature in degrees Celsius.
double rankine(double celsius) { return (celsius + 273.15) * 1.8; }

// Fixture that draws one page of the gauge's own display and then searches the recorded shapes and
// texts. The search helpers turn design coordinates into pixels with the display's own map, in
// which y grows downwards, and compare for equality. They therefore find a shape only if it was
// drawn from the same corners in the same order.
class Sd : public testing::EfisTest {
 protected:
  // Brightness 90 is what the colour constants are computed for, and both power variables are
  // pinned on, so each test starts with a display that draws.
  Sd() : EfisTest("SD") {
    m().state.SDLights = 90;
    panel.pin(kAvionics, 1);
    panel.pin(kDisplayPower, 1);
  }
  SdDisplay& sd() { return *m().displays.sd; }
  // As the SD gauge does before each draw.
  void render() override {
    // Page and brightness are copied from the panel state on each draw, so a test has to change
    // the state; a value written straight into the display's page would be overwritten here.
    sd().page = m().state.sd_Mode;
    sd().set_brightness(m().state.SDLights);
    sd().canvas_draw_frame(element());
  }
  // Puts the page number in the panel state, where render() picks it up, and redraws. State and
  // pinned variables set before the call show in this frame; anything changed after it needs
  // another call.
  void show(SdPage page) {
    m().state.sd_Mode = static_cast<std::int32_t>(page);
    redraw();
  }

  std::vector<DrawRecord> texts() const { return of_kind(DrawRecord::Kind::Text); }
  // Gives the first text in drawing order whose whole content matches, leading spaces included, so
  // " APU" and "APU" are different texts. Later duplicates stay unseen; use texts_at() where the
  // position matters.
  std::optional<DrawRecord> text(const std::string& s) const {
    for (const DrawRecord& r : texts())
      if (r.text == s) return r;
    return std::nullopt;
  }
  // The texts drawn with their top-left corner at a design point.
  std::vector<DrawRecord> texts_at(double x, double y) const {
    // The cast is there because sd() is not const, while the search itself only needs the
    // coordinate mapping.
    const draw::PixelPoint p = const_cast<Sd*>(this)->sd().map(x, y);
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : texts())
      if (r.box.left == p.x && r.box.top == p.y) out.push_back(r);
    return out;
  }
  // The one text at a design point, its content and colour.
  void expect_text(double x, double y, const std::string& s, draw::Colour colour) const {
    // Exactly one text must start at the point, so a value drawn twice or a second text on top of
    // it fails too. The ASSERT also keeps at[0] from being read on an empty list; it leaves this
    // helper, not the calling test.
    const std::vector<DrawRecord> at = texts_at(x, y);
    ASSERT_EQ(at.size(), 1u) << "at (" << x << ", " << y << ") expected \"" << s << "\"";
    EXPECT_EQ(at[0].text, s) << "at (" << x << ", " << y << ")";
    EXPECT_EQ(at[0].fore, colour) << "\"" << s << "\" at (" << x << ", " << y << ")";
  }
  // The pitch trim's figure, in its colour, centred on the page at its height.
  void expect_trim(const std::string& s, draw::Colour colour) const {
    // Looks the figure up by content, because its left edge depends on its measured width. The
    // horizontal centre may be 2 pixels off to absorb rounding of half widths, while the top must
    // match exactly.
    const std::optional<DrawRecord> r = text(s);
    ASSERT_TRUE(r) << "no \"" << s << "\"";
    EXPECT_EQ(r->fore, colour) << s;
    const draw::PixelPoint centre = const_cast<Sd*>(this)->sd().map(0, -4);
    EXPECT_NEAR(r->box.left + r->box.width / 2.0, centre.x, 2) << s;
    EXPECT_EQ(r->box.top, centre.y) << s;
  }
  // A line from the centre out along a bearing, drawn in a colour, if any.
  bool needle(double cx, double cy, double radius, double bearing, draw::Colour colour) const {
    // Both ends come from the display's own rotation, so they carry the same rounding as the drawn
    // line. The start is compared with left and top and the end with right and bottom, so a line
    // drawn from the tip to the centre does not match. Bearings past 360 are allowed: 405 points
    // the same way as 45.
    SdDisplay& d = const_cast<Sd*>(this)->sd();
    const draw::PixelPoint a = d.canvas_rotate_to_point(0, 0, bearing, cx, cy);
    const draw::PixelPoint b = d.canvas_rotate_to_point(0, radius, bearing, cx, cy);
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Line))
      if (r.fore == colour && r.box.left == a.x && r.box.top == a.y && r.box.right() == b.x &&
          r.box.bottom() == b.y)
        return true;
    return false;
  }
  // The rectangle with these design corners, if drawn.
  std::optional<DrawRecord> rectangle(double x1, double y1, double x2, double y2) const {
    // The first corner is compared with left and top and the second with right and bottom, so pass
    // the upper left corner first.
    SdDisplay& d = const_cast<Sd*>(this)->sd();
    const draw::PixelPoint a = d.map(x1, y1), b = d.map(x2, y2);
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Rectangle))
      if (r.box.left == a.x && r.box.top == a.y && r.box.right() == b.x && r.box.bottom() == b.y) return r;
    return std::nullopt;
  }
  // An ellipse is identified by the corners of its enclosing box, so a valve of radius 5 about
  // (-55, -30) is asked for as (-60, -35, -50, -25).
  std::optional<DrawRecord> ellipse(double x1, double y1, double x2, double y2) const {
    SdDisplay& d = const_cast<Sd*>(this)->sd();
    const draw::PixelPoint a = d.map(x1, y1), b = d.map(x2, y2);
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Ellipse))
      if (r.box.left == a.x && r.box.top == a.y && r.box.right() == b.x && r.box.bottom() == b.y) return r;
    return std::nullopt;
  }
  // The polygon with its first corner at a design point, if drawn.
  std::optional<DrawRecord> polygon_from(double x, double y) const {
    // A polygon is identified by its first vertex alone, so these checks depend on the corner at
    // which the display starts each symbol. The test for an empty point list comes first because
    // points[0] would otherwise be read out of range.
    const draw::PixelPoint a = const_cast<Sd*>(this)->sd().map(x, y);
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Polygon))
      if (!r.points.empty() && r.points[0].x == a.x && r.points[0].y == a.y) return r;
    return std::nullopt;
  }
  // The drawing objects alive once the canvas has made its pens, brushes and fonts.
  std::size_t live_objects_after_first_draw() {
    // Measured once and then kept. The ENGINE page is drawn for it through render(), and the page
    // number is put back afterwards so that the calling test carries on with its own page.
    if (live_ == 0) {
      const std::int32_t page = m().state.sd_Mode;
      m().state.sd_Mode = static_cast<std::int32_t>(SdPage::Engine);
      render();
      live_ = testing::dc_of(element()).objects().live_objects();
      m().state.sd_Mode = page;
    }
    return live_;
  }
  // Zero means not measured yet.
  std::size_t live_ = 0;
  // The title's extent in design units, measured in the first font.
  draw::TextSize title_size(SdDisplay& d, draw::Dc& dc, const char* title) {
    // Selecting the font returns the one in use, which is selected again after measuring so that
    // the device context is left as the display had it. The extent comes in pixels and is divided
    // by the scale, because the display places headings in design units.
    const draw::GdiHandle kept = dc.select_object(d.font(CanvasFont::First));
    const draw::TextSize px = dc.text_extent(title);
    dc.select_object(kept);
    return {d.canvas_round_div_scale(px.width), d.canvas_round_div_scale(px.height)};
  }
  // Shorthand for a line on the gauge's own display.
  bool line(double x1, double y1, double x2, double y2, draw::Colour colour) const {
    return line_between(const_cast<Sd*>(this)->sd(), x1, y1, x2, y2, colour);
  }
  // The display passed in only supplies the mapping; the lines searched are those in this
  // fixture's log. A second display with its own element has its own log, which must be searched
  // directly.
  bool line_between(SdDisplay& d, double x1, double y1, double x2, double y2, draw::Colour colour) const {
    const draw::PixelPoint a = d.map(x1, y1), b = d.map(x2, y2);
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Line))
      if (r.fore == colour && r.box.left == a.x && r.box.top == a.y && r.box.right() == b.x && r.box.bottom() == b.y)
        return true;
    return false;
  }
};

// Walks through every page number, one beyond each end, and each power variable off in turn. An
// unknown page number loses the heading but keeps the strip; a missing supply leaves the frame
// without any text.
TEST_F(Sd, PowerAndPageNumberChooseWhatIsDrawn) {
  struct Case {
    std::int32_t page;
    double avionics, display_power;
    const char* title;  // null: no page
    bool strip;
  };
  // Pages 11 and -1 lie just outside the valid range 0 to 10, so they catch a range check that is
  // off by one at either end or that ignores negative numbers.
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
    // The number is written directly instead of through show(), since the table also holds numbers
    // that are no SdPage.
    m().state.sd_Mode = c.page;
    redraw();
    // The heading is the page's first text, on the title row (COND's unit block shares the row).
    const std::vector<DrawRecord> all = texts();
    // Only the row is compared, because headings start at different x positions. The check for an
    // empty list must come first, as the cases without power record no text to take the front of.
    const bool titled = !all.empty() && all.front().box.top == sd().map(0, -73).y;
    EXPECT_EQ(titled, c.title != nullptr);
    // The null check is repeated so that an unexpected heading fails the comparison above without
    // a null title being compared as a string.
    if (titled && c.title != nullptr) {
      EXPECT_EQ(all.front().text, c.title);
    }
    // "TAT" stands for the whole strip here; its values have their own test.
    EXPECT_EQ(text("TAT").has_value(), c.strip);
    if (!c.strip) {
      EXPECT_TRUE(texts().empty());
    }
  }
}

// Checks that each underline is as long as the heading's measured width and lies one unit above
// the text's lower edge: top -73 plus the height minus 1 is height - 74.
TEST_F(Sd, HeadingsStandUnderlinedToTheirMeasuredWidth) {
  draw::Dc& dc = testing::dc_of(element());
  for (const char* title : {"ENGINE", "ELEC"}) {
    SCOPED_TRACE(title);
    show(std::string(title) == "ENGINE" ? SdPage::Engine : SdPage::Elec);
    // Measured after show(), because the canvas makes its fonts when it first draws.
    const draw::TextSize size = title_size(sd(), dc, title);
    expect_text(-75, -73, title, kWhite);
    EXPECT_TRUE(line_between(sd(), -75, size.height - 74, size.width - 75, size.height - 74, kWhite));
  }

  // APU is centred on x = 0, at the gauge's size and at twice it.
  show(SdPage::Apu);
  const draw::TextSize size = title_size(sd(), dc, "APU");
  // Integer division, as the position must match to the pixel: a width of 23 gives half 11, so the
  // text starts at -11 and the underline runs from -11 to 11.
  const std::int32_t half = size.width / 2;
  expect_text(-half, -73, "APU", kWhite);
  EXPECT_TRUE(line_between(sd(), -half, size.height - 74, half, size.height - 74, kWhite));

  // An element twice the gauge's size with its own device context and log, so its records do not
  // mix with the fixture's.
  testing::OwnElement big(298, 294);
  SdDisplay doubled(m(), &big.element, true);
  // The fixture's render() serves the gauge's own display only, so page and brightness are set by
  // hand before this one is drawn.
  doubled.page = static_cast<std::int32_t>(SdPage::Apu);
  doubled.set_brightness(90);
  doubled.canvas_draw_frame(&big.element);
  // Measured again instead of doubling the first size: the font at this size has its own widths,
  // and rounding back to design units can give another half width.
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
  // With the tanks at zero the weight read below is the aircraft without fuel. The variable pinned
  // to 1 is the weight of a gallon, so each gallon then adds one pound.
  panel.pin(0x130, 0);
  panel.pin(0x131, 0);
  panel.pin(0x132, 1);
  const double empty_kg = simvar_read_total_weight(m());
  // Kilograms still missing, divided by the kilograms in a pound, give pounds and, at one pound a
  // gallon, the gallons to pin. The ASSERT after it confirms the sum before the display is asked
  // to show it.
  panel.pin(0x12F, (61234.9 - empty_kg) / 0.45359237);
  ASSERT_NEAR(simvar_read_total_weight(m()), 61234.9, 1e-6);
  panel.pin(0x6, 7);
  panel.pin(0x7, 5);
  panel.pin(0x320, -56.5);

  struct Case {
    double tat_var;
    const char* tat;
  };
  // The two values agree with a factor of 250: 0.1 gives 25, and -0.05 gives -12.5, shown as -12.
  // The positive one is padded to three places, hence the leading space.
  for (const Case& c : {Case{-0.05, "-12"}, Case{0.1, " 25"}}) {
    SCOPED_TRACE(c.tat);
    panel.pin(0x15E, c.tat_var);
    show(SdPage::Engine);
    expect_text(-53, 51, c.tat, kGreen);
    // -56.5 is shown as -56, towards zero and not down to -57.
    expect_text(-53, 63, "-56", kGreen);
    expect_text(-18, 63, "07", kGreen);
    expect_text(-5, 63, "H", kWhite);
    expect_text(4, 63, "05", kGreen);
    // 61234.9 loses its fraction and is padded to six places; rounding would show 61235.
    expect_text(21, 63, " 61234", kGreen);
    // The literal is split after \xB0 because C is a hexadecimal digit: written together, the
    // compiler would read \xB0C as one escape. The same holds for the D of "DN" further down.
    expect_text(-34, 51, "\xB0" "C", kCyan);
    expect_text(61, 63, "KG", kCyan);
    EXPECT_TRUE(line_between(sd(), -70, 50, 70, 50, kWhite));
  }
}

// Each engine shows the same fuel used, since both recorded totals are set alike and the tanks are
// shared.
TEST_F(Sd, EngineFuelUsedOilAndVibration) {
  // Fuel used: the recorded total minus the tanks now, at 1.5 kg per gallon per engine.
  struct Fuel {
    double tanks;
    std::int32_t recorded;
    const char* shown;
  };
  // 3000 less 2900 is 100 gallons, times 1.5 is 150. The last case has 0.7 more in the tanks than
  // was recorded, which must show as 0000 and not as a negative figure.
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
  // The variable times 0.0048828125 is the pressure: 1024 gives exactly 5.0, still green, and 1000
  // gives 4.88, shown as 4.9 in red. Engine 1 stays at 2048, which is 10.0, so the red must be
  // engine 2's alone.
  for (const Oil& o : {Oil{1024, " 5.0", kGreen}, Oil{1000, " 4.9", kRed}}) {
    SCOPED_TRACE(o.shown);
    panel.pin(0x232, 2048);
    panel.pin(0x23C, o.var);
    show(SdPage::Engine);
    expect_text(-60, 17, "10.0", kGreen);
    expect_text(-10, 17, o.shown, o.colour);
    expect_text(-70, 35, "84", kGreen);
    expect_text(-20, 35, "-3", kGreen);
  }

  // The needle: 225 at 0 PSI, 315 at 50, 45 (405) at 100; the quantity needles fixed at 315.
  struct Needle {
    double psi, bearing;
  };
  // These bearings lie on one straight line, 225 plus 1.8 degrees per PSI, for example 225 + 1.8 x
  // 50 = 315.
  for (const Needle& n : {Needle{0, 225}, Needle{50, 315}, Needle{100, 405}}) {
    SCOPED_TRACE(n.psi);
    // Dividing by the scale factor gives the variable's raw value, for example 50 / 0.0048828125 =
    // 10240.
    panel.pin(0x232, n.psi / 0.0048828125);
    show(SdPage::Engine);
    EXPECT_TRUE(needle(-60, 15, 18, n.bearing, kGreen));
    EXPECT_TRUE(needle(-60, -15, 18, 315, kGreen));
  }

  // Vibration: N2 is N1's plus 0.2, or 0.0 while N1's is 0.
  panel.pin(0x282, 0.8);
  // Engine 2 at zero checks the exception: its N2 figure must be 0.0 and not 0.2.
  panel.pin(0x295, 0);
  show(SdPage::Engine);
  expect_text(27, -44, "0.8", kGreen);
  expect_text(27, -14, "1.0", kGreen);
  expect_text(50, -44, "0.0", kGreen);
  expect_text(50, -14, "0.0", kGreen);
}

// Sets the bus and source flags by hand, so the page's colours are tested apart from the systems
// that normally work them out.
TEST_F(Sd, ElecColoursFollowTheNetwork) {
  StateStore& s = m().state;
  // Clears every flag this test uses, so that each case below has exactly one source or bus on and
  // no colour left over from the case before.
  auto cold = [&] {
    s.Battery1 = s.Battery2 = s.DCBus1 = s.DCBus2 = s.DCEssBus = s.ACBus1 = s.ACBus2 = s.ACEssBus = false;
    s.Gen1Power = s.Gen2Power = s.APUGen = s.ExtPwr = s.GPUAvail = false;
    s.lovh_apu_master_pos = 0;
  };
  cold();
  show(SdPage::Elec);
  for (const char* bus : {"DC1", "DC2", "AC1", "AC2", "DCBAT", "DC ESS", "AC ESS"}) {
    ASSERT_TRUE(text(bus).has_value()) << bus;
    EXPECT_EQ(text(bus)->fore, kAmber) << bus;
  }
  // These captions name equipment and stay white even with everything dead. The leading spaces
  // belong to the drawn text and are needed for the match.
  for (const char* label : {" APU", "  EXT", "BAT1", "BAT2", "TR1", "TR2", "ESS", "EMER"}) {
    ASSERT_TRUE(text(label).has_value()) << label;
    EXPECT_EQ(text(label)->fore, kWhite) << label;
  }
  expect_text(-40, -58, " 0V", kAmber);
  expect_text(36, -58, " 0V", kAmber);
  expect_text(-60, -19, " 0V", kAmber);
  expect_text(52, -19, " 0V", kAmber);
  expect_text(-68, 12, "GEN1", kAmber);
  expect_text(-68, 20, "  0V", kAmber);
  expect_text(-68, 29, "  0HZ", kAmber);
  expect_text(43, 29, "  0HZ", kAmber);
  // Neither the APU (its master off) nor ground power is there: their boxes show no values.
  EXPECT_TRUE(texts_at(-31, 25).empty());
  EXPECT_TRUE(texts_at(9, 35).empty());
  // The APU asked for, ground power there: their zeros in amber until they deliver.
  s.lovh_apu_master_pos = 1;
  s.GPUAvail = true;
  show(SdPage::Elec);
  expect_text(-31, 25, "  0V", kAmber);
  expect_text(9, 35, "  0HZ", kAmber);
  // Back to the bare network before the lines are counted.
  cold();
  show(SdPage::Elec);
  // The 22 connections green, the heading's underline and the strip white.
  std::size_t green = 0;
  for (const DrawRecord& r : of_kind(DrawRecord::Kind::Line)) {
    if (r.fore == kGreen) {
      ++green;
    } else {
      // Any line that is not green must be white, so an amber connection would fail here even if
      // the count of green ones still came to 22.
      EXPECT_EQ(r.fore, kWhite);
    }
  }
  EXPECT_EQ(green, 22u);

  struct Case {
    const char* name;
    // A pointer to member lets the table name the flag that the loop switches on.
    bool StateStore::*on;
    std::vector<std::tuple<double, double, const char*, draw::Colour>> shown;
  };
  // Each case also lists neighbours that must not change. With AC bus 1 alone, the figure at (-60,
  // -19) reads 28V while DC1 stays amber: a bus is coloured by its own flag and not by what could
  // feed it. External power likewise leaves both generators amber.
  const Case cases[] = {
      {"battery 2", &StateStore::Battery2,
       {{36, -58, "28V", kWhite}, {-40, -58, " 0V", kAmber}, {-10, -62, "DCBAT", kGreen}}},
      {"AC bus 1", &StateStore::ACBus1, {{-60, -19, "28V", kWhite}, {-68, -1, "AC1", kGreen}, {-69, -46, "DC1", kAmber}}},
      {"external power", &StateStore::ExtPwr,
       {{9, 25, "115V", kWhite}, {9, 35, "400HZ", kWhite}, {-68, 12, "GEN1", kAmber}, {43, 12, "GEN2", kAmber}}},
      {"APU generator", &StateStore::APUGen, {{-31, 25, "115V", kWhite}, {-31, 35, "400HZ", kWhite}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cold();
    s.*c.on = true;
    show(SdPage::Elec);
    for (const auto& [x, y, t, colour] : c.shown) expect_text(x, y, t, colour);
  }
}

// One run value drives every figure on the page: N is the value itself, EGT nine times it and the
// bleed pressure half of it.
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
  // For 89: EGT 89 x 9 = 801, pressure 44.5 cut to 44, N needle 225 + 2 x 89 = 403, and EGT needle
  // 225 + 1.5 x 89 = 358.5, cut to 358. With status 0 the pressure is replaced by XX in amber,
  // whatever the run value.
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
    // Availability, generator and master are cleared so that the three optional items checked at
    // the end of the loop must be absent.
    s.APUAvail = s.APUGen = false;
    s.lovh_apu_master_pos = 0;
    show(SdPage::Apu);
    expect_text(-43, 2, c.n, kGreen);
    expect_text(-43, 32, c.egt, kGreen);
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
  // The page has a single valve circle; the ASSERT protects the access to element 0.
  ASSERT_EQ(valves.size(), 1u);
  EXPECT_EQ(valves[0].fore, kAmber);
  // The bar runs along the vertical duct, the open position, although the colour is amber.
  EXPECT_TRUE(line_between(sd(), 43, -68, 43, -50, kAmber));
}

// The systems have different limits: green counts as pressurised from 1451 and blue from 1. The
// cases sit on either side of each limit, so a changed comparison shows up.
TEST_F(Sd, HydColumnsTurnAmberAtTheirThresholds) {
  StateStore& s = m().state;
  struct Case {
    std::int32_t StateStore::*pressure;
    std::int32_t value;
    double x, name_x;
    const char* name;
    const char* shown;
    bool pressurised;
  };
  const Case cases[] = {
      {&StateStore::hydr_press_green, 1450, -55, -70, "GREEN", "1450", false},
      {&StateStore::hydr_press_green, 1451, -55, -70, "GREEN", "1451", true},
      {&StateStore::hydr_press_blue, 0, 0, -15, "BLUE", "0000", false},
      {&StateStore::hydr_press_blue, 1, 0, -15, "BLUE", "0001", true},
      {&StateStore::hydr_press_yellow, 3000, 55, 28, "YELLOW", "3000", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    s.*c.pressure = c.value;
    show(SdPage::Hyd);
    expect_text(c.name_x, -61, c.name, c.pressurised ? kWhite : kAmber);
    // The figure starts 10 units left of its column and is padded to four digits, so a pressure of
    // 1 reads 0001.
    expect_text(c.x - 10, -40, c.shown, c.pressurised ? kWhite : kAmber);
    // The middle column reaches down to 5, the outer two to 0, hence the choice by x.
    EXPECT_TRUE(line(c.x, -28, c.x, c.x == 0 ? 5 : 0, c.pressurised ? kGreen : kAmber));
  }
}

// A pump symbol has three forms: LO in an amber box when switched on with the engine too slow, a
// green box with the bar along the flow when it pumps, and an amber box with the bar across when
// switched off.
TEST_F(Sd, HydPumpsShowLowAndOff) {
  StateStore& s = m().state;
  struct Case {
    bool on;
    double n1;
    draw::Colour box;
    bool lo, flow, cross;
  };
  // The speed limit lies between 9.66 and 9.67. The last two cases show that a pump switched off
  // looks the same at any engine speed and does not show LO.
  const Case cases[] = {
      {true, 9.66, kAmber, true, false, false},
      {true, 9.67, kGreen, false, true, false},
      {false, 9.67, kAmber, false, false, true},
      {false, 80, kAmber, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.on << " " << c.n1);
    s.hydr_pump_green = c.on;
    panel.pin(0x270, c.n1);
    show(SdPage::Hyd);
    const auto box = rectangle(-63, 0, -46, 12);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->fore, c.box);
    EXPECT_EQ(!texts_at(-62, 0).empty(), c.lo);
    if (c.lo) expect_text(-62, 0, "LO", kAmber);
    EXPECT_EQ(line(-54.5, 0, -54.5, 12, kGreen), c.flow);
    EXPECT_EQ(line(-63, 6, -46, 6, kAmber), c.cross);
  }

  // The yellow electric pump switched on without AC bus 2 is drawn as when off.
  for (bool bus : {false, true}) {
    s.hydr_pump_elec = true;
    s.ACBus2 = bus;
    show(SdPage::Hyd);
    // EL goes green only with both the switch and the bus on; the short line beside it follows the
    // same condition.
    expect_text(62, -26, "EL", bus ? kGreen : kWhite);
    EXPECT_EQ(line(55, -20, 56, -20, kGreen), bus);
  }
}

// The transfer unit moves power only when it is on and exactly one of the two systems is driven.
// With both or neither driven it stays idle in green, and switched off it is amber even with one
// system lacking.
TEST_F(Sd, HydTransferUnitAndRamAirTurbine) {
  StateStore& s = m().state;
  struct Ptu {
    const char* what;
    bool on, green, yellow;
    draw::Colour colour;
    // The three arrows' apexes and whether they are filled green (else black).
    double apex[3];
    bool transfer;
  };
  // An arrow's first corner is its apex, which moves 6 units when the arrow turns round. Idle, the
  // apexes lie at -36, 10 and 48; passing green to yellow moves the first two to -30 and 16, and
  // yellow to green moves the third to 42, so during a transfer all three point the same way.
  const Ptu cases[] = {
      {"idle, both driven", true, true, true, kGreen, {-36, 10, 48}, false},
      {"idle, neither", true, false, false, kGreen, {-36, 10, 48}, false},
      {"off", false, true, false, kAmber, {-36, 10, 48}, false},
      {"green to yellow", true, true, false, kGreen, {-30, 16, 48}, true},
      {"yellow to green", true, false, true, kGreen, {-36, 10, 42}, true},
  };
  for (const Ptu& c : cases) {
    SCOPED_TRACE(c.what);
    s.hydr_ptu = c.on;
    s.hydr_sys_green = c.green;
    s.hydr_sys_yellow = c.yellow;
    show(SdPage::Hyd);
    expect_text(18, -26, "PTU", c.colour);
    EXPECT_EQ(line(-55, -20, -5, -20, c.colour), c.transfer);
    // Idle or off, the connection starts at -30 and leaves a gap to the green column at -55; in a
    // transfer it reaches the column.
    EXPECT_EQ(line(-30, -20, -5, -20, c.colour), !c.transfer);
    for (double apex : c.apex) {
      const auto arrow = polygon_from(apex, -20);
      ASSERT_TRUE(arrow.has_value()) << apex;
      EXPECT_EQ(arrow->fore, c.colour) << apex;
      EXPECT_EQ(arrow->fill, c.transfer ? kGreen : draw::rgb(5, 5, 5)) << apex;
    }
  }

  struct Rat {
    std::int32_t position;
    double ias;
    draw::Colour colour;
    bool joined;
  };
  // At position 2 the turbine is green from 100 knots and amber below. Position 1 stays white and
  // unconnected even at 250, so speed counts only once the turbine is out.
  for (const Rat& r : {Rat{2, 99, kAmber, true}, Rat{2, 100, kGreen, true}, Rat{3, 250, kGreen, true},
                       Rat{1, 250, kWhite, false}}) {
    SCOPED_TRACE(::testing::Message() << r.position << " at " << r.ias);
    s.airc_ram_air_pos = r.position;
    panel.pin(0x3D, r.ias);
    show(SdPage::Hyd);
    expect_text(-33, -16, "RAT", r.colour);
    EXPECT_EQ(line(-4, -10, 0, -10, r.colour), r.joined);
    const auto turbine = polygon_from(-4, -10);
    ASSERT_TRUE(turbine.has_value());
    EXPECT_EQ(turbine->fore, r.colour);
  }
}

// Tank figures are gallons times 2.99449 with the fraction dropped: 400 gives 1197.8, shown as
// 1197, and 200 gives 598.9, shown as 0598.
TEST_F(Sd, FuelAmountsByHand) {
  StateStore& s = m().state;
  panel.pin(0x130, 400);
  panel.pin(0x131, 200);
  panel.pin(0x12F, 400);
  // The recorded total equals the 1000 gallons in the tanks, so fuel used starts from zero.
  s.fuel_used_1 = s.fuel_used_2 = 1000;
  show(SdPage::Fuel);
  expect_text(-55, 22, "1197", kGreen);
  expect_text(-10, 22, "0598", kGreen);
  expect_text(26, 22, "1197", kGreen);
  // FOB: 1000 x 2.99449 = 2994.49, in a box 2 units wider than the text on the left and 3 on
  // the right, 2 right of the centre.
  draw::Dc& dc = testing::dc_of(element());
  // The total is drawn in the fourth font, so its width must be measured in that one and the
  // earlier font put back afterwards.
  const draw::GdiHandle kept = dc.select_object(sd().font(CanvasFont::Fourth));
  const std::int32_t c = sd().canvas_round_div_scale(dc.text_extent("02994").width) / 2;
  dc.select_object(kept);
  // The total comes from the unrounded sum: adding the three figures shown would give 1197 + 598 +
  // 1197 = 2992 instead of 2994.
  expect_text(2 - c, -43, "02994", kWhite);
  const auto box = rectangle(-c, -45, c + 5, -31);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->fore, kWhite);

  // Fuel used: 100 gallons burnt show 0150; a fraction of 0.7 right after a reset 0000.
  struct Used {
    double left;
    std::int32_t recorded;
    const char* shown;
  };
  // The other two tanks hold 600 gallons, so 300 here makes 900 against 1000 recorded, and 100 x
  // 1.5 is 150. With 400.7 the tanks hold more than was recorded, and the figure must stay at
  // zero.
  for (const Used& u : {Used{300, 1000, "0150"}, Used{400, 1000, "0000"}, Used{400.7, 1000, "0000"}}) {
    SCOPED_TRACE(u.shown);
    panel.pin(0x130, u.left);
    s.fuel_used_1 = s.fuel_used_2 = u.recorded;
    show(SdPage::Fuel);
    expect_text(-65, -50, u.shown, kGreen);
    expect_text(45, -50, u.shown, kGreen);
  }
}

// With dry tanks, a pump that is switched on shows LO in amber, while one switched off stays green
// with its bar across, unlike the hydraulic pumps, which are amber when off.
TEST_F(Sd, FuelPumpsOverEmptyTanks) {
  StateStore& s = m().state;
  for (std::int32_t tank : {0x12F, 0x130, 0x131}) panel.pin(tank, 0);
  struct Pump {
    double x, y;
  };
  // Upper left corners of the six boxes, each 17 wide and 14 high; the two centre pumps sit 3
  // units lower than the others.
  const Pump boxes[] = {{-61, 0}, {-43, 0}, {-21, 3}, {4, 3}, {26, 0}, {44, 0}};
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    s.fuel_left_tank_1 = s.fuel_left_tank_2 = s.fuel_ctr_tank_1 = s.fuel_ctr_tank_2 = s.fuel_right_tank_1 =
        s.fuel_right_tank_2 = on;
    show(SdPage::Fuel);
    expect_text(-55, 22, "0000", kGreen);
    for (const Pump& p : boxes) {
      const auto box = rectangle(p.x, p.y, p.x + 17, p.y + 14);
      ASSERT_TRUE(box.has_value()) << p.x;
      EXPECT_EQ(box->fore, on ? kAmber : kGreen) << p.x;
      if (on) {
        expect_text(p.x + 2, p.y + 3, "LO", kAmber);
      } else {
        EXPECT_TRUE(line(p.x, p.y + 7, p.x + 17, p.y + 7, kGreen)) << p.x;
      }
    }
  }
  EXPECT_TRUE(text("00000").has_value());

  // A little fuel: the pump switched on pumps (bar along), switched off shows the bar across.
  panel.pin(0x130, 0.5);
  s.fuel_left_tank_1 = true;
  s.fuel_left_tank_2 = false;
  show(SdPage::Fuel);
  EXPECT_TRUE(line(-52.5, 0, -52.5, 14, kGreen));
  EXPECT_TRUE(line(-43, 7, -26, 7, kGreen));
}

TEST_F(Sd, FuelValvesAndTemperature) {
  StateStore& s = m().state;
  struct Supply {
    double value;
    draw::Colour colour;
    bool open;
  };
  // Any value other than zero opens the valve, negative ones included, so the display must not
  // test for greater than zero.
  for (const Supply& v : {Supply{0, kAmber, false}, Supply{1, kGreen, true}, Supply{-1, kGreen, true}}) {
    SCOPED_TRACE(v.value);
    panel.pin(0x230, v.value);
    show(SdPage::Fuel);
    const auto valve = ellipse(-60, -35, -50, -25);
    ASSERT_TRUE(valve.has_value());
    EXPECT_EQ(valve->fore, v.colour);
    // The pipe is vertical, so an open valve has an upright bar and a shut one a level bar.
    EXPECT_EQ(line(-55, -35, -55, -25, v.colour), v.open);
    EXPECT_EQ(line(-60, -30, -50, -30, v.colour), !v.open);
  }

  for (std::int32_t status : {0, 1, 2, 3}) {
    SCOPED_TRACE(status);
    s.APUStatus = status;
    show(SdPage::Fuel);
    // Status 0 and 3 both count as shut. The circle stays green in either state, and only the stub
    // above it turns amber.
    const bool open = status == 1 || status == 2;
    EXPECT_TRUE(line(-25, -35, -25, -30, open ? kGreen : kAmber));
    EXPECT_EQ(ellipse(-30, -30, -20, -20)->fore, kGreen);
    EXPECT_EQ(line(-25, -30, -25, -20, kGreen), open);
    EXPECT_EQ(line(-30, -25, -20, -25, kGreen), !open);
  }

  for (double crossfeed : {0.0, 1.0}) {
    panel.pin(0x134, crossfeed);
    show(SdPage::Fuel);
    // This pipe runs across the page, so the level bar means open here, the reverse of the supply
    // valves above.
    EXPECT_EQ(line(-11, -15, 11, -15, kGreen), crossfeed != 0.0);
    EXPECT_EQ(line(0, -20, 0, -10, kGreen), crossfeed == 0.0);
  }

  struct Temperature {
    double air;
    const char* shown;
    draw::Colour colour;
  };
  // The figure is the air temperature plus 3 with the fraction dropped, but the colour is judged
  // before that. Air at -47.0 gives -44.0, green, and -47.1 gives -44.1, which reads the same and
  // is amber. At the top 55.0 is still green and 55.5 amber.
  for (const Temperature& t : {Temperature{-47.0, "-44", kGreen}, Temperature{-47.1, "-44", kAmber},
                               Temperature{52.0, "55", kGreen}, Temperature{52.5, "55", kAmber}}) {
    SCOPED_TRACE(t.air);
    panel.pin(0x155, t.air);
    show(SdPage::Fuel);
    expect_text(-47, 37, t.shown, t.colour);
    expect_text(39, 37, t.shown, t.colour);
    expect_text(-60, 37, "\xB0" "C", kWhite);
    expect_text(56, 37, "\xB0" "C", kWhite);
  }
}

// The systems drive the CAB PRESS page: with engine 1's bleed supplying the left side, PACK 1's
// symbol is green while the pack is on and amber once it is switched off.
TEST_F(Sd, SystemsDriveTheCabPressPacks) {
  StateStore& s = m().state;
  s.sd_Mode = static_cast<std::int32_t>(SdPage::Press);
  // Engine speed for the bleed; the test sets only this and the switches, and leaves the bleed and
  // pack state to the systems.
  panel.pin(0x270, 60);
  s.airc_bleed1 = true;
  const draw::Surface& picture = testing::dc_of(element()).surface();
  for (const auto& [switched_off, colour] : {std::pair{false, kGreen}, std::pair{true, kAmber}}) {
    SCOPED_TRACE(switched_off);
    // The flag is true when the pack is switched off, so false is the working state.
    s.airc_pack1 = switched_off;
    // Twelve steps of 55 ms, 660 ms in all, let the systems settle and the gauge redraw. The frame
    // comes from the running panel here, so the result is read from the picture and not through
    // show().
    for (int i = 0; i < 12; ++i) panel.advance(std::chrono::milliseconds(55));
    // Set by the systems and not by this test; without it an amber pack could simply mean that no
    // bleed reached it.
    ASSERT_TRUE(s.BleedL);
    const draw::PixelPoint base = sd().map(-55, 38);
    // The base's outline, within a pixel of the point.
    bool found = false;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) found = found || picture.pixel(base.x + dx, base.y + dy) == colour;
    EXPECT_TRUE(found);
  }
}

// The systems drive the HYD page: engine 1's pump line turns green once the engine turns.
TEST_F(Sd, SystemsDriveTheHydPage) {
  StateStore& s = m().state;
  m().state.sd_Mode = static_cast<std::int32_t>(SdPage::Hyd);
  s.hydr_pump_green = true;
  panel.pin(0x270, 0);
  // Eight steps, 440 ms, for the systems to work out the pressure and the gauge to draw it.
  for (int i = 0; i < 8; ++i) panel.advance(std::chrono::milliseconds(55));
  const draw::Surface& picture = testing::dc_of(element()).surface();
  // A point in the middle of the green system's column, which runs from -28 to 0 at x = -55, so
  // the pixel carries the line's colour.
  const draw::PixelPoint on_line = sd().map(-55, -15);
  EXPECT_EQ(picture.pixel(on_line.x, on_line.y), kAmber);
  panel.pin(0x270, 20);
  for (int i = 0; i < 8; ++i) panel.advance(std::chrono::milliseconds(55));
  EXPECT_EQ(picture.pixel(on_line.x, on_line.y), kGreen);
}

// The BLEED page's pack temperatures and needles, by hand from the pack rules.
TEST_F(Sd, BleedPackTemperaturesAndNeedles) {
  StateStore& s = m().state;
  // Called before each case, so that a case states just what differs from no bleed, both packs on,
  // both knobs at zero and both engines stopped.
  auto reset = [&] {
    s.EngBleed_1 = s.EngBleed_2 = s.APUBleed = s.BleedL = s.BleedR = false;
    s.airc_bleed1 = s.airc_bleed2 = s.airc_pack1 = s.airc_pack2 = false;
    s.airc_ctmp_pos = s.airc_ftmp_pos = 0;
    panel.pin(0x270, 0);
    panel.pin(0x283, 0);
  };
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* pack1;
    double lower1;  // the lower needle's bearing; amber when the pack is not fed
    bool fed1;
    const char* pack2;
    bool fed2;
  };
  // With engine bleed, a pack's temperature is 40 + 0.6 x N1 of its own engine: 60 gives 76, 100
  // gives 100 and 5 gives 43. APU bleed alone gives 50. The lower needle stands at 435 minus the
  // temperature, for example 435 - 76 = 359.
  const Case cases[] = {
      {"engine 1 at 60, pack 2 off",
       [&] {
         panel.pin(0x270, 60);
         s.EngBleed_1 = s.airc_bleed1 = s.BleedL = s.BleedR = true;
         s.airc_pack2 = true;
       },
       "76\xB0" "C", 359, true, "0\xB0" "C", false},
      {"engine 1 at 100",
       [&] {
         panel.pin(0x270, 100);
         s.EngBleed_1 = s.airc_bleed1 = s.BleedL = true;
       },
       "100\xB0" "C", 335, true, "0\xB0" "C", false},
      {"APU bleed only",
       [&] { s.APUBleed = s.BleedL = s.BleedR = true; },
       "50\xB0" "C", 385, true, "50\xB0" "C", true},
      {"engine 1 at N1 5 feeds pack 1 from elsewhere",
       [&] {
         panel.pin(0x270, 5);
         panel.pin(0x283, 60);
         s.airc_bleed1 = s.airc_bleed2 = s.EngBleed_2 = s.BleedL = s.BleedR = true;
       },
       "43\xB0" "C", 392, true, "76\xB0" "C", true},
      {"fed with no source: the air temperature",
       [&] {
         s.BleedL = true;
         panel.pin(0x15E, 0.1);
       },
       "25\xB0" "C", 410, true, "0\xB0" "C", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    // Must come after reset(), which would otherwise undo the case's settings.
    c.set();
    show(SdPage::Bleed);
    expect_text(-70, -35, c.pack1, kGreen);
    expect_text(50, -35, c.pack2, kGreen);
    // A pack without supply parks its needles at 285 in amber; its temperature reads 0 but stays
    // green.
    EXPECT_TRUE(needle(-60, -17, 8, c.fed1 ? c.lower1 : 285, c.fed1 ? kGreen : kAmber));
    EXPECT_TRUE(needle(60, -36, 8, 285, c.fed2 ? kGreen : kAmber));
  }

  // The knobs: position plus 20 degrees, the upper needle 23 degrees a step from 285.
  for (const auto& [position, shown, bearing] : {std::tuple{0, "20\xB0" "C", 285.0}, std::tuple{6, "26\xB0" "C", 423.0}}) {
    SCOPED_TRACE(position);
    reset();
    // The left side needs a supply, otherwise the needle would be amber and parked. At position 6
    // the upper needle stands at 285 + 6 x 23 = 423.
    s.APUBleed = s.BleedL = true;
    s.airc_ctmp_pos = position;
    show(SdPage::Bleed);
    expect_text(-70, -52, shown, kGreen);
    EXPECT_TRUE(needle(-60, -36, 8, bearing, kGreen));
  }
}

// Covers the parts of the page driven by engine speed, bleed state, crossbleed knob and ground
// contact.
TEST_F(Sd, BleedValvesDuctsAndGround) {
  StateStore& s = m().state;
  s.EngBleed_1 = true;
  // The valve beside the duct closes at N1 40 exactly and is still open at 39.9; the bleed valve
  // itself stays open in both cases.
  for (const auto& [n1, open] : {std::pair{39.9, true}, std::pair{40.0, false}}) {
    SCOPED_TRACE(n1);
    panel.pin(0x270, n1);
    show(SdPage::Bleed);
    EXPECT_TRUE(line(-60, -10, -60, 40, kGreen)) << "the duct up from the open bleed valve";
    EXPECT_EQ(line(-45, 40, -35, 40, kGreen), open);
    EXPECT_EQ(line(-40, 35, -40, 45, kGreen), !open);
    expect_text(-68, 0, "30 PSI", kWhite);
    expect_text(-65, 10, "160\xB0" "C", kWhite);
  }
  s.EngBleed_1 = false;
  panel.pin(0x270, 5);
  show(SdPage::Bleed);
  // The duct is vertical, so a level bar across it means that the bleed valve is shut.
  EXPECT_TRUE(line(-65, 30, -55, 30, kGreen));
  // The shorter texts start further right than 30 PSI and 160 degrees did, so the expected x
  // values change with the state.
  expect_text(-65, 0, "0 PSI", kWhite);
  expect_text(-60, 10, "0\xB0" "C", kWhite);

  // The crossbleed: APU air passes at position 1, engine air only at 2.
  struct Cross {
    const char* what;
    bool apu, engine;
    std::int32_t position;
    bool to_right, shut;
  };
  // Position 1 separates the two sources: APU air passes and engine air does not. Each of the
  // other settings is tested with the source that tells it apart.
  for (const Cross& c : {Cross{"APU at 1", true, false, 1, true, false}, Cross{"APU at 0", true, false, 0, false, true},
                         Cross{"engine at 1", false, true, 1, false, true},
                         Cross{"engine at 2", false, true, 2, true, false}}) {
    SCOPED_TRACE(c.what);
    s.APUBleed = c.apu;
    s.EngBleed_1 = c.engine;
    s.airc_xbleed_pos = c.position;
    show(SdPage::Bleed);
    EXPECT_EQ(line(60, -5, 60, -7, kGreen), c.to_right);
    EXPECT_EQ(line(20, -10, 20, 0, kGreen), c.shut);
  }

  for (const auto& [ground, shown] : {std::pair{1.0, true}, std::pair{0.0, false}}) {
    panel.pin(0x3C, ground);
    show(SdPage::Bleed);
    EXPECT_EQ(!texts_at(-25, 10).empty(), shown);
    if (shown) expect_text(-25, 10, "GND", kGreen);
    EXPECT_EQ(polygon_from(-20, 8).has_value(), shown);
  }
}

// Checks the mode caption and the pack colours. The dials are read in every pack case to show that
// they do not depend on the bleed.
TEST_F(Sd, CabPressModeAndPacks) {
  StateStore& s = m().state;
  for (bool manual : {true, false}) {
    s.lovh_cabpress_pos = manual;
    show(SdPage::Press);
    if (manual) {
      expect_text(-8, 2, "MAN", kGreen);
      EXPECT_FALSE(text("SYS 1").has_value());
    } else {
      expect_text(-23, 6, "SYS 1", kGreen);
      EXPECT_FALSE(text("MAN").has_value());
    }
  }

  // A pack is green while its side's bleed supplies it and it is not switched off.
  struct Pack {
    bool bleed_l, pack1_off, bleed_r, pack2_off;
    draw::Colour pack1, pack2;
  };
  // The last case fails each pack for a different reason: pack 1 is on but has no bleed, while
  // pack 2 has bleed but is switched off.
  for (const Pack& p : {Pack{true, false, false, false, kGreen, kAmber}, Pack{true, true, true, false, kAmber, kGreen},
                        Pack{false, false, true, true, kAmber, kAmber}}) {
    s.BleedL = p.bleed_l;
    s.airc_pack1 = p.pack1_off;
    s.BleedR = p.bleed_r;
    s.airc_pack2 = p.pack2_off;
    show(SdPage::Press);
    EXPECT_EQ(polygon_from(-58, 38)->fore, p.pack1);
    EXPECT_EQ(polygon_from(52, 38)->fore, p.pack2);
    // The dials are fixed.
    expect_text(-45, -25, "2.5", kGreen);
    expect_text(3, -30, "1150", kGreen);
    expect_text(45, -25, "4150", kGreen);
    EXPECT_TRUE(needle(-45, -25, 18, 315, kGreen));
    EXPECT_TRUE(needle(0, -25, 18, 270, kGreen));
    EXPECT_TRUE(needle(45, -25, 18, 330, kGreen));
  }
}

// The pipe is level here, so a level bar means open and an upright one shut.
TEST_F(Sd, CondHotAirValveAndUnitBlock) {
  StateStore& s = m().state;
  s.airc_hotair_pos = true;
  show(SdPage::Cond);
  EXPECT_TRUE(line(40, 35, 50, 35, kGreen));
  EXPECT_FALSE(line(45, 30, 45, 40, kGreen));
  // Kept to compare with the shut state: the valve may change the bar but none of the page's
  // texts.
  const std::vector<DrawRecord> open_texts = texts();
  s.airc_hotair_pos = false;
  show(SdPage::Cond);
  EXPECT_TRUE(line(45, 30, 45, 40, kGreen));
  EXPECT_FALSE(line(40, 35, 50, 35, kGreen));
  ASSERT_EQ(texts().size(), open_texts.size());
  for (std::size_t i = 0; i < open_texts.size(); ++i) EXPECT_EQ(texts()[i].text, open_texts[i].text);

  // The unit block ends at x = 75 at the gauge's size and at twice it.
  auto unit_block_end = [](SdDisplay& d, const draw::DrawLog& log) {
    for (const DrawRecord& r : log.of_kind(DrawRecord::Kind::Text))
      if (r.text == "\xB0" "C" && r.box.top == d.map(0, -73).y) return r.box.left + r.box.width;
    return -1;
  };
  const int end = unit_block_end(sd(), log);
  // Measured text widths and the mapped edge round separately, so a small difference is allowed,
  // and a larger one at twice the size.
  EXPECT_NEAR(end, sd().map(75, 0).x, 1.5);
  testing::OwnElement big(298, 294);
  SdDisplay doubled(m(), &big.element, true);
  doubled.page = static_cast<std::int32_t>(SdPage::Cond);
  doubled.set_brightness(90);
  doubled.canvas_draw_frame(&big.element);
  EXPECT_NEAR(unit_block_end(doubled, big.log), doubled.map(75, 0).x, 2.5);

  // The duct temperatures stand on the display's near-black, hiding the outline behind them.
  const auto duct = texts_at(-50, -12);
  ASSERT_EQ(duct.size(), 1u);
  // An opaque text paints its own background box, which is what covers the outline. Its 4, 4, 4
  // differs from the 5, 5, 5 of the black brush, so the two must not be swapped in the checks.
  EXPECT_FALSE(duct[0].transparent);
  EXPECT_EQ(duct[0].back, draw::rgb(4, 4, 4));
}

// One system at a time shows which surfaces it moves: any of them serves the spoilers and rudder,
// green or blue the ailerons and left elevator, blue or yellow the right elevator, and green or
// yellow the trim.
TEST_F(Sd, FctlColoursFollowTheHydraulics) {
  StateStore& s = m().state;
  // The spoilers are fully out in every case, so missing extension marks in the case without
  // hydraulics come from the lost pressure and not from their position.
  panel.pin(0x146, 16384);
  struct Case {
    const char* what;
    std::int32_t green, blue, yellow;
    draw::Colour g, b, y, spoilers, ailerons, left_elevator, right_elevator, rudder, trim;
    bool numbers;
  };
  const Case cases[] = {
      {"none", 0, 0, 0, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, true},
      {"blue", 0, 3000, 0, kAmber, kGreen, kAmber, kGreen, kGreen, kGreen, kGreen, kGreen, kAmber, false},
      {"yellow", 0, 0, 3000, kAmber, kAmber, kGreen, kGreen, kAmber, kAmber, kGreen, kGreen, kGreen, false},
      {"green", 3000, 0, 0, kGreen, kAmber, kAmber, kGreen, kGreen, kGreen, kAmber, kGreen, kGreen, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All three pressures are written each time, so the system from the previous case is switched
    // off again.
    s.hydr_press_green = c.green;
    s.hydr_press_blue = c.blue;
    s.hydr_press_yellow = c.yellow;
    show(SdPage::Fctl);
    expect_text(-13, -70, "G", c.g);
    expect_text(-59, 35, "G", c.g);
    expect_text(64, 35, "B", c.b);
    expect_text(56, 35, "Y", c.y);
    EXPECT_TRUE(line(-58, -36, -53, -36, c.spoilers));
    EXPECT_TRUE(line(14, -44, 18, -44, c.spoilers));
    EXPECT_TRUE(line(-55, -30, -55, 5, c.ailerons));
    EXPECT_TRUE(line(-45, 9, -45, 45, c.left_elevator));
    EXPECT_TRUE(line(45, 9, 45, 45, c.right_elevator));
    EXPECT_EQ(polygon_from(-54, -12)->fore, c.ailerons);
    EXPECT_EQ(polygon_from(44, 27)->fore, c.right_elevator);
    const auto rudder = of_kind(DrawRecord::Kind::Arc);
    ASSERT_EQ(rudder.size(), 1u);
    EXPECT_EQ(rudder[0].fore, c.rudder);
    expect_trim("0.0\xB0" "UP", c.trim);
    // Without hydraulics the panel numbers show and no extension marks, whatever the spoilers.
    EXPECT_EQ(!texts_at(-56, -47).empty(), c.numbers);
    EXPECT_EQ(!texts_at(13, -55).empty(), c.numbers);
    EXPECT_EQ(line(-56, -36, -56, -39, c.spoilers), !c.numbers);
  }
}

TEST_F(Sd, FctlSurfacesAndTrimByHand) {
  StateStore& s = m().state;
  // Blue alone powers the spoilers, ailerons, elevators and rudder, so their marks are green; the
  // trim stays amber.
  s.hydr_press_blue = 3000;
  // The marks appear at half of the 16384 used in the test above, 8192, and not one step below it.
  for (const auto& [spoilers, marks] : {std::pair{8191.0, false}, std::pair{8192.0, true}}) {
    SCOPED_TRACE(spoilers);
    panel.pin(0x146, spoilers);
    show(SdPage::Fctl);
    // Five marks on each wing, each 10 units further in and 2 higher than the last. On the left, k
    // = 4 gives x = -16 and y from -44 to -47.
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(line(-56 + 10 * k, -36 - 2 * k, -56 + 10 * k, -39 - 2 * k, kGreen), marks) << k;
      EXPECT_EQ(line(56 - 10 * k, -36 - 2 * k, 56 - 10 * k, -39 - 2 * k, kGreen), marks) << k;
    }
  }

  // 10 degrees of aileron: the left tip at -6, the right at -18; -15 of elevator: both at 36.
  panel.pin(0x310, 0.174533);
  panel.pin(0x30E, -15 * std::numbers::pi / 180);
  show(SdPage::Fctl);
  EXPECT_TRUE(polygon_from(-54, -6).has_value());
  EXPECT_TRUE(polygon_from(54, -18).has_value());
  EXPECT_TRUE(polygon_from(-44, 36).has_value());
  EXPECT_TRUE(polygon_from(44, 36).has_value());

  // The rudder index turns about (0, 32) by twice the deflection, the tip to the right for a
  // positive one.
  panel.pin(0x312, 10 * std::numbers::pi / 180);
  show(SdPage::Fctl);
  // Neutral points along 180 and the index turns by twice the deflection, so 10 degrees give 180 -
  // 20 = 160.
  const draw::PixelPoint tip = sd().canvas_rotate_to_point(0, 10, 160, 0, 32);
  bool found = false;
  for (const DrawRecord& r : of_kind(DrawRecord::Kind::Polygon))
    if (r.points.size() >= 3 && r.points[2].x == tip.x && r.points[2].y == tip.y) found = true;
  EXPECT_TRUE(found);
  // Guards the direction itself: with the sign reversed the tip would lie left of the centre.
  EXPECT_GT(tip.x, sd().map(0, 0).x);

  struct Trim {
    double degrees;
    const char* shown;
  };
  // The figure is the amount without its sign, to one decimal, followed by UP or DN. The direction
  // is taken before rounding, so -0.04 reads 0.0 DN, while exactly zero counts as UP.
  for (const Trim& t : {Trim{2.5, "2.5\xB0" "UP"}, Trim{-2.5, "2.5\xB0" "DN"}, Trim{0, "0.0\xB0" "UP"},
                        Trim{-0.04, "0.0\xB0" "DN"}, Trim{12.34, "12.3\xB0" "UP"}}) {
    SCOPED_TRACE(t.shown);
    panel.pin(0x30F, t.degrees * std::numbers::pi / 180);
    show(SdPage::Fctl);
    expect_trim(t.shown, kAmber);  // blue alone does not move the trim
  }

  s.fltc_elac1 = s.fltc_elac2 = s.fltc_sec1 = s.fltc_sec3 = true;
  // One computer is off, so its number alone must turn amber; that ties each number to its own
  // flag.
  s.fltc_sec2 = false;
  show(SdPage::Fctl);
  expect_text(-17, -33, "1", kGreen);
  expect_text(-7, -29, "2", kGreen);
  expect_text(24, -33, "1", kGreen);
  expect_text(34, -29, "2", kAmber);
  expect_text(45, -25, "3", kGreen);
}

// The gear position sets both the doors' angle and the leg's symbol, first with all three legs
// together and then with the nose leg alone.
TEST_F(Sd, WheelDoorsAndSymbolsFollowTheGear) {
  StateStore& s = m().state;
  // Whether a radial door line from a hinge at a bearing is drawn.
  auto door = [&](double length, double bearing, double hx, double hy) { return needle(hx, hy, length, bearing, kGreen); };
  struct Case {
    double position;
    double d;
    bool symbol;
    draw::Colour colour;
  };
  // The door angle is a tenth of the position up to 100 degrees at 1000. Above 1000 the leg's
  // symbol appears, red while the gear travels and green from 16300; at exactly 1000 there is no
  // symbol yet.
  const Case cases[] = {
      {0, 0, false, {}},        {500, 50, false, {}},        {1000, 100, false, {}},
      {1001, 100, true, kRed},  {1001.7, 100, true, kRed},   {16299, 100, true, kRed},
      {16300, 100, true, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    for (std::int32_t gear : {0x14C, 0x14D, 0x14E}) panel.pin(gear, c.position);
    show(SdPage::Wheel);
    // Doors of a pair mirror each other: one swings from 90 upwards and the other from 270
    // downwards, so at 50 degrees they stand at 140 and 220.
    EXPECT_TRUE(door(15, c.d + 90, -13, -50));
    EXPECT_TRUE(door(15, 270 - c.d, 16, -50));
    EXPECT_TRUE(door(30, 270 - c.d, -35, -30));
    EXPECT_TRUE(door(30, c.d + 90, 35, -30));
    for (const auto& [x, y] : {std::pair{-10.0, -45.0}, std::pair{-60.0, -25.0}, std::pair{37.0, -25.0}}) {
      const auto sym = polygon_from(x, y);
      EXPECT_EQ(sym.has_value(), c.symbol) << x;
      // The check on sym keeps a missing polygon from being read after the expectation above has
      // already failed.
      if (sym && c.symbol) {
        EXPECT_EQ(sym->fore, c.colour) << x;
      }
    }
  }

  // The nose down and the mains up: the nose symbol alone.
  panel.pin(0x14C, 16383);
  panel.pin(0x14D, 0);
  panel.pin(0x14E, 0);
  show(SdPage::Wheel);
  EXPECT_TRUE(polygon_from(-10, -45).has_value());
  EXPECT_FALSE(polygon_from(-60, -25).has_value());
  EXPECT_FALSE(polygon_from(37, -25).has_value());
  EXPECT_TRUE(door(30, 270, -35, -30));

  // Setting 1 is the one at which the caption disappears; 0 and the settings above 1 show it.
  for (std::int32_t setting : {0, 1, 2, 3, 4}) {
    s.abrk_setting = setting;
    show(SdPage::Wheel);
    EXPECT_EQ(!texts_at(-10, 10).empty(), setting != 1) << setting;
    if (setting != 1) expect_text(-10, 10, "ABRK", kGreen);
  }

  // The nose wheels: the lower arcs of their ellipses, between the box's lower corners.
  const auto arcs = of_kind(DrawRecord::Kind::Arc);
  ASSERT_EQ(arcs.size(), 10u);
  const draw::Surface& picture = testing::dc_of(element()).surface();
  // The log says that arcs were drawn but not which half of the ellipse they cover, so the lower
  // and upper edge of one wheel are read from the picture, with a pixel of play up and down.
  const draw::PixelPoint bottom = sd().map(-13.5, -20), top = sd().map(-13.5, -40);
  bool bottom_lit = false, top_lit = false;
  for (int dy = -1; dy <= 1; ++dy) {
    bottom_lit = bottom_lit || picture.pixel(bottom.x, bottom.y + dy) == kGreen;
    top_lit = top_lit || picture.pixel(top.x, top.y + dy) == kGreen;
  }
  EXPECT_TRUE(bottom_lit);
  EXPECT_FALSE(top_lit);
}

TEST_F(Sd, DoorOxyShowsTheDoorsOpenOnlyWhenParked) {
  // Sets every condition for parked, so each case below breaks a single one.
  auto park = [&] {
    panel.pin(0x143, 16001);
    panel.pin(0x340, 0);
    panel.pin(0x3C, 1);
    panel.pin(0x270, 0);
    panel.pin(0x283, 0);
    panel.pin(0x170, 0);
  };
  struct Case {
    const char* what;
    std::int32_t var;
    double value;
    bool parked;
  };
  // The limits are strict: the brake must be above 16000, the speed below 2.0 and each engine
  // below 5.0. The speed keeps its sign, so -3.0 still counts as standing.
  const Case cases[] = {
      {"parked", 0x143, 16001, true},      {"brake at 16000", 0x143, 16000, false},
      {"speed 2.0", 0x340, 2.0, false},    {"speed negative", 0x340, -3.0, true},
      {"engine 1 at 5.0", 0x270, 5.0, false}, {"engine 2 at 5.0", 0x283, 5.0, false},
      {"beacon on", 0x170, 1, false},      {"airborne", 0x3C, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    park();
    // Pinned after park(), so that the case's value replaces the parked one.
    panel.pin(c.var, c.value);
    show(SdPage::DoorOxy);
    EXPECT_EQ(text("CABIN").has_value(), c.parked);
    std::size_t cargo = 0;
    for (const DrawRecord& r : texts()) cargo += r.text == "CARGO" && r.fore == kAmber ? 1 : 0;
    EXPECT_EQ(cargo, c.parked ? 2u : 0u);
    std::size_t dotted = 0, amber_filled = 0, green_outlines = 0;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Line)) dotted += r.style == draw::PenStyle::Dot ? 1 : 0;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Rectangle)) {
      amber_filled += r.fore == kAmber && r.filled && r.fill == kAmber ? 1 : 0;
      green_outlines += r.fore == kGreen ? 1 : 0;
    }
    EXPECT_EQ(dotted, c.parked ? 3u : 0u);
    EXPECT_EQ(amber_filled, c.parked ? 3u : 0u);
    // There are twelve door rectangles in either state: parked, three turn into filled amber ones
    // and nine stay green outlines; otherwise all twelve are green.
    EXPECT_EQ(green_outlines, c.parked ? 9u : 12u);
    expect_text(3, -70, "OXY 1790", kGreen);
    expect_text(57, -70, "PSI", kCyan);
    // The dotted pen lives only within the draw.
    EXPECT_EQ(testing::dc_of(element()).objects().live_objects(), live_objects_after_first_draw());
  }
}

// Ten minutes of flight with the engines running: the FUEL page's fuel used and fuel on board
// follow the tanks the simulator reports.
TEST(SdFlight, TenMinutesOfFlightShowOnTheFuelPage) {
  // The scenario file is read from this folder, so the folder has to outlive the panel declared
  // after it.
  testkit::TempFolder folder{"sd-flight"};
  testkit::write_file(folder.path() / "scenario.txt", "start air 51 0 10000 0 250\nengines running\n");
  pellwick::testing::Panel panel(
      pellwick::testing::PanelSetup{.root = folder.path(), .scenario = folder.path() / "scenario.txt"});
  Module& m = panel.module();
  m.state.SDLights = 90;
  m.state.sd_Mode = static_cast<std::int32_t>(SdPage::Fuel);
  panel.pin(0x2E4, 1);
  panel.advance(std::chrono::milliseconds(55));
  // Without fuel flow the figures below would not change and the test would show nothing.
  ASSERT_GT(panel.variable(0x27E), 0) << "the engines burn fuel";
  const double before = panel.variable(0x12F) + panel.variable(0x130) + panel.variable(0x131);
  panel.sim().gauges().set_drawing(false);  // the page is looked at after the ten minutes
  for (int i = 0; i < 600; ++i) panel.advance(std::chrono::seconds(1));
  panel.sim().gauges().set_drawing(true);

  draw::DrawLog log;
  // The log is attached after the ten minutes, so it holds just the frames drawn in the next four
  // steps.
  platform::fsapi::ElementHeader* element = testing::child_element("SD");
  testing::dc_of(element).surface().attach_log(&log);
  for (int i = 0; i < 4; ++i) panel.advance(std::chrono::milliseconds(55));
  // The log is local to this test, so the surface must let go of it before it is destroyed.
  testing::dc_of(element).surface().attach_log(nullptr);

  const double tanks = panel.variable(0x12F) + panel.variable(0x130) + panel.variable(0x131);
  ASSERT_LT(tanks, before - 10);
  const double used = (m.state.fuel_used_1 - tanks) * 1.5;
  // A figure above 10 makes sure that a display stuck at 0000 cannot pass.
  ASSERT_GT(used, 10);
  char fuel_used[32], on_board[32];
  // The cast drops the fraction as the display does, and the padding to four and five digits must
  // match the drawn texts exactly.
  std::snprintf(fuel_used, sizeof fuel_used, "%04d", static_cast<int>(used));
  std::snprintf(on_board, sizeof on_board, "%05d", static_cast<int>(tanks * 2.99449));
  const draw::PixelPoint at = m.displays.sd->map(-65, -50);
  bool used_shown = false, on_board_shown = false;
  for (const DrawRecord& r : log.of_kind(DrawRecord::Kind::Text)) {
    used_shown = used_shown || (r.text == fuel_used && r.box.left == at.x && r.box.top == at.y);
    on_board_shown = on_board_shown || r.text == on_board;
  }
  EXPECT_TRUE(used_shown) << fuel_used;
  EXPECT_TRUE(on_board_shown) << on_board;
}

// The WHEEL page on the panel while simhost's gear model moves the gear: the nose symbol green
// while down, red while it travels, gone once it is up.
TEST(SdFlight, TheNoseGearSymbolFollowsTheGearUp) {
  pellwick::testing::Panel panel;  // parked at the gate
  Module& m = panel.module();
  m.state.SDLights = 90;
  m.state.sd_Mode = static_cast<std::int32_t>(SdPage::Wheel);
  panel.pin(0x2E4, 1);
  // Steps of 55 ms until the duration is reached, so the time is rounded up: 500 ms become 10
  // steps, 550 ms.
  auto run = [&](std::chrono::milliseconds duration) {
    for (auto t = std::chrono::milliseconds(0); t < duration; t += std::chrono::milliseconds(55))
      panel.advance(std::chrono::milliseconds(55));
  };
  run(std::chrono::milliseconds(500));
  const draw::Surface& picture = testing::dc_of(testing::child_element("SD")).surface();
  // A point inside the nose symbol, so the pixel shows its fill and not its outline.
  const draw::PixelPoint nose = m.displays.sd->map(0, -39);
  ASSERT_GE(panel.variable(0x14C), 16300);
  EXPECT_EQ(picture.pixel(nose.x, nose.y), kGreen);

  // In the air, gear up: red while the nose gear travels, black once it is in its bay.
  panel.pin(0x3C, 0);
  panel.sim().key_events().send(0x10022, 0);
  run(std::chrono::milliseconds(3000));
  // Both limits are those at which the symbol appears and turns green, so this confirms that the
  // gear is still travelling when red is expected.
  ASSERT_GT(panel.variable(0x14C), 1000);
  ASSERT_LT(panel.variable(0x14C), 16300);
  EXPECT_EQ(picture.pixel(nose.x, nose.y), kRed);
  run(std::chrono::milliseconds(12000));
  ASSERT_EQ(panel.variable(0x14C), 0);
  EXPECT_EQ(picture.pixel(nose.x, nose.y), draw::rgb(5, 5, 5));
}

// Every value the pages and the strip read, at NaN and at 1e300: each frame draws,
// bounded, without a fault (the sanitizer build checks the conversions).
TEST_F(Sd, ExtremeValuesDrawWithoutFault) {
  // The two power variables are left out, so they stay on and every page is really drawn with
  // these values.
  const std::int32_t vars[] = {0x12F, 0x130, 0x131, 0x231, 0x232, 0x23B, 0x23C, 0x282, 0x295, 0x15E,
                               0x320, 0x6,   0x7,   0x132, 0x155, 0x3D,  0x270, 0x283, 0x230, 0x23A, 0x134};
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300}) {
    SCOPED_TRACE(bad);
    for (std::int32_t v : vars) panel.pin(v, bad);
    // The integers are put at their limits so that products and differences made from them, such
    // as the recorded fuel minus the tanks, are tried where they could overflow.
    m().state.APUEGT = std::numeric_limits<std::int32_t>::max();
    m().state.fuel_used_1 = std::numeric_limits<std::int32_t>::min();
    m().state.hydr_press_green = std::numeric_limits<std::int32_t>::max();
    m().state.hydr_press_blue = std::numeric_limits<std::int32_t>::min();
    // The switches are on so that the branches that compare and show the extreme values are
    // entered.
    m().state.hydr_pump_green = m().state.hydr_pump_yellow = m().state.fuel_left_tank_1 = true;
    m().state.airc_ram_air_pos = 2;
    m().state.airc_ctmp_pos = std::numeric_limits<std::int32_t>::max();
    m().state.BleedL = m().state.BleedR = m().state.EngBleed_1 = true;
    // Despite the loop variable's name, this list also holds the control surfaces, the parking
    // brake, the speed and the beacon.
    for (std::int32_t gear : {0x14C, 0x14D, 0x14E, 0x146, 0x310, 0x30E, 0x312, 0x30F, 0x143, 0x340, 0x170})
      panel.pin(gear, bad);
    for (std::uint32_t page = 0; page <= kSdLastPage; ++page) {
      SCOPED_TRACE(page);
      show(static_cast<SdPage>(page));
      // The strip is on every page, so finding its caption shows that the frame was drawn in spite
      // of the bad values.
      EXPECT_TRUE(text("TAT").has_value());
      // Strictly less than the buffer's size, which leaves room for the terminating zero.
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
  // A point 5 units into the underline, which starts at -75, and below it one at the centre,
  // beyond the heading's end. Together they show that the line is there and stops with the text.
  const draw::PixelPoint under = sd().map(-70, size.height - 74);
  const draw::PixelPoint middle = sd().map(0, size.height - 74);
  EXPECT_EQ(picture.pixel(under.x, under.y), kWhite);
  EXPECT_EQ(picture.pixel(middle.x, middle.y), draw::rgb(5, 5, 5));  // the black brush

  m().state.sd_Mode = static_cast<std::int32_t>(SdPage::Elec);
  // Only the switches are set; the battery flags that the page reads must come from the systems.
  m().state.elec_bat_switch_1_pos = m().state.elec_bat_switch_2_pos = true;
  for (int i = 0; i < 8; ++i) panel.advance(std::chrono::milliseconds(55));
  // Cleared after the systems have settled, so that frames drawn before the batteries came on do
  // not count. expect_text() wants exactly one text at each point, so the four steps that follow
  // must bring exactly one redraw.
  log.clear();
  for (int i = 0; i < 4; ++i) panel.advance(std::chrono::milliseconds(55));
  ASSERT_TRUE(m().state.Battery1 && m().state.Battery2);
  expect_text(-40, -58, "28V", kWhite);
  expect_text(36, -58, "28V", kWhite);
}

}  // namespace
}  // namespace pellwick::displays
