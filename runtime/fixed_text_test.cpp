#include "runtime/fixed_text.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

TEST(FixedText, PadsCutsAndTrims) {
  FixedText<5> t("22L");
  EXPECT_EQ(t.str(), "22L  ");
  EXPECT_EQ(t.trimmed(), "22L");
  t = "ABCDEFG";
  EXPECT_EQ(t.str(), "ABCDE");
  ZeroText<4> z("AB");
  EXPECT_EQ(z.str(), std::string("AB\0\0", 4));
  EXPECT_EQ(z.trimmed(), "AB");
  FixedText<6> inner(" A B ");
  EXPECT_EQ(inner.trimmed(), "A B");
  EXPECT_EQ(FixedText<3>().trimmed(), "");
  static_assert(sizeof(FixedText<7>) == 7);
}

TEST(Bool16, MinusOneIsTrue) {
  EXPECT_EQ(to_bool16(true), -1);
  EXPECT_EQ(to_bool16(false), 0);
  EXPECT_TRUE(from_bool16(1));  // any non-zero reads as true
}

}  // namespace
}  // namespace runtime
