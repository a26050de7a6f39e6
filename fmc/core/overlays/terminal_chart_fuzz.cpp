// Fuzz harness of the terminal chart's procedure file: the input is the origin's SID file, read
// into the chart view as DEP/ARR INDEX 4L reads it and drawn over the CDU screen, paged through
// with the chart's own keys, then closed. CTest runs it with a small allocation limit: a chart
// is made only for a record the file holds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fmc/core/overlays/help_face.h"
#include "fmc/core/testing/fuzz_cockpit.h"
#include "platform/sys/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& c = lunavex::testing::fuzz_cockpit();
  auto& fmc = c.fmc();
  const std::filesystem::path file = platform::resolve_path(fmc.app_folder, "Data\\SID\\EGLL.fmc");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  lunavex::load_terminal_chart_view(fmc, 0);
  if (fmc.core.chart.chart_shown) {
    for (const char* key : {"NEXT", "NEXT", "PREV"}) c.cockpit().press(key);
    c.tick();
    lunavex::close_chart(fmc);
  }
  c.cockpit().set_scratchpad("");
  // What the drawings recorded is let go: the run's cockpit would gather every input's.
  c.cockpit().draw_log().clear();
  return 0;
}
