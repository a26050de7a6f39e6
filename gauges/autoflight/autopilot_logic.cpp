#include "gauges/autoflight/autopilot_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gauges/autoflight/guidance.h"
#include "gauges/frame/acdata.h"
#include "gauges/frame/conversions.h"
#include "gauges/autoflight/fmc_link_sync.h"
#include "gauges/frame/fmc_link_blocks.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

using fmlink::FM_Autopilot;
using fmlink::FM_Change;
using fmlink::FM_Flight_Plan;
using fmlink::FM_Panel;
using fmlink::FM_Performance;
using runtime::truncate_to_int32;

// The simulator variables the logic reads.
namespace var {
constexpr std::int32_t glide_slope_deviation = 0x29;
constexpr std::int32_t glide_slope_flag = 0x2C;  // non-zero while a glide slope is received
constexpr std::int32_t nav1_signal = 0x31;
constexpr std::int32_t nav1_flags = 0x2E;  // bit 7: a localizer
constexpr std::int32_t on_ground = 0x3C;
constexpr std::int32_t indicated_airspeed = 0x3D;
constexpr std::int32_t mach = 0x40;            // Mach x 20480
constexpr std::int32_t vertical_speed = 0x41;  // 1/256 m/s
constexpr std::int32_t altitude_ft = 0x4A;
constexpr std::int32_t heading = 0x51;
constexpr std::int32_t autopilot_master = 0x67;
constexpr std::int32_t heading_hold = 0x6A;
constexpr std::int32_t approach_hold = 0x70;
constexpr std::int32_t airspeed_hold = 0x73;
constexpr std::int32_t mach_hold = 0x75;
constexpr std::int32_t autothrottle_arm = 0x7B;
constexpr std::int32_t flare_end = 0x7C;  // also the autothrottle's TO/GA mode
constexpr std::int32_t spoilers_armed = 0x144;
constexpr std::int32_t elevator_trim = 0x30F;
constexpr std::int32_t nav2_glide_slope_flag = 0x350;
}  // namespace var

// The key events it sends.
namespace event {
constexpr std::int32_t heading_reference = 0x101FA;
constexpr std::int32_t heading_hold_on = 0x1010F;
constexpr std::int32_t localizer_hold = 0x10113;
constexpr std::int32_t altitude_reference = 0x1024C;
constexpr std::int32_t approach_hold = 0x10110;
constexpr std::int32_t glide_slope_hold = 0x1010E;
constexpr std::int32_t vertical_speed_reference = 0x101F4;
constexpr std::int32_t autothrottle_arm_toggle = 0x10144;
constexpr std::int32_t toga_toggle = 0x10145;
constexpr std::int32_t airspeed_reference = 0x101F5;
constexpr std::int32_t mach_reference = 0x101F6;
constexpr std::int32_t airspeed_hold_on = 0x1022D, airspeed_hold_off = 0x1022E;
constexpr std::int32_t mach_hold_on = 0x10230, mach_hold_off = 0x10231;
constexpr std::int32_t elevator_trim = 0x100AA;
constexpr std::int32_t flare = 0x10044;
constexpr std::int32_t autothrottle_id = 0x7B;  // the id itself, not the arm toggle
constexpr std::int32_t approach_hold_off = 0x10116;
constexpr std::int32_t spoilers_disarm = 0x10210;
constexpr std::int32_t autopilot_off = 0x100FF;
}  // namespace event

using namespace fcu;

// The vertical modes of the autopilot block this logic hands to the vertical guidance.
constexpr std::int32_t kBlockModeNone = 0;
constexpr std::int32_t kBlockModeHold = 1;     // hold the captured altitude
constexpr std::int32_t kBlockModeFlyVs = 3;    // fly the target vertical speed, then capture

