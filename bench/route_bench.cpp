// The route work a pilot waits for after an edit of a full plan: the recalculation (with the
// profile as it stands) and one drawing of RTE page 1, on a 99-point plan with five holds,
// in the program as it starts from the simulator root. Goal: both together under 0.5 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "fmc/core/shell/startup.h"
#include "fmc/fmc.h"
#include "fmc/route/recalc.h"
#include "fmc/route/rte_page.h"
#include "platform/sys/environment.h"
#include "platform/win/headless.h"

namespace {

using namespace lunavex;

// 99 points from the first airport of the database to the last, over its first 97
// intersections, in airway runs of five with the odd DIRECT leg; a hold at every tenth point.
void enter_full_plan(Fmc& fmc) {
  const NavDatabase& nav = fmc.navdb;
  FlightPlanRecord& plan = fmc.route.flight_plan;
  plan = FlightPlanRecord();
  const AirportRecord& origin = nav.airports.front();
  const AirportRecord& dest = nav.airports[static_cast<std::size_t>(nav.airport_last)];
  plan.origin.ident = origin.ident.view();
  plan.dest.ident = dest.ident.view();
  for (std::size_t i = 0; i < 99; ++i) {
    const bool airport = i == 0 || i == 98;
    const AirportRecord& a = i == 0 ? origin : dest;
    const IntersectionRecord& fix = nav.intersections[(i - 1) % nav.intersections.size()];
    plan.ident[i] = airport ? a.ident.view() : fix.ident.view();
    plan.name[i] = plan.ident[i].view();
    plan.latitude[i] = airport ? a.lat : fix.lat;
    plan.longitude[i] = airport ? a.lon : fix.lon;
    plan.type[i] = airport ? "" : "ISC";
    plan.frequency[i] = "000.00";
    plan.via[i] = i % 7 == 6 ? "DIRECT" : "J" + std::to_string(i / 5);
    plan.constraint[i] = "N";
    plan.connected[i] = runtime::kTrue16;
  }
  plan.dest_index = 98;
  plan.current_point = 1;
  for (std::int16_t h = 0; h < kHoldSlots; ++h) {
    HoldRecord& hold = fmc.lateral.hold_table[static_cast<std::size_t>(h)];
    hold.route_index = static_cast<std::int16_t>(10 * (h + 1));
    hold.hold_fix_ident = plan.ident[static_cast<std::size_t>(hold.route_index)];
    hold.target_speed = 220;
    hold.altitude = 12000;
  }
  fmc.lateral.hold_count = kHoldSlots;
  fmc.perf.entry_flags.crz_altitude_entered = runtime::kTrue16;  // the profile is reached
  fmc.core.pages.page_id = 100;
}

struct Program {
  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  std::unique_ptr<Fmc> fmc;

  explicit Program(benchmark::State& state) {
    platform::set_env("COCKPIT_SESSION", "route-bench-" + std::to_string(::getpid()));
    fmc = std::make_unique<Fmc>(os, COCKPIT_PROGRAM_DIR);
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

}  // namespace

BENCHMARK_MAIN();
