#include "fmc/model/plan/vertical_profile.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "aero/atmosphere.h"
#include "aero/descent_path.h"
#include "aero/earth.h"
#include "aero/turns.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/climb_model.h"
#include "fmc/model/plan/vnav_targets.h"
#include "fmc/navdb/geodesy.h"
#include "runtime/rounding.h"

namespace lunavex {
namespace {

constexpr double kSpeedLimitAltitude = 10000;     // ft
constexpr std::int16_t kClimbSpeedLimit = 250;    // kt below 10000 ft
constexpr std::int16_t kDecelerationBase = 240;   // kt: the descent speed below 10000 ft
constexpr std::int32_t kPathEndAboveDestination = 1000;  // ft
constexpr float kNoTopOfClimb = 99999;
constexpr float kAirborneAbove = 400;  // ft above the origin: the aircraft is flying
constexpr float kAirborneSpeed = 80;   // kt over the ground

double tan_3_degrees() { return std::tan(3 * kPi / 180); }

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Whole feet, halves to even, as every altitude the pass writes.
std::int32_t whole_feet(double altitude) { return runtime::to_int32(altitude); }

double reverse_course(float course) {
  double c = course - 180.0;
  if (c >= 360) c -= 360;
  if (c < 0) c += 360;
  return c;
}

double course_within_360(float course) {
  double c = course;
  if (c >= 360) c -= 360;
  if (c < 0) c += 360;
  return c;
}

class ProfilePass {
 public:
  explicit ProfilePass(Fmc& fmc)
      : fmc_(fmc),
        plan_(fmc.route.flight_plan),
        fd_(fmc.perf.flight_data),
        profile_(fmc.perf.vnav_profile),
        last_(last_plan_point(plan_)),
        cruise_(fd_.crz_altitude),
        gradient_(descent_path_gradient()) {}

  void run() {
    descend();
    climb();
  }

 private:
  char letter(int i) const { return constraint_letter(plan_, i); }
  double distance(int i) const { return plan_.cum_distance[at(i)]; }
  double leg_length(int from, int to) {
    return great_circle_distance(fmc_.navdb, plan_.latitude[at(from)], plan_.longitude[at(from)],
                                 plan_.latitude[at(to)], plan_.longitude[at(to)]);
  }

  // ---- the descent: the T/D ------------------------------------------------------------------

