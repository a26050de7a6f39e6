#include "fmc/lateral/hold_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "aero/atmosphere.h"
#include "aero/turns.h"
#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/lateral/legs_page.h"
#include "fmc/model/plan/clock_eta.h"
#include "fmc/model/plan/hold_table.h"
#include "fmc/model/plan/route_points.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "link/protocol.h"
#include "runtime/cp1252.h"
#include "runtime/format.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

struct Point {
  float lat = 0, lon = 0;
};

// The point reached from `from` on true course `course` (degrees) for `distance` NM.
Point point_from(Point from, double course, double distance) {
  Point to;
  to.lat = destination_latitude(from.lat, course, distance);
  to.lon = destination_longitude(from.lat, from.lon, course, to.lat, distance);
  return to;
}

float wrapped(double angle) {
  float a = static_cast<float>(angle);
  return wrap_angle_360(a);
}

// The chord of a turn of `degrees` on a circle of radius r.
double chord(double r, double degrees) {
  return std::sqrt(r * r + r * r - 2 * r * r * std::cos(degrees * kPi / 180));
}

// The angle between two courses, 0 to 180 degrees, across north too.
double course_difference(double a, double b) {
  const double d = std::fabs(std::fmod(a - b, 360.0));
  return d > 180 ? 360 - d : d;
}

bool is_turn(std::string_view turn_dir) { return turn_dir == "R" || turn_dir == "L"; }

// A course belongs to the arc that runs clockwise from `start` (in) to `end` (out).
bool in_arc(float course, float start, float end) {
  if (end >= start) return start <= course && course < end;
  return (start <= course && course <= 360) || (0 <= course && course < end);
}

void store_entry_point(HoldRecord& hold, std::size_t j, Point p) {
  hold.entry_lat[j] = p.lat;
  hold.entry_lon[j] = p.lon;
}

void store_lead_point(HoldRecord& hold, std::size_t j, Point p) {
  hold.lead_lat[j] = p.lat;
  hold.lead_lon[j] = p.lon;
}

// The parallel entry: the turn onto the outbound course at the fix (P1), an outbound leg whose
// length is searched until the turn back of 225 degrees (P2 to P3) heads for P4, the start of
// the 45-degree turn onto the inbound track 15 seconds before the fix (P5).
void build_parallel_entry(Fmc& fmc, HoldRecord& hold, float approach, float inbound, Point fix, bool right,
                          double r, float altitude, float speed) {
  hold.entry_count = 5.0f;
  const float delta = wrapped(std::fabs(inbound - approach - 180.0));
  Point p1 = fix;
  if (delta != 0 && delta != 360) {
    const double c = chord(r, delta);
    const double beta = std::fabs(arcsin(r * std::sin(delta * kPi / 180) / c)) * 180 / kPi;
    const float theta = right ? wrapped(inbound - 90 - beta) : wrapped((inbound + 180.0) - (90 - beta));
    p1 = point_from(fix, theta, c);
  }
  const float tas = fmc.perf.models.true_airspeed(speed, runtime::to_int32(altitude));
  const double l1 = tas * 15.0 / 3600.0;
  const Point p5 = point_from(fix, wrapped(inbound - 180.0), l1);
  const Point p4 = point_from(p5, wrapped(right ? inbound + 157.5 : inbound - 157.5), chord(r, 45));
  const float k1 = wrapped(right ? inbound - 180.0 : inbound + 180.0);
  const float k2 = wrapped(right ? inbound - 270.0 : inbound + 270.0);
  const float k3 = wrapped(right ? inbound - 315.0 : inbound + 315.0);
  const float k4 = wrapped(right ? inbound - 45.0 : inbound + 45.0);

  // The outbound leg grows 0.1 NM a round until the course from P3 to P4 is within 5 degrees
  // of k4. A small turn can step over that window: after 100 NM the round that came closest
  // is kept.
  constexpr int kRounds = 1000;
  struct Round {
    Point p2, p3, lead;
    double difference = 1e9;
  } best;
  for (int n = 0; n < kRounds; ++n) {
    const double leg = n * 0.1;
    Round round;
    round.p2 = point_from(p1, k1, leg);
    round.lead = point_from(p1, k1, leg + 10);
    const Point centre = point_from(round.p2, k2, r);
    round.p3 = point_from(centre, k3, r);
    great_circle_distance(fmc.navdb, round.p3.lat, round.p3.lon, p4.lat, p4.lon);
    round.difference = course_difference(wrapped(fmc.navdb.gc_course), k4);
    if (round.difference < best.difference) best = round;
    if (round.difference < 5) break;
  }
  store_lead_point(hold, 2, best.lead);
  const std::array<Point, 6> points{fix, p1, best.p2, best.p3, p4, p5};
  for (std::size_t j = 0; j < points.size(); ++j) store_entry_point(hold, j, points[j]);
}

