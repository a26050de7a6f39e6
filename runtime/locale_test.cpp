#include "runtime/locale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace runtime {
namespace {

TEST(Locale, SeparatorsOfThePinnedLocale) {
  ::setenv("LC_ALL", "C", 1);
  EXPECT_EQ(decimal_separator(), ".");
  EXPECT_EQ(monetary_decimal_separator(), ".");  // the C locale gives none; "." is taken
  ::setenv("LC_ALL", "no_such_locale", 1);
  EXPECT_EQ(decimal_separator(), ".");           // an unknown locale falls back
  ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace runtime
