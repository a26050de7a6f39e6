#include "aero/climb.h"
#include "gauges/autoflight/pitch_trim.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "gauges/autoflight/guidance.h"
#include "gauges/autoflight/guidance_blocks.h"
#include "gauges/autoflight/managed_speeds.h"
#include "gauges/autoflight/vnav.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "link/blocks.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

using runtime::truncate_to_int32;

// FM_Autopilot `vertical_mode`: what the block step flies.
constexpr std::int32_t kApNone = 0;
constexpr std::int32_t kApHold = 1;           // hold the captured altitude
constexpr std::int32_t kApLevelOff = 2;       // hold a vertical speed of 0
constexpr std::int32_t kApTrackThenCapture = 3;
constexpr std::int32_t kApHoldHere = 4;       // hold the altitude the mode began at
constexpr std::int32_t kApLevelChange = 5;    // pitch by the speed steps
constexpr std::int32_t kApCapture = 6;
constexpr std::int32_t kApSpeedSteps = 7;     // pitch by the speed steps
constexpr std::int32_t kApVnavCapture = 8;
constexpr std::int32_t kApVnavHold = 9;
constexpr std::int32_t kApFlyVs = 10;

constexpr float kPitchWindow = 2.5f;         // degrees between pitch and target that the steps act within
constexpr float kVsDeadBand = 5;             // ft/min either side of the wanted vertical speed
constexpr float kHoldToCapture = 50;         // ft off the hold altitude that starts a capture again
constexpr float kCaptured = 10;              // ft: a capture within this ends
constexpr double kMachAltitude = aero::kClimbMachAltitude;  // ft from which Mach is flown
constexpr int kEveryThird = 3;
constexpr std::int32_t kPitchWaitCalls = 18;  // calls a trim step waits at most for the pitch to move (a second)
constexpr float kLimitSpeed = 250;           // kt: the speed limit's speed
constexpr float kUnderLimit = 3;             // kt under it that the climb's band is centred

// True on every third call, counted in `calls`.
bool third_call(std::int32_t& calls) {
  if (++calls < kEveryThird) return false;
  calls = 0;
  return true;
}

// x smoothed against its trend: ((x - last) x factor + x + previous) x 0.5; the last value is
// then x.
float smooth(Smoothed& s, float x, float factor) {
  s.value = ((x - s.last) * factor + x + s.value) * 0.5f;
  s.last = x;
  return s.value;
}

float clamp_pitch(float pitch) { return std::clamp(pitch, kPitchTargetMin, kPitchTargetMax); }

// The pitch target within its limits, published as the flight director's pitch command.
void publish_pitch(Module& m) {
  float& target = m.autoflight.pitch.pitch_target;
  target = clamp_pitch(target);
  if (auto* change = m.fmc_blocks.mapped<fmlink::FM_Change>()) change->FltDir_Vertical = target;
  m.fmc_link.write_back.change_dirty = true;
}

// Sends the trim command, within its limits, to the simulator.
void send_trim(Module& m) {
  std::int32_t& trim = m.autoflight.pitch.trim_command;
  trim = std::clamp(trim, -kTrimLimit, kTrimLimit);
  m.panel.send_key_event(kElevatorTrimSet, trim);
  m.panel.send_key_event(kAfterTrimSet, 0);
}

// The trim steps' rule for an unchanged pitch: the trim is stepped once, then the step waits for
// the pitch to move. False while the trim has been stepped for the pitch as it stands. The wait
// ends after kPitchWaitCalls calls too: a step that brought the trim back to the one the pitch
// already stands at moves nothing, and a wait for it would hold the trim, and the pitch, for good.
bool pitch_allows_step(Module& m, float last_pitch) {
  PitchGuidance& pg = m.autoflight.pitch;
  if (m.fmc_link.feed.values.pitch != last_pitch || ++pg.pitch_wait_calls > kPitchWaitCalls) pg.pitch_unchanged_flag = 0;
  if (pg.pitch_unchanged_flag == 0) pg.pitch_wait_calls = 0;
  return pg.pitch_unchanged_flag == 0;
}