// The teardrop: out 30 degrees off the outbound course towards the holding side for 2 D, and
// the point on the inbound track 2 D before the fix.
void build_teardrop_entry(HoldRecord& hold, float inbound, Point fix, bool right, double diameter) {
  hold.entry_count = 2.0f;
  const float t1 = wrapped(right ? inbound + 150.0 : inbound - 150.0);
  const float t2 = wrapped(right ? inbound + 180.0 : inbound - 180.0);
  const double length = diameter / std::cos(30 * kPi / 180) / std::tan(30 * kPi / 180);
  store_entry_point(hold, 0, fix);
  store_entry_point(hold, 1, point_from(fix, t1, length));
  store_lead_point(hold, 2, point_from(fix, t1, length + 10));
  store_entry_point(hold, 2, point_from(fix, t2, length));
}

}  // namespace

constexpr std::int32_t kHighestTurnFit = 30000;  // ft: the last of the turn-diameter quadratics

double racetrack_width(float speed, std::int32_t altitude) {
  // Above the highest fit the quadratics run away from the aircraft's own turn (8.8 NM at FL340
  // where it needs 10.6): there the racetrack is as wide as the turn the aircraft flies.
  if (altitude > kHighestTurnFit && altitude <= 99999)
    return 2.0 * aero::turn_radius_nm(aero::tas_of_cas(aero::air_at(altitude), speed));
  return double(hold_turn_diameter(speed, altitude)) + 0.75;
}

float hold_turn_diameter(float speed, std::int32_t altitude) {
  const float s = (speed - 210.0f) / 10.0f + 1.0f;
  const double p5 = 0.0125 * s * s + 0.175 * s + 3.0125;
  const double p15 = 0.025 * s * s + 0.25 * s + 3.725;
  const double p25 = -0.0187 * s * s + 0.625 * s + 4.6438;
  const double p30 = 0.0125 * s * s + 0.475 * s + 5.6625;
  const double h = altitude;
  double lo, hi, f;
  if (h >= -9999 && h <= 15000) {
    lo = p5, hi = p15, f = (h - 5000) / 10000;
  } else if (h > 15000 && h <= 25000) {
    lo = p15, hi = p25, f = (h - 15000) / 10000;
  } else if (h > 25000 && h <= 99999) {
    lo = p25, hi = p30, f = (h - 25000) / 5000;
  } else {
    return 0;
  }
  return static_cast<float>(lo + f * (hi - lo));
}

std::int16_t hold_entry_type(float approach, float inbound, std::string_view turn_dir) {
  const float i = inbound;
  const float r1 = i < 180 ? i + 180 : i - 180;
  std::array<std::pair<float, float>, 3> arcs;  // parallel, teardrop, direct: start, end
  if (turn_dir == "R") {
    const float r2 = i < 250 ? i + 110 : i - 250;
    const float r3 = i <= 70 ? i + 290 : i - 70;
    arcs = {{{r1, r3}, {r2, r1}, {r3, r2}}};
  } else if (turn_dir == "L") {
    const float r2 = i <= 110 ? i + 250 : i - 110;
    const float r3 = i < 290 ? i + 70 : i - 290;
    arcs = {{{r3, r1}, {r1, r2}, {r2, r3}}};
  } else {
    return kNoEntry;
  }
  // A later arc wins a shared bound.
  std::int16_t type = kNoEntry;
  for (std::size_t t = 0; t < arcs.size(); ++t)
    if (in_arc(approach, arcs[t].first, arcs[t].second)) type = static_cast<std::int16_t>(t + 1);
  return type;
}

