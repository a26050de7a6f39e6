#pragma once
// Times of day ahead of the simulator clock, as the lateral pages show them.

#include <cstdint>

namespace lunavex {

// The time of day `minutes` after the clock's hour and minute: hours x 100 + minutes, the
// minutes keeping their fraction, the hours wrapped past midnight (the seconds are not used).
// A time that cannot be told (minutes not finite or not ahead) is 0, which shows no time.
float eta_from_clock(std::int32_t hour, std::int32_t minute, double minutes);

// The ground speed an ETA divides by: below a knot the aircraft counts as standing and the
// caller's standing speed is used, so a speed near zero never makes a time of hundreds of years.
double eta_ground_speed(double ground_speed, double standing_speed);

}  // namespace lunavex
