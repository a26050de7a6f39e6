#pragma once
// The autothrust: while the simulator's autothrottle is armed, the thrust levers are stepped by
// key events toward N1 targets (the thrust limits of the climb, take-off and go-around, fixed
// values in the descents, the pilot's N1 during an N1 hold), published as FM_Panel n1_1/n1_2.

#include <cstdint>

namespace pellwick {

struct Module;

// The simulator's throttle set events, one per engine (value 0..16383).
inline constexpr std::int32_t kThrottle1Set = 0x1011C;
inline constexpr std::int32_t kThrottle2Set = 0x1011D;
// The largest lever command the autothrust sends.
inline constexpr float kThrottleMax = 16300;

// One step of both levers toward the target N1s (%): each lever whose predicted N1 is short of
// its target (or beyond it) is sent where it stands, then moved by 100, 50 or 10 by the error;
// `fine` 1 takes quarter steps while engine 1 is 1 % or more off its target.
void fmgs_throttle_step(Module& m, float target_1, float target_2, std::int32_t fine);

// What decides the N1 limit: the air, the FMC's thrust entries and where the aircraft is.
struct N1Conditions {
  float tat = 0;                 // total air temperature, deg C
  std::int32_t oat = 0;          // outside air temperature the FMC was given, deg C
  std::int32_t assumed = 999;    // assumed temperature, deg C; 999 none
  std::int32_t rating = 24;      // take-off rating, thousands of lb (20, 22, 24)
  std::int32_t climb_type = 0;   // 0 full climb, 1 and 2 the reduced climbs
  float reduction_height = 0;    // thrust-reduction height above ground, ft
  float altitude = 0;            // ft
  float height_agl = 0;          // ft
};

// The N1 limit (%): the climb N1 above the thrust-reduction height, the take-off N1 (at the
// assumed temperature when one is set) at or below it.
double fmgs_n1_target(const N1Conditions& c);

// The curves behind it, each on the engine tables with this side's band edges. A rating other
// than 20, 22 or 24 uses the nearest of them; a temperature beyond -999..999 the end curve.
double fmgs_climb_n1(float tat, float altitude, std::int32_t climb_type);
double fmgs_takeoff_n1(float temperature, float altitude, std::int32_t rating);
double fmgs_takeoff_n1_assumed(float oat, float assumed, float altitude, std::int32_t rating);

}  // namespace pellwick
