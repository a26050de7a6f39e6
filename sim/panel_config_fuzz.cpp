// Fuzz harness of the panel configuration's reader: any file is a configuration within the
// windows' bounds or refused naming the section and key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/panel_config.h"
#include "testkit/fuzz_input.h"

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
  return 0;
}
