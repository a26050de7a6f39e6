#pragma once
// For tests that run the built programs as users run them: a simulator root of the test's own
// holding copies of simhost and the FMC program with the built data and sounds beside them (and the gauge
// module when asked), starting a program there with the environment changed, waiting for it to
// end, and the clicks on simhost's main panel that start the FMC program under X.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "platform/win/system.h"
#include "platform/win/xvfb_display.h"
#include "sim/panel_view.h"
#include "testkit/testkit.h"

extern char** environ;

namespace simhost::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline fs::path built_simroot() {
  const char* binary = std::getenv("COCKPIT_BINARY_DIR");
  return fs::path(binary ? binary : ".") / "simroot";
}

inline const fs::path kProgramFolder = "Corvane Software/737 Flight Management Computer";

using testkit::wait_until;

// A simulator root of the test's own with copies of the two programs (the FMC program finds
// its folder from its own path and writes its settings there) and the built data beside them.
// The files named in `without` are left out of the program's Data folder.
class SimulatorRoot {
 public:
  explicit SimulatorRoot(const std::string& name, const std::set<std::string>& without = {})
      : temp_(name), root_(temp_.path()) {
    const fs::path built = built_simroot();
    fs::create_directories(root_ / kProgramFolder);
    fs::copy_file(built / "simhost", root_ / "simhost");
    for (const char* file : {"lunavex", "Lunavex.cfg"})
      fs::copy_file(built / kProgramFolder / file, root_ / kProgramFolder / file);
    for (const char* folder : {"Help", "Images.Default"})
      if (fs::exists(built / kProgramFolder / folder))
        fs::create_directory_symlink(built / kProgramFolder / folder, root_ / kProgramFolder / folder);
    fs::create_directory(root_ / kProgramFolder / "Data");
    for (const auto& entry : fs::directory_iterator(built / kProgramFolder / "Data"))
      if (!without.count(entry.path().filename().string()))
        fs::create_symlink(entry.path(), root_ / kProgramFolder / "Data" / entry.path().filename());
    for (const char* folder : {"Aircraft", "SCENERY", "Sound"})
      if (fs::exists(built / folder)) fs::create_directory_symlink(built / folder, root_ / folder);
    // Leaks inside the X and bus libraries are theirs; ours still fail the programs' exits.
    std::ofstream(root_ / "lsan.supp") << "leak:libdbus-1.so\nleak:XQueryTree\n";
  }

  const fs::path& path() const { return root_; }
  fs::path program_folder() const { return root_ / kProgramFolder; }

  // Puts the built gauge module and its panel configuration into the root's Gauges folder, as
  // the build puts them into its own simulator root: simhost then loads the module.
  void add_gauge_module() {
    const fs::path built = fs::absolute(built_simroot() / "Gauges");
    fs::create_directories(root_ / "Gauges");
    fs::create_symlink(built / "libpellwick.so", root_ / "Gauges" / "libpellwick.so");
    fs::copy_file(built / "panel.cfg", root_ / "Gauges" / "panel.cfg");
  }

 private:
  testkit::TempFolder temp_;
  fs::path root_;
};

// A program of the simulator root started in its own folder with this process's environment,
// changed by `set` ("NAME=value") and `unset` (names), in the process group `group` (0 starts a
// new one led by the program, as a shell starts a job; -1 stays in ours); its standard output
// and error go to files, and the errors come into the test's output when the test fails.
// Killed and reaped at the end of the test when still running.
class ProgramRun {
 public:
  ProgramRun(const SimulatorRoot& root, const fs::path& program, std::vector<std::string> args,
      const std::vector<std::string>& set = {}, const std::vector<std::string>& unset = {}, pid_t group = -1)
      : name_(program.filename().string()),
        output_(root.path() / (name_ + ".stdout")),
        errors_(root.path() / (name_ + ".stderr")) {
    const fs::path exe = root.path() / program;
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      bool dropped = name == "LSAN_OPTIONS";
      for (const auto& u : unset) dropped = dropped || name == u;
      for (const auto& s : set) dropped = dropped || name == s.substr(0, s.find('='));
      if (!dropped) env_text.push_back(entry);
    }
    env_text.push_back("LSAN_OPTIONS=suppressions=" + (root.path() / "lsan.supp").string());
    env_text.insert(env_text.end(), set.begin(), set.end());
    std::vector<char*> env;
    for (auto& s : env_text) env.push_back(s.data());
    env.push_back(nullptr);
    args.insert(args.begin(), exe.string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, exe.parent_path().c_str());
    posix_spawn_file_actions_addopen(&actions, 1, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (group >= 0) {
      posix_spawnattr_setpgroup(&attributes, group);
      posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    }
    if (posix_spawn(&pid_, exe.c_str(), &actions, &attributes, argv.data(), env.data()) != 0) pid_ = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ProgramRun() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (::testing::Test::HasFailure() && !errors().empty())
      std::cerr << name_ << " wrote to its standard error:\n" << errors() << "\n";
  }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The exit code once the program has ended; 128 + the signal when a signal ended it; -1
  // when it runs on past the limit.
  int exit_code(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return -1;
    int status = 0;
    if (!wait_until([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, limit)) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // Sends the program `signal` and gives its exit code as exit_code does. A sanitizer build's
  // program takes seconds to end (its leak check walks the whole heap), more on a busy machine.
  int stop(int signal = SIGTERM, std::chrono::milliseconds limit = 60s) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, signal);
    return exit_code(limit);
  }

