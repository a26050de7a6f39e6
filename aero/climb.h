#pragma once
// The climb performance both the FMC's predictions and the simulator stand-in's aircraft use,
// so that a predicted climb is the climb flown: true airspeed by altitude, the rate of climb
// from fits in altitude blended by the fuel state and the speed, and the climb N1 limit.

#include <cstdint>

#include "aero/atmosphere.h"

namespace aero {

// True airspeed (kt) of an indicated airspeed (kt) at an altitude (ft).
float true_airspeed(float speed, std::int32_t altitude);

// Rate of climb (ft/min, at least 500) for a fuel quantity in percent, an altitude (ft), a
// mode (0 the climb every caller flies, 1 the second set of fits) and a speed (kt). Any other
// mode gives 500. A speed so far from the fits' base that (speed - base) x 100 leaves 16 bits
// throws runtime::Overflow.
std::int32_t climb_descent_rate(float fuel_percent, std::int32_t altitude, std::int16_t mode, std::int16_t speed);

// The least vertical speed (ft/min) the managed climb keeps while it gains speed below 15000 ft:
// at the speed-limit altitude the climb speed is taken up at this rate, the rest of the climb
// thrust's energy going into speed.
inline constexpr double kAcceleratingClimbRate = 1000;

// Knots of true airspeed a second gained by an aircraft whose thrust could climb it at
// `excess_fpm` while it climbs at `climb_fpm`, at a true airspeed (kt): the energy left over goes
// into speed. The simulator stand-in's aircraft moves by it, and the FMC's climb model takes up
// speed by it.
double energy_acceleration(double excess_fpm, double climb_fpm, double tas_kt);

// The climb fits give the rate of a climb at a held indicated airspeed, in which the true
// airspeed grows as the air thins. The energy a second that such a climb takes, as ft/min of
// climb, is the rate times this factor, at a true airspeed (kt) growing by `tas_gain_per_ft`
// (kt a foot of climb; a falling true airspeed gives a factor below 1).
double held_speed_climb_factor(double tas_kt, double tas_gain_per_ft);

// The calibrated airspeed (kt) of Mach `mach` at `altitude` ft in the standard atmosphere, and
// the Mach of a calibrated airspeed there (the tropospheric pressure at any altitude).
double mach_to_cas(double altitude, double mach);
double cas_to_mach(double altitude, double cas);

// The managed climb's speed schedule, which the guidance flies and the FMC's climb model
// predicts: the climb speed `speed` (kt) up to kClimbBlendFrom, from there blending linearly
// towards the calibrated airspeed of the climb Mach `mach` at kClimbMachAltitude, from which the
// Mach is flown (its calibrated airspeed, falling as the air thins). Returns kt.
inline constexpr double kClimbBlendFrom = 18000;     // ft
inline constexpr double kClimbMachAltitude = 26000;  // ft
double managed_climb_speed(double altitude, double speed, double mach);

// The full climb's N1 limit (percent) at a total air temperature (degrees C) and an altitude (ft).
double climb_n1(double tat, double altitude);

}  // namespace aero
