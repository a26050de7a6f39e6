#pragma once
// The engine side of the performance model: N1 limits for take-off, climb, go-around and
// cruise, the holding speed and the fuel flow. Pure curve fits selected by temperature or
// altitude bands; they read nothing but their arguments and return 0 for an argument outside
// every band or a rating they do not know.

#include <cstdint>

namespace lunavex {

// Take-off ratings as the tables know them: 24 the full rating (23.5K), 22 and 20 the derates.
// The record's `to_rating` 0, 1, 2 maps to 24 - 2 x `to_rating`.
inline constexpr std::int16_t kRatingFull = 24;
inline constexpr std::int16_t kRating22 = 22;
inline constexpr std::int16_t kRating20 = 20;

// Take-off N1 (%) at a temperature (deg C) and altitude (ft), interpolated in 10-degree bands.
float takeoff_n1(float temperature, float altitude, std::int16_t rating);

// Take-off N1 with an assumed temperature: the N1 at the assumed temperature less the
// reduction of `assumed_temp_n1_table` for the difference to the outside temperature. An
// assumed temperature outside -999 .. 999 deg C has a base of 0, so only the reduction is left.
float takeoff_n1_assumed_temp(float oat, float assumed_temperature, float altitude, std::int16_t rating);

// N1 reduction (%) for an assumed temperature `difference` degrees above the outside one.
float assumed_temp_n1_table(float difference, float oat, std::int16_t rating);

// Climb N1 (%); `climb_rating` 0 CLB, 1 CLB-1 (3% less, tapering out from 10000 to 15000 ft),
// 2 CLB-2 (6% less, tapering out from 5000 to 15000 ft).
float climb_n1(float temperature, float altitude, std::int16_t climb_rating);

// Maximum go-around N1 (%); the derated ratings are held to 94.2 above 50 deg C.
float go_around_n1(float temperature, float altitude, std::int16_t rating);

// Maximum cruise N1 (%).
float cruise_n1_limit(float temperature, float altitude);

// Holding speed (kt) at an altitude (ft) for a gross weight in thousands of pounds.
float holding_speed(std::int32_t altitude, float gross_weight);

// Fuel flow (lb per hour) at an altitude (ft) and an N1 (%); above 30000 ft the line from
// 15000 to 30000 ft is extended.
float fuel_flow(std::int32_t altitude, float n1);

}  // namespace lunavex
