#pragma once
// The vertical guidance: the VNAV modes of the climb, cruise and descent with their captures, the
// level change and TO/GA modes, the gauge's own top of descent and descent path, the thrust
// phase and the phase statuses the FMC program shows.

#include <cstdint>

namespace pellwick {

struct Module;

// The vertical modes (VnavState::vnav_mode_value).
namespace vmode {
inline constexpr std::int32_t kNone = -1;              // none flown (just engaged or disengaged)
inline constexpr std::int32_t kClimb = 0;              // pitch on speed
inline constexpr std::int32_t kCruise = 1;             // at the cruise altitude
inline constexpr std::int32_t kDescent = 2;            // on the path or on speed
inline constexpr std::int32_t kClimbCapture = 3;       // capturing an intermediate altitude
inline constexpr std::int32_t kDescentCapture = 4;
inline constexpr std::int32_t kClimbLevel = 5;         // level at an intermediate altitude
inline constexpr std::int32_t kDescentLevel = 6;
inline constexpr std::int32_t kToga = 7;               // take-off or go-around
inline constexpr std::int32_t kCruiseCaptureBelow = 10;
inline constexpr std::int32_t kCruiseCaptureAbove = 11;
inline constexpr std::int32_t kLevelChangeClimb = 12;
inline constexpr std::int32_t kLevelChangeDescent = 13;
inline constexpr std::int32_t kLevelChangeCaptureBelow = 14;
inline constexpr std::int32_t kLevelChangeCaptureAbove = 15;
inline constexpr std::int32_t kPathIntercept = 16;     // descending before the path is met
}  // namespace vmode

// The trace file of the mode changes, in the simulator's current folder.
inline constexpr const char* kVnavTraceFile = ".\\PerformanceGauge.txt";

// The height before `altitude` (ft) at which a capture of it begins at `vertical_speed` (ft/min,
// signed): the vertical speed, scaled down above 10000 and 15000 ft.
double fmgs_capture_margin(double altitude, double vertical_speed);

// The altitude the VNAV modes aim at: the FMC's target, bounded by the FCU altitude on the way
// to it and never above the cruise altitude.
double fmgs_vnav_target_rule(double altitude, double tgt_altitude, double mcp_altitude, double crz_altitude);
// The same while a step climb or descent is under way toward `step_altitude`.
double fmgs_vnav_step_rule(double altitude, double step_altitude, double mcp_altitude);

// The gauge's top of descent for the aircraft's altitude: computed now and written into the
// flight plan's vpt[2]/vpt[3] (nothing while the first route point is active).
void fmgs_vnav_top_of_descent(Module& m);

// The altitude (ft) of the descent path at `distance` NM before the constraint point ending at
// the FMC's target: 3 degrees from the target at the FMC's allowance before the point (the room
// to slow below 10000 ft, and with an arrival runway 2 NM more), level where it crosses
// the speed limit's altitude and before each point of the descent the aircraft reaches faster
// than the point's speed, for as long as the slowing takes, as the FMC's profile predicts it
// (aero/descent_path.h). Before the top of descent it lies above the cruise altitude.
double fmgs_descent_path_altitude(Module& m, double distance);

// What the vertical guidance starts afresh when the FMC clears its route: the automatic descent
// at the top of descent is allowed again and the descent speed memory is forgotten.
void fmgs_vnav_route_cleared(Module& m);

}  // namespace pellwick
