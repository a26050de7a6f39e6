#pragma once
// The holding pattern guidance: the capture of the FMC program's active hold, the entry chosen
// by the aircraft's heading at the fix, and the racetrack flown by steering at a point moved
// along each of its segments until the program asks the aircraft out of it. The two steps
// themselves are declared with the other guidance steps (guidance.h).

#include <cstdint>

#include "link/blocks.h"

namespace pellwick {

// Entry sectors, which are also the entries flown.
inline constexpr std::int32_t kEntryParallel = 1;
inline constexpr std::int32_t kEntryTeardrop = 2;
inline constexpr std::int32_t kEntryDirect = 3;

// The entry sector for the aircraft's true heading against the hold's true inbound course,
// both in degrees; turn direction 1 is a left-hand hold, any other value a right-hand one. The
// heading is taken into [0, 360) first; a heading that is no number gives the direct entry.
std::int32_t fmgs_hold_entry_sector(float true_heading, float inbound_course, std::int32_t turn_dir);

// The true inbound course the hold is flown on: from its fix to its first lead point, which
// the FMC program places 10 NM beyond the fix on that course (its exported inbound course is
// the magnetic one the crew entered).
float fmgs_hold_true_inbound(const fmlink::PlanHold& hold);

// Whether the FMC program has built the hold's pattern (a hold never executed has no corners).
bool fmgs_hold_has_pattern(const fmlink::PlanHold& hold);

}  // namespace pellwick
