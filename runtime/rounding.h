#pragma once
// Whole-number conversions as the original runtime made them: an implicit conversion rounds
// to nearest with halves to even and raises an overflow error when the value does not fit.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace runtime {

// The runtime's error 6: a value does not fit the whole-number type it is converted to.
class Overflow : public std::overflow_error {
 public:
  explicit Overflow(const std::string& what) : std::overflow_error(what) {}
};

// Rounds to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double round_half_even(double value);

// Drops the fraction, toward zero (-2.7 -> -2).
double truncate_toward_zero(double value);

// Largest whole number not above the value (-2.7 -> -3).
double floor_whole(double value);

// Rounds halves to even and narrows; throws Overflow when the result does not fit (or is NaN).
std::int16_t to_int16(double value);
std::int32_t to_int32(double value);

// Drops the fraction of a simulator or shared-block value and narrows it to 32 bits, defined
// for every input: NaN gives 0, a value beyond the range gives the nearest end (1e12 ->
// 2147483647), anything else truncates toward zero (-2.7 -> -2).
std::int32_t truncate_to_int32(double value);

// A value as a 32-bit float that is always a number: NaN gives 0, a value beyond the float's
// range (infinity too) gives the nearest end. For what is written into a shared block.
float finite_float(double value);

// Narrows a whole number; throws Overflow when it does not fit.
std::int16_t narrow_int16(long long value);

}  // namespace runtime
