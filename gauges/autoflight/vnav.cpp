#include "gauges/autoflight/vnav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aero/descent_path.h"
#include "aero/units.h"
#include "gauges/autoflight/fmc_link_sync.h"
#include "gauges/autoflight/great_circle.h"
#include "gauges/autoflight/guidance_blocks.h"
#include "gauges/autoflight/guidance.h"
#include "gauges/autoflight/managed_speeds.h"
#include "gauges/autoflight/pitch_trim.h"
#include "gauges/module/module.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "platform/os.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

using fmlink::FM_Autopilot;
using fmlink::FM_Change;
using fmlink::FM_Flight_Plan;
using fmlink::FM_Panel;
using fmlink::FM_Performance;
using runtime::truncate_to_int32;

constexpr double kThreeDegrees = 0.05235983333333333;  // radians, with pi as 3.14159
constexpr float kGuidedHeight = 100.0f;                // ft above ground
constexpr double kMachAltitude = 26000.0;              // ft from which Mach is flown
constexpr double kTargetNear = 200.0;                  // ft: the FMC's target is taken as it is
constexpr double kLevelBand = 250.0;                   // ft around a level that counts as at it
constexpr double kStepStart = 100.0;                   // ft from the step altitude that starts it
constexpr double kPathBand = 50.0;                     // ft from the path that counts as on it
constexpr double kTodWarning = 5.0;                    // NM before the top of descent
constexpr std::int32_t kTodInterval = 50;              // ticks between top-of-descent updates
constexpr double kMaxPathDescent = -4000.0;            // ft/min
constexpr std::int32_t kInterceptVs = -1000;           // ft/min toward the path
constexpr double kRegainMinutes = 1.0;                 // to regain the path from off it
constexpr double kSlopeStep = 0.05;                    // NM over which the path's slope is taken
constexpr double kPathLeadSeconds = 6.0;               // ahead of the aircraft where it is taken
constexpr float kLimitSlack = 5.0f;                    // kt over the speed limit that counts as slowed
// The band about the speed limit's altitude in which the path descent waits for the speed.
constexpr double kLimitFloorAbove = 250.0, kLimitFloorBelow = 300.0;
// The path descent gives way to the speed beyond the target by this much (at the speed limit, a
// limit not to pass, from kLimitProtectionFrom under it: a steep path gains a knot a second and
// the pitch takes seconds to turn), and takes the path again once back below the target by
// kProtectionEnd. A capture below the limit's altitude waits while the speed is kLimitOver over it.
constexpr float kProtectionFrom = 15.0f, kLimitProtectionFrom = -1.0f, kProtectionEnd = 2.0f, kLimitOver = 1.5f;
constexpr float kMachProtectionFrom = 0.02f;
constexpr double kLimitCaptureWaitAbove = 500.0;  // ft above a target down to which a capture waits
constexpr double kSlowingMargin = 1.0;            // NM more before the T/D the cruise slows to the descent's speed
constexpr float kVmo = 350.0f, kMmo = 0.82f;           // kt, Mach: the aircraft's limits
constexpr float kLimitMargin = 5.0f, kMachLimitMargin = 0.01f;
constexpr int kHolds = 5;

// FM_Autopilot `vertical_mode`: what the pitch steps fly.
constexpr std::int32_t kApSpeedSteps = 7;     // pitch commanded by the speed steps
constexpr std::int32_t kApCapture = 6;        // capture the target altitude, then hold
constexpr std::int32_t kApVnavCapture = 8;    // capture, then hold and end the VNAV capture
constexpr std::int32_t kApVnavHold = 9;       // hold after a VNAV capture
constexpr std::int32_t kApFlyVs = 10;         // fly the target vertical speed
constexpr std::int32_t kApLevelChange = 5;

// The thrust phases of FM_Performance `vnav_mode`.
constexpr std::int32_t kPhaseNone = 0, kPhaseTakeoff = 1, kPhaseDeratedTakeoff = 2, kPhaseClimb = 3,
                       kPhaseReducedClimb = 4, kPhaseCruise = 5, kPhaseHighClimb = 6, kPhaseToga = 7;
constexpr double kHighClimb = 15000.0;

// The blocks the steps work on: the four the FMC shares and the gauge's own autopilot block.
struct Blocks : GuidanceBlocks {
  bool mapped() const { return GuidanceBlocks::mapped() && ap != nullptr; }
};
Blocks blocks_of(Module& m) { return {guidance_blocks(m)}; }
bool in_plan(std::int32_t index) { return in_plan_table(index); }

// Every index a step may read the plan by lies within its table.
bool indexes_in_range(const Blocks& b) {
  const std::int32_t descent_pt = b.perf->descent_pt, hold = b.plan->cur_hold;
  return in_plan(b.change->current_point) && in_plan(b.plan->num_wpt) &&
         (in_plan(descent_pt) || descent_pt == fmlink::kDescentToDestination) &&
         ((hold >= 0 && hold < kHolds) || hold == fmlink::kNoHold);
}

