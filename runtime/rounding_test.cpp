/*
 * Pins the whole-number conversions at the values where they differ or stop fitting: halves,
 * negative fractions, the ends of the integer types, infinity and NaN. Out-of-range input
 * separates the two families: truncate_to_int32 must still give a number, while the narrowing
 * functions must throw Overflow.
 */
#include "runtime/rounding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace runtime {
namespace {

TEST(Rounding, HalvesGoToEven) {
  const std::pair<double, double> cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {0.49, 0}, {0.51, 1}, {-0.51, -1}, {12345.5, 12346}};
  for (auto [in, want] : cases) EXPECT_EQ(round_half_even(in), want) << in;
}

TEST(Rounding, TruncationAndFloor) {
  EXPECT_EQ(truncate_toward_zero(-2.7), -2);
  EXPECT_EQ(truncate_toward_zero(2.7), 2);
  EXPECT_EQ(floor_whole(-2.7), -3);
}

TEST(Rounding, SimulatorValuesTruncateToInt32ForEveryInput) {
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
  // before the minus is applied.
  const struct {
    double value;
    std::int32_t expected;
  } cases[] = {
      {std::nan(""), 0},       {-2.7, -2},         {2.7, 2},
      {1e12, 2147483647},      {-1e12, -2147483647 - 1}, {INFINITY, 2147483647},
      {-INFINITY, -2147483647 - 1}, {2147483647.9, 2147483647}, {-0.5, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(truncate_to_int32(c.value), c.expected) << c.value;
}

TEST(Rounding, NarrowingRaisesOverflowOutsideTheType) {
  EXPECT_EQ(to_int16(32767.4), 32767);
  EXPECT_EQ(to_int16(-32768.5), -32768);  // half to even stays inside
  // Halfway between 32767 and 32768 the even neighbour is 32768, one past the type.
  EXPECT_THROW(to_int16(32767.5), Overflow);
  EXPECT_THROW(to_int16(-32769), Overflow);
  EXPECT_THROW(to_int16(std::nan("")), Overflow);
  EXPECT_EQ(to_int32(2147483647.0), 2147483647);
  EXPECT_THROW(to_int32(2147483648.0), Overflow);
  EXPECT_EQ(narrow_int16(-32768), -32768);
  EXPECT_THROW(narrow_int16(40000), Overflow);
}

}  // namespace
}  // namespace runtime
