// The process a program runs as: the real one and the simulated one of tests and headless runs.
#include "platform/sys/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <system_error>
#include <thread>

#include "platform/sys/environment.h"
#include "platform/sys/paths.h"

// Implements two interchangeable process back ends, one acting on the operating system and one
// keeping its state in memory. A real start resolves the program name to a file, splits the
// parameter text into an argument vector and spawns a child, whose id is then kept for a later
// collection. That collection and the check for a running child both reap through waitpid, so each
// has to accept that the other got there first. A simulated start only completes the request,
// records it and asks a handler. Both kinds clear the failure text on each start, so it describes
// the latest one.
extern char** environ;

namespace platform {

namespace fs = std::filesystem;

// A quote toggles grouping and is dropped, wherever it stands: a"b c"d gives the single word "ab
// cd". A quote left open runs to the end of the text, blanks included.
std::vector<std::string> parameter_words(std::string_view parameters) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (const char c : parameters) {
    if (c == '"') {
      quoted = !quoted;
      // Marking the word as begun here lets an empty pair of quotes yield an empty word instead of
      // nothing.
      in_word = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (in_word) words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word
      // gathers in it.
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

// ---- the real process ------------------------------------------------------------------------

RealProcess::RealProcess() : Process(platform::get_env("COCKPIT_SESSION").value_or("")) {}

std::optional<std::string> RealProcess::get_env(const std::string& name) const { return platform::get_env(name); }

void RealProcess::set_env(const std::string& name, const std::string& value) { platform::set_env(name, value); }

void RealProcess::unset_env(const std::string& name) { platform::unset_env(name); }

// The error_code overload gives an empty path on failure instead of throwing.
fs::path RealProcess::current_folder() const {
  std::error_code error;
  return fs::current_path(error);
}

void RealProcess::set_current_folder(const fs::path& folder) {
  std::error_code error;
  fs::current_path(folder, error);
}

fs::path shell_program_path(const fs::path& here, const std::string& program) {
  auto resolve = [&here](const std::string& name) {
    return fs::path(name).is_absolute() ? fs::path(name) : resolve_path(here, name);
  };
  fs::path path = resolve(program);
  std::error_code error;
  constexpr std::string_view kExe = ".exe";
  // The name as written wins when it exists. The length test keeps a program called just ".exe"
  // from shrinking to an empty name.
  if (!fs::is_regular_file(path, error) && program.size() > kExe.size()) {
    std::string tail = program.substr(program.size() - kExe.size());
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "Lunavex.EXE" becomes "Lunavex". This path is returned even if it does not exist either, so
    // the caller still has to check it.
    if (tail == kExe) path = resolve(program.substr(0, program.size() - kExe.size()));
  }
  return path;
}

pid_t RealProcess::shell_execute(const ShellRequest& request) {
  const fs::path here = current_folder();
  const fs::path path = shell_program_path(here, request.program);
  const fs::path folder = request.folder.empty() ? here : request.folder;
  std::error_code error;
  set_shell_failure({});
  // An empty name is tested by itself, since it names no program whatever the path resolves to.
  if (request.program.empty() || !fs::is_regular_file(path, error)) {
    set_shell_failure(path.string() + " is missing or is not a regular file");
    return 0;
  }

  std::vector<std::string> words{path.string()};
  for (auto& w : parameter_words(request.parameters)) words.push_back(std::move(w));
  // The pointers are taken only once `words` is complete: a later push_back could move the strings
  // and leave these dangling.
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The folder change happens in the child before the program is loaded, so this process stays
  // where it is.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // The program starts with no signal blocked and a broken pipe's default action, whatever this
  // process holds or ignores for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The mask and the default set take effect only with these flags.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  // The error comes back as the result, not through errno, hence strerror(result) below.
  const int result = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) {
    set_shell_failure(path.string() + " cannot be started (" + std::strerror(result) + ")");
    return 0;
  }
  started_.push_back(pid);
  return pid;
}

namespace {

// Whether the child `pid` has ended (collected now, or already collected by someone else).
bool child_ended(pid_t pid) {
  // WNOHANG gives 0 while the child still runs; ECHILD means there is nothing left to collect, for
  // instance after running() reaped it.
  const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
  return r == pid || (r < 0 && errno == ECHILD);
}

// Waits up to `limit` for every child of `pids` to end; those that did are taken out.
void wait_children(std::vector<pid_t>& pids, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Collecting before looking at the clock means that even a zero limit reaps the children that
    // have already ended.
    std::erase_if(pids, child_ended);
    if (pids.empty() || std::chrono::steady_clock::now() >= until) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

bool RealProcess::running(pid_t pid, int& exit_code) {
  // waitpid and kill take zero and negative ids as groups or as any child, so these never reach
  // them.
  if (pid <= 0) return false;
  int status = 0;
  const pid_t r = ::waitpid(pid, &status, WNOHANG);
  if (r == 0) return true;
  if (r == pid) {
    // A child killed by signal 9 reports 137.
    exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  // Not (or no longer) our child to collect: running while the id answers.
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

int RealProcess::end_started(std::chrono::milliseconds patience) {
  wait_children(started_, patience);
  // Counted after the first wait: if one of three children ends by itself, the result is 2, even
  // if both others then obey SIGTERM.
  const int asked = static_cast<int>(started_.size());
  for (const pid_t pid : started_) ::kill(pid, SIGTERM);
  wait_children(started_, patience);
  // SIGKILL cannot be caught or ignored, so the wait that follows it may block.
  for (const pid_t pid : started_) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  started_.clear();
  return asked;
}

// ---- a simulated process -----------------------------------------------------------------

HeadlessProcess::HeadlessProcess(std::string session, fs::path current_folder)
    : Process(std::move(session)), folder_(std::move(current_folder)) {}

std::optional<std::string> HeadlessProcess::get_env(const std::string& name) const {
  // A lookup by find adds no entry; operator[] would insert one and is not available in a const
  // method.
  const auto it = environment_.find(name);
  if (it == environment_.end()) return std::nullopt;
  return it->second;
}

void HeadlessProcess::set_env(const std::string& name, const std::string& value) { environment_[name] = value; }

void HeadlessProcess::unset_env(const std::string& name) { environment_.erase(name); }

pid_t HeadlessProcess::shell_execute(const ShellRequest& request) {
  ShellRequest recorded = request;
  if (recorded.folder.empty()) recorded.folder = folder_;
  // Recorded before the handler runs, so the handler already finds its own request in the list.
  shell_requests_.push_back(recorded);
  // Cleared before the handler is called, so that a reason the handler sets survives the return.
  set_shell_failure({});
  return shell_handler_ ? shell_handler_(recorded) : 0;
}

}  // namespace platform
