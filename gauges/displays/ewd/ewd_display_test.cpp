// The engine and warning display on a 149 x 147 element: what it shows of the engines, the
// thrust limit, the flaps and the memo for the simulator's variables, the FMC's blocks and
// the panel state, read off the recording canvas.
#include "gauges/displays/ewd/ewd_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "link/blocks.h"
#include "link/gauge_blocks.h"
#include "platform/draw/dc.h"
#include "platform/draw/draw.h"
#include "platform/fsapi/fsapi.h"
#include "platform/ipc/ipc_test_support.h"

namespace pellwick::displays {
namespace {

namespace fsapi = platform::fsapi;
using draw::DrawRecord;

// The log keeps colours as draw::Colour. At the fixture's full brightness they match the display's
// own colours unchanged.
constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kGreen = draw::rgb(0, 192, 0);
constexpr draw::Colour kCyan = draw::rgb(0, 255, 255);
constexpr draw::Colour kAmber = draw::rgb(255, 160, 25);
constexpr draw::Colour kRed = draw::rgb(255, 0, 0);
constexpr draw::Colour kPaleOrange = draw::rgb(255, 211, 148);

// Degrees Rankine for a whole EGT in degrees Celsius, half a degree above it.
double rankine(int celsius) { return 491.67 + (celsius + 0.5) * 1.8; }

// Answers variable reads from a map. An id that is not in it reads as 0, so erasing an entry means
// zero and not the fixture's idle value.
class Simulator final : public PanelCalls {
 public:
  void send_key_event(std::int32_t, std::int32_t) override {}
  double variable(std::int32_t id) override {
    // Counted before the search, so ids absent from the map are included.
    ++lookups;
    const auto it = values.find(id);
    return it == values.end() ? 0.0 : it->second;
  }
  bool precompile(const void**, std::int32_t*, const char*) override { return false; }
  bool execute_calculator(const void*, double*, std::int32_t*, const char**) override { return false; }
  std::map<std::int32_t, double> values;
  int lookups = 0;
};

// Drives a whole display frame and reads the result from a drawing log. The two power variables
// are on from the start, so a test gets content unless it switches one off.
class Ewd : public platform::ipc::testing::OwnSession {
 protected:
  Ewd() {
    // Powered, engines at idle, brightness 100.
    sim.values = {{0x2E4, 1}, {0x2F3, 1}, {0x270, 20}, {0x283, 20}, {0x237, rankine(400)}, {0x241, rankine(400)}};
    surface.attach_log(&log);
    // The display was built earlier with just the element's address; the device context and size
    // must be in place before the first frame.
    element.dc = &dc;
    element.image_width = 149;
    element.image_height = 147;
  }
  void TearDown() override {
    // The module's blocks are let go before they are removed from the session, and both happen
    // before the base class closes the session.
    m.fmc_blocks = fmlink::GaugeBlocks{};
    fmlink::remove_blocks(session());
    OwnSession::TearDown();
  }

  // The FMC's three blocks the thrust limit line reads.
  void open_blocks() {
    // ASSERT_TRUE needs a function returning void, so the block pointers are handed over through
    // members. They stay null in tests that do not call this.
    ASSERT_TRUE(fmlink::open_blocks(session(), m.fmc_blocks));
    panel_block = &m.fmc_blocks.as<fmlink::FM_Panel>();
    perf_block = &m.fmc_blocks.as<fmlink::FM_Performance>();
    change_block = &m.fmc_blocks.as<fmlink::FM_Change>();
  }

  void frame() {
    // Without the clear, texts of an earlier frame would still be found and the checks for hidden
    // texts would fail.
    log.clear();
    ewd.canvas_draw_frame(&element);
  }
  std::vector<DrawRecord> texts() const { return log.of_kind(DrawRecord::Kind::Text); }
  // Returns the first text drawn with exactly this wording; an empty result is how tests check
  // that something is not shown.
  std::optional<DrawRecord> text(const std::string& s) const {
    for (const DrawRecord& r : texts())
      if (r.text == s) return r;
    return std::nullopt;
  }
  // The texts drawn on one design row.
  std::vector<DrawRecord> row(double y) const {
    // Rows are compared in pixels after mapping. The records keep drawing order, which the thrust
    // limit tests rely on.
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : texts())
      if (r.box.top == ewd.map(0, y).y) out.push_back(r);
    return out;
  }
  // Rectangles outlined in the cyan pen: the flap target boxes.
  std::vector<platform::Rect> cyan_boxes() const {
    // The pen colour singles the boxes out: the flap dots are white and the gap in the frame is
    // black.
    std::vector<platform::Rect> out;
    for (const DrawRecord& r : log.of_kind(DrawRecord::Kind::Rectangle))
      if (r.fore == kCyan) out.push_back(r.box);
    return out;
  }

