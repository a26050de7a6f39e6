#include "platform/sys/paths.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "testkit/testkit.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = folder.path();
    fs::create_directories(root / "Corvane" / "Data" / "SID");
    std::ofstream(root / "Corvane" / "Data" / "navaid.fmc") << "x";
  }
  testkit::TempFolder folder{"paths_test"};
  fs::path root;
};

TEST_F(PathsTest, BackslashPathsResolveIgnoringCase) {
  EXPECT_EQ(resolve_path(root, "\\corvane\\DATA\\Navaid.FMC"), root / "Corvane" / "Data" / "navaid.fmc");
  EXPECT_EQ(resolve_path(root / "Corvane" / "Data", "..\\..\\Corvane"), root / "Corvane");
  // A name that does not exist yet keeps its spelling below the last existing folder.
  EXPECT_EQ(resolve_path(root, "corvane\\data\\sid\\EGLL.fmc"), root / "Corvane" / "Data" / "SID" / "EGLL.fmc");
  EXPECT_EQ(resolve_path(root, "C:\\Corvane"), root / "Corvane");
  // A folder given with a trailing separator climbs the same as without one.
  EXPECT_EQ(resolve_path(fs::path(root.string() + "/Corvane/Data/"), "..\\.."), root);
  EXPECT_EQ(resolve_path(fs::path(root.string() + "/Corvane//"), "Data\\NAVAID.fmc"), root / "Corvane" / "Data" / "navaid.fmc");
}

TEST_F(PathsTest, AWriteReplacesTheWholeFileAndLeavesNoPartBehind) {
  const fs::path f = root / "plan.txt";
  ASSERT_TRUE(write_file(f, "first").ok());
  ASSERT_EQ(::chmod(f.c_str(), 0640), 0);
  ASSERT_TRUE(write_file(f, "second").ok());
  EXPECT_EQ(testkit::read_file(f), "second");
  EXPECT_EQ(fs::status(f).permissions(), fs::perms(0640)) << "the file keeps its permissions";
  EXPECT_EQ(write_file(root / "missing" / "x.txt", "x").error, "cannot be written (No such file or directory)");
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(root)) ++entries;
  EXPECT_EQ(entries, 2);  // no temporary left behind
}

// What is not a regular file is never renamed over: a link is followed and stays a link (a
// dangling one makes what it names), a folder and a FIFO are refused for a program's own files;
// a FIFO a program reads takes a tool's output as it stands, one nobody reads is refused at once.
TEST_F(PathsTest, AWriteNeverReplacesWhatIsNotARegularFile) {
  const fs::path target = root / "picture.png", link = root / "link.png", dangling = root / "dangling.png";
  testkit::write_file(target, "old");
  fs::create_symlink(target, link);
  fs::create_symlink(root / "made.png", dangling);
  ASSERT_TRUE(write_file(link, "through the link").ok());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(testkit::read_file(target), "through the link");
  ASSERT_TRUE(write_file(dangling, "made").ok());
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(testkit::read_file(root / "made.png"), "made");

  fs::create_directory(root / "folder.png");
  EXPECT_EQ(write_file(root / "folder.png", "x", WriteTarget::or_device).error, "is a folder");
  EXPECT_TRUE(fs::is_directory(root / "folder.png"));

  const fs::path fifo = root / "fifo.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(write_file(fifo, "x").error, "is not a regular file (a FIFO)");
  EXPECT_EQ(write_file(fifo, "x", WriteTarget::or_device).error,
            "is a FIFO that no program reads (No such device or address)");
  EXPECT_TRUE(fs::is_fifo(fifo));
  // A reader on the other end takes it all, more than a pipe holds at once.
  const std::string big(300000, 'p');
  std::string got;
  std::thread reader([&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
  });
  FileWrite written;
  ASSERT_TRUE(testkit::wait_until([&] { return (written = write_file(fifo, big, WriteTarget::or_device)).ok(); }))
      << written.error;
  reader.join();
  EXPECT_EQ(got.size(), big.size());
  EXPECT_TRUE(fs::is_fifo(fifo));

  // A link to a FIFO names both in its refusal.
  fs::create_symlink(fifo, root / "to_fifo.png");
  EXPECT_EQ(write_file(root / "to_fifo.png", "x").error,
            "is not a regular file (a FIFO) (" + (root / "to_fifo.png").string() + " names " + fifo.string() + ")");
}

