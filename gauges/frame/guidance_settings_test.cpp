/*
 * Checks the guidance settings reader against files written to a temporary folder: defaults for a
 * missing file or section, the scaling by tenths and the lower limit on the trim step.
 */
#include "gauges/frame/guidance_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "testkit/testkit.h"

namespace pellwick {

// Lets GoogleTest print the values when a comparison fails; it has to stand in the type's own
// namespace to be found.
std::ostream& operator<<(std::ostream& out, const GuidanceSettings& s) {
  return out << "MinHdgChange " << s.MinHdgChange << ", approach " << s.MaxApproachClimb << "/" << s.MaxApproachDescent
             << ", rate 1 " << s.Rate1AltDiff << " x " << s.Rate1Multiplier << ", rate 2 " << s.Rate2AltDiff << " x "
             << s.Rate2Multiplier << ", trim " << s.MaxTrimAmount;
}

namespace {

TEST(GuidanceSettings, DefaultsWithoutAFileOrKey) {
  testkit::TempFolder dir;
  const GuidanceSettings defaults{0.0, 3000, -3000, 25, 4.0f, 10, 2.5f, 50};
  EXPECT_EQ(read_guidance_settings(dir.path() / "missing.cfg"), defaults);
  std::ofstream(dir.path() / "other.cfg") << "[FMC_MAIN]\nIdentName=A319\n";
  EXPECT_EQ(read_guidance_settings(dir.path() / "other.cfg"), defaults);
}

TEST(GuidanceSettings, ReadsTheFileWithTenthsAndTheTrimFloor) {
  testkit::TempFolder dir;
  const auto file = dir.path() / "Lunavex.cfg";
  struct Case {
    const char* trim;
    float expected;
  };
  for (const Case c : {Case{"20", 50}, Case{"80", 80}, Case{"50", 50}, Case{"-5", 50}}) {
    // The section name is in lower case on purpose: it must match FMC_AUTOPILOT all the same. The
    // temporary stream closes at the end of the statement, so the file is complete before it is
    // read.
    std::ofstream(file) << "[fmc_autopilot]\nMinHdgChange=15\nMaxApproachClimb=2000\nMaxApproachDescent=-1500\n"
                           "Rate1AltDiff=30\nRate1Multiplier=35\nRate2AltDiff=12\nRate2Multiplier=15\nMaxTrimAmount="
                        << c.trim << "\n";
    // Settings compare exactly, so 15 * 0.1 is computed as the reader does it.
    const GuidanceSettings expected{15 * 0.1, 2000, -1500, 30, 3.5f, 12, 1.5f, c.expected};
    EXPECT_EQ(read_guidance_settings(file), expected) << "MaxTrimAmount=" << c.trim;
  }
}

}  // namespace
}  // namespace pellwick
