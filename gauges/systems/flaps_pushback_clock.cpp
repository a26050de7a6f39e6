#include "gauges/systems/flaps_pushback_clock.h"

#include <cstdint>
#include <limits>

#include "gauges/frame/acdata.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/systems/fsuipc_io.h"
#include "gauges/systems/readings.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

namespace offsets = platform::fsuipc::offsets;

// The flap handle's first two detents, as whole numbers of the 0..16384 range in fifths.
constexpr std::int32_t kDetent1 = 3276;
constexpr std::int32_t kDetent2 = 6553;
// The flap positions the detents give.
constexpr std::int32_t kFlaps1 = 1228;
constexpr std::int32_t kFlaps2 = 6144;
// Above this speed the flaps go back from detent 2 by themselves.
constexpr float kAutoRetractKt = 215.0f;

constexpr std::int32_t kEventFlapsExtendStep = 0x100DE;
constexpr std::int32_t kEventFlapsDetentUp = 0x100DF;
constexpr std::int32_t kEventFlapsRetractStep = 0x1003B;
constexpr std::int32_t kEventPushbackToggle = 0x10356;

// Pushback statuses 0 to 2 are a pushback running; 3 none.
constexpr std::int32_t kNoPushback = 3;
constexpr std::int32_t kPushStopCommand = 3;
// Ground speed up to which a pushback counts as slow.
constexpr double kPushbackSlow = 2.0;

// The flap lever picture of a flap position at rest; -1 while the flaps move between them.
std::int32_t lever_of(std::int32_t position) {
  switch (position) {
    case 0: return 0;
    case kFlaps1:
    case kFlaps2: return 1;
    case 10240: return 2;
    case 12288: return 3;
    case 16384: return 4;
    default: return -1;
  }
}

}  // namespace

void flaps_step(Module& m) {
  const std::int32_t handle = runtime::truncate_to_int32(m.panel.variable(sim_var::flap_handle));
  const double position_value = m.panel.variable(sim_var::flap_position);
  const std::int32_t position = runtime::truncate_to_int32(position_value);
  SystemsState& sys = m.systems;
  // The corrections need the aircraft data; without it only the lever follows.
  if (const AircraftDataSnapshot* a = m.acdata.get()) {
    if (a->on_ground) {
      if (handle == kDetent1) {
        if (position > kFlaps1) m.panel.send_key_event(kEventFlapsRetractStep, 0);
        else if (position < kFlaps1) m.panel.send_key_event(kEventFlapsExtendStep, 0);
      }
    } else {
      if (handle == kDetent2) {
        if (position_value < static_cast<double>(kFlaps2)) {
          m.panel.send_key_event(kEventFlapsExtendStep, 0);
        } else if (position == kFlaps2 && a->ias > kAutoRetractKt) {
          m.panel.send_key_event(kEventFlapsDetentUp, 0);
          sys.flaps_auto_retracted = true;
        }
      }
      if (handle == kDetent1) {
        if (position > kFlaps1 && !sys.flaps_auto_retracted) m.panel.send_key_event(kEventFlapsRetractStep, 0);
        if (sys.flaps_auto_retracted && position == kFlaps1) sys.flaps_auto_retracted = false;
      }
    }
  }
  if (const std::int32_t lever = lever_of(position); lever >= 0) sys.flap_lever_pos = lever;
}

void pushback_brake_step(Module& m) {
  const double ground_speed = m.panel.variable(sim_var::ground_speed);
  const double flag = m.panel.variable(sim_var::pushback_flag);
  // A status that cannot be read counts as no pushback.
  std::int32_t status = kNoPushback;
  fsuipc_read<offsets::kPushbackStatus>(m, status);
  const bool over = ground_speed > kPushbackSlow || status == kNoPushback || m.state.push_curcmd == kPushStopCommand;
  if (over) {
    if (flag == 1.0) m.panel.send_key_event(kEventPushbackToggle, 0);
  } else if (flag == 0.0 && status >= 0 && status <= 2) {
    m.panel.send_key_event(kEventPushbackToggle, 0);
  }
}

void clck_step(Module& m) {
  StateStore& s = m.state;
  if (s.clck_oldsecond == -1) return;
  const std::int32_t second = runtime::truncate_to_int32(m.panel.variable(sim_var::clock_second));
  if (second == s.clck_oldsecond) return;
  // The count stops at the word's top rather than wrapping (a restored state may start it there).
  if (s.clck_timer != 0 && s.clck_seconds < std::numeric_limits<std::int32_t>::max()) ++s.clck_seconds;
  s.clck_oldsecond = second;
}

}  // namespace pellwick