constexpr double kFpmPerVsUnit = 0.7689468503937007;  // variable 0x41 to ft/min
constexpr double kMachScale = 20480.0;                // variable 0x40's scale, and the Mach reference's
constexpr double kTrimUnits = 46945.5587;             // variable 0x30F to the trim event's value
constexpr double kMachAltitude = 26000.0;             // at and above it the managed speed is a Mach number
constexpr std::int32_t kClimbDescentRate = 1800;      // ft/min, the managed altitude change
constexpr std::int32_t kFlareHeight = 20;             // ft
constexpr std::int32_t kFlareResetHeight = 100;       // ft
constexpr double kFlareSinkRate = -150.0;             // ft/min
constexpr std::int32_t kFlareTrimFloor = 5000, kFlareTrimAdd = 2500;
constexpr double kGlideSlopeEngage = 20.0;            // deviation magnitude below which G/S engages
constexpr std::int32_t kLocalizerFlag = 0x80;
constexpr double kLevelOffNear = 20.0, kLevelOffFar = 50.0;  // ft from the selected altitude
// An FCU altitude more than this beyond the aircraft, against a climb or descent of more than
// kFarSideFpm, lies on the far side of it; the aircraft is turned back toward it at kTowardFpm.
constexpr double kFarSideBand = 250.0, kFarSideFpm = 300.0;
constexpr std::int32_t kTowardFpm = 1000;
// The aircraft's limits: no selected speed or Mach is flown beyond them.
constexpr std::int32_t kVmo = 350;
constexpr double kMmo = 0.82;
constexpr int kHoldSlots = 5;

bool flag(Module& m, std::int32_t id) { return m.panel.variable(id) != 0.0; }
void send(Module& m, std::int32_t id, std::int32_t value = 0) { m.panel.send_key_event(id, value); }
std::int32_t whole(Module& m, std::int32_t id) { return truncate_to_int32(m.panel.variable(id)); }
std::int32_t mach_word(double mach) { return truncate_to_int32(mach * kMachScale); }
// The current vertical speed, ft/min.
double vertical_speed(Module& m) { return m.panel.variable(var::vertical_speed) * kFpmPerVsUnit; }
// True when FM_Panel says the managed mode behind `word` is not available. An unmapped block
// says nothing: the managed mode is then neither taken away nor followed.
bool not_available(const FM_Panel* panel, std::int32_t FM_Panel::*word) {
  return panel != nullptr && panel->*word == fmlink::kModeNotAvailable;
}

// What step 1 read of the simulator, used by the later steps.
struct TickReads {
  bool autothrottle_armed = false;
  bool on_ground = false;
};

// Step 1: the simulator's master and autothrottle as last seen; a switch-off raises its sound.
TickReads master_and_autothrottle_watch(Module& m) {
  StateStore& s = m.state;
  const bool master = flag(m, var::autopilot_master);
  const bool armed = flag(m, var::autothrottle_arm);
  if (s.aplt_Master && !master) ++m.sound_requests.apdisco;
  if (s.old_AThr && !armed) ++m.sound_requests.atdisco;
  s.old_AThr = armed;
  s.aplt_Master = master;
  return {.autothrottle_armed = armed};
}

// A localizer received on NAV1: its signal, and the receiver's localizer flag.
bool localizer_received(Module& m) {
  return flag(m, var::nav1_signal) && (whole(m, var::nav1_flags) & kLocalizerFlag) != 0;
}

// The heading hold on the FCU heading, every tick in HDG.
void heading_rule(Module& m) {
  StateStore& s = m.state;
  if (s.aplt_HdgBug == s.aplt_HdgSel) return;
  if (!(s.aplt_AP1 == 0 && s.aplt_AP2 == 0) && !flag(m, var::heading_hold)) send(m, event::heading_hold_on);
  s.aplt_HdgSel = s.aplt_HdgBug;
  send(m, event::heading_reference, s.aplt_HdgSel);
}

// APPR left in the air: the simulator's approach hold ends, and the glide slope with it; the
// vertical mode levels the aircraft where it is, as the pushed V/S knob does (this tick's
// vertical step carries it out).
void leave_approach(Module& m) {
  StateStore& s = m.state;
  if (flag(m, var::approach_hold)) send(m, event::approach_hold_off);
  if (s.aplt_VMode == kGlideSlope) s.aplt_VMode = kLevelOff;
}

