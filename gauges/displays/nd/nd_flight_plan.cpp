// The ND's flight-plan layer: the route from shortly before the active point on with its
// idents and legs, the line of a direct-to, the holding patterns and the top of climb and
// descent, placed around the aircraft from the blocks the FMC program exports.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "gauges/displays/nd/nd_layer.h"
#include "gauges/displays/nd/nd_placement.h"
#include "gauges/displays/pfd/efis_display.h"
#include "gauges/displays/pfd/efis_painter.h"
#include "gauges/frame/acdata.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"

namespace pellwick::displays {

namespace {

using draw::Point;

constexpr std::int32_t kArcMode = 3;
// The route points and holds the flight-plan block has room for.
constexpr std::int32_t kLastPoint = std::extent_v<decltype(fmlink::FM_Flight_Plan::wpt)> - 1;
constexpr std::int32_t kHolds = std::extent_v<decltype(fmlink::FM_Flight_Plan::hold_pt)>;
// The departure airport stands before point 0.
constexpr std::int32_t kDeparture = -1;
// A top of climb or descent at this latitude is not there.
constexpr float kNoVerticalPoint = -90.0f;
// The simulator's magnetic heading, read afresh for each hold.
constexpr std::int32_t kMagneticHeadingVar = 0x51;

// One route point as the layer draws it.
struct RoutePoint {
  std::string ident;
  double latitude, longitude;
  std::int32_t direct;
};

RoutePoint route_point(const fmlink::FM_Flight_Plan& plan, std::int32_t i) {
  if (i == kDeparture) return {nd_ident(plan.dept_id), plan.dept_lat, plan.dept_lon, 0};
  const fmlink::PlanWaypoint& w = plan.wpt[i];
  return {nd_ident(w.ident), w.lat, w.lon, w.direct};
}

// Where the drawing starts from the change block's active point: at the point itself when a
// direct-to made it active, else two points before it (the departure airport before point 0).
// Point 0 is the departure airport itself when it carries its ident; it is drawn once.
std::int32_t first_drawn(const fmlink::FM_Flight_Plan& plan, std::int32_t active) {
  if (plan.wpt[active].direct != 0) return active;
  if (active == 0) return 0;
  const std::int32_t start = active - 2;
  if (start == kDeparture && nd_ident(plan.wpt[0].ident) == nd_ident(plan.dept_id)) return 0;
  return start;
}

Point at(const NdPoint& p) { return Point{p.x, p.y}; }

// The box an ident of at most eight characters takes right of and below its point.
constexpr double kIdentWidth = 60, kIdentHeight = 14;

}  // namespace

std::vector<NdRoutePoint> nd_route_points(const NdDisplay& nd) {
  Module& m = nd.module;
  std::vector<NdRoutePoint> out;
  const NdRouteBlocks blocks = nd_route_blocks(m);
  if (!blocks) return out;
  const fmlink::FM_Flight_Plan& plan = *blocks.plan;
  const std::int32_t active = blocks.change->current_point;
  if (active < 0 || active > kLastPoint) return out;
  const bool arc = m.state.nd_DisplayMode == kArcMode;
  const double units_per_nm = (arc ? 120.0 : 60.0) / nd.nd_range_nm(!arc);
  const double heading = nd_snapshot(m).mag_heading;
  const AircraftPlace aircraft = nd_aircraft_place(m.panel);
  // The route runs to the destination, whose index the block gives as its point count.
  const std::int32_t destination = plan.num_wpt;
  for (std::int32_t i = first_drawn(plan, active); i <= destination && i <= kLastPoint; ++i) {
    const RoutePoint point = route_point(plan, i);
    if (point.ident.empty()) continue;
    const NdPoint here = nd_place(aircraft, point.latitude, point.longitude, units_per_nm, heading);
    if (!here.finite()) continue;
    out.push_back({i, point.ident, here.x, here.y, point.direct});
  }
  return out;
}

void NdDisplay::nd_draw_flight_plan(draw::Graphics& g) {
  const NdRouteBlocks blocks = nd_route_blocks(module);
  if (!blocks) return;
  const fmlink::FM_Flight_Plan& plan = *blocks.plan;
  const Painter p{g};
  draw::GraphicsPen* pen = colour_pen.get();

  const bool arc = module.state.nd_DisplayMode == kArcMode;
  const double units_per_nm = (arc ? 120.0 : 60.0) / nd_range_nm(!arc);
  const double heading = nd_snapshot(module).mag_heading;
  const AircraftPlace aircraft = nd_aircraft_place(module.panel);
  auto place = [&](double latitude, double longitude, double magnetic_heading) {
    return nd_place(aircraft, latitude, longitude, units_per_nm, magnetic_heading);
  };
  const ClipTest clip{g};

  // The route points, each with its ident, the leg into it, a direct-to line and its mark.
  const std::int32_t exported_active = plan.current_point;
  std::optional<NdPoint> earlier;
  for (const NdRoutePoint& point : nd_route_points(*this)) {
    const std::int32_t i = point.index;
    const NdPoint here{point.x, point.y};
    const draw::SolidBrush* brush = i == 0                  ? green_brush.get()
                                    : i == exported_active ? magenta_brush.get()
                                                            : white_brush.get();
    if (clip.may_show(here.x + 2, here.y + 1, here.x + 2 + kIdentWidth, here.y + 1 + kIdentHeight))
      nd_label(g, point.ident, Point{here.x + 2, here.y + 1}, brush);
    if (earlier && clip.may_show(earlier->x, earlier->y, here.x, here.y)) {
      set_colour_pen(efis_colour::kGreen);
      p.line(pen, earlier->x, earlier->y, here.x, here.y);
    }
    // A point reached by a direct-to, from the aircraft; the FMC exports the active point
    // itself, so the point at the exported index draws it too.
    if (point.direct == 1 && i >= exported_active) {
      set_colour_pen(efis_colour::kMagenta);
      p.line(pen, 0, 0, here.x, here.y);
    }
    if (clip.may_show(here.x - 2, here.y - 2, here.x + 2, here.y + 2)) {
      set_colour_pen(i == exported_active ? efis_colour::kMagenta : efis_colour::kGreen);
      p.polygon(pen, {{here.x, here.y - 2}, {here.x - 2, here.y}, {here.x, here.y + 2}, {here.x + 2, here.y}});
    }
    earlier = here;
  }

  // The holding patterns: two sides and two half circles through the fix and its corners.
  const std::int32_t holds = std::min(plan.num_hold_pt, kHolds);
  for (std::int32_t h = 0; h < holds; ++h) {
    const fmlink::PlanHold& hold = plan.hold_pt[h];
    const double hold_heading = module.panel.variable(kMagneticHeadingVar);
    const Point p0 = at(place(hold.fix_lat, hold.fix_lon, heading));
    const Point p1 = at(place(hold.corner[0], hold.corner[1], heading));
    const Point p2 = at(place(hold.corner[2], hold.corner[3], heading));
    const Point p3 = at(place(hold.corner[4], hold.corner[5], heading));
    // The pattern lies within its four points' box widened by the larger turn's radius.
    const double reach = std::max(std::hypot(p0.x - p1.x, p0.y - p1.y), std::hypot(p2.x - p3.x, p2.y - p3.y)) / 2;
    const double xs[] = {p0.x, p1.x, p2.x, p3.x}, ys[] = {p0.y, p1.y, p2.y, p3.y};
    if (!clip.may_show(*std::min_element(std::begin(xs), std::end(xs)) - reach,
                       *std::min_element(std::begin(ys), std::end(ys)) - reach,
                       *std::max_element(std::begin(xs), std::end(xs)) + reach,
                       *std::max_element(std::begin(ys), std::end(ys)) + reach))
      continue;
    set_colour_pen(efis_colour::kGreen);
    p.line(pen, p0.x, p0.y, p3.x, p3.y);
    p.line(pen, p1.x, p1.y, p2.x, p2.y);
    auto turn = [&](Point a, Point b, double start) {
      const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
      const double r = std::hypot(a.x - mid.x, a.y - mid.y);
      p.arc(pen, mid.x - r, mid.y - r, 2 * r, 2 * r, start, 180);
    };
    turn(p0, p1, hold.inbound_course - hold_heading - 180);
    turn(p2, p3, hold.inbound_course - hold_heading);
  }

  // The top of climb: a climbing line with its head to the right; the top of descent: a
  // level line turning down.
  set_colour_pen(efis_colour::kGrey);
  if (plan.vpt[0] != kNoVerticalPoint) {
    const NdPoint tc = place(plan.vpt[0], plan.vpt[1], heading);
    const double x = tc.x, y = tc.y;
    if (clip.may_show(x, y - 8, x + 12, y)) {
      p.line(pen, x, y, x + 5, y - 5);
      p.line(pen, x + 5, y - 5, x + 12, y - 5);
      p.line(pen, x + 12, y - 5, x + 9, y - 8);
      p.line(pen, x + 12, y - 5, x + 9, y - 2);
    }
  }
  if (plan.vpt[2] != kNoVerticalPoint) {
    const NdPoint td = place(plan.vpt[2], plan.vpt[3], heading);
    const double x = td.x, y = td.y;
    if (clip.may_show(x, y, x + 10, y + 5)) {
      p.line(pen, x, y, x + 5, y);
      p.line(pen, x + 5, y, x + 10, y + 5);
      p.line(pen, x + 10, y + 5, x + 10, y + 2);
      p.line(pen, x + 10, y + 5, x + 7, y + 5);
    }
  }
}

}  // namespace pellwick::displays