  // Members are built in this order, and later ones take references to earlier ones: the module
  // needs the simulator, the device context its surface and objects, the display the module and
  // the element.
  Simulator sim;
  Module m{host_os(), sim};
  draw::Surface surface{149, 147};
  draw::GdiObjects objects;
  draw::Dc dc{surface, objects};
  draw::DrawLog log;
  fsapi::ElementHeader element;
  EwdDisplay ewd{m, &element, false};
  fmlink::FM_Panel* panel_block = nullptr;
  fmlink::FM_Performance* perf_block = nullptr;
  fmlink::FM_Change* change_block = nullptr;
};

TEST_F(Ewd, ValuesTurnRedPastTheirLimits) {
  struct Case {
    std::int32_t var;
    double value;
    std::string shown;
    draw::Colour colour;
  };
  // Pairs on either side of each limit, plus the padded forms. The half degree in rankine() keeps
  // the cut to whole degrees from landing one too low, so 700 stays 700.
  const Case cases[] = {
      {0x270, 100.0, "100.0", kGreen}, {0x270, 100.1, "100.1", kRed},
      {0x237, rankine(700), "700", kGreen}, {0x237, rankine(701), "701", kRed},
      {0x241, rankine(42), "042", kGreen},
      {0x271, 100.0, "100.0", kGreen}, {0x284, 7.25, "07.2", kGreen}, {0x271, 100.2, "100.2", kRed},
      {0x27E, 1000.0, " 453", kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    sim.values[c.var] = c.value;
    frame();
    const auto t = text(c.shown);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->fore, c.colour);
    // Returns the variable to 0, so a figure from this case cannot be found again in the next one.
    sim.values.erase(c.var);
  }
}

TEST_F(Ewd, NeedlesTurnTwoDegreesPerPercentAndWrapPastTheTop) {
  struct Case {
    double n1;
    double egt_c;
    double n1_angle, egt_angle;
  };
  // N1 60 turns to 60 * 2 + 210 = 330 and 80 to 370, wrapped to 10. An EGT of 800 turns to 800 *
  // 0.3 + 210 = 450, wrapped to 90.
  for (const Case c : {Case{60, 400, 330, 330}, {80, 0, 10, 210}, {0, 800, 210, 90}}) {
    SCOPED_TRACE(c.n1);
    sim.values[0x270] = c.n1;
    // The extra half degree Rankine is about 0.28 Celsius, enough to keep the cut value on the
    // intended degree.
    sim.values[0x237] = 491.67 + c.egt_c * 1.8 + 0.5;
    frame();
    std::vector<DrawRecord> green;
    for (const DrawRecord& r : log.of_kind(DrawRecord::Kind::Line))
      if (r.fore == kGreen) green.push_back(r);
    // Holds because the flaps are at 0: retracted surfaces are triangles alone, while extended
    // ones would add green lines.
    ASSERT_EQ(green.size(), 4u) << "two N1 and two EGT needles";
    auto expect_needle = [&](const DrawRecord& r, double angle, double cx, double cy) {
      const draw::PixelPoint from = ewd.canvas_rotate_to_point(0, 0, angle, cx, cy);
      const draw::PixelPoint to = ewd.canvas_rotate_to_point(0, 16, angle, cx, cy);
      EXPECT_EQ(r.points[0], (draw::Point{double(from.x), double(from.y)}));
      EXPECT_EQ(r.points[1], (draw::Point{double(to.x), double(to.y)}));
    };
    // Needles are drawn engine by engine, N1 before EGT, so the first two records are engine 1's,
    // the one this test changes.
    expect_needle(green[0], c.n1_angle, -60, -60);
    expect_needle(green[1], c.egt_angle, -60, -25);
  }
}

TEST_F(Ewd, ReverserParkingBrakeSpoilersAndSeatBeltsInTheMemo) {
  struct Case {
    std::map<std::int32_t, double> values;
    bool seat_belts;
    std::vector<std::string> shown, hidden;
  };
  // Values sit on both sides of each threshold: 0.005 * 100 is cut to 0 and hides REV, 0.01 gives
  // 1 and shows it. The last two rows have the spoilers armed in both and differ by one unit of
  // deployment.
  const Case cases[] = {
      {{{0x281, 0.005}}, false, {}, {"REV"}},
      {{{0x281, 0.01}}, false, {"REV"}, {}},
      {{{0x143, 16384}}, false, {}, {"PARK BRK"}},
      {{{0x143, 16385}}, true, {"PARK BRK", "SEAT BELTS"}, {"NO SMOKING"}},
      {{{0x144, 1}, {0x146, 4001}}, false, {"SPLR DEP"}, {"SPLR ARM"}},
      {{{0x144, 1}, {0x146, 4000}}, false, {"SPLR ARM"}, {"SPLR DEP"}},
  };
  for (const Case& c : cases) {
    // A case adds to the idle values; the map is put back afterwards so the cases do not build on
    // one another.
    Simulator saved = sim;
    for (const auto& [id, v] : c.values) sim.values[id] = v;
    m.state.SeatBelts = c.seat_belts;
    frame();
    for (const std::string& s : c.shown) {
      SCOPED_TRACE(s);
      const auto t = text(s);
      ASSERT_TRUE(t.has_value());
      EXPECT_EQ(t->fore, s == "REV" ? kPaleOrange : s == "SEAT BELTS" ? kWhite : kAmber);
    }
    for (const std::string& s : c.hidden) EXPECT_FALSE(text(s).has_value()) << s;
    sim.values = saved.values;
  }
}

TEST_F(Ewd, FlexLineRunsOnWhereEachTextEnds) {
  open_blocks();
  panel_block->toga = 1;
  panel_block->n1_1 = 90.9f;
  // A rating other than 24 together with toga 1 selects the FLX line.
  perf_block->eng_rating = 22;
  sim.values[0x270] = 80.0;
  sim.values[0x272] = 81.2;  // N1 offset 1.2
  frame();
  const std::vector<DrawRecord> line = row(-70);
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[0].text, "FLX ");
  EXPECT_EQ(line[0].fore, kCyan);
  // 90.9 less the offset of 1.2.
  EXPECT_EQ(line[1].text, "89.7");
  EXPECT_EQ(line[1].fore, kWhite);
  EXPECT_EQ(line[2].text, "%");
  EXPECT_EQ(line[2].fore, kCyan);
  // Pixel widths are turned back into design units with the display's own rounding, so the
  // expected places follow the same sums as the drawing.
  const std::int32_t w1 = ewd.canvas_round_div_scale(line[0].box.width);
  const std::int32_t w2 = ewd.canvas_round_div_scale(line[1].box.width);
  EXPECT_EQ(line[0].box.left, ewd.map(22, 0).x);
  EXPECT_EQ(line[1].box.left, ewd.map(22 + w1, 0).x);
  EXPECT_EQ(line[2].box.left, ewd.map(22 + w1 + w2, 0).x);
}