// Step 3: a lateral mode the pilot changed since the last tick.
void lateral_mode_change(Module& m) {
  StateStore& s = m.state;
  auto& af = m.autoflight;
  if (s.aplt_HMode == s.aplt_OldHMode) return;
  switch (s.aplt_HMode) {
    case kHeading:
      // Out of a mode that steered by another reference, the heading flown is kept: no turn.
      if (s.aplt_OldHMode == kNav || s.aplt_OldHMode == kRunway || s.aplt_OldHMode == kLocalizer ||
          s.aplt_OldHMode == kApproach)
        s.aplt_HdgBug = whole(m, var::heading);
      if (s.aplt_OldHMode == kApproach) leave_approach(m);
      send(m, event::heading_reference, s.aplt_HdgBug);
      send(m, event::heading_hold_on);
      af.fcu_lnav_engaged = false;
      fmc_link_sync(m);
      break;
    case kRunway:
      s.aplt_OnGround = true;
      af.fcu_lnav_engaged = false;
      fmc_link_sync(m);
      break;
    case kLocalizer:
      af.fcu_lnav_engaged = false;
      fmc_link_sync(m);
      send(m, event::localizer_hold);
      break;
    case kNav:
      if (const FM_Performance* perf = m.fmc_blocks.mapped<FM_Performance>())
        send(m, event::heading_reference, truncate_to_int32(perf->hdg_var));
      send(m, event::heading_hold_on);
      af.fcu_lnav_engaged = true;
      fmc_link_sync(m);
      break;
    case kApproach:
      af.fcu_lnav_engaged = false;
      fmc_link_clear_autopilot(m);
      fmc_link_sync(m);
      s.aplt_AltSel = whole(m, var::altitude_ft);
      send(m, event::altitude_reference, s.aplt_AltSel);
      send(m, event::approach_hold);
      send(m, event::glide_slope_hold);
      s.aplt_VMode = kGlideSlope;
      break;
    default:
      break;
  }
  s.aplt_OldHMode = s.aplt_HMode;
}

// Step 4: the lateral mode's rule of every tick.
void lateral_mode(Module& m) {
  StateStore& s = m.state;
  switch (s.aplt_HMode) {
    case kNav: {
      if (not_available(m.fmc_blocks.mapped<FM_Panel>(), &FM_Panel::lnav)) {
        s.aplt_HMode = kHeading;
        heading_rule(m);
        break;
      }
      const FM_Performance* perf = m.fmc_blocks.mapped<FM_Performance>();
      if (perf == nullptr) break;
      const std::int32_t heading = truncate_to_int32(perf->hdg_var);
      if (s.aplt_HdgSel != heading) {
        s.aplt_HdgSel = heading;
        send(m, event::heading_reference, heading);
      }
      break;
    }
    case kRunway:
      // Lift-off: the heading hold takes the heading flown; the mode stays RWY.
      if (s.aplt_OnGround && !flag(m, var::on_ground)) {
        s.aplt_OnGround = false;
        s.aplt_HdgSel = s.aplt_HdgBug = whole(m, var::heading);
        send(m, event::heading_reference, s.aplt_HdgSel);
        send(m, event::heading_hold_on);
      }
      break;
    case kHeading:
      heading_rule(m);
      break;
    case kLocalizer:
      if (!flag(m, var::nav1_signal) && !flag(m, var::nav2_glide_slope_flag)) s.aplt_HMode = kHeading;
      break;
    case kApproach:
      // Armed until a localizer is received: the heading hold flies the FCU heading meanwhile.
      if (!localizer_received(m)) heading_rule(m);
      break;
    default:
      break;
  }
}

