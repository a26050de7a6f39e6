#include "tools/headless_fmc/headless_fmc.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "link/protocol.h"
#include "sim/host_windows.h"

namespace paneltool {

namespace fs = std::filesystem;
namespace win = platform::win;
using lunavex::testing::Cockpit;

namespace {

// The simulator's window size when it has none yet (simhost's own default).
constexpr win::Rect kMainWindowRect{0, 0, 1024, 768};
// The FMC programs get process ids of their own, one per start.
constexpr win::ProcessId kFirstFmcProcess = 3000;

// Whether `path` names the FMC program: "lunavex", with or without ".exe", in any letter case.
bool is_fmc_program(const fs::path& path) {
  std::string name = path.filename().string();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name == "lunavex" || name == "lunavex.exe";
}

// A window's place inside its parent, from two places on the screen.
win::Rect inside(win::Rect child, const std::optional<win::Rect>& parent) {
  if (parent) {
    child.left -= parent->left;
    child.top -= parent->top;
  }
  return child;
}

}  // namespace

HeadlessFmc::HeadlessFmc(simhost::Headless& sim) : sim_(sim) {
  auto& host = sim_.host();
  if (host.main_window == 0) simhost::open_main_window(host, kMainWindowRect);
  sim_.process().on_shell_execute([this](const platform::ShellRequest& request) { return start(request); });
  sim_.process().on_running([this](pid_t pid, int&) { return running_ && static_cast<pid_t>(running_->pid) == pid; });
  companion_ = sim_.add_companion([this] { step(); });
}

HeadlessFmc::~HeadlessFmc() {
  sim_.remove_companion(companion_);
  sim_.process().on_shell_execute(nullptr);
  sim_.process().on_running(nullptr);
  running_.reset();
}

pid_t HeadlessFmc::start(const platform::ShellRequest& request) {
  const fs::path here = request.folder.empty() ? sim_.process().current_folder() : request.folder;
  const fs::path file = platform::shell_program_path(here, request.program);
  std::error_code error;
  if (!is_fmc_program(file)) return 0;
  if (!fs::is_regular_file(file, error)) {
    history_ += "the FMC program " + file.string() + " is missing\n";
    sim_.process().set_shell_failure(file.string() + " is missing");
    return 0;
  }

  auto program = std::make_unique<Program>();
  program->pid = kFirstFmcProcess + static_cast<win::ProcessId>(started_);
  lunavex::testing::ProgramOptions options;
  options.command_line = request.parameters;
  options.simulator = &sim_.host().offsets;
  options.process_id = program->pid;
  options.session = sim_.process().session();
  // The FMC's clock is the simulator's: time let pass on the CDU runs the simulator.
  options.clock = [this](std::chrono::milliseconds how_long) { sim_.advance(how_long); };
  // The windows the start looks for are there before it runs.
  options.before_start = [this, &program](win::HeadlessSystem& fmc_windows) {
    fmc_windows.set_wall_clock(sim_.win().wall_now());
    fmc_windows.set_screen_rect(sim_.win().screen_rect());
    mirror_windows(*program, fmc_windows);
  };
  try {
    program->cockpit = std::make_unique<Cockpit>(file.parent_path(), options);
  } catch (const lunavex::testing::StartupFailed& failed) {
    // Another copy runs, or the start failed as the program's start fails: its message (naming
    // the file at fault) goes to whoever asked for the start.
    history_ += std::string("the FMC did not start: ") + failed.what() + "\n";
    sim_.process().set_shell_failure(failed.what());
    return 0;
  }
  program->started_at = std::chrono::duration_cast<std::chrono::milliseconds>(sim_.win().now());
  running_ = std::move(program);
  ++started_;
  return static_cast<pid_t>(running_->pid);
}

void HeadlessFmc::step() {
  if (!running_ || stepping_) return;
  stepping_ = true;
  Program& program = *running_;
  auto& fmc_windows = program.cockpit->window_system();
  mirror_windows(program, fmc_windows);
  const auto target = std::chrono::duration_cast<std::chrono::milliseconds>(sim_.win().now()) - program.started_at;
  if (fmc_windows.now() < target && !fmc_windows.quit_requested()) fmc_windows.advance(target - fmc_windows.now());
  // A look at the CDU's screen draws its page afresh into an empty log, so what the program
  // drew in between is let go: a long flight does not gather every frame's records.
  program.cockpit->draw_log().clear();
  follow_popup(program);
  stepping_ = false;
  if (fmc_windows.quit_requested()) {
    const auto& boxes = fmc_windows.message_boxes();
    const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(sim_.win().now());
    history_ += "the FMC ended at " + std::to_string(at.count()) + " ms of the simulator's clock" +
                (boxes.empty() ? std::string() : ", its last message: " + boxes.back().text) + "\n";
    running_.reset();
  }
}

void HeadlessFmc::mirror_windows(Program& program, win::HeadlessSystem& into) {
  const auto& host = sim_.win();
  const auto main = host.find_window(fmlink::kSimulatorClass, "");
  const auto panel = main != 0 ? host.find_child_window(main, fmlink::kPanelClass, fmlink::kPanelTitle) : 0;
  const auto popup = host.find_window(fmlink::kPopupClass, "");
  // Mirrors of windows that went, first.
  for (auto it = program.mirrors.begin(); it != program.mirrors.end();) {
    if (it->first != main && it->first != panel && it->first != popup) {
      into.remove_foreign_window(it->second);
      it = program.mirrors.erase(it);
    } else {
      ++it;
    }
  }
  if (main != 0) mirror(program, into, main, 0);
  if (panel != 0) mirror(program, into, panel, main);
  if (popup != 0) mirror(program, into, popup, 0);
}

void HeadlessFmc::mirror(Program& program, win::HeadlessSystem& into, win::WindowHandle host_window,
                         win::WindowHandle host_parent) {
  const auto& host = sim_.win();
  const auto rect = host.window_rect(host_window);
  if (!rect) return;
  const win::Rect place = inside(*rect, host_parent != 0 ? host.window_rect(host_parent) : std::nullopt);
  if (const auto known = program.mirrors.find(host_window); known != program.mirrors.end()) {
    // The pop-up is the FMC's to place; the simulator's own windows follow the simulator.
    if (host.window_class(host_window) != fmlink::kPopupClass) into.move_window(known->second, place);
    return;
  }
  const auto parent = program.mirrors.find(host_parent);
  const auto made = into.add_foreign_window(host.process_id(), host.window_class(host_window), host.title(host_window),
                                            place, parent != program.mirrors.end() ? parent->second : 0);
  if (made != 0) program.mirrors[host_window] = made;
}

// The pop-up's place and size as the FMC left them.
void HeadlessFmc::follow_popup(Program& program) {
  auto& host = sim_.win();
  for (const auto& [host_window, mirrored] : program.mirrors) {
    if (host.window_class(host_window) != fmlink::kPopupClass) continue;
    const auto at = program.cockpit->window_system().window_rect(mirrored);
    if (at && host.window_rect(host_window) != at) host.move_window(host_window, *at);
  }
}

}  // namespace paneltool
