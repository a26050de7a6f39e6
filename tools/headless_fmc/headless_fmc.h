#pragma once
// The FMC program run inside the headless simulator's process, as the gauge module's shell
// execute of it asks (a display-less run cannot start the real program, and a program of its
// own could not follow the simulator's test clock):
//
//   simhost::Headless sim(root);
//   paneltool::HeadlessFmc fmc(sim);   // before sim.start(): the simulator's windows open
//   sim.load_module(...); sim.start();
//   ... a click on the FMC gauge starts the FMC ...
//   fmc.cockpit()->press("INITREF");
//
// The FMC starts in its program folder with the request's parameters, on a headless window
// system of its own (its own process id, windows and environment; the simulator's session),
// with its FSUIPC link on the simulator's offsets. After every step of the simulator's clock
// (and while the module waits on it) the FMC's clock is brought up to the simulator's. The
// simulator's main window, its panel window and the module's pop-up window are mirrored into
// the FMC's window system as windows of the simulator's process while they exist, so that the
// FMC docks into the pop-up; the pop-up's place and size follow the FMC's moves of it. When the
// FMC's program ends (its exit request, EXIT FMC) it is dropped. A start while one runs starts
// nothing, as the program's single-instance check decides.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "fmc/core/testing/cockpit.h"
#include "platform/sys/process.h"
#include "sim/headless.h"

namespace paneltool {

class HeadlessFmc {
 public:
  // Opens the simulator's main and panel windows when it has none, answers its process's
  // shell requests for the FMC program and keeps a started FMC in step.
  explicit HeadlessFmc(simhost::Headless& sim);
  ~HeadlessFmc();
  HeadlessFmc(const HeadlessFmc&) = delete;
  HeadlessFmc& operator=(const HeadlessFmc&) = delete;

  // The shell's answer to `request`: the FMC program started in the request's program folder
  // (its process id), or 0 when the request names another program, the program is missing,
  // it does not start, or one already runs.
  pid_t start(const platform::ShellRequest& request);

  // The running FMC; null before it started and after it ended.
  lunavex::testing::Cockpit* cockpit() { return running_ ? running_->cockpit.get() : nullptr; }
  // How many FMCs were started.
  int started() const { return started_; }
  // What became of the starts and of the programs: why a start failed, when a program ended
  // and the last message it showed; a line each.
  const std::string& history() const { return history_; }
  // The running FMC's process id; 0 when none runs.
  platform::win::ProcessId process_id() const { return running_ ? running_->pid : 0; }

  // Brings the FMC up to the simulator's clock and the windows up to date; drops an FMC whose
  // program has ended. The simulator calls it as its companion.
  void step();

 private:
  struct Program {
    std::unique_ptr<lunavex::testing::Cockpit> cockpit;
    platform::win::ProcessId pid = 0;
    // The simulator's clock when it started (the FMC's clock starts at 0).
    std::chrono::milliseconds started_at{0};
    // The simulator's windows and their mirrors in the FMC's window system.
    std::map<platform::win::WindowHandle, platform::win::WindowHandle> mirrors;
  };
  void mirror_windows(Program& program, platform::win::HeadlessSystem& into);
  void mirror(Program& program, platform::win::HeadlessSystem& into, platform::win::WindowHandle host_window,
              platform::win::WindowHandle host_parent);
  void follow_popup(Program& program);

  simhost::Headless& sim_;
  int companion_ = 0;
  std::unique_ptr<Program> running_;
  int started_ = 0;
  bool stepping_ = false;
  std::string history_;
};

}  // namespace paneltool