// The V/S mode's rule of every tick: the FCU altitude and vertical speed handed to the vertical
// guidance, which flies them while the simulator's autopilot master is on.
void vertical_speed_rule(Module& m) {
  StateStore& s = m.state;
  FM_Autopilot* ap = m.fmc_blocks.mapped<FM_Autopilot>();
  if (s.aplt_VS != s.aplt_VSSel) {
    s.aplt_VSSel = s.aplt_VS;
    if (ap != nullptr) ap->target_vs = s.aplt_VSSel, ap->vertical_mode = kBlockModeFlyVs;
  }
  if (s.aplt_Alt != s.aplt_AltSel) {
    s.aplt_AltSel = s.aplt_Alt;
    if (ap != nullptr) ap->target_altitude = s.aplt_AltSel, ap->vertical_mode = kBlockModeFlyVs;
  }
  if (ap != nullptr) {
    if (s.aplt_Master && ap->vertical_mode == kBlockModeNone)
      ap->vertical_mode = kBlockModeFlyVs;
    else if (!s.aplt_Master && ap->vertical_mode != kBlockModeNone)
      ap->vertical_mode = kBlockModeNone;
  }
  fmc_link_sync(m);
  // Near the selected altitude the guidance is handed vertical speed 0 at the next tick.
  const double away = std::fabs(m.panel.variable(var::altitude_ft) - s.aplt_AltSel);
  if (away > kLevelOffNear && away < kLevelOffFar) s.aplt_VS = 0;
}

// While G/S is armed with no managed vertical mode flying, the altitude of APPR's engagement is
// held (the altitude APPR sent as the simulator's reference); with the master off nothing is.
void hold_while_armed(Module& m) {
  FM_Autopilot* ap = m.fmc_blocks.mapped<FM_Autopilot>();
  if (ap == nullptr || m.autoflight.fcu_vnav_engaged) return;
  if (!m.state.aplt_Master) {
    ap->vertical_mode = kBlockModeNone;
  } else if (ap->vertical_mode == kBlockModeNone) {
    ap->target_altitude = m.state.aplt_AltSel;
    ap->target_vs = 0;
    ap->vertical_mode = kBlockModeHold;
  }
}

// G/S engages near the glide slope of a received beam only: a dead receiver's needle rests at 0,
// which is no glide slope. Until it engages the mode is armed and the vertical guidance flies on;
// the glide slope received later engages it then.
void glide_slope_rule(Module& m) {
  auto& af = m.autoflight;
  if (af.glide_slope_engaged) return;
  if (!flag(m, var::glide_slope_flag) || std::fabs(m.panel.variable(var::glide_slope_deviation)) >= kGlideSlopeEngage) {
    hold_while_armed(m);
    return;
  }
  af.glide_slope_engaged = true;
  af.fcu_vnav_engaged = false;
  fmc_link_clear_autopilot(m);
  fmc_link_sync(m);
  send(m, event::glide_slope_hold);
}

// Step 5: a vertical mode changed since the last tick.
void vertical_mode_change(Module& m) {
  StateStore& s = m.state;
  auto& af = m.autoflight;
  if (s.aplt_VMode == s.aplt_OldVMode) return;
  switch (s.aplt_VMode) {
    case kVerticalSpeed:
      if (s.aplt_OldVMode == kManagedVertical) {
        af.fcu_vnav_engaged = false;
        s.aplt_VS = s.aplt_VSSel = truncate_to_int32(vertical_speed(m));
      }
      if (FM_Autopilot* ap = m.fmc_blocks.mapped<FM_Autopilot>()) {
        ap->target_altitude = s.aplt_AltSel;
        ap->target_vs = s.aplt_VSSel;
        ap->vertical_mode = kBlockModeHold;
      }
      fmc_link_sync(m);
      break;
    case kManagedVertical:
      af.fcu_vnav_engaged = true;
      af.fcu_altitude_seen = s.aplt_Alt;  // the altitude pushed is the one the mode starts with
      fmc_link_sync(m);
      if (const FM_Performance* perf = m.fmc_blocks.mapped<FM_Performance>())
        s.aplt_AltSel = truncate_to_int32(perf->tgt_altitude);
      break;
    case kGlideSlope:
      af.glide_slope_engaged = false;
      glide_slope_rule(m);
      break;
    case kLevelOff:
      // The pushed V/S knob: V/S 0 at the current altitude cut to whole hundreds.
      s.aplt_VMode = kVerticalSpeed;
      s.aplt_VS = 0;
      // In doubles, then held to the word's range: a saturated altitude cannot overflow it.
      s.aplt_Alt = truncate_to_int32(std::trunc(m.panel.variable(var::altitude_ft) * 0.01) * 100);
      if (FM_Autopilot* ap = m.fmc_blocks.mapped<FM_Autopilot>()) ap->vertical_mode = kBlockModeFlyVs;
      af.fcu_vnav_engaged = false;
      fmc_link_sync(m);
      break;
    default:
      break;
  }
  s.aplt_OldVMode = s.aplt_VMode;
}