// Moves the trim command by `step` (signed) and sends it. Only a trim that moved counts as the
// step for the unchanged pitch: a step of nothing would otherwise wait for a pitch change that
// an unmoved trim never brings, and the trim would stay where it is for good.
void step_trim(Module& m, std::int32_t step) {
  PitchGuidance& pg = m.autoflight.pitch;
  const std::int32_t before = pg.trim_command;
  pg.trim_command = std::clamp(pg.trim_command + step, -kTrimLimit, kTrimLimit);
  if (pg.trim_command != before) pg.pitch_unchanged_flag = 1;
  send_trim(m);
}

std::int32_t autopilot_mode(Module& m) {
  const auto* ap = m.fmc_blocks.mapped<fmlink::FM_Autopilot>();
  return ap != nullptr ? ap->vertical_mode : kApNone;
}

// The speed words a speed step writes into FM_Performance.
struct SpeedWords {
  std::int32_t spd_var = 0;
  float mach_var = 0;
  bool mach_written = true;  // false: only spd_var
};

void write_speed_words(Module& m, const SpeedWords& words) {
  auto* perf = m.fmc_blocks.mapped<fmlink::FM_Performance>();
  if (perf == nullptr) return;
  perf->spd_var = words.spd_var;
  if (words.mach_written) perf->mach_var = words.mach_var;
  auto& wb = m.fmc_link.write_back;
  wb.performance_dirty = true;
  if (const auto* change = m.fmc_blocks.mapped<fmlink::FM_Change>())
    raise_below_two(wb.pending_perf_change, change->perf_change);
}

// What one speed step flies: a band around a speed (kt) or a Mach number.
struct SpeedBand {
  bool mach = false;
  float centre = 0;
  float half_width = 0;
  float trend = 120;           // the trend factor of the predicted speed
  bool fine_inclusive = false; // the fine step at exactly 10 kt (0.1 Mach) of error too
};

// One speed step: moves the pitch target so that the predicted speed comes back into the band
// (nose up slows down), then writes the speed words and publishes the target.
void speed_step(Module& m, SpeedStepMemory& mem, const SpeedBand& band, const std::optional<SpeedWords>& words) {
  if (!third_call(mem.calls)) return;
  const SimFeedValues& v = m.fmc_link.feed.values;
  PitchGuidance& pg = m.autoflight.pitch;
  if (mem.last_ias < 100) mem.last_ias = v.ias;
  if (mem.last_mach < 0.1f) mem.last_mach = v.mach;
  const float speed = band.mach ? v.mach : v.ias;
  const float last = band.mach ? mem.last_mach : mem.last_ias;
  const float predicted = speed + (speed - last) * band.trend;
  mem.last_ias = v.ias;
  mem.last_mach = v.mach;
  if (std::fabs(v.pitch - pg.pitch_target) <= kPitchWindow) {
    const float error = std::fabs(predicted - band.centre);
    const float fine_within = band.mach ? 0.1f : 10.0f;
    const bool fine = band.fine_inclusive ? error <= fine_within : error < fine_within;
    const float step = fine ? 0.05f : 0.1f;
    if (predicted >= band.centre + band.half_width)
      pg.pitch_target += step;
    else if (predicted <= band.centre - band.half_width)
      pg.pitch_target -= step;
  }
  if (words) write_speed_words(m, *words);
  publish_pitch(m);
}

// Steps the trim by `amount` toward the pitch target: up when the (smoothed) pitch is below it,
// down when above; at it the command is sent as it stands.
void trim_toward(Module& m, float pitch, std::int32_t amount) {
  const float target = m.autoflight.pitch.pitch_target;
  if (pitch < target)
    step_trim(m, amount);
  else if (pitch > target)
    step_trim(m, -amount);
  else
    send_trim(m);
}

// The climb and descent trim steps' common half: the trim moved toward the pitch target by 48
// (30 within half a degree), only with the autopilot master on.
void trim_toward_target(Module& m, float smoothed_pitch) {
  const SimFeedValues& v = m.fmc_link.feed.values;
  const PitchGuidance& pg = m.autoflight.pitch;
  if (v.var_67 != 1) return;
  trim_toward(m, smoothed_pitch, std::fabs(pg.pitch_target - v.pitch) >= 0.5f ? 48 : 30);
}

// The climb or descent trim step on its memory; `nudge` moves the pitch target by the smoothed
// vertical speed.
template <class Nudge>
void climb_descent_trim(Module& m, TrimStepMemory& mem, Nudge nudge) {
  const SimFeedValues& v = m.fmc_link.feed.values;
  if (!pitch_allows_step(m, mem.pitch.last)) return;
  const float vs = smooth(mem.vs, v.vertical_speed, 90);
  const float pitch = smooth(mem.pitch, v.pitch, 90);
  float& target = m.autoflight.pitch.pitch_target;
  target = clamp_pitch(target + nudge(vs));
  trim_toward_target(m, pitch);
}

