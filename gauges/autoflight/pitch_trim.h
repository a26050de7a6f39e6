#pragma once
// The pitch and trim guidance that flies the vertical modes: the references the modes take, and
// the speed and trim steps they call.

#include <cstdint>

namespace pellwick {

struct Module;

// Takes the current pitch as the pitch target and the current elevator trim as the trim command.
void fmgs_take_pitch_references(Module& m);
// Takes the current elevator trim as the trim command.
void fmgs_take_trim_reference(Module& m);

// Pitch on speed: move the pitch target so that the aircraft holds the speed (kt) or, high up,
// the Mach number. `kind` 1 flies the speed, 2 the Mach number.
void fmgs_climb_pitch_on_speed(Module& m, float altitude, std::int32_t speed, float mach);
void fmgs_descent_pitch_on_speed(Module& m, float altitude, std::int32_t speed, float mach);
void fmgs_level_change_pitch_on_speed(Module& m, std::int32_t speed, float mach, std::int32_t kind);
void fmgs_toga_pitch_on_speed(Module& m, float altitude, std::int32_t speed, float mach);
// The elevator trim stepped toward the pitch target in a climb or a descent.
void fmgs_climb_trim_step(Module& m, std::int32_t kind);
void fmgs_descent_trim_step(Module& m, std::int32_t kind);

}  // namespace pellwick
