#pragma once
// The managed speeds the vertical guidance flies: the climb, capture and descent targets from
// the FMC program's speeds, the speed limit, the active point's speed and an active hold, and the
// Mach-to-CAS conversion used from 26000 ft up.

#include <cstdint>

namespace pellwick {

struct Module;
struct GuidanceBlocks;
struct SimFeedValues;

// The point the aircraft sequenced last (with LNAV engaged) while it has not yet passed it: the
// point is sequenced some miles before it, and its constraints hold until it lies behind. -1 when
// there is none.
std::int32_t point_not_yet_passed(const GuidanceBlocks& b, const SimFeedValues& feed);

// The speed limit FM_Change `spd_alt_rest` carries as speed x 1000 + altitude / 100.
struct SpeedLimit {
  std::int32_t speed = 0;  // kt
  double altitude = 0;     // ft
};
SpeedLimit speed_limit(std::int32_t spd_alt_rest);
// `speed` held to the speed limit while the aircraft is at or below the limit's altitude, or
// when the speed is for `level` below it (a capture of a level below it, begun above it, crosses
// it); the vertical modes' speed words pass through it, so that the limit holds in every one of
// them.
std::int32_t fmgs_speed_within_limit(Module& m, std::int32_t speed, double level);

// The climb speed, kt: the hold's speed while holding; otherwise the climb speed (V2 + 20 below
// the thrust-reduction height), held to the speed limit below its altitude and, with LNAV
// engaged, to the active point's speed unless that point belongs to the descent or cruise.
std::int32_t fmgs_climb_speed_target(Module& m);
// The speed of a capture in the climb: the same, judged at the target altitude.
std::int32_t fmgs_capture_climb_speed(Module& m);
// The descent speed, kt, which never rises while the module stays loaded (its memory does not):
// the descent speed, held to the speed limit near and below its altitude and to the active
// point's speed when the aircraft is about to reach it.
std::int32_t fmgs_descent_speed_target(Module& m);
// The speed the descent's path plans where the aircraft is: the descent speed held to the limit
// as the managed speed is and to a point not yet passed, without the slowing ahead for the active
// point (the path's level stretch before it carries that) and without the memory; 0 in a hold.
std::int32_t fmgs_path_planned_speed(Module& m);

// The calibrated airspeed of Mach `mach` at pressure altitude `altitude` (ft) in the standard
// atmosphere, whole knots truncated.
std::int32_t fmgs_mach_to_cas(float altitude, float mach);
// The reverse: the Mach number of calibrated airspeed `cas` (kt) at `altitude` (ft).
float fmgs_cas_to_mach(float altitude, double cas);

}  // namespace pellwick
