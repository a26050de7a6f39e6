#pragma once
// Helpers any test may use: a temporary folder that removes itself, the files of testdata/,
// golden images, a command run with its exit status and output, and a wait on a condition.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace testkit {

// A fresh, empty folder under the system's temporary folder, removed with everything in it
// when the object goes. `name` goes into the folder's name to tell tests apart.
class TempFolder {
 public:
  explicit TempFolder(std::string_view name = "test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

 private:
  std::filesystem::path path_;
};

// Writes `bytes` to `file`, making its folders first.
void write_file(const std::filesystem::path& file, std::string_view bytes);
// The whole file, "" when it cannot be read.
std::string read_file(const std::filesystem::path& file);

// A file of the source tree's testdata/ folder (COCKPIT_SOURCE_DIR, set by ctest).
std::filesystem::path fixture_path(const std::filesystem::path& relative);
// Its bytes; a test failure when the file is missing.
std::string fixture_text(const std::filesystem::path& relative);

// Compares `bytes` with the golden image testdata/<relative>, reporting the first differing
// byte. With COCKPIT_WRITE_GOLDEN=1 in the environment it writes the image instead (and the
// check fails, so that a run that rewrites images is never taken for a passing one).
void expect_golden(std::string_view bytes, const std::filesystem::path& relative);

// A command run through the shell: its exit status (-1 when it did not exit) and what it
// printed on standard output, with standard error too when `with_errors`.
struct CommandRun {
  int status;
  std::string out;
};
CommandRun run_command(const std::string& command, bool with_errors = true);

// A path as one word of a shell command.
std::string shell_quoted(const std::filesystem::path& p);

// How long a test waits at most for another process, a display or a timer: far longer than any
// of them takes, even on a small machine busy with parallel builds and sanitized tests.
inline constexpr std::chrono::milliseconds kPatience{std::chrono::seconds(20)};

// Asks `done` at once and then every few milliseconds until it holds or `limit` has passed;
// whether it held. A test waits for what it checks this way, never for a fixed time.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience);

// The files opened in a folder from the watch's start, by name, as the kernel reports them
// (inotify): how often a run reads a file.
class OpenedFiles {
 public:
  explicit OpenedFiles(const std::filesystem::path& folder);
  ~OpenedFiles();
  OpenedFiles(const OpenedFiles&) = delete;
  OpenedFiles& operator=(const OpenedFiles&) = delete;
  bool watching() const { return watching_; }
  // Why it does not watch (the machine's file watch missing or used up); a test skips with it.
  const std::string& why_not() const { return why_not_; }
  // Every open reported since the last call (the folder's own opens left out).
  std::map<std::string, int> take();

 private:
  int fd_;
  bool watching_ = false;
  std::string why_not_;
};

// Why `path` is not the character device a test needs ("/dev/full is missing", "/dev/full is a
// regular file, not a character device"), empty when it is one. A test skips with the reason
// rather than read or write a machine's file that is not the device it expects (a /dev/full
// replaced by a regular file would take a test's writes and keep them).
std::string character_device_fault(const std::filesystem::path& path);

// Skips the test, naming why, unless `path` is a character device.
#define SKIP_UNLESS_CHARACTER_DEVICE(path)                                       \
  do {                                                                           \
    if (const std::string fault = ::testkit::character_device_fault(path); !fault.empty()) \
      GTEST_SKIP() << fault;                                                     \
  } while (false)

// Runs `work` in a child process without privileges (as the user nobody when this process runs
// as root, as itself otherwise) and gives what it returned; nullopt when the privileges cannot
// be given up. A test of what a program says about a file it may not read runs its reader so,
// since root reads any file.
std::optional<std::string> run_unprivileged(const std::function<std::string()>& work);

// The exit code of a test program whose selected tests were all skipped (CTest's SKIP_RETURN_CODE).
inline constexpr int kSkippedExitCode = 77;

}  // namespace testkit
