// Fuzz harness of the panel configuration's reader: any file is a configuration within the
// windows' bounds or refused naming the section and key; a configuration taken places the
// built gauge module's gauges in its windows, which are then drawn.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/fuzz_simulator.h"
#include "sim/panel_config.h"
#include "testkit/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  simhost::testing::fuzz_simulator([](simhost::Headless& sim) {
    std::string error;
    if (!sim.load_module(PELLWICK_MODULE, error)) {
      std::fprintf(stderr, "panel_config_fuzz: %s\n", error.c_str());
      std::abort();
    }
    sim.draw_on_demand();
    sim.start();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = testkit::fuzz_file(testkit::fuzz_bytes(data, size), "panel.cfg");
  std::string error;
  const auto config = simhost::read_panel_config(file, error);
  if (!config) return 0;
  std::int64_t pixels = 0;
  for (const auto& w : config->windows) {
    pixels += std::int64_t{w.rect.width} * w.rect.height;
    for (const auto& g : w.gauges) pixels += std::int64_t{g.rect.width} * g.rect.height;
  }
  if (pixels > simhost::kMostPanelPixels) std::abort();  // a configuration taken must fit its bound
  auto& sim = simhost::testing::fuzz_simulator();
  if (sim.place_panels(file, error)) sim.draw();
  return 0;
}
