/*
 * Converts doubles and wide integers to whole or narrower values under two policies.
 * truncate_to_int32 and finite_float clamp to the target's range and turn NaN into 0, while
 * to_int16, to_int32 and narrow_int16 throw Overflow instead.
 */
#include "runtime/rounding.h"

#include <cmath>
#include <limits>

namespace runtime {

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double round_half_even(double value) {
  if (!std::isfinite(value)) return value;
  return std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
}

double truncate_toward_zero(double value) { return std::trunc(value); }

double floor_whole(double value) { return std::floor(value); }

std::int32_t truncate_to_int32(double value) {
  if (std::isnan(value)) return 0;
  // Limits are checked before the cast, since casting an out-of-range double is undefined.
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

float finite_float(double value) {
  // NaN fails both comparisons below and would pass through unclamped.
  if (std::isnan(value)) return 0.0f;
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(value > kMax ? kMax : value < -kMax ? -kMax : value);
}

std::int16_t to_int16(double value) {
  const double r = round_half_even(value);
  // The range is tested after rounding: 32767.4 fits, 32767.5 becomes 32768 and throws. The
  // negated form also catches NaN.
  if (!(r >= std::numeric_limits<std::int16_t>::min() && r <= std::numeric_limits<std::int16_t>::max()))
    throw Overflow("Overflow converting " + std::to_string(value) + " to a 16-bit integer");
  return static_cast<std::int16_t>(r);
}

std::int32_t to_int32(double value) {
  const double r = round_half_even(value);
  if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
    throw Overflow("Overflow converting " + std::to_string(value) + " to a 32-bit integer");
  return static_cast<std::int32_t>(r);
}

std::int16_t narrow_int16(long long value) {
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
    throw Overflow("Overflow converting " + std::to_string(value) + " to a 16-bit integer");
  return static_cast<std::int16_t>(value);
}

}  // namespace runtime
