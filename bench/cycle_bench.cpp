// Ten simulated minutes of the FMC's update cycle and watchdog on the headless window system,
// with the gauge module's blocks present and the simulator's clock running: 1200 cycles,
// 6000 watchdog ticks, each cycle redrawing the CDU.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "fmc/core/shell/startup.h"
#include "fmc/fmc.h"
#include "link/protocol.h"
#include "platform/sys/environment.h"
#include "platform/win/headless.h"
#include "link/gauge_blocks.h"

namespace {

using namespace std::chrono_literals;

void run_ten_minutes(benchmark::State& state, bool linked) {
  platform::set_env("COCKPIT_SESSION", "cycle-bench-" + std::to_string(::getpid()));
  fmlink::remove_blocks();
  std::unique_ptr<fmlink::GaugeBlocks> blocks;
  if (linked) {
    blocks = std::make_unique<fmlink::GaugeBlocks>();
    if (!fmlink::create_blocks(*blocks)) {
      state.SkipWithError("the shared blocks cannot be made");
      return;
    }
  }
  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  auto fmc = std::make_unique<lunavex::Fmc>(os, COCKPIT_PROGRAM_DIR);
  if (lunavex::Main(*fmc, "") != lunavex::StartupResult::Running) {
    state.SkipWithError("start-up failed");
    return;
  }
  for (auto _ : state) {
    // The simulator's clock moves one second every other cycle, as a running simulator's does.
    for (int tick = 0; tick < 1200; ++tick) {
      if (blocks && tick % 2 == 0) {
        auto& sim = blocks->as<fmlink::FM_FS2K>();
        sim.second = (sim.second + 1) % 60;
      }
      win.advance(500ms);
    }
  }
  state.counters["cycles"] = benchmark::Counter(1200.0 * static_cast<double>(state.iterations()));
  fmc.reset();
  blocks.reset();
  fmlink::remove_blocks();
}

void BM_TenMinutesLinked(benchmark::State& state) { run_ten_minutes(state, true); }
void BM_TenMinutesStandAlone(benchmark::State& state) { run_ten_minutes(state, false); }

}  // namespace

BENCHMARK(BM_TenMinutesLinked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenMinutesStandAlone)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
