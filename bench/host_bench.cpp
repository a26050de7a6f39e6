// Ten simulated minutes of the headless simulator with the test module: frames, the module's
// timers and its calls into the host (goal: under 100 ms in the release build); and the same
// with the FMC program running beside them in lockstep on the simulator's clock, linked to the
// shared blocks (goal: under 300 ms in the release build).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "link/gauge_blocks.h"
#include "sim/headless.h"
#include "tools/headless_fmc/headless_fmc.h"

namespace {

void TenSimulatedMinutes(benchmark::State& state) {
  for (auto _ : state) {
    simhost::Headless sim;
    sim.process().set_env("GAUGE_TEST_QUIET", "1");  // the module's records would be what is measured
    std::string error;
    if (!sim.load_module(GAUGE_TEST_MODULE, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    sim.start();
    sim.advance(std::chrono::minutes(10));
    benchmark::DoNotOptimize(sim.get(0x01));
  }
}
BENCHMARK(TenSimulatedMinutes)->Unit(benchmark::kMillisecond);

// The FMC starts undocked (no parameters), so that it writes nothing into the build's folder.
void TenSimulatedMinutesBesideTheFmc(benchmark::State& state) {
  const auto program = std::filesystem::path(COCKPIT_PROGRAM_DIR) / "lunavex";
  for (auto _ : state) {
    state.PauseTiming();
    auto sim = std::make_unique<simhost::Headless>();
    sim->process().set_env("GAUGE_TEST_QUIET", "1");
    fmlink::GaugeBlocks blocks;
    std::string error;
    if (!sim->load_module(GAUGE_TEST_MODULE, error) || !fmlink::create_blocks(sim->process().session(), blocks)) {
      state.SkipWithError(error.empty() ? "the shared blocks cannot be made" : error.c_str());
      return;
    }
    auto fmc = std::make_unique<paneltool::HeadlessFmc>(*sim);
    sim->start();
    if (sim->process().shell_execute({program.string(), "", {}}) == 0) {
      state.SkipWithError("the FMC did not start");
      return;
    }
    state.ResumeTiming();
    sim->advance(std::chrono::minutes(10));
    benchmark::DoNotOptimize(fmc->cockpit());
    state.PauseTiming();
    const std::string session = sim->process().session();
    fmc.reset();
    sim.reset();
    blocks = fmlink::GaugeBlocks{};
    fmlink::remove_blocks(session);
    state.ResumeTiming();
  }
}
BENCHMARK(TenSimulatedMinutesBesideTheFmc)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
