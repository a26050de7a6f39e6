#include "gauges/autoflight/lnav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "aero/turns.h"
#include "gauges/autoflight/great_circle.h"
#include "gauges/autoflight/guidance_blocks.h"
#include "gauges/autoflight/guidance.h"
#include "gauges/module/module.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

using fmlink::FM_Change;
using fmlink::FM_Flight_Plan;
using fmlink::FM_Panel;
using fmlink::FM_Performance;

constexpr float kEngagedHeight = 100.0f;        // ft above ground; LNAV guides only above it
constexpr double kLeadStep = 0.25;              // NM the lead point moves per pass
constexpr double kLeadStepDetour = 2.0;         // NM: the move goes out 2.25 NM and back 2.0
constexpr double kLowSpeedTrack = 100.0;        // kt IAS below which the wind is not corrected
constexpr double kTwoPi = 6.28318;
constexpr double kLeastLead = 0.5;         // NM: the lead point is never nearer than this
constexpr double kOnNewLeg = 20.0;     // degrees of heading from the new leg that end a turn's lead
constexpr int kPlanPoints = 99;

// The blocks the step works on; the tick runs the guidance only while all are mapped.
using Blocks = GuidanceBlocks;
Blocks blocks_of(Module& m) { return guidance_blocks(m); }

using Point = GuidancePoint;
// A point of the plan; index -1 is the origin.
Point point(const FM_Flight_Plan& plan, std::int32_t index) {
  if (index < 0) return {plan.dept_lat, plan.dept_lon};
  return {plan.wpt[index].lat, plan.wpt[index].lon};
}
Point aircraft(const Module& m) { return {m.fmc_link.feed.values.lat, m.fmc_link.feed.values.lon}; }
GreatCircle great_circle(Point from, Point to) { return fmgs_great_circle(from, to); }
Point destination(Point from, double course, double distance) { return fmgs_dest_point(from, course, distance); }

// Both indexes a step reads the plan by lie within the block's 99 points.
bool indexes_in_range(const Blocks& b) { return in_plan_table(b.change->current_point) && in_plan_table(b.plan->num_wpt); }

// A magnetic heading or course from a true one: wrapped once, 360 staying below 360.
double magnetic(double true_degrees, double variation) {
  double h = true_degrees - variation;
  if (h >= 360.0) h -= 360.0;
  if (h < 0.0) h += 360.0;
  return h;
}

void publish_lead_point(Module& m, const Blocks& b) {
  auto& st = m.autoflight.lnav;
  // A lead point placed from a plan position that is no number is not exported.
  if (!std::isfinite(st.lead_lat) || !std::isfinite(st.lead_lon)) return;
  b.plan->vpt[4] = st.lead_lat;
  b.plan->vpt[5] = st.lead_lon;
  auto& wb = m.fmc_link.write_back;
  wb.flight_plan_dirty = wb.change_dirty = true;
  raise_pending(wb.pending_fltplan_change, fmlink::kChangedByGauge);
}

void write_heading(Module& m, const Blocks& b, double heading) {
  b.perf->hdg_var = static_cast<float>(heading);
  b.perf->hdg_hold = 1;
  auto& wb = m.fmc_link.write_back;
  wb.performance_dirty = wb.change_dirty = true;
  raise_pending(wb.pending_perf_change, fmlink::kChangeAcknowledged);
}

// Moves the active point on; false when the route has no further point, in which case LNAV and
// VNAV are disengaged and the guidance words cleared.
bool sequence(Module& m, const Blocks& b) {
  auto& wb = m.fmc_link.write_back;
  if (b.change->current_point <= b.plan->num_wpt - 1) {
    ++b.change->current_point;
    b.plan->current_point = b.change->current_point;
    wb.flight_plan_dirty = wb.change_dirty = true;
    raise_pending(wb.pending_fltplan_change, fmlink::kChangedByGauge);
    return true;
  }
  b.panel->vnav = b.panel->lnav = fmlink::kModeAvailable;
  fmgs_note_route_end(m);
  FM_Performance& p = *b.perf;
  p.alt_hold = p.spd_hold = p.mach_hold = 0;
  p.alt_var = p.vvi_var = p.spd_var = 0;
  p.mach_var = 0;
  p.vnav_mode = 0;
  p.hdg_hold = 0;
  p.hdg_var = 0;
  wb.performance_dirty = wb.change_dirty = wb.panel_dirty = true;
  raise_pending(wb.pending_panel_change, fmlink::kChangedByGauge);
  raise_pending(wb.pending_perf_change, fmlink::kChangeAcknowledged);
  return false;
}

}  // namespace

