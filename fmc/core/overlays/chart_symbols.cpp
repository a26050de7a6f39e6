// Chart symbols, the north marker and the data box of the picked point.
#include "fmc/core/overlays/chart_symbols.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "fmc/core/overlays/chart_canvas.h"
#include "fmc/fmc.h"
#include "fmc/navdb/geodesy.h"
#include "runtime/format.h"

namespace lunavex {

using platform::draw::Colour;
using platform::draw::rgb;
using platform::draw::Surface;

namespace {

// Replaces the normal colour of whichever symbol is picked, for route points and procedure fixes
// alike.
constexpr Colour kSelected = rgb(255, 255, 0);
constexpr Colour kRouteVor = rgb(0, 255, 255);
constexpr Colour kRouteIntersection = rgb(255, 128, 0);
constexpr Colour kRouteNdb = rgb(196, 196, 0);
constexpr Colour kRoutePoint = rgb(196, 0, 196);
// Procedure fixes are all green and differ only by shape; the route symbols above have a colour
// for each shape.
constexpr Colour kProcedureFix = rgb(0, 255, 0);
constexpr Colour kNorthMarker = rgb(225, 225, 225);
constexpr Colour kDataBox = rgb(225, 225, 0);

enum class Shape { Vor, Intersection, Ndb, Point };

// value() throws std::bad_optional_access when there is no picture, so the picture must exist
// before a symbol, the marker or the data box is drawn.
Surface& picture(Fmc& fmc) { return fmc.core.chart.picture.value(); }

// Sizes are fractions of the frame's width in degrees, so a symbol keeps its pixel size at every
// chart scale: with a picture 478 pixels wide, w / 100 is about 4.8 pixels. Positions are given as
// longitude first, then latitude, and a larger latitude is higher up.
void draw_shape(Fmc& fmc, Shape shape, float latitude, float longitude, Colour colour) {
  using chart_canvas::line;
  auto& pic = picture(fmc);
  const ChartFrame& f = fmc.core.chart.frame;
  const double w = f.width();
  // Widened before the small offsets are added, so that the corners are not rounded to the coarser
  // steps of a float.
  const double lat = latitude, lon = longitude;
  pic.set_pen_width(1);
  pic.set_fore_colour(colour);
  switch (shape) {
    case Shape::Vor: {
      const double u = w / 25, r = std::sqrt(3.0);
      // The points run clockwise from the upper right in units of u. Points 0 to 3 form the upper
      // right block, 4 to 7 the lower one and 8 to 11 the upper left one.
      const double pts[12][2] = {{1.0 / 4, r / 4},      {7.0 / 16, 5 * r / 16}, {9.0 / 16, 3 * r / 16},
                                 {3.0 / 8, r / 8},      {1.0 / 8, -r / 8},      {1.0 / 8, -r / 4},
                                 {-1.0 / 8, -r / 4},    {-1.0 / 8, -r / 8},     {-3.0 / 8, r / 8},
                                 {-9.0 / 16, 3 * r / 16}, {-7.0 / 16, 5 * r / 16}, {-1.0 / 4, r / 4}};
      auto seg = [&](int a, int b) {
        line(pic, f, lon + pts[a][0] * u, lat + pts[a][1] * u, lon + pts[b][0] * u, lat + pts[b][1] * u);
      };
      // The modulo joins point 11 back to point 0, which closes the outline with its twelfth side.
      for (int i = 0; i < 12; ++i) seg(i, (i + 1) % 12);
      // These three lines close each block on its inner side and complete the hexagon in the
      // middle, which makes 15 lines in all.
      seg(0, 3);
      seg(4, 7);
      seg(8, 11);
      break;
    }
    case Shape::Intersection: {
      // The apex lies a above the point and the base a below it, so the triangle is 2a wide and 2a
      // high.
      const double a = w / 100;
      line(pic, f, lon, lat + a, lon + a, lat - a);
      line(pic, f, lon + a, lat - a, lon - a, lat - a);
      line(pic, f, lon - a, lat - a, lon, lat + a);
      break;
    }
    case Shape::Ndb:
      // Three circles around the same centre, from w / 160 up to w / 60.
      for (double divisor : {160.0, 90.0, 60.0}) chart_canvas::circle(pic, f, lon, lat, w / divisor);
      break;
    case Shape::Point: {
      // Four sides of a square 2a wide, then its two diagonals: six lines.
      const double a = w / 100;
      line(pic, f, lon + a, lat + a, lon + a, lat - a);
      line(pic, f, lon + a, lat - a, lon - a, lat - a);
      line(pic, f, lon - a, lat - a, lon - a, lat + a);
      line(pic, f, lon - a, lat + a, lon + a, lat + a);
      line(pic, f, lon - a, lat - a, lon + a, lat + a);
      line(pic, f, lon - a, lat + a, lon + a, lat - a);
      break;
    }
  }
  pic.set_pen_width(1);
}

Colour pick(bool selected, Colour normal) { return selected ? kSelected : normal; }

// The plan's destination index, held inside the point arrays.
int last_plan_point(const Fmc& fmc) {
  // A negative dest_index becomes 0, so point 0 is still examined; one past the arrays becomes the
  // last slot.
  return std::clamp<int>(fmc.route.flight_plan.dest_index, 0, kPlanPoints - 1);
}

// Strict on all four sides: a point exactly on an edge is outside. The top is the larger latitude,
// so a box with top and bottom exchanged would hold nothing.
bool inside(const ChartBox& box, double lat, double lon) {
  return box.bottom < lat && lat < box.top && box.left < lon && lon < box.right;
}

}  // namespace

void draw_route_vor_symbol(Fmc& fmc, float latitude, float longitude, bool selected) {
  draw_shape(fmc, Shape::Vor, latitude, longitude, pick(selected, kRouteVor));
}
void draw_route_intersection_symbol(Fmc& fmc, float latitude, float longitude, bool selected) {
  draw_shape(fmc, Shape::Intersection, latitude, longitude, pick(selected, kRouteIntersection));
}
void draw_route_ndb_symbol(Fmc& fmc, float latitude, float longitude, bool selected) {
  draw_shape(fmc, Shape::Ndb, latitude, longitude, pick(selected, kRouteNdb));
}
void draw_route_point_symbol(Fmc& fmc, float latitude, float longitude, bool selected) {
  draw_shape(fmc, Shape::Point, latitude, longitude, pick(selected, kRoutePoint));
}
void draw_chart_vor_symbol(Fmc& fmc, float latitude, float longitude, bool selected) {
  draw_shape(fmc, Shape::Vor, latitude, longitude, pick(selected, kProcedureFix));
}
void draw_chart_intersection_symbol(Fmc& fmc, float latitude, float longitude, bool selected) {
  draw_shape(fmc, Shape::Intersection, latitude, longitude, pick(selected, kProcedureFix));
}
void draw_chart_ndb_symbol(Fmc& fmc, float latitude, float longitude, bool selected) {
  draw_shape(fmc, Shape::Ndb, latitude, longitude, pick(selected, kProcedureFix));
}

// Only the positions of the points count. A route line, a symbol or a label may still cross a box
// that is reported free.
bool chart_box_taken(const Fmc& fmc, const ChartBox& box) {
  const auto& plan = fmc.route.flight_plan;
  const int n = last_plan_point(fmc);
  for (int i = 0; i <= n; ++i)
    if (inside(box, plan.latitude[i], plan.longitude[i])) return true;
  if (const TerminalChart* chart = shown_chart(fmc)) {
    // leg_count is a plain field of the record, so it is clamped to the slots before it bounds the
    // loop.
    const int legs = std::clamp<int>(chart->leg_count, 0, kChartLegSlots);
    for (int j = 0; j < legs; ++j)
      if (inside(box, chart->legs[j].latitude, chart->legs[j].longitude)) return true;
  }
  return false;
}

// Reads the stored frame, so the projection must be set before this is called. The corner depends
// on the plan and the record shown at the time of the call.
int draw_north_marker(Fmc& fmc) {
  using chart_canvas::line;
  auto& pic = picture(fmc);
  const ChartFrame& f = fmc.core.chart.frame;
  // The unit of the layout, a sixtieth of the width: about 8 pixels on a picture of 478.
  const double q = f.width() / 60;
  const double T = f.top(), B = f.bottom(), L = f.left(), E = f.right();
  const std::string label = "NORTH";
  const double tw = chart_canvas::text_width(pic, f, kChartFont, label);
  // Each box is 12q high and 3q wider than the label, which leaves room for the arrow beside the
  // text. The order of the entries is both the order of trial and the number returned.
  const ChartBox corners[4] = {{T - q, T - 13 * q, L + q, L + 4 * q + tw},
                               {B + 12 * q, B, L + q, L + 4 * q + tw},
                               {T - q, T - 13 * q, E - 3 * q - tw, E},
                               {B + 12 * q, B, E - 3 * q - tw, E}};
  int corner = 3;  // every corner taken: the last one tried
  for (int c = 0; c < 4; ++c) {
    if (!chart_box_taken(fmc, corners[c])) {
      corner = c;
      break;
    }
  }
  const ChartBox& box = corners[corner];
  const bool left_side = corner < 2;
  // x of the shaft and of the barb's tip: inside the box's left edge, or mirrored about its right.
  const double x1 = left_side ? box.left + q : box.right - q;
  // The barb points towards the text on either side. On the right the text ends 3q before the
  // box's edge and the barb 2q before it, so q stays free between them.
  const double x2 = left_side ? box.left + 2 * q : box.right - 2 * q;
  const double y0 = box.top;
  pic.set_fore_colour(kNorthMarker);
  pic.set_pen_width(2);
  // The first two lines make the half arrowhead, the third is the full shaft of 12q, and the last
  // two are the slanted strokes at its tail.
  line(pic, f, x1, y0, x2, y0 - 6 * q);
  line(pic, f, x2, y0 - 6 * q, x1, y0 - 4 * q);
  line(pic, f, x1, y0, x1, y0 - 12 * q);
  line(pic, f, x2, y0 - 12 * q, x1, y0 - 10 * q);
  line(pic, f, x2, y0 - 10 * q, x1, y0 - 8 * q);
  // Back to the thin pen, so that the width of 2 does not carry over to later drawing.
  pic.set_pen_width(1);
  const double th = chart_canvas::text_height(pic, f, kChartFont, label);
  const double text_x = left_side ? box.left + 3 * q : box.left;
  // The text is placed by its top edge, so adding its height to the bottom of the box makes it
  // stand on that bottom.
  chart_canvas::text(pic, f, kChartFont, text_x, box.bottom + th, label);
  return corner;
}

// An altitude equal to the transition altitude is already a flight level: with ta 10000, 10000
// gives FL100 and 9999 gives 09999.
std::string constraint_text(char letter, std::int32_t a1, std::int32_t a2, std::int32_t ta) {
  auto fl = [](std::int32_t a) { return runtime::format_number(a / 100.0, "000"); };
  auto ft = [](std::int32_t a) { return runtime::format_number(a, "00000"); };
  // Each end of a range is judged by itself, so 8000 to 12000 with ta 10000 reads "08000 - FL120".
  auto either = [&](std::int32_t a) { return a >= ta ? "FL" + fl(a) : ft(a); };
  switch (letter) {
    case 'A': return a1 >= ta ? "AT OR ABOVE FL" + fl(a1) : "AT OR ABOVE " + ft(a1);
    case 'B': return a1 >= ta ? "AT OR BELOW FL" + fl(a1) : "AT OR BELOW " + ft(a1);
    case 'M': return either(a1) + " - " + either(a2);
    case 'T': return a1 >= ta ? "AT FL" + fl(a1) : "AT " + ft(a1);
    case 'N': return "NO RESTRICTION";
    default: return "";
  }
}

// Everything about the point is gathered and checked before the picture is touched, so a return of
// -1 leaves it unchanged.
int draw_point_data_box(Fmc& fmc) {
  auto& chart = fmc.core.chart;
  const auto& plan = fmc.route.flight_plan;
  const int index = chart.selected_index;
  std::string ident;
  float lat = 0, lon = 0;
  char letter = 0;
  std::int32_t a1 = 0, a2 = 0;
  if (chart.selected_source == 0) {
    // The destination itself can be picked, so the last valid index is dest_index and not one
    // less.
    if (index < 0 || index > last_plan_point(fmc)) return -1;
    ident = plan.ident[index].trimmed();
    lat = plan.latitude[index];
    lon = plan.longitude[index];
    letter = plan.constraint[index].bytes[0];
    a1 = plan.altitude1[index];
    a2 = plan.altitude2[index];
  } else {
    const TerminalChart* shown = shown_chart(fmc);
    if (shown == nullptr || index < 0 || index >= std::min<int>(shown->leg_count, kChartLegSlots)) return -1;
    const TerminalChartLeg& leg = shown->legs[index];
    ident = leg.ident.trimmed();
    lat = leg.latitude;
    lon = leg.longitude;
    letter = leg.constraint.bytes[0];
    a1 = leg.altitude1;
    a2 = leg.altitude2;
  }
  const std::string lines[4] = {"ID - " + ident, format_latitude(lat), format_longitude(lon),
                                constraint_text(letter, a1, a2, fmc.perf.flight_data.trans_alt)};

  auto& pic = picture(fmc);
  const ChartFrame& f = chart.frame;
  const double q = f.width() / 60;
  double bw = 0, bh = 0;
  double heights[4];
  for (int i = 0; i < 4; ++i) {
    bw = std::max(bw, chart_canvas::text_width(pic, f, kChartFont, lines[i]));
    // A quarter of the text height is added to each line as spacing; bh is the sum of the four,
    // and bw the widest line.
    heights[i] = 1.25 * chart_canvas::text_height(pic, f, kChartFont, lines[i]);
    bh += heights[i];
  }
  const double T = f.top(), B = f.bottom(), L = f.left(), E = f.right();
  // Corners are numbered as for the north marker: 0 top left, 1 bottom left, 2 top right, 3 bottom
  // right. The box keeps q from the picture's edges, so a bottom corner starts at B + q + bh and
  // ends at B + q.
  const double tops[4] = {T - q, B + q + bh, T - q, B + q + bh};
  const double lefts[4] = {L + q, L + q, E - q - bw, E - q - bw};
  int corner = 1;  // every corner taken: the last one tried
  for (int c : {2, 3, 0, 1}) {
    if (c == 0) continue;  // the top left corner is never used
    const ChartBox box{tops[c], tops[c] - bh, lefts[c], lefts[c] + bw};
    if (!chart_box_taken(fmc, box)) {
      corner = c;
      break;
    }
  }
  pic.set_fore_colour(kDataBox);
  double y = tops[corner];
  for (int i = 0; i < 4; ++i) {
    chart_canvas::text(pic, f, kChartFont, lefts[corner], y, lines[i]);
    // Latitude falls down the picture, so the next line is reached by subtracting.
    y -= heights[i];
  }
  return corner;
}

}  // namespace lunavex