void build_hold_entry_path(Fmc& fmc, float approach, float inbound, std::int16_t entry_type, float fix_lat,
                           float fix_lon, std::string_view turn_dir, float diameter, float altitude, float speed,
                           std::int16_t slot) {
  HoldRecord& hold = fmc.lateral.hold_table.at(static_cast<std::size_t>(slot));
  const Point fix{fix_lat, fix_lon};
  const bool right = turn_dir == "R";
  if (entry_type == kParallelEntry) return build_parallel_entry(fmc, hold, approach, inbound, fix, right, diameter / 2.0, altitude, speed);
  if (entry_type == kTeardropEntry) return build_teardrop_entry(hold, inbound, fix, right, diameter);
  // Flown as a direct entry: no path of an earlier build goes out with the hold.
  hold.entry_count = 0;
  store_entry_point(hold, 0, fix);
  store_lead_point(hold, 2, fix);
}

void build_hold(Fmc& fmc, std::int16_t& n) {
  HoldRecord& hold = fmc.lateral.hold_table.at(static_cast<std::size_t>(n));
  const Point fix{hold.hold_fix_lat, hold.hold_fix_lon};
  const std::string turn = hold.turn_dir.trimmed();
  const bool right = turn == "R";
  // Courses from the unwrapped true inbound course, each wrapped afterwards.
  const double true_inbound = get_magnetic_variation(fmc.navdb, fix.lat, fix.lon) + double(hold.inbound_course);
  const double turn_side = right ? 90.0 : -90.0;
  const float inbound = wrapped(true_inbound);
  const float c1 = wrapped(true_inbound + turn_side);
  const float c2 = wrapped(true_inbound + 2 * turn_side);
  const float c3 = wrapped(true_inbound + 3 * turn_side);
  const double diameter = racetrack_width(hold.target_speed, hold.altitude);

  store_lead_point(hold, 0, point_from(fix, inbound, 10));
  const Point corner1 = point_from(fix, c1, diameter);
  const Point corner2 = point_from(corner1, c2, hold.leg_distance);
  store_lead_point(hold, 1, point_from(corner1, c2, double(hold.leg_distance) + 10));
  const Point corner3 = point_from(corner2, c3, diameter);
  hold.corner1_lat = corner1.lat, hold.corner1_lon = corner1.lon;
  hold.corner2_lat = corner2.lat, hold.corner2_lon = corner2.lon;
  hold.corner3_lat = corner3.lat, hold.corner3_lon = corner3.lon;

  // The aircraft arrives at the fix on the plan's leg into it.
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const auto point = static_cast<std::size_t>(std::clamp<int>(hold.route_index, 0, kPlanPoints - 1));
  const float approach = wrapped(plan.course[point]);
  hold.entry_type = hold_entry_type(approach, inbound, turn);
  build_hold_entry_path(fmc, approach, inbound, hold.entry_type, fix.lat, fix.lon, turn, static_cast<float>(diameter),
                        static_cast<float>(hold.altitude), hold.target_speed, n);

  rebuild_hold_exports(fmc);
  // The change word is staged first and queued last: the gauge module finds the patterns and
  // their number in the block when it sees the word.
  const auto& word = fmlink::change::fltplan_change;
  const std::int32_t changed = fmlink::kChangedByFmc;
  stage_field(fmc, word.block, word.offset, &changed, sizeof changed);
  queue(fmc, fmlink::fltplan::hold_pt);
  queue(fmc, fmlink::fltplan::num_hold_pt);
  queue(fmc, fmlink::change::fltplan_change);
}

// ---- the timing values of a hold being flown ------------------------------------------------