bool in(std::int32_t mode, std::initializer_list<std::int32_t> modes) {
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

double path_gradient() { return std::tan(kThreeDegrees) * aero::kFeetPerNm; }

// The constraint point the descent path ends at: the FMC's descent point, or the destination.
std::int32_t descent_end_point(const FM_Flight_Plan& plan, const FM_Performance& p) {
  return p.descent_pt == fmlink::kDescentToDestination ? plan.num_wpt : p.descent_pt;
}

double leg_to(const FM_Flight_Plan& plan, std::int32_t to) {
  const auto& a = plan.wpt[to - 1];
  const auto& b = plan.wpt[to];
  return fmgs_great_circle_distance(a.lat, a.lon, b.lat, b.lon);
}

// Whether the route ends with an arrival runway: its runway point two before the destination,
// where the FMC places it.
bool ends_at_runway(const FM_Flight_Plan& plan) {
  return plan.num_wpt >= 2 && plan.wpt[plan.num_wpt - 2].type_code == fmlink::kTypeRunway;
}

// The descent path to the FMC's target, as NM before its constraint point: the shape, which ends
// the FMC's allowance before the point (aero::path_end_allowance).
struct GuidedPath {
  aero::DescentPath shape;
  double allowance = 0;  // NM
  double altitude(double to_point) const { return aero::path_altitude(shape, to_point - allowance); }
  double distance(double altitude) const { return aero::path_distance(shape, altitude) + allowance; }
};

// The descent path to the FMC's target from the cruise, with the slowing from the descent speed
// to the speed limit where it crosses the limit's altitude, and to the speed of each point of the
// descent before the path's end that the aircraft reaches faster: the FMC's profile's shape.
// Points already passed stay in it: their slowing lies behind the aircraft, and the speed they
// leave sizes the slowings ahead.
GuidedPath descent_path_of(const FM_Performance& p, const FM_Change& change, const FM_Flight_Plan* plan) {
  const SpeedLimit limit = speed_limit(change.spd_alt_rest);
  const bool runway = plan != nullptr && in_plan(plan->num_wpt) && ends_at_runway(*plan);
  const double allowance = aero::path_end_allowance(p.tgt_altitude, p.crz_altitude, p.desspd, runway);
  std::vector<aero::SpeedPoint> slower;
  const std::int32_t end = plan != nullptr ? descent_end_point(*plan, p) : 0;
  if (plan != nullptr && in_plan(end) && end <= plan->num_wpt) {
    double to_end = 0;  // NM from point i to the end point
    for (std::int32_t i = end - 1; i >= 1; --i) {
      to_end += leg_to(*plan, i + 1);
      const fmlink::PlanWaypoint& w = plan->wpt[i];
      if (w.phase == fmlink::kPhaseDescent && w.speed > 0) slower.push_back({to_end - allowance, w.speed});
    }
  }
  return {aero::descent_path(p.tgt_altitude, p.crz_altitude, path_gradient(), limit.altitude, p.desspd, limit.speed,
                             std::move(slower)),
          allowance};
}

// One tick of the vertical guidance over the blocks, the aircraft's state and the VNAV state.
class VnavTick {
 public:
  VnavTick(Module& m, const Blocks& b)
      : m_(m), b_(b), st_(m.autoflight.vnav), v_(m.fmc_link.feed.values), wb_(m.fmc_link.write_back) {}

  std::int32_t& mode() { return st_.vnav_mode_value; }
  double h() const { return v_.altitude; }
  bool above_guided_height() const { return v_.height_agl > kGuidedHeight; }

  // False when the FCU altitude disengaged VNAV, which ends the tick's vertical work.
  bool engaged() {
    FM_Performance& p = *b_.perf;
    if (mode() == vmode::kNone) fmgs_take_pitch_references(m_);
    fcu_step_rule();
    if (p.step_trigger == 0) {
      st_.previous_target_alt = st_.vnav_target_alt;
      st_.vnav_target_alt = static_cast<float>(fmgs_vnav_target_rule(h(), p.tgt_altitude, p.mcp_altitude, p.crz_altitude));
    } else if (p.step_trigger == 1) {
      st_.vnav_target_alt = static_cast<float>(fmgs_vnav_step_rule(h(), p.step_altitude, p.mcp_altitude));
    }
    const std::int32_t flown = mode();
    target_change_rule();
    step_levelled_rule();
    if (fcu_conflict_rule(flown)) return false;
    transition();
    if (v_.var_67 == 0) fmgs_take_trim_reference(m_);
    st_.goaround_started = 0;
    return true;
  }

  void not_engaged() {
    const FM_Panel& panel = *b_.panel;
    end_step();  // a step is VNAV's: without VNAV it is over
    if (panel.lvl_change == 1 || panel.lvl_change == 2) {
      st_.goaround_started = 0;
      level_change();
      if (v_.var_67 == 0) fmgs_take_trim_reference(m_);
    } else if (panel.toga == 0) {
      mode() = vmode::kNone;
      st_.goaround_started = 0;
    } else {
      toga();
    }
  }

  // The aircraft's vertical speed scaled by the altitude it closes on: the height before it at
  // which a capture begins.
  double capture_margin(double altitude) const { return fmgs_capture_margin(altitude, v_.vertical_speed); }

 private:
  // The FCU's selected speed while the speed knob is pulled (the FCU's speed mode selected): the
  // speed the pitch flies in the managed climb and descent, in knots or as a Mach number.
  struct Selected {
    bool mach = false;
    float value = 0;
  };
  std::optional<Selected> selected_speed() const {
    const StateStore& st = m_.state;
    if (st.aplt_SMode != 0) return std::nullopt;
    if (st.aplt_MachMode) return Selected{true, static_cast<float>(st.aplt_Mach)};
    return Selected{false, static_cast<float>(st.aplt_Speed)};
  }
  // The pitch on the selected speed, as the level change flies it.
  void pitch_on_selected(const Selected& sel) {
    fmgs_level_change_pitch_on_speed(m_, truncate_to_int32(sel.value), sel.mach ? sel.value : 0.0f, sel.mach ? 2 : 1);
  }

  // The vertical speed in whole hundreds of ft/min.
  std::int32_t rounded_vs() const {
    return truncate_to_int32(runtime::truncate_toward_zero(v_.vertical_speed * 0.01) * 100.0);
  }

  void mark_and_raise(bool panel = false) {
    wb_.performance_dirty = wb_.change_dirty = true;
    if (panel) wb_.panel_dirty = true;
    raise_below_two(wb_.pending_perf_change, b_.change->perf_change);
    raise_below_two(wb_.pending_panel_change, b_.change->panel_change);
  }

  // Speed S or, from 26000 ft, Mach m as the speed to fly at altitude `at`; a managed speed held
  // to the limit (fmgs_speed_within_limit). A managed Mach whose speed lies above S is flown as
  // S's Mach (above the crossover of the two), so that the speed does not run above S down to
  // 26000 ft, nor past a point's lower speed.
  void speed_words(double at, std::int32_t speed, float mach, bool managed = true) {
    FM_Performance& p = *b_.perf;
    if (at >= kMachAltitude) {
      if (managed && speed > 0) mach = std::min(mach, fmgs_cas_to_mach(static_cast<float>(at), speed));
      p.spd_hold = 0;
      p.spd_var = fmgs_mach_to_cas(static_cast<float>(at), mach);
      p.mach_hold = 1;
      p.mach_var = mach;
    } else {
      p.spd_hold = 1;
      p.spd_var = managed ? fmgs_speed_within_limit(m_, speed, at) : speed;
      p.mach_hold = 0;
      p.mach_var = 0;
    }
  }

  // The hold, speed and vertical words the speed steps fly without.
  void clear_holds() {
    FM_Performance& p = *b_.perf;
    p.alt_hold = p.spd_hold = p.mach_hold = 0;
    p.alt_var = p.vvi_var = 0;
    b_.change->vnav_state = 0;
  }

  void autopilot(std::int32_t vertical_mode, double target_altitude, std::int32_t target_vs) {
    b_.ap->vertical_mode = vertical_mode;
    b_.ap->target_altitude = truncate_to_int32(target_altitude);
    b_.ap->target_vs = target_vs;
  }

  void target_change_rule() {
    const FM_Performance& p = *b_.perf;
    const bool at_cruise = std::fabs(h() - p.crz_altitude) <= kLevelBand;
    const bool target_changed = st_.vnav_target_alt != st_.previous_target_alt;
    const std::int32_t level = st_.tod_passed != 0 ? vmode::kDescentLevel : vmode::kClimbLevel;
    switch (mode()) {
      case vmode::kNone:
      case vmode::kClimb:
      case vmode::kDescent:
        if (std::fabs(h() - st_.vnav_target_alt) > kLevelBand)
          mode() = h() < st_.vnav_target_alt ? vmode::kClimb : vmode::kDescent;
        else
          mode() = at_cruise ? vmode::kCruise : level;
        break;
      // A step under way leaves the cruise by the cruise step's own climb or descent.
      case vmode::kCruise:
        if (b_.perf->step_trigger != 1) mode() = at_cruise ? vmode::kCruise : level;
        break;
      case vmode::kClimbCapture:
      case vmode::kClimbLevel:
        if (target_changed)
          mode() = vmode::kClimb;
        else if (mode() == vmode::kClimbLevel && at_cruise)
          mode() = vmode::kCruise;
        break;
      case vmode::kDescentCapture:
      case vmode::kDescentLevel:
        if (target_changed)
          mode() = vmode::kDescent;
        else if (mode() == vmode::kDescentLevel && at_cruise)
          mode() = vmode::kCruise;
        break;
      case vmode::kCruiseCaptureBelow:
      case vmode::kCruiseCaptureAbove:
      case vmode::kPathIntercept: break;
      default: mode() = vmode::kNone; break;
    }
  }

  // The altitude knob pushed in the cruise with the FCU altitude above the cruise level: a step
  // climb to it, as the FMC's own step to a new cruise level is flown. The FMC's cruise level
  // follows the step altitude when it reads the block (or the FMC refuses it in words and clears
  // the trigger).
  void fcu_step_rule() {
    if (!m_.autoflight.fcu_altitude_pushed) return;
    FM_Performance& p = *b_.perf;
    // Beyond the level band: a step within it would count as levelled at once.
    if (mode() != vmode::kCruise || p.step_trigger != 0 || !(p.mcp_altitude > p.crz_altitude + kLevelBand)) return;
    p.step_trigger = 1;
    p.step_altitude = truncate_to_int32(p.mcp_altitude);
    wb_.performance_dirty = wb_.change_dirty = true;
    raise_pending(wb_.pending_perf_change, fmlink::kChangedByGauge);
  }

  // A step ends wherever the aircraft levels at the new cruise level, whichever rule levelled it
  // (the capture, or the target-change rule inside its band after a slow climb): the trigger is
  // cleared, so that no later FCU altitude is taken as a step's.
  void step_levelled_rule() {
    FM_Performance& p = *b_.perf;
    if (p.step_trigger != 1 || mode() != vmode::kCruise) return;
    if (std::fabs(h() - p.step_altitude) > kLevelBand) return;
    st_.cruise_setup_done = 0;  // the cruise's hold and speeds written again at the new level
    end_step();
  }

  // The FCU altitude set behind the aircraft's way: VNAV gives up (the FCU's far-side rule then
  // turns the aircraft back toward the FCU altitude). Judged on the mode after the target-change
  // rule and on the mode flown when the tick began: the target-change rule turns a climb whose
  // FCU altitude was set below the aircraft into a descent toward it, which would otherwise hide
  // the conflict. Beyond the level band: an aircraft a few feet past its level in the climb toward
  // it is no conflict; nor is a step, whose FCU altitude moved with it, turning a descent into its
  // climb (or the reverse).
  bool fcu_conflict_rule(std::int32_t flown) {
    FM_Performance& p = *b_.perf;
    const double fcu = p.mcp_altitude;
    auto conflict = [&](std::int32_t mode) {
      return (mode == vmode::kClimb && fcu < h() - kLevelBand) || (mode == vmode::kDescent && fcu > h() + kLevelBand);
    };
    if (!conflict(mode()) && !(conflict(flown) && p.step_trigger != 1)) return false;
    fmc_link_vnav_given_up(m_);
    end_step();
    p.alt_hold = 1;
    p.alt_var = truncate_to_int32(h());
    p.vvi_var = 0;
    speed_words(h(), truncate_to_int32(v_.ias), v_.mach, false);
    if (h() >= kMachAltitude) p.spd_var = 0;
    raise_pending(wb_.pending_panel_change, fmlink::kChangedByGauge);
    wb_.change_dirty = wb_.panel_dirty = wb_.performance_dirty = true;
    return true;
  }

  // A step ends, whichever way: its trigger is cleared so that nothing later takes the FCU
  // altitude or the step level for the step's.
  void end_step() {
    FM_Performance& p = *b_.perf;
    if (p.step_trigger == 0) return;
    p.step_trigger = 0;
    mark_and_raise();
  }

  void transition() {
    const double target = st_.vnav_target_alt;
    const double margin = capture_margin(target);
    const double cruise_altitude = b_.perf->crz_altitude;
    bool captured = false;
    switch (mode()) {
      case vmode::kClimb:
        if (h() > target - margin) {
          captured = true;
          if (target == cruise_altitude) {
            mode() = vmode::kCruiseCaptureBelow;
            cruise_capture();
          } else {
            mode() = vmode::kClimbCapture;
            climb_capture();
          }
        } else {
          climb();
        }
        break;
      case vmode::kCruise:
        cruise();
        cruise_monitor();
        break;
      // The captures' speeds kept to the limit while below its altitude, and their own speed
      // taken up once through it.
      case vmode::kCruiseCaptureBelow:
      case vmode::kCruiseCaptureAbove:
        speed_words(target, b_.perf->crzspd, b_.perf->crzmach);
        mark_and_raise();
        break;
      case vmode::kClimbCapture:
        speed_words(target, fmgs_capture_climb_speed(m_), b_.perf->clbmach);
        mark_and_raise();
        break;
      // A capture below the speed limit's altitude that carries the speed over the limit while
      // still well above its target gives way to the descent, whose speed protection slows it.
      case vmode::kDescentCapture:
        if (over_the_limit_below_it(target)) {
          mode() = vmode::kDescent;
          descent();
        }
        break;
      case vmode::kPathIntercept:
        if (!(h() < target - margin)) {
          path_intercept();
          break;
        }
        b_.change->descent_capture = fmlink::kDescentCaptured;
        wb_.change_dirty = true;
        [[fallthrough]];
      case vmode::kDescent:
        if (h() < target - margin && !slowing_for_the_limit(target) && !over_the_limit_below_it(target)) {
          captured = true;
          if (target == cruise_altitude) {
            mode() = vmode::kCruiseCaptureAbove;
            cruise_capture();
          } else {
            mode() = vmode::kDescentCapture;
            descent_capture();
          }
        } else {
          descent();
        }
        break;
      default: break;
    }
    // Once descending, the FMC's top-of-descent mark is taken off the plan.
    float* td = &b_.plan->vpt[2];
    if (!captured &&
        in(mode(), {vmode::kDescent, vmode::kDescentCapture, vmode::kDescentLevel, vmode::kCruiseCaptureAbove}) &&
        td[0] != fmlink::kNoTopOfClimbLat && td[1] != 0) {
      td[0] = fmlink::kNoTopOfClimbLat;
      td[1] = 0;
      wb_.flight_plan_dirty = true;
    }
  }

  // Whether the capture of `target`, below the speed limit's altitude, waits: the aircraft is
  // still above that altitude and faster than the limit. Begun there, the capture would carry
  // the descent speed through the limit's altitude; the descent goes on instead, onto the path's
  // level stretch above it, until the aircraft has slowed (or is through the altitude).
  bool slowing_for_the_limit(double target) const {
    const SpeedLimit limit = speed_limit(b_.change->spd_alt_rest);
    return limit.speed > 0 && target < limit.altitude && h() >= limit.altitude &&
           v_.ias > static_cast<float>(limit.speed) + kLimitSlack;
  }

  // Whether the capture of `target`, below the speed limit's altitude, waits while the aircraft
  // is over the limit and well above the target: the capture's vertical speed, at idle, would
  // carry the speed further over the limit; the descent's speed protection slows it first, and
  // its shallower descent begins the capture later.
  bool over_the_limit_below_it(double target) const {
    const SpeedLimit limit = speed_limit(b_.change->spd_alt_rest);
    return limit.speed > 0 && h() < limit.altitude && h() - target > kLimitCaptureWaitAbove &&
           v_.ias > static_cast<float>(limit.speed) + kLimitOver;
  }

  // Whether the descent is held about the speed limit's altitude while the aircraft is still
  // faster than the limit.
  bool held_above_the_limit() const {
    const SpeedLimit limit = speed_limit(b_.change->spd_alt_rest);
    return limit.speed > 0 && v_.ias > static_cast<float>(limit.speed) + kLimitSlack &&
           h() >= limit.altitude - kLimitFloorBelow && h() <= limit.altitude + kLimitFloorAbove;
  }

  void captured_at(std::int32_t vertical_mode) {
    autopilot(vertical_mode, st_.vnav_target_alt, rounded_vs());
    b_.change->vnav_state = 0;
  }

  void cruise_capture() {
    FM_Performance& p = *b_.perf;
    captured_at(kApVnavCapture);
    speed_words(st_.vnav_target_alt, p.crzspd, p.crzmach);
    if (p.step_trigger == 1) p.step_trigger = 0;
    mark_and_raise();
  }

  // An intermediate altitude: the FMC's own target is captured in VNAV; any other (the FCU's)
  // ends VNAV and is captured as the FCU's.
  bool intermediate_capture(std::int32_t capture_mode) {
    const bool fmc_target = st_.vnav_target_alt == b_.perf->tgt_altitude;
    if (fmc_target) {
      mode() = capture_mode;
      captured_at(kApVnavCapture);
    } else {
      mode() = vmode::kNone;
      fmc_link_vnav_given_up(m_);
      captured_at(kApCapture);
    }
    return !fmc_target;
  }

  void climb_capture() {
    const bool panel = intermediate_capture(vmode::kClimbCapture);
    speed_words(st_.vnav_target_alt, fmgs_capture_climb_speed(m_), b_.perf->clbmach);
    const bool toga = b_.panel->toga != 0;
    if (toga) b_.panel->toga = 0;
    mark_and_raise(panel || toga);
  }

  void descent_capture() {
    const bool panel = intermediate_capture(vmode::kDescentCapture);
    std::int32_t speed = truncate_to_int32(b_.plan->wpt[b_.change->current_point].speed);
    std::int32_t& memory = st_.descent_speed_memory;
    if (speed > 0) {
      if (memory == 0 || speed < memory) memory = speed;
    } else {
      speed = fmgs_descent_speed_target(m_);  // the point carries none (the destination)
    }
    speed_words(st_.vnav_target_alt, speed, b_.perf->desmach);
    mark_and_raise(panel);
  }

  void climb() {
    FM_Performance& p = *b_.perf;
    b_.ap->vertical_mode = kApSpeedSteps;
    clear_holds();
    mark_and_raise();
    std::int32_t speed = 0;
    float mach = 0;
    if (p.step_trigger == 0) {
      speed = fmgs_climb_speed_target(m_), mach = p.clbmach;
    } else if (p.step_trigger == 1) {
      speed = p.crzspd, mach = p.crzmach;
    }
    if (above_guided_height()) {
      if (const auto sel = selected_speed())
        pitch_on_selected(*sel);  // a selected speed is held: the climb takes what is left
      else
        fmgs_climb_pitch_on_speed(m_, static_cast<float>(h()), speed, mach);
      fmgs_climb_trim_step(m_, 1);
    } else {
      fmgs_take_pitch_references(m_);
    }
  }

  // Whether the path descent gives way to the speed: the aircraft faster than the managed target
  // by kProtectionFrom and still gaining speed (or near VMO or MMO), until it is back below the
  // target. The path cannot be held at idle without the speed running away; the pitch holds the
  // speed instead and the path is taken again from above it. An aircraft slowing toward a lower
  // target (on the path's level stretch, before a slower point) is flying the path's own plan.
  bool path_gives_way_to_speed(std::int32_t target, float target_mach) {
    std::int32_t& on = st_.speed_protection;
    const bool gaining = v_.ias > st_.protection_last_ias;
    st_.protection_last_ias = v_.ias;
    const float over = v_.ias - static_cast<float>(target);
    const bool mach_flown = h() >= kMachAltitude && target_mach > 0;
    const float mach_over = mach_flown ? v_.mach - target_mach : -1.0f;
    const bool near_limits = v_.ias > kVmo - kLimitMargin || v_.mach > kMmo - kMachLimitMargin;
    const SpeedLimit limit = speed_limit(b_.change->spd_alt_rest);
    const bool at_the_limit = limit.speed > 0 && target <= limit.speed && h() < limit.altitude + kLimitFloorAbove;
    const float from = at_the_limit ? kLimitProtectionFrom : kProtectionFrom;
    if (((over > from || mach_over > kMachProtectionFrom) && gaining) || near_limits) on = 1;
    else if (over < -kProtectionEnd && (!mach_flown || mach_over < 0)) on = 0;
    return on != 0;
  }

  // Distance in NM from the aircraft to the active point and along the legs from it to the
  // descent's constraint point.
  double distance_to_constraint() const {
    const FM_Flight_Plan& plan = *b_.plan;
    const std::int32_t active = b_.change->current_point;
    const std::int32_t end = descent_end_point(plan, *b_.perf);
    double d = fmgs_great_circle_distance(v_.lat, v_.lon, plan.wpt[active].lat, plan.wpt[active].lon);
    for (std::int32_t i = active + 1; i <= end; ++i) d += leg_to(plan, i);
    return d;
  }

  void descent() {
    FM_Performance& p = *b_.perf;
    if (!above_guided_height()) {
      fmgs_take_pitch_references(m_);
      return;
    }
    const GuidedPath guided = descent_path_of(p, *b_.change, b_.plan);
    const auto path_at = [&](double distance) { return guided.altitude(distance); };
    double d = 0, path = 0;
    if (p.step_trigger != 1) {
      st_.tod_enabled = 0;
      d = distance_to_constraint();
      path = std::min<double>(path_at(d), p.crz_altitude);
      if (p.destype == 0)
        b_.change->gld_altitude = truncate_to_int32(h() - path);
      else if (p.destype == 1)
        b_.change->gld_altitude = 0;
      wb_.change_dirty = true;
    }
    const auto sel = selected_speed();
    const std::int32_t managed_target = fmgs_descent_speed_target(m_);
    // Near the speed limit's altitude and still faster than the limit, the path descent's floor
    // holds the aircraft above it while it slows: the speed steps would pitch it through.
    const bool protect = p.step_trigger != 1 && p.destype == 0 && !sel &&
                         path_gives_way_to_speed(std::max(managed_target, fmgs_path_planned_speed(m_)), p.desmach) && !held_above_the_limit();
    if (p.step_trigger == 1 || p.destype == 1 || sel || protect) {
      // A speed descent: pitch on speed, thrust at idle. A selected speed is held so, and a path
      // descent too fast for its speed gives way to it, its pitch steps taken from the pitch
      // flown (the path's own target may lie a degree below it).
      if (b_.ap->vertical_mode != kApSpeedSteps) fmgs_take_pitch_references(m_);
      b_.ap->vertical_mode = kApSpeedSteps;
      mode() = vmode::kDescent;
      clear_holds();
      mark_and_raise();
      std::int32_t speed = 0;
      float mach = 0;
      if (p.step_trigger == 1) {
        speed = p.crzspd, mach = p.crzmach;
      } else {
        speed = managed_target, mach = p.desmach;
      }
      if (sel) {
        pitch_on_selected(*sel);
      } else {
        // Never faster than the Mach of the speed where that is the lower.
        if (speed > 0 && h() >= kMachAltitude) mach = std::min(mach, fmgs_cas_to_mach(static_cast<float>(h()), speed));
        fmgs_descent_pitch_on_speed(m_, static_cast<float>(h()), speed, mach);
      }
      fmgs_descent_trim_step(m_, 1);
      return;
    }
    if (p.destype != 0) return;
    // A path descent: the path's own rate where the aircraft is (none on its level stretch,
    // where the aircraft slows to the speed limit at idle), and the height off it spread over a
    // minute; with no distance or ground speed left, the steepest way toward the target. The
    // path carries the slowing the descent plans, so no rule here waits for the speed.
    mode() = vmode::kDescent;
    speed_words(h(), managed_target, p.desmach);
    const double to_go = d - guided.allowance;
    double vs = h() > p.tgt_altitude ? kMaxPathDescent : 0.0;
    if (to_go > 0 && v_.ground_speed > 0) {
      // The path's slope (ft per NM) a few seconds ahead at the ground speed, so that the
      // aircraft's pitch has turned by the time the path bends (onto its level stretch).
      const double ahead = d - v_.ground_speed * kPathLeadSeconds / 3600.0;
      const double slope = (path_at(ahead) - path_at(ahead - kSlopeStep)) / kSlopeStep;
      vs = -slope * v_.ground_speed / 60.0 - (h() - path) / kRegainMinutes;
    }
    vs = std::clamp(vs, kMaxPathDescent, 0.0);
    // Not through the speed limit's altitude while faster than the limit: the path's level
    // stretch above it is where the aircraft slows, and one that comes to it faster than the
    // stretch allows for holds it level there until slowed (the path is regained below).
    if (held_above_the_limit())
      vs = std::max(vs, std::min(0.0, -(h() - speed_limit(b_.change->spd_alt_rest).altitude) / kRegainMinutes));
    // Not below the altitude of the point sequenced last until it is passed: the next target's
    // path may lie below it there. Down toward it no faster than reaches it at the point (or
    // within a minute, if sooner), so that a point whose path ends at it is still met there; an
    // "at" is flown to at that rate even where the next path lies above it.
    if (const auto floor = altitude_of_point_not_yet_passed()) {
      double minutes = kRegainMinutes;
      if (v_.ground_speed > 0 && floor->distance > 0) minutes = std::min(minutes, floor->distance / v_.ground_speed * 60.0);
      const double toward = std::clamp(-(h() - floor->altitude) / minutes, kMaxPathDescent, 0.0);
      vs = floor->at ? toward : std::max(vs, toward);
    }
    autopilot(kApFlyVs, st_.vnav_target_alt, truncate_to_int32(vs));
    b_.change->vnav_state = 1;
    mark_and_raise();
  }

  // The lowest altitude the constraint of the point sequenced last allows while it is not yet
  // passed (an "at", an "at or above" or a window's bottom), and the NM to the point; none
  // without one.
  struct Floor {
    double altitude = 0;
    double distance = 0;
    bool at = false;  // an "at": the altitude to pass the point at
  };
  std::optional<Floor> altitude_of_point_not_yet_passed() const {
    const std::int32_t point = point_not_yet_passed(b_, v_);
    if (point < 0) return std::nullopt;
    const fmlink::PlanWaypoint& w = b_.plan->wpt[point];
    const double distance = fmgs_great_circle_distance(v_.lat, v_.lon, w.lat, w.lon);
    switch (w.restriction) {
      case fmlink::kAtOrAbove: return Floor{static_cast<double>(w.alt_1), distance, false};
      case fmlink::kAt: return Floor{static_cast<double>(w.alt_1), distance, true};
      case fmlink::kBetween: return Floor{static_cast<double>(w.alt_2), distance, false};
      default: return std::nullopt;
    }
  }

  void path_intercept() {
    FM_Performance& p = *b_.perf;
    st_.tod_enabled = 0;
    const double deviation = h() - fmgs_descent_path_altitude(m_, distance_to_constraint());
    b_.change->gld_altitude = truncate_to_int32(deviation);
    wb_.change_dirty = true;
    if (std::fabs(deviation) > kPathBand) {
      mode() = vmode::kPathIntercept;
      autopilot(kApFlyVs, st_.vnav_target_alt, kInterceptVs);
      speed_words(h(), fmgs_descent_speed_target(m_), p.desmach);
      b_.change->vnav_state = 0;
      mark_and_raise();
    } else {
      mode() = vmode::kDescent;
      b_.change->descent_capture = fmlink::kDescentCaptured;
    }
  }

  void cruise() {
    FM_Performance& p = *b_.perf;
    const double target = st_.vnav_target_alt;
    if (p.step_trigger == 1 && std::fabs(h() - target) >= kStepStart) {
      mode() = target > h() ? vmode::kClimb : vmode::kDescent;
      return;
    }
    if (b_.change->descent_capture == fmlink::kDescentNowRequested) {
      mode() = vmode::kPathIntercept;
      return;
    }
    if (st_.cruise_setup_done == 0) {
      autopilot(kApVnavHold, p.crz_altitude, 0);
      b_.change->vnav_state = 0;
      mark_and_raise();
      if (b_.change->hold_status != 0) {
        p.spd_hold = 1;
        p.spd_var = b_.plan->cur_hold == fmlink::kNoHold ? p.spd_var : b_.plan->hold_pt[b_.plan->cur_hold].speed;
      } else if (slowing_for_the_descent()) {
        speed_words(h(), std::min(p.crzspd, p.desspd), p.desmach > 0 ? std::min(p.crzmach, p.desmach) : p.crzmach);
      } else {
        speed_words(h(), p.crzspd, p.crzmach);
      }
      st_.cruise_setup_done = 1;
    } else if (b_.change->hold_status == 0 && (p.crzspd != 0 || p.crzmach != 0)) {
      st_.cruise_setup_done = 0;  // the cruise targets are written again next tick
    }
  }

  // Whether the cruise, faster than the descent's speed, slows to it before the top of descent:
  // from as far before it as the slowing takes level (1 NM a 10 kt), so that the descent leaves
  // the cruise at the T/D at its own speed instead of crawling down while it slows.
  bool slowing_for_the_descent() const {
    const FM_Performance& p = *b_.perf;
    const float td_lat = b_.plan->vpt[2], td_lon = b_.plan->vpt[3];
    if (td_lat == fmlink::kNoTopOfClimbLat || (td_lat == 0 && td_lon == 0) || p.desspd <= 0) return false;
    const auto cas_of = [&](std::int32_t speed, float mach) {
      double cas = speed > 0 ? speed : 1e9;
      if (h() >= kMachAltitude && mach > 0) cas = std::min<double>(cas, fmgs_mach_to_cas(static_cast<float>(h()), mach));
      return cas;
    };
    const double cruise = cas_of(p.crzspd, p.crzmach), descent = cas_of(p.desspd, p.desmach);
    if (cruise >= 1e9 || cruise <= descent) return false;
    const GreatCircle to_td = fmgs_great_circle(v_.lat, v_.lon, td_lat, td_lon);
    double rel = std::fabs(static_cast<double>(v_.true_heading) - to_td.course);
    if (rel >= 360.0) rel -= 360.0;
    const bool ahead = rel <= 90.0 || rel >= 270.0;
    return ahead && to_td.distance <= aero::deceleration_distance(cruise, descent) + kSlowingMargin;
  }

  void cruise_monitor() {
    if (!above_guided_height()) {
      fmgs_take_pitch_references(m_);
      return;
    }
    if (++st_.tod_counter >= kTodInterval && mode() == vmode::kCruise) {
      st_.tod_counter = 0;
      fmgs_vnav_top_of_descent(m_);
    }
    const float td_lat = b_.plan->vpt[2], td_lon = b_.plan->vpt[3];
    const GreatCircle to_td = fmgs_great_circle(v_.lat, v_.lon, td_lat, td_lon);
    if (to_td.distance <= kTodWarning && b_.panel->descent_warning == 0) {
      b_.panel->descent_warning = fmlink::kTodNoticeRaised;
      // Raised as a pending word, so that no other step's answer in this tick overwrites it.
      raise_pending(wb_.pending_panel_change, fmlink::kChangedByGauge);
      wb_.panel_dirty = wb_.change_dirty = true;
    }
    double rel = std::fabs(static_cast<double>(v_.true_heading) - to_td.course);
    if (rel >= 360.0) rel -= 360.0;
    // The descent begins as far before the top of descent as the aircraft flies while its pitch
    // turns onto the path (the lead the path's slope is taken at), so that it leaves the cruise
    // where the path does instead of falling behind it.
    const double lead = std::max(0.0, static_cast<double>(v_.ground_speed)) * kPathLeadSeconds / 3600.0;
    if (st_.tod_enabled != 0 && ((rel > 90.0 && rel < 270.0) || to_td.distance <= lead)) {
      st_.tod_passed = 1;
      if (b_.perf->mcp_altitude < b_.perf->crz_altitude) {
        mode() = vmode::kDescent;
        end_step();  // the descent ends any step the cruise had under way
      }
    }
  }

  void level_change() {
    FM_Performance& p = *b_.perf;
    const double fcu = p.mcp_altitude;
    const double margin = capture_margin(fcu);
    if (h() < fcu) {
      if (mode() == vmode::kLevelChangeCaptureBelow) return;
      if (h() <= fcu - margin) {
        level_change_flight(vmode::kLevelChangeClimb, true);
      } else {
        mode() = vmode::kLevelChangeCaptureBelow;
        level_change_capture();
      }
    } else if (h() > fcu) {
      if (mode() == vmode::kLevelChangeCaptureAbove) return;
      if (h() >= fcu - margin) {
        level_change_flight(vmode::kLevelChangeDescent, false);
      } else {
        mode() = vmode::kLevelChangeCaptureAbove;
        level_change_capture();
      }
    }
  }

  void level_change_flight(std::int32_t flight_mode, bool climbing) {
    const FM_Performance& p = *b_.perf;
    b_.ap->vertical_mode = kApLevelChange;
    mode() = flight_mode;
    if (!above_guided_height()) return;
    clear_holds();
    mark_and_raise();
    fmgs_level_change_pitch_on_speed(m_, p.spd_var, p.mach_var * 0.01f, b_.panel->lvl_change);
    if (climbing)
      fmgs_climb_trim_step(m_, 1);
    else
      fmgs_descent_trim_step(m_, 1);
  }

  void level_change_capture() {
    FM_Performance& p = *b_.perf;
    autopilot(kApCapture, p.mcp_altitude, rounded_vs());
    const bool mach = p.mcp_altitude >= kMachAltitude;
    p.spd_hold = mach ? 0 : 1;
    p.mach_hold = mach ? 1 : 0;
    mode() = vmode::kNone;
    b_.panel->lvl_change = 0;
    b_.change->vnav_state = 0;
    mark_and_raise(true);
  }

  void toga() {
    FM_Performance& p = *b_.perf;
    clear_holds();
    mark_and_raise();
    const std::int32_t speed = fmgs_climb_speed_target(m_);
    if (b_.panel->toga == 1) {
      mode() = vmode::kToga;
      float& pitch = m_.autoflight.pitch.pitch_target;
      if (!above_guided_height())
        pitch = v_.ias >= 80.0f ? 15.0f : -10.0f;
      else if (v_.vertical_speed < 500.0f)
        pitch = 15.0f;
      else
        fmgs_toga_pitch_on_speed(m_, static_cast<float>(h()), speed, p.clbmach);
      b_.change->FltDir_Vertical = pitch;
      wb_.change_dirty = true;
    } else if (b_.panel->toga == 2) {
      if (st_.goaround_started == 0) {
        fmgs_take_pitch_references(m_);
        st_.goaround_started = 1;
      }
      st_.vnav_target_alt = p.mcp_altitude;
      if (mode() == vmode::kClimbCapture) return;
      if (h() > p.mcp_altitude - std::fabs(v_.vertical_speed * 0.5)) {
        mode() = vmode::kClimbCapture;
        climb_capture();
      } else {
        mode() = vmode::kToga;
        climb();
      }
    }
  }

  Module& m_;
  const Blocks& b_;
  VnavState& st_;
  const SimFeedValues& v_;
  LinkWriteBack& wb_;
};

// Appends the mode to the trace file; a file that cannot be opened is skipped.
void trace_mode(Module& m, std::int32_t mode) {
  if (m.os.sys == nullptr) return;
  const auto path = platform::resolve_path(m.os.sys->current_folder(), kVnavTraceFile);
  char line[64];
  const int n = std::snprintf(line, sizeof line, "%s - %d\n", "Current VNAV Mode", mode);
  platform::append_file(path, std::string_view(line, static_cast<std::size_t>(n)));
}

}  // namespace

