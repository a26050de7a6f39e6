#pragma once
// The simulator values the systems steps read, each checked once for what the simulator can
// mean: a value that cannot be one (not a number, infinite, far out of range) is a bad
// reading, and a step that sees one leaves alone what depends on it.

#include <cmath>
#include <cstdint>
#include <optional>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace sim_var {
inline constexpr std::int32_t clock_second = 0x05, clock_minute = 0x07;
inline constexpr std::int32_t electrical_switch = 0x0D;
inline constexpr std::int32_t on_ground = 0x3C;
inline constexpr std::int32_t indicated_airspeed = 0x3D;
inline constexpr std::int32_t left_tank = 0x130, right_tank = 0x12F, centre_tank = 0x131;
inline constexpr std::int32_t ground_power_condition = 0x143;
inline constexpr std::int32_t battery_master = 0x16C;
inline constexpr std::int32_t engine1_master = 0x230, engine2_master = 0x23A;
inline constexpr std::int32_t engine1_speed = 0x270, engine2_speed = 0x283;
inline constexpr std::int32_t avionics_master = 0x2E4;
inline constexpr std::int32_t ground_speed = 0x340;
inline constexpr std::int32_t flap_handle = 0x148, flap_position = 0x149;
inline constexpr std::int32_t pushback_flag = 0x362;
inline constexpr std::int32_t flight_director = 0x318;
}  // namespace sim_var

// A simulator switch or flag: set when it reads non-zero.
inline bool sim_flag(Module& m, std::int32_t id) { return m.panel.variable(id) != 0.0; }

// The clock's minute, whole; nullopt for a reading that is no minute of an hour.
inline std::optional<std::int32_t> clock_minute(Module& m) {
  const double minute = m.panel.variable(sim_var::clock_minute);
  if (!(minute >= 0.0 && minute < 60.0)) return std::nullopt;
  return runtime::truncate_to_int32(minute);
}

// An engine's speed in percent; nullopt for a reading that is no engine speed (not a number,
// infinite, below 0 or above 200 %).
inline constexpr double kMaxEngineSpeed = 200.0;
inline std::optional<double> engine_speed(Module& m, std::int32_t id) {
  const double speed = m.panel.variable(id);
  if (!(speed >= 0.0 && speed <= kMaxEngineSpeed)) return std::nullopt;
  return speed;
}

// Whether a tank reading is a quantity in gallons at all (not a number, infinite, below 0 or
// above a million gallons is not).
inline constexpr double kMaxTankGallons = 1.0e6;
inline bool is_tank_quantity(double gallons) { return gallons >= 0.0 && gallons <= kMaxTankGallons; }

}  // namespace pellwick