TEST_F(Ewd, ThrustLimitModeByTheFmcsRequestAndRating) {
  open_blocks();
  struct Case {
    std::int32_t toga, rating, smode, cruise;
    std::vector<std::string> line;
  };
  // The texts are listed in drawing order, which is why the percent sign precedes the figure in
  // the N1 case. The two empty rows differ from it in a single input each, cruise_status or
  // aplt_SMode.
  const Case cases[] = {
      {1, 24, 0, 0, {"TOGA"}},
      {2, 22, 0, 0, {"TOGA"}},
      {0, 22, 1, 0, {"N1", "%", "85.5"}},
      {0, 22, 1, 1, {}},
      {0, 22, 2, 0, {}},
  };
  panel_block->n1_1 = 85.5f;
  // Equal delivered and shown N1 make the offset 0, so the block's 85.5 appears unchanged.
  sim.values[0x272] = sim.values[0x270];  // no offset
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toga * 1000 + c.smode * 10 + c.cruise);
    panel_block->toga = c.toga;
    perf_block->eng_rating = c.rating;
    change_block->cruise_status = c.cruise;
    m.state.aplt_SMode = c.smode;
    frame();
    std::vector<std::string> shown;
    for (const DrawRecord& r : row(-70)) shown.push_back(r.text);
    EXPECT_EQ(shown, c.line);
  }
}

