/*
 * Predicts a climb by stepping altitude, distance and ground speed forward one second at a time.
 * Three of the integrators share one loop and differ only in the Mach and the 10000 ft stop; the
 * accelerating climb has its own loop, which also raises the speed. Both loops read the leg's wind
 * and course once at the start and finish each step with the same distance calculation. A call
 * therefore covers a single leg: the caller bounds it with the limit and goes on with the next
 * point, passing the same running values.
 */
#include "fmc/model/aircraft/climb_model.h"

#include <algorithm>

#include "fmc/fmc.h"
#include "fmc/navdb/geodesy.h"
#include "runtime/rounding.h"

namespace lunavex {
namespace {

constexpr float kSpeedLimitAltitude = 10000;  // ft: the lower segment ends above it

// The leg from `from_point` on: its index for the wind and its course less the magnetic
// variation.
struct Leg {
  std::size_t wind;
  float course;
};
Leg leg_from(const Fmc& fmc, std::int16_t from_point) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  // The upper bound is kPlanPoints - 2 because the course is read one element further on. A leg's
  // course is stored at its end point and its wind at its start: from point 0, course[1] and wind
  // 0.
  const auto j = static_cast<std::size_t>(std::clamp<int>(from_point, 0, kPlanPoints - 2));
  float course = plan.course[j + 1];
  return {j, subtract_angle_360(course, fmc.core.link.sim_state.mag_var)};
}

// The distance flown in one second from the last ground speed to the one at `speed` and the
// new altitude: the mean of the two.
void one_second_along(const Fmc& fmc, const Leg& leg, float speed, float altitude, float& ground_speed, float& distance) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const float tas = true_airspeed(speed, runtime::to_int32(altitude));
  const auto next =
      static_cast<float>(ground_speed_on_course(plan.wind_speed[leg.wind], plan.wind_direction[leg.wind], tas, leg.course));
  // Dividing by 7200 halves the sum and turns an hour into a second: 250 kt and then 254 kt give
  // 504 / 7200 = 0.07 NM. The old ground speed is needed here, so it is replaced only afterwards.
  distance = static_cast<float>(distance + (static_cast<double>(ground_speed) + next) / 7200);
  ground_speed = next;
}

// `mach` 0: at `speed` throughout; else on the managed climb's schedule of `speed` and `mach`.
std::pair<float, float> climb_segment(const Fmc& fmc, float& ground_speed, float speed, float mach, float& altitude,
                                      float target, float& distance, double limit, std::int16_t from_point,
                                      bool below_speed_limit) {
  const Leg leg = leg_from(fmc, from_point);
  const float fuel_percent = fmc.core.link.sim_state.fuel_percent;
  auto flown = [&](float at) { return mach > 0 ? scheduled_climb_speed(speed, mach, at) : speed; };
  // The bounds are checked only between steps, so the last step may overshoot: at 5982 ft/min a
  // climb from 0 ft to a target of 1 ft ends near 99.7 ft.
  while (altitude < target && (!below_speed_limit || altitude <= kSpeedLimitAltitude) && distance <= limit) {
    // The fits take a 16-bit speed, while the ground speed below uses the unrounded one. A
    // conversion that overflows throws before this step changes anything.
    const std::int16_t whole_speed = runtime::to_int16(flown(altitude));
    const std::int32_t rate = climb_descent_rate(fuel_percent, runtime::to_int32(altitude), 0, whole_speed);
    const double climbed = mach > 0 ? scheduled_climb_rate(rate, speed, mach, altitude) : rate;
    altitude = static_cast<float>(altitude + climbed / 60.0);
    // The altitude is already the new one, so on a schedule the speed is looked up again for it.
    one_second_along(fmc, leg, flown(altitude), altitude, ground_speed, distance);
  }
  return {altitude, distance};
}

}  // namespace

std::pair<float, float> integrate_climb_segment(const Fmc& fmc, float& ground_speed, float speed, float& altitude,
                                                float target, float& distance, double limit, std::int16_t from_point) {
  // Mach 0 selects the constant speed, and true the stop above 10000 ft.
  return climb_segment(fmc, ground_speed, speed, 0, altitude, target, distance, limit, from_point, true);
}

