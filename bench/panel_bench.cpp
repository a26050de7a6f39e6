// One frame of every open window of the panel test module's panel, drawn (goal: under 2 ms in
// the release build): the frame's services, the element chains with an icon, a Quartz string,
// a needle, a slider and a sprite, the stretch into the windows.
//
// One composed frame of the cockpit with the module itself: the main panel without the
// displays (goal: under 2 ms), and the overhead, aft pedestal and ECAM control panel windows
// (goal: under 1.5 ms each). Each frame draws every gauge again, as the first frame and a
// frame in which every gauge changed do; MainPanelIdleFrame times a frame of the main panel
// in which nothing changed (the frame's services and the elements' report alone).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include <unistd.h>

#include "sim/headless.h"

namespace {

// Frames of `module` over the panel configuration `config`, in a simulator root of its own,
// after `setup`.
void frames(benchmark::State& state, const char* module, const std::string& config, std::int32_t window,
            const std::function<void(simhost::Headless&)>& setup, bool whole = true) {
  const auto root = std::filesystem::temp_directory_path() /
                    ("panel_bench-" + std::to_string(getpid()) + "-" + std::to_string(window));
  std::filesystem::create_directories(root / "Gauges");
  std::filesystem::copy_file(module, root / "Gauges" / "libpellwick.so",
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(root / "Gauges" / "panel.cfg") << config;
  // The built callouts beside it, as in the simulator root: the module's sounds load as they do
  // there instead of each failing with a message.
  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::path(COCKPIT_SIMROOT) / "Sound", ec))
    std::filesystem::create_directory_symlink(std::filesystem::path(COCKPIT_SIMROOT) / "Sound", root / "Sound", ec);
  {
    simhost::Headless sim(root);
    std::string error;
    if (!sim.load_module(root / "Gauges" / "libpellwick.so", error)) {
      state.SkipWithError(error.c_str());
    } else {
      sim.start();
      setup(sim);
      for (auto _ : state) {
        if (whole) sim.panels()->invalidate();
        sim.gauges().frame();
        benchmark::DoNotOptimize(sim.panels()->window_surface(window));
      }
    }
  }
  std::filesystem::remove_all(root);
}

void OnePanelFrame(benchmark::State& state) {
  frames(state, PANEL_TEST_MODULE,
         "[Window00]\nident=0\nsize=1024,768\ngauge00=ELEM,0,0,480,360\n"
         "[Window01]\nident=50\nsize=400,300\nvisible=1\ngauge00=ZOOM,0,0,400,300\n",
         0, [](simhost::Headless& sim) {
           sim.pin(0x14, 1);
           sim.pin(0x1F, 88);
           sim.pin(0x27, 33);
           sim.pin(0x28, 4);
         });
}
BENCHMARK(OnePanelFrame)->Unit(benchmark::kMicrosecond);

// The cockpit's configuration with only what one benchmark draws: the main panel without the
// displays (`popup` empty), or the pop-up window of section `popup` open over a main panel of
// the system gauge alone; the gauge keys are numbered again without gaps.
std::string cockpit_config(const std::string& popup) {
  std::ifstream in(PELLWICK_PANEL_CONFIG);
  std::stringstream out;
  std::string line, window;
  int gauge = 0;
  const bool main_panel = popup.empty();
  const std::regex display("gauge[0-9]+=(PFD|ND|EWD|SD),.*");
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      window = line;
      gauge = 0;
    }
    const bool main = window == "[Window00]";
    if (line.rfind("gauge", 0) == 0) {
      const bool keep = main_panel ? main && !std::regex_match(line, display)
                                   : (!main && window == popup) || (main && line.find("=MSYS,") != std::string::npos);
      if (!keep) continue;
      char key[16];
      std::snprintf(key, sizeof key, "gauge%02d", gauge++);
      line = key + line.substr(line.find('='));
    }
    if (!main_panel && window == popup && line == "visible=0") line = "visible=1";
    out << line << "\n";
  }
  return out.str();
}

void CockpitFrame(benchmark::State& state, const std::string& popup, std::int32_t window, bool whole = true) {
  frames(state, PELLWICK_MODULE, cockpit_config(popup), window, [](simhost::Headless&) {}, whole);
}
void MainPanelFrame(benchmark::State& state) { CockpitFrame(state, "", 0); }
void MainPanelIdleFrame(benchmark::State& state) { CockpitFrame(state, "", 0, false); }
// The overhead panel (goal: under 1.5 ms), the aft pedestal and the ECAM control panel (goal:
// under 1.5 ms each).
void OverheadFrame(benchmark::State& state) { CockpitFrame(state, "[Window01]", 20); }
void AftPedestalFrame(benchmark::State& state) { CockpitFrame(state, "[Window03]", 22); }
void EcamControlFrame(benchmark::State& state) { CockpitFrame(state, "[Window04]", 23); }
BENCHMARK(MainPanelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(MainPanelIdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(OverheadFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(AftPedestalFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(EcamControlFrame)->Unit(benchmark::kMicrosecond);
// The centre pedestal: levers, radios, audio, options, engine start and TO/GA (goal: under
// 1.5 ms).
void CentrePedestalFrame(benchmark::State& state) { CockpitFrame(state, "[Window02]", 21); }
BENCHMARK(CentrePedestalFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
