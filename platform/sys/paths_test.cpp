#include "platform/sys/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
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

TEST_F(PathsTest, AtomicWriteReplacesWholeFile) {
  const fs::path f = root / "plan.txt";
  ASSERT_TRUE(write_file_atomically(f, "first"));
  ASSERT_TRUE(write_file_atomically(f, "second"));
  std::ifstream in(f);
  std::string s;
  in >> s;
  EXPECT_EQ(s, "second");
  EXPECT_FALSE(write_file_atomically(root / "missing" / "x.txt", "x"));
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(root)) ++entries;
  EXPECT_EQ(entries, 2);  // no temporary left behind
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
  EXPECT_FALSE(append_file("/dev/full", "four\n"));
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