  // What the program wrote to its standard output and error so far.
  std::string output() const { return testkit::read_file(output_); }
  std::string errors() const { return testkit::read_file(errors_); }
  // Waits until the program has written `text` to its standard output.
  bool wait_for_output(const std::string& text, std::chrono::milliseconds limit = testkit::kPatience) const {
    return wait_until([&] { return output().find(text) != std::string::npos; }, limit);
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
  fs::path output_, errors_;
};

// The main panel's size and the FMC gauge's place on it (the module's panel.cfg), in panel
// pixels: simhost scales the panel to its panel window (panel_view.h).
inline constexpr int kMainPanelWidth = 1152, kMainPanelHeight = 864;
inline constexpr int kFmcLeft = 110, kFmcTop = 420, kFmcWidth = 274, kFmcHeight = 152;

// The screen point of the main panel's point (x, y) in simhost's panel window `panel`; nullopt
// when the window is not there.
inline std::optional<std::pair<int, int>> main_panel_point(platform::win::System& desktop,
                                                           platform::win::WindowHandle panel, double x, double y) {
  const auto at = desktop.window_rect(panel);
  if (!at) return std::nullopt;
  const PanelView view = fit_panel(kMainPanelWidth, kMainPanelHeight, at->width, at->height);
  return std::pair{at->left + view.x(x), at->top + view.y(y)};
}

// simhost's panel window "Main Panel" once its main window shows on the desktop; 0 when it
// never does.
inline platform::win::WindowHandle wait_for_main_panel(platform::win::System& desktop,
                                                       std::chrono::milliseconds limit = 60s) {
  platform::win::WindowHandle panel = 0;
  const bool shown = wait_until(
      [&] {
        const auto main = desktop.find_window(fmlink::kSimulatorClass, "");
        panel = main ? desktop.find_child_window(main, fmlink::kPanelClass, fmlink::kPanelTitle) : 0;
        return panel != 0 && platform::win::XvfbDisplay::shown(main);
      },
      limit);
  return shown ? panel : 0;
}

// A click in the middle of the FMC gauge of the panel window `panel`, `nudge` pixels to the
// right (two quick clicks at the same point would make a double click, which the gauge leaves
// alone).
inline bool click_fmc_gauge(platform::win::System& desktop, platform::win::WindowHandle panel, int nudge = 0) {
  const auto at = main_panel_point(desktop, panel, kFmcLeft + kFmcWidth / 2 + nudge, kFmcTop + kFmcHeight / 2);
  return at && platform::win::XvfbDisplay::click(at->first, at->second);
}

// Clicks the FMC gauge of simhost's main panel, once the module has made the blocks of the
// cockpit session `session`, until the module has made its pop-up window, which the same click
// asks the FMC program to dock into; the pop-up window, 0 when it never came.
inline platform::win::WindowHandle open_fmc_by_click(platform::win::System& desktop, std::string_view session,
                                                     std::chrono::milliseconds limit = 60s) {
  const auto panel = wait_for_main_panel(desktop, limit);
  if (panel == 0 || !wait_until([&] { return fmlink::open_block(session, fmlink::BlockId::Panel).valid(); }, limit))
    return 0;
  platform::win::WindowHandle popup = 0;
  int clicks = 0;
  wait_until(
      [&] {
        if (!click_fmc_gauge(desktop, panel, 10 * (clicks++ % 2))) return false;
        return wait_until([&] { return (popup = desktop.find_window(fmlink::kPopupClass, fmlink::kPopupTitle)) != 0; },
                          5s);
      },
      limit);
  return popup;
}

}  // namespace simhost::testing
