/*
 * Sets the two parsers side by side: val must find a leading number or give 0, parse_locale_number
 * must accept the text as a whole or give nothing.
 */
#include "runtime/val.h"

#include <gtest/gtest.h>

#include <utility>

namespace runtime {
namespace {

TEST(Val, LeadingNumberOfTheText) {
  // In "170.5,12,3" the comma ends the number, so val can read the first field of a
  // comma-separated line.
  const std::pair<const char*, double> cases[] = {
      {"12.5abc", 12.5}, {"  -3", -3}, {"1 2 3", 123}, {"abc", 0}, {"", 0}, {".5", 0.5},
      {"170.5,12,3", 170.5}, {"1E3", 1000}, {"2D2", 200}, {"&HFF", 255}, {"&O17", 15},
      {"+7x", 7}, {"-", 0}, {"5E", 5}, {"1e999", 0}};
  for (auto [in, want] : cases) EXPECT_DOUBLE_EQ(val(in), want) << in;
}

TEST(ParseLocaleNumber, WholeTextOrNothing) {
  EXPECT_EQ(parse_locale_number(" 123.5 ", '.'), 123.5);
  EXPECT_EQ(parse_locale_number("123,5", ','), 123.5);
  EXPECT_EQ(parse_locale_number("-0.25", '.'), -0.25);
  EXPECT_EQ(parse_locale_number("1e2", '.'), 100);
  // The comma is not the mark here, so the scan stops after 123 with text left over.
  EXPECT_FALSE(parse_locale_number("123,5", '.'));
  EXPECT_FALSE(parse_locale_number("", '.'));
  EXPECT_FALSE(parse_locale_number("  ", '.'));
  EXPECT_FALSE(parse_locale_number("12a", '.'));
  // A mark without a digit on either side is no number.
  EXPECT_FALSE(parse_locale_number(".", '.'));
}

}  // namespace
}  // namespace runtime