std::int16_t hold_segment_of_aircraft(std::string_view turn_dir, float fix, float corner1, float corner2,
                                      float corner3, float aircraft) {
  if (!is_turn(turn_dir)) return 0;
  const std::array<float, 4> bearing{fix, corner1, corner2, corner3};
  // The pattern's points from the one of the smallest bearing, in pattern order for a right
  // turn and against it for a left one.
  std::size_t start = 0;
  for (std::size_t p = 1; p < 4; ++p)
    if (bearing[p] < bearing[start]) start = p;
  std::array<std::size_t, 4> seq{};
  for (std::size_t n = 0; n < 4; ++n) seq[n] = turn_dir == "R" ? (start + n) % 4 : (start + 4 - n) % 4;
  // Legs: 1 fix to corner 1, 2 corner 1 to 2, 3 corner 2 to 3, 4 corner 3 to the fix.
  const auto leg = [](std::size_t a, std::size_t b) -> std::int16_t {
    const std::size_t low = std::min(a, b), high = std::max(a, b);
    if (low == 0 && high == 3) return 4;
    return static_cast<std::int16_t>(high);
  };
  const auto q = [&](std::size_t n) { return bearing[seq[n]]; };
  const float x = aircraft;
  if (0 <= x && x <= q(0)) return leg(seq[3], seq[0]);
  for (std::size_t n = 0; n < 3; ++n)
    if (q(n) < x && x <= q(n + 1)) return leg(seq[n], seq[n + 1]);
  if (q(3) < x && x <= 360) return leg(seq[3], seq[0]);
  return 0;
}

void hold_timing_values(Fmc& fmc, std::int16_t k) {
  HoldRecord& hold = fmc.lateral.hold_table.at(static_cast<std::size_t>(k));
  NavDatabase& nav = fmc.navdb;
  const auto& sim = fmc.core.link.sim_state;
  const std::array<Point, 4> points{Point{hold.hold_fix_lat, hold.hold_fix_lon}, Point{hold.corner1_lat, hold.corner1_lon},
                                    Point{hold.corner2_lat, hold.corner2_lon}, Point{hold.corner3_lat, hold.corner3_lon}};
  const Point aircraft{sim.lat, sim.lon};
  float lat_min = points[0].lat, lat_max = lat_min, lon_min = points[0].lon, lon_max = lon_min;
  for (const Point& p : points) {
    lat_min = std::min(lat_min, p.lat), lat_max = std::max(lat_max, p.lat);
    lon_min = std::min(lon_min, p.lon), lon_max = std::max(lon_max, p.lon);
  }
  const Point centre{(lat_max - lat_min) / 2 + lat_min, (lon_max - lon_min) / 2 + lon_min};
  const auto bearing = [&](Point p) {
    great_circle_distance(nav, centre.lat, centre.lon, p.lat, p.lon);
    return nav.gc_course;
  };
  const auto distance = [&](Point a, Point b) { return double(great_circle_distance(nav, a.lat, a.lon, b.lat, b.lon)); };
  const std::int16_t segment = hold_segment_of_aircraft(hold.turn_dir.trimmed(), bearing(points[0]), bearing(points[1]),
                                                        bearing(points[2]), bearing(points[3]), bearing(aircraft));
  // Along the pattern: to the end of the aircraft's leg, then the legs after it up to the fix.
  double to_fix = 0;
  if (segment >= 1 && segment <= 4) {
    const auto next = static_cast<std::size_t>(segment % 4);
    to_fix = distance(aircraft, points[next]);
    for (std::size_t p = next; p != 0; p = (p + 1) % 4) to_fix += distance(points[p], points[(p + 1) % 4]);
  }

  const double ground_speed = eta_ground_speed(sim.ground_speed, 300.0);
  // Minutes past the hour are rounded before they carry into the hour: 59.6 is the next hour.
  const double minutes = runtime::round_half_even(sim.minute + to_fix / ground_speed * 60);
  if (std::isfinite(minutes) && minutes >= 0) {
    const double carried = std::floor(minutes / 60);
    const double hour = std::fmod(sim.hour + carried, 24.0);
    hold.fix_eta = runtime::to_int32(hour * 100 + (minutes - carried * 60));
  } else {
    hold.fix_eta = 0;
  }

  const FlightPlanRecord& plan = fmc.route.flight_plan;
  double burn = 0;  // pounds from the active point to the destination
  for (int i = std::max<int>(plan.current_point + 1, 0); i <= plan.dest_index && i < kPlanPoints; ++i)
    burn += plan.fuel_used[static_cast<std::size_t>(i)];
  // Thousands of pounds beyond the fuel to the destination and the reserves.
  const double margin = double(sim.fuel_weight) - burn / 1000 - double(fmc.perf.flight_data.reserves);
  double flow = sim.total_fuel_flow;  // thousands of pounds an hour
  if (flow == 0) flow = fmc.perf.models.fuel_flow(hold.altitude, 65.0f) / 1000.0;
  if (margin <= 0 || !(flow > 0)) {
    hold.hold_available = 0;
    return;
  }
  const double hours = margin / flow;
  const double whole = runtime::truncate_toward_zero(hours);
  hold.hold_available = runtime::to_int32(whole * 100 + runtime::truncate_toward_zero((hours - whole) * 60));
}