double fmgs_capture_margin(double altitude, double vertical_speed) {
  if (altitude <= 10000) return vertical_speed;
  if (altitude <= 15000) return vertical_speed * 0.75;
  return vertical_speed * 0.5;
}

double fmgs_vnav_target_rule(double altitude, double tgt_altitude, double mcp_altitude, double crz_altitude) {
  double r = tgt_altitude;
  if (std::fabs(altitude - tgt_altitude) > kTargetNear)
    r = altitude < tgt_altitude ? std::min(mcp_altitude, tgt_altitude) : std::max(mcp_altitude, tgt_altitude);
  if (tgt_altitude == crz_altitude) r = std::min(mcp_altitude, crz_altitude);
  return std::min(r, crz_altitude);
}

double fmgs_vnav_step_rule(double altitude, double step_altitude, double mcp_altitude) {
  if (altitude < step_altitude) return std::min(step_altitude, mcp_altitude);
  if (altitude > step_altitude) return std::max(step_altitude, mcp_altitude);
  return step_altitude;
}

double fmgs_descent_path_altitude(Module& m, double distance) {
  const Blocks b = blocks_of(m);
  if (b.perf == nullptr || b.change == nullptr) return 0;
  return descent_path_of(*b.perf, *b.change, b.plan).altitude(distance);
}

