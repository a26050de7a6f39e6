// One frame of every open window of the panel test module's panel, drawn (goal: under 2 ms in
// the release build): the frame's services, the element chains with an icon, a Quartz string,
// a needle, a slider and a sprite, the stretch into the windows.
//
// One composed frame of the cockpit with the module itself: the main panel without the
// displays (goal: under 2 ms) and the overhead window (goal: under 1.5 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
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

// The cockpit's configuration with only what one benchmark draws: the main panel without the
// displays, or the overhead window open over a main panel of the system gauge alone; the gauge
// keys are numbered again without gaps.
std::string cockpit_config(bool main_panel) {
  std::ifstream in(PELLWICK_PANEL_CONFIG);
  std::stringstream out;
  std::string line, window;
  int gauge = 0;
  const std::regex display("gauge[0-9]+=(PFD|ND|EWD|SD),.*");
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      window = line;
      gauge = 0;
    }
    const bool main = window == "[Window00]";
    if (line.rfind("gauge", 0) == 0) {
      const bool keep = main_panel ? main && !std::regex_match(line, display)
                                   : (!main && window == "[Window01]") || (main && line.find("=MSYS,") != std::string::npos);
      if (!keep) continue;
      char key[16];
      std::snprintf(key, sizeof key, "gauge%02d", gauge++);
      line = key + line.substr(line.find('='));
    }
    if (!main_panel && window == "[Window01]" && line == "visible=0") line = "visible=1";
    out << line << "\n";
  }
  return out.str();
}

void CockpitFrame(benchmark::State& state, bool main_panel) {
  const auto root = std::filesystem::temp_directory_path() /
                    ("cockpit_bench-" + std::to_string(getpid()) + (main_panel ? "-main" : "-overhead"));
  std::filesystem::create_directories(root / "Gauges");
  std::filesystem::copy_file(PELLWICK_MODULE, root / "Gauges" / "libpellwick.so",
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(root / "Gauges" / "panel.cfg") << cockpit_config(main_panel);
  {
    simhost::Headless sim(root);
    std::string error;
    if (!sim.load_module(root / "Gauges" / "libpellwick.so", error)) {
      state.SkipWithError(error.c_str());
    } else {
      sim.start();
      for (auto _ : state) {
        sim.gauges().frame();
        benchmark::DoNotOptimize(sim.panels()->window_surface(main_panel ? 0 : 20));
      }
    }
  }
  std::filesystem::remove_all(root);
}
void MainPanelFrame(benchmark::State& state) { CockpitFrame(state, true); }
void OverheadFrame(benchmark::State& state) { CockpitFrame(state, false); }
BENCHMARK(MainPanelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(OverheadFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
