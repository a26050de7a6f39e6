#pragma once
// The climb side of the performance model: true airspeed by altitude, the rate of climb from
// fits in altitude blended by the fuel state and the speed, and the climb along a leg of the
// route in one-second steps.

#include <cstdint>
#include <utility>

namespace lunavex {

struct Fmc;

// True airspeed (kt) of an indicated airspeed (kt) at an altitude (ft).
float true_airspeed(float speed, std::int32_t altitude);

// Rate of climb (ft/min, at least 500) for a fuel quantity in percent, an altitude (ft), a
// mode (0 the climb every caller flies, 1 the second set of fits) and a speed (kt). Any other
// mode gives 500. A speed so far from the fits' base that (speed - base) x 100 leaves 16 bits
// throws runtime::Overflow.
std::int32_t climb_descent_rate(float fuel_percent, std::int32_t altitude, std::int16_t mode, std::int16_t speed);

// Climbs at the indicated airspeed `speed` along the leg from route point `from_point` to the
// next one, in one-second steps, while the altitude is below `target`, not above 10000 ft and
// the distance flown not beyond `limit` (each tested before a step). A step climbs at the rate
// of the altitude before it, with the fuel state of the aircraft, and adds the mean of the
// last and the new ground speed (the leg's wind at `from_point`, its course less the magnetic
// variation) over the second. Altitude (ft), distance (NM from the origin) and the last ground
// speed (kt) are carried in and out, so a caller chains segments; returns (altitude,
// distance). A speed outside the fits' 16-bit range throws runtime::Overflow.
std::pair<float, float> integrate_climb_segment(const Fmc& fmc, float& ground_speed, float speed, float& altitude,
                                                float target, float& distance, double limit, std::int16_t from_point);
// The same without the 10000 ft stop.
std::pair<float, float> integrate_upper_climb_segment(const Fmc& fmc, float& ground_speed, float speed,
                                                      float& altitude, float target, float& distance, double limit,
                                                      std::int16_t from_point);

}  // namespace lunavex
