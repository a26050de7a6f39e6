// Ten simulated minutes of the headless simulator with the test module: frames, the module's
// timers and its calls into the host (goal: under 100 ms in the release build).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "sim/headless.h"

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

}  // namespace

BENCHMARK_MAIN();
