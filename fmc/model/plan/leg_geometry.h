#pragma once
// The flight plan's leg geometry: the course and length of each leg and the distances from
// the origin, which the recalculation and the profile work out first.

#include <cstdint>

namespace lunavex {

struct Fmc;

// Course and length of the leg from point `from` to point `to`, stored at `to`; adds the
// length of `from`'s own leg to the running total and stores that as `from`'s distance from
// the origin (the total lags one leg behind).
void compute_leg(Fmc& fmc, std::int16_t from, std::int16_t to);

// The route's geometry anew: the direct course from the origin to the destination, the
// course and length of every leg (older values past the destination cleared, with the
// elapsed times), the distances from the origin and the total.
void recompute_legs(Fmc& fmc);

}  // namespace lunavex
