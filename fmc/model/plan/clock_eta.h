#pragma once
// Times of day ahead of the simulator clock, as the lateral pages show them.

#include <cstdint>

namespace lunavex {

// The time of day `minutes` after the clock's hour and minute: hours x 100 + minutes, the
// minutes keeping their fraction, the hours wrapped past midnight (the seconds are not used).
float eta_from_clock(std::int32_t hour, std::int32_t minute, double minutes);

}  // namespace lunavex
