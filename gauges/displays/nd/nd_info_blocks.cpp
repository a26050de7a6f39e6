// The ND's information blocks around the card or arc: ground speed, true airspeed and wind
// with its arrow (top left); the active waypoint with its course, distance and ETA, or the
// tuned NAV1 station (top right); the VOR1 or ADF source (bottom left), the VOR2 or ADF
// source (bottom right); and the chrono. Each draws from the block origin the mode renderer
// has made the world's origin.
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "gauges/displays/nd/nd_layer.h"
#include "gauges/displays/nd/nd_placement.h"
#include "gauges/displays/pfd/efis_display.h"
#include "gauges/displays/pfd/efis_painter.h"
#include "gauges/frame/acdata.h"
#include "gauges/frame/conversions.h"
#include "gauges/module/module.h"
#include "runtime/cp1252.h"
#include "runtime/rounding.h"

namespace pellwick::displays {

namespace {

using draw::Point;

namespace mode {
inline constexpr std::int32_t kRoseIls = 0, kRoseVor = 1, kArc = 3;
}
inline constexpr std::int32_t kSourceAdf = 0, kSourceVor = 2;
inline constexpr std::int32_t kLateralNav = 3;  // aplt_HMode NAV
inline constexpr std::int32_t kLastPoint = std::extent_v<decltype(fmlink::FM_Flight_Plan::wpt)> - 1;
// The simulator's station idents.
inline constexpr std::int32_t kNav1IdentVar = 0x2F, kNav2IdentVar = 0x38, kAdfIdentVar = 0x13;

std::string whole(const char* format, double value) {
  char text[24];
  std::snprintf(text, sizeof text, format, runtime::truncate_to_int32(value));
  return text;
}

// A speed of at least 1 kt as "%3d", else "---".
std::string speed_text(float knots) { return knots >= 1 ? whole("%3d", knots) : "---"; }

// A course in whole degrees with the degree sign.
std::string course_text(double degrees) {
  return whole("%3d", degrees) + runtime::kDegreeSign;
}

// The ADF's symbol beside a bottom block: `side` -1 on the left, 1 on the right.
void adf_symbol(const Painter& p, const draw::GraphicsPen* pen, double side) {
  p.line(pen, 85 * side, 60, 85 * side, 64);
  p.line(pen, 85 * side, 64, 88 * side, 68);
  p.line(pen, 85 * side, 64, 82 * side, 68);
  p.line(pen, 88 * side, 77, 88 * side, 68);
  p.line(pen, 82 * side, 77, 82 * side, 68);
}

std::string station_ident(PanelCalls& panel, std::int32_t var) {
  char ident[20];
  simvar_read_text(panel, var, ident);
  return ident;
}

}  // namespace

void NdDisplay::nd_draw_speeds_wind(draw::Graphics& g) {
  const AircraftDataSnapshot& a = nd_snapshot(module);
  const draw::StringFormat near{};
  const draw::GraphicsFont* font = small_font.get();

  // 1 - 4. "GS", the ground speed, "TAS", the true airspeed, each after the one before.
  double x = nd_text_width(g, "GS", font) - 89;
  nd_text(g, "GS", font, Point{-89, -88}, &near, white_brush.get());
  const std::string ground_speed = speed_text(a.ground_speed);
  nd_text(g, ground_speed, font, Point{x, -88}, &near, green_brush.get());
  x += nd_text_width(g, ground_speed, font);
  nd_text(g, "TAS", font, Point{x, -88}, &near, white_brush.get());
  x += nd_text_width(g, "TAS", font);
  nd_text(g, speed_text(a.tas), font, Point{x, -88}, &near, green_brush.get());

  // 5, 6. The wind's direction and speed.
  const bool wind = a.wind_speed > 0;
  nd_text(g, "/", font, Point{-74, -78}, &near, white_brush.get());
  std::string wind_text = "---    ---";
  if (wind) wind_text = whole("%3d", a.wind_direction) + "  " + whole("%3d", a.wind_speed);
  nd_text(g, wind_text, font, Point{-89, -78}, &near, green_brush.get());

  // 7. The arrow the wind blows along, at (7, 25) of the picture (its origin, not the block's).
  if (!wind) return;
  const Painter p{g};
  const draw::GraphicsState before = g.save();
  g.translate_transform(-centre_x, -centre_y);
  g.translate_transform(7, 25);
  g.rotate_transform(a.wind_direction - heading_reference);
  set_colour_pen(efis_colour::kGreen);
  p.line(colour_pen.get(), 0, 5, 0, -5);
  p.polygon(colour_pen.get(), {{-2, 3}, {0, 5}, {2, 3}});
  g.restore(before);
}

void NdDisplay::nd_draw_waypoint_info(draw::Graphics& g) {
  const StateStore& s = module.state;
  const AircraftDataSnapshot& a = nd_snapshot(module);
  const draw::GraphicsFont* font = small_font.get();
  const draw::StringFormat* far = far_format.get();

  if (s.aplt_HMode == kLateralNav) {
    const NdRouteBlocks blocks = nd_route_blocks(module);
    if (!blocks) return;
    const std::int32_t c = blocks.change->current_point;
    if (c < 0 || c > kLastPoint) return;
    const fmlink::PlanWaypoint& point = blocks.plan->wpt[c];
    const AircraftPlace aircraft = nd_aircraft_place(module.panel);

    // 1, 2. The course to the point, and its ident before it, a space apart.
    double course = blocks.change->crs;
    if (point.direct == 1) {
      course = nd_bearing_from_aircraft(aircraft, point.lat, point.lon) - 90;
      if (course < 0) course += 360;
    }
    const std::string course_shown = course_text(course);
    nd_text(g, course_shown, font, Point{85, -88}, far, green_brush.get());
    const double ident_end = 85 - nd_text_width(g, course_shown, font) - nd_text_width(g, " ", font);
    nd_text(g, nd_ident(point.ident), font, Point{ident_end, -88}, far, white_brush.get());

    // 3. The distance to it.
    nd_text(g, "NM", font, Point{89, -78}, far, sky_blue_brush.get());
    nd_text(g, nd_dme_text(nd_distance_from_aircraft(aircraft, point.lat, point.lon)), font,
            Point{89 - nd_text_width(g, "NM", font), -78}, far, white_brush.get());

    // 4. The time it is reached: the point's own after a direct-to, else the change block's
    // for the FMC's active point; 0 (or less), or a value past the day's last minute, is no time.
    double eta = 0;
    if (point.direct != 0) {
      eta = point.eta;
    } else if (const std::int32_t k = blocks.plan->current_point; k >= 0 && k <= kLastPoint) {
      eta = blocks.change->eta[k];
    }
    if (eta > 0 && eta < 2400) {
      const std::int32_t hours = runtime::truncate_to_int32(eta * 0.01);
      const std::int32_t minutes = runtime::truncate_to_int32(eta) - 100 * hours;
      char text[32];
      std::snprintf(text, sizeof text, "%02d:%02d", hours, minutes);
      nd_text(g, text, font, Point{89, -68}, far, green_brush.get());
    }
    return;
  }

  // The tuned NAV1 station, in ROSE VOR and ARC, and in ROSE ILS on a localizer.
  const std::int32_t m = s.nd_DisplayMode;
  const bool localizer = a.nav1_is_localizer;
  if (!(a.nav1_signal > 0) || !(m == mode::kRoseVor || m == mode::kArc || (m == mode::kRoseIls && localizer)))
    return;
  char frequency[16];
  radio_format_bcd_freq(static_cast<std::uint32_t>(a.nav1_frequency), frequency);
  nd_text(g, frequency, font, Point{89, -88}, far, magenta_brush.get());
  nd_text(g, localizer ? "ILS1" : "VOR1", font, Point{89 - nd_text_width(g, frequency, font), -88}, far,
          white_brush.get());
  if (!localizer) {
    const std::string course = course_text(a.nav1_course);
    nd_text(g, course, font, Point{89, -78}, far, sky_blue_brush.get());
    nd_text(g, "CRS", font, Point{89 - nd_text_width(g, course, font), -78}, far, white_brush.get());
  }
  const double y = localizer ? -78 : -68;
  nd_text(g, station_ident(module.panel, kNav1IdentVar), font, Point{89, y}, far, magenta_brush.get());
  if (m == mode::kRoseVor && a.nav1_dme > 0) {
    nd_text(g, nd_dme_text(a.nav1_dme), font, Point{89, y + 10}, far, green_brush.get());
    nd_text(g, "NM", font, Point{89, y + 20}, far, white_brush.get());
  }
}

void NdDisplay::nd_draw_nav1_block(draw::Graphics& g) {
  const AircraftDataSnapshot& a = nd_snapshot(module);
  const draw::StringFormat near{};
  const draw::GraphicsFont* font = small_font.get();
  const Painter p{g};

  switch (module.state.dctl_Source1) {
    case kSourceVor: {
      nd_text(g, "VOR1", font, Point{-75, 62}, &near, white_brush.get());
      const std::string ident = station_ident(module.panel, kNav1IdentVar);
      nd_text(g, ident, font, Point{-75, 72}, &near, white_brush.get());
      if (a.nav1_dme > 0) {
        const double w1 = nd_text_width(g, ident, font);
        const std::string distance = nd_dme_text(a.nav1_dme);
        nd_text(g, distance, font, Point{-75 + w1, 72}, &near, green_brush.get());
        nd_text(g, "NM", font, Point{-75 + w1 + nd_text_width(g, distance, font), 72}, &near,
                sky_blue_brush.get());
      }
      p.line(white_pen.get(), -82, 75, -82, 64);
      p.polygon(white_pen.get(), {{-86, 64}, {-82, 60}, {-79, 64}});
      break;
    }
    case kSourceAdf: {
      nd_text(g, "ADF", font, Point{-75, 62}, &near, white_brush.get());
      nd_text(g, station_ident(module.panel, kAdfIdentVar), font, Point{-75, 72}, &near, white_brush.get());
      set_colour_pen(efis_colour::kGreen);
      adf_symbol(p, colour_pen.get(), -1);
      break;
    }
    default: break;
  }
}

void NdDisplay::nd_draw_nav2_block(draw::Graphics& g) {
  const AircraftDataSnapshot& a = nd_snapshot(module);
  const draw::StringFormat* far = far_format.get();
  const draw::GraphicsFont* font = small_font.get();
  const Painter p{g};

  switch (module.state.dctl_Source2) {
    case kSourceVor: {
      double wn = 0, wd = 0;
      if (a.nav2_dme > 0) {
        const std::string distance = nd_dme_text(a.nav2_dme);
        nd_text(g, "NM", font, Point{82, 72}, far, sky_blue_brush.get());
        wn = nd_text_width(g, "NM", font);
        nd_text(g, distance, font, Point{82 - wn, 72}, far, green_brush.get());
        wd = nd_text_width(g, distance, font);
      }
      nd_text(g, station_ident(module.panel, kNav2IdentVar), font, Point{82 - wn - wd, 72}, far, white_brush.get());
      nd_text(g, "VOR2", font, Point{82, 62}, far, white_brush.get());
      const draw::GraphicsPen* white = white_pen.get();
      p.line(white, 84, 66, 84, 77);
      p.line(white, 82, 66, 84, 66);
      p.line(white, 85, 60, 82, 66);
      p.line(white, 88, 66, 85, 60);
      p.line(white, 86, 66, 88, 66);
      p.line(white, 86, 66, 86, 77);
      break;
    }
    case kSourceAdf: {
      nd_text(g, "ADF", font, Point{82, 62}, far, white_brush.get());
      nd_text(g, station_ident(module.panel, kAdfIdentVar), font, Point{82, 72}, far, white_brush.get());
      set_colour_pen(efis_colour::kGreen);
      adf_symbol(p, colour_pen.get(), 1);
      break;
    }
    default: break;
  }
}

void NdDisplay::nd_draw_chrono(draw::Graphics& g) {
  const StateStore& s = module.state;
  if (!(s.clck_timer == 1 || (s.clck_timer == 0 && s.clck_seconds != 0))) return;
  const std::int32_t seconds = s.clck_seconds;
  const std::int32_t hours = seconds / 3600, minutes = (seconds - 3600 * hours) / 60;
  char text[32];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%02dH%02d", hours, minutes);
  } else {
    std::snprintf(text, sizeof text, "%02d'%02d", minutes, seconds - 3600 * hours - 60 * minutes);
  }
  const draw::StringFormat near{};
  nd_text(g, text, small_font.get(), Point{-85, 48}, &near, white_brush.get());
}

}  // namespace pellwick::displays