TEST_F(Ewd, NoBlocksNoThrustLine) {
  // Rules out the mode as the reason for the empty line: with the blocks open and both toga and
  // cruise_status at 0 this value would show N1.
  m.state.aplt_SMode = 1;
  frame();
  EXPECT_TRUE(row(-70).empty());
  // Shows that the missing blocks end the thrust limit step alone and the rest of the content is
  // still drawn.
  EXPECT_TRUE(text("FOB").has_value());
}

TEST_F(Ewd, TargetBoxesShowUntilTheFlapsReachTheLeversHandleValue) {
  m.systems.flap_lever_pos = 1;
  m.systems.flap_handle_value = 0x1800;
  // The same result is expected for both values of 0x148: the boxes follow the handle value in the
  // module, not this variable.
  for (double handle_detent : {0.0, double(0x1999)}) {
    SCOPED_TRACE(handle_detent);
    sim.values[0x148] = handle_detent;
    // 1228 is the first detent, so the label is already white while the boxes for 0x1800 are still
    // showing.
    sim.values[0x149] = 1228;  // moving: at position 1
    frame();
    const auto boxes = cyan_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    const auto a = ewd.map(31, 5), b = ewd.map(34, 8), c = ewd.map(61, 5), d = ewd.map(64, 8);
    EXPECT_EQ(boxes[0], platform::Rect::from_edges(a.x, a.y, b.x, b.y));
    EXPECT_EQ(boxes[1], platform::Rect::from_edges(c.x, c.y, d.x, d.y));
    const auto one = text("1");
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->fore, kWhite);

    sim.values[0x149] = 0x1800;  // arrived
    frame();
    // The boxes go as soon as the position equals the handle value, and the label changes to the
    // longer 1+F with its own starting place.
    EXPECT_TRUE(cyan_boxes().empty());
    const auto one_f = text("1+F");
    ASSERT_TRUE(one_f.has_value());
    EXPECT_EQ(one_f->fore, kWhite);
    EXPECT_EQ(one_f->box.left, ewd.map(41, 0).x);
  }
}

