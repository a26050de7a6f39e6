// The process a program runs as: simulated ones keep their session, environment and shell to
// themselves; the real one reads its session once and starts programs as children.
#include "platform/sys/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ipc/shared_block.h"
#include "platform/os.h"
#include "platform/sys/environment.h"
#include "testkit/testkit.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Checks both kinds of process against real effects: shared blocks, the environment of the test
// program, and a shell script run as a child. The simulated cases show that state set on one
// object reaches neither another object nor the operating system. The real cases change things
// that belong to the whole test program, namely environment variables and the current folder, so
// they save the old value first and put it back. The last cases cover the splitting of parameter
// texts and the nesting of registered hosts.
TEST(Process, TwoSimulatedProcessesOfOneProgramKeepTheirSessionsAndEnvironmentsApart) {
  const std::string pid = std::to_string(::getpid());
  HeadlessProcess a_process("a-" + pid), b_process("b-" + pid);
  const Os a{.sys = &a_process}, b{.sys = &b_process};

  // The block is created under the first session only, so finding it from the second would mean
  // that the names are not kept apart.
  ipc::SharedBlock block = ipc::SharedBlock::create(a.session(), "FM_Panel", 108);
  ASSERT_TRUE(block.valid());
  EXPECT_EQ(ipc::list_session_objects(a.session()), std::vector<std::string>{"FM_Panel"});
  EXPECT_TRUE(ipc::list_session_objects(b.session()).empty());
  EXPECT_FALSE(ipc::SharedBlock::open(b.session(), "FM_Panel").valid());

  a.sys->set_env("A319_INIT", "1");
  EXPECT_EQ(a.sys->get_env("A319_INIT"), "1");
  EXPECT_FALSE(b.sys->get_env("A319_INIT"));
  EXPECT_FALSE(get_env("A319_INIT"));  // the operating-system process's own environment

  // The variable the real process reads its session from changes neither, once made.
  const auto old = get_env("COCKPIT_SESSION");
  set_env("COCKPIT_SESSION", "b-" + pid);
  EXPECT_EQ(a.session(), "a-" + pid);
  EXPECT_TRUE(ipc::list_session_objects(b.session()).empty());
  EXPECT_EQ(ipc::list_session_objects(a.session()), std::vector<std::string>{"FM_Panel"});
  // A simulated environment does not fall back on the real one: the variable was just set there
  // and is still absent here.
  EXPECT_FALSE(b.sys->get_env("COCKPIT_SESSION"));

  a.sys->unset_env("A319_INIT");
  EXPECT_FALSE(a.sys->get_env("A319_INIT"));
  EXPECT_TRUE(ipc::remove_shared_block(a.session(), "FM_Panel"));
  if (old) set_env("COCKPIT_SESSION", *old); else unset_env("COCKPIT_SESSION");
}

// Changing the variable after construction must not alter the session, while set_env on the object
// must show through the free get_env, as both work on the same environment.
TEST(Process, TheRealProcessReadsItsSessionOnceAndUsesTheProcessesEnvironment) {
  const auto old = get_env("COCKPIT_SESSION");
  set_env("COCKPIT_SESSION", "real-one");
  RealProcess process;
  set_env("COCKPIT_SESSION", "real-two");
  EXPECT_EQ(process.session(), "real-one");
  process.set_env("PROCESS_TEST_VALUE", "x y");
  EXPECT_EQ(get_env("PROCESS_TEST_VALUE"), "x y");
  process.unset_env("PROCESS_TEST_VALUE");
  EXPECT_FALSE(process.get_env("PROCESS_TEST_VALUE"));
  unset_env("COCKPIT_SESSION");
  // With the variable unset, the session is an empty string.
  EXPECT_EQ(RealProcess().session(), "");
  if (old) set_env("COCKPIT_SESSION", *old);
}

TEST(Process, TheSimulatedShellRecordsTheRequestAndStartsNothing) {
  const testkit::TempFolder temp("headless_shell");
  testkit::write_file(temp / "started.txt", "");  // a program would write here; none may
  HeadlessProcess process("shell", temp.path());
  EXPECT_EQ(process.current_folder(), temp.path());
  // This request comes before a handler is set, so it is recorded but not handed on, which is why
  // `handed` later holds only the second one.
  EXPECT_EQ(process.shell_execute({"Corvane Software\\lunavex", "/fs", {}}), 0);  // no handler: nothing runs
  std::vector<ShellRequest> handed;
  process.on_shell_execute([&](const ShellRequest& r) {
    handed.push_back(r);
    return pid_t{7};
  });
  EXPECT_EQ(process.shell_execute({"lunavex", "/fs", "/elsewhere"}), 7);
  // The first request was given without a folder and is expected with the process's current one;
  // the second keeps its own.
  const std::vector<ShellRequest> want{{"Corvane Software\\lunavex", "/fs", temp.path()},
                                       {"lunavex", "/fs", "/elsewhere"}};
  EXPECT_EQ(process.shell_requests(), want);
  EXPECT_EQ(handed, std::vector<ShellRequest>{want[1]});
  EXPECT_EQ(testkit::read_file(temp / "started.txt"), "");
}

