#pragma once
// The pneumatic, hydraulic and fuel systems and the engine start on the systems tick: switch
// positions and the simulator's engine values become bleed, pressure and feed states, and the
// simulator's fuel selector, crossfeed and starters are driven by key events.

namespace pellwick {

struct Module;

namespace fuel_event {
inline constexpr int all_tanks = 0x101A4;
inline constexpr int left_tank = 0x101A5;
inline constexpr int right_tank = 0x101A6;
inline constexpr int centre_tank = 0x101A9;
inline constexpr int crossfeed_off = 0x1015F;
inline constexpr int crossfeed_from_left = 0x10160;  // the left tank holds more
inline constexpr int crossfeed_from_right = 0x10161;
}  // namespace fuel_event

namespace start_event {
inline constexpr int engine1 = 0x102FC;
inline constexpr int engine2 = 0x102FD;
}  // namespace start_event

// A hydraulic system at full pressure, psi.
inline constexpr int kFullPressure = 3000;

// Engine and APU bleed, and the two ducts through the cross-bleed selector.
void bleed_step(Module& m);
// The green, yellow and blue systems with the ram air turbine and the transfer unit.
void hydr_step(Module& m);
// Feed flags and tank selection (with DC ESS powered), crossfeed and the fuel-used references.
void fuel_step(Module& m);
// The start request to the simulator while the mode selector stands at start.
void eng_start_step(Module& m);

}  // namespace pellwick
