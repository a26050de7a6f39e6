// One frame of every open window of the panel test module's panel, drawn (goal: under 2 ms in
// the release build): the frame's services, the element chains with an icon, a Quartz string,
// a needle, a slider and a sprite, the stretch into the windows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "sim/headless.h"

namespace {

void OnePanelFrame(benchmark::State& state) {
  const auto root = std::filesystem::temp_directory_path() / ("panel_bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "Gauges");
  std::filesystem::copy_file(PANEL_TEST_MODULE, root / "Gauges" / "libpellwick.so",
                             std::filesystem::copy_options::overwrite_existing);
  {
    std::FILE* f = std::fopen((root / "Gauges" / "panel.cfg").c_str(), "w");
    std::fputs("[Window00]\nident=0\nsize=1024,768\ngauge00=ELEM,0,0,480,360\n"
               "[Window01]\nident=50\nsize=400,300\nvisible=1\ngauge00=ZOOM,0,0,400,300\n", f);
    std::fclose(f);
  }
  {
    simhost::Headless sim(root);
    std::string error;
    if (!sim.load_module(root / "Gauges" / "libpellwick.so", error)) {
      state.SkipWithError(error.c_str());
    } else {
      sim.start();
      sim.pin(0x14, 1);
      sim.pin(0x1F, 88);
      sim.pin(0x27, 33);
      sim.pin(0x28, 4);
      for (auto _ : state) {
        sim.gauges().frame();
        benchmark::DoNotOptimize(sim.panels()->window_surface(0));
      }
    }
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(OnePanelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
