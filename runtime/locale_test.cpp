#include "runtime/locale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace runtime {
namespace {

TEST(Locale, SeparatorsOfThePinnedLocale) {
  ::setenv("LC_ALL", "C", 1);
  EXPECT_EQ(decimal_separator(), ".");
  EXPECT_EQ(monetary_decimal_separator(), ".");  // the C locale gives none: the decimal one
  ::setenv("LC_ALL", "no_such_locale", 1);
  EXPECT_EQ(decimal_separator(), ".");           // an unknown locale falls back
  ::unsetenv("LC_ALL");
}

TEST(Locale, ABlankMonetarySeparatorFallsBackToTheDecimalOne) {
  const struct {
    const char *monetary, *decimal, *want;
  } cases[] = {{"", ",", ","}, {" ", ",", ","}, {"   ", ".", "."}, {",", ".", ","}, {".", ",", "."}};
  for (const auto& c : cases) EXPECT_EQ(monetary_or_decimal(c.monetary, c.decimal), c.want) << '"' << c.monetary << '"';
}

}  // namespace
}  // namespace runtime
