// The calculator: the registration and the total weight, and refusal of other expressions.
#include "sim/calculator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The module runs a copy of the compiled code, as it does, not the code itself.
std::vector<char> copy_of(const void* code, std::int32_t size) {
  // The size counts the terminating zero, which execute compares too, so a copy without it would
  // not match.
  std::vector<char> copy(static_cast<std::size_t>(size));
  std::memcpy(copy.data(), code, copy.size());
  return copy;
}

TEST(Calculator, RegistrationAndTotalWeight) {
  simhost::Variables v;
  // Three tanks of 1000 gallons at 6.7 pounds add 20100 to the 89000 empty: 109100 pounds, about
  // 49486.93 kg.
  for (std::int32_t tank : {0x12F, 0x130, 0x131}) v.set(tank, 1000.0);
  v.set(0x132, 6.7);
  simhost::Calculator calc(v);
  calc.registration = "G-ABCD";

  const void* code = nullptr;
  std::int32_t size = 0;
  ASSERT_NE(calc.precompile("(A:ATC ID, string)", &code, &size), 0);
  EXPECT_GT(size, 0);
  const char* text = nullptr;
  // The copy dies at the end of this statement; the text stays readable because it points into
  // calc.registration.
  EXPECT_NE(calc.execute(copy_of(code, size).data(), nullptr, nullptr, &text), 0);
  EXPECT_STREQ(text, "G-ABCD");

  ASSERT_NE(calc.precompile("(A:TOTAL WEIGHT, kilogram)", &code, &size), 0);
  double kg = 0;
  EXPECT_NE(calc.execute(copy_of(code, size).data(), &kg, nullptr, nullptr), 0);
  EXPECT_NEAR(kg, (89000.0 + 3000.0 * 6.7) * 0.45359237, 1e-6);
}

TEST(Calculator, OtherExpressionsFail) {
  simhost::Variables v;
  simhost::Calculator calc(v);
  // Matching takes the whole string, so a known variable with another unit fails as well.
  for (const char* text : {"(A:XYZ, bool)", "(A:ATC ID, number)", "", "(A:TOTAL WEIGHT, pounds)"}) {
    // Starting non-null and non-zero shows that a failed precompile overwrites both outputs.
    const void* code = &calc;
    std::int32_t size = 9;
    EXPECT_EQ(calc.precompile(text, &code, &size), 0) << text;
    EXPECT_EQ(code, nullptr);
    EXPECT_EQ(size, 0);
  }
  EXPECT_EQ(calc.precompile(nullptr, nullptr, nullptr), 0);
  double number = 5;
  const char other[] = "(A:XYZ, bool)";
  EXPECT_EQ(calc.execute(other, &number, nullptr, nullptr), 0) << "code that is no expression";
  EXPECT_EQ(calc.execute(nullptr, &number, nullptr, nullptr), 0);
  // Neither refused call wrote its result: the 5 is still there.
  EXPECT_EQ(number, 5);
}

}  // namespace
