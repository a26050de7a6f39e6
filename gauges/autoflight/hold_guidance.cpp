#include "gauges/autoflight/hold_guidance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "gauges/autoflight/great_circle.h"
#include "gauges/autoflight/guidance.h"
#include "gauges/autoflight/guidance_blocks.h"
#include "gauges/autoflight/lnav.h"
#include "gauges/module/module.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

using fmlink::PlanHold;
using Point = GuidancePoint;

constexpr int kHoldSlots = 5;
constexpr double kMinCaptureRadius = 10.0;   // NM
constexpr double kCaptureRadiusPerKnot = 0.1;  // NM per knot between the airspeed and the hold speed
constexpr double kSamePoint = 0.1;           // NM within which the moving point is at its target
constexpr double kPointAhead = 1.5;          // NM: a moving point ahead and farther stays put
constexpr double kPointStep = 1.0;           // NM the moving point moves per tick
constexpr double kNoseCone = 45.0;           // degrees either side of the nose: "ahead"
// Passes of one step: a segment completed, the next one's point set, then the steer.
constexpr int kMaxPasses = 8;

constexpr std::int32_t kHoldingFlown = 1;  // FM_Performance holding: captured
constexpr std::int32_t kHoldingExit = 2;   // EXIT HOLD from the FMC program

constexpr std::int32_t kPhaseToFix = 0, kPhaseEntry = 1, kPhaseFirstHalf = 2, kPhaseSecondHalf = 4;

// The FMC program's entry paths by their last point's index.
constexpr std::int32_t kParallelPathLast = 5, kTeardropPathLast = 2;

Point aircraft(const Module& m) { return {m.fmc_link.feed.values.lat, m.fmc_link.feed.values.lon}; }
Point fix(const PlanHold& h) { return {h.fix_lat, h.fix_lon}; }
Point corner(const PlanHold& h, int k) { return {h.corner[2 * k], h.corner[2 * k + 1]}; }
Point entry_point(const PlanHold& h, int k) { return {h.entry_lat[k], h.entry_lon[k]}; }
Point further_point(const PlanHold& h, int k) { return {h.extra_lat[k], h.extra_lon[k]}; }

// An angle wrapped into [0, 360).
double wrapped(double angle) {
  double a = std::fmod(angle, 360.0);
  if (a < 0) a += 360.0;
  return a >= 360.0 ? 0.0 : a;
}

// What the hold steps may read: the plan's counts and indexes within their tables. `hold` is
// the active hold, null when there is none (99).
struct ActiveHold {
  bool readable = false;
  const PlanHold* hold = nullptr;
};
ActiveHold active_hold(const GuidanceBlocks& b) {
  if (!b.mapped()) return {};
  const fmlink::FM_Flight_Plan& plan = *b.plan;
  if (plan.num_hold_pt < 0 || plan.num_hold_pt > kHoldSlots) return {};
  if (!in_plan_table(b.change->current_point) || !in_plan_table(plan.num_wpt)) return {};
  if (plan.cur_hold == fmlink::kNoHold) return {true, nullptr};
  if (plan.cur_hold < 0 || plan.cur_hold >= plan.num_hold_pt) return {};
  return {true, &plan.hold_pt[plan.cur_hold]};
}

// The entry flown for a sector: the parallel or teardrop entry on the path the FMC program
// built (the one it predicted, when the aircraft's heading picks the other), the direct entry
// when it built none.
std::int32_t entry_flown(std::int32_t sector, const PlanHold& h) {
  if (sector == kEntryDirect) return kEntryDirect;
  const std::int32_t last = runtime::truncate_to_int32(h.entry_count);
  if (last == kParallelPathLast) return kEntryParallel;
  if (last == kTeardropPathLast) return kEntryTeardrop;
  return kEntryDirect;
}

// A segment of the hold: its start, its target and the point whose passing ends it.
struct Segment {
  Point start, target, reference;
};