// The managed climb or descent with the FCU altitude on the far side of the aircraft (turned
// below it in a climb, above it in a descent): the FMC's guidance cannot reach its target without
// passing the FCU altitude, so the FCU takes the vertical mode back into V/S toward its altitude,
// which the V/S mode then captures and holds. The aircraft never goes on away from it.
// A turn of the knob in the managed mode reverts (`turned`), as does VNAV given up: the aircraft
// still moving away from an altitude pushed just now is the climb or descent the push asks for,
// beginning, while VNAV is engaged.
bool far_side_reversion(Module& m, bool turned) {
  StateStore& s = m.state;
  const FM_Panel* panel = m.fmc_blocks.mapped<FM_Panel>();
  const bool vnav_off = panel != nullptr && panel->vnav != fmlink::kModeEngaged;
  if (!turned && !vnav_off) return false;
  const double h = m.panel.variable(var::altitude_ft);
  const double vs = vertical_speed(m);
  const bool below = s.aplt_Alt < h - kFarSideBand && vs > kFarSideFpm;
  const bool above = s.aplt_Alt > h + kFarSideBand && vs < -kFarSideFpm;
  if (!below && !above) return false;
  s.aplt_VMode = s.aplt_OldVMode = kVerticalSpeed;
  m.autoflight.fcu_vnav_engaged = false;
  s.aplt_VS = s.aplt_VSSel = above ? kTowardFpm : -kTowardFpm;
  s.aplt_AltSel = s.aplt_Alt;
  if (FM_Autopilot* ap = m.fmc_blocks.mapped<FM_Autopilot>()) {
    ap->target_altitude = s.aplt_AltSel;
    ap->target_vs = s.aplt_VSSel;
    ap->vertical_mode = kBlockModeFlyVs;
  }
  fmc_link_sync(m);
  return true;
}

// Step 6: the vertical mode's rule of every tick.
void vertical_mode(Module& m) {
  StateStore& s = m.state;
  std::int32_t& seen = m.autoflight.fcu_altitude_seen;
  const bool turned = s.aplt_Alt != seen;
  seen = s.aplt_Alt;
  if (s.aplt_VMode == kManagedVertical) {
    if (not_available(m.fmc_blocks.mapped<FM_Panel>(), &FM_Panel::vnav)) {
      s.aplt_VMode = kVerticalSpeed;
      vertical_speed_rule(m);
      return;
    }
    if (far_side_reversion(m, turned)) return;
    const FM_Performance* perf = m.fmc_blocks.mapped<FM_Performance>();
    if (perf == nullptr) return;
    const std::int32_t target = truncate_to_int32(perf->tgt_altitude);
    if (s.aplt_AltSel == target) return;
    s.aplt_AltSel = target;
    send(m, event::altitude_reference, target);
    const bool below = s.aplt_AltSel < m.panel.variable(var::altitude_ft);
    send(m, event::vertical_speed_reference, below ? -kClimbDescentRate : kClimbDescentRate);
  } else if (s.aplt_VMode == kVerticalSpeed) {
    vertical_speed_rule(m);
  } else if (s.aplt_VMode == kGlideSlope) {
    glide_slope_rule(m);
  }
}

// The hold switches of the simulator by a word of the guidance: `on` when the word is 1.
void hold_switch(Module& m, bool on, std::int32_t on_event, std::int32_t off_event) {
  send(m, on ? on_event : off_event);
}

// FM_Panel's TO/GA request ends with every change of the speed mode.
void clear_toga(Module& m) {
  if (FM_Panel* panel = m.fmc_blocks.mapped<FM_Panel>()) {
    panel->toga = 0;
    m.fmc_blocks.view(fmlink::BlockId::Panel).flush();
  }
}

