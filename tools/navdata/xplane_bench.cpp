// Building the navigation database of the whole world from FlightGear's X-Plane-format data
// (Debian's flightgear-data-base, or the folder named by COCKPIT_XPLANE_SOURCE). The goal is
// under 30 s for the whole build. Skipped when the data is not installed.

#include "tools/navdata/xplane.h"
#include "tools/navdata/xplane_source.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path world_source() {
  const char* env = std::getenv("COCKPIT_XPLANE_SOURCE");
  return env && *env ? std::filesystem::path(env) : std::filesystem::path("/usr/share/games/flightgear");
}

void BM_ReadWorldSource(benchmark::State& state) {
  const auto source = world_source();
  try {
    navdata::xplane::find_source_files(source);
  } catch (const navdata::xplane::XplaneError& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) {
    const navdata::xplane::Data data = navdata::xplane::read_source(source);
    benchmark::DoNotOptimize(data.airports.data());
    state.counters["airports"] = static_cast<double>(data.airports.size());
    state.counters["fixes"] = static_cast<double>(data.fixes.size());
  }
}
BENCHMARK(BM_ReadWorldSource)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole `navdata build --xplane`: read, convert, write the Data folder files.
void BM_BuildWorldDatabase(benchmark::State& state) {
  const auto source = world_source();
  try {
    navdata::xplane::find_source_files(source);
  } catch (const navdata::xplane::XplaneError& e) {
    state.SkipWithError(e.what());
    return;
  }
  const auto out = std::filesystem::temp_directory_path() / "xplane_bench_data";
  for (auto _ : state) {
    const navdata::xplane::Data data = navdata::xplane::read_source(source);
    lunavex::NavDataSource records;
    navdata::xplane::add_to_source(data, records);
    lunavex::write_data_folder(records, out);
  }
  std::filesystem::remove_all(out);
}
BENCHMARK(BM_BuildWorldDatabase)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