bool select_segment(const Module& m, const GuidanceBlocks& b, const PlanHold& h, Segment& s) {
  const LnavState& st = m.autoflight.lnav;
  switch (st.hold_phase) {
    case kPhaseToFix: s = {aircraft(m), fix(h), fix(h)}; return true;
    case kPhaseEntry:
      if (st.hold_entry == kEntryParallel) {
        s = {entry_point(h, 1), further_point(h, 2), entry_point(h, 2)};
        return true;
      }
      if (st.hold_entry == kEntryTeardrop) {
        s = {fix(h), further_point(h, 2), entry_point(h, 1)};
        return true;
      }
      return false;
    case kPhaseFirstHalf: s = {corner(h, 0), further_point(h, 1), corner(h, 1)}; return true;
    case kPhaseSecondHalf:
      if (b.perf->holding == kHoldingFlown) {
        s = {corner(h, 2), further_point(h, 0), fix(h)};
        return true;
      }
      if (b.perf->holding == kHoldingExit) {
        const fmlink::PlanWaypoint& active = b.plan->wpt[b.change->current_point];
        s = {corner(h, 2), {active.lat, active.lon}, fix(h)};
        return true;
      }
      return false;
    default: return false;
  }
}

// The hold is left: the active point moves past the hold's point, or the route ends there.
void leave_hold(Module& m, const GuidanceBlocks& b) {
  auto& st = m.autoflight.lnav;
  auto& wb = m.fmc_link.write_back;
  b.perf->holding = 0;
  wb.performance_dirty = wb.change_dirty = true;
  raise_pending(wb.pending_perf_change, fmlink::kChangedByGauge);
  b.change->hold_status = fmlink::hold_exited;
  b.plan->cur_hold = fmlink::kNoHold;
  if (st.hold_capture_point <= b.plan->num_wpt - 1) {
    b.change->current_point = st.hold_capture_point + 1;
    b.plan->current_point = b.change->current_point;
    wb.flight_plan_dirty = true;
    raise_pending(wb.pending_fltplan_change, fmlink::kChangedByGauge);
    st.leg_started = 0;
    st.hold_turn_seen = 0;
    return;
  }
  b.panel->vnav = b.panel->lnav = fmlink::kModeAvailable;
  fmgs_note_route_end(m);
  wb.panel_dirty = wb.flight_plan_dirty = true;
  raise_pending(wb.pending_panel_change, fmlink::kChangedByGauge);
  if (wb.pending_fltplan_change <= fmlink::kChangeAcknowledged) wb.pending_fltplan_change = fmlink::kChangedByGauge;
}

// Moves on from a completed segment; false when that left the hold.
bool next_phase(Module& m, const GuidanceBlocks& b) {
  auto& st = m.autoflight.lnav;
  switch (st.hold_phase) {
    case kPhaseToFix: st.hold_phase = st.hold_entry == kEntryDirect ? kPhaseFirstHalf : kPhaseEntry; break;
    case kPhaseEntry:
    case kPhaseFirstHalf: st.hold_phase = kPhaseSecondHalf; break;
    case kPhaseSecondHalf:
      if (b.perf->holding == kHoldingExit) {
        leave_hold(m, b);
        return false;
      }
      st.hold_phase = kPhaseFirstHalf;
      break;
    default: break;
  }
  st.leg_started = 0;
  st.hold_turn_seen = 0;
  return true;
}

}  // namespace

std::int32_t fmgs_hold_entry_sector(float true_heading, float inbound_course, std::int32_t turn_dir) {
  const double d = wrapped(wrapped(true_heading) - static_cast<double>(inbound_course));
  if (!std::isfinite(d)) return kEntryDirect;
  if (turn_dir == 1) {
    if (d < 70.0) return kEntryDirect;
    if (d < 180.0) return kEntryParallel;
    if (d < 250.0) return kEntryTeardrop;
    return kEntryDirect;
  }
  if (d < 110.0) return kEntryDirect;
  if (d < 180.0) return kEntryTeardrop;
  if (d < 290.0) return kEntryParallel;
  return kEntryDirect;
}

float fmgs_hold_true_inbound(const PlanHold& hold) { return fmgs_great_circle(fix(hold), further_point(hold, 0)).course; }

bool fmgs_hold_has_pattern(const PlanHold& hold) {
  return std::any_of(std::begin(hold.corner), std::end(hold.corner), [](float v) { return v != 0.0f; });
}