// The managed speed while a hold is flown: the hold's own speed when the flight plan names one
// of its five holds; otherwise (the hold just left, the FMC not yet answered) the guidance's
// speed.
std::int32_t managed_speed(Module& m, const FM_Performance& perf) {
  const FM_Change* change = m.fmc_blocks.mapped<FM_Change>();
  const FM_Flight_Plan* plan = m.fmc_blocks.mapped<FM_Flight_Plan>();
  if (change == nullptr || change->hold_status == 0 || plan == nullptr) return perf.spd_var;
  if (plan->cur_hold < 0 || plan->cur_hold >= kHoldSlots) return perf.spd_var;
  return plan->hold_pt[plan->cur_hold].speed;
}

// Whether the cruise has begun, by FM_Change; no block, no cruise.
bool cruise(Module& m) {
  const FM_Change* change = m.fmc_blocks.mapped<FM_Change>();
  return change != nullptr && change->cruise_status != 0;
}

// The selected speed's rule of every tick: the simulator's hold on, and the FCU's speed or
// Mach number sent when it changed. After the flare the airspeed hold stays off, so the thrust
// retards to touchdown.
// The selected speed and Mach as flown: within VMO and MMO, whatever the window shows.
std::int32_t flown_speed(const StateStore& s) { return std::min(s.aplt_Speed, kVmo); }
double flown_mach(const StateStore& s) { return std::min(s.aplt_Mach, kMmo); }

// A selected Mach becomes the selected speed at the Mach altitude in a descent, as the managed
// speed does: a Mach held down to the ground would run the airspeed past every limit. (A selected
// speed is kept in a climb.)
void selected_crossover(Module& m) {
  StateStore& s = m.state;
  const double altitude = m.panel.variable(var::altitude_ft);
  const double vs = vertical_speed(m);
  if (s.aplt_MachMode && altitude < kMachAltitude && vs < 0) {
    s.aplt_MachMode = false;
    s.aplt_Speed = std::min(kVmo, truncate_to_int32(air_mach_to_cas(altitude, s.aplt_Mach)));
  }
}

void selected_speed_rule(Module& m) {
  StateStore& s = m.state;
  selected_crossover(m);
  if (s.aplt_MachMode) {
    if (!flag(m, var::mach_hold)) send(m, event::mach_hold_on);
    if (s.aplt_MachSel != flown_mach(s)) {
      s.aplt_MachSel = flown_mach(s);
      send(m, event::mach_reference, mach_word(s.aplt_MachSel));
    }
  } else {
    if (!flag(m, var::airspeed_hold) && !s.aldg_flared) send(m, event::airspeed_hold_on);
    if (s.aplt_SpeedSel != flown_speed(s)) {
      s.aplt_SpeedSel = flown_speed(s);
      send(m, event::airspeed_reference, s.aplt_SpeedSel);
    }
  }
}

// Step 7.2: a speed mode changed since the last tick.
void speed_mode_change(Module& m) {
  StateStore& s = m.state;
  if (s.aplt_SMode == s.aplt_OldSMode) return;
  if (s.aplt_SMode == kManagedSpeed) {
    clear_toga(m);
    fmc_link_sync(m);
    if (const FM_Performance* perf = m.fmc_blocks.mapped<FM_Performance>()) {
      s.aplt_MachMode = perf->mach_hold != 0;
      const double altitude = m.panel.variable(var::altitude_ft);
      if (!s.aplt_MachMode && altitude < kMachAltitude) {
        s.aplt_SpeedSel = perf->spd_var;
        send(m, event::airspeed_reference, s.aplt_SpeedSel);
        hold_switch(m, cruise(m), event::airspeed_hold_on, event::airspeed_hold_off);
      } else {
        s.aplt_MachSel = perf->mach_var;
        s.aplt_SpeedSel = truncate_to_int32(air_mach_to_cas(altitude, perf->mach_var));
        send(m, event::mach_reference, mach_word(perf->mach_var));
        hold_switch(m, cruise(m), event::mach_hold_on, event::mach_hold_off);
      }
    }
  } else if (s.aplt_SMode == kSelectedSpeed) {
    clear_toga(m);
    fmc_link_sync(m);
    const bool from_managed = s.aplt_OldSMode == kManagedSpeed;
    if (s.aplt_MachMode) {
      if (from_managed) s.aplt_Mach = m.panel.variable(var::mach) / kMachScale;
      s.aplt_MachSel = s.aplt_Mach;
      send(m, event::mach_reference, mach_word(s.aplt_MachSel));
      send(m, event::mach_hold_on);
    } else {
      if (from_managed) s.aplt_Speed = whole(m, var::indicated_airspeed);
      s.aplt_SpeedSel = s.aplt_Speed;
      send(m, event::airspeed_reference, s.aplt_SpeedSel);
      send(m, event::airspeed_hold_on);
    }
  }
  s.aplt_OldSMode = s.aplt_SMode;
}

