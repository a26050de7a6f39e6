#include "gauges/systems/fbw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/systems/fsuipc_io.h"
#include "gauges/systems/readings.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

namespace offsets = platform::fsuipc::offsets;

// Degrees per unit of the attitude words (2^32 units per turn).
constexpr double kDegreesPerUnit = 8.381903172e-08;
// An axis is centred while its input's magnitude stays below this.
constexpr int kCentred = 750;
// No attitude held.
constexpr double kNone = -99999.0;

// Pitch limits: nose up 30 degrees, 25 with full flaps; nose down 15.
constexpr double kPitchUpLimit = 30.0;
constexpr double kPitchUpLimitFullFlaps = 25.0;
constexpr double kFullFlaps = 16380.0;
constexpr double kPitchDownLimit = -15.0;
// Bank limits: beyond 60 degrees an input rolling back is replaced; beyond 33 a released
// stick (input magnitude below 500) rolls the aircraft back.
constexpr double kBankHard = 60.0;
constexpr double kBankSoft = 33.0;
constexpr int kReleased = 500;
// Input units per degree beyond a limit, against it.
constexpr double kUnitsPerDegree = -512.0;

// The elevator trim: the variable times this gives the trim event's units; the hold moves it in
// steps of 20, never below -16383.
constexpr double kTrimUnits = 46945.5587;
constexpr std::int32_t kTrimStep = 20;
constexpr std::int32_t kTrimLowest = -16383;
// The aileron trim's step while the bank error grows.
constexpr double kAileronTrimStep = 0.0001;

// The speed protection trips below this.
constexpr double kProtectionSource = 16384.0;

// The take-off trim: between these speeds, by the weight estimate.
constexpr double kTrimBandLowKt = 80.0;
constexpr double kTrimBandHighKt = 100.0;
constexpr double kKgPerLb = -0.4536;  // negated: the fuel mass enters with its sign turned
constexpr std::int64_t kBaseWeight = 52500;

constexpr std::int32_t kEventElevatorTrim = 0x100AA;
constexpr std::int32_t kEventAutothrottleArm = 0x10144;
constexpr std::int32_t kEventToga = 0x10145;

namespace var {
constexpr std::int32_t stall_warning = 0x43;
constexpr std::int32_t protection_source = 0x15D;
constexpr std::int32_t autothrottle_arm = 0x7B;
constexpr std::int32_t toga = 0x7C;
constexpr std::int32_t elevator_trim = 0x30F;
constexpr std::int32_t pounds_per_gallon = 0x132;
}  // namespace var

// An attitude word in degrees, -180..180.
double degrees_of(std::uint32_t word) {
  const double degrees = static_cast<double>(word) * kDegreesPerUnit;
  return degrees > 180.0 ? degrees - 360.0 : degrees;
}

// Units beyond a limit, truncated toward zero.
std::int32_t against(double beyond) { return runtime::truncate_to_int32(beyond * kUnitsPerDegree); }

// A control input as its 2-byte offset holds it: a computed value beyond the signed 16-bit
// range is held at its end rather than cut to its low bits, which could reverse it.
std::int16_t control_input(std::int32_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                            std::numeric_limits<std::int16_t>::max()));
}

void take_off_trim(Module& m) {
  const double ias = m.panel.variable(sim_var::indicated_airspeed);
  if (!(ias > kTrimBandLowKt && ias < kTrimBandHighKt)) return;
  const double right = m.panel.variable(sim_var::right_tank);
  const double centre = m.panel.variable(sim_var::centre_tank);
  const double left = m.panel.variable(sim_var::left_tank);
  const double per_gallon = m.panel.variable(var::pounds_per_gallon);
  const std::int64_t fuel = runtime::truncate_to_int32((left + centre + right) * per_gallon * kKgPerLb);
  const std::int64_t weight = kBaseWeight - fuel;
  const std::int32_t trim = weight > 65000 ? 3000 : weight > 60000 ? 2500 : 2000;
  m.panel.send_key_event(kEventElevatorTrim, trim);
}

void speed_protection(Module& m) {
  StateStore& s = m.state;
  const bool stall = m.panel.variable(var::stall_warning) != 0.0;
  const double source = m.panel.variable(var::protection_source);
  if (!(stall || source < kProtectionSource)) return;
  s.aplt_AThr = true;
  const bool armed = m.panel.variable(var::autothrottle_arm) != 0.0;
  const bool toga = m.panel.variable(var::toga) != 0.0;
  if (!armed) m.panel.send_key_event(kEventAutothrottleArm, 0);
  if (!toga) m.panel.send_key_event(kEventToga, 0);
  s.Caution = true;
}

