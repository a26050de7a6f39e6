#include "fmc/model/plan/runway_points.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "fmc/core/kit/page_ids.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/route_edit.h"
#include "fmc/navdb/arrival_runway.h"
#include "fmc/navdb/geodesy.h"
#include "runtime/rounding.h"

namespace lunavex {

namespace {

constexpr double kGlidePathDegrees = 3.0;

const RunwayRecord* selected_runway(const Fmc& fmc) {
  return arrival_runway_at(fmc.navdb, fmc.perf.flight_data.arr_rwy_index);
}

// Courses lie in (0, 360]: a course that comes out 0 or less goes round once.
double course_in_range(double course) { return course <= 0 ? course + 360 : course; }

// The height of a 3-degree path RWY EXT out from the runway, over the destination elevation,
// rounded to the foot and cut toward zero to a whole hundred.
std::int32_t fix_altitude(const Fmc& fmc) {
  const double feet_per_nm = kFeetPerNm * std::tan(deg_to_rad(kGlidePathDegrees));
  const double h = fmc.perf.flight_data.rwy_ext * feet_per_nm + fmc.route.flight_plan.dest.elevation;
  return static_cast<std::int32_t>(100 * runtime::truncate_toward_zero(runtime::round_half_even(h) / 100));
}

void compute_fix(Fmc& fmc, const RunwayRecord& runway, std::string_view prefix, double course, double distance) {
  RunwayFix& fix = fmc.route.runway_fix;
  fix.ident = std::string(prefix) + runway.ident.str();
  fix.latitude = destination_latitude(runway.lat, course, distance);
  fix.longitude = destination_longitude(runway.lat, runway.lon, course, fix.latitude, distance);
  fix.altitude = fix_altitude(fmc);
}

// The first point from the origin to the destination whose trimmed ident is `ident`.
std::optional<int> find_point(const FlightPlanRecord& plan, const std::string& ident) {
  const int last = std::min<int>(plan.dest_index, kPlanPoints - 1);
  for (int i = 0; i <= last; ++i)
    if (plan.ident[static_cast<std::size_t>(i)].trimmed() == ident) return i;
  return std::nullopt;
}

struct PointWeather {
  float eta = 0, wind_speed = 0, wind_direction = 0;
};

PointWeather weather_of(const FlightPlanRecord& plan, int index) {
  const auto i = static_cast<std::size_t>(index);
  return {plan.eta[i], plan.wind_speed[i], plan.wind_direction[i]};
}

// Writes one of the three points into `index`; its VIA and its connection stay as the slot
// held them, and the point before it goes on DIRECT.
void write_runway_point(Fmc& fmc, int index, std::string_view ident, float latitude, float longitude,
                        std::string_view frequency, std::int32_t altitude, PointWeather weather) {
  FlightPlanRecord& p = fmc.route.flight_plan;
  const auto i = static_cast<std::size_t>(index);
  p.ident[i] = ident;
  p.name[i] = ident.substr(0, p.ident[i].size());
  p.latitude[i] = latitude;
  p.longitude[i] = longitude;
  p.type[i] = "RWY";
  p.frequency[i] = frequency;
  p.altitude1[i] = altitude;
  p.altitude2[i] = 0;
  p.constraint[i] = "T";
  p.course[i] = p.leg_distance[i] = p.elapsed_time[i] = p.cum_distance[i] = 0;
  p.speed[i] = 0;
  p.eta[i] = weather.eta;
  p.wind_speed[i] = weather.wind_speed;
  p.wind_direction[i] = weather.wind_direction;
  if (index >= 1) p.via[i - 1] = "DIRECT";
}

void write_fix_point(Fmc& fmc, int index, std::string_view frequency, PointWeather weather) {
  const RunwayFix& fix = fmc.route.runway_fix;
  write_runway_point(fmc, index, fix.ident.view(), fix.latitude, fix.longitude, frequency, fix.altitude, weather);
}

// The runway's approach points follow the route and each other without a discontinuity, so the
// choice can be executed; an activated route becomes modified.
void join_points(Fmc& fmc, std::initializer_list<int> points) {
  for (int point : points)
    if (point >= 0) fmc.route.flight_plan.connected[static_cast<std::size_t>(point)] = runtime::kTrue16;
  if (fmc.perf.flight_data.route_status != static_cast<std::int16_t>(RouteStatus::NoRoute)) mark_route_modified(fmc);
}

std::string no_frequency(const Fmc& fmc) {
  return localised_frequency(runtime::FixedText<6>("000.00"), fmc.core.startup.decimal_separator).str();
}

// The runway's ILS frequency as the point's text when `shown`, else no frequency.
std::string ils_frequency(const Fmc& fmc, const RunwayRecord& runway, bool shown) {
  return shown ? runway_frequency_text(runway.ils_frequency, fmc.core.startup.decimal_separator) : no_frequency(fmc);
}

// The destination's new index once a point is written, then the loops it closed go.
void finish_arrival_point(Fmc& fmc, int new_dest_index) {
  fmc.route.flight_plan.dest_index = static_cast<std::int16_t>(new_dest_index);
  remove_route_loops(fmc);
}

}  // namespace

std::string runway_frequency_text(float mhz, std::string_view separator) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.7g", static_cast<double>(mhz));
  return localised_frequency(runtime::FixedText<6>(digits), separator).str();
}