// Step 7.3: the speed mode's rule of every tick. The managed references and holds go out on
// every tick, so the simulator follows the guidance's speed words as they change.
void speed_mode(Module& m) {
  StateStore& s = m.state;
  if (s.aplt_SMode == kManagedSpeed) {
    if (not_available(m.fmc_blocks.mapped<FM_Panel>(), &FM_Panel::vnav) || s.aplt_VMode != kManagedVertical) {
      s.aplt_SMode = kSelectedSpeed;
      selected_speed_rule(m);
      return;
    }
    const FM_Performance* perf = m.fmc_blocks.mapped<FM_Performance>();
    if (perf == nullptr) return;
    const double altitude = m.panel.variable(var::altitude_ft);
    s.aplt_MachMode = perf->mach_hold != 0;
    if (!s.aplt_MachMode && altitude < kMachAltitude) {
      // Down through the Mach altitude the Mach hold goes off as the airspeed hold takes over:
      // left on, it would hold the Mach (whose airspeed rises in the descent) instead.
      if (flag(m, var::mach_hold)) send(m, event::mach_hold_off);
      hold_switch(m, perf->spd_hold == 1, event::airspeed_hold_on, event::airspeed_hold_off);
      s.aplt_SpeedSel = managed_speed(m, *perf);
      send(m, event::airspeed_reference, s.aplt_SpeedSel);
    } else {
      hold_switch(m, perf->mach_hold == 1, event::mach_hold_on, event::mach_hold_off);
      s.aplt_MachSel = perf->mach_var;
      send(m, event::mach_reference, mach_word(s.aplt_MachSel));
    }
  } else if (s.aplt_SMode == kSelectedSpeed) {
    selected_speed_rule(m);
  }
}

// The end of a go-around: its request ended in the air (the climb captured at the FCU altitude,
// the TO/GA button pressed again, the speed mode changed) ends the simulator's TO/GA, and its
// speed hold takes the thrust again; on the ground the go-around is over.
void go_around_end(Module& m) {
  bool& engaged = m.autoflight.go_around_toga;
  if (!engaged) return;
  const FM_Panel* panel = m.fmc_blocks.mapped<FM_Panel>();
  const bool in_air = !flag(m, var::on_ground);
  if (in_air && panel != nullptr && panel->toga == fmlink::kTogaGoAround) return;
  if (in_air && flag(m, var::flare_end)) send(m, event::toga_toggle);
  engaged = false;
}

// Step 7: the autothrottle and the speed, in the air only.
void speed_step(Module& m, TickReads& reads) {
  reads.on_ground = flag(m, var::on_ground);
  if (reads.on_ground) return;
  const bool engaged = m.state.aplt_AThr;
  if (engaged != reads.autothrottle_armed) send(m, event::autothrottle_arm_toggle);
  speed_mode_change(m);
  speed_mode(m);
}

