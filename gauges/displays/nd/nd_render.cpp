// The navigation display's frame and its two kinds of picture: the compass rose around the
// aircraft (ROSE ILS, ROSE VOR, ROSE NAV) and the arc ahead of it (ARC), with the range rings
// and labels, the heading reference label, the selected heading, the track diamond, the
// aircraft symbol, the bearing pointers, the course pointer and glideslope scale of the rose's
// ILS and VOR modes, and the "TA ONLY" notice; the map, route, traffic and information layers
// are drawn at their places among them.
#include <cmath>
#include <cstdint>
#include <new>

#include "gauges/displays/nd/nd_layer.h"
#include "gauges/displays/pfd/efis_display.h"
#include "gauges/displays/pfd/efis_painter.h"
#include "gauges/module/module.h"
#include "runtime/rounding.h"

namespace pellwick::displays {

namespace {

// The arc's heading figures stand within this many degrees of the lubber line.
constexpr float kArcLabelsWithin = 42.0f;


using draw::Point;

namespace mode {
inline constexpr std::int32_t kRoseIls = 0, kRoseVor = 1, kRoseNav = 2, kArc = 3;
}
// The bearing selectors' positions.
inline constexpr std::int32_t kSourceAdf = 0, kSourceVor = 2;
// The ranges of the EFIS control panel's knob, NM.
inline constexpr double kRanges[] = {10, 20, 40, 80, 160, 320};
// Below this height above ground the traffic display shows advisories only.
inline constexpr float kTaOnlyHeight = 300.0f;

bool present(float signal) { return signal > 0; }

// The track diamond shows with some wind while the aircraft moves faster than 10 kt.
bool diamond_shown(const AircraftDataSnapshot& a) { return a.wind_speed > 0 && a.ground_speed > 10; }

// The rose's quarter-range and the arc's three-quarter-range labels.
Number quarter_range(std::int32_t range) { return Number(range / 4); }
Number three_quarter_range(std::int32_t range) { return Number(runtime::truncate_to_int32(range * 0.75)); }

}  // namespace

void NdDisplay::draw_track_and_selected_heading(const Painter& p, const AircraftDataSnapshot& a, double diamond,
                                                double scale_radius) {
  draw::GraphicsPen* pen = colour_pen.get();
  if (diamond_shown(a)) {
    set_colour_pen(efis_colour::kGreen);
    p.turned(acdata_crosswind_term(a), [&] {
      p.polygon(pen, {{-3, -diamond}, {0, -diamond - 4}, {3, -diamond}, {0, -diamond + 4}});
    });
  }
  set_colour_pen(efis_colour::kMagenta);
  const double tip = -scale_radius, top = -scale_radius - 6;
  p.turned(module.state.aplt_HdgBug - heading_reference, [&] {
    p.line(pen, 0, tip, 0, top);
    p.polygon(pen, {{-5, top}, {0, tip}, {5, top}});
  });
}

void NdDisplay::nd_create_pens_brushes() {
  pfd_create_pens_brushes();
  magenta_brush.reset(new (std::nothrow) draw::SolidBrush{efis_dim_argb(efis_colour::kMagenta)});
  yellow_brush.reset(new (std::nothrow) draw::SolidBrush{efis_dim_argb(efis_colour::kYellow)});
}

void NdDisplay::nd_delete_pens_brushes() {
  yellow_brush.reset();
  magenta_brush.reset();
  pfd_delete_pens_brushes();
}

void NdDisplay::nd_set_scale(draw::Graphics& g) {
  efis_set_scale(g, kNdDesignWidth, kNdDesignHeight, kNdCentreX, kNdCentreY);
}

void NdDisplay::nd_render(draw::Dc* frame_dc) {
  drawn_since_update = true;
  efis_frame(
      frame_dc, [&](draw::Graphics& g) { nd_set_scale(g); }, [&] { nd_create_pens_brushes(); },
      [&](draw::Graphics& g) {
        const std::int32_t m = module.state.nd_DisplayMode;
        if (m == mode::kRoseIls || m == mode::kRoseVor || m == mode::kRoseNav) nd_render_rose(g);
        if (m == mode::kArc) nd_render_arc(g);
      },
      [&] { nd_delete_pens_brushes(); });
}

bool NdDisplay::nd_draws_its_mode() const {
  const std::int32_t m = module.state.nd_DisplayMode;
  return m == mode::kRoseIls || m == mode::kRoseVor || m == mode::kRoseNav || m == mode::kArc;
}

double NdDisplay::nd_range_nm(bool halve) const {
  const std::int32_t knob = module.state.dctl_Range;
  const double range = knob >= 0 && knob < 6 ? kRanges[knob] : 40.0;
  return halve ? range * 0.5 : range;
}

void NdDisplay::nd_render_rose(draw::Graphics& g) {
  const StateStore& s = module.state;
  const AircraftDataSnapshot& a = nd_snapshot(module);
  const Painter p{g};
  const draw::StringFormat no_format{};
  draw::GraphicsPen* pen = colour_pen.get();
  const std::int32_t m = s.nd_DisplayMode;

  // 1, 2. The rose centre is the origin; the map, traffic and route inside the card.
  heading_reference = s.nd_HeadingMode ? a.true_heading : a.mag_heading;
  const draw::GraphicsState entry = g.save();
  g.translate_transform(centre_x, centre_y + 8);
  label_room = {60, 60};
  draw::GraphicsPath card;
  card.add_ellipse(-60, -60, 120, 120);
  g.set_clip(card, draw::CombineMode::Replace);
  if (m == mode::kRoseNav) {
    nd_draw_map(g);
    nd_draw_traffic(g);
    nd_draw_flight_plan(g);
  } else {
    nd_draw_traffic(g);
  }
  g.reset_clip();

  // 3.
  nd_draw_waypoint_info(g);

  // 7, 8. Track diamond and selected heading, before the card's figures, which stand over them.
  draw_track_and_selected_heading(p, a, 54, 60);

  // 4. The compass card, every 5 degrees, labelled every 30.
  for (int t = 0; t < 360; t += 5) {
    p.turned(t - heading_reference, [&] {
      if (t % 30 == 0) p.text(Number(t / 10).text, small_font.get(), Point{0, -74}, centre_format.get(), white_brush.get());
      p.line(white_pen.get(), 0, -60, 0, t % 10 == 0 ? -65 : -62);
    });
  }

  // 5. The card's circle and the dashed inner ring.
  p.ellipse(white_pen.get(), -60, -60, 120, 120);
  if (white_pen) {
    const double dashes[] = {3, 4};
    white_pen->set_dash_array(dashes);
    white_pen->set_dash_style(draw::DashStyle::Custom);
    g.draw_ellipse(*white_pen, -30, -30, 60, 60);
    white_pen->set_dash_style(draw::DashStyle::Solid);
  }

  // 6. Range labels: a quarter and a half of the range.
  const std::int32_t range = s.nd_DisplayRange;
  p.text(range == 10 ? "2.5" : quarter_range(range).text, small_font.get(), Point{-13, 14}, &no_format,
         sky_blue_brush.get());
  p.text(Number(range / 2).text, small_font.get(), Point{-33, 36}, &no_format, sky_blue_brush.get());

  // 9. VOR1 pointer.
  if (s.dctl_Source1 == kSourceVor && present(a.nav1_signal)) {
    p.turned(a.nav1_radial, [&] {
      const draw::GraphicsPen* white = white_pen.get();
      p.line(white, 0, -60, 0, -53);
      p.line(white, 0, -46, 0, -30);
      p.line(white, 0, 30, 0, 46);
      p.line(white, 0, 53, 0, 60);
      p.polygon(white, {{-5, -46}, {0, -53}, {5, -46}});
      p.polygon(white, {{-5, 53}, {0, 46}, {5, 53}});
    });
  }

  // 10. VOR2 pointer.
  if (s.dctl_Source2 == kSourceVor && present(a.nav2_signal)) {
    p.turned(a.nav2_radial, [&] {
      const draw::GraphicsPen* white = white_pen.get();
      p.line(white, 0, -60, 0, -46);
      p.polygon(white, {{-4, -30}, {-4, -39}, {-6, -39}, {0, -46}, {6, -39}, {4, -39}, {4, -30}});
      p.rectangle(white, -4, 30, 8, 16);
      p.line(white, 0, 46, 0, 60);
    });
  }

  // 11. ADF pointer.
  if ((s.dctl_Source1 == kSourceAdf || s.dctl_Source2 == kSourceAdf) && present(a.adf_signal)) {
    set_colour_pen(efis_colour::kGreen);
    p.turned(a.adf_bearing, [&] {
      p.line(pen, 0, -53, 0, -60);
      p.line(pen, 0, -53, -5, -46);
      p.line(pen, -5, -46, -5, -30);
      p.line(pen, 0, -53, 5, -46);
      p.line(pen, 5, -46, 5, -30);
      p.line(pen, -5, 30, -5, 49);
      p.line(pen, -5, 49, 0, 46);
      p.line(pen, 0, 46, 5, 49);
      p.line(pen, 5, 49, 5, 30);
      p.line(pen, 0, 46, 0, 60);
    });
  }

  // 12.
  nd_draw_nav1_block(g);
  nd_draw_nav2_block(g);

  // 13. The course pointer with its deviation dots, bar and (VOR) TO/FROM chevron.
  if (m == mode::kRoseIls || m == mode::kRoseVor) {
    const bool vor = m == mode::kRoseVor;
    const bool overridden = vor && a.rose_course_valid;
    const double angle = overridden ? a.rose_course : a.nav1_course - heading_reference + 180;
    p.turned(angle, [&] {
      for (const double x : {-32.0, -17.0, 13.0, 28.0}) p.ellipse(white_pen.get(), x, -2, 4, 4);
      set_colour_pen(vor ? efis_colour::kCyan : efis_colour::kMagenta);
      p.line(pen, 0, -60, 0, -25);
      p.line(pen, -5, 32, 5, 32);
      p.line(pen, 0, 25, 0, 60);
      if (!present(a.nav1_signal) && !a.rose_course_valid) return;
      const double x = a.rose_course_valid ? 0.0 : a.nav1_deviation * -0.23622067;
      if (vor || a.nav1_is_localizer) p.line(pen, x, -24, x, 24);
      if (!vor) return;
      const double end = a.nav1_from ? -24 : 24, foot = a.nav1_from ? -21 : 21;
      p.line(pen, x - 3, foot, x, end);
      p.line(pen, x + 3, foot, x, end);
    });
  }

  // 14.
  nd_draw_speeds_wind(g);
  nd_draw_chrono(g);

  // 15. The glideslope scale (ROSE ILS).
  if (m == mode::kRoseIls) {
    set_colour_pen(efis_colour::kYellow);
    p.line(pen, 76, 0, 87, 0);
    set_colour_pen(efis_colour::kNdGrey);
    for (const double y : {-40.0, -21.0, 21.0, 40.0}) p.ellipse(pen, 80, y, 4, 4);
    if (a.nav1_has_glideslope) {
      set_colour_pen(efis_colour::kMagenta);
      const double gs = a.glideslope_deviation * 0.29921308;
      p.polygon(pen, {{79, gs}, {82, gs - 3}, {85, gs}, {82, gs + 3}});
    }
  }

  // 16. The heading reference.
  p.text(s.nd_HeadingMode ? "TRU" : "MAG", medium_font.get(), Point{0, -88}, centre_format.get(), green_brush.get());

  // 17. The aircraft symbol.
  set_colour_pen(efis_colour::kYellow);
  if (pen != nullptr) pen->set_width(2);
  p.line(pen, 0, -56, 0, -64);  // clear of the heading figure above it
  p.line(pen, 0, -5, 0, 10);
  p.line(pen, -7, 0, 7, 0);
  p.line(pen, -2, 8, 2, 8);
  if (pen != nullptr) pen->set_width(1);

  // 18, 19.
  if (a.radio_height < kTaOnlyHeight)
    p.text("TA ONLY", small_font.get(), Point{0, 70}, centre_format.get(), white_brush.get());
  g.restore(entry);
}

void NdDisplay::nd_render_arc(draw::Graphics& g) {
  const StateStore& s = module.state;
  const AircraftDataSnapshot& a = nd_snapshot(module);
  const Painter p{g};
  const draw::StringFormat no_format{};
  draw::GraphicsPen* pen = colour_pen.get();

  // 1. The arc's centre, where the aircraft is, is the origin.
  heading_reference = s.nd_HeadingMode ? a.true_heading : a.mag_heading;
  const draw::GraphicsState entry = g.save();
  g.translate_transform(centre_x, centre_y + 60);
  label_room = {110, 10};

  // 2. The scale's arc and the dashed range arcs.
  p.arc(white_pen.get(), -110, -110, 220, 220, 215, 110);
  if (white_pen) {
    const double dashes[] = {4, 3};
    white_pen->set_dash_array(dashes);
    white_pen->set_dash_style(draw::DashStyle::Custom);
    g.draw_arc(*white_pen, -85, -85, 170, 170, 200, 140);
    g.draw_arc(*white_pen, -60, -60, 120, 120, 185, 170);
    g.draw_arc(*white_pen, -35, -35, 70, 70, 180, 180);
    white_pen->set_dash_style(draw::DashStyle::Solid);
  }

  // 6, 7. Track diamond and selected heading, before the scale's figures, which stand over them.
  draw_track_and_selected_heading(p, a, 104, 110);

  // 3. The heading scale on the magnetic heading, whatever the reference: a tick where a
  // whole degree comes within 0.1 of a step, long and labelled every 10 degrees.
  for (float step = -58.0f; step <= 58.0f; step += 0.1f) {
    const float x = step + a.mag_heading;
    std::int32_t n = runtime::truncate_to_int32(x);
    if (!(std::abs(x - static_cast<float>(n)) < 0.1f)) continue;
    if (n > 360) n -= 360;
    if (n < 0) n += 360;
    if (n % 5 != 0) continue;
    p.turned(step, [&] {
      if (n % 10 != 0) return p.line(white_pen.get(), 0, -110, 0, -112);
      p.line(white_pen.get(), 0, -110, 0, -115);
      // Figures beyond 42 degrees would reach past the picture's sides.
      if (std::fabs(step) > kArcLabelsWithin) return;
      const Number label(n == 360 ? 0 : n / 10);
      // Clear of the ten-degree mark's top.
      if (n % 30 == 0) {
        p.text(label.text, large_font.get(), Point{0, -128}, centre_format.get(), white_brush.get());
      } else {
        p.text(label.text, small_font.get(), Point{0, -126}, centre_format.get(), white_brush.get());
      }
    });
  }

  // 4. The map, traffic and route inside the arc's upper part.
  draw::GraphicsPath disc, upper;
  disc.add_ellipse(-110, -110, 220, 220);
  upper.add_ellipse(-110, -110, 220, 120);
  g.set_clip(disc, draw::CombineMode::Replace);
  g.set_clip(upper, draw::CombineMode::Intersect);
  nd_draw_map(g);
  nd_draw_traffic(g);
  nd_draw_flight_plan(g);
  g.reset_clip();

  // 5. Range labels: three quarters and half of the range, on both sides.
  const std::int32_t range = s.nd_DisplayRange;
  const Number three_quarters = three_quarter_range(range), half(range / 2);
  const char* outer = range == 10 ? "7.5" : three_quarters.text;
  for (const Point at : {Point{-77, -34}, Point{63, -34}})
    p.text(outer, small_font.get(), at, &no_format, sky_blue_brush.get());
  for (const Point at : {Point{-53, -22}, Point{41, -22}})
    p.text(half.text, small_font.get(), at, &no_format, sky_blue_brush.get());

  // 8. The heading reference.
  p.text(s.nd_HeadingMode ? "TRU" : "MAG", medium_font.get(), Point{0, -148}, centre_format.get(), green_brush.get());

  // 9. The aircraft symbol.
  set_colour_pen(efis_colour::kYellow);
  if (pen != nullptr) pen->set_width(2);
  // The lubber line inside the scale, clear of its figures.
  p.line(pen, 0, -109, 0, -99);
  p.line(pen, 0, 10, 0, -5);
  p.line(pen, 7, 0, -7, 0);
  p.line(pen, 2, 8, -2, 8);
  if (pen != nullptr) pen->set_width(1);

  // 10 - 12. The bearing pointers' heads, for bearings within 48 degrees of the nose.
  auto ahead = [](double bearing) { return bearing > 180 ? bearing - 360 : bearing; };
  if (s.dctl_Source1 == kSourceVor && present(a.nav1_signal)) {
    const double b = ahead(a.nav1_radial);
    if (std::abs(b) <= 48) {
      p.turned(b, [&] {
        p.line(white_pen.get(), 0, -110, 0, -103);
        p.polygon(white_pen.get(), {{-5, -96}, {0, -103}, {5, -96}});
        p.line(white_pen.get(), 0, -96, 0, -85);
      });
    }
  }
  if (s.dctl_Source2 == kSourceVor && present(a.nav2_signal)) {
    const double b = ahead(a.nav2_radial);
    if (std::abs(b) <= 48) {
      p.turned(b, [&] {
        p.line(white_pen.get(), 0, -110, 0, -96);
        p.polygon(white_pen.get(), {{-4, -85}, {-4, -89}, {-6, -89}, {0, -96}, {6, -89}, {4, -89}, {4, -85}});
      });
    }
  }
  if ((s.dctl_Source1 == kSourceAdf || s.dctl_Source2 == kSourceAdf) && present(a.adf_signal)) {
    const double b = ahead(above_zero_by_turns(a.adf_bearing));
    if (std::abs(b) <= 48) {
      set_colour_pen(efis_colour::kGreen);
      p.turned(b, [&] {
        p.line(pen, 0, -110, 0, -103);
        p.line(pen, -5, -96, 0, -103);
        p.line(pen, -5, -85, -5, -96);
        p.line(pen, 5, -96, 0, -103);
        p.line(pen, 5, -85, 5, -96);
      });
    }
  }

  // 13, 14. The information blocks' origin is the design centre.
  g.restore(entry);
  const draw::GraphicsState blocks = g.save();
  g.translate_transform(centre_x, centre_y);
  if (a.radio_height < kTaOnlyHeight)
    p.text("TA ONLY", small_font.get(), Point{0, 78}, centre_format.get(), white_brush.get());

  // 15, 16.
  nd_draw_speeds_wind(g);
  nd_draw_waypoint_info(g);
  nd_draw_nav1_block(g);
  nd_draw_nav2_block(g);
  nd_draw_chrono(g);
  g.restore(blocks);
}

}  // namespace pellwick::displays