// Waits for the child to end; its exit status, or -1.
int wait_for(pid_t pid) {
  int status = 0;
  pid_t r = 0;
  // Polling ends on any nonzero answer, an error included. The check below then turns an error or
  // a death by signal into -1, the same as a timeout.
  if (!testkit::wait_until([&] { return (r = ::waitpid(pid, &status, WNOHANG)) != 0; })) return -1;
  return r == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Process, TheRealShellStartsTheProgramInItsFolderWithItsParameters) {
  const testkit::TempFolder temp("real_shell");
  const fs::path root = temp.path();
  const fs::path folder = root / "Corvane Software" / "737 Flight Management Computer";
  fs::create_directories(folder);
  const fs::path program = folder / "lunavex";
  // The script writes to a relative name, so where the file turns up proves the starting folder,
  // and the brackets show where each argument begins and ends.
  testkit::write_file(program, "#!/bin/sh\npwd > started.txt\nfor a in \"$@\"; do echo \"[$a]\" >> started.txt; done\n");
  // Without execute permission the script could not be spawned.
  fs::permissions(program, fs::perms::owner_all);

  RealProcess process;
  // The current folder belongs to the whole test program, so it is put back before the ASSERT
  // below, which would leave the test early.
  const fs::path was = process.current_folder();
  process.set_current_folder(root);
  EXPECT_EQ(process.shell_execute({"Corvane Software\\missing", "/fs", {}}), 0);
  EXPECT_EQ(process.shell_execute({"", "/fs", {}}), 0);
  // Backslashes and another case, as the gauge module names the program; the folder it starts in.
  const pid_t pid = process.shell_execute(
      {"corvane software\\737 Flight Management Computer\\LUNAVEX", "/fs \"two words\"", folder});
  process.set_current_folder(was);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(wait_for(pid), 0);
  // The shell prints the folder it finds itself in, so the expected text uses the canonical path,
  // with symbolic links resolved.
  EXPECT_EQ(testkit::read_file(folder / "started.txt"), fs::canonical(folder).string() + "\n[/fs]\n[two words]\n");

  // The Windows name of the program, relative to the current folder and without a folder to
  // start in: the program without its ".exe", started in the current folder.
  fs::remove(folder / "started.txt");
  process.set_current_folder(root);
  const pid_t windows_named =
      process.shell_execute({".\\Corvane Software\\737 Flight Management Computer\\Lunavex.exe", "/fs", {}});
  // Dropping ".exe" must not hide a missing program: neither "missing.exe" nor "missing" exists,
  // so the answer is 0.
  EXPECT_EQ(process.shell_execute({"Corvane Software\\missing.exe", "/fs", {}}), 0);
  process.set_current_folder(was);
  ASSERT_GT(windows_named, 0);
  EXPECT_EQ(wait_for(windows_named), 0);
  // The output now lies in the root, because a request without a folder starts in the current one.
  EXPECT_EQ(testkit::read_file(root / "started.txt"), fs::canonical(root).string() + "\n[/fs]\n");
}

// The cases include leading and repeated blanks, which make no empty words, a quoted pair with
// nothing inside, which makes one, and quotes in the middle of a word, which join its parts.
TEST(Process, ParameterWordsSplitAtBlanksAndKeepQuotedRuns) {
  const std::pair<std::string_view, std::vector<std::string>> cases[] = {
      {"", {}},
      {"/fs", {"/fs"}},
      {"  /fs   x ", {"/fs", "x"}},
      {"\"C:\\My Files\\a.pln\" /fs", {"C:\\My Files\\a.pln", "/fs"}},
      {"\"\"", {""}},
      {"a\"b c\"d", {"ab cd"}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(parameter_words(text), words) << text;
}

TEST(Process, AHostRegistersItsOsForItsLifetime) {
  // Relies on no earlier test having left a host registered.
  EXPECT_EQ(process_os(), nullptr);
  HeadlessProcess host_process("host"), inner_process("inner");
  Os host{.sys = &host_process}, inner{.sys = &inner_process};
  {
    const ProcessOsScope outer_scope(host);
    EXPECT_EQ(process_os(), &host);
    {
      const ProcessOsScope inner_scope(inner);
      EXPECT_EQ(process_os()->session(), "inner");
    }
    // Leaving the inner scope brings back the outer host, not an empty registration.
    EXPECT_EQ(process_os(), &host);
  }
  EXPECT_EQ(process_os(), nullptr);
  // An Os without a process has no session to give, so asking for one throws.
  EXPECT_THROW((void)Os{}.session(), std::logic_error);
}

}  // namespace
}  // namespace platform