  void descend() {
    // An arrival runway needs the runway point two before the destination; a shorter route
    // ends its path as one without a runway.
    const bool runway = fd_.arr_rwy_state != 0 && last_ >= 2;
    int end = runway ? last_ - 2 : last_;
    double a = runway ? plan_.altitude1[at(end)] : plan_.dest.elevation + kPathEndAboveDestination;
    double allowance = descent_deceleration_allowance(fmc_, whole_feet(a));
    path_ = path_to(end, a, allowance);
    float td_along = place_path_end(end, allowance);
    // The walk back from the path's end: a constraint at or after the T/D that binds the path
    // (an "at", or an "at or above", "at or below" or window the path does not already meet)
    // ends the path there instead, and the T/D is placed again from it. One the path meets keeps the walk and
    // its deceleration allowance.
    double back_nm = 0;  // NM from the path's end point back to point i
    for (int i = end - 1; i >= 0; --i) {
      back_nm += leg_length(i, i + 1);
      a = aero::path_altitude(path_, back_nm);
      if (distance(i) < td_along) continue;
      const auto p = at(i);
      const char c = letter(i);
      if (c == 'T') {
        a = plan_.altitude1[p];
      } else if (c == 'M' && a > plan_.altitude1[p]) {
        a = plan_.altitude1[p];
      } else if (c == 'M' && a < plan_.altitude2[p]) {
        a = plan_.altitude2[p];
      } else if (c == 'A' && a < plan_.altitude1[p]) {
        a = plan_.altitude1[p];
      } else if (c == 'B' && a > plan_.altitude1[p]) {
        a = plan_.altitude1[p];  // "at or below" under the path binds it as an "at" does
      } else {
        continue;
      }
      end = i;
      allowance = descent_deceleration_allowance(fmc_, whole_feet(a));
      path_ = path_to(end, a, allowance);
      td_along = place_path_end(end, allowance);
      back_nm = 0;
      i = end;  // the loop's decrement walks on from the point before
    }
    profile_.td_distance = descent_distance_;

    // The first point at or after the T/D: the T/D lies on the leg that ends there.
    int k = 0;
    while (k <= last_ && distance(k) < td_along) ++k;
    if (k > last_) return;  // the path ends above the cruise altitude: nothing to place
    const double back = distance(k) - td_along;
    if (k > 0) {
      point_on_leg(plan_, at(k), distance(k) - distance(k - 1) - back, profile_.td_lat, profile_.td_lon);
    } else {
      double course = reverse_course(plan_.course[at(k)]);
      profile_.td_lat = destination_latitude(plan_.latitude[at(k)], course, back);
      profile_.td_lon = destination_longitude(plan_.latitude[at(k)], plan_.longitude[at(k)], course, profile_.td_lat, back);
    }

    // Down to the path's end point the path's own shape (its level stretch where it slows to
    // the speed limit), NM before its end; from a constraint that changes the altitude on, and
    // past the end point, straight down from there.
    double before_end = aero::path_distance(path_, cruise_) - back;
    bool on_path = true;
    a = std::max(0.0, aero::path_altitude(path_, before_end));
    plan_.path_altitude[at(k)] = whole_feet(a);
    apply_descent_constraint(k, a, on_path);
    for (int j = k + 1; j < last_; ++j) {
      const double leg = leg_length(j - 1, j);
      before_end -= leg;
      if (on_path && j <= end)
        a = std::max(aero::path_altitude(path_, before_end), path_.end_altitude);
      else
        a -= leg * gradient_;
      const double floor = next_constraint_altitude(fmc_, static_cast<std::int16_t>(j));
      if (a < floor) a = floor;
      plan_.path_altitude[at(j)] = whole_feet(a);
      apply_descent_constraint(j, a, on_path);
    }
  }

  // The path to point `end` at `end_altitude`, which ends `allowance` NM before the point: the
  // level stretches of the slowing to the speed limit where it crosses the limit's altitude from
  // the cruise, and of the slowing to each point before `end` that is to be passed slower than
  // the aircraft flies (a pilot's speed, or a constrained point's under the restriction).
  aero::DescentPath path_to(int end, double end_altitude, double allowance) {
    const PerfState& perf = fmc_.perf;
    std::vector<aero::SpeedPoint> slower;
    double to_end = 0;  // NM from point i to the end point
    for (int i = end - 1; i >= 1; --i) {
      to_end += leg_length(i, i + 1);
      if (letter(i) == 'N' && !has_pilot_speed(fmc_, i)) continue;
      slower.push_back({to_end - allowance, static_cast<double>(descent_point_speed(fmc_, i))});
    }
    return aero::descent_path(end_altitude, cruise_, gradient_, perf.spd_rest_altitude, fd_.desspd, perf.spd_rest_speed,
                              std::move(slower));
  }

  // The distance from the path's end at `end`, altitude `a`, up to the cruise altitude, and the
  // legs after it: with the allowance, how far before the end of the route the T/D lies. Keeps
  // it in descent_distance_ and returns the T/D's distance from the origin.
  // With an arrival runway every leg after the end point counts, the missed approach point's leg
  // back to the destination too: the T/D's distance is taken from the route's total, which holds
  // it, and left out it would place the T/D that leg's length (some 12 NM) too late.
  float place_path_end(int end, double allowance) {
    double acc = allowance + aero::path_distance(path_, cruise_);
    for (int i = end + 1; i <= last_; ++i) acc += plan_.leg_distance[at(i)];
    descent_distance_ = static_cast<float>(acc);
    return plan_.total_distance - descent_distance_;
  }