TEST_F(Ewd, FlapsLabelsAndSurfacesByPosition) {
  struct Case {
    std::int32_t lever;
    double position;
    std::string label;  // "" for none
    draw::Colour colour;
    bool scale;  // "S", "F", "FLAP" and the detent dots
  };
  // 500 shows the scale and a cyan 0 on the way in; -50 keeps the 0 but drops the scale, which
  // needs a position above 0. 0x2000 lies between two detents and 0x2800 is on one.
  const Case cases[] = {
      {0, 0, "", kCyan, false},
      {0, 500, "0", kCyan, true},
      {0, -50, "0", kCyan, false},
      {2, 0x2000, "2", kCyan, true},
      {2, 0x2800, "2", kWhite, true},
      {4, 0x4000, "FULL", kWhite, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    m.systems.flap_lever_pos = c.lever;
    sim.values[0x149] = c.position;
    frame();
    std::vector<std::string> labels;
    for (const DrawRecord& r : row(12)) labels.push_back(r.text);
    if (c.label.empty()) {
      EXPECT_TRUE(labels.empty());
    } else {
      ASSERT_EQ(labels, std::vector<std::string>{c.label});
      EXPECT_EQ(row(12)[0].fore, c.colour);
    }
    EXPECT_EQ(text("FLAP").has_value(), c.scale);
    // The slat and flap surfaces: two triangles on top of the grey wing.
    std::vector<DrawRecord> polygons = log.of_kind(DrawRecord::Kind::Polygon);
    // A triangle is recorded with four points, which keeps the wing's green-edged quad out of the
    // count.
    std::vector<DrawRecord> surfaces;
    for (const DrawRecord& p : polygons)
      if (p.fore == kGreen && p.points.size() == 4) surfaces.push_back(p);
    ASSERT_EQ(surfaces.size(), 2u);
    // Retracted at 0 and below: the slat triangle's first point is (42, 0).
    const draw::PixelPoint retracted = ewd.map(42, 0);
    // The slat triangle is drawn before the flap's, so index 0 is the slat.
    EXPECT_EQ(surfaces[0].points[0] == (draw::Point{double(retracted.x), double(retracted.y)}), c.position <= 0);
  }
  // "FLAP" is cyan between detents.
  sim.values[0x149] = 0x2000;
  frame();
  EXPECT_EQ(text("FLAP")->fore, kCyan);
}

TEST_F(Ewd, UnpoweredOnlyClearsAndKeepsTheLastValues) {
  sim.values[0x270] = 55;
  frame();
  EXPECT_EQ(ewd.n1_1, 55);
  // One power variable off is enough; the other stays on.
  sim.values[0x2F3] = 0;
  sim.values[0x270] = 70;
  frame();
  EXPECT_EQ(ewd.n1_1, 55) << "the data hook did not run";
  // A single record proves that no text, line or dial was drawn after the clearing rectangle.
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_EQ(log.records[0].kind, DrawRecord::Kind::Rectangle);
  // The black brush fills with (5, 5, 5), not with zeros.
  EXPECT_EQ(log.records[0].fill, draw::rgb(5, 5, 5));
  EXPECT_EQ(log.records[0].box, platform::Rect::from_edges(ewd.map(-79, 0).x, ewd.map(0, -79).y, ewd.map(79, 0).x,
                                                             ewd.map(0, 79).y));
}

TEST_F(Ewd, BrightnessDimsTheTexts) {
  ewd.set_brightness(50);
  frame();
  // Half of 255 is 127.5, cut to 127; a component of 0 stays 0.
  EXPECT_EQ(text("FOB")->fore, draw::rgb(0, 127, 127));
  EXPECT_EQ(text("N1")->fore, draw::rgb(127, 127, 127));
}

TEST_F(Ewd, EveryVariableAtAnyExtremeDrawsWithoutFault) {
  open_blocks();
  // With toga 1 and the rating not 24, the limit is printed as a figure, so extremes in either N1
  // variable reach the text formatting too.
  panel_block->toga = 1;
  m.systems.flap_lever_pos = 1;
  m.systems.flap_handle_value = 0x1800;
  const double extremes[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e300, -1e300};
  const std::int32_t vars[] = {0x237, 0x241, 0x270, 0x283, 0x272, 0x271, 0x284, 0x27E, 0x291, 0x149, 0x148,
                               0x131, 0x12F, 0x130, 0x281, 0x155, 0x143, 0x144, 0x146, 0x2E4, 0x2F3};
  for (const std::int32_t id : vars) {
    for (const double v : extremes) {
      SCOPED_TRACE(::testing::Message() << std::hex << id << " " << v);
      const Simulator saved = sim;
      // One variable at a time, the others at their idle values. A power variable set to any of
      // these is still unequal to 0, so the content is drawn then as well.
      sim.values[id] = v;
      frame();
      EXPECT_FALSE(log.records.empty());
      sim.values = saved.values;
    }
  }
  // The FMC's own limit as not-a-number: the figure changes, but the label before it must still
  // appear.
  panel_block->n1_1 = std::numeric_limits<float>::quiet_NaN();
  frame();
  EXPECT_TRUE(text("FLX ").has_value());
}

TEST_F(Ewd, AContentDrawLooksUpTwentyOneVariables) {
  sim.lookups = 0;
  frame();
  // Two for power, fourteen in the data update, then the reverser, the outside temperature and
  // three for the memo. The armed spoilers are looked up here because the deployed value is 0;
  // above 4000 that read would be skipped.
  EXPECT_EQ(sim.lookups, 21) << "the two power variables among them";
}

}  // namespace
}  // namespace pellwick::displays