void fmgs_hold_arrival(Module& m) {
  const GuidanceBlocks b = guidance_blocks(m);
  const ActiveHold active = active_hold(b);
  if (!active.readable || active.hold == nullptr) return;
  auto& wb = m.fmc_link.write_back;
  const PlanHold& h = *active.hold;
  if (b.perf->holding == 0) {
    if (!fmgs_hold_has_pattern(h)) return;
    const SimFeedValues& v = m.fmc_link.feed.values;
    const double radius = std::max(std::fabs(static_cast<double>(v.ias) - h.speed) * kCaptureRadiusPerKnot, kMinCaptureRadius);
    if (!(fmgs_great_circle(aircraft(m), fix(h)).distance <= radius)) return;
    b.perf->holding = kHoldingFlown;
    b.change->hold_status = fmlink::hold_captured;
    m.autoflight.lnav.hold_capture_point = b.change->current_point;
    b.perf->spd_var = h.speed;
    b.perf->spd_hold = 1;
    wb.performance_dirty = wb.change_dirty = true;
    m.autoflight.lnav.hold_started = 0;
    raise_pending(wb.pending_perf_change, fmlink::kChangedByGauge);
  } else if (b.perf->holding == kHoldingExit) {
    if (b.change->hold_status == fmlink::hold_exit_armed) return;
    b.change->hold_status = fmlink::hold_exit_seen;
    wb.change_dirty = true;
  }
}

void fmgs_hold_step(Module& m) {
  const GuidanceBlocks b = guidance_blocks(m);
  const ActiveHold active = active_hold(b);
  if (!active.readable || active.hold == nullptr) return;
  const PlanHold& h = *active.hold;
  auto& st = m.autoflight.lnav;
  const SimFeedValues& v = m.fmc_link.feed.values;
  const double heading = v.true_heading;

  if (st.hold_started == 0) {
    st.hold_entry = entry_flown(fmgs_hold_entry_sector(v.true_heading, fmgs_hold_true_inbound(h), h.turn_dir), h);
    st.hold_started = 1;
    st.leg_started = 0;
    st.hold_turn_seen = 0;  // a hold left or cancelled half-way leaves it set
    st.hold_phase = kPhaseToFix;
  }

  for (int pass = 0; pass < kMaxPasses; ++pass) {
    Segment s;
    if (!select_segment(m, b, h, s)) return;
    if (st.leg_started == 0) {
      const Point start = st.hold_phase == kPhaseToFix ? fix(h) : s.start;
      st.hold_point_lat = start.lat, st.hold_point_lon = start.lon;
      st.leg_started = 1;
      continue;
    }
    if (st.leg_started != 1) return;

    const Point moving{st.hold_point_lat, st.hold_point_lon};
    const GreatCircle to_target = fmgs_great_circle(moving, s.target);
    const double course = to_target.distance <= kSamePoint ? heading : static_cast<double>(to_target.course);
    const double along = fmgs_great_circle(s.start, s.target).course;
    const GreatCircle to_moving = fmgs_great_circle(aircraft(m), moving);
    double rel_moving = static_cast<double>(to_moving.course) - course;
    if (rel_moving < 0) rel_moving += 360.0;
    if (rel_moving > 360.0) rel_moving -= 360.0;
    const double rel_reference = wrapped(heading - fmgs_great_circle(aircraft(m), s.reference).course);

    if (rel_reference < kNoseCone || rel_reference > 360.0 - kNoseCone) st.hold_turn_seen = 1;
    if (st.hold_turn_seen != 0 && rel_reference >= 90.0 && rel_reference <= 270.0) {
      if (!next_phase(m, b)) return;
      continue;
    }
    const bool ahead_and_far = to_moving.distance > kPointAhead && (rel_moving < 90.0 || rel_moving > 270.0);
    if (!ahead_and_far && (rel_reference < 90.0 || rel_reference > 270.0)) {
      const Point moved = fmgs_dest_point(moving, along, kPointStep);
      st.hold_point_lat = moved.lat, st.hold_point_lon = moved.lon;
    }
    fmgs_steer_at_course(m, to_moving.course);
    return;
  }
}

}  // namespace pellwick
