/*
 * Pins the formatter's output with tables of value, pattern and expected text, run through
 * format_number. Finite values cover rounding, placeholders, literals, grouping and sections; a
 * second table covers NaN and the infinities, and single checks cover a comma as decimal mark.
 */
#include "runtime/format.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>

namespace runtime {
namespace {

TEST(FormatNumber, PatternsAsTheOriginalRuntime) {
  const std::tuple<double, const char*, const char*> cases[] = {
      {3.14159, "000.00", "003.14"},
      {123.456, "000.00", "123.46"},
      {1234.5, "000.00", "1234.50"},   // more digits than placeholders all show
      {42, "#0000", "0042"},
      {123456, "#0000", "123456"},
      {0, "#0000", "0000"},
      {7.25, "00.0", "07.3"},          // halves away from zero
      {7.35, "00.0", "07.4"},
      {1.005, "0.00", "1.01"},         // the decimal value, not its binary neighbour
      {-2.5, "0", "-3"},
      {-0.001, "0.00", "0.00"},        // no sign on a zero result
      {0.5, "#.0", ".5"},
      {2.5, "0.##", "2.5"},
      {2, "0.##", "2."},
      {1234567, "#,##0", "1,234,567"},
      {12, "#,##0", "12"},
      {59.96, "00.0", "60.0"},
      {5, "FL000", "FL005"},
      {350, "\\F\\L000", "FL350"},
      {5, "\"x\"0", "x5"},
      {-5, "0;(0)", "(5)"},
      {0, "0;(0);\"zero\"", "zero"},
      {99.5, "0", "100"},
  };
  // The value and pattern are printed on failure because the rows share this one line.
  for (auto [value, pattern, want] : cases) EXPECT_EQ(format_number(value, pattern), want) << value << " " << pattern;
}

// One dash stands for each placeholder, so "#,##0" gives four and no group comma. Negative
// infinity gets no sign and, like NaN, takes the first section.
TEST(FormatNumber, ValuesThatAreNoNumberShowDashes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::tuple<double, const char*, const char*> cases[] = {
      {nan, "000", "---"},     {inf, "00.0", "--.-"},  {-inf, "#.0", "-.-"},
      {nan, "FL000", "FL---"}, {nan, "0;(0)", "-"},    {-inf, "#,##0", "----"},
  };
  for (auto [value, pattern, want] : cases) EXPECT_EQ(format_number(value, pattern), want) << value << " " << pattern;
  // The chosen mark must also appear between dashes.
  EXPECT_EQ(format_number(nan, "00.0", ','), "--,-");
}

// The mark changes only in the output; the pattern keeps its '.'.
TEST(FormatNumber, DecimalMarkOfTheLocale) {
  EXPECT_EQ(format_number(3.25, "00.00", ','), "03,25");
}

}  // namespace
}  // namespace runtime