void fmgs_note_route_end(Module& m) {
  auto& af = m.autoflight;
  af.fcu_lnav_engaged = af.fcu_vnav_engaged = false;
  const FM_Change* change = m.fmc_blocks.mapped<FM_Change>();
  af.route_end_point = change != nullptr ? change->current_point : -1;
}

bool fmgs_route_ended(Module& m) {
  std::int32_t& end = m.autoflight.route_end_point;
  if (end < 0) return false;
  const FM_Change* change = m.fmc_blocks.mapped<FM_Change>();
  if (change != nullptr && change->current_point == end) return true;
  end = -1;  // another point made active (a direct-to, a new route): the route goes on
  return false;
}

double fmgs_sequencing_distance(double true_airspeed) { return std::clamp((true_airspeed + 25.0) * 0.01, 2.25, 5.25); }

double round_half_up(double value) {
  const double whole = runtime::truncate_toward_zero(value);
  return value - whole >= 0.5 ? whole + 1.0 : whole;
}

void fmgs_steer_at_course(Module& m, double course) {
  const Blocks b = blocks_of(m);
  if (!b.mapped()) return;
  const double heading = magnetic(round_half_up(course), m.fmc_link.feed.values.mag_var);
  write_heading(m, b, runtime::truncate_toward_zero(heading));
}

double fmgs_wind_track(Module& m) {
  const SimFeedValues& v = m.fmc_link.feed.values;
  if (v.ias < kLowSpeedTrack) return v.mag_heading;
  double wind_from = static_cast<double>(v.wind_direction) - v.mag_var;
  if (wind_from == 0.0) wind_from = 360.0;
  double wind = v.wind_speed;
  if (m.fmc_link.Fs2002Present) wind /= 2.0;
  const double a = (v.mag_heading - wind_from) * kGuidanceDegToRad;
  const double heading = v.mag_heading * kGuidanceDegToRad;
  double track = std::fmod(heading + std::atan2(wind * std::sin(a), v.ground_speed - wind * std::cos(a)), kTwoPi);
  track *= kGuidanceRadToDeg;
  if (track < 0) track += 360.0;
  return track;
}

void fmgs_leg_course_output(Module& m, std::int32_t active, std::int32_t previous) {
  const Blocks b = blocks_of(m);
  if (!b.mapped() || active < 0 || active >= kPlanPoints || previous < -1 || previous >= kPlanPoints) return;
  const std::int32_t direct = b.plan->wpt[active].direct;
  if (direct != 0 && direct != 1) return;
  const Point from = point(*b.plan, previous);
  const Point to = point(*b.plan, active);
  // A plan position that is no number gives no course: nothing is written, as for an index
  // outside the table.
  if (!std::isfinite(from.lat) || !std::isfinite(from.lon) || !std::isfinite(to.lat) || !std::isfinite(to.lon)) return;
  const double leg = great_circle(from, to).course;
  const GreatCircle flown = great_circle(from, aircraft(m));
  const double variation = m.fmc_link.feed.values.mag_var;
  if (direct == 0) {
    const double angle = std::sin(flown.distance / kGuidanceNmPerRadian) * std::sin((flown.course - leg) * kGuidanceDegToRad);
    b.change->crs_deviation = static_cast<float>(kGuidanceNmPerRadian * std::asin(std::clamp(angle, -1.0, 1.0)));
    b.change->crs = runtime::truncate_to_int32(magnetic(leg, variation));
  } else {
    b.change->crs_deviation = 0;
    b.change->crs = runtime::truncate_to_int32(magnetic(flown.course, variation));
  }
  m.fmc_link.write_back.change_dirty = true;
}

