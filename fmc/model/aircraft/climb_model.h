#pragma once
// The climb side of the performance model: the climb along a leg of the route in one-second
// steps, at the rate of the climb fits.

#include <cstdint>
#include <utility>

#include "aero/climb.h"

namespace lunavex {

struct Fmc;

// True airspeed and the rate-of-climb fits live with the simulator stand-in's aircraft, which
// flies the same climb (aero/climb.h).
using aero::climb_descent_rate;
using aero::true_airspeed;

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