  // The point's constraint bounds the path at it; a point without one takes the path. One that
  // moves the altitude leaves the path's shape (`on_path`) for a straight descent from there.
  void apply_descent_constraint(int k, double& a, bool& on_path) {
    const double before = a;
    bound_by_constraint(k, a);
    if (a != before) on_path = false;
  }
  void bound_by_constraint(int k, double& a) {
    const auto p = at(k);
    const double first = plan_.altitude1[p];
    switch (letter(k)) {
      case 'N':
        plan_.altitude1[p] = whole_feet(a);
        break;
      case 'A':
        if (a <= first) a = first;
        break;
      case 'T':
        a = first;
        break;
      case 'B':
        if (a >= first) a = first;
        break;
      case 'M':
        if (a >= first) a = first;
        if (a <= plan_.altitude2[p]) a = plan_.altitude2[p];
        break;
      default:
        break;
    }
  }

  // ---- the climb: the T/C --------------------------------------------------------------------

  // The ground speed of the leg ending at point `to` at `speed` and the present altitude.
  float regauge(int to, float altitude, float speed) {
    const auto from = at(to - 1);
    float course = plan_.course[at(to)];
    const float tas = true_airspeed(speed, runtime::to_int32(altitude));
    return static_cast<float>(ground_speed_on_course(plan_.wind_speed[from], plan_.wind_direction[from], tas,
                                                     subtract_angle_360(course, fmc_.core.link.sim_state.mag_var)));
  }

  // In flight below the cruise, the climb is walked from where the aircraft is: its altitude, its
  // distance along the route (the route before the active point, and the leg to it less what is
  // left of it), from the active point on. Walked from the origin it would keep the take-off's
  // distance and altitude however the aircraft climbed, and after a DIRECT TO the legs it skipped.
  struct ClimbStart {
    int point = 1;
    float flown = 0, altitude = 0;
    float speed = 0;  // kt flown, when walked from the aircraft
    bool from_aircraft = false;
  };
  // The route distance the turn at point `p` passes without flying it (aero::turn_cut_nm), at
  // `speed` kt and `altitude` ft: the climb reaches the points after it that much sooner.
  double turn_cut(int p, float altitude, float speed) {
    if (p >= last_) return 0;
    const float flown = altitude > kSpeedLimitAltitude && fd_.clbmach > 0 ? scheduled_climb_speed(speed, fd_.clbmach, altitude) : speed;
    return turn_cut_at(plan_, at(p), aero::tas_of_cas(aero::air_at(altitude), flown));
  }

  ClimbStart climb_start() {
    ClimbStart start{1, 0, static_cast<float>(plan_.origin.elevation), false};
    const auto& sim = fmc_.core.link.sim_state;
    const int active = plan_.current_point;
    const bool airborne = sim.altitude > plan_.origin.elevation + kAirborneAbove && sim.ground_speed > kAirborneSpeed;
    if (!airborne || active < 1 || active > last_ || !std::isfinite(sim.lat) || !std::isfinite(sim.lon)) return start;
    if (fmc_.core.link.cruise_reached || sim.altitude >= cruise_) return start;
    const float to_active = great_circle_distance(fmc_.navdb, sim.lat, sim.lon, plan_.latitude[at(active)],
                                                  plan_.longitude[at(active)]);
    const double leg_start = distance(active - 1), leg_end = distance(active);
    start.point = active;
    start.flown = static_cast<float>(std::clamp(leg_end - to_active, leg_start, leg_end));
    start.altitude = sim.altitude;
    start.speed = sim.ias;
    start.from_aircraft = true;
    return start;
  }

