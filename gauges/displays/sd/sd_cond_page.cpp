// The COND page: the cabin outline with the cockpit, forward and aft zones, their fixed zone
// and duct temperatures, the three trim valve dials and the hot-air valve, which alone
// follows the panel (the HOT AIR switch).
#include "gauges/displays/sd/sd_display.h"
#include "gauges/module/module.h"

namespace pellwick::displays {

namespace {

// A start point and four cubic segments; the nose on the left.
constexpr DesignPoint kCabinOutline[] = {
    {65, -29},  {56, -35},  {60, -33}, {-47, -33}, {-75, -27}, {-56, -33}, {-72, -23},
    {-83, -8},  {-82, -9},  {55, -10}, {70, -14},  {65, -14},  {65, -14},
};

struct TrimDial {
  double x;
  double cold_x, hot_x;
  double needle;
};
constexpr TrimDial kTrimDials[] = {{-55, -75, -40, 325}, {-10, -30, 5, 340}, {35, 15, 50, 340}};

}  // namespace

void SdDisplay::sd_draw_cond_page(draw::Dc& dc) {
  const StateStore& s = m_.state;
  left_heading(dc, "COND");

  // The unit block, its two words ending together at the right edge.
  const std::int32_t w1 = canvas_round_div_scale(dc.text_extent("\xB0" "C").width);
  const std::int32_t w2 = canvas_round_div_scale(dc.text_extent("TEMP").width);
  text(dc, 75 - w1, -73, "\xB0" "C", kSdCyan);
  text(dc, 75 - w2 - w1 - 3, -73, "TEMP", kSdWhite);  // a space before the unit

  dc.select_object(pen(Pen::Cyan));
  dc.select_object(brush(Brush::Black));
  canvas_polybezier(dc, kCabinOutline);

  text(dc, -70, -25, "CKPT", kSdWhite);
  canvas_line(dc, -22, -33, -22, -10);
  text(dc, -20, -25, "FWD", kSdWhite);
  canvas_line(dc, 23, -33, 23, -10);
  text(dc, 26, -25, "AFT", kSdWhite);

  text(dc, -40, -25, "20", kSdGreen);
  text(dc, 7, -25, "22", kSdGreen);
  text(dc, 50, -25, "22", kSdGreen);

  // The duct temperatures on the display's near-black, blanking the outline behind them.
  dc.set_bk_mode(draw::BkMode::Opaque);
  const std::int32_t b = brightness();
  const std::int32_t near_black = static_cast<std::int32_t>(static_cast<std::int64_t>(b) * 5 / 100);
  dc.set_bk_color(draw::colorref(near_black, near_black, near_black));
  text(dc, -50, -12, "22", kSdGreen);
  text(dc, 0, -12, "22", kSdGreen);
  text(dc, 40, -12, "24", kSdGreen);
  dc.set_bk_mode(draw::BkMode::Transparent);

  // The trim valve dials: the upper arc between the radials through (x - 15, 10) and (x + 15, 10).
  dc.select_object(pen(Pen::White));
  for (const TrimDial& d : kTrimDials) {
    canvas_arc(dc, d.x - 15, 5, d.x + 15, 35, d.x - 15, 10, d.x + 15, 10);
    // Below the arc's ends, which the outer letters would otherwise run into.
    text(dc, d.cold_x, 12, "C", kSdWhite);
    text(dc, d.hot_x, 12, "H", kSdWhite);
  }

  // The hot-air duct, the risers and the fixed needles.
  dc.select_object(pen(Pen::Green));
  canvas_line(dc, -55, 35, 55, 35);
  for (const TrimDial& d : kTrimDials) canvas_line(dc, d.x, 25, d.x, 35);
  for (const TrimDial& d : kTrimDials) canvas_rotated_line(dc, 0, 19, d.needle, d.x, 25);

  // The hot-air valve: the bar along the duct while open, across while shut.
  dc.select_object(brush(Brush::Black));
  canvas_ellipse(dc, 40, 30, 50, 40);
  if (s.airc_hotair_pos) {
    canvas_line(dc, 40, 35, 50, 35);
  } else {
    canvas_line(dc, 45, 30, 45, 40);
  }

  dc.select_object(font(CanvasFont::Fourth));
  text(dc, 55, 23, "HOT", kSdWhite);
  text(dc, 59, 33, "AIR", kSdWhite);
}

}  // namespace pellwick::displays
