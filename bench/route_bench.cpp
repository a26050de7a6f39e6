// The route work a pilot waits for after an edit of a full plan, in the program as it starts
// from the simulator root: the recalculation without a cruise altitude and one drawing of RTE
// page 1 on a 99-point plan with five holds (goal: both together under 0.5 ms), and the
// recalculation with CRZ ALT entered, which adds the profile and its one-second walk, on a
// 99-point plan of about 6,000 NM (goal: under 50 ms); and one drawing of the saved-plan list
// over a folder of 600 plans, which opens every file for its head (goal: under 20 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/full_plan.h"
#include "fmc/core/shell/install_shell.h"
#include "fmc/core/shell/startup.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/saved_plans.h"
#include "fmc/route/rte_page.h"
#include "fmc/route/select_page.h"
#include "platform/sys/process.h"
#include "platform/win/headless.h"

namespace {

using namespace lunavex;
using bench_plans::enter_full_plan;

// 99 points along the equator from 50W to 50E, 6,000 NM, at FL350: about 43,000 one-second
// steps of the walk.
void enter_long_plan(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  plan = FlightPlanRecord();
  for (std::size_t i = 0; i < 99; ++i) {
    plan.ident[i] = "P" + std::to_string(i);
    plan.name[i] = plan.ident[i].view();
    plan.longitude[i] = -50.0f + 100.0f * static_cast<float>(i) / 98;
    plan.type[i] = "ISC";
    plan.frequency[i] = "000.00";
    plan.via[i] = "DIRECT";
    plan.constraint[i] = "N";
    plan.connected[i] = runtime::kTrue16;
  }
  plan.origin.longitude = plan.longitude[0];
  plan.dest.longitude = plan.longitude[98];
  plan.dest_index = 98;
  plan.current_point = 1;
  FlightDataRecord& fd = fmc.perf.flight_data;
  fd.crz_altitude = 35000;
  fd.clbspd = 280;
  fd.crzspd = 300;
  fd.desspd = 280;
  fmc.perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
}

struct Program {
  platform::win::HeadlessSystem win;
  platform::HeadlessProcess process{"route-bench-" + std::to_string(::getpid())};
  platform::Os os{.win = &win, .sys = &process};
  std::unique_ptr<Fmc> fmc;

  explicit Program(benchmark::State& state) {
    fmc = std::make_unique<Fmc>(os, COCKPIT_PROGRAM_DIR);
    install_cdu_shell(*fmc);
    if (Main(*fmc, "") != StartupResult::Running) {
      state.SkipWithError("start-up failed");
      fmc.reset();
      return;
    }
    enter_full_plan(*fmc);
  }
  // The page draws into a fresh display list, as every redraw of the screen does.
  void draw_rte_page() {
    fmc->core.screen.display_count = 0;
    fmc->core.screen.line_count = 0;
    rte_page_draw(*fmc);
  }
};

void BM_RecalcAndRtePageDraw(benchmark::State& state) {
  Program p(state);
  if (!p.fmc) return;
  for (auto _ : state) {
    recalc_flight_plan(*p.fmc);
    p.draw_rte_page();
    benchmark::DoNotOptimize(p.fmc->route.flight_plan.total_distance);
  }
  state.counters["legs_rows"] = p.fmc->route.legs_list.last_row + 1;
  state.counters["route_lines"] = p.fmc->route.route_line_index.last_line + 1;
  state.counters["variation_cells"] = static_cast<double>(p.fmc->navdb.magnetic_variation.size());
}
BENCHMARK(BM_RecalcAndRtePageDraw)->Unit(benchmark::kMicrosecond);

void BM_Recalc(benchmark::State& state) {
  Program p(state);
  if (!p.fmc) return;
  for (auto _ : state) {
    recalc_flight_plan(*p.fmc);
    benchmark::DoNotOptimize(p.fmc->route.flight_plan.total_distance);
  }
}
BENCHMARK(BM_Recalc)->Unit(benchmark::kMicrosecond);

void BM_RecalcWithCruiseAltitude(benchmark::State& state) {
  Program p(state);
  if (!p.fmc) return;
  enter_long_plan(*p.fmc);
  for (auto _ : state) {
    recalc_flight_plan(*p.fmc);
    benchmark::DoNotOptimize(p.fmc->route.flight_plan.elapsed_time[98]);
  }
  state.counters["total_nm"] = p.fmc->route.flight_plan.total_distance;
  state.counters["minutes_to_dest"] = p.fmc->route.flight_plan.elapsed_time[98];
}
BENCHMARK(BM_RecalcWithCruiseAltitude)->Unit(benchmark::kMillisecond);

void BM_RtePageDraw(benchmark::State& state) {
  Program p(state);
  if (!p.fmc) return;
  recalc_flight_plan(*p.fmc);
  for (auto _ : state) {
    p.draw_rte_page();
    benchmark::DoNotOptimize(p.fmc->core.screen.display_count);
  }
}
BENCHMARK(BM_RtePageDraw)->Unit(benchmark::kMicrosecond);

void BM_SavedPlanListDraw(benchmark::State& state) {
  Program p(state);
  if (!p.fmc) return;
  enter_full_plan(*p.fmc);
  std::string folder_template = (std::filesystem::temp_directory_path() / "plan-bench-XXXXXX").string();
  if (::mkdtemp(folder_template.data()) == nullptr) return state.SkipWithError("no temporary folder");
  const std::filesystem::path folder = folder_template;
  std::filesystem::create_directory(folder / "Saved Plans");
  for (int i = 0; i < 600; ++i)
    write_saved_plan_file(*p.fmc, folder / "Saved Plans" / ("PLAN" + std::to_string(1000 + i) + ".fmc"));
  p.fmc->app_folder = folder;
  p.fmc->core.pages.page_id = page::kSelectFirst + 99;  // the last page: the whole list is read
  std::string mode = "FMCPLANS";
  for (auto _ : state) {
    p.fmc->core.screen.display_count = 0;
    p.fmc->core.screen.line_count = 0;
    select_page_draw(*p.fmc, mode);
    benchmark::DoNotOptimize(p.fmc->route.select_page_count);
  }
  state.counters["pages"] = p.fmc->route.select_page_count;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SavedPlanListDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
