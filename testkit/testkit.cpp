/*
 * Carries the helpers that tests share: temporary folders, files and golden images, child
 * processes and shell commands, waiting, and a watch on opened files. TempFolder and OpenedFiles
 * each own a resource and release it in their destructors; the other helpers are free functions
 * that keep no state between calls. expect_golden works through fixture_text and fixture_path, so
 * an unset source folder or a missing file becomes a non-fatal failure of the running test, which
 * then goes on.
 */
#include "testkit/testkit.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <thread>

namespace testkit {

namespace fs = std::filesystem;

TempFolder::TempFolder(std::string_view name) {
  std::random_device rd;
  // The process id tells programs running at once apart, the random numbers the folders within one
  // program.
  path_ = fs::temp_directory_path() /
          (std::string(name) + "_" + std::to_string(::getpid()) + "_" + std::to_string(rd()) + std::to_string(rd()));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  // With an error code a failed removal is dropped; an exception leaving a destructor would end
  // the program.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string character_device_fault(const fs::path& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a character device counts as one.
  if (::stat(path.c_str(), &st) != 0) return path.string() + " is missing (" + std::strerror(errno) + ")";
  if (S_ISCHR(st.st_mode)) return {};
  const char* kind = S_ISREG(st.st_mode)    ? "a regular file"
                     : S_ISDIR(st.st_mode)  ? "a folder"
                     : S_ISFIFO(st.st_mode) ? "a FIFO"
                     : S_ISBLK(st.st_mode)  ? "a block device"
                                            : "not a device";
  return path.string() + " is " + kind + ", not a character device";
}

// The child sends the returned string through a pipe, and its exit status tells whether the string
// is whole. A failed pipe or fork gives nullopt as well.
std::optional<std::string> run_unprivileged(const std::function<std::string()>& work) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(pipe_ends[0]);
    constexpr uid_t kNobody = 65534;
    // The groups go before the user: once setuid has given up root, the process may no longer
    // change them.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
    const std::string said = work();
    // write may take fewer bytes than offered, so the loop goes on from where it stopped.
    for (std::size_t done = 0; done < said.size();) {
      const ssize_t n = ::write(pipe_ends[1], said.data() + done, said.size() - done);
      if (n <= 0) ::_exit(3);
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string said;
  char buffer[4096];
  // Reading comes before waitpid: a child with more to say than the pipe holds would block in
  // write and never exit. The end of input arrives only because the parent has closed its own
  // writing end.
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return said;
}

void write_file(const fs::path& file, std::string_view bytes) {
  // A bare file name has an empty parent path, for which there is no folder to make.
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path fixture_path(const fs::path& relative) {
  const char* source = std::getenv("COCKPIT_SOURCE_DIR");
  if (source == nullptr) {
    ADD_FAILURE() << "COCKPIT_SOURCE_DIR is not set: run the test through ctest";
    return relative;
  }
  return fs::path(source) / "testdata" / relative;
}

std::string fixture_text(const fs::path& relative) {
  const fs::path file = fixture_path(relative);
  if (!fs::is_regular_file(file)) ADD_FAILURE() << "no fixture " << file;
  return read_file(file);
}

void expect_golden(std::string_view bytes, const fs::path& relative) {
  const char* rewrite = std::getenv("COCKPIT_WRITE_GOLDEN");
  if (rewrite != nullptr && std::string_view(rewrite) == "1") {
    write_file(fixture_path(relative), bytes);
    ADD_FAILURE() << "wrote the golden image " << relative << "; run again without COCKPIT_WRITE_GOLDEN";
    return;
  }
  const std::string golden = fixture_text(relative);
  if (golden == bytes) return;
  // If one text is the start of the other, the count stops at the shorter length: 2 bytes that
  // match a longer golden image differ at byte 2.
  std::size_t at = 0;
  while (at < golden.size() && at < bytes.size() && golden[at] == bytes[at]) ++at;
  ADD_FAILURE() << relative << ": " << bytes.size() << " bytes against the golden " << golden.size()
                << ", first difference at byte " << at;
}

CommandRun run_command(const std::string& command, bool with_errors) {
  // The braces make the redirection cover the whole command, so both parts of "a; b". The newline
  // keeps a trailing shell comment from swallowing the closing brace.
  const std::string line = "{ " + command + "\n}" + (with_errors ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string out;
  char buf[4096];
  while (const std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string shell_quoted(const fs::path& p) {
  std::string out = "'";
  // A quote cannot be escaped inside single quotes, so it closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'.
  for (char c : p.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    // Checked after the condition, so even a limit of 0 asks once.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the pace of the asking
  }
}

// Non-blocking, so that take() returns once the queued events are read instead of waiting for the
// next open.
OpenedFiles::OpenedFiles(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK)) {
  if (fd_ >= 0) watching_ = inotify_add_watch(fd_, folder.c_str(), IN_OPEN) >= 0;
  if (!watching_) why_not_ = "the kernel's file watch (inotify) cannot watch " + folder.string() + ": " + std::strerror(errno);
}

OpenedFiles::~OpenedFiles() {
  if (fd_ >= 0) ::close(fd_);
}

std::map<std::string, int> OpenedFiles::take() {
  std::map<std::string, int> opened;
  // Aligned for inotify_event, because the events are read in place through a cast.
  alignas(inotify_event) char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    // Ends on an empty queue, and also when there is no valid descriptor, which then gives an
    // empty map.
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      // An event for the watched folder itself carries no name, and IN_ISDIR marks subfolders;
      // neither is counted.
      if (e->len > 0 && (e->mask & IN_ISDIR) == 0) ++opened[e->name];
      // Events vary in size: `len` counts the name with its padding, so the next header starts
      // right after it.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  return opened;
}

}  // namespace testkit
