// One refresh of the aircraft data snapshot: its 42 variable look-ups on simhost's variable
// table and the conversions (goal: under 10 us in the release build).
#include <benchmark/benchmark.h>

#include <memory>

#include "gauges/frame/acdata.h"
#include "gauges/frame/host_variables_panel.h"
#include "gauges/module/module.h"
#include "platform/os.h"
#include "platform/sys/process.h"

namespace {

void AcdataUpdate(benchmark::State& state) {
  pellwick::testing::HostVariablesPanel panel;
  panel.vars.set(0x40, 0.78 * 20480);
  panel.vars.set(0x155, -40.0);
  platform::HeadlessProcess process("acdata-bench");
  platform::Os os{.sys = &process};
  pellwick::Module m{os, panel};
  m.acdata = std::make_unique<pellwick::AircraftDataSnapshot>(panel);
  for (auto _ : state) {
    pellwick::acdata_update(m);
    benchmark::DoNotOptimize(m.acdata->tas);
  }
  state.counters["look-ups"] = benchmark::Counter(static_cast<double>(panel.look_ups) / static_cast<double>(state.iterations() + 1));
}
BENCHMARK(AcdataUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