  void climb() {
    const ClimbStart start = climb_start();
    climb_start_ = start;
    float a = start.altitude;
    float flown = start.flown;
    const float td_along = plan_.total_distance - profile_.td_distance;
    float speed = a < kSpeedLimitAltitude ? std::min(kClimbSpeedLimit, fd_.clbspd) : fd_.clbspd;
    // Above the limit's altitude and still taking up the climb speed, the acceleration ahead is
    // flown from the speed the aircraft has, not skipped.
    if (start.from_aircraft && a >= kSpeedLimitAltitude && std::isfinite(start.speed))
      speed = std::clamp<float>(start.speed, std::min<float>(kClimbSpeedLimit, fd_.clbspd), fd_.clbspd);
    float course = plan_.course[at(start.point)];
    float g = static_cast<float>(ground_speed_on_course(plan_.wind_speed[at(start.point - 1)],
                                                        plan_.wind_direction[at(start.point - 1)],
                                                        true_airspeed(speed, runtime::to_int32(a)),
                                                        subtract_angle_360(course, fmc_.core.link.sim_state.mag_var)));
    const auto cruise = static_cast<float>(cruise_);
    bool reached = a >= cruise;
    if (reached) profile_.tc_distance = 0;  // the origin lies at or above the cruise altitude
    for (int p = start.point; p <= last_ && !reached; ++p) {
      const auto j = static_cast<std::int16_t>(p - 1);
      const double limit = distance(p);
      const float level_off = climb_level_off_altitude(fmc_, j, td_along);
      const float target = level_off == 0 ? cruise : level_off;
      auto low = [&] { integrate_climb_segment(fmc_, g, speed, a, target, flown, limit, j); };
      // Above the speed limit's altitude the climb speed is taken up first, then held.
      auto high = [&] {
        integrate_climb_acceleration(fmc_, g, speed, fd_.clbspd, a, target, flown, limit, j);
        integrate_managed_climb_segment(fmc_, g, speed, fd_.clbmach, a, target, flown, limit, j);
      };
      // The ground speed for the segment ahead: still at the limit speed while it is taken up.
      auto regauged = [&] { return regauge(p, a, a > kSpeedLimitAltitude ? speed : fd_.clbspd); };
      const char c = letter(p);
      const auto at_p = at(p);
      if (c != 'N' && limit < td_along) {
        if (c == 'A' || c == 'B' || c == 'T' || c == 'M') {
          const double first = plan_.altitude1[at_p];
          const double second = plan_.altitude2[at_p];
          // Exactly at 10000 ft the point is passed over: no climb, no path, no constraint.
          if (a != kSpeedLimitAltitude) {
            if (a < kSpeedLimitAltitude) {
              low();
              if (first > kSpeedLimitAltitude) {
                g = regauged();
                high();
              }
            } else {
              high();
            }
            plan_.path_altitude[at_p] = whole_feet(a);
            if (c == 'A' && a < first) a = static_cast<float>(first);
            if (c == 'B' && a > first) a = static_cast<float>(first);
            if (c == 'T') a = static_cast<float>(first);
            if (c == 'M') {
              if (a < first)
                a = static_cast<float>(first);
              else if (a > second)
                a = static_cast<float>(first + std::abs(first - second) / 2);
            }
          }
        }
      } else {
        low();
        g = regauged();
        if (flown < limit && a < target) high();
        if (limit < td_along) {
          plan_.altitude1[at_p] = whole_feet(a);
          plan_.path_altitude[at_p] = whole_feet(a);
        }
      }
      if (a >= cruise) {
        profile_.tc_distance = flown;
        reached = true;
      } else {
        if (flown < limit) flown = static_cast<float>(limit);  // level at the level-off altitude up to the point
        flown = static_cast<float>(flown + turn_cut(p, a, speed));
      }
    }
    if (!reached) {
      profile_.tc_distance = kNoTopOfClimb;
      return;
    }
    place_top_of_climb();
    set_cruise_points();
  }

