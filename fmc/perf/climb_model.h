#pragma once
// The climb side of the performance model: true airspeed by altitude and the rate of climb
// from fits in altitude, blended by the fuel state and the speed. Pure functions of their
// arguments.

#include <cstdint>

namespace lunavex {

// True airspeed (kt) of an indicated airspeed (kt) at an altitude (ft).
float true_airspeed(float speed, std::int32_t altitude);

// Rate of climb (ft/min, at least 500) for a fuel quantity in percent, an altitude (ft), a
// mode (0 the climb every caller flies, 1 the second set of fits) and a speed (kt). Any other
// mode gives 500. A speed so far from the fits' base that (speed - base) x 100 leaves 16 bits
// throws runtime::Overflow.
std::int32_t climb_descent_rate(float fuel_percent, std::int32_t altitude, std::int16_t mode, std::int16_t speed);

}  // namespace lunavex
