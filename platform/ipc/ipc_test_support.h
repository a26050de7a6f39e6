#pragma once
// Helpers for tests of shared objects: a session of the test's own, and child processes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/ipc/shared_block.h"
#include "platform/os.h"
#include "platform/sys/environment.h"
#include "platform/sys/process.h"

namespace platform::ipc::testing {

// The test as the host of a cockpit session of its own: a simulated process of that session,
// whose Os is registered as the process's while the test runs (a test's FMC started beside it
// joins the session). TearDown checks that the test leaves no object of the session behind.
class OwnSession : public ::testing::Test {
 protected:
  OwnSession()
      : session_(own_session_name()), process_(session_), os_{.sys = &process_}, registration_(os_) {}

  ~OwnSession() override {
    if (exported_) unset_env("COCKPIT_SESSION");
  }

  void TearDown() override {
    for (const auto& name : list_session_objects(session_)) {
      ADD_FAILURE() << "left behind: " << name;
      remove_shared_block(session_, name);
    }
  }

  const std::string& session() const { return session_; }
  // The host's simulated process and its Os (only `sys` set; a test adds what it needs).
  HeadlessProcess& process() { return process_; }
  Os& host_os() { return os_; }
  // A shell command that runs a program in this session (it reads COCKPIT_SESSION at its start).
  std::string in_session(const std::string& command) const {
    return "COCKPIT_SESSION='" + session_ + "' " + command;
  }
  // Programs the test starts from now on inherit `session` (the test's own unless given) in
  // COCKPIT_SESSION; the variable goes with the test.
  void export_session(const std::string& session = {}) {
    set_env("COCKPIT_SESSION", session.empty() ? session_ : session);
    exported_ = true;
  }

 private:
  static std::string own_session_name() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("t") + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
  }

  std::string session_;
  HeadlessProcess process_;
  Os os_;
  ProcessOsScope registration_;
  bool exported_ = false;
};

// Runs `body` in a child process; its result (0 = success) is the child's exit status.
inline int run_child(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace platform::ipc::testing
