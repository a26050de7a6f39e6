/*
 * Shows the engine and flap picture by reading simulator variables and drawing them in design
 * units around a centre origin. A draw first checks two power variables; with both nonzero it
 * fills the fields, blacks the square and paints the content, otherwise it just blacks the square
 * and the fields keep their last values. The painting steps share one device context and leave
 * their pens, brushes and fonts selected, so their order counts: scales first, needles over them,
 * figures over the needles. The thrust limit combines a field with the FMC's blocks, and the flap
 * picture combines the measured position with the lever state held in the module.
 */
#include "gauges/displays/ewd/ewd_display.h"

#include <cstdio>

#include "gauges/frame/conversions.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "link/blocks.h"
#include "runtime/rounding.h"

namespace pellwick::displays {

namespace {

namespace var {
inline constexpr std::int32_t egt_1 = 0x237, egt_2 = 0x241;
// n1_delivered serves solely for its difference from n1_1, which later shifts the thrust limit.
inline constexpr std::int32_t n1_1 = 0x270, n1_2 = 0x283, n1_delivered = 0x272;
inline constexpr std::int32_t n2_1 = 0x271, n2_2 = 0x284;
inline constexpr std::int32_t fuel_flow_1 = 0x27E, fuel_flow_2 = 0x291;
inline constexpr std::int32_t flap_position = 0x149, flap_handle = 0x148;
inline constexpr std::int32_t tank_centre = 0x131, tank_left = 0x130, tank_right = 0x12F;
inline constexpr std::int32_t avionics = 0x2E4, display_power = 0x2F3;
inline constexpr std::int32_t reverser = 0x281, outside_temperature = 0x155;
inline constexpr std::int32_t parking_brake = 0x143, spoilers_armed = 0x144, spoilers_deployed = 0x146;
}  // namespace var

// The flap lever's handle values: its detents, which are also the flaps' positions there.
inline constexpr std::int32_t kFlap1 = 0x4CC, kFlap1F = 0x1800, kFlap2 = 0x2800, kFlap3 = 0x3000, kFull = 0x4000;

// Full-brightness colours: text() dims them when it draws, so they must not be dimmed beforehand.
constexpr draw::ColorRef kWhite = draw::colorref(255, 255, 255);
constexpr draw::ColorRef kGreen = draw::colorref(0, 192, 0);
constexpr draw::ColorRef kCyan = draw::colorref(0, 255, 255);
constexpr draw::ColorRef kAmber = draw::colorref(255, 160, 25);
constexpr draw::ColorRef kRed = draw::colorref(255, 0, 0);
constexpr draw::ColorRef kPaleOrange = draw::colorref(255, 211, 148);

// Texts are formatted into a buffer of this size; a longer one is cut.
constexpr std::size_t kTextBuffer = 24;

struct Point2 {
  double x, y;
};
// Index 0 is engine 1's dial on the left, index 1 engine 2's on the right; needles, scales and
// limit marks all turn about these points.
constexpr Point2 kN1Centre[2] = {{-60, -60}, {-5, -60}};
constexpr Point2 kEgtCentre[2] = {{-60, -25}, {-5, -25}};

// Needle angle: `scale` per unit over the 240 degrees from 210, wrapped once past 360, whole
// degrees.
std::int32_t needle_angle(double value, double per_unit) {
  // N1 60 at 1/120 per unit gives 0.5 * 240 + 210 = 330; N1 80 gives 370, which wraps to 10.
  // Exactly 360 is left as it is, and a single turn is taken off, so an N1 above 255 still yields
  // more than 360.
  double angle = value * per_unit * 240.0 + 210.0;
  if (angle > 360.0) angle -= 360.0;
  return runtime::truncate_to_int32(angle);
}

// Exact equality, so a position one unit off a detent counts as moving. Zero is not in the list;
// the caller asks only for positions above 0.
bool is_detent(std::int32_t h) { return h == kFlap1 || h == kFlap1F || h == kFlap2 || h == kFlap3 || h == kFull; }

// The caller must test the result for null before reading the block.
template <class Block>
const Block* block(Module& m) {
  return m.fmc_blocks.mapped<Block>();
}

}  // namespace

EwdDisplay::EwdDisplay(Module& module, platform::fsapi::ElementHeader* element, bool zoom)
    : DisplayCanvas(element, zoom, kEwdDesignSize, kEwdDesignSize), m_(module) {}

EwdDisplay::~EwdDisplay() { delete_snapshot(); }

void EwdDisplay::update_data() {
  PanelCalls& p = m_.panel;
  // Rankine to Celsius, cut to whole degrees: 1212.57 gives 400.5 and so 400. The red limit and
  // the needle both work on this whole number.
  auto celsius = [](double rankine) { return runtime::truncate_to_int32((rankine - 491.67) * 0.5555555555555556); };
  egt_1 = celsius(p.variable(var::egt_1));
  egt_2 = celsius(p.variable(var::egt_2));
  n1_1 = p.variable(var::n1_1);
  n1_2 = p.variable(var::n1_2);
  // Uses n1_1 from two lines up, so it must come after that read.
  n1_offset = p.variable(var::n1_delivered) - n1_1;
  n2_1 = p.variable(var::n2_1);
  n2_2 = p.variable(var::n2_2);
  // Pounds to kilograms, cut rather than rounded: 1000 becomes 453.6 and shows as 453.
  fuel_flow_1 = runtime::truncate_to_int32(p.variable(var::fuel_flow_1) * 0.4536);
  fuel_flow_2 = runtime::truncate_to_int32(p.variable(var::fuel_flow_2) * 0.4536);
  flap_position = runtime::truncate_to_int32(p.variable(var::flap_position));
  flap_handle_detent = runtime::truncate_to_int32(p.variable(var::flap_handle));
  // The tanks are summed before the conversion, so the fraction is cut once and not three times.
  fuel_on_board = runtime::truncate_to_int32(conv_gallons_to_kg(
      p.variable(var::tank_centre) + p.variable(var::tank_left) + p.variable(var::tank_right)));
}

void EwdDisplay::draw(draw::Dc& dc) {
  const double avionics = m_.panel.variable(var::avionics);
  const double display_power = m_.panel.variable(var::display_power);
  // Any value other than 0 counts as on, and one of the two at 0 is enough to blank the display.
  if (avionics != 0.0 && display_power != 0.0) {
    // Must run before the content draw, which takes its engine, fuel and flap figures from the
    // fields.
    update_data();
    clear_background(dc);
    ewd_draw_content(dc);
  } else {
    clear_background(dc);
  }
}

void EwdDisplay::clear_background(draw::Dc& dc) { fill_black(dc, -79, -79, 79, 79); }

void EwdDisplay::text(draw::Dc& dc, double x, double y, const char* s, draw::ColorRef colour) {
  dc.set_text_color(canvas_dim_color(colour));
  canvas_text(dc, x, y, s);
}

void EwdDisplay::ewd_draw_content(draw::Dc& dc) {
  // The brush and pen found here are put back at the end, so the steps between may select others
  // without restoring them.
  const draw::GdiHandle kept_brush = dc.select_object(brush(Brush::Black));
  const draw::GdiHandle kept_pen = dc.select_object(pen(Pen::Black));
  dc.select_object(font(CanvasFont::First));
  const draw::BkMode kept_mode = dc.set_bk_mode(draw::BkMode::Transparent);

  // 1. The frame: the memo's line and the divider, with a gap where they cross.
  dc.select_object(pen(Pen::White));
  canvas_line(dc, -80, 43, 80, 43);
  canvas_line(dc, 20, -50, 20, 80);
  dc.select_object(pen(Pen::Black));
  // A black box of 10 by 10 centred on the crossing (20, 43) wipes out both lines there. It relies
  // on the black brush selected at the top and has to follow the lines.
  canvas_rectangle(dc, 15, 38, 25, 48);

  // 2. The reverser.
  if (runtime::truncate_to_int32(m_.panel.variable(var::reverser) * 100.0) > 0) text(dc, -38, -77, "REV", kPaleOrange);

  draw_dials(dc);
  draw_needles_and_values(dc);

  // The font is chosen before the thrust limit because that line measures its texts to place the
  // next one.
  dc.select_object(font(CanvasFont::Fourth));
  draw_thrust_limit(dc);

  // 8. The outside temperature.
  char buf[kTextBuffer];
  std::snprintf(buf, sizeof buf, "%3d", runtime::truncate_to_int32(m_.panel.variable(var::outside_temperature)));
  text(dc, 42, -60, buf, kWhite);
  // The literal is split because a C directly after \xB0 would be read as a further hex digit of
  // the escape.
  text(dc, 58, -60, "\xB0" "C", kCyan);

  // 9. The fuel on board.
  // A five-digit figure kept a pixel clear of its label.
  text(dc, 23, -45, "FOB", kCyan);
  std::snprintf(buf, sizeof buf, "%5d", fuel_on_board);
  text(dc, 45, -45, buf, kWhite);
  text(dc, 66, -36, "KG", kCyan);

  draw_flaps(dc);

  dc.select_object(font(CanvasFont::First));
  draw_memo(dc);

  dc.set_bk_mode(kept_mode);
  dc.select_object(kept_brush);
  dc.select_object(kept_pen);
}

// 3. and 4. The dials' scales with their limit marks, and the labels between them.
void EwdDisplay::draw_dials(draw::Dc& dc) {
  // The scale has a radius of 15, one unit less than the needles' length. The limit mark's corners
  // are offsets from the centre, turned by -30 degrees about it, so the same numbers fit all four
  // dials.
  auto dial = [&](Point2 c) {
    dc.select_object(pen(Pen::White));
    canvas_arc(dc, c.x - 15, c.y - 15, c.x + 15, c.y + 15, c.x - 5, c.y + 15, c.x + 15, c.y - 10);
    dc.select_object(pen(Pen::Red));
    dc.select_object(brush(Brush::Black));
    canvas_rotated_quad(dc, {-15, -8}, {-15, 1}, {-13, 1}, {-13, -8}, -30, c.x, c.y);
  };
  // Two slanted strokes leading from a label down to the left and right figures. The white pen is
  // selected anew because dial() leaves the red one behind.
  auto pointer_lines = [&](double y) {
    dc.select_object(pen(Pen::White));
    canvas_line(dc, -42, y, -48, y + 5);
    canvas_line(dc, -22, y, -15, y + 5);
  };
  dial(kN1Centre[0]);
  text(dc, -37, -67, "N1", kWhite);
  text(dc, -36, -57, "%", kCyan);
  dial(kN1Centre[1]);
  dial(kEgtCentre[0]);
  text(dc, -43, -41, "EGT", kWhite);
  text(dc, -39, -31, "\xB0" "C", kCyan);
  dial(kEgtCentre[1]);
  text(dc, -38, -9, "N2", kWhite);
  text(dc, -36, 1, "%", kCyan);
  pointer_lines(-2);
  text(dc, -37, 13, "FF", kWhite);
  text(dc, -45, 22, "KG/H", kCyan);
  pointer_lines(18);
}

// 5. and 6. The needles, then the digital values.
void EwdDisplay::draw_needles_and_values(draw::Dc& dc) {
  dc.select_object(pen(Pen::Green));
  const double n1[2] = {n1_1, n1_2};
  const std::int32_t egt[2] = {egt_1, egt_2};
  for (int e = 0; e < 2; ++e) {
    // 1/120 per unit spreads 0 to 120 percent over the 240 degrees, which is 2 degrees for each
    // percent.
    canvas_rotated_line(dc, 0, 16, needle_angle(n1[e], 0.008333333333333333), kN1Centre[e].x, kN1Centre[e].y);
    // 1/800 per unit makes 0.3 degrees of turn for each degree Celsius: 400 points to 330, 800 to
    // 450 and, wrapped, to 90.
    canvas_rotated_line(dc, 0, 16, needle_angle(egt[e], 0.00125), kEgtCentre[e].x, kEgtCentre[e].y);
  }

  dc.set_text_color(canvas_dim_color(kGreen));
  char buf[kTextBuffer];
  const double n2[2] = {n2_1, n2_2};
  const std::int32_t flow[2] = {fuel_flow_1, fuel_flow_2};
  const double x[2] = {-65, -10};
  // The dial's figure reads over its needle: the needle passes behind a black field around the
  // figure, as it does where it rests low (the engines stopped or at idle).
  const auto over_needle = [&](double at_x, double at_y, const char* figure, draw::ColorRef colour) {
    constexpr double kAcross = 2, kDown = 1;  // design units of the field beyond the figure
    // The extent comes in pixels for the font now selected and is turned into design units below,
    // so the field follows the figure's length and the zoom.
    const draw::TextSize size = dc.text_extent(figure);
    fill_black(dc, at_x - kAcross, at_y - kDown, at_x + canvas_round_div_scale(size.width) + kAcross,
               at_y + canvas_round_div_scale(size.height) + kDown);
    text(dc, at_x, at_y, figure, colour);
  };
  for (int e = 0; e < 2; ++e) {
    // The limit is tested on the unrounded value: 100.0 stays green, while 100.04 is printed as
    // 100.0 in red.
    std::snprintf(buf, sizeof buf, "%4.1f", n1[e]);
    over_needle(x[e], -60, buf, n1[e] > 100.0 ? kRed : kGreen);
  }
  for (int e = 0; e < 2; ++e) {
    // Three places filled with zeros, so 42 reads 042. Red starts at 701, as 700 itself is within
    // the limit.
    std::snprintf(buf, sizeof buf, "%03d", egt[e]);
    over_needle(x[e], -25, buf, egt[e] > 700 ? kRed : kGreen);
  }
  for (int e = 0; e < 2; ++e) {
    // Four characters filled with zeros, so 7.25 reads 07.2. N2 has no needle and needs no black
    // field.
    std::snprintf(buf, sizeof buf, "%04.1f", n2[e]);
    text(dc, x[e], 5, buf, n2[e] > 100.0 ? kRed : kGreen);
  }
  const double flow_x[2] = {-70, -10};
  for (int e = 0; e < 2; ++e) {
    std::snprintf(buf, sizeof buf, "%4d", flow[e]);
    text(dc, flow_x[e], 25, buf, kGreen);
  }
}

// 7. The thrust limit line, from the FMC's blocks; empty while one of them is missing.
void EwdDisplay::draw_thrust_limit(draw::Dc& dc) {
  const fmlink::FM_Panel* panel = block<fmlink::FM_Panel>(m_);
  const fmlink::FM_Performance* perf = block<fmlink::FM_Performance>(m_);
  const fmlink::FM_Change* change = block<fmlink::FM_Change>(m_);
  // All three blocks are required even for a toga of 2, which reads just the panel block.
  if (panel == nullptr || perf == nullptr || change == nullptr) return;
  char buf[kTextBuffer];
  // Shifts the FMC's limit by the same amount the shown N1 differs from the delivered one: 81.2
  // delivered against 80.0 shown is an offset of 1.2, so 90.9 reads 89.7.
  const double limit = static_cast<double>(panel->n1_1) - n1_offset;
  // Must be tested before the plain toga 1 case, which would otherwise show FLX for this rating
  // too.
  if (panel->toga == 1 && perf->eng_rating == 24) {
    text(dc, 22, -70, "TOGA", kCyan);
  } else if (panel->toga == 1) {
    text(dc, 22, -70, "FLX ", kCyan);
    // The trailing blank is measured as well and forms the gap before the figure.
    const std::int32_t w1 = canvas_round_div_scale(dc.text_extent("FLX ").width);
    std::snprintf(buf, sizeof buf, "%4.1f", limit);
    text(dc, 22 + w1, -70, buf, kWhite);
    const std::int32_t w2 = canvas_round_div_scale(dc.text_extent(buf).width);
    text(dc, 22 + w1 + w2, -70, "%", kCyan);
  } else if (panel->toga == 2) {
    text(dc, 22, -70, "TOGA", kCyan);
  } else if (panel->toga == 0 && m_.state.aplt_SMode == 1 && change->cruise_status == 0) {
    // Fixed places here, unlike the FLX line. With a toga of 0, another aplt_SMode or a nonzero
    // cruise_status leaves the line empty.
    text(dc, 22, -70, "N1", kCyan);
    text(dc, 60, -70, "%", kCyan);
    std::snprintf(buf, sizeof buf, "%3.1f", limit);
    text(dc, 42, -70, buf, kWhite);
  }
}

// 10. The slat and flap indication. h is the flaps' position (0x149), L the lever's position
// and V the handle value the lever last sent.
void EwdDisplay::draw_flaps(draw::Dc& dc) {
  const std::int32_t h = flap_position;
  const std::int32_t lever = m_.systems.flap_lever_pos;
  const std::int32_t handle = m_.systems.flap_handle_value;

  dc.select_object(pen(Pen::Green));
  dc.select_object(brush(Brush::Grey));
  canvas_quad(dc, {42, 0}, {53, 0}, {49, 4}, {45, 4});

  if (h > 0) {
    text(dc, 26, -12, "S", kWhite);
    text(dc, 62, -12, "F", kWhite);
    text(dc, 36, -12, "FLAP", is_detent(h) ? kWhite : kCyan);

    draw::GdiObjects& table = dc.objects();
    const draw::GdiHandle dots = table.create_pen(draw::PenStyle::Solid, 2, canvas_dim_color(kWhite));
    const draw::GdiHandle before = dc.select_object(dots);
    // Three slat dots on the left, then four flap dots on the right. Each target box below
    // surrounds one of them with a margin of one unit: the dot at (32, 6) lies in the box (31,
    // 5)-(34, 8).
    constexpr double kDots[7][2] = {{32, 6}, {27, 15}, {24, 25}, {62, 6}, {69, 15}, {72, 25}, {74, 33}};
    for (const auto& d : kDots) canvas_rectangle(dc, d[0], d[1], d[0] + 1, d[1] + 1);
    // The pen has to be out of the device context before it is deleted; a handle that was never
    // created is skipped.
    dc.select_object(before);
    if (dots) table.delete_object(dots);

    // The target boxes of the lever's position, until the flaps reach its handle value.
    struct Box {
      double x1, y1, x2, y2;
    };
    struct Target {
      std::int32_t value;
      Box slat;
      bool has_flap;
      Box flap;
    };
    // Rows pair a handle value with the places to reach. The first has no flap box since only the
    // slats move there; neighbouring rows share a slat box where the slats stay put.
    constexpr Target kTargets[] = {
        {kFlap1, {31, 5, 34, 8}, false, {}},
        {kFlap1F, {31, 5, 34, 8}, true, {61, 5, 64, 8}},
        {kFlap2, {26, 14, 29, 17}, true, {68, 14, 71, 17}},
        {kFlap3, {26, 14, 29, 17}, true, {71, 24, 74, 27}},
        {kFull, {23, 24, 26, 27}, true, {73, 32, 76, 35}},
    };
    dc.select_object(pen(Pen::Cyan));
    dc.select_object(brush(Brush::Black));
    for (const Target& t : kTargets) {
      // Exact comparison with the handle value: with 0x1800 sent and the flaps at 1228 both boxes
      // show, and at 0x1800 they vanish. A handle value of 0 matches no row.
      if (t.value != handle || h == handle) continue;
      canvas_rectangle(dc, t.slat.x1, t.slat.y1, t.slat.x2, t.slat.y2);
      if (t.has_flap) canvas_rectangle(dc, t.flap.x1, t.flap.y1, t.flap.x2, t.flap.y2);
    }
  }

  // The slat and flap surfaces, by the flaps' position; at or below 0 retracted.
  dc.select_object(brush(Brush::Black));
  dc.select_object(pen(Pen::Green));
  struct Line {
    double x1, y1, x2, y2;
  };
  auto lines = [&](std::initializer_list<Line> ls) {
    for (const Line& l : ls) canvas_line(dc, l.x1, l.y1, l.x2, l.y2);
  };
  // Each upper bound is inclusive, so a position between two detents takes the picture of the
  // higher one: 0x2000 is drawn as 2. Anything above kFlap3 gets the full picture.
  if (h <= 0) {
    canvas_triangle(dc, {42, 0}, {45, 4}, {38, 4});
    canvas_triangle(dc, {53, 0}, {49, 4}, {56, 4});
  } else if (h <= kFlap1) {
    // Up to the first detent the slat moves out while the flap triangle stays retracted.
    canvas_triangle(dc, {37, 1}, {39, 5}, {32, 5});
    lines({{45, 4, 39, 5}});
    canvas_triangle(dc, {53, 0}, {49, 4}, {56, 4});
  } else if (h <= kFlap1F) {
    canvas_triangle(dc, {37, 1}, {39, 5}, {32, 5});
    lines({{45, 4, 39, 5}});
    canvas_triangle(dc, {62, 6}, {56, 5}, {57, 1});
    lines({{49, 4, 56, 5}});
  } else if (h <= kFlap2) {
    canvas_triangle(dc, {27, 8}, {30, 8}, {27, 15});
    // These lines join the wing's edge at (45, 4) to the slat; the ones from (49, 4) do the same
    // for the flap.
    lines({{45, 4, 32, 6}, {32, 6, 30, 8}});
    canvas_triangle(dc, {69, 15}, {66, 7}, {70, 8});
    lines({{63, 6, 66, 7}, {49, 4, 63, 6}});
  } else if (h <= kFlap3) {
    canvas_triangle(dc, {27, 8}, {30, 8}, {27, 15});
    lines({{45, 4, 32, 6}, {32, 6, 30, 8}});
    canvas_triangle(dc, {72, 25}, {71, 17}, {75, 18});
    lines({{70, 16, 71, 17}, {49, 4, 63, 6}, {63, 6, 70, 16}});
  } else {
    canvas_triangle(dc, {27, 18}, {23, 18}, {24, 25});
    lines({{27, 16, 27, 18}, {45, 4, 32, 6}, {32, 6, 27, 16}});
    canvas_triangle(dc, {74, 33}, {73, 25}, {77, 26});
    lines({{49, 4, 63, 6}, {63, 6, 70, 16}, {70, 16, 73, 26}});
  }

  // The lever position's label.
  switch (lever) {
    case 0:
      // The 0 is shown just while the flaps are still away from 0, a negative position included.
      if (h != 0) text(dc, 45, 12, "0", kCyan);
      break;
    case 1:
      // Lever position 1 covers two detents, so the flaps' position picks the label: 1228 gives a
      // white 1, 3000 a cyan 1 and 6144 a white 1+F, which starts further left because it is
      // longer.
      text(dc, h == kFlap1F ? 41 : 45, 12, h == kFlap1F ? "1+F" : "1", h == kFlap1 || h == kFlap1F ? kWhite : kCyan);
      break;
    case 2: text(dc, 45, 12, "2", h == kFlap2 ? kWhite : kCyan); break;
    case 3: text(dc, 45, 12, "3", h == kFlap3 ? kWhite : kCyan); break;
    case 4: text(dc, 39, 12, "FULL", h == kFull ? kWhite : kCyan); break;
    default: break;
  }
}

// 11. The memo.
void EwdDisplay::draw_memo(draw::Dc& dc) {
  if (m_.state.SeatBelts) text(dc, -70, 48, "SEAT BELTS", kWhite);
  if (m_.state.NoSmoking) text(dc, -70, 58, "NO SMOKING", kWhite);
  // The comparison is strict: 16384 shows nothing, 16385 shows the text.
  if (m_.panel.variable(var::parking_brake) > 16384.0) text(dc, 23, 48, "PARK BRK", kAmber);
  // Both spoiler texts share one place, and deployed wins: 4001 shows SPLR DEP even when armed,
  // 4000 falls through to the armed test.
  if (m_.panel.variable(var::spoilers_deployed) > 4000.0) {
    text(dc, 23, 58, "SPLR DEP", kAmber);
  } else if (m_.panel.variable(var::spoilers_armed) == 1.0) {
    text(dc, 23, 58, "SPLR ARM", kAmber);
  }
}

}  // namespace pellwick::displays
