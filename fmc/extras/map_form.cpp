// The route map window: its controls drawn on its own picture, the framing, the two views,
// holds, FIX INFO, the rubber-band zoom and the one-second refresh.
#include "fmc/extras/map_form.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <exception>
#include <type_traits>
#include <utility>

#include "fmc/core/kit/chart_drawing.h"
#include "fmc/core/kit/link_blocks.h"
#include "fmc/fmc.h"
#include "fmc/navdb/geodesy.h"
#include "platform/win/scan_codes.h"
#include "platform/win/system.h"
#include "runtime/format.h"
#include "platform/draw/system_window.h"

namespace lunavex {

using platform::draw::Colour;
using platform::draw::Font;
using platform::draw::Rect;
using platform::draw::rgb;
using platform::draw::Surface;

namespace {

// ---- layout, in twips ---------------------------------------------------------------------

struct TwipsRect {
  // Twips are 1/1440 inch, so the layout keeps its physical size whatever the pixel density.
  // to_pixels turns a rectangle into pixels with the factors that show_map_form stores in twips_x
  // and twips_y.
  int left, top, width, height;
};
// At 15 twips per pixel (96 pixels per inch) the form is 640 by 473 pixels.
constexpr int kFormWidth = 9600, kFormHeight = 7095;
constexpr TwipsRect kLabel1{60, 0, 3465, 300};
// At 15 twips per pixel this is a square of 425 by 425 pixels at (4, 18). The map picture is made
// with exactly this size.
constexpr TwipsRect kMapBox{60, 270, 6375, 6375};
constexpr TwipsRect kLabel2{6525, 0, 2610, 300};
constexpr TwipsRect kList1{6495, 270, 3045, 5820};
constexpr TwipsRect kCommand1{6495, 6195, 3045, 420};
constexpr TwipsRect kOption1{60, 6720, 3105, 300};
constexpr TwipsRect kOption2{3285, 6720, 3105, 300};
// Width of the list's scroll bar and also the height of its arrow boxes: 16 pixels at 15 twips per
// pixel.
constexpr int kScrollBarTwips = 240;

const Font kFormFont{"Arial", 9.75, false};
const Font kMapFont{"MS Sans Serif", 8.25, false};

// ---- colours ------------------------------------------------------------------------------

constexpr Colour kBlack = rgb(0, 0, 0);
constexpr Colour kTeal = rgb(0, 128, 128);
constexpr Colour kMagenta = rgb(255, 0, 255);
constexpr Colour kGreen = rgb(0, 128, 0);
constexpr Colour kNavy = rgb(0, 0, 128);
constexpr Colour kDarkRed = rgb(196, 0, 0);
constexpr Colour kRed = rgb(255, 0, 0);
constexpr Colour kMapBackground = rgb(255, 255, 255);
constexpr Colour kFace = rgb(212, 208, 200);
constexpr Colour kShadow = rgb(128, 128, 128);
constexpr Colour kDarkShadow = rgb(64, 64, 64);
constexpr Colour kWhite = rgb(255, 255, 255);
constexpr Colour kSelection = rgb(0, 0, 128);

// The value of a FIX INFO distance or radial that is not in use.
constexpr float kNotSet = 99999.0f;
// Route points a plan holds (0 the origin) and the entries of the block's point table.
constexpr int kLastPlanPoint = kPlanPoints - 1;
// Taken from the array's own extent, so the clamp in last_block_point follows the table if its
// size changes.
constexpr int kBlockPoints = static_cast<int>(std::extent_v<decltype(fmlink::FM_Flight_Plan::wpt)>);

MapFormState& state(Fmc& fmc) { return fmc.extras.map_form; }
const MapFormState& state(const Fmc& fmc) { return fmc.extras.map_form; }

// Rounds to the nearest pixel: 6375 twips give 425 pixels at 15 per pixel and 531 at 12 (531.25).
// A factor of 0 or less counts as 1, so there is no division by zero.
int pixels(int twips, int per_pixel) { return static_cast<int>(std::lround(double(twips) / std::max(1, per_pixel))); }

// Painting, hit testing and the coordinate conversions all go through here, so what is drawn and
// what is clicked agree to the pixel.
Rect to_pixels(const MapFormState& m, TwipsRect t) {
  const int left = pixels(t.left, m.twips_x), top = pixels(t.top, m.twips_y);
  return Rect{left, top, pixels(t.width, m.twips_x), pixels(t.height, m.twips_y)};
}

// Runs one drawing step; a step that fails is passed over and the drawing goes on.
template <class Step>
void step(Step&& s) {
  // A throw skips the rest of this step only, so unrelated drawing belongs in separate steps.
  // Exceptions not derived from std::exception still pass through.
  try {
    s();
  } catch (const std::exception&) {
  }
}

// ---- the list -------------------------------------------------------------------------------

int list_row_height(const MapFormState& m) {
  // At least 1, because list_rows_shown and on_mouse_down divide by it. Without a form to measure
  // text on, 16 pixels stand in.
  return std::max(1, m.form ? m.form->measure_text(kFormFont, "Xg").height : 16);
}

// Counts whole rows only, after 2 pixels of border at the top and the bottom. A list of 388 pixels
// with rows of 16 shows (388 - 4) / 16 = 24.
int list_rows_shown(const MapFormState& m) {
  const Rect r = to_pixels(m, kList1);
  return std::max(1, (r.height - 4) / list_row_height(m));
}

// With 24 rows shown, 24 entries need no scroll bar and 25 do. Painting and hit testing both ask
// here, so the bar takes clicks exactly when it is drawn.
bool list_scrolls(const MapFormState& m) { return static_cast<int>(m.list.size()) > list_rows_shown(m); }

// The last page stays full: 30 entries with 24 rows allow a top of 0 to 6. A list shorter than the
// page pins the top to 0.
void keep_list_top_in_range(MapFormState& m) {
  const int most = std::max(0, static_cast<int>(m.list.size()) - list_rows_shown(m));
  m.list_top = std::clamp(m.list_top, 0, most);
}

// Scrolls so the current entry is shown.
void show_current_entry(MapFormState& m) {
  // With nothing chosen the scroll position is left alone.
  if (m.list_index < 0) return;
  if (m.list_index < m.list_top) m.list_top = m.list_index;
  // Scrolls just far enough to make the entry the last row: with 24 rows from top 0, choosing
  // entry 24 moves the top to 1.
  if (m.list_index >= m.list_top + list_rows_shown(m)) m.list_top = m.list_index - list_rows_shown(m) + 1;
  keep_list_top_in_range(m);
}

// Gives an empty text when nothing is chosen. A point label contains at least its separator, so
// the empty text matches no point in draw_point.
std::string current_entry(const MapFormState& m) {
  if (m.list_index < 0 || m.list_index >= static_cast<int>(m.list.size())) return {};
  return m.list[static_cast<std::size_t>(m.list_index)];
}

// ---- painting the controls ------------------------------------------------------------------

void bevel(Surface& s, Rect r, bool raised) {
  // The light falls from the top left, so a raised box is bright on the top and left edges and a
  // sunken one is dark there. The bottom and right edges are drawn last and own the corners they
  // share.
  const Colour light = raised ? kWhite : kShadow, dark = raised ? kDarkShadow : kWhite;
  s.fill_rect(Rect::from_edges(r.left, r.top, r.right(), r.top + 1), light);
  s.fill_rect(Rect::from_edges(r.left, r.top, r.left + 1, r.bottom()), light);
  s.fill_rect(Rect::from_edges(r.left, r.bottom() - 1, r.right(), r.bottom()), dark);
  s.fill_rect(Rect::from_edges(r.right() - 1, r.top, r.right(), r.bottom()), dark);
}

// Transparent text leaves the background standing, which lets the selection bar show behind a
// chosen row. Font, mode and colour are set on every call, so callers need not restore them.
void form_text(Surface& s, int x, int y, std::string_view text, Colour colour) {
  s.set_font(kFormFont);
  s.set_transparent(true);
  s.set_fore_colour(colour);
  s.draw_text(x, y, text);
}

// Paints on the form picture only; the caller must have checked that m.form exists and must call
// present afterwards.
void paint_list(MapFormState& m) {
  Surface& s = *m.form;
  const Rect r = to_pixels(m, kList1);
  s.fill_rect(r, kWhite);
  bevel(s, r, false);
  // The list may have become shorter since the last paint, so the top is corrected before it is
  // used as an index.
  keep_list_top_in_range(m);
  const int row = list_row_height(m);
  const bool scrolls = list_scrolls(m);
  // A bar width of 0 lets the text and the selection run to the right border when everything fits.
  const int bar = scrolls ? pixels(kScrollBarTwips, m.twips_x) : 0;
  const int text_right = r.right() - 2 - bar;
  for (int i = 0; i < list_rows_shown(m); ++i) {
    const int entry = m.list_top + i;
    // A list shorter than the page leaves the remaining rows white.
    if (entry >= static_cast<int>(m.list.size())) break;
    const int y = r.top + 2 + i * row;
    const bool chosen = entry == m.list_index;
    if (chosen) s.fill_rect(Rect::from_edges(r.left + 2, y, text_right, y + row), kSelection);
    form_text(s, r.left + 4, y, m.list[static_cast<std::size_t>(entry)], chosen ? kWhite : kBlack);
  }
  if (!scrolls) return;
  // The scroll bar: an arrow box at each end and the thumb on the track between them.
  const Rect track = Rect::from_edges(text_right, r.top + 2, r.right() - 2, r.bottom() - 2);
  s.fill_rect(track, rgb(236, 233, 216));
  const Rect up = Rect::from_edges(track.left, track.top, track.right(), track.top + bar);
  const Rect down = Rect::from_edges(track.left, track.bottom() - bar, track.right(), track.bottom());
  // Both arrow boxes are bar pixels high. control_at uses the same limits to tell ListUp and
  // ListDown from the track.
  for (const Rect& box : {up, down}) {
    s.fill_rect(box, kFace);
    bevel(s, box, true);
  }
  const double cx = (track.left + track.right()) / 2.0;
  // The tip lies at 30 percent of the box and the base at 65 percent; the lower arrow mirrors
  // this.
  s.fill_polygon({{cx, up.top + bar * 0.3}, {cx - bar * 0.3, up.top + bar * 0.65}, {cx + bar * 0.3, up.top + bar * 0.65}},
                 kBlack);
  s.fill_polygon(
      {{cx, down.top + bar * 0.7}, {cx - bar * 0.3, down.top + bar * 0.35}, {cx + bar * 0.3, down.top + bar * 0.35}},
      kBlack);
  // The free track between the arrow boxes, along which the thumb travels.
  const int span = down.top - up.bottom();
  const int total = static_cast<int>(m.list.size());
  // The thumb's share of the track is the share of entries shown: a span of 352 pixels with 24 of
  // 30 entries gives 281. It never gets smaller than 8 pixels, so a long list still has a visible
  // thumb.
  const int thumb_height = std::max(8, span * list_rows_shown(m) / std::max(1, total));
  const int most = std::max(1, total - list_rows_shown(m));
  // The thumb moves over the space it leaves free, so the last top position puts it flush against
  // the lower arrow box. With a span of 352 and a thumb of 281, top 3 of 6 offsets it by 71 * 3 /
  // 6 = 35 pixels.
  const int thumb_top = up.bottom() + (span - thumb_height) * m.list_top / most;
  const Rect thumb = Rect::from_edges(track.left, thumb_top, track.right(), thumb_top + thumb_height);
  s.fill_rect(thumb, kFace);
  bevel(s, thumb, true);
}

void paint_option(Surface& s, Rect r, std::string_view text, bool chosen) {
  // The fill wipes the old dot, so the same call serves to choose an option and to clear it.
  s.fill_rect(r, kFace);
  const double cy = (r.top + r.bottom()) / 2.0;
  const double cx = r.left + 7.5;
  // Two discs, one pixel apart in radius, leave a ring one pixel wide; the dot goes in its middle.
  s.fill_circle(cx, cy, 6.5, kShadow);
  s.fill_circle(cx, cy, 5.5, kWhite);
  if (chosen) s.fill_circle(cx, cy, 2.5, kBlack);
  const int th = s.measure_text(kFormFont, text).height;
  form_text(s, r.left + 19, r.top + (r.height - th) / 2, text, kBlack);
}

void paint_button(MapFormState& m) {
  Surface& s = *m.form;
  const Rect r = to_pixels(m, kCommand1);
  // The look comes from m.pressed, so the mouse handlers must change that field before they call
  // this.
  const bool down = m.pressed == MapControl::Command1;
  s.fill_rect(r, kFace);
  bevel(s, r, !down);
  const std::string_view text = "Reset Map View";
  const auto size = s.measure_text(kFormFont, text);
  // The caption moves one pixel right and down with the sunken border, so the button appears to be
  // pushed in.
  const int nudge = down ? 1 : 0;
  form_text(s, r.left + (r.width - size.width) / 2 + nudge, r.top + (r.height - size.height) / 2 + nudge, text,
            kBlack);
}

// Copies the map picture onto the form at its place.
void copy_map_to_form(MapFormState& m) {
  if (!m.form || !m.map) return;
  const Rect r = to_pixels(m, kMapBox);
  // show_map_form makes the picture with the size of this same rectangle, so at unchanged twips
  // factors the copy is one to one.
  m.form->stretch_from(*m.map, m.map->rect(), r);
}

void present(Fmc& fmc, Rect area) {
  MapFormState& m = state(fmc);
  // The handle is still 0 while create_window runs and is 0 again after close_map_form, so
  // painting at those times puts nothing on the screen.
  if (fmc.os.win == nullptr || m.handles.window == 0 || !m.form) return;
  platform::draw::SystemWindow(*fmc.os.win, m.handles.window).present(*m.form, area);
}

// Builds the whole form from stored state and reuses the finished map picture; the route is not
// drawn again for a paint event.
void paint_form(Fmc& fmc) {
  MapFormState& m = state(fmc);
  if (!m.form) return;
  Surface& s = *m.form;
  // This covers the whole form, so it has to come before every control.
  s.fill_rect(s.rect(), kFace);
  const Rect label1 = to_pixels(m, kLabel1), label2 = to_pixels(m, kLabel2);
  form_text(s, label1.left, label1.top + 2, "Map Overview of Flight Plan", kBlack);
  form_text(s, label2.left, label2.top + 2, "Waypoint List", kBlack);
  const Rect box = to_pixels(m, kMapBox);
  // The border lies outside the map box, where the copy of the map cannot cover it.
  bevel(s, Rect::from_edges(box.left - 2, box.top - 2, box.right() + 2, box.bottom() + 2), false);
  copy_map_to_form(m);
  paint_list(m);
  paint_button(m);
  paint_option(s, to_pixels(m, kOption1), "View with Internal FMC Values", !m.file_map_view);
  paint_option(s, to_pixels(m, kOption2), "View with File Map Values", m.file_map_view);
  present(fmc, s.rect());
}

// Shows the finished map picture.
void show_map_picture(Fmc& fmc) {
  // Only the map's rectangle is copied and presented, which keeps the refresh during a drag or on
  // a timer tick small.
  MapFormState& m = state(fmc);
  copy_map_to_form(m);
  present(fmc, to_pixels(m, kMapBox));
}

void repaint_list(Fmc& fmc) {
  MapFormState& m = state(fmc);
  if (!m.form) return;
  paint_list(m);
  present(fmc, to_pixels(m, kList1));
}

// ---- drawing on the map ---------------------------------------------------------------------

Surface& map_picture(Fmc& fmc) { return state(fmc).map.value(); }

// Clears the map and takes the symbol radii from the width of its scale.
void clear_map(Fmc& fmc) {
  // Has to run before any point is drawn in a new scale, because the symbol radii are set here.
  MapFormState& m = state(fmc);
  Surface& pic = map_picture(fmc);
  pic.fill_rect(pic.rect(), kMapBackground);
  // A FIX INFO line that failed halfway can leave the dotted style on the picture; each new
  // drawing starts solid again.
  pic.set_pen_style(platform::draw::PenStyle::Solid);
  // The radii are fractions of the view's width in degrees, so symbols keep their size on screen
  // at any zoom. A view 20 degrees wide gives a radius_40 of 0.5 degrees.
  const double w = m.scale.width();
  m.radius_40 = static_cast<float>(w / 40);
  m.radius_60 = static_cast<float>(w / 60);
  m.radius_80 = static_cast<float>(w / 80);
  m.radius_100 = static_cast<float>(w / 100);
}

// The radius is in degrees of the map scale, not in pixels. This file passes latitude first while
// chart_canvas takes x, the longitude, first; the helpers here make that swap.
void circle_at(Fmc& fmc, double lat, double lon, double r, bool filled = false) {
  chart_canvas::circle(map_picture(fmc), state(fmc).scale, lon, lat, r, filled);
}
void line_between(Fmc& fmc, double lat1, double lon1, double lat2, double lon2) {
  chart_canvas::line(map_picture(fmc), state(fmc).scale, lon1, lat1, lon2, lat2);
}
void dot_at(Fmc& fmc, double lat, double lon) { chart_canvas::dot(map_picture(fmc), state(fmc).scale, lon, lat); }
void label_at(Fmc& fmc, double lat, double lon, std::string_view text) {
  chart_canvas::text(map_picture(fmc), state(fmc).scale, kMapFont, lon, lat, text);
}

// Colour and width stay on the picture until they are set again. A caller that wants to change
// only the colour passes the current width back in.
void pen(Fmc& fmc, Colour colour, int width) {
  Surface& pic = map_picture(fmc);
  pic.set_fore_colour(colour);
  pic.set_pen_width(width);
}

// A point of either view, labelled by its ident and altitude: teal with its label printed at
// it when its entry is chosen, else in its own colour; then its circle.
enum class PointKind { Airport, RoutePoint };
void draw_point(Fmc& fmc, PointKind kind, std::string_view ident, std::int32_t altitude, double lat, double lon) {
  // The chosen entry is found by its text, not its index. The list comes from the plan, and this
  // lets a point of the flight-plan block light up too when its ident and altitude are the same.
  // Points with equal labels light up together.
  const MapFormState& m = state(fmc);
  const std::string label = map_point_label(ident, altitude);
  const bool airport = kind == PointKind::Airport;
  if (label == current_entry(m)) {
    pen(fmc, kTeal, map_picture(fmc).pen_width());
    label_at(fmc, lat, lon, label);
  } else {
    pen(fmc, airport ? kBlack : kMagenta, map_picture(fmc).pen_width());
  }
  // Airports get the larger circle without a dot; route points get a smaller one with a dot at the
  // exact position.
  circle_at(fmc, lat, lon, airport ? m.radius_60 : m.radius_80);
  if (!airport) dot_at(fmc, lat, lon);
}

// A runway entry of the flight-plan block, from the selected end to the opposite one.
void draw_runway(Fmc& fmc, const fmlink::PlanRunway& runway) {
  // Black in the current pen width. Callers pass entry 0 for the departure runway and entry 1 for
  // the arrival runway.
  pen(fmc, kBlack, map_picture(fmc).pen_width());
  line_between(fmc, runway.lat, runway.lon, runway.opposite_lat, runway.opposite_lon);
}

void draw_vertical_points(Fmc& fmc, double tc_lat, double tc_lon, double td_lat, double td_lon) {
  const MapFormState& m = state(fmc);
  // Width 2 is for the two circles and must not outlast this function.
  pen(fmc, kGreen, 2);
  circle_at(fmc, tc_lat, tc_lon, m.radius_40);
  circle_at(fmc, td_lat, td_lon, m.radius_40);
  label_at(fmc, tc_lat, tc_lon, "Top of Climb");
  label_at(fmc, td_lat, td_lon, "Top of Descent");
  // Back to 1 for the dots and for what follows: the simulator position in draw_shared_route takes
  // over whatever width it finds.
  map_picture(fmc).set_pen_width(1);
  dot_at(fmc, tc_lat, tc_lon);
  dot_at(fmc, td_lat, td_lon);
}

// A route to show a top of climb and descent for: a destination after the origin.
bool plan_has_route(const FlightPlanRecord& plan) { return plan.dest_index >= 1 && !plan.dest.ident.trimmed().empty(); }
// An index of 0 would be the origin itself, so a route needs at least 1. An ident made of blanks
// counts as no destination.
bool block_has_route(const fmlink::FM_Flight_Plan& block) { return block.num_wpt >= 1 && !block.dest_id.trimmed().empty(); }

// The plan's destination index, held inside its point arrays.
int last_plan_point(const Fmc& fmc) { return std::clamp<int>(fmc.route.flight_plan.dest_index, 0, kLastPlanPoint); }

// The block's last route point, held inside its point table.
int last_block_point(const fmlink::FM_Flight_Plan& block) { return std::clamp(block.num_wpt, 0, kBlockPoints - 1); }

// ---- framing ----------------------------------------------------------------------------------

void frame_route(Fmc& fmc) {
  // Finds the midpoint of the great circle from origin to destination, steps from there to the
  // west, east, north and south, and makes those four edges the new scale. Only the two airports
  // count; a route point far off the direct line may lie outside the view.
  MapFormState& m = state(fmc);
  const auto& plan = fmc.route.flight_plan;
  const float origin_lat = plan.origin.latitude, origin_lon = plan.origin.longitude;
  double distance = great_circle_distance(fmc.navdb, origin_lat, origin_lon, plan.dest.latitude, plan.dest.longitude);
  // The distance call leaves its course in gc_course, so it is read before any other navigation
  // call can replace it.
  double course = fmc.navdb.gc_course;
  if (course >= 360) course -= 360;
  if (course < 0) course += 360;
  // The latitude comes first because destination_longitude needs it; corner keeps the same order.
  const double mid_lat = destination_latitude(origin_lat, course, distance / 2);
  const double mid_lon = destination_longitude(origin_lat, origin_lon, course, mid_lat, distance / 2);
  // Adds a margin. Airports 400 apart give 500, so each edge lies 250 from the midpoint while the
  // airports lie 200 from it.
  distance *= 1.25;
  const double half = distance / 2;
  auto corner = [&](double corner_course, double& lat, double& lon) {
    lat = destination_latitude(mid_lat, corner_course, half);
    lon = destination_longitude(mid_lat, mid_lon, corner_course, lat, half);
  };
  double west_lat, west_lon, east_lat, east_lon, north_lat, north_lon, south_lat, south_lon;
  corner(270, west_lat, west_lon);
  corner(90, east_lat, east_lon);
  corner(1e-8, north_lat, north_lon);
  corner(180, south_lat, south_lon);
  // The east and west edges are taken on the midpoint's side of the 180th meridian, so a view
  // across it keeps east on the right.
  west_lon = longitude_near(west_lon, mid_lon);
  // With the midpoint at 179 and the east edge computed as -176, the edge becomes 184 and stays to
  // the right of the midpoint.
  east_lon = longitude_near(east_lon, mid_lon);
  // The corners are given as west and north, then east and south. The pixel size is carried over
  // from the old scale, since the box itself does not change.
  const ChartFrame framed = ChartFrame::corners(west_lon, north_lat, east_lon, south_lat, m.scale.pixel_width,
                                                m.scale.pixel_height);
  // A view with no extent (origin on the destination, no plan) keeps the scale it had.
  const bool usable = std::isfinite(framed.scale_width) && std::isfinite(framed.scale_height) &&
                      std::isfinite(framed.scale_left) && std::isfinite(framed.scale_top) &&
                      framed.scale_width != 0 && framed.scale_height != 0;
  if (usable) m.scale = framed;
}

void fill_list(Fmc& fmc) {
  MapFormState& m = state(fmc);
  const auto& plan = fmc.route.flight_plan;
  // Refilling drops the choice and scrolls to the top, because an old index could point at a
  // different entry in the new list.
  m.list.clear();
  m.list_index = -1;
  m.list_top = 0;
  const int n = last_plan_point(fmc);
  m.list.push_back(map_point_label(plan.origin.ident.trimmed(), plan.origin.elevation));
  // Origin and destination have records of their own, so only the points between them come from
  // the arrays. A destination index of 5 gives points 1 to 4 and six entries in all; an index of 0
  // still gives two.
  for (int k = 1; k <= n - 1; ++k) m.list.push_back(map_point_label(plan.ident[k].trimmed(), plan.altitude1[k]));
  m.list.push_back(map_point_label(plan.dest.ident.trimmed(), plan.dest.elevation));
}

// Redraw by view: the internal view stops the timer, the file-map view runs it.
void redraw_by_view(Fmc& fmc) {
  // The single place that matches drawing and timer to file_map_view, so set that field before
  // calling. The internal view is drawn on demand only; the file-map view must follow data that
  // changes from outside.
  MapFormState& m = state(fmc);
  if (!m.file_map_view) {
    map_form::draw_route(fmc);
    if (fmc.os.win != nullptr && m.handles.timer != 0) fmc.os.win->set_timer_enabled(m.handles.timer, false);
  } else {
    map_form::draw_shared_route(fmc);
    if (fmc.os.win != nullptr && m.handles.timer != 0) fmc.os.win->set_timer_enabled(m.handles.timer, true);
  }
}

// ---- the rubber band --------------------------------------------------------------------------

void band_outline(Fmc& fmc, double x1, double y1, double x2, double y2) {
  // Four lines in the picture's current pen and draw mode. In exclusive-or mode a second call with
  // the same corners, colour and width brings back what was underneath.
  Surface& pic = map_picture(fmc);
  const ChartFrame& f = state(fmc).scale;
  chart_canvas::line(pic, f, x1, y1, x2, y1);
  chart_canvas::line(pic, f, x2, y1, x2, y2);
  chart_canvas::line(pic, f, x2, y2, x1, y2);
  chart_canvas::line(pic, f, x1, y2, x1, y1);
}

// ---- the window's events ----------------------------------------------------------------------

MapControl control_at(const MapFormState& m, int x, int y) {
  const std::pair<MapControl, TwipsRect> controls[] = {
      {MapControl::Map, kMapBox},         {MapControl::List1, kList1},     {MapControl::Command1, kCommand1},
      {MapControl::Option1, kOption1},    {MapControl::Option2, kOption2}, {MapControl::Label1, kLabel1},
      {MapControl::Label2, kLabel2},
  };
  for (const auto& [control, box] : controls) {
    const Rect r = to_pixels(m, box);
    if (!r.contains(x, y)) continue;
    // A scrolling list is split further, so the bar's strip does not count as a click on a row.
    if (control == MapControl::List1 && list_scrolls(m)) {
      const int bar = pixels(kScrollBarTwips, m.twips_x);
      // The same limit as text_right in paint_list; change the two together.
      if (x >= r.right() - 2 - bar) {
        if (y < r.top + 2 + bar) return MapControl::ListUp;
        if (y >= r.bottom() - 2 - bar) return MapControl::ListDown;
        return MapControl::ListTrack;
      }
    }
    return control;
  }
  return MapControl::None;
}

// From a window pixel to a longitude: the left edge of the map box is taken off first, because the
// scale counts from the picture's own edge. map_window_x goes the other way.
float map_x(const MapFormState& m, int x) {
  return static_cast<float>(m.scale.lon_at(x - to_pixels(m, kMapBox).left));
}
float map_y(const MapFormState& m, int y) { return static_cast<float>(m.scale.lat_at(y - to_pixels(m, kMapBox).top)); }

void choose_entry(Fmc& fmc, int entry) {
  MapFormState& m = state(fmc);
  // An index outside the list is ignored, which is what makes the down key stop at the last entry.
  if (entry < 0 || entry >= static_cast<int>(m.list.size())) return;
  m.list_index = entry;
  // Scrolling comes before the repaint, so the list is painted once with the entry in view; the
  // map is then redrawn to mark the point.
  show_current_entry(m);
  repaint_list(fmc);
  map_form::List1_Click(fmc);
}

void on_mouse_down(Fmc& fmc, const platform::win::MouseEvent& e) {
  MapFormState& m = state(fmc);
  const MapControl control = control_at(m, e.x, e.y);
  // A second button pressed while one is down goes where the first went.
  if (m.pressed == MapControl::None) {
    // Set before the switch, because paint_button reads it for the sunken look. It also ties later
    // moves and the release to this control.
    m.pressed = control;
    m.pressed_button = e.button;
  } else if (m.pressed == MapControl::Map) {
    map_form::map_MouseDown(fmc, e.button, e.shift, map_x(m, e.x), map_y(m, e.y));
    return;
  } else {
    return;
  }
  switch (control) {
    case MapControl::Map:
      map_form::map_MouseDown(fmc, e.button, e.shift, map_x(m, e.x), map_y(m, e.y));
      break;
    case MapControl::List1:
      if (e.button == platform::win::button::left) {
        const Rect r = to_pixels(m, kList1);
        const int row = (e.y - r.top - 2) / list_row_height(m);
        // The test on y is needed because integer division rounds toward zero: a click on the top
        // border gives -1 / 16 = 0 and would otherwise count as row 0. The row test leaves out the
        // strip below the last whole row.
        if (e.y >= r.top + 2 && row < list_rows_shown(m)) choose_entry(fmc, m.list_top + row);
      }
      break;
    case MapControl::ListUp:
    case MapControl::ListDown:
    case MapControl::ListTrack: {
      const Rect r = to_pixels(m, kList1);
      const int rows = list_rows_shown(m);
      int step_by = control == MapControl::ListUp ? -1 : control == MapControl::ListDown ? 1 : 0;
      // A click on the track pages by a full list, up in the upper half and down in the lower
      // half, wherever the thumb is.
      if (control == MapControl::ListTrack) step_by = e.y < (r.top + r.bottom()) / 2 ? -rows : rows;
      m.list_top += step_by;
      keep_list_top_in_range(m);
      repaint_list(fmc);
      break;
    }
    case MapControl::Command1:
      if (e.button == platform::win::button::left) {
        paint_button(m);
        present(fmc, to_pixels(m, kCommand1));
      }
      break;
    // The option buttons act on release, so a press on them only records the control.
    default:
      break;
  }
}

void on_mouse_move(Fmc& fmc, const platform::win::MouseEvent& e) {
  MapFormState& m = state(fmc);
  // The map keeps the mouse from the press to the release, as a control that was pressed does.
  if (m.pressed == MapControl::Map || (m.pressed == MapControl::None && control_at(m, e.x, e.y) == MapControl::Map))
    map_form::map_MouseMove(fmc, e.button, e.shift, map_x(m, e.x), map_y(m, e.y));
}

void on_mouse_up(Fmc& fmc, const platform::win::MouseEvent& e) {
  MapFormState& m = state(fmc);
  // Kept in a local because the field is cleared before the switch, and paint_button must see it
  // cleared to draw the button raised.
  const MapControl pressed = m.pressed;
  const MapControl under = control_at(m, e.x, e.y);
  // Only the button that began the press ends it; letting go of a second button leaves the control
  // holding the mouse.
  if (e.button == m.pressed_button) m.pressed = MapControl::None;
  switch (pressed) {
    case MapControl::Map:
      map_form::map_MouseUp(fmc, e.button, e.shift, map_x(m, e.x), map_y(m, e.y));
      break;
    case MapControl::Command1:
      paint_button(m);
      present(fmc, to_pixels(m, kCommand1));
      // Counts as a click only if the mouse is still over the button, so dragging off it before
      // the release cancels.
      if (under == MapControl::Command1 && e.button == platform::win::button::left) map_form::Command1_Click(fmc);
      break;
    case MapControl::Option1:
    case MapControl::Option2:
      if (under != pressed || e.button != platform::win::button::left) break;
      // The view is switched before the click handler, since redraw_by_view chooses the drawing
      // and the timer by this field. Both options are repainted because one goes off as the other
      // goes on.
      m.file_map_view = pressed == MapControl::Option2;
      paint_option(*m.form, to_pixels(m, kOption1), "View with Internal FMC Values", !m.file_map_view);
      paint_option(*m.form, to_pixels(m, kOption2), "View with File Map Values", m.file_map_view);
      present(fmc, to_pixels(m, kOption1));
      present(fmc, to_pixels(m, kOption2));
      if (pressed == MapControl::Option1)
        map_form::Option1_Click(fmc);
      else
        map_form::Option2_Click(fmc);
      break;
    default:
      break;
  }
}

void on_key_down(Fmc& fmc, const platform::win::KeyEvent& e) {
  MapFormState& m = state(fmc);
  namespace scan = platform::win::scan;
  // With nothing chosen the index is -1, and either key then chooses entry 0. Up on the first
  // entry chooses it again.
  if (e.scan_code == scan::up) choose_entry(fmc, std::max(0, m.list_index - 1));
  if (e.scan_code == scan::down) choose_entry(fmc, m.list_index + 1);
}

void on_focus(Fmc& fmc, bool focused) {
  MapFormState& m = state(fmc);
  if (focused) {
    // Activation frames the route anew and drops zoom and choice, so it must not run when the user
    // merely returns from another program.
    if (m.program_active) return;
    m.program_active = true;
    map_form::Form_Activate(fmc);
    return;
  }
  // The map stays the program's active window while another program has the focus; another
  // window of this program takes that place.
  if (fmc.os.win == nullptr) return;
  // No focused window, or one of another process, leaves the map active. Only another window of
  // this process clears the flag, and the next focus then activates the map again.
  const auto now_focused = fmc.os.win->focused_window();
  if (now_focused != 0 && now_focused != m.handles.window &&
      fmc.os.win->window_process(now_focused) == fmc.os.win->process_id())
    m.program_active = false;
}

}  // namespace

std::string map_point_label(std::string_view ident, std::int32_t altitude_feet) {
  // The ident is cut or padded to five characters so that the columns line up: "ABC" at 125 feet
  // gives "ABC   - 00125". The list and draw_point must both use this function, as the chosen
  // point is found by comparing the texts.
  std::string five(ident.substr(0, std::min<std::size_t>(ident.size(), 5)));
  five.resize(5, ' ');
  return five + " - " + runtime::format_number(altitude_feet, "00000");
}

Rect map_control_rect(const Fmc& fmc, MapControl control) {
  const MapFormState& m = state(fmc);
  switch (control) {
    case MapControl::Label1: return to_pixels(m, kLabel1);
    case MapControl::Map: return to_pixels(m, kMapBox);
    case MapControl::Label2: return to_pixels(m, kLabel2);
    case MapControl::List1: return to_pixels(m, kList1);
    case MapControl::Command1: return to_pixels(m, kCommand1);
    case MapControl::Option1: return to_pixels(m, kOption1);
    case MapControl::Option2: return to_pixels(m, kOption2);
    // None and the parts of the list's scroll bar have no rectangle here and give an empty one.
    default: return Rect{};
  }
}

int map_window_x(const Fmc& fmc, double lon) {
  const MapFormState& m = state(fmc);
  // Returns a window coordinate, not one inside the map picture. The result is not limited to the
  // map box, so a longitude outside the view gives a position outside it.
  return to_pixels(m, kMapBox).left + static_cast<int>(std::lround(m.scale.x_pixels(lon)));
}

int map_window_y(const Fmc& fmc, double lat) {
  const MapFormState& m = state(fmc);
  return to_pixels(m, kMapBox).top + static_cast<int>(std::lround(m.scale.y_pixels(lat)));
}

bool map_form_open(const Fmc& fmc) { return state(fmc).handles.window != 0; }

void show_map_form(Fmc& fmc) {
  MapFormState& m = state(fmc);
  if (fmc.os.win == nullptr) return;
  platform::win::System& win = *fmc.os.win;
  // A window that is already open is only brought forward, with its zoom, choice and view
  // untouched.
  if (m.handles.window != 0 && win.window_exists(m.handles.window)) {
    win.bring_to_front(m.handles.window);
    return;
  }
  // Clears what is left if the handle is set but its window no longer exists, including the old
  // timer.
  close_map_form(fmc);
  // Must be set before the first to_pixels, which reads both factors from the state.
  m.twips_x = std::max(1, win.twips_per_pixel_x());
  m.twips_y = std::max(1, win.twips_per_pixel_y());
  const int width = pixels(kFormWidth, m.twips_x), height = pixels(kFormHeight, m.twips_y);
  const Rect map_box = to_pixels(m, kMapBox);
  m.form.emplace(width, height, kFace);
  m.map.emplace(map_box.width, map_box.height, kMapBackground);
  m.map->attach_log(fmc.core.screen.draw_log);
  // frame_route takes the pixel size from the current scale, so it has to be there before
  // Form_Activate.
  m.scale.pixel_width = map_box.width;
  m.scale.pixel_height = map_box.height;
  m.file_map_view = false;
  m.pressed = MapControl::None;
  m.pressed_button = 0;
  m.link_loss_reported = false;

  platform::win::WindowHandlers h;
  // The handlers hold fmc by reference, so it has to outlive the window and its timer.
  h.paint = [&fmc] { paint_form(fmc); };
  h.mouse_down = [&fmc](const platform::win::MouseEvent& e) { on_mouse_down(fmc, e); };
  h.mouse_move = [&fmc](const platform::win::MouseEvent& e) { on_mouse_move(fmc, e); };
  h.mouse_up = [&fmc](const platform::win::MouseEvent& e) { on_mouse_up(fmc, e); };
  h.key_down = [&fmc](const platform::win::KeyEvent& e) { on_key_down(fmc, e); };
  h.focus = [&fmc](bool focused) { on_focus(fmc, focused); };
  // The closing is posted, so the window is destroyed after its own handler has returned and not
  // from inside it.
  h.close = [&fmc] { fmc.os.win->post([&fmc] { close_map_form(fmc); }); };
  const platform::win::Rect screen = win.screen_rect();
  // Centred, but never above or left of the screen's corner: on a screen smaller than the form the
  // offset is 0 and the top left stays visible.
  const platform::win::Rect place{screen.left + std::max(0, (screen.width - width) / 2),
                                  screen.top + std::max(0, (screen.height - height) / 2), width, height};
  m.handles.system = &win;
  m.handles.window = win.create_window({"LunavexMap", "Map View", place, false, false, false, 0}, std::move(h));
  // Without a window the pictures are dropped again, and map_form_open goes on giving false.
  if (m.handles.window == 0) {
    close_map_form(fmc);
    return;
  }
  // One tick a second. redraw_by_view, reached through Form_Activate below, turns the timer on or
  // off for the view.
  m.handles.timer = win.set_timer(std::chrono::milliseconds(1000), [&fmc] { map_form::Timer1_Timer(fmc); }, false);
  // Shown and framed now; the focus that follows finds the map active already.
  m.program_active = true;
  map_form::Form_Activate(fmc);
  // Form_Activate paints only the list and the map; the labels, button and options come with this
  // full paint.
  paint_form(fmc);
  win.bring_to_front(m.handles.window);
}

void close_map_form(Fmc& fmc) {
  MapFormState& m = state(fmc);
  // The system pointer is stored with the handles, so closing does not depend on fmc.os.win. A
  // second call finds it null and has nothing to release.
  if (m.handles.system != nullptr) {
    // The timer goes first, so no tick is left to draw for a window that is gone.
    if (m.handles.timer != 0) m.handles.system->kill_timer(m.handles.timer);
    if (m.handles.window != 0) m.handles.system->destroy_window(m.handles.window);
  }
  m.handles.system = nullptr;
  m.handles.window = 0;
  m.handles.timer = 0;
  m.form.reset();
  m.map.reset();
  m.program_active = false;
}

namespace map_form {

void Form_Activate(Fmc& fmc) {
  MapFormState& m = state(fmc);
  // The order below matters: the scale and the cleared choice must be in place before the map is
  // drawn from them.
  if (!m.map) return;
  frame_route(fmc);
  fill_list(fmc);
  repaint_list(fmc);
  redraw_by_view(fmc);
}

// The reset is a fresh activation: it undoes a zoom and also drops the chosen entry, while the
// view stays the same.
void Command1_Click(Fmc& fmc) { Form_Activate(fmc); }
void List1_Click(Fmc& fmc) { redraw_by_view(fmc); }
void Option1_Click(Fmc& fmc) { redraw_by_view(fmc); }
void Option2_Click(Fmc& fmc) { redraw_by_view(fmc); }

void map_MouseDown(Fmc& fmc, int button, int /*shift*/, float x, float y) {
  MapFormState& m = state(fmc);
  if (button != platform::win::button::left || !m.map) return;
  // Both corners start at the press, so the band has no extent yet. They are kept in degrees, as
  // the scale is.
  m.band_x1 = m.band_x2 = x;
  m.band_y1 = m.band_y2 = y;
  // The mode stays on until the release, and Timer1_Timer recognises a drag by it.
  m.map->set_draw_mode(platform::draw::DrawMode::Xor);
}

void map_MouseMove(Fmc& fmc, int button, int /*shift*/, float x, float y) {
  MapFormState& m = state(fmc);
  // On a move, button is a mask of the buttons held, hence the bit test; on a press or release it
  // names one button and is compared directly.
  if ((button & platform::win::button::left) == 0 || !m.map) return;
  // The old outline vanishes only if it is drawn again in the same colour and width. In
  // exclusive-or, red over the white background shows as (0, 255, 255).
  pen(fmc, kRed, 1);
  band_outline(fmc, m.band_x1, m.band_y1, m.band_x2, m.band_y2);  // takes the last one away
  band_outline(fmc, m.band_x1, m.band_y1, x, y);
  m.band_x2 = x;
  m.band_y2 = y;
  show_map_picture(fmc);
}

void map_MouseUp(Fmc& fmc, int button, int /*shift*/, float x, float y) {
  MapFormState& m = state(fmc);
  if (button != platform::win::button::left || !m.map) return;
  // Must come before the redraw, or the map would be drawn in exclusive-or too.
  m.map->set_draw_mode(platform::draw::DrawMode::Copy);
  // A release with no width or no height sets no scale; the view stays as it was.
  if (x != m.band_x1 && y != m.band_y1 && std::isfinite(x) && std::isfinite(y))
    m.scale = ChartFrame::corners(m.band_x1, m.band_y1, x, y, m.scale.pixel_width, m.scale.pixel_height);
  // Runs after a plain click as well, with the scale unchanged.
  redraw_by_view(fmc);
}

void Timer1_Timer(Fmc& fmc) {
  // During a drag the map is drawn as always and the band over it, in exclusive-or as the
  // drag draws it, so that the next move takes it away whole.
  MapFormState& m = state(fmc);
  // The draw mode is the only mark of a drag, so nothing else may leave the picture in
  // exclusive-or.
  const bool dragging = m.map && m.map->draw_mode() == platform::draw::DrawMode::Xor;
  if (dragging) m.map->set_draw_mode(platform::draw::DrawMode::Copy);
  draw_shared_route(fmc);
  if (!dragging || !m.map) return;
  m.map->set_draw_mode(platform::draw::DrawMode::Xor);
  pen(fmc, kRed, 1);
  band_outline(fmc, m.band_x1, m.band_y1, m.band_x2, m.band_y2);
  show_map_picture(fmc);
}

void draw_route(Fmc& fmc) {
  // Draws the internal view from the plan held in memory; only the runway ends and the FIX INFO
  // lines come from the block. Later steps lie over earlier ones, and the picture reaches the
  // window once, at the end.
  if (!state(fmc).map) return;
  const auto& plan = fmc.route.flight_plan;
  const auto& flight = fmc.perf.flight_data;
  const auto& block = fmc.core.link.incoming.fltplan;
  const int n = last_plan_point(fmc);
  step([&] { clear_map(fmc); });
  step([&] {
    draw_point(fmc, PointKind::Airport, plan.origin.ident.trimmed(), plan.origin.elevation, plan.origin.latitude, plan.origin.longitude);
  });
  step([&] { draw_point(fmc, PointKind::Airport, plan.dest.ident.trimmed(), plan.dest.elevation, plan.dest.latitude, plan.dest.longitude); });
  // Points 0 and n are the airports drawn above. Each point is a step of its own, so one that
  // fails does not take the others with it.
  for (int k = 1; k <= n - 1; ++k)
    step([&] { draw_point(fmc, PointKind::RoutePoint, plan.ident[k].trimmed(), plan.altitude1[k], plan.latitude[k], plan.longitude[k]); });
  step([&] {
    // The state flags decide here, while the file-map view goes by the runway's latitude.
    if (flight.arr_rwy_state != 0) draw_runway(fmc, block.rwy[1]);
    if (flight.dep_rwy_state != 0) draw_runway(fmc, block.rwy[0]);
  });
  step([&] {
    pen(fmc, kMagenta, 1);
    // Here the airports are included, so n points after the origin give n legs: n = 5 joins 0-1 up
    // to 4-5, and n = 0 draws none.
    for (int k = 0; k <= n - 1; ++k)
      line_between(fmc, plan.latitude[k], plan.longitude[k], plan.latitude[k + 1], plan.longitude[k + 1]);
  });
  step([&] {
    const auto& v = fmc.perf.vnav_profile;
    // Without a route the profile has no positions worth showing, so both markers are left out.
    if (plan_has_route(plan)) draw_vertical_points(fmc, v.tc_lat, v.tc_lon, v.td_lat, v.td_lon);
  });
  // These two wrap their own work in step, so a failure there does not keep the picture from being
  // shown.
  draw_fix_info(fmc);
  draw_holds(fmc);
  show_map_picture(fmc);
}

void draw_shared_route(Fmc& fmc) {
  MapFormState& m = state(fmc);
  if (!m.map) return;
  if (!all_blocks_linked(fmc)) {
    // One message for each loss of the link; the map keeps its picture.
    if (!m.link_loss_reported && fmc.os.win != nullptr) {
      // Set before the box opens, so a timer tick that arrives while it is up does not open a
      // second one.
      m.link_loss_reported = true;
      fmc.os.win->message_box("FMC not connected to Aircraft!", "Lunavex", platform::win::MessageBoxButtons::Ok);
    }
    return;
  }
  // A working link arms the message again for the next loss.
  m.link_loss_reported = false;
  step([&] { clear_map(fmc); });
  // The read precedes the point count, so n is taken after it. If the read throws, the step is
  // passed over and the drawing uses what the block already holds.
  step([&] { file_map(fmc, kFileMapRead, "FltPlan"); });
  const auto& block = fmc.core.link.incoming.fltplan;
  const int n = last_block_point(block);
  step([&] { draw_point(fmc, PointKind::Airport, block.dept_id.trimmed(), block.dept_alt, block.dept_lat, block.dept_lon); });
  step([&] { draw_point(fmc, PointKind::Airport, block.dest_id.trimmed(), block.dest_alt, block.dest_lat, block.dest_lon); });
  for (int k = 1; k <= n - 1; ++k) {
    const auto& p = block.wpt[k];
    step([&] { draw_point(fmc, PointKind::RoutePoint, p.ident.trimmed(), p.alt_1, p.lat, p.lon); });
  }
  step([&] {
    // In this view a latitude of exactly 0 means that the runway is not set.
    if (block.rwy[1].lat != 0) draw_runway(fmc, block.rwy[1]);
    if (block.rwy[0].lat != 0) draw_runway(fmc, block.rwy[0]);
  });
  step([&] {
    pen(fmc, kMagenta, 1);
    for (int k = 0; k <= n - 1; ++k)
      line_between(fmc, block.wpt[k].lat, block.wpt[k].lon, block.wpt[k + 1].lat, block.wpt[k + 1].lon);
  });
  step([&] {
    // The table holds the top of climb as latitude and longitude in 0 and 1, and the top of
    // descent in 2 and 3.
    if (block_has_route(block)) draw_vertical_points(fmc, block.vpt[0], block.vpt[1], block.vpt[2], block.vpt[3]);
  });
  step([&] {
    // The simulator's position is a filled circle, drawn after the route so that the route lines
    // do not cover it.
    pen(fmc, kNavy, map_picture(fmc).pen_width());
    const auto& sim = fmc.core.link.sim_state;
    circle_at(fmc, sim.lat, sim.lon, m.radius_80, true);
  });
  draw_fix_info(fmc);
  draw_holds(fmc);
  show_map_picture(fmc);
}

void draw_holds(Fmc& fmc) {
  MapFormState& m = state(fmc);
  if (!m.map) return;
  step([&] {
    pen(fmc, kGreen, 1);
    // The count is held inside the table, so a bad value cannot lead the loop past its end.
    const int count = std::clamp<int>(fmc.lateral.hold_count, 0, kHoldSlots);
    const double r = m.radius_40;
    for (int h = 0; h < count; ++h) {
      const HoldRecord& hold = fmc.lateral.hold_table[static_cast<std::size_t>(h)];
      circle_at(fmc, hold.hold_fix_lat, hold.hold_fix_lon, r);
      circle_at(fmc, hold.corner1_lat, hold.corner1_lon, r);
      circle_at(fmc, hold.corner2_lat, hold.corner2_lon, r);
      circle_at(fmc, hold.corner3_lat, hold.corner3_lon, r);
      // Entry-path points 0 up to the hold's last one, within the six the record holds.
      const float last = hold.entry_count;
      // entry_count is a float and serves as the last index, not as a number of points: 2 draws
      // points 0, 1 and 2, and -1 draws none. It is clamped before the cast because converting an
      // out-of-range float to int is undefined; a value that is not finite counts as -1.
      const int last_entry =
          std::isfinite(last) ? static_cast<int>(std::clamp(last, -1.0f, float(hold.entry_lat.size() - 1))) : -1;
      for (int e = 0; e <= last_entry; ++e)
        circle_at(fmc, hold.entry_lat[static_cast<std::size_t>(e)], hold.entry_lon[static_cast<std::size_t>(e)], r,
                  true);
      for (std::size_t i = 0; i < hold.lead_lat.size(); ++i) circle_at(fmc, hold.lead_lat[i], hold.lead_lon[i], r);
    }
  });
}

void draw_fix_info(Fmc& fmc) {
  MapFormState& m = state(fmc);
  if (!m.map) return;
  step([&] {
    const FixInfoRecord& fix = fmc.lateral.fix_info;
    const auto& block = fmc.core.link.incoming.fltplan;
    Surface& pic = map_picture(fmc);
    pen(fmc, kGreen, 1);
    circle_at(fmc, fix.ref_lat, fix.ref_lon, m.radius_80);
    // Limited to the size of the radial array, which the loop indexes. With no lines, the circle
    // at the reference fix is still drawn.
    const int lines = std::clamp<int>(block.fix_count, 0, static_cast<int>(std::extent_v<decltype(block.fix_radial)>));
    for (int i = 0; i < lines; ++i) {
      const float radial = block.fix_radial[i], distance = block.fix_distance[i];
      pic.set_pen_style(platform::draw::PenStyle::Dot);
      // A distance alone gives a circle, a radial gives a line whether or not a distance is set,
      // and neither gives nothing. The exact comparison works because 99999 has an exact float
      // value.
      if (radial == kNotSet && distance != kNotSet) {
        // Sixty distance units make one degree of the map scale, so a distance of 30 gives a
        // radius of 0.5 degrees.
        circle_at(fmc, fix.ref_lat, fix.ref_lon, distance / 60.0);
      } else if (radial != kNotSet) {
        double course = radial;
        // The radial is drawn as a straight line to a point 360 units out. The latitude is worked
        // out first because the longitude depends on it.
        const double end_lat = destination_latitude(fix.ref_lat, course, 360);
        const double end_lon = destination_longitude(fix.ref_lat, fix.ref_lon, course, end_lat, 360);
        line_between(fmc, fix.ref_lat, fix.ref_lon, end_lat, end_lon);
      }
      // Restored after each line, so that the abeam marks and the holds are drawn solid.
      pic.set_pen_style(platform::draw::PenStyle::Solid);
    }
    // The abeam point counts only while its flag is set; it gets a small circle and a line back to
    // the reference fix.
    if (runtime::from_bool16(fix.abeam_set)) {
      pen(fmc, kDarkRed, 1);
      circle_at(fmc, fix.abeam_lat, fix.abeam_lon, m.radius_100);
      line_between(fmc, fix.ref_lat, fix.ref_lon, fix.abeam_lat, fix.abeam_lon);
    }
  });
}

}  // namespace map_form

}  // namespace lunavex
