// One simulated hour of the simulator stand-in's aircraft model alone: 64 800 steps of a
// cruise with the heading hold turning and the airspeed hold on the levers (goal: under 100 ms).
#include <benchmark/benchmark.h>

#include "sim/model.h"

namespace {

void BM_ModelHour(benchmark::State& state) {
  for (auto _ : state) {
    simhost::Model model;
    model.flight().tanks_gal = {1000, 1000, 1500};
    model.flight().altitude_ft = 30000;
    model.flight().lat = 51, model.flight().lon = 0;
    std::array<double, 2> lever{};
    simhost::ModelInputs in;
    in.elevator_trim = model.trim_level(450, lever);
    in.lever = lever;
    in.master = {true, true};
    in.gear_down = false;
    in.ap_master = in.heading_hold = in.airspeed_hold = in.autothrottle = true;
    in.speed_ref = 260;
    in.wind_speed_kt = 40, in.wind_from = 270;
    for (int i = 0; i < 64800; ++i) {
      if (i % 6000 == 0) in.heading_ref = (i / 6000) * 40 % 360;
      model.step(in);
    }
    benchmark::DoNotOptimize(model.flight().lat);
  }
}
BENCHMARK(BM_ModelHour)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