std::pair<float, float> integrate_upper_climb_segment(const Fmc& fmc, float& ground_speed, float speed,
                                                      float& altitude, float target, float& distance, double limit,
                                                      std::int16_t from_point) {
  return climb_segment(fmc, ground_speed, speed, 0, altitude, target, distance, limit, from_point, false);
}

std::pair<float, float> integrate_managed_climb_segment(const Fmc& fmc, float& ground_speed, float speed, float mach,
                                                        float& altitude, float target, float& distance, double limit,
                                                        std::int16_t from_point) {
  return climb_segment(fmc, ground_speed, speed, mach, altitude, target, distance, limit, from_point, false);
}

float scheduled_climb_speed(float speed, float mach, float altitude) {
  return static_cast<float>(aero::managed_climb_speed(altitude, speed, mach));
}

double scheduled_climb_rate(std::int32_t rate, float speed, float mach, float altitude) {
  constexpr float kAbove = 1000;  // ft over which the true airspeeds' growth is taken
  const float here = scheduled_climb_speed(speed, mach, altitude);
  const aero::Air air = aero::air_at(altitude), above = aero::air_at(altitude + kAbove);
  const double tas = aero::tas_of_cas(air, here);
  // Growth of true airspeed per foot if the present indicated speed were kept; the next line takes
  // the schedule's own speed 1000 ft higher.
  const double held_gain = (aero::tas_of_cas(above, here) - tas) / kAbove;
  const double scheduled_gain = (aero::tas_of_cas(above, scheduled_climb_speed(speed, mach, altitude + kAbove)) - tas) / kAbove;
  // Multiplying gives the total energy as a climb rate and dividing shares it out again. Where the
  // schedule has the same speed at both altitudes the factors cancel and the rate comes back
  // unchanged.
  return rate * aero::held_speed_climb_factor(tas, held_gain) / aero::held_speed_climb_factor(tas, scheduled_gain);
}

double climb_speed_gain(std::int32_t rate, float speed, std::int32_t altitude) {
  const float tas = true_airspeed(speed, altitude);
  const double gain_per_ft = (true_airspeed(speed, altitude + 1000) - tas) / 1000.0;
  const double excess = rate * aero::held_speed_climb_factor(tas, gain_per_ft);
  // The acceleration is in true airspeed, and speed / tas scales it to indicated: at 250 kt and
  // 10000 ft the true airspeed is 283.2 kt, so 1 kt of it counts as 0.88 kt.
  return aero::energy_acceleration(excess, aero::kAcceleratingClimbRate, tas) * speed / tas;
}

std::pair<float, float> integrate_climb_acceleration(const Fmc& fmc, float& ground_speed, float& speed, float to_speed,
                                                     float& altitude, float target, float& distance, double limit,
                                                     std::int16_t from_point) {
  const Leg leg = leg_from(fmc, from_point);
  const float fuel_percent = fmc.core.link.sim_state.fuel_percent;
  // With the speed already reached, nothing is changed and the inputs are returned.
  while (speed < to_speed && altitude < target && distance <= limit) {
    const std::int32_t rate =
        climb_descent_rate(fuel_percent, runtime::to_int32(altitude), 0, runtime::to_int16(speed));
    const double gained = climb_speed_gain(rate, speed, runtime::to_int32(altitude));
    // Written as a negation so that a NaN ends the loop too. The speed is then still below
    // to_speed, which the caller can see from the reference.
    if (!(gained > 0)) break;  // no thrust left to gain speed with: the climb goes on as it is
    // Capped so that the final step lands exactly on to_speed, which ends the loop: 289.5 kt plus
    // 1.2 kt towards 290 kt gives 290 kt.
    speed = std::min(to_speed, static_cast<float>(speed + gained));
    altitude = static_cast<float>(altitude + aero::kAcceleratingClimbRate / 60);
    one_second_along(fmc, leg, speed, altitude, ground_speed, distance);
  }
  return {altitude, distance};
}

}  // namespace lunavex