  // The T/C lies on the leg that ends at the first point beyond it, forward from the point
  // before along that leg's course.
  void place_top_of_climb() {
    const float tc = profile_.tc_distance;
    int m = 1;
    while (m <= last_ && distance(m) <= tc) ++m;
    if (m > last_) return;  // the climb ends at the destination: no leg to place it on
    // On the leg the aircraft flies now: forward from the aircraft toward the active point, the
    // way it flies (after a DIRECT TO not along the leg from the point before).
    if (climb_start_.from_aircraft && m == climb_start_.point) {
      const auto& sim = fmc_.core.link.sim_state;
      great_circle_distance(fmc_.navdb, sim.lat, sim.lon, plan_.latitude[at(m)], plan_.longitude[at(m)]);
      double course = fmc_.navdb.gc_course;
      const double along = tc - climb_start_.flown;
      profile_.tc_lat = destination_latitude(sim.lat, course, along);
      profile_.tc_lon = destination_longitude(sim.lat, sim.lon, course, profile_.tc_lat, along);
      return;
    }
    point_on_leg(plan_, at(m), tc - distance(m - 1), profile_.tc_lat, profile_.tc_lon);
  }

  // Unconstrained points strictly between the T/C and the T/D fly at the cruise altitude.
  void set_cruise_points() {
    const float tc = profile_.tc_distance;
    const float td_along = plan_.total_distance - profile_.td_distance;
    for (int i = 0; i <= last_; ++i) {
      const float d = plan_.cum_distance[at(i)];
      if (tc < d && d < td_along && letter(i) == 'N') {
        plan_.altitude1[at(i)] = cruise_;
        plan_.path_altitude[at(i)] = cruise_;
      }
    }
  }

  Fmc& fmc_;
  FlightPlanRecord& plan_;
  const FlightDataRecord& fd_;
  VnavProfile& profile_;
  const int last_;
  const std::int32_t cruise_;
  const double gradient_;
  aero::DescentPath path_;
  float descent_distance_ = 0;
  ClimbStart climb_start_;
};

}  // namespace

double descent_path_gradient() { return kFeetPerNm * tan_3_degrees(); }

float descent_deceleration_allowance(const Fmc& fmc, std::int32_t end_altitude) {
  const FlightDataRecord& fd = fmc.perf.flight_data;
  // The speed difference is 16-bit arithmetic; a speed below 240 kt shortens the path.
  const std::int16_t above = runtime::narrow_int16(static_cast<long long>(fd.desspd) - kDecelerationBase);
  return static_cast<float>(
      aero::path_end_allowance(end_altitude, fd.crz_altitude, kDecelerationBase + above, fd.arr_rwy_state != 0));
}

float climb_level_off_altitude(const Fmc& fmc, std::int16_t point, float td_along_track) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const int last = last_plan_point(plan);
  for (int k = point + 2; k <= last; ++k) {
    const char c = constraint_letter(plan, k);
    if (!(plan.cum_distance[at(k)] < td_along_track) || c == 'A' || c == 'N') continue;
    const double first = plan.altitude1[at(k)];
    const double second = plan.altitude2[at(k)];
    if (c == 'B' || c == 'T') return static_cast<float>(first);
    if (c == 'M') return static_cast<float>(second + (first - second) / 2);
    return 0;
  }
  return 0;
}

float next_constraint_altitude(const Fmc& fmc, std::int16_t point) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const int last = last_plan_point(plan);
  for (int k = std::max<int>(point, 0); k < last; ++k) {
    const char c = constraint_letter(plan, k);
    if (c == 'T' || c == 'A') return static_cast<float>(plan.altitude1[at(k)]);
    if (c == 'M') return static_cast<float>(plan.altitude2[at(k)]);
  }
  return static_cast<float>(plan.dest.elevation);
}

double turn_cut_at(const FlightPlanRecord& plan, std::size_t at, double tas) {
  const double turn = std::fabs(aero::angle_difference(plan.course[at + 1], plan.course[at]));
  return aero::turn_cut_nm(tas, turn, plan.cum_distance[at + 1] - plan.cum_distance[at]);
}

void point_on_leg(const FlightPlanRecord& plan, std::size_t to, double along, float& lat, float& lon) {
  double course = course_within_360(plan.course[to]);
  lat = destination_latitude(plan.latitude[to - 1], course, along);
  lon = destination_longitude(plan.latitude[to - 1], plan.longitude[to - 1], course, lat, along);
}

void compute_vertical_profile(Fmc& fmc) { ProfilePass(fmc).run(); }

}  // namespace lunavex
