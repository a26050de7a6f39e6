#pragma once
// Units that the FMC program, the gauge module and the simulator stand-in convert alike, so
// that a path the FMC predicts is the path the aircraft flies.

namespace aero {

// Feet in a nautical mile, wherever feet and nautical miles meet (descent paths, runway points).
inline constexpr double kFeetPerNm = 6076.12;

}  // namespace aero