// A device reached through a link in the test's folder: the write goes into the device and its
// failure says what the system said; the device is never replaced, nor the link.
TEST_F(PathsTest, AWriteIntoAFullDeviceSaysSoAndReplacesNothing) {
  SKIP_UNLESS_CHARACTER_DEVICE("/dev/full");
  const fs::path full = root / "full.png";
  fs::create_symlink("/dev/full", full);
  EXPECT_EQ(write_file(full, "x", WriteTarget::or_device).error,
            "cannot be written (No space left on device) (" + full.string() + " names /dev/full)");
  EXPECT_EQ(write_file(full, "x").error, "is not a regular file (a character device) (" + full.string() + " names /dev/full)");
  EXPECT_TRUE(fs::is_symlink(full));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// An append goes to a regular file only: a FIFO by the name (a trace file made one) is refused
// at once instead of blocking the caller until a reader comes.
TEST_F(PathsTest, AppendsOnlyToARegularFileAndNeverWaits) {
  const fs::path trace = root / "PerformanceGauge.txt";
  ASSERT_TRUE(append_file(trace, "one\n"));
  ASSERT_TRUE(append_file(trace, "two\n"));
  EXPECT_EQ(testkit::read_file(trace), "one\ntwo\n");
  fs::remove(trace);
  ASSERT_EQ(::mkfifo(trace.c_str(), 0600), 0);
  EXPECT_FALSE(append_file(trace, "three\n"));
}

// A device by the name, reached through a link in the test's folder: refused, never written.
TEST_F(PathsTest, AppendsNothingToADevice) {
  SKIP_UNLESS_CHARACTER_DEVICE("/dev/full");
  fs::create_symlink("/dev/full", root / "trace.txt");
  EXPECT_FALSE(append_file(root / "trace.txt", "four\n"));
}

TEST_F(PathsTest, ListsMatchingFilesInNameOrderIgnoringCase) {
  const fs::path plans = root / "Pilots";
  fs::create_directories(plans / "folder.pln");  // a folder is no file
  for (const char* name : {"kseakpdx.pln", "EGLLEHAM.PLN", "KBFIKSEA.pln", "notes.txt", "plan.pln.bak", "Zed.pln"})
    std::ofstream(plans / name) << "x";
  EXPECT_EQ(list_files(plans, "*.pln"), (std::vector<std::string>{"EGLLEHAM.PLN", "KBFIKSEA.pln", "kseakpdx.pln", "Zed.pln"}));
  EXPECT_EQ(list_files(plans, "k???k*.PLN"), (std::vector<std::string>{"KBFIKSEA.pln", "kseakpdx.pln"}));
  EXPECT_EQ(list_files(plans, "*"), (std::vector<std::string>{"EGLLEHAM.PLN", "KBFIKSEA.pln", "kseakpdx.pln", "notes.txt",
                                                              "plan.pln.bak", "Zed.pln"}));
  EXPECT_TRUE(list_files(root / "NoSuchFolder", "*.pln").empty());
  EXPECT_TRUE(list_files(root / "Corvane" / "Data" / "navaid.fmc", "*").empty());  // a file is no folder
}

TEST(PlainFileName, RefusesFolderParts) {
  const std::pair<const char*, bool> cases[] = {{"EGLLEHAM", true}, {"a.b", true}, {"", false}, {"..", false},
                                                {"a/b", false},     {"a\\b", false}, {"C:x", false}, {"a..b", false}};
  for (auto [name, ok] : cases) EXPECT_EQ(is_plain_file_name(name), ok) << name;
}

}  // namespace
}  // namespace platform
