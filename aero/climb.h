#pragma once
// The climb performance both the FMC's predictions and the simulator stand-in's aircraft use,
// so that a predicted climb is the climb flown: true airspeed by altitude, the rate of climb
// from fits in altitude blended by the fuel state and the speed, and the climb N1 limit.

#include <cstdint>

namespace aero {

// True airspeed (kt) of an indicated airspeed (kt) at an altitude (ft).
float true_airspeed(float speed, std::int32_t altitude);

// Rate of climb (ft/min, at least 500) for a fuel quantity in percent, an altitude (ft), a
// mode (0 the climb every caller flies, 1 the second set of fits) and a speed (kt). Any other
// mode gives 500. A speed so far from the fits' base that (speed - base) x 100 leaves 16 bits
// throws runtime::Overflow.
std::int32_t climb_descent_rate(float fuel_percent, std::int32_t altitude, std::int16_t mode, std::int16_t speed);

// The full climb's N1 limit (percent) at a total air temperature (degrees C) and an altitude (ft).
double climb_n1(double tat, double altitude);

}  // namespace aero
