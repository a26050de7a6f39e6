/*
 * Checks the string helpers on short texts, with starts and lengths that run past the end.
 */
#include "runtime/strings.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

TEST(Strings, OneBasedHelpersAsTheOriginalRuntime) {
  EXPECT_EQ(mid("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(mid("ABC", 3), "C");
  EXPECT_EQ(mid("ABC", 5, 2), "");
  EXPECT_EQ(mid("ABC", 2, 10), "BC");
  EXPECT_EQ(left("ABC", 5), "ABC");
  EXPECT_EQ(right("ABC", 2), "BC");
  EXPECT_EQ(instr(1, "EGLL EGKK", "EGKK"), 6);
  // The only match begins at 6, so a search from 7 has already passed it.
  EXPECT_EQ(instr(7, "EGLL EGKK", "EGKK"), 0);
  EXPECT_EQ(instr(1, "ABC", ""), 1);
  EXPECT_EQ(trim("  A B  "), "A B");
  EXPECT_EQ(trim("\tA"), "\tA");  // only blanks are trimmed
  EXPECT_EQ(upper("egll1"), "EGLL1");
  EXPECT_TRUE(iequals("Fmc_Size", "FMC_SIZE"));
  // Texts of different length are never equal, whatever their common start.
  EXPECT_FALSE(iequals("FMC", "FMC_"));
}

}  // namespace
}  // namespace runtime