// The aircraft's altitude error to the hold altitude, ft (positive above).
float altitude_error(Module& m) { return m.fmc_link.feed.values.altitude - m.autoflight.pitch.hold_altitude; }

void altitude_hold_step(Module& m, fmlink::FM_Autopilot& ap) {
  const float error = altitude_error(m);
  if (error != 0) {
    fmgs_pitch_on_vs_step(m, fmgs_vs_from_alt_error(m));
    fmgs_trim_hold_step(m);
  }
  if (std::fabs(error) > kHoldToCapture) {
    ap.vertical_mode = ap.vertical_mode == kApVnavHold ? kApVnavCapture : kApCapture;
    if (ap.target_vs == 0) ap.target_vs = error < 0 ? 1000 : -1000;
  }
}

// The vertical speed is tracked until the capture of the hold altitude begins. The FCU's mode
// begins it here; VNAV's (kApFlyVs) begins it itself, by the same margin, and may let it wait
// (slowing for the speed limit first): its vertical speed is tracked until it does.
void vs_track_step(Module& m, fmlink::FM_Autopilot& ap) {
  const PitchGuidance& pg = m.autoflight.pitch;
  const SimFeedValues& v = m.fmc_link.feed.values;
  const double h = v.altitude;
  const double limit = pg.hold_altitude - fmgs_capture_margin(pg.hold_altitude, v.vertical_speed);
  const bool below = h < pg.hold_altitude, above = h > pg.hold_altitude;
  if ((below && h < limit) || (above && h > limit) || ap.vertical_mode == kApFlyVs) {
    fmgs_pitch_on_vs_step(m, pg.vs_target);
    fmgs_trim_hold_step(m);
  } else if (((below && h > limit) || (above && h < limit)) && ap.vertical_mode == kApTrackThenCapture) {
    ap.vertical_mode = kApCapture;
  }
}

// The VNAV capture that the FM_Autopilot capture flew is ended: the VNAV mode levels off.
void end_vnav_capture(Module& m) {
  std::int32_t& mode = m.autoflight.vnav.vnav_mode_value;
  if (mode == vmode::kClimbCapture)
    mode = vmode::kClimbLevel;
  else if (mode == vmode::kDescentCapture)
    mode = vmode::kDescentLevel;
  else if (mode == vmode::kCruiseCaptureBelow || mode == vmode::kCruiseCaptureAbove)
    mode = vmode::kCruise;
}

void capture_step(Module& m, fmlink::FM_Autopilot& ap) {
  const PitchGuidance& pg = m.autoflight.pitch;
  const GuidanceSettings& settings = m.fmc_link.guidance;
  float vs = fmgs_vs_from_alt_error(m);
  if (pg.vs_target > 0)
    vs = std::min(vs, pg.vs_target);
  else if (pg.vs_target < 0)
    vs = std::max(vs, pg.vs_target);
  // The approach limits, a quarter lower for the FCU's captures from below up to 15000 ft. A
  // VNAV capture keeps the whole limits, so that it levels off near where the FMC's climb
  // prediction, which has no capture, puts the level: at three quarters of them the cruise
  // capture 3000 ft below took 4 NM more than predicted.
  float low = settings.MaxApproachDescent, high = settings.MaxApproachClimb;
  const bool fcu_capture = ap.vertical_mode != kApVnavCapture;
  if (fcu_capture && m.fmc_link.feed.values.altitude < pg.hold_altitude && pg.hold_altitude <= 15000)
    low *= 0.75f, high *= 0.75f;
  vs = std::clamp(vs, std::min(low, high), std::max(low, high));
  fmgs_pitch_on_vs_step(m, vs);
  fmgs_trim_hold_step(m);
  if (std::fabs(altitude_error(m)) < kCaptured) {
    if (ap.vertical_mode == kApCapture) {
      ap.vertical_mode = kApHold;
      ap.target_vs = 0;
    } else if (ap.vertical_mode == kApVnavCapture) {
      ap.vertical_mode = kApVnavHold;
      ap.target_vs = 0;
      end_vnav_capture(m);
    }
  }
}

