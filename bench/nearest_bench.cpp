// The nearest-airport search of the ALTERNATE DESTS page (6R) over a world-size airport
// table: the program's own database when it holds one, else 40,000 generated airports.
// The key runs the search to its end before the CDU takes input again. Goal: under 10 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "fmc/core/kit/page_ids.h"
#include "fmc/core/shell/install_shell.h"
#include "fmc/core/shell/startup.h"
#include "fmc/fmc.h"
#include "fmc/lateral/altn_dest_page.h"
#include "platform/sys/process.h"
#include "platform/win/headless.h"

namespace {

using namespace lunavex;

constexpr std::size_t kWorldAirports = 40000;

// Airports on a grid over the whole globe, idents "A0000" style cut to four characters.
void generate_airports(NavDatabase& nav) {
  nav.airports.clear();
  nav.airport_index.clear();
  for (std::size_t i = 0; i < kWorldAirports; ++i) {
    AirportRecord a;
    char ident[8];
    std::snprintf(ident, sizeof ident, "%c%03zu", static_cast<char>('A' + i / 1000 % 26), i % 1000);
    a.ident = ident;
    a.lat = -89.0f + 178.0f * static_cast<float>(i % 200) / 199.0f;
    a.lon = -180.0f + 360.0f * static_cast<float>(i / 200) / 200.0f;
    nav.airports.push_back(a);
    nav.airport_index += std::string(ident) + " ";
  }
  nav.airport_last = static_cast<std::int32_t>(kWorldAirports) - 1;
}

void BM_NearestAirportSearch(benchmark::State& state) {
  platform::win::HeadlessSystem win;
  platform::HeadlessProcess process("nearest-bench-" + std::to_string(::getpid()));
  platform::Os os{.win = &win, .sys = &process};
  auto fmc = std::make_unique<Fmc>(os, COCKPIT_PROGRAM_DIR);
  install_cdu_shell(*fmc);
  if (Main(*fmc, "") != StartupResult::Running) {
    state.SkipWithError("start-up failed");
    return;
  }
  if (fmc->navdb.airports.size() < kWorldAirports) generate_airports(fmc->navdb);
  auto& sim = fmc->core.link.sim_state;
  sim.lat = 51.5f;
  sim.lon = -0.4f;
  sim.ground_speed = 250;
  fmc->core.pages.page_id = page::kAltnDest;
  for (auto _ : state) {
    fmc->perf.flight_data.altn_mode = 0;
    altn_dest_lsk_6r(*fmc);
    benchmark::DoNotOptimize(fmc->lateral.nearest_arpts[0].altn_distance);
  }
  state.counters["airports"] = static_cast<double>(fmc->navdb.airports.size());
}
BENCHMARK(BM_NearestAirportSearch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