// The air branch; false when an FSUIPC request failed.
bool in_the_air(Module& m) {
  StateStore& s = m.state;
  // 1. attitude
  std::uint32_t pitch_word = 0, bank_word = 0;
  if (!fsuipc_read<offsets::kPitch>(m, pitch_word) || !fsuipc_read<offsets::kBank>(m, bank_word)) return false;
  // The pitch word counts nose down; 360 minus it is the pitch nose up, the same turn.
  double pitch = 360.0 - static_cast<double>(pitch_word) * kDegreesPerUnit;
  if (pitch > 180.0) pitch -= 360.0;
  s.Pitch = pitch;
  s.Bank = degrees_of(bank_word);
  const double bank = s.Bank;

  // 2. inputs
  std::int16_t elevator_input = 0, aileron_input = 0, elevator_axis = 0, aileron_axis = 0;
  if (!fsuipc_read<offsets::kElevatorInput>(m, elevator_input) || !fsuipc_read<offsets::kAileronInput>(m, aileron_input) ||
      !fsuipc_read<offsets::kElevatorAxis>(m, elevator_axis) || !fsuipc_read<offsets::kAileronAxis>(m, aileron_axis))
    return false;
  s.CenterH = std::abs(static_cast<int>(aileron_axis)) < kCentred;
  s.CenterV = std::abs(static_cast<int>(elevator_axis)) < kCentred;
  std::int32_t e = elevator_input;
  std::int32_t a = aileron_input;

  // 3. pitch protection
  bool pitch_overridden = false;
  if (pitch > 0.0) {
    const double flaps = m.panel.variable(sim_var::flap_position);
    const double limit = flaps < kFullFlaps ? kPitchUpLimit : kPitchUpLimitFullFlaps;
    if (e > 0 && pitch > limit) e = against(pitch - limit), pitch_overridden = true;
  } else if (pitch < kPitchDownLimit && e < 0) {
    e = against(pitch - kPitchDownLimit), pitch_overridden = true;
  }

  // 4. bank protection, each check on the input as the ones before left it
  bool bank_overridden = false;
  if (bank < -kBankHard && a > 0) a = against(bank + kBankHard), bank_overridden = true;
  if (bank > kBankHard && a < 0) a = against(bank - kBankHard), bank_overridden = true;
  if (bank < -kBankSoft && bank > -kBankHard && std::abs(a) < kReleased)
    a = against(bank + kBankSoft), bank_overridden = true;
  if (bank > kBankSoft && bank < kBankHard && std::abs(a) < kReleased)
    a = against(bank - kBankSoft), bank_overridden = true;

  // 5. pitch hold by the elevator trim
  if (!pitch_overridden) {
    if (!s.CenterV) {
      s.SelPitch = kNone;
    } else if (s.SelPitch == kNone) {
      s.SelPitch = pitch;
    } else {
      const std::int32_t trim = runtime::truncate_to_int32(m.panel.variable(var::elevator_trim) * kTrimUnits);
      const std::int64_t next = static_cast<std::int64_t>(trim) + (pitch > s.SelPitch ? -kTrimStep : kTrimStep);
      m.panel.send_key_event(kEventElevatorTrim, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                                     next, kTrimLowest, std::numeric_limits<std::int32_t>::max())));
    }
  }

  // 6. bank hold by the aileron trim, moved only while the bank error grows
  if (!bank_overridden) {
    if (!s.CenterH) {
      s.SelBank = kNone;
      if (!fsuipc_write<offsets::kAileronTrim>(m, 0.0)) return false;
    } else if (s.SelBank == kNone) {
      s.SelBank = bank;
    } else {
      const double error = std::fabs(s.SelBank - bank);
      if (error > s.LastBankDiff) {
        double trim = 0.0;
        if (!fsuipc_read<offsets::kAileronTrim>(m, trim)) return false;
        const double before = trim;
        if (s.SelBank > bank) trim -= kAileronTrimStep;
        else if (s.SelBank < bank) trim += kAileronTrimStep;
        if (trim != before && !fsuipc_write<offsets::kAileronTrim>(m, trim)) return false;
      }
      s.LastBankDiff = error;
    }
  }

  // 7. the overridden inputs
  if (pitch_overridden && !fsuipc_write<offsets::kElevatorInput>(m, control_input(e))) return false;
  if (bank_overridden && !fsuipc_write<offsets::kAileronInput>(m, control_input(a))) return false;

  // 8. speed protection
  speed_protection(m);
  return true;
}

}  // namespace

void fbw_step(Module& m) {
  if (sim_flag(m, sim_var::on_ground)) {
    take_off_trim(m);
    return;
  }
  in_the_air(m);
}

void fbw_timer_proc(Module& m) {
  bool& stepping = m.systems.fbw_stepping;
  const bool was_stepping = stepping;
  stepping = false;
  if (!m.options.FBW) return;
  std::int16_t pause_control = 0;
  if (!fsuipc_read<offsets::kPauseControl>(m, pause_control)) return;
  if (pause_control != 0 || m.state.aplt_Master) return;
  // Resumed (autopilot off, unpaused, option switched on): the attitude held before is not the
  // pilot's now; each hold takes the attitude of its next release.
  if (!was_stepping) m.state.SelPitch = m.state.SelBank = kNone;
  stepping = true;
  fbw_step(m);
}

}  // namespace pellwick