// The altitude rounded to whole hundreds of feet, half up.
float rounded_to_hundreds(float altitude) {
  const std::int32_t whole = truncate_to_int32(altitude);
  const std::int32_t hundreds = whole / 100 * 100;
  return static_cast<float>(whole - hundreds >= 50 ? hundreds + 100 : hundreds);
}

}  // namespace

void fmgs_take_pitch_references(Module& m) {
  m.autoflight.pitch.pitch_target = m.fmc_link.feed.values.pitch;
  fmgs_take_trim_reference(m);
}

void fmgs_take_trim_reference(Module& m) {
  m.autoflight.pitch.trim_command = truncate_to_int32(m.fmc_link.feed.values.trim_units);
}

float fmgs_vs_from_alt_error(Module& m) {
  const GuidanceSettings& s = m.fmc_link.guidance;
  const float signed_error = altitude_error(m);
  const float e = std::fabs(signed_error);
  float vs = e;
  if (e >= s.Rate1AltDiff)
    vs = e * s.Rate1Multiplier;
  else if (e >= s.Rate2AltDiff)
    vs = e * s.Rate2Multiplier;
  if (autopilot_mode(m) == kApHold) vs *= 0.5f;
  if (signed_error == 0) return 0;
  return signed_error < 0 ? vs : -vs;
}

void fmgs_pitch_on_vs_step(Module& m, float wanted) {
  PitchGuidance& pg = m.autoflight.pitch;
  if (!third_call(pg.vs_step_calls)) return;
  const SimFeedValues& v = m.fmc_link.feed.values;
  if (pg.vs_step.last == 0) pg.vs_step.last = v.vertical_speed;
  const float s = smooth(pg.vs_step, v.vertical_speed, 24);
  if (std::fabs(v.pitch - pg.pitch_target) <= kPitchWindow) {
    const float off = std::fabs(wanted - s);
    const float step = off >= 500 ? 0.1f : off >= 250 ? 0.05f : 0.02f;
    if (s >= wanted + kVsDeadBand)
      pg.pitch_target -= step;
    else if (s <= wanted - kVsDeadBand)
      pg.pitch_target += step;
  }
  publish_pitch(m);
}

void fmgs_trim_hold_step(Module& m) {
  PitchGuidance& pg = m.autoflight.pitch;
  const SimFeedValues& v = m.fmc_link.feed.values;
  if (v.pitch == pg.pitch_target) return;
  if (!pitch_allows_step(m, pg.trim_hold.last)) return;
  const float p = smooth(pg.trim_hold, v.pitch, 120);
  std::int32_t step = truncate_to_int32(std::fabs(pg.pitch_target - p) * 100);
  step = std::min(step, truncate_to_int32(m.fmc_link.guidance.MaxTrimAmount));
  if (autopilot_mode(m) == kApHold) step = std::min(step, 27);
  if (v.var_67 == 1) trim_toward(m, p, step);
}

void fmgs_climb_trim_step(Module& m, std::int32_t kind) {
  const float altitude = m.fmc_link.feed.values.altitude;
  climb_descent_trim(m, m.autoflight.pitch.climb_trim, [&](float vs) {
    if (kind != 1) return 0.0f;
    const float least = altitude < 15000 ? 1000.0f : altitude < 25000 ? 500.0f : 250.0f;
    return vs < least ? 0.04f : 0.0f;
  });
}

void fmgs_descent_trim_step(Module& m, std::int32_t kind) {
  climb_descent_trim(m, m.autoflight.pitch.descent_trim, [&](float vs) {
    float nudge = 0;
    if (kind == 1 && vs > -250) nudge -= 0.04f;
    if (vs < -4000) nudge += 0.04f;
    return nudge;
  });
}

namespace {

// The pitch's band about an airspeed `centre`: 4 kt either side; at the speed limit's speed,
// which is not to be passed, 2 kt either side of a centre just under it.
SpeedBand speed_band(float centre) {
  const bool at_limit = centre >= kLimitSpeed - 0.5f && centre <= kLimitSpeed + 0.5f;
  return {.centre = at_limit ? kLimitSpeed - kUnderLimit : centre, .half_width = at_limit ? 2.0f : 4.0f};
}

}  // namespace

