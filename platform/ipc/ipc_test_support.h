#pragma once
// Helpers for tests of shared objects: a session of the test's own, and child processes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/ipc/shared_block.h"
#include "platform/sys/environment.h"

namespace platform::ipc::testing {

// Gives the running test a session of its own and checks that it leaves no object behind.
class OwnSession : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    set_env("COCKPIT_SESSION", std::string("t") + std::to_string(::getpid()) + "-" + info->test_suite_name() +
                                   "-" + info->name());
  }
  void TearDown() override {
    for (const auto& name : list_session_objects()) {
      ADD_FAILURE() << "left behind: " << name;
      remove_shared_block(name);
    }
    unset_env("COCKPIT_SESSION");
  }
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
