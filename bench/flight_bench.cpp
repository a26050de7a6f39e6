// The flight fixture's route flown end to end, as the flight tests fly it: from 2000 ft above
// the origin, the FCU set as its panel does, the FMC beside the module in lockstep, the FCU
// altitude set down when the FMC asks, until LNAV ends at the destination (about 2,300
// simulated seconds). Reported: the wall-clock time of the flight and how many times faster than
// real time it ran (goal: at least 100). Nothing is drawn, as in the tests.
//
// RegionRouteFlight: a route of the default region (EGLL to EHAM by a SID, an airway and a STAR,
// cruise at 20000 ft, about 2,600 simulated seconds) on the built simulator root, entered and
// flown by the steps a user gives paneltool (cdu: steps, then fly:route:1000). Argument 1 draws
// as paneltool does, only when a step looks at a picture (goal: at least 500 times real time);
// argument 0 draws every frame, as paneltool did before.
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

std::string fixture(const char* name, const char* folder = FLIGHT_FIXTURE_DIR) {
  std::ifstream in(fs::path(folder) / name);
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

void RegionRouteFlight(benchmark::State& state) {
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The built simulator root seen through a folder of its own, which takes the scenario.
    Root root;
    const fs::path built = fs::path(COCKPIT_PROGRAM_DIR).parent_path().parent_path();
    for (const auto& entry : fs::directory_iterator(built))
      fs::create_symlink(entry.path(), root.path / entry.path().filename());
    auto flight = std::make_unique<paneltool::FixtureFlight>(root.path, fixture("departure.txt", REGION_FLIGHT_DIR));
    if (state.range(0) != 0) flight->sim().draw_on_demand();
    flight->run_lines(fixture("route.txt", REGION_FLIGHT_DIR));
    const auto before = flight->sim().win().now();
    state.ResumeTiming();
    const auto started = std::chrono::steady_clock::now();
    const std::string table = flight->run("fly:route:1000");
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.PauseTiming();
    if (table.find("\"EHAM\"") == std::string::npos) {
      state.SkipWithError("the route was not flown to its end");
      break;
    }
    simulated += std::chrono::duration<double>(flight->sim().win().now() - before).count();
    flight.reset();
    state.ResumeTiming();
  }
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["times_real_time"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(RegionRouteFlight)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
