/*
 * Draws one frame of the display: a background, the selected page and a strip along the bottom. A
 * draw first tests two power variables; with both on it refreshes the canvas data, clears,
 * dispatches on the page number and ends with the strip. The page methods share the helpers here
 * for headings, dimmed text, arcs and fuel figures, all in design units with the origin near the
 * middle. Pens, brushes and fonts stay selected in the device context from one call to the next,
 * so the order of calls matters.
 */
#include "gauges/displays/sd/sd_display.h"

#include <algorithm>
#include <cstdio>

#include "gauges/frame/acdata.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "runtime/rounding.h"

namespace pellwick::displays {

namespace {

namespace var {
inline constexpr std::int32_t avionics = 0x2E4, display_power = 0x2F3;
inline constexpr std::int32_t hours = 0x6, minutes = 0x7;
inline constexpr std::int32_t total_air_temperature = 0x15E, static_air_temperature = 0x320;
}  // namespace var

}  // namespace

// The module is kept by reference, so it must outlive the display.
SdDisplay::SdDisplay(Module& module, platform::fsapi::ElementHeader* element, bool zoom)
    : DisplayCanvas(element, zoom, kSdDesignWidth, kSdDesignHeight), m_(module) {}

SdDisplay::~SdDisplay() { delete_snapshot(); }

double SdDisplay::variable(std::int32_t id) { return m_.panel.variable(id); }

void SdDisplay::draw(draw::Dc& dc) {
  // Either variable at zero counts as off. This path returns before the background mode is
  // changed, so it has nothing to restore.
  if (variable(var::avionics) == 0.0 || variable(var::display_power) == 0.0) {
    clear_background(dc);
    return;
  }
  update_data();
  clear_background(dc);
  // Text drawn by the pages and the strip relies on the transparent mode. A page that switches to
  // opaque must switch back itself, since the caller's mode returns only at the end.
  const draw::BkMode kept_mode = dc.set_bk_mode(draw::BkMode::Transparent);
  // Every page starts from the black brush, so a shape a page fills without choosing a brush
  // never takes the one the page before left selected.
  dc.select_object(brush(Brush::Black));
  // The number is tested unsigned, so negative ones show no page either.
  switch (static_cast<std::uint32_t>(page)) {
    case static_cast<std::uint32_t>(SdPage::Engine): sd_draw_engine_page(dc); break;
    case static_cast<std::uint32_t>(SdPage::Bleed): sd_draw_bleed_page(dc); break;
    case static_cast<std::uint32_t>(SdPage::Press): sd_draw_press_page(dc); break;
    case static_cast<std::uint32_t>(SdPage::Elec): sd_draw_elec_page(dc); break;
    case static_cast<std::uint32_t>(SdPage::Hyd): sd_draw_hyd_page(dc); break;
    case static_cast<std::uint32_t>(SdPage::Fuel): sd_draw_fuel_page(dc); break;
    case static_cast<std::uint32_t>(SdPage::Apu): sd_draw_apu_page(dc); break;
    case static_cast<std::uint32_t>(SdPage::Cond): sd_draw_cond_page(dc); break;
    case static_cast<std::uint32_t>(SdPage::DoorOxy): sd_draw_door_oxy_page(dc); break;
    case static_cast<std::uint32_t>(SdPage::Wheel): sd_draw_wheel_page(dc); break;
    case static_cast<std::uint32_t>(SdPage::Fctl): sd_draw_fctl_page(dc); break;
    // A page of -1 becomes 4294967295 and lands here, as 11 does; the strip is still drawn.
    default: break;
  }
  sd_draw_lower_strip(dc);
  dc.set_bk_mode(kept_mode);
}

void SdDisplay::clear_background(draw::Dc& dc) { fill_black(dc, -76, -76, 76, 76); }

// The colour is dimmed here, so callers pass the undimmed constants. The text colour is left set
// afterwards.
void SdDisplay::text(draw::Dc& dc, double x, double y, const char* s, draw::ColorRef colour) {
  dc.set_text_color(canvas_dim_color(colour));
  canvas_text(dc, x, y, s);
}

// The font has to be selected before the title is measured. It and the white pen stay selected,
// and pages may draw their first labels with them. A measured height of 10 puts the underline at y
// = -64.
void SdDisplay::left_heading(draw::Dc& dc, const char* title) {
  dc.select_object(font(CanvasFont::First));
  text(dc, -75, -73, title, kSdWhite);
  const draw::TextSize size = dc.text_extent(title);
  const std::int32_t w = canvas_round_div_scale(size.width), h = canvas_round_div_scale(size.height);
  dc.select_object(pen(Pen::White));
  canvas_line(dc, -75, h - 74, w - 75, h - 74);
}

void SdDisplay::centred_heading(draw::Dc& dc, const char* title) {
  dc.select_object(font(CanvasFont::First));
  const draw::TextSize size = dc.text_extent(title);
  const std::int32_t w = canvas_round_div_scale(size.width), h = canvas_round_div_scale(size.height);
  // Integer halving: a width of 21 gives 10, so the underline runs from -10 to 10.
  const std::int32_t half = w / 2;
  text(dc, -half, -73, title, kSdWhite);
  dc.select_object(pen(Pen::White));
  canvas_line(dc, -half, h - 74, half, h - 74);
}

void SdDisplay::dial_arc(draw::Dc& dc, double cx, double cy) {
  // The radials through the lower-left (bearing 225) and upper-right (bearing 45) corners.
  canvas_arc(dc, cx - 15, cy - 15, cx + 15, cy + 15, cx - 10, cy + 10, cx + 10, cy - 10);
}

void SdDisplay::arc_counterclockwise(draw::Dc& dc, double x1, double y1, double x2, double y2, double start_x,
                                     double start_y, double end_x, double end_y) {
  // Counterclockwise from the start is clockwise from the end.
  canvas_arc(dc, x1, y1, x2, y2, end_x, end_y, start_x, start_y);
}

void SdDisplay::fuel_used_values(draw::Dc& dc, const double (&x)[2], double gallons_now) {
  const std::int32_t recorded[2] = {m_.state.fuel_used_1, m_.state.fuel_used_2};
  char buf[kSdTextBuffer];
  for (int e = 0; e < 2; ++e) {
    // With 1000 recorded and 990.5 gallons now, 9.5 * 1.5 = 14.25 shows as 0014. With 1002 gallons
    // now the result is -3, which the next line raises to 0.
    const std::int32_t used = runtime::truncate_to_int32((recorded[e] - gallons_now) * 1.5);
    std::snprintf(buf, sizeof buf, "%04d", std::max(used, 0));
    text(dc, x[e], -50, buf, kSdGreen);
  }
}

void SdDisplay::sd_draw_lower_strip(draw::Dc& dc) {
  dc.select_object(pen(Pen::White));
  canvas_line(dc, -70, 50, 70, 50);
  // The temperatures' cell a little wider than the time's, for a minus sign and two digits
  // apart from their label and unit; the weight's cell wide enough for six digits and KG two
  // clear pixels apart.
  canvas_line(dc, -21, 50, -21, 73);
  canvas_line(dc, 19, 50, 19, 73);

  // Selected afresh because a page may leave another font behind.
  dc.select_object(font(CanvasFont::First));
  text(dc, -75, 52, "TAT", kSdWhite);
  text(dc, -75, 64, "SAT", kSdWhite);
  text(dc, -5, 63, "H", kSdWhite);
  text(dc, 22, 52, "GW", kSdWhite);
  text(dc, -34, 51, "\xB0" "C", kSdCyan);
  text(dc, -34, 63, "\xB0" "C", kSdCyan);
  text(dc, 61, 63, "KG", kSdCyan);

  char buf[kSdTextBuffer];
  // The format must take exactly one int, as the value is truncated to 32 bits first. The buffer
  // is reused, so each text is drawn before the next is formatted.
  auto value = [&](double x, double y, const char* format, double v) {
    std::snprintf(buf, sizeof buf, format, runtime::truncate_to_int32(v));
    text(dc, x, y, buf, kSdGreen);
  };
  // This variable needs scaling by 256, while the static temperature below is shown as read:
  // 0.0625 here gives 16.
  value(-53, 51, "%3d", variable(var::total_air_temperature) * 256.0);
  value(-53, 63, "%3d", variable(var::static_air_temperature));
  value(-18, 63, "%02d", variable(var::hours));
  value(4, 63, "%02d", variable(var::minutes));
  value(21, 63, "%6d", simvar_read_total_weight(m_));
}

}  // namespace pellwick::displays
