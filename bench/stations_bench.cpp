// Reading the simulator's station file as it grows: one of distinct stations and one whose
// airports and runways repeat (each runway looked through every airport before, so that file
// took time growing with the square of its repeats). Both should be linear in the lines read.
#include <benchmark/benchmark.h>

#include <string>

#include "aero/stations.h"

namespace {

// Four letters and digits of their own for each number below 36 to the fourth.
std::string ident(int n) {
  std::string text(4, 'A');
  for (int i = 3; i >= 0; --i, n /= 36) text[static_cast<std::size_t>(i)] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[n % 36];
  return text;
}

std::string distinct_stations(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "AIRPORT " + ident(i) + " 51.47 -0.46 83\nRUNWAY " + ident(i) + " 27L 51.46 -0.43 269.7 12000 83\n";
  return text;
}

std::string repeated_stations(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "AIRPORT EGLL 51.47 -0.46 83\nRUNWAY EGLL 27L 51.46 -0.43 269.7 12000 83\n";
  return text;
}

void BM_ReadRepeatedStations(benchmark::State& state) {
  const std::string text = repeated_stations(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(aero::read_stations_text(text, "stations.txt"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadRepeatedStations)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oN);

void BM_ReadDistinctStations(benchmark::State& state) {
  const std::string text = distinct_stations(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(aero::read_stations_text(text, "stations.txt"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadDistinctStations)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