void fmgs_climb_pitch_on_speed(Module& m, float altitude, std::int32_t speed, float mach) {
  SpeedBand band{};
  SpeedWords words{};
  if (altitude >= kMachAltitude) {
    band = {.mach = true, .centre = mach, .half_width = 0.01f};
    words = {.spd_var = fmgs_mach_to_cas(altitude, mach), .mach_var = mach};
  } else {
    // The schedule the FMC's climb model predicts: the speed, blending towards the Mach's.
    auto centre = static_cast<float>(aero::managed_climb_speed(altitude, speed, mach));
    // A speed below the climb's own (a point's, the limit's) is a restriction: the blend toward
    // the Mach's speed never takes the climb over it.
    const auto* perf = m.fmc_blocks.mapped<fmlink::FM_Performance>();
    if (perf != nullptr && speed < perf->clbspd) centre = std::min(centre, static_cast<float>(speed));
    // A climb taken up again from a level, its thrust coming up faster than the pitch, runs a
    // few knots over its centre.
    band = speed_band(centre);
    words = {.spd_var = truncate_to_int32(centre), .mach_var = 0};
  }
  speed_step(m, m.autoflight.pitch.climb_speed, band, words);
}

void fmgs_descent_pitch_on_speed(Module& m, float altitude, std::int32_t speed, float mach) {
  if (altitude >= kMachAltitude)
    speed_step(m, m.autoflight.pitch.descent_speed, {.mach = true, .centre = mach, .half_width = 0.01f},
               SpeedWords{.spd_var = fmgs_mach_to_cas(altitude, mach), .mach_var = 0});
  else
    speed_step(m, m.autoflight.pitch.descent_speed, speed_band(static_cast<float>(speed)),
               SpeedWords{.spd_var = speed, .mach_var = 0});
}

void fmgs_level_change_pitch_on_speed(Module& m, std::int32_t speed, float mach, std::int32_t kind) {
  SpeedStepMemory& mem = m.autoflight.pitch.level_change_speed;
  if (kind == 1)
    speed_step(m, mem, {.centre = static_cast<float>(speed), .half_width = 4}, std::nullopt);
  else if (kind == 2)
    speed_step(m, mem, {.mach = true, .centre = mach, .half_width = 0.01f},
               SpeedWords{.spd_var = fmgs_mach_to_cas(m.fmc_link.feed.values.altitude, mach), .mach_written = false});
  else
    speed_step(m, mem, {}, std::nullopt);  // an empty band at 0
}

void fmgs_toga_pitch_on_speed(Module& m, float /*altitude*/, std::int32_t speed, float /*mach*/) {
  speed_step(m, m.autoflight.pitch.toga_speed,
             {.centre = static_cast<float>(speed), .half_width = 2, .trend = 30, .fine_inclusive = true},
             SpeedWords{.spd_var = speed, .mach_var = 0});
}

void fmgs_autopilot_block_step(Module& m) {
  auto* ap = m.fmc_blocks.mapped<fmlink::FM_Autopilot>();
  if (ap == nullptr) return;
  PitchGuidance& pg = m.autoflight.pitch;
  const SimFeedValues& v = m.fmc_link.feed.values;
  ap->ap_engaged = v.var_67 != 0 ? 1 : 0;
  const std::int32_t mode = ap->vertical_mode;
  if (mode == kApNone) {
    pg.last_vertical_mode = kApNone;
    return;
  }
  if (mode == kApLevelChange || mode == kApSpeedSteps) return;
  if (pg.last_vertical_mode == kApNone) fmgs_take_pitch_references(m);
  if (mode == kApHoldHere && pg.last_vertical_mode != kApHoldHere) pg.hold_altitude = rounded_to_hundreds(v.altitude);
  pg.vs_target = static_cast<float>(ap->target_vs);
  pg.last_vertical_mode = mode;
  if (mode == kApTrackThenCapture || mode == kApCapture || mode == kApVnavCapture || mode == kApFlyVs)
    pg.hold_altitude = static_cast<float>(ap->target_altitude);
  switch (mode) {
    case kApHold:
    case kApHoldHere:
    case kApVnavHold: altitude_hold_step(m, *ap); break;
    case kApLevelOff:
      fmgs_pitch_on_vs_step(m, 0);
      fmgs_trim_hold_step(m);
      break;
    case kApTrackThenCapture:
    case kApFlyVs: vs_track_step(m, *ap); break;
    case kApCapture:
    case kApVnavCapture: capture_step(m, *ap); break;
    default: break;
  }
}

}  // namespace pellwick
