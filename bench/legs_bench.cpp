// The LEGS page a pilot pages through after an edit of a full plan, in the program as it starts
// from the simulator root: one drawing of LEGS page 1 of a 99-point plan with five holds and
// constraints, the legs list rebuilt first as every drawing does (goal: well under 1 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "bench/full_plan.h"
#include "fmc/core/shell/install_shell.h"
#include "fmc/core/shell/startup.h"
#include "fmc/fmc.h"
#include "fmc/lateral/legs_page.h"
#include "fmc/model/plan/recalc.h"
#include "platform/sys/process.h"
#include "platform/win/headless.h"

namespace {

using namespace lunavex;

// The benchmarks' full plan with altitude constraints on every third point and entered speeds
// on every fourth, active at point 1.
void enter_constrained_plan(Fmc& fmc) {
  bench_plans::enter_full_plan(fmc);
  FlightPlanRecord& plan = fmc.route.flight_plan;
  for (std::size_t i = 1; i < 98; ++i) {
    plan.constraint[i] = i % 3 == 0 ? "A" : "N";
    plan.altitude1[i] = i % 3 == 0 ? 30000 : 0;
    plan.speed[i] = static_cast<std::int16_t>(i % 4 == 0 ? 1280 : 250);
  }
  fmc.perf.flight_data.route_status = 1;
  fmc.core.pages.page_id = 200;
}

void BM_LegsPageDraw(benchmark::State& state) {
  platform::win::HeadlessSystem win;
  platform::HeadlessProcess process("legs-bench-" + std::to_string(::getpid()));
  platform::Os os{.win = &win, .sys = &process};
  auto fmc = std::make_unique<Fmc>(os, COCKPIT_PROGRAM_DIR);
  install_cdu_shell(*fmc);
  if (Main(*fmc, "") != StartupResult::Running) {
    state.SkipWithError("start-up failed");
    return;
  }
  enter_constrained_plan(*fmc);
  recalc_flight_plan(*fmc);
  for (auto _ : state) {
    // A fresh display list, as every redraw of the screen gives the page.
    fmc->core.screen.display_count = 0;
    fmc->core.screen.line_count = 0;
    legs_page_draw(*fmc);
    benchmark::DoNotOptimize(fmc->core.screen.display_count);
  }
  state.counters["legs_rows"] = fmc->route.legs_list.last_row + 1;
  state.counters["texts"] = fmc->core.screen.display_count;
}
BENCHMARK(BM_LegsPageDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
