// One linked tick of the module's FMC link: the change words answered (every block remapped),
// the aircraft fed into FM_FS2K from the simulator stand-in's variable table, the guidance
// steps and the write-back (goal: under 50 us in the release build).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "gauges/frame/fmc_link.h"
#include "gauges/frame/fmc_link_blocks.h"
#include "gauges/frame/module.h"
#include "gauges/frame/host_variables_panel.h"
#include "link/gauge_blocks.h"
#include "platform/os.h"
#include "platform/sys/process.h"

namespace {

void OneLinkedTick(benchmark::State& state) {
  const std::string session = "link-bench-" + std::to_string(::getpid()) + "-";
  platform::HeadlessProcess process{session};
  platform::Os os{.sys = &process};
  pellwick::testing::HostVariablesPanel host;
  pellwick::Module m{os, host};
  if (!pellwick::fmc_link_open_all(m) || !pellwick::fmc_link_init_blocks(m)) {
    state.SkipWithError("the shared blocks could not be made");
    fmlink::remove_blocks(session);
    return;
  }
  pellwick::fmc_link_init_feed_records(m.fmc_link.feed);
  auto& change = m.fmc_blocks.as<fmlink::FM_Change>();
  for (auto _ : state) {
    // The FMC changed all three blocks since the last tick.
    change.perf_change = change.panel_change = change.fltplan_change = fmlink::kChangedByFmc;
    pellwick::fmc_tick(m);
  }
  if (change.perf_change != fmlink::kChangeAcknowledged) state.SkipWithError("the tick did not answer");
  m.fmc_blocks = fmlink::GaugeBlocks{};
  fmlink::remove_blocks(session);
}
BENCHMARK(OneLinkedTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