// NM before a point at which a turn of `turn` degrees at `tas` kt must begin to end on the next
// leg of `next_leg` NM (aero::turn_lead_nm), and so where the lead point turns it; never nearer
// than kLeastLead.
double turn_lead(double tas, double turn, double next_leg) {
  return std::max(aero::turn_lead_nm(tas, turn, next_leg), kLeastLead);
}

// The turn (degrees, 0..180) at point `at` between the legs into and out of it; 0 at the last.
double turn_at(const FM_Flight_Plan& plan, std::int32_t at) {
  if (at >= plan.num_wpt) return 0;
  const double in = great_circle(point(plan, at - 1), point(plan, at)).course;
  const double out = great_circle(point(plan, at), point(plan, at + 1)).course;
  const double d = std::fabs(normalise_degrees(out - in));
  return d > 180.0 ? 360.0 - d : d;
}

// The length of the leg out of point `at`; 0 at the last.
double leg_after(const FM_Flight_Plan& plan, std::int32_t at) {
  if (at >= plan.num_wpt) return 0;
  return great_circle(point(plan, at), point(plan, at + 1)).distance;
}

void fmgs_lnav_great_circle_leg(Module& m) {
  const Blocks b = blocks_of(m);
  if (!b.mapped() || !indexes_in_range(b)) return;
  auto& st = m.autoflight.lnav;
  const SimFeedValues& feed = m.fmc_link.feed.values;
  // A turn's lead holds from before the point until the aircraft heads along the new leg.
  if (st.turn_lead > 0) {
    const std::int32_t active = b.change->current_point;
    const double leg = great_circle(point(*b.plan, active - 1), point(*b.plan, active)).course;
    const double off = std::fabs(normalise_degrees(static_cast<double>(feed.true_heading) - leg));
    if (off < kOnNewLeg || off > 360.0 - kOnNewLeg) st.turn_lead = 0;
  }
  // The lead point keeps the sequencing distance ahead along the leg; toward the next point it
  // stays on the point until the aircraft is where the turn there must begin, so that the turn
  // begins there and not at the sequencing distance: at a small turn at high speed that would cut
  // inside the corner by most of a mile.
  auto reach_now = [&] {
    const std::int32_t active = b.change->current_point;
    const double needed = turn_lead(feed.tas, turn_at(*b.plan, active), leg_after(*b.plan, active));
    const double sequencing = fmgs_sequencing_distance(feed.tas);
    double ahead = needed;
    if (needed < sequencing) {
      const double to_point = great_circle(aircraft(m), point(*b.plan, active)).distance;
      ahead = std::min(sequencing, std::max(needed, to_point));
    }
    return std::max<double>(ahead, st.turn_lead);
  };
  double reach = reach_now();
  auto leg_passes = [&] {
    const std::int32_t active = b.change->current_point;
    const double length = great_circle(point(*b.plan, active - 1), point(*b.plan, active)).distance;
    return static_cast<long>(std::isfinite(length) ? std::fabs(length) / kLeadStep : 0.0) + 2;
  };

  if (st.leg_started == 0) {
    const std::int32_t active = b.change->current_point;
    const Point from = point(*b.plan, active - 1);
    // Never at or beyond the leg's end while the aircraft is still before it: a leg shorter than
    // the lead's distance (after a direct leg sequenced at the sequencing distance) would be
    // passed over at once. An aircraft already beyond the active point (the point it left made
    // active again) keeps the lead ahead of it as before, and turns back to it.
    const GreatCircle leg = great_circle(from, point(*b.plan, active));
    const GreatCircle to_aircraft = great_circle(from, aircraft(m));
    const double along = to_aircraft.distance * std::cos((to_aircraft.course - leg.course) * kGuidanceDegToRad);
    const bool within = std::isfinite(leg.distance) && leg.distance > 2 * kLeadStep && along < leg.distance;
    const Point lead = destination(from, leg.course, within ? std::min(reach, leg.distance - 2 * kLeadStep) : reach);
    st.lead_lat = lead.lat, st.lead_lon = lead.lon;
    st.leg_started = 1;
    publish_lead_point(m, b);
  } else if (st.leg_started != 1) {
    return;
  }

  // Every pass steers, or moves the lead point 0.25 NM towards the active point, sequencing
  // it when reached; bad geometry ends the tick after the leg's worth of passes.
  for (long passes = leg_passes(); passes > 0; --passes) {
    const std::int32_t active = b.change->current_point;
    const Point lead{st.lead_lat, st.lead_lon};
    const GreatCircle to_active = great_circle(lead, point(*b.plan, active));
    const GreatCircle to_lead = great_circle(aircraft(m), lead);
    const double diff = normalise_degrees(static_cast<double>(to_lead.course) - to_active.course);
    if (to_lead.distance > reach - kLeadStep && (diff < 90.0 || diff > 270.0)) {
      fmgs_steer_at_course(m, to_lead.course);
      return;
    }
    Point start = lead;
    double course = to_active.course;
    if (to_active.distance <= kLeadStep) {
      start = point(*b.plan, active);
      const double turning_lead = turn_lead(feed.tas, turn_at(*b.plan, active), leg_after(*b.plan, active));
      if (!sequence(m, b)) return;
      st.turn_lead = static_cast<float>(turning_lead);
      reach = reach_now();
      course = great_circle(start, point(*b.plan, b.change->current_point)).course;
      passes = leg_passes() + 1;
    }
    const Point beyond = destination(start, course, kLeadStep + kLeadStepDetour);
    const double back = normalise_degrees(course + 180.0);
    const Point moved = destination(beyond, back, kLeadStepDetour);
    st.lead_lat = moved.lat, st.lead_lon = moved.lon;
    publish_lead_point(m, b);
  }
}

