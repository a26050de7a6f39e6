// Files read whole: what is refused (by name, at once) and what is read.
#include "runtime/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "testkit/testkit.h"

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
  EXPECT_EQ(too_large.fault, ReadFault::too_large);
  EXPECT_TRUE(too_large.bytes.empty());
}

// Each refused at once, never waited on or read without end: a FIFO with no writer (opening it
// for reading would wait), a folder, a missing file.
TEST_F(FileRead, WhatIsNoRegularFileIsRefusedByKindAtOnce) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  const std::pair<fs::path, const char*> cases[] = {
      {dir / "fifo", "is not a regular file (a FIFO)"},
      {dir / "folder", "is not a regular file (a folder)"},
      {dir / "missing", "cannot be opened (No such file or directory)"},
  };
  for (const auto& [file, why] : cases) {
    const auto read = read_regular_file(file, kSettingsFileLimit);
    EXPECT_EQ(read.error, why) << file;
    EXPECT_EQ(regular_file_fault(file), why) << file;
  }
  EXPECT_EQ(read_regular_file(dir / "fifo", kSettingsFileLimit).fault, ReadFault::not_regular);
  EXPECT_EQ(read_regular_file(dir / "missing", kSettingsFileLimit).fault, ReadFault::cannot_open);
  EXPECT_EQ(regular_file_fault(dir), "is not a regular file (a folder)");
}

// The endless and the full device, when the machine has them as devices (a test never reads a
// regular file left in a device's place).
TEST_F(FileRead, DevicesAreRefusedByKindAtOnce) {
  for (const char* device : {"/dev/zero", "/dev/full"}) {
    SKIP_UNLESS_CHARACTER_DEVICE(device);
    EXPECT_EQ(read_regular_file(device, kSettingsFileLimit).error, "is not a regular file (a character device)");
    EXPECT_EQ(regular_file_fault(device), "is not a regular file (a character device)");
  }
}

// A part of a file: what lies there, fewer bytes where the file ends, nothing past its end; and
// a FIFO is refused as a whole read refuses it.
TEST_F(FileRead, APartIsReadFromWhereItStands) {
  std::ofstream(dir / "a.bin", std::ios::binary) << "0123456789";
  EXPECT_EQ(read_regular_file_part(dir / "a.bin", 3, 4).bytes, "3456");
  EXPECT_EQ(read_regular_file_part(dir / "a.bin", 8, 4).bytes, "89");
  const auto past = read_regular_file_part(dir / "a.bin", 20, 4);
  EXPECT_TRUE(past.ok());
  EXPECT_EQ(past.bytes, "");
  // A claimed length far past the file allocates only what the file holds.
  EXPECT_EQ(read_regular_file_part(dir / "a.bin", 0, std::size_t{1} << 40).bytes, "0123456789");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(read_regular_file_part(dir / "fifo", 0, 4).error, "is not a regular file (a FIFO)");
}

// A file the system will not open says so, and is told apart from one that is too large (read
// without privileges: root reads any file).
TEST_F(FileRead, AFileThatCannotBeOpenedSaysWhatTheSystemSaid) {
  std::ofstream(dir / "locked", std::ios::binary) << "x";
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  ASSERT_EQ(::chmod((dir / "locked").c_str(), 0), 0);
  const auto said = testkit::run_unprivileged([&] {
    const auto read = read_regular_file(dir / "locked", kSettingsFileLimit);
    return read.error + (read.fault == ReadFault::cannot_open ? " [cannot_open]" : " [another fault]");
  });
  if (!said) GTEST_SKIP() << "this process cannot give up its privileges";
  EXPECT_EQ(*said, "cannot be opened (Permission denied) [cannot_open]");
}

}  // namespace
}  // namespace runtime
