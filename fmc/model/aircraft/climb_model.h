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

// The same on the managed climb's schedule (aero::managed_climb_speed) of the climb speed `speed`
// and the climb Mach `mach`, as the guidance flies it: the speed, blending towards the Mach's
// speed from 18000 ft (faster or slower than the climb speed), then the Mach.
std::pair<float, float> integrate_managed_climb_segment(const Fmc& fmc, float& ground_speed, float speed, float mach,
                                                        float& altitude, float target, float& distance, double limit,
                                                        std::int16_t from_point);

// The managed climb's schedule (aero::managed_climb_speed) of the climb speed `speed` and the
// Mach `mach` at `altitude`.
float scheduled_climb_speed(float speed, float mach, float altitude);
// The rate of climb (ft/min) on that schedule at `altitude` where the climb fits give `rate`: the
// fits' climb holds its indicated airspeed, so the energy it takes (aero::held_speed_climb_factor)
// is shared with the schedule's own change of true airspeed (above the Mach's altitude a falling
// one, which climbs faster; above the tropopause none). The true airspeeds are the standard
// atmosphere's (aero/atmosphere.h), whose tropopause the quadratic true_airspeed lacks.
double scheduled_climb_rate(std::int32_t rate, float speed, float mach, float altitude);

// Knots of indicated airspeed gained in one second at `speed` kt and `altitude` ft by an
// aircraft that the climb fits give `rate` ft/min there, while it climbs
// aero::kAcceleratingClimbRate: the fits' energy (a held-speed climb's, aero::held_speed_climb_factor)
// less the climb's goes into speed.
double climb_speed_gain(std::int32_t rate, float speed, std::int32_t altitude);

// The climb speed taken up at the speed-limit altitude: from `speed` (kt, carried in and out)
// towards `to_speed`, climbing aero::kAcceleratingClimbRate while the rest of the climb fits'
// rate at the present speed goes into speed (aero::energy_acceleration), in one-second steps
// while the speed is below `to_speed`, the altitude below `target` and the distance not beyond
// `limit`. Altitude, distance and ground speed are carried as in integrate_climb_segment.
std::pair<float, float> integrate_climb_acceleration(const Fmc& fmc, float& ground_speed, float& speed, float to_speed,
                                                     float& altitude, float target, float& distance, double limit,
                                                     std::int16_t from_point);

}  // namespace lunavex
