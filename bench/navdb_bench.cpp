// Loading a world-size navigation database through the program's loaders (goal: under
// 100 ms), and identifier searches in it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "fmc/navdb/loaders.h"
#include "fmc/navdb/navdata_writer.h"
#include "fmc/navdb/search.h"

namespace {

using namespace lunavex;

std::string ident_of(std::size_t n, std::size_t length) {
  std::string s(length, 'A');
  for (std::size_t i = length; i-- > 0; n /= 26) s[i] = static_cast<char>('A' + n % 26);
  return s;
}

// 30 000 airports with 60 000 runways, 4 000 VORs, 8 000 NDBs, 120 000 intersections and
// 8 000 airways of 10 points, at random places.
NavDataSource world_source() {
  std::mt19937 rng(2026);
  std::uniform_real_distribution<float> lat(-80, 80), lon(-180, 180);
  NavDataSource s;
  for (std::size_t i = 0; i < 30000; ++i) {
    SourceAirport a{ident_of(i, 4), lat(rng), lon(rng), 100, {}};
    for (const char* rwy : {"09", "27"}) a.runways.push_back({rwy, a.lat, a.lon, 90, 90, 9000, "ILS", 110.1f});
    s.airports.push_back(std::move(a));
  }
  for (std::size_t i = 0; i < 4000; ++i) s.vors.push_back({ident_of(i, 3), "VOR STATION", lat(rng), lon(rng), "113.10"});
  for (std::size_t i = 0; i < 8000; ++i) s.ndbs.push_back({ident_of(i * 2, 3), "NDB STATION", lat(rng), lon(rng), "350"});
  for (std::size_t i = 0; i < 120000; ++i) s.intersections.push_back({ident_of(i, 5), lat(rng), lon(rng)});
  for (std::size_t i = 0; i < 8000; ++i) {
    SourceAirway w{"W" + std::to_string(i % 6000), std::to_string(i), {}};
    for (std::size_t k = 0; k < 10; ++k) w.points.push_back({ident_of(i * 10 + k, 5), lat(rng), lon(rng)});
    s.airways.push_back(std::move(w));
  }
  return s;
}

void load_world(benchmark::State& state, const std::filesystem::path& data) {
  for (auto _ : state) {
    NavDatabase nav;
    load_airports(nav, data);
    load_vors(nav, data);
    load_ndbs(nav, data);
    load_intersections(nav, data);
    load_nav_index(nav, data);
    load_airway_data(nav, data);
    benchmark::DoNotOptimize(nav.isc_index.data());
  }
}

// One identifier search over the world's index strings: a five-letter fix near the end of
// the intersection index, and a three-letter station in the VOR and NDB indexes.
void find_idents(benchmark::State& state, const std::filesystem::path& data) {
  NavDatabase nav;
  load_airports(nav, data);
  load_vors(nav, data);
  load_ndbs(nav, data);
  load_intersections(nav, data);
  load_nav_index(nav, data);
  const std::string fix = ident_of(119990, 5), station = ident_of(3990, 3);
  for (auto _ : state) {
    find_ident_in_databases(nav, fix);
    find_ident_in_databases(nav, station);
    benchmark::DoNotOptimize(nav.selection_count);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto data = std::filesystem::temp_directory_path() / ("navdb_bench_" + std::to_string(std::random_device{}()));
  write_data_folder(world_source(), data);
  benchmark::RegisterBenchmark("LoadWorldNavigationDatabase", load_world, data)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("FindIdentInWorldDatabase", find_idents, data)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(data);
  return 0;
}
