#pragma once
// For the FMC's fuzz harnesses: one cockpit for the whole run, started in a copy of the built
// program folder beside the gauge module's blocks of a session of its own, with a route EGLL
// BPK SPY EHAM entered and executed. It is made before the first input (LLVMFuzzerInitialize),
// so that what it keeps for the run (fonts among them) is not taken for an input's leak.

#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/shell/link_cycle.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/program_folder.h"
#include "link/gauge_blocks.h"
#include "platform/os.h"
#include "platform/sys/process.h"

namespace lunavex::testing {

class FuzzCockpit {
 public:
  FuzzCockpit()
      : session_("fuzz-" + std::to_string(::getpid())),
        process_(session_),
        os_{.sys = &process_},
        registration_(os_),
        folder_("fuzz"),
        blocks_(std::make_unique<fmlink::GaugeBlocks>()) {
    fmlink::create_blocks(session_, *blocks_);
    cockpit_ = std::make_unique<Cockpit>(folder_.program(), ProgramOptions{.session = session_});
    link_panel_blocks(fmc());
    for (const char* step : {"RTE", "t:EGLL", "1L", "t:EHAM", "1R", "t:BPK", "4R", "t:SPY", "5R", "1L", "6R", "EXEC"}) {
      const std::string_view s(step);
      if (s.starts_with("t:")) cockpit_->type(s.substr(2));
      else cockpit_->press(s);
    }
    tick();
  }
  ~FuzzCockpit() {
    cockpit_.reset();
    blocks_.reset();
    fmlink::remove_blocks(session_);
  }

  Cockpit& cockpit() { return *cockpit_; }
  Fmc& fmc() { return cockpit_->fmc(); }
  fmlink::GaugeBlocks& blocks() { return *blocks_; }
  // One run of the 500 ms cycle, the page drawn; what the drawings recorded is let go, so that a
  // long run does not gather every input's.
  void tick() {
    fmc_form::CurrPositionTimer_Timer(fmc());
    cockpit_->draw_log().clear();
  }

 private:
  std::string session_;
  platform::HeadlessProcess process_;
  platform::Os os_;
  platform::ProcessOsScope registration_;
  ProgramFolder folder_;
  std::unique_ptr<fmlink::GaugeBlocks> blocks_;
  std::unique_ptr<Cockpit> cockpit_;
};

// The run's cockpit, made at the first call.
inline FuzzCockpit& fuzz_cockpit() {
  static FuzzCockpit cockpit;
  return cockpit;
}

}  // namespace lunavex::testing

// Fontconfig keeps what it looks up in caches of its own that the leak checker, run after each
// input, cannot see into; they are handed back at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lunavex::testing::fuzz_cockpit();
  return 0;
}
