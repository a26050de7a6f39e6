// The main of every test program. CTest runs a program once per suite, so a run whose selected
// tests were all skipped (a world database that is not there) ends with 77, which CTest reports
// as skipped; any failure still ends with 1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testkit/testkit.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  const int result = RUN_ALL_TESTS();
  const testing::UnitTest& run = *testing::UnitTest::GetInstance();
  if (result == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0) {
    return testkit::kSkippedExitCode;
  }
  return result;
}