void compute_runway_extension_fix(Fmc& fmc) {
  const RunwayRecord* runway = selected_runway(fmc);
  if (!runway) return;
  compute_fix(fmc, *runway, "RX-", course_in_range(runway_heading(*runway) - 180), fmc.perf.flight_data.rwy_ext);
}

void compute_missed_approach_fix(Fmc& fmc) {
  const RunwayRecord* runway = selected_runway(fmc);
  if (!runway) return;
  const double distance = runway->length / kFeetPerNm + fmc.perf.flight_data.rwy_ext;
  compute_fix(fmc, *runway, "MA-", course_in_range(runway_heading(*runway)), distance);
}

bool insert_runway_waypoint(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const RunwayRecord* runway = selected_runway(fmc);
  const int d = plan.dest_index;
  if (!runway || d < 1 || !route_has_room(plan, 3)) return false;

  raise_holds_from(fmc, d);
  move_route_point(fmc, d, d + 1);
  write_runway_point(fmc, d, "RW" + runway->ident.str(), runway->lat, runway->lon,
                     ils_frequency(fmc, *runway, runway->ils_frequency > 0), plan.dest.elevation, {});
  join_points(fmc, {d - 1});
  finish_arrival_point(fmc, d + 1);
  fmc.core.pages.page_id = page::kArrivalsFirst;
  return true;
}

bool insert_runway_extension_waypoint(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const RunwayRecord* runway = selected_runway(fmc);
  const int d = plan.dest_index;
  if (!runway || d < 2) return false;
  const std::string ident = runway->ident.trimmed();
  // One point on the way (the last two move up before a rewrite's copy goes again), and one
  // more when the missed-approach point is still to come.
  if (!route_has_room(plan, find_point(plan, "MA-" + ident) ? 1 : 2)) return false;

  const int p = find_point(plan, "RX-" + ident).value_or(d - 1);
  raise_holds_from(fmc, d - 1);
  move_route_point(fmc, d, d + 1);
  move_route_point(fmc, d - 1, d);
  compute_runway_extension_fix(fmc);
  write_fix_point(fmc, p, ils_frequency(fmc, *runway, runway->ils_frequency != 0), weather_of(plan, d - 2));
  join_points(fmc, {p, p - 1});
  finish_arrival_point(fmc, d + 1);
  insert_missed_approach_waypoint(fmc);
  fmc.core.pages.page_id = page::kArrivalsFirst;
  return true;
}

bool insert_missed_approach_waypoint(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const RunwayRecord* runway = selected_runway(fmc);
  const int d = plan.dest_index;
  if (!runway || d < 1) return false;
  const auto existing = find_point(plan, "MA-" + runway->ident.trimmed());
  if (!existing && !route_has_room(plan, 1)) return false;

  const int p = existing.value_or(d);
  const PointWeather destination = weather_of(plan, d);
  if (!existing) {
    raise_holds_from(fmc, d);
    move_route_point(fmc, d, d + 1);
  }
  compute_missed_approach_fix(fmc);
  write_fix_point(fmc, p, no_frequency(fmc), destination);
  plan.connected[static_cast<std::size_t>(p)] = runtime::kTrue16;
  if (p >= 1) plan.connected[static_cast<std::size_t>(p - 1)] = runtime::kTrue16;
  finish_arrival_point(fmc, existing ? d : d + 1);
  return true;
}

}  // namespace lunavex
