#include "testkit/testkit.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <chrono>
#include <filesystem>

namespace testkit {
namespace {

TEST(Testkit, ATempFolderIsFreshAndGoesWithEverythingInIt) {
  std::filesystem::path kept;
  {
    TempFolder a("testkit"), b("testkit");
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(std::filesystem::is_empty(a.path()));
    write_file(a / "sub" / "f.bin", std::string("x\0y", 3));
    EXPECT_EQ(read_file(a / "sub" / "f.bin"), std::string("x\0y", 3));
    kept = a.path();
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

// The skip of a test that needs a device: the reason for what is missing or is a file in its
// place, nothing for the device itself. A machine where /dev/full was replaced by a regular file
// (a write renamed over it, run as root) skips those tests instead of writing into that file.
TEST(Testkit, ATestThatNeedsADeviceKnowsWhenItIsNotThere) {
  TempFolder t("testkit");
  write_file(t / "full", "");
  std::filesystem::create_directory(t / "folder");
  EXPECT_EQ(character_device_fault(t / "full"), (t / "full").string() + " is a regular file, not a character device");
  EXPECT_EQ(character_device_fault(t / "folder"), (t / "folder").string() + " is a folder, not a character device");
  EXPECT_EQ(character_device_fault(t / "missing"), (t / "missing").string() + " is missing (No such file or directory)");
  if (std::filesystem::is_character_file("/dev/null")) EXPECT_EQ(character_device_fault("/dev/null"), "");
}

TEST(Testkit, CommandsGiveTheirStatusAndOutput) {
  EXPECT_EQ(run_command("printf 'a b'; exit 3").status, 3);
  EXPECT_EQ(run_command("printf 'a b'").out, "a b");
  EXPECT_EQ(run_command("echo oops >&2", true).out, "oops\n");
  EXPECT_EQ(run_command("echo oops >&2", false).out, "");
  TempFolder t("testkit");
  const auto odd = t / "it's here";
  write_file(odd, "q");
  EXPECT_EQ(run_command("cat " + shell_quoted(odd)).out, "q");
}

TEST(Testkit, AWaitAsksUntilItsConditionHoldsAndGivesUpAtItsLimit) {
  using namespace std::chrono_literals;
  int asked = 0;
  EXPECT_TRUE(wait_until([&] { return ++asked == 5; }));
  EXPECT_EQ(asked, 5);
  asked = 0;
  EXPECT_TRUE(wait_until([&] { return ++asked == 1; }, 0ms));  // asked once even without time
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(wait_until([] { return false; }, 50ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
}

TEST(Testkit, GoldenImagesReportTheFirstDifference) {
  const std::string golden = fixture_text("idpages/pos_init_nav.txt");
  ASSERT_FALSE(golden.empty());
  expect_golden(golden, "idpages/pos_init_nav.txt");
  std::string changed = golden;
  changed[3] ^= 1;
  EXPECT_NONFATAL_FAILURE(expect_golden(changed, "idpages/pos_init_nav.txt"), "first difference at byte 3");
  EXPECT_NONFATAL_FAILURE(expect_golden(golden.substr(0, 2), "idpages/pos_init_nav.txt"), "first difference at byte 2");
}

}  // namespace
}  // namespace testkit
