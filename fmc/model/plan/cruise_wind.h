#pragma once
// The cruise wind of PERF INIT spread over the points of the flight plan; the CRZ WIND entry
// and the route's profile recalculation call it.

namespace lunavex {

struct Fmc;

// Spreads the CRZ WIND over the points of the flight plan: every point takes its direction; the
// speed grows from nothing at the origin's elevation to the full wind at the cruise altitude on
// the climb side, and from the destination's elevation on the descent side. A point 100 ft or
// more above the cruise altitude keeps its wind speed.
void distribute_cruise_wind(Fmc& fmc);

}  // namespace lunavex