// Step 8: the flare of an automatic landing, once, at 20 ft or less.
void flare_step(Module& m, const TickReads& reads, std::int32_t height) {
  StateStore& s = m.state;
  if (s.aplt_HMode != kApproach || s.aldg_flared) return;
  if (!flag(m, var::autopilot_master) || !flag(m, var::approach_hold) || height > kFlareHeight) return;
  if (vertical_speed(m) < kFlareSinkRate) {
    std::int32_t trim = truncate_to_int32(m.panel.variable(var::elevator_trim) * kTrimUnits);
    if (trim < kFlareTrimFloor) trim += kFlareTrimAdd;
    send(m, event::elevator_trim, trim);
  }
  s.aldg_flared = true;
  fmc_link_clear_autopilot(m);
  fmc_link_sync(m);
  send(m, event::airspeed_hold_off);
  if (reads.autothrottle_armed) send(m, event::autothrottle_id);
  send(m, event::flare);
}

// Step 9: on the ground the holds go off, and after a flare the landing is cleaned up.
void ground_step(Module& m, const TickReads& reads) {
  StateStore& s = m.state;
  if (!reads.on_ground) return;
  if (flag(m, var::airspeed_hold)) send(m, event::airspeed_hold_off);
  if (flag(m, var::mach_hold)) send(m, event::mach_hold_off);
  if (flag(m, var::approach_hold)) send(m, event::approach_hold_off);
  if (s.aldg_flared) {
    s.aplt_AThr = false;
    if (reads.autothrottle_armed || flag(m, var::flare_end)) send(m, event::autothrottle_id);
    if (flag(m, var::spoilers_armed)) send(m, event::spoilers_disarm);
    send(m, event::elevator_trim, 0);
    s.aldg_flared = false;
  } else if (s.aplt_AThr && reads.autothrottle_armed && !flag(m, var::flare_end)) {
    // Not while the simulator's TO/GA mode runs: the take-off roll keeps its TO/GA, which ends
    // with both levers brought back to idle.
    send(m, event::autothrottle_id);
  }
  // The autopilot master never stays on on the ground.
  if (flag(m, var::autopilot_master)) send(m, event::autopilot_off);
}

// Step 10: the flare state ends on the ground, with 0x7C, or climbing above 100 ft.
void flare_reset(Module& m, const TickReads& reads, std::int32_t height) {
  const bool flare_end = flag(m, var::flare_end);
  if (reads.on_ground || flare_end || height > kFlareResetHeight) m.state.aldg_flared = false;
}

// At the end of the route the FCU leaves its managed modes: heading hold on the heading flown,
// the altitude held where it is (the V/S knob pushed) and the speed flown as the selected one.
// The mode-change steps of this tick carry them out.
void route_end_reversion(Module& m) {
  if (!fmgs_route_ended(m)) return;
  StateStore& s = m.state;
  if (s.aplt_HMode == kNav) s.aplt_HMode = kHeading;
  if (s.aplt_VMode == kManagedVertical) s.aplt_VMode = kLevelOff;
  if (s.aplt_SMode == kManagedSpeed) s.aplt_SMode = kSelectedSpeed;
}

}  // namespace

void aplt_begin_go_around(Module& m) {
  StateStore& s = m.state;
  if (!flag(m, var::flare_end)) send(m, event::toga_toggle);
  m.autoflight.go_around_toga = true;
  if (s.aplt_HMode == kApproach || s.aplt_HMode == kLocalizer) {
    s.aplt_HdgBug = whole(m, var::heading);
    s.aplt_HMode = kHeading;
  }
  if (s.aplt_VMode == kGlideSlope) s.aplt_VMode = kVerticalSpeed;
}

void aplt_mode_logic(Module& m) {
  TickReads reads = master_and_autothrottle_watch(m);
  go_around_end(m);
  route_end_reversion(m);
  const StateStore& s = m.state;
  if (s.aplt_HMode == kNav || s.aplt_VMode == kManagedVertical || s.aplt_SMode == kManagedSpeed) fmc_link_sync(m);
  lateral_mode_change(m);
  lateral_mode(m);
  vertical_mode_change(m);
  vertical_mode(m);
  speed_step(m, reads);
  const std::int32_t height = simvar_height_above_ground(m.panel);
  flare_step(m, reads, height);
  ground_step(m, reads);
  flare_reset(m, reads, height);
}

}  // namespace pellwick
