// The running program on a real display (a private Xvfb): a click on a key of its CDU, sent
// through XTest as a user's hand would, changes what its screen shows.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fmc/navdb/loaders.h"
#include "fmc/navdb/nav_database.h"
#include "platform/win/system.h"
#include "platform/win/xvfb_display.h"

extern "C" char** environ;

// SDL keeps its session-bus connection for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using namespace std::chrono_literals;
using platform::win::pump_until;
using platform::win::XvfbDisplay;
namespace fs = std::filesystem;

fs::path program_folder() {
  const char* binary_dir = std::getenv("COCKPIT_BINARY_DIR");
  if (!binary_dir) return {};
  return fs::path(binary_dir) / "simroot" / "Corvane Software" / "737 Flight Management Computer";
}

// The program, started as a user starts it, in a cockpit session of its own; ended by its id.
class RunningProgram {
 public:
  explicit RunningProgram(const fs::path& folder) {
    const std::string exe = (folder / "lunavex").string();
    const std::string session = "COCKPIT_SESSION=inputx" + std::to_string(::getpid());
    std::vector<std::string> env_text{session};
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("COCKPIT_SESSION=", 0) != 0) env_text.emplace_back(*e);
    std::vector<char*> env;
    for (auto& s : env_text) env.push_back(s.data());
    env.push_back(nullptr);
    std::string arg0 = exe;
    char* argv[] = {arg0.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~RunningProgram() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// What the CDU picture shows now.
std::vector<std::uint32_t> shown(platform::win::WindowHandle picture) { return XvfbDisplay::grab(picture).pixels; }

TEST(MouseInputOnX, AClickOnAKeyOfTheRunningProgramChangesItsScreen) {
  const fs::path folder = program_folder();
  if (folder.empty() || !fs::exists(folder / "lunavex")) GTEST_SKIP() << "the program is not built into the simulator root";
  XvfbDisplay x;
  if (!x.available()) GTEST_SKIP() << x.why_not();

  // The DIM half of the brightness knob: a click turns the knob a position back.
  lunavex::NavDatabase nav;
  lunavex::load_mouse_list(nav, folder / "Data");
  const lunavex::CduKeyRecord* dim = nullptr;
  for (const auto& k : nav.cdu_keys)
    if (!dim && k.key_name.trimmed() == "DIM") dim = &k;
  ASSERT_NE(dim, nullptr);

  RunningProgram program(folder);
  ASSERT_TRUE(program.started());
  // The desktop as seen from the program's session: windows carry their session.
  auto s = platform::win::make_sdl_system("inputx" + std::to_string(::getpid()));
  platform::win::WindowHandle form = 0, picture = 0;
  // Drawn once the program has started and placed its window: the face, not the window's black.
  ASSERT_TRUE(pump_until(*s, [&] {
    form = s->find_window("LunavexFMC", "");
    picture = form ? s->find_child_window(form, "LunavexCDU", "") : 0;
    const auto p = XvfbDisplay::grab(picture);
    return picture != 0 && p.width > 0 && (p.at(p.width / 25, p.height * 11 / 12) & 0xFFFFFF) != 0;
  })) << "the program's CDU did not appear";
  const auto at = *s->window_rect(picture);
  const double scale = at.height / 768.0;
  const auto before = shown(picture);

  const int cx = at.left + int((dim->left + dim->width / 2.0) * scale);
  const int cy = at.top + int((dim->top + dim->height / 2.0) * scale);
  ASSERT_TRUE(XvfbDisplay::click(cx, cy));
  EXPECT_TRUE(pump_until(*s, [&] { return shown(picture) != before; }))
      << "the CDU looked the same after the click";
}

}  // namespace
