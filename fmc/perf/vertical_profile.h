#pragma once
// STAND-IN until the vertical profile pass is built: the top of climb and top of descent that
// the route's profile recalculation asks for.

namespace lunavex {

struct Fmc;

// Places T/C and T/D (fmc.perf.vnav_profile) for the cruise altitude and gives every point
// without a constraint its predicted altitude. Not built yet: leaves the profile and the points
// as they stand.
inline void compute_vertical_profile(Fmc&) {}

}  // namespace lunavex
