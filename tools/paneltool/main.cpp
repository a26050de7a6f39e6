// paneltool: the gauge module on the headless simulator, worked by steps from the command line,
// as cdutool works the FMC.
//
//   paneltool [--root DIR] [--module FILE] [--scenario FILE] [--fmc] [--json] STEP...
//
// The simulator root is DIR (the current folder unless given). The module is the one built
// into paneltool (the same code as the root's Gauges/libpellwick.so), placed by the root's
// Gauges/panel.cfg when there is one; with --module it is FILE instead, placed by the panel.cfg
// beside it. The aircraft starts as the scenario FILE says (simhost --help), parked at the gate
// without one. With --fmc the module's start of the FMC program runs the FMC in paneltool's
// own process, on the simulator's clock, and the cdu: steps work its CDU. Steps are listed in
// steps.h. A bad step, option or folder is named on one line and nothing runs (exit 2); a
// module that cannot be loaded exits 1. Interrupt, terminate and hang-up stop the run between
// two frames: the module is disconnected (its shared objects removed), what the finished steps
// printed is written, and the run ends with 128 + the signal.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gauges/module/exports.h"
#include "platform/fsapi/fsapi.h"
#include "platform/sys/ending_signals.h"
#include "tools/headless_fmc/headless_fmc.h"
#include "tools/paneltool/steps.h"

namespace {

// The process id a recorded start answers with.
constexpr pid_t kRecordedProgram = 2999;

int refuse(const std::string& what) {
  std::fprintf(stderr, "paneltool: %s\n", what.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  platform::EndingSignals endings;  // held from here, before any thread
  std::filesystem::path root = std::filesystem::current_path();
  std::optional<std::filesystem::path> module, scenario;
  bool json = false, with_fmc = false;
  std::vector<paneltool::Step> steps;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--root" || a == "--module" || a == "--scenario") {
      if (i + 1 >= argc) return refuse("option " + a + " needs a value");
      (a == "--root" ? root : a == "--module" ? module.emplace() : scenario.emplace()) = argv[++i];
    } else if (a == "--json") {
      json = true;
    } else if (a == "--fmc") {
      with_fmc = true;
    } else if (a.rfind("--", 0) == 0) {
      return refuse("unknown option " + a);
    } else if (auto step = paneltool::parse_step(a)) {
      steps.push_back(*step);
    } else {
      return refuse("bad step " + a);
    }
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) return refuse("no folder " + root.string());
  if (steps.empty()) return refuse("no steps given");
  if (!with_fmc)
    for (const auto& step : steps)
      if (step.kind == paneltool::Step::Kind::Cdu || step.kind == paneltool::Step::Kind::FlyRoute)
        return refuse(step.text + " needs the FMC (--fmc)");

  simhost::Headless sim(std::filesystem::absolute(root));
  // Nothing is drawn until a step looks at a picture (png:, print:gauge:).
  sim.draw_on_demand();
  // An ending signal that stopped the world's load (or came during it) ends the run before it starts.
  int signal = endings.take();
  if (signal != 0) {
    std::fprintf(stderr, "paneltool: %s while starting; the run is unfinished\n", strsignal(signal));
    return 128 + signal;
  }
  sim.stop_when([&] {
    if (signal == 0) signal = endings.take();
    return signal != 0;
  });
  if (scenario) {
    std::string error;
    if (!sim.load_scenario(*scenario, error)) return refuse(error);
  }
  std::string error;
  if (module) {
    if (!sim.load_module(*module, error)) {
      std::fprintf(stderr, "paneltool: %s\n", error.c_str());
      return 1;
    }
  } else {
    const std::filesystem::path config = root / "Gauges" / "panel.cfg";
    if (!sim.attach_module(pellwick::module_import_table(), pellwick::module_linkage(), error) ||
        (std::filesystem::exists(config) && !sim.place_panels(config, error))) {
      std::fprintf(stderr, "paneltool: %s\n", error.c_str());
      return 1;
    }
  }
  // The simulator's windows and the FMC's start are in place before the module's first call.
  std::optional<paneltool::HeadlessFmc> fmc;
  if (with_fmc) {
    fmc.emplace(sim);
  } else {
    // Without the FMC a start is only recorded, as if the program had started and not yet docked.
    sim.process().on_shell_execute([](const platform::ShellRequest&) { return kRecordedProgram; });
  }
  sim.start();

  std::string out;
  nlohmann::json printed = nlohmann::json::array();
  for (const auto& step : steps) {
    try {
      paneltool::run_step(sim, step, out, json ? &printed : nullptr, fmc ? &*fmc : nullptr);
    } catch (const std::runtime_error& e) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      std::fprintf(stderr, "paneltool: %s\n", e.what());
      return 1;
    }
    if (sim.stopped()) {
      if (json) out = printed.dump(2) + "\n";
      std::fwrite(out.data(), 1, out.size(), stdout);
      std::fprintf(stderr, "paneltool: %s during %s; the run is unfinished\n", strsignal(signal), step.text.c_str());
      return 128 + signal;
    }
  }
  if (json) out = printed.dump(2) + "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