void fmgs_vnav_top_of_descent(Module& m) {
  const Blocks b = blocks_of(m);
  if (!b.mapped() || !indexes_in_range(b)) return;
  const FM_Flight_Plan& plan = *b.plan;
  const std::int32_t active = b.change->current_point;
  if (active == 0) return;
  const SimFeedValues& v = m.fmc_link.feed.values;
  const double along = descent_path_of(*b.perf, *b.change, b.plan).distance(v.altitude);
  const std::int32_t end = descent_end_point(plan, *b.perf);

  // Back from the constraint point, leg by leg, to the leg the point lies on.
  float from_lat = plan.wpt[active].lat, from_lon = plan.wpt[active].lon, toward_lat = v.lat, toward_lon = v.lon;
  double back = along;
  double sum = 0;
  for (std::int32_t i = end; i > active; --i) {
    const auto& to = plan.wpt[i];
    const auto& from = plan.wpt[i - 1];
    const double leg = fmgs_great_circle_distance(from.lat, from.lon, to.lat, to.lon);
    if (sum + leg > along) {
      from_lat = to.lat, from_lon = to.lon, toward_lat = from.lat, toward_lon = from.lon;
      back = along - sum;
      break;
    }
    sum += leg;
    back = along - sum;
  }
  const float course = fmgs_great_circle(from_lat, from_lon, toward_lat, toward_lon).course;
  const double lat = fmgs_dest_latitude(from_lat, course, static_cast<float>(back));
  const double lon = fmgs_dest_longitude(from_lat, from_lon, course, static_cast<float>(lat), static_cast<float>(back));
  b.plan->vpt[2] = static_cast<float>(lat);
  b.plan->vpt[3] = static_cast<float>(lon);
  auto& wb = m.fmc_link.write_back;
  wb.flight_plan_dirty = wb.change_dirty = true;
  raise_pending(wb.pending_fltplan_change, fmlink::kChangedByGauge);
}

