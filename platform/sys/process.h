#pragma once
// The process a program runs as: its cockpit session, its environment, the folder relative
// paths start from, and the shell that starts other programs. A program makes one and puts it
// in its Os (`os.sys`); everything that names a shared object (blocks, atoms, the FSUIPC
// endpoint, the single-instance claim, the key hook's property) takes the session from there.
//
//   RealProcess: this operating-system process. The session is COCKPIT_SESSION as it stood
//     when the object was made; the environment and the current folder are the process's own;
//     shell_execute starts the program as a child process.
//   HeadlessProcess: a simulated process in a test or a headless run. The session is given;
//     the environment and the current folder are its own, in memory; shell_execute records the
//     request and hands it to the handler the caller gives, starting nothing itself.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a program asks the shell to start: the program (a path relative to the process's
// current folder unless absolute; backslashes and any letter case allowed), its parameters as
// one text ("/fs"; words apart by blanks, a quoted run is one word), and the folder it starts
// in (the process's current folder when empty).
struct ShellRequest {
  std::string program;
  std::string parameters;
  std::filesystem::path folder;
  bool operator==(const ShellRequest&) const = default;
};

// The words of a parameter text: split at blanks, double quotes group a run with its blanks.
std::vector<std::string> parameter_words(std::string_view parameters);

// The file a shell request's program names, relative to `folder` unless absolute: backslashes
// and any letter case allowed; a Windows program name ("Lunavex.exe") that is missing is the
// program without its ".exe".
std::filesystem::path shell_program_path(const std::filesystem::path& folder, const std::string& program);

class Process {
 public:
  explicit Process(std::string session) : session_(std::move(session)) {}
  virtual ~Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // The prefix that keeps this cockpit's shared objects apart from any other on the machine;
  // fixed for the life of the object.
  const std::string& session() const { return session_; }

  virtual std::optional<std::string> get_env(const std::string& name) const = 0;
  virtual void set_env(const std::string& name, const std::string& value) = 0;
  virtual void unset_env(const std::string& name) = 0;

  // The folder relative paths start from (the simulator root for simhost and the module).
  virtual std::filesystem::path current_folder() const = 0;
  virtual void set_current_folder(const std::filesystem::path& folder) = 0;

  // Starts a program. Returns the started process's id, or 0 when the program is missing or
  // cannot be started.
  virtual pid_t shell_execute(const ShellRequest& request) = 0;
  // Why the last shell_execute started nothing, as the shell or the program said it ("is
  // missing", a start-up's message naming its file); empty when it started one or nobody said.
  const std::string& shell_failure() const { return shell_failure_; }
  void set_shell_failure(std::string why) { shell_failure_ = std::move(why); }
  // Whether a program shell_execute started is still running; `exit_code` gets its exit code
  // (128 + the signal) when it has ended and the code is known, else it is left alone. A process
  // that cannot tell counts as running.
  virtual bool running(pid_t pid, int& exit_code) {
    static_cast<void>(pid), static_cast<void>(exit_code);
    return true;
  }

 private:
  std::string session_;
  std::string shell_failure_;
};

class RealProcess final : public Process {
 public:
  RealProcess();
  std::optional<std::string> get_env(const std::string& name) const override;
  void set_env(const std::string& name, const std::string& value) override;
  void unset_env(const std::string& name) override;
  std::filesystem::path current_folder() const override;
  void set_current_folder(const std::filesystem::path& folder) override;
  // The program starts in its folder with no signal blocked (a broken pipe kills it again, as by
  // default), with this process's environment.
  pid_t shell_execute(const ShellRequest& request) override;
  // A child that has ended is collected here (or was by someone else: then without its code).
  bool running(pid_t pid, int& exit_code) override;

  // Collects every program shell_execute started: waits up to `patience` for each to end by
  // itself, then asks those still running to end (terminate) and, after as long again, kills
  // them. None is left running or unreaped. The number that had to be asked or killed.
  int end_started(std::chrono::milliseconds patience);

 private:
  std::vector<pid_t> started_;
};

class HeadlessProcess final : public Process {
 public:
  // Answers a shell request: the id of the simulated process it started, 0 for none.
  using ShellHandler = std::function<pid_t(const ShellRequest&)>;

  explicit HeadlessProcess(std::string session, std::filesystem::path current_folder = {});
  std::optional<std::string> get_env(const std::string& name) const override;
  void set_env(const std::string& name, const std::string& value) override;
  void unset_env(const std::string& name) override;
  std::filesystem::path current_folder() const override { return folder_; }
  void set_current_folder(const std::filesystem::path& folder) override { folder_ = folder; }
  // Records the request (folder filled in) and returns what the handler answers; 0 without one.
  pid_t shell_execute(const ShellRequest& request) override;
  // What the running handler answers (with the exit code it gives); running without one.
  bool running(pid_t pid, int& exit_code) override {
    return running_handler_ ? running_handler_(pid, exit_code) : true;
  }

  void on_shell_execute(ShellHandler handler) { shell_handler_ = std::move(handler); }
  void on_running(std::function<bool(pid_t, int&)> handler) { running_handler_ = std::move(handler); }
  const std::vector<ShellRequest>& shell_requests() const { return shell_requests_; }
  // The whole environment, by name.
  const std::map<std::string, std::string>& environment() const { return environment_; }

 private:
  std::map<std::string, std::string> environment_;
  std::filesystem::path folder_;
  ShellHandler shell_handler_;
  std::function<bool(pid_t, int&)> running_handler_;
  std::vector<ShellRequest> shell_requests_;
};

}  // namespace platform
