// The flight fixture's route flown end to end, as the flight tests fly it: from 2000 ft above
// the origin, the FCU set as its panel does, the FMC beside the module in lockstep, the FCU
// altitude set down when the FMC asks, until LNAV ends at the destination (about 2,300
// simulated seconds). Reported: the wall-clock time of the flight and how many times faster than
// real time it ran (goal: at least 100). Nothing is drawn, as in the tests.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "tools/paneltool/fixture_flight.h"
#include "tools/paneltool/route_flight.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string fixture(const char* name) {
  std::ifstream in(fs::path(FLIGHT_FIXTURE_DIR) / name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A temporary simulator root, removed with it.
struct Root {
  fs::path path;
  Root() {
    std::string pattern = (fs::temp_directory_path() / "flight-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path = pattern;
  }
  ~Root() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

void FixtureRouteFlight(benchmark::State& state) {
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Root root;
    paneltool::build_flight_root(root.path, fs::path(COCKPIT_PROGRAM_DIR), PELLWICK_PANEL_CONFIG,
                                 fixture("navdata.txt"));
    auto flight = std::make_unique<paneltool::FixtureFlight>(root.path, fixture("departure.txt"));
    flight->enter_route(fixture("route.txt"));
    flight->advance_until([&] { return flight->panel().vnav == fmlink::kModeAvailable; }, 10s);
    flight->run_lines(fixture("fcu.txt"));
    state.ResumeTiming();
    const auto started = std::chrono::steady_clock::now();
    const paneltool::RouteFlight flown = paneltool::fly_route(flight->sim(), flight->fmc(), 1000, 1h);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.PauseTiming();
    if (!flown.completed || flown.points.empty()) {
      state.SkipWithError("the route was not flown to its end");
      break;
    }
    simulated += flown.points.back().second;
    flight.reset();
    state.ResumeTiming();
  }
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["times_real_time"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(FixtureRouteFlight)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
