#include "gauges/autoflight/pitch_trim.h"

#include "gauges/autoflight/guidance.h"
#include "gauges/frame/module.h"
#include "runtime/rounding.h"

namespace pellwick {

void fmgs_take_pitch_references(Module& m) {
  m.autoflight.pitch.pitch_target = m.fmc_link.feed.values.pitch;
  fmgs_take_trim_reference(m);
}

void fmgs_take_trim_reference(Module& m) {
  m.autoflight.pitch.trim_command = runtime::truncate_to_int32(m.fmc_link.feed.values.trim_units);
}

// Stand-ins: the pitch and trim steps are not built yet; they change nothing, and the
// simulator's own altitude, vertical speed and airspeed holds fly the aircraft meanwhile.
void fmgs_autopilot_block_step(Module& /*m*/) {}
void fmgs_climb_pitch_on_speed(Module& /*m*/, float /*altitude*/, std::int32_t /*speed*/, float /*mach*/) {}
void fmgs_descent_pitch_on_speed(Module& /*m*/, float /*altitude*/, std::int32_t /*speed*/, float /*mach*/) {}
void fmgs_level_change_pitch_on_speed(Module& /*m*/, std::int32_t /*speed*/, float /*mach*/, std::int32_t /*kind*/) {}
void fmgs_toga_pitch_on_speed(Module& /*m*/, float /*altitude*/, std::int32_t /*speed*/, float /*mach*/) {}
void fmgs_climb_trim_step(Module& /*m*/, std::int32_t /*kind*/) {}
void fmgs_descent_trim_step(Module& /*m*/, std::int32_t /*kind*/) {}

}  // namespace pellwick
