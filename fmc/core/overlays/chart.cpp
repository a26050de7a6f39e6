// The terminal procedure chart: projection, drawing pass, header lines, pick and paging.
#include "fmc/core/overlays/chart.h"

#include <algorithm>
#include <cmath>

#include "fmc/core/overlays/chart_canvas.h"
#include "fmc/core/overlays/chart_symbols.h"
#include "fmc/fmc.h"
#include "fmc/navdb/geodesy.h"
#include "platform/win/system.h"
#include "runtime/strings.h"

namespace lunavex {

using platform::draw::rgb;
using platform::draw::Surface;

namespace {

TerminalChartState& chart_state(Fmc& fmc) { return fmc.core.chart; }

// Truncates toward zero and does not round: 101 design units at a scale of 1.5 are 151.5 and give
// 151.
int design_to_pixels(const Fmc& fmc, double design) {
  return static_cast<int>(std::trunc(design * fmc.core.config.screen_scale));
}

// Kind 1 takes the destination and any other value the origin. The projection and the airport
// symbol share this choice, so the chart is laid out around the airport it marks.
const PlanAirport& reference_airport(const Fmc& fmc) {
  return fmc.core.chart.chart_kind == 1 ? fmc.route.flight_plan.dest : fmc.route.flight_plan.origin;
}

// The clamp keeps the result a valid index into the plan's arrays whatever dest_index holds; 0
// means there is no route to draw.
int last_plan_point(const Fmc& fmc) { return std::clamp<int>(fmc.route.flight_plan.dest_index, 0, kPlanPoints - 1); }

// Bounds the stored count to the slots of the legs array, so loops over the legs cannot run past
// it.
int leg_count_of(const TerminalChart& chart) { return std::clamp<int>(chart.leg_count, 0, kChartLegSlots); }

// Copies the picture onto the CDU picture's work surface at its place and shows it there.
void present_chart_picture(Fmc& fmc) {
  auto& c = chart_state(fmc);
  auto& s = fmc.core.screen;
  if (!c.picture || !s.work_surface) return;
  // The work surface is updated even when there is no picture on screen; only the second step
  // needs one.
  s.work_surface->stretch_from(*c.picture, c.picture->rect(), c.picture_rect);
  if (s.picture) s.picture->present(*s.work_surface, c.picture_rect);
}

void draw_route_points(Fmc& fmc) {
  const auto& plan = fmc.route.flight_plan;
  const auto& c = chart_state(fmc);
  const int n = last_plan_point(fmc);
  // Point 0 and the point at dest_index are left out: with dest_index 5, points 1 to 4 get
  // symbols.
  for (int i = 1; i <= n - 1; ++i) {
    // selected_source tells which list selected_index counts in: 0 the route's points, 1 the
    // chart's legs. Both must match, or a leg and a route point of the same number would light up
    // together.
    const bool selected = c.selected_source == 0 && c.selected_index == i;
    const std::string_view type = plan.type[i].view();
    const float lat = plan.latitude[i], lon = plan.longitude[i];
    if (type == "VOR")
      draw_route_vor_symbol(fmc, lat, lon, selected);
    else if (type == "ISC")
      draw_route_intersection_symbol(fmc, lat, lon, selected);
    else if (type == "NDB")
      draw_route_ndb_symbol(fmc, lat, lon, selected);
    else
      draw_route_point_symbol(fmc, lat, lon, selected);
  }
}

void draw_procedure_fixes(Fmc& fmc, const TerminalChart& chart) {
  const auto& c = chart_state(fmc);
  for (int j = 0; j < leg_count_of(chart); ++j) {
    const TerminalChartLeg& leg = chart.legs[j];
    const bool selected = c.selected_source == 1 && c.selected_index == j;
    // The symbol is chosen by the length of the name alone: two characters NDB, three VOR, more an
    // intersection. A name of one character or none gets no symbol.
    const std::size_t length = leg.ident.trimmed().size();
    if (length == 3)
      draw_chart_vor_symbol(fmc, leg.latitude, leg.longitude, selected);
    else if (length > 3)
      draw_chart_intersection_symbol(fmc, leg.latitude, leg.longitude, selected);
    else if (length == 2)
      draw_chart_ndb_symbol(fmc, leg.latitude, leg.longitude, selected);
  }
}

void draw_procedure_lines(Fmc& fmc, const TerminalChart& chart) {
  auto& c = chart_state(fmc);
  auto& pic = *c.picture;
  const ChartFrame& f = c.frame;
  const int count = leg_count_of(chart);
  // Needed before the lines below, which read legs[0] and legs[count - 1] without a further check.
  if (count == 0) return;
  // A sixtieth of the chart's width, so the label keeps the same relative distance below its fix
  // whatever area the chart covers.
  const double q = f.width() / 60;
  pic.set_pen_width(1);
  pic.set_fore_colour(rgb(0, 255, 0));
  const PlanAirport& r = reference_airport(fmc);
  const auto& legs = chart.legs;
  const bool sid = c.chart_kind == 0;
  // A SID starts at the airport, so its first line runs from there to the first fix; a STAR gets
  // its airport line at the other end, from the last fix to the destination.
  if (sid) chart_canvas::line(pic, f, r.longitude, r.latitude, legs[0].longitude, legs[0].latitude);
  for (int j = 0; j + 1 < count; ++j)
    chart_canvas::line(pic, f, legs[j].longitude, legs[j].latitude, legs[j + 1].longitude, legs[j + 1].latitude);
  if (!sid) {
    const PlanAirport& dest = fmc.route.flight_plan.dest;
    chart_canvas::line(pic, f, legs[count - 1].longitude, legs[count - 1].latitude, dest.longitude, dest.latitude);
  }
  // A SID is labelled at its last fix, a STAR at its first.
  const int labelled = sid ? count - 1 : 0;
  const bool selected = c.selected_source == 1 && c.selected_index == labelled;
  pic.set_fore_colour(selected ? rgb(255, 255, 0) : rgb(0, 255, 0));
  const TerminalChartLeg& leg = legs[labelled];
  chart_canvas::text(pic, f, kChartFont, leg.longitude, leg.latitude - q, leg.ident.trimmed());
}

void draw_route_lines(Fmc& fmc) {
  auto& c = chart_state(fmc);
  auto& pic = *c.picture;
  const ChartFrame& f = c.frame;
  const auto& plan = fmc.route.flight_plan;
  // With n = 4 the lines are 3 to the destination, then 1-2 and 2-3, then the origin to 1. The
  // legs between points stop at n - 1 because the destination is joined separately, by its own
  // position.
  const int n = last_plan_point(fmc);
  if (n < 1) return;  // no route
  pic.set_pen_width(1);
  pic.set_fore_colour(rgb(196, 0, 196));
  // A missed-approach point ("MA...") before the destination is not joined to it.
  if (!plan.ident[n - 1].view().starts_with("MA"))
    chart_canvas::line(pic, f, plan.longitude[n - 1], plan.latitude[n - 1], plan.dest.longitude, plan.dest.latitude);
  for (int i = 1; i <= n - 2; ++i)
    chart_canvas::line(pic, f, plan.longitude[i], plan.latitude[i], plan.longitude[i + 1], plan.latitude[i + 1]);
  chart_canvas::line(pic, f, plan.origin.longitude, plan.origin.latitude, plan.longitude[1], plan.latitude[1]);
}

}  // namespace

// Places the picture and marks it visible but draws nothing; the content comes from
// draw_terminal_chart.
void show_square_display(Fmc& fmc) {
  fmc.core.screen.display_count = 0;
  place_chart_picture(fmc);
  chart_state(fmc).picture_visible = true;
}

void place_chart_picture(Fmc& fmc) {
  auto& c = chart_state(fmc);
  const int left = design_to_pixels(fmc, kChartLeft), top = design_to_pixels(fmc, kChartTop);
  // At least one pixel, so a very small scale cannot ask for an empty surface.
  const int size = std::max(1, design_to_pixels(fmc, kChartSize));
  c.picture_rect = platform::draw::Rect{left, top, size, size};
  // The surface is square, so comparing the width is enough. An unchanged size keeps the surface
  // and its content, while the rectangle above is renewed on each call.
  if (!c.picture || c.picture->width() != size) {
    c.picture.reset();
    c.picture.emplace(size, size, kChartBackground);
    // The log belongs to the surface, so a newly made one has to be given it again.
    c.picture->attach_log(fmc.core.screen.draw_log);
  }
}

// Only the flag changes: the surface and what was already presented stay, but chart_position_at
// stops answering.
void hide_chart_picture(Fmc& fmc) { chart_state(fmc).picture_visible = false; }

// Builds a square frame centred on the reference airport and wide enough for the farthest leg. It
// reads the picture's width, so the picture has to be in place before the frame is used for
// drawing.
ChartFrame chart_projection(const Fmc& fmc) {
  const PlanAirport& r = reference_airport(fmc);
  double extent = 0;
  if (const TerminalChart* chart = shown_chart(fmc); chart != nullptr && leg_count_of(*chart) > 0) {
    // Start values beyond any coordinate, so the first leg replaces them all.
    double greatest_lat = -99999, least_lat = 99999, greatest_lon = -99999, least_lon = 99999;
    for (int j = 0; j < leg_count_of(*chart); ++j) {
      greatest_lat = std::max<double>(greatest_lat, chart->legs[j].latitude);
      least_lat = std::min<double>(least_lat, chart->legs[j].latitude);
      greatest_lon = std::max<double>(greatest_lon, chart->legs[j].longitude);
      least_lon = std::min<double>(least_lon, chart->legs[j].longitude);
    }
    // The largest offset from the airport in either direction counts. For an airport at 50, 0 and
    // fixes from 49.2 to 50.5 north and -1.5 to 0.3 east it is 1.5, which becomes 1.725 with the
    // 15 per cent margin unless the minimum is larger.
    extent = std::max({std::abs(r.latitude - greatest_lat), std::abs(r.latitude - least_lat),
                       std::abs(r.longitude - greatest_lon), std::abs(r.longitude - least_lon)});
  }
  // Written as a negated comparison because a comparison with NaN is false: NaN falls to the
  // minimum here, and isfinite catches infinity.
  if (!(extent >= kMinChartExtent) || !std::isfinite(extent)) extent = kMinChartExtent;
  const auto& pic = fmc.core.chart.picture;
  return ChartFrame::square(r.latitude, r.longitude, 1.15 * extent, pic ? pic->width() : 1);
}

void draw_terminal_chart(Fmc& fmc) {
  auto& c = chart_state(fmc);
  if (!c.picture) place_chart_picture(fmc);
  Surface& pic = *c.picture;
  pic.fill_rect(pic.rect(), kChartBackground);
  const TerminalChart* chart = shown_chart(fmc);
  if (chart == nullptr) {  // a selection that names no record: an empty chart
    present_chart_picture(fmc);
    return;
  }
  // Stored before the drawing helpers run, as they read the frame from the state;
  // chart_position_at later uses the same frame to turn pixels back into coordinates.
  c.frame = chart_projection(fmc);
  const ChartFrame& f = c.frame;
  const double q = f.width() / 60;

  const PlanAirport& r = reference_airport(fmc);
  pic.set_pen_width(1);
  pic.set_fore_colour(rgb(255, 255, 255));
  chart_canvas::text(pic, f, kChartFont, r.longitude, r.latitude - q, r.ident.view());
  chart_canvas::circle(pic, f, r.longitude, r.latitude, q);

  // Later calls paint over earlier ones: lines lie over symbols, and the data box comes last so
  // that nothing covers it.
  draw_route_points(fmc);
  draw_procedure_fixes(fmc, *chart);
  draw_procedure_lines(fmc, *chart);
  draw_route_lines(fmc);
  draw_north_marker(fmc);
  draw_point_data_box(fmc);
  present_chart_picture(fmc);
}

std::string chart_title(const Fmc& fmc) {
  const auto& plan = fmc.route.flight_plan;
  return fmc.core.chart.chart_kind == 0 ? plan.origin.ident.trimmed() + " DEPARTURES"
                                        : plan.dest.ident.trimmed() + " ARRIVALS";
}

std::string chart_procedure_line(const Fmc& fmc) {
  const TerminalChart* chart = shown_chart(fmc);
  if (chart == nullptr) return "";
  // For a procedure "ELM1" with transition "SEA", runway "ALL" gives "ELM1.SEA ALL RWYS" and "16L"
  // gives "ELM1.SEA RWY - 16L". The dot stays when the transition is empty.
  const std::string runway = chart->runway.trimmed();
  return chart->name.trimmed() + "." + chart->transition.trimmed() +
         (runway == "ALL" ? std::string(" ALL RWYS") : " RWY - " + runway);
}

std::string chart_counter(const Fmc& fmc) {
  const auto& c = fmc.core.chart;
  // chart_index counts from 0 and the display from 1: index 0 of 3 charts reads "SID 1 of 3".
  return std::string(c.chart_kind == 0 ? "SID " : "STR ") + std::to_string(c.chart_index + 1) + " of " +
         std::to_string(c.chart_count);
}

// Takes a point in pixels of the CDU picture and gives its coordinates through the frame of the
// last drawing. On false, lon and lat are left untouched.
bool chart_position_at(const Fmc& fmc, int x, int y, float& lon, float& lat) {
  const auto& c = fmc.core.chart;
  if (!c.chart_shown || !c.picture_visible || !c.picture_rect.contains(x, y)) return false;
  const ChartFrame f = c.frame;
  lon = static_cast<float>(f.lon_at(x - c.picture_rect.left));
  lat = static_cast<float>(f.lat_at(y - c.picture_rect.top));
  return true;
}

namespace fmc_form {

// Selects the point nearest to the click. x is a longitude and y a latitude, not pixels, which is
// why they are passed to the distance in the order y, x. Only the selection changes; nothing is
// redrawn here.
void term_pic_MouseDown(Fmc& fmc, int button, int /*shift*/, float x, float y) {
  if (button != 1) return;
  auto& c = chart_state(fmc);
  const auto& plan = fmc.route.flight_plan;
  // One best distance serves both loops, and only a strictly smaller one replaces it, so a route
  // point wins over a chart leg at the same place. When nothing comes below the start value, the
  // old selection stays.
  float best = 99999;
  for (int i = 0; i <= last_plan_point(fmc); ++i) {
    const float d = great_circle_distance(fmc.navdb, y, x, plan.latitude[i], plan.longitude[i]);
    if (d < best) {
      best = d;
      c.selected_index = static_cast<std::int16_t>(i);
      c.selected_source = 0;
    }
  }
  if (const TerminalChart* chart = shown_chart(fmc)) {
    for (int j = 0; j < leg_count_of(*chart); ++j) {
      const float d = great_circle_distance(fmc.navdb, y, x, chart->legs[j].latitude, chart->legs[j].longitude);
      if (d < best) {
        best = d;
        c.selected_index = static_cast<std::int16_t>(j);
        c.selected_source = 1;
      }
    }
  }
}

void term_pic_MouseMove(Fmc& fmc, int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
  const auto picture = fmc.core.startup.bg_picture;
  // Without a window system, or before the background picture has a handle, there is nothing to
  // set the pointer on.
  if (fmc.os.win != nullptr && picture != 0) fmc.os.win->set_cursor(picture, platform::win::PointerShape::Arrow);
}

}  // namespace fmc_form

}  // namespace lunavex
