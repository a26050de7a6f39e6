/*
 * Checks both conversions byte for byte, on a round trip and on input that has no counterpart.
 */
#include "runtime/cp1252.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

TEST(Cp1252, DegreeSignAndHighCharactersRoundTrip) {
  const std::string ansi = std::string("N47") + kDegreeSign + "27.5 \x80 \x9F";
  const std::string utf8 = cp1252_to_utf8(ansi);
  // The literal is split because \xB0 followed by 27 would be read as one longer escape.
  EXPECT_EQ(utf8, "N47\xC2\xB0" "27.5 \xE2\x82\xAC \xC5\xB8");
  EXPECT_EQ(utf8_to_cp1252(utf8), ansi);
}

TEST(Cp1252, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(utf8_to_cp1252("\xE4\xB8\xAD"), "?");  // a CJK character
  EXPECT_EQ(utf8_to_cp1252("a\xC3"), "a?");        // cut sequence
  EXPECT_EQ(cp1252_to_utf8("\x81"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace runtime
