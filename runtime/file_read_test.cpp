// Files read whole: what is refused (by name, at once) and what is read.
#include "runtime/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace runtime {
namespace {

namespace fs = std::filesystem;

class FileRead : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/file_read_XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(FileRead, ARegularFileIsReadWholeWithinItsLimit) {
  std::ofstream(dir / "a.cfg", std::ios::binary) << std::string("one\0two", 7);
  const auto read = read_regular_file(dir / "a.cfg", 7);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.bytes, std::string("one\0two", 7));
  const auto too_large = read_regular_file(dir / "a.cfg", 6);
  EXPECT_FALSE(too_large.ok());
  EXPECT_EQ(too_large.error, "is larger than 6 bytes");
  EXPECT_TRUE(too_large.bytes.empty());
}

// Each refused at once, never waited on or read without end: a FIFO with no writer (opening it
// for reading would wait), endless and full devices, a folder, a missing file.
TEST_F(FileRead, WhatIsNoRegularFileIsRefusedByKindAtOnce) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  const std::pair<fs::path, const char*> cases[] = {
      {dir / "fifo", "is not a regular file (a FIFO)"},
      {"/dev/zero", "is not a regular file (a character device)"},
      {"/dev/full", "is not a regular file (a character device)"},
      {dir / "folder", "is not a regular file (a folder)"},
      {dir / "missing", "cannot be opened (No such file or directory)"},
  };
  for (const auto& [file, why] : cases) {
    const auto read = read_regular_file(file, kSettingsFileLimit);
    EXPECT_EQ(read.error, why) << file;
    EXPECT_EQ(regular_file_fault(file), why) << file;
  }
  EXPECT_EQ(regular_file_fault(dir), "is not a regular file (a folder)");
}

}  // namespace
}  // namespace runtime
