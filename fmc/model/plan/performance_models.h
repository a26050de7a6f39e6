#pragma once
// The performance models that the route predictions and the hold pages use, reached through
// the state object. Each starts as this subsystem's model; a test puts fixed models in their
// place (a constant true airspeed, climb rate, fuel flow or holding speed, a profile with a
// chosen T/C and T/D).

#include <cstdint>
#include <functional>

#include "fmc/model/aircraft/climb_model.h"
#include "fmc/model/aircraft/thrust_model.h"
#include "fmc/model/plan/vertical_profile.h"

namespace lunavex {

struct Fmc;

struct PerformanceModels {
  std::function<float(float speed, std::int32_t altitude)> true_airspeed = lunavex::true_airspeed;
  std::function<std::int32_t(float fuel_percent, std::int32_t altitude, std::int16_t mode, std::int16_t speed)>
      climb_descent_rate = lunavex::climb_descent_rate;
  std::function<float(float temperature, float altitude)> cruise_n1_limit = lunavex::cruise_n1_limit;
  std::function<float(std::int32_t altitude, float n1)> fuel_flow = lunavex::fuel_flow;
  std::function<float(std::int32_t altitude, float gross_weight)> holding_speed = lunavex::holding_speed;
  std::function<void(Fmc&)> vertical_profile = compute_vertical_profile;
};

}  // namespace lunavex
