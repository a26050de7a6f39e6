#pragma once
// The pitch and trim guidance that flies the vertical modes: a pitch target published as the
// flight director's pitch command, and, while the simulator's autopilot master is on, the
// elevator trim stepped toward it by key events. The FM_Autopilot modes move the target by
// vertical speed; the VNAV, level-change and TO/GA steps call the speed steps directly.

#include <cstdint>

namespace pellwick {

struct Module;

// The simulator's elevator trim set event (value -16383..16383) and the event sent after it.
inline constexpr std::int32_t kElevatorTrimSet = 0x100AA;
inline constexpr std::int32_t kAfterTrimSet = 0x1009E;
inline constexpr float kPitchTargetMin = -5, kPitchTargetMax = 20;  // degrees
inline constexpr std::int32_t kTrimLimit = 16383;

// Takes the current pitch as the pitch target and the current elevator trim as the trim command.
void fmgs_take_pitch_references(Module& m);
// Takes the current elevator trim as the trim command.
void fmgs_take_trim_reference(Module& m);

// The vertical speed (ft/min) that closes the error to the hold altitude: the error times the
// multiplier of its band (below the smaller band the error itself), halved while holding the
// captured altitude; positive below it, negative above.
float fmgs_vs_from_alt_error(Module& m);
// Moves the pitch target toward the vertical speed `wanted` (ft/min); runs every third call.
void fmgs_pitch_on_vs_step(Module& m, float wanted);
// Steps the trim toward the pitch target by the distance to it.
void fmgs_trim_hold_step(Module& m);

// Pitch on speed: move the pitch target so that the aircraft holds the speed (kt) or, high up,
// the Mach number; each runs every third call. The level change's `kind` 1 flies the speed,
// 2 the Mach number.
void fmgs_climb_pitch_on_speed(Module& m, float altitude, std::int32_t speed, float mach);
void fmgs_descent_pitch_on_speed(Module& m, float altitude, std::int32_t speed, float mach);
void fmgs_level_change_pitch_on_speed(Module& m, std::int32_t speed, float mach, std::int32_t kind);
void fmgs_toga_pitch_on_speed(Module& m, float altitude, std::int32_t speed, float mach);
// The elevator trim stepped toward the pitch target in a climb or a descent; `kind` 1 also keeps
// the vertical speed from falling too low (climb) or the descent from going shallow.
void fmgs_climb_trim_step(Module& m, std::int32_t kind);
void fmgs_descent_trim_step(Module& m, std::int32_t kind);

}  // namespace pellwick