void fmgs_vnav_route_cleared(Module& m) {
  m.autoflight.vnav.tod_enabled = 1;
  m.autoflight.vnav.descent_speed_memory = 0;
}

int fmgs_vnav_mode_step(Module& m) {
  VnavState& st = m.autoflight.vnav;
  const Blocks b = blocks_of(m);
  if (!b.mapped() || !indexes_in_range(b)) return st.vnav_mode_value;
  VnavTick tick(m, b);
  const bool engaged = b.panel->vnav == fmlink::kModeEngaged;
  const bool carried_on = engaged ? tick.engaged() : (tick.not_engaged(), true);
  m.autoflight.fcu_altitude_pushed = false;  // a push is looked at by the tick after it only
  if (!carried_on) return st.vnav_mode_value;
  if (st.vnav_mode_value != st.traced_mode) {
    trace_mode(m, st.vnav_mode_value);
    st.traced_mode = st.vnav_mode_value;
  }
  return st.vnav_mode_value;
}

void fmgs_vnav_phase_step(Module& m) {
  const Blocks b = blocks_of(m);
  if (b.perf == nullptr || b.change == nullptr) return;
  const FM_Performance& p = *b.perf;
  const SimFeedValues& v = m.fmc_link.feed.values;
  const std::int32_t mode = m.autoflight.vnav.vnav_mode_value;
  std::int32_t phase = kPhaseNone;
  if (in(mode, {vmode::kClimb, vmode::kClimbCapture, vmode::kCruiseCaptureBelow, vmode::kLevelChangeClimb,
                vmode::kLevelChangeCaptureBelow})) {
    if (v.height_agl >= p.tr_alt)
      phase = v.altitude >= kHighClimb ? kPhaseHighClimb : (p.clbtype == 0 ? kPhaseClimb : kPhaseReducedClimb);
    else
      phase = p.sel == fmlink::kNoAssumedTemperature && p.eng_rating == 24 ? kPhaseTakeoff : kPhaseDeratedTakeoff;
  } else if (in(mode, {vmode::kCruise, vmode::kClimbLevel, vmode::kDescentLevel})) {
    phase = kPhaseCruise;
  } else if (mode == vmode::kToga) {
    phase = kPhaseToga;
  }
  b.perf->vnav_mode = phase;
  auto& wb = m.fmc_link.write_back;
  wb.performance_dirty = wb.change_dirty = true;
  raise_below_two(wb.pending_perf_change, b.change->perf_change);
}

void fmgs_vnav_status_step(Module& m) {
  const Blocks b = blocks_of(m);
  if (b.panel == nullptr || b.change == nullptr) return;
  const std::int32_t mode = m.autoflight.vnav.vnav_mode_value;
  const std::int32_t vnav = b.panel->vnav;
  auto status = [&](std::int32_t& word, std::initializer_list<std::int32_t> modes) {
    const bool in_phase = in(mode, modes);
    std::int32_t now = word;
    if (vnav == fmlink::kModeEngaged && in_phase)
      now = 1;
    else if (vnav == fmlink::kModeAvailable || !in_phase)
      now = 0;
    if (now != word) {
      word = now;
      m.fmc_link.write_back.change_dirty = true;
    }
  };
  status(b.change->climb_status, {vmode::kClimb, vmode::kClimbCapture, vmode::kCruiseCaptureBelow});
  status(b.change->cruise_status, {vmode::kCruise});
  status(b.change->descent_status,
         {vmode::kDescent, vmode::kDescentCapture, vmode::kCruiseCaptureAbove, vmode::kPathIntercept});
}

}  // namespace pellwick