// ---- the page -------------------------------------------------------------------------------

namespace {

// The slot of the HOLD page shown, when it holds a hold.
std::optional<std::int16_t> shown_slot(const Fmc& fmc) {
  const int k = fmc.core.pages.page_id - page::kHoldFirst;
  if (k < 0 || k >= kHoldSlots || k >= fmc.lateral.hold_count) return std::nullopt;
  return static_cast<std::int16_t>(k);
}

HoldRecord& hold_of(Fmc& fmc, std::int16_t k) { return fmc.lateral.hold_table[static_cast<std::size_t>(k)]; }

// Stored unwrapped; shown 000 to 359.
std::string whole_degrees(float course) {
  const double c = std::fmod(runtime::round_half_even(course), 360.0);
  return runtime::format_number(c < 0 ? c + 360 : c, "000") + runtime::kDegreeSign;
}

std::string capitals(std::string text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

void draw_hold(Fmc& fmc, std::int16_t k) {
  HoldRecord& hold = hold_of(fmc, k);
  const bool executed = runtime::from_bool16(hold.executed);
  const bool active = executed && runtime::from_bool16(hold.active);
  if (active) hold_timing_values(fmc, k);
  draw_page_heading(fmc, !executed ? "MOD RTE HOLD" : active ? "ACT RTE HOLD" : "RTE HOLD", "1 / 1");
  draw_scratchpad_line(fmc);

  std::string available = "- - -";
  if (active && hold.hold_available != 0) {
    const std::int32_t hours = hold.hold_available / 100;
    available = runtime::format_number(hours, "#0") + " +" + runtime::format_number(hold.hold_available - hours * 100, "00");
  }
  const bool exit_armed = runtime::from_bool16(hold.exit_armed);
  const std::array<std::string, 6> left_labels{"FIX", "TURN DIR", "INBD CRS", "LEG TIME", "LEG DIST", ""};
  const std::array<std::string, 6> left_data{capitals(hold.hold_fix_ident.trimmed()),
                                             capitals(hold.turn_dir.trimmed()),
                                             whole_degrees(hold.inbound_course),
                                             runtime::format_number(hold.leg_time / 60.0, "#.0") + " MIN",
                                             runtime::format_number(hold.leg_distance, "00.0") + " NM",
                                             executed ? "< NEXT HOLD" : "< ERASE"};
  const std::array<std::string, 6> right_labels{"TGT SPD", "FIX ETA", "EFC TIME", "HOLD AVAIL", "BEST SPEED", ""};
  const std::array<std::string, 6> right_data{
      runtime::format_number(hold.target_speed, "000") + " KT",
      active ? runtime::format_number(hold.fix_eta, "0000") + " Z" : "- - - - Z",
      "- - - - Z",
      available,
      runtime::format_number(hold.best_speed, "000") + " KT",
      exit_armed ? "EXIT ARMED" : runtime::from_bool16(hold.active) ? "EXIT HOLD >" : ""};
  for (int r = 1; r <= 6; ++r)
    if (!left_labels[r - 1].empty()) draw_row_label(fmc, r, Side::Left, left_labels[r - 1]);
  for (int r = 1; r <= 6; ++r) draw_row_data(fmc, r, Side::Left, left_data[r - 1]);
  for (int r = 1; r <= 6; ++r)
    if (!right_labels[r - 1].empty()) draw_row_label(fmc, r, Side::Right, right_labels[r - 1]);
  for (int r = 1; r <= 6; ++r)
    if (!right_data[r - 1].empty()) draw_row_data(fmc, r, Side::Right, right_data[r - 1], r == 6 && exit_armed);
  draw_row_6_divider(fmc);

  auto& pending = fmc.core.pages.pending_modifications;
  if (!executed) pending = static_cast<std::uint8_t>(pending | PendingModifications::Hold);
}

// An entry on a HOLD page: `apply` changes a copy of the hold and answers whether it took the
// entry. Taken: the hold waits for EXEC again and the scratchpad is cleared. Refused, also on a
// page without a hold or with a number that does not fit: "INVALID ENTRY", the hold unchanged.
template <class Apply>
void hold_entry(Fmc& fmc, Apply apply) {
  const auto k = shown_slot(fmc);
  bool taken = false;
  if (k) {
    HoldRecord changed = hold_of(fmc, *k);
    try {
      taken = apply(changed, runtime::trim(fmc.core.pages.scratchpad));
    } catch (const runtime::Overflow&) {
      taken = false;
    }
    if (taken) {
      changed.executed = runtime::kFalse16;
      hold_of(fmc, *k) = changed;
    }
  }
  if (!taken) return reject(fmc, FmcMessage::InvalidEntry);
  fmc.core.pages.scratchpad.clear();
}

// The hold's true airspeed (kt) at its speed and altitude.
double hold_true_airspeed(const Fmc& fmc, const HoldRecord& hold) {
  return fmc.perf.models.true_airspeed(hold.target_speed, hold.altitude);
}

}  // namespace

void hold_page_draw(Fmc& fmc) {
  if (const auto k = shown_slot(fmc)) return draw_hold(fmc, *k);
  // A page without a hold gives way to the first hold's, or to LEGS when there is none.
  if (fmc.lateral.hold_count > 0) {
    fmc.core.pages.page_id = page::kHoldFirst;
    return draw_hold(fmc, 0);
  }
  fmc.core.pages.page_id = page::kLegsFirst;
  legs_page_draw(fmc);
}

void hold_lsk_1l(Fmc& fmc) {
  // The fix cannot be changed: whatever was typed goes.
  if (!shown_slot(fmc)) return reject(fmc, FmcMessage::InvalidEntry);
  fmc.core.pages.scratchpad.clear();
}

void hold_lsk_2l(Fmc& fmc) {
  hold_entry(fmc, [](HoldRecord& hold, const std::string& entry) {
    if (entry != "R" && entry != "L") return false;
    hold.turn_dir = entry;
    return true;
  });
}

void hold_lsk_3l(Fmc& fmc) {
  hold_entry(fmc, [&](HoldRecord& hold, const std::string& entry) {
    const auto number = read_entry_number(fmc, entry);
    if (!number) return false;
    const double course = runtime::truncate_toward_zero(*number);
    if (course < 0 || course > 359) return false;
    hold.inbound_course = static_cast<float>(course);
    return true;
  });
}

void hold_lsk_4l(Fmc& fmc) {
  hold_entry(fmc, [&](HoldRecord& hold, const std::string& entry) {
    const auto minutes = read_entry_number(fmc, entry);
    if (!minutes) return false;
    const double seconds = runtime::truncate_toward_zero(*minutes * 60);
    if (seconds < 60 || seconds > 600) return false;
    hold.leg_time = static_cast<std::int16_t>(seconds);
    hold.leg_distance = static_cast<float>(hold_true_airspeed(fmc, hold) / 60 / 60 * hold.leg_time);
    return true;
  });
}

void hold_lsk_5l(Fmc& fmc) {
  hold_entry(fmc, [&](HoldRecord& hold, const std::string& entry) {
    const auto number = read_entry_number(fmc, entry);
    if (!number) return false;
    const auto distance = static_cast<float>(*number);
    if (distance < 1 || distance > 99) return false;
    hold.leg_distance = distance;
    hold.leg_time = runtime::to_int16(distance / (hold_true_airspeed(fmc, hold) / 60 / 60));
    return true;
  });
}

void hold_lsk_1r(Fmc& fmc) {
  hold_entry(fmc, [&](HoldRecord& hold, const std::string& entry) {
    const auto number = read_entry_number(fmc, entry);
    if (!number) return false;
    const double speed = runtime::truncate_toward_zero(*number);
    if (speed < 210 || speed > 335) return false;
    hold.target_speed = static_cast<float>(speed);
    return true;
  });
}

void hold_lsk_6l(Fmc& fmc) {
  const auto k = shown_slot(fmc);
  if (!k) return reject(fmc, FmcMessage::InvalidEntry);
  auto& pages = fmc.core.pages;
  auto& lateral = fmc.lateral;
  if (!runtime::from_bool16(hold_of(fmc, *k).executed)) {
    // "< ERASE": this slot's hold, whatever other hold shares its fix.
    delete_hold_slot(fmc, *k);
    pages.pending_modifications = static_cast<std::uint8_t>(pages.pending_modifications & ~PendingModifications::Hold);
    pages.scratchpad.clear();
    pages.page_id = page::kLegsFirst;
    return;
  }
  // "< NEXT HOLD": after the last hold LEGS offers HOLD AT while a slot is free; else round to
  // the first hold.
  const int count = lateral.hold_count;
  if (count == *k + 1 && count < kHoldSlots) {
    pages.page_id = page::kLegsFirst;
    fmc.perf.entry_flags.hold_at_pending = runtime::kTrue16;
    lateral.current_hold_index = 0;
  } else if (*k >= count - 1) {
    lateral.current_hold_index = 0;
    pages.page_id = page::kHoldFirst;
  } else {
    lateral.current_hold_index = static_cast<std::int16_t>(*k + 1);
    pages.page_id = static_cast<PageId>(pages.page_id + 1);
  }
}

void hold_lsk_6r(Fmc& fmc) {
  // Only "EXIT HOLD >" asks the gauge module to leave the hold.
  const auto k = shown_slot(fmc);
  if (!k) return;
  const HoldRecord& hold = hold_of(fmc, *k);
  if (!runtime::from_bool16(hold.active) || runtime::from_bool16(hold.exit_armed)) return;
  send(fmc, fmlink::perf::holding, fmlink::kChangedByFmc);
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
}

// EXEC on a HOLD page: the hold it shows is executed and built. A page past the holds there
// are executes nothing.
void exec_hold(Fmc& fmc) {
  const auto k = shown_slot(fmc);
  if (!k) return;
  std::int16_t n = *k;
  hold_of(fmc, n).executed = runtime::kTrue16;
  fmc.core.pages.pending_modifications =
      static_cast<std::uint8_t>(fmc.core.pages.pending_modifications & ~PendingModifications::Hold);
  fmc.perf.entry_flags.hold_exists = runtime::kTrue16;
  build_hold(fmc, n);
}

constinit const PageDescriptor kHoldPage{
    .name = "HOLD",
    .ids = page::kHold,
    .draw = hold_page_draw,
    .line_keys = {handler(hold_lsk_1l), handler(hold_lsk_2l), handler(hold_lsk_3l), handler(hold_lsk_4l), handler(hold_lsk_5l), handler(hold_lsk_6l),
                  handler(hold_lsk_1r), kNoKey, kNoKey, kNoKey, kNoKey, handler(hold_lsk_6r)},
    .exec = exec_hold,
    .exec_bit = PendingModifications::Hold,
    .exec_image = true,
    .help = {"Route Hold", "RteHold"},
};

}  // namespace lunavex