void fmgs_lnav_direct_leg(Module& m) {
  const Blocks b = blocks_of(m);
  if (!b.mapped() || !indexes_in_range(b)) return;
  auto& st = m.autoflight.lnav;
  const SimFeedValues& v = m.fmc_link.feed.values;
  const double reach = fmgs_sequencing_distance(v.tas);
  st.sequencing_distance = static_cast<float>(reach);
  if (st.leg_started == 0) {
    const Point target = point(*b.plan, b.change->current_point);
    st.direct_target_lat = target.lat, st.direct_target_lon = target.lon;
    st.leg_started = 1;
  } else if (st.leg_started != 1) {
    return;
  }
  st.track = static_cast<float>(fmgs_wind_track(m));
  const GreatCircle to_target = great_circle(aircraft(m), {st.direct_target_lat, st.direct_target_lon});
  if (to_target.distance <= reach) {
    if (sequence(m, b)) st.leg_started = 0;
    return;
  }
  double heading = magnetic(normalise_degrees(to_target.course), v.mag_var);
  heading += static_cast<double>(v.mag_heading) - st.track;
  if (heading < 0.0) heading += 360.0;
  if (heading >= 360.0) heading -= 360.0;
  heading = round_half_up(heading);
  if (std::fabs(heading - st.last_heading_sent) <= m.fmc_link.guidance.MinHdgChange) return;
  st.last_heading_sent = static_cast<float>(heading);
  write_heading(m, b, heading);
}

void fmgs_lnav_step(Module& m) {
  if (!(m.fmc_link.feed.values.height_agl > kEngagedHeight)) return;
  const Blocks b = blocks_of(m);
  if (!b.mapped()) return;
  auto& st = m.autoflight.lnav;
  if (b.panel->lnav != fmlink::kModeEngaged) {
    if (b.panel->lnav == fmlink::kModeAvailable) st.lnav_was_engaged = 0;
    return;
  }
  if (b.perf->holding != 0) {
    if (st.lnav_was_engaged == 0) st.hold_started = 0;
    fmgs_hold_step(m);
    st.lnav_was_engaged = 1;
    return;
  }
  if (!indexes_in_range(b)) return;
  if (st.lnav_was_engaged == 0) st.leg_started = 0;
  const std::int32_t direct = b.plan->wpt[b.change->current_point].direct;
  if (direct == 0) {
    fmgs_lnav_great_circle_leg(m);
  } else if (direct == 1) {
    st.leg_started = 0;
    fmgs_lnav_direct_leg(m);
  }
  const std::int32_t active = b.change->current_point;
  fmgs_leg_course_output(m, active, active - 1);
  st.lnav_was_engaged = 1;
}

}  // namespace pellwick
