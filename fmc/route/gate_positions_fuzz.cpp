// Fuzz harness of the gate position files (Gatrix\Positions\<ICAO>.pf2): the input is EGLL's
// file, listed on POS INIT's gate page and its first gate picked, as a pilot picks one. A gate
// taken lies on the globe with a heading.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "fmc/core/testing/fuzz_cockpit.h"
#include "platform/sys/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& c = lunavex::testing::fuzz_cockpit();
  auto& fmc = c.fmc();
  const std::filesystem::path file =
      platform::resolve_path(fmc.app_folder, "..\\..") / "Gatrix" / "Positions" / "EGLL.pf2";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  auto& flight = fmc.perf.flight_data;
  flight.gate_not_chosen = lunavex::kTrue16;
  for (const char* step : {"INITREF", "6L", "2L", "t:EGLL", "2L", "3L", "1L"}) {
    const std::string_view s(step);
    if (s.starts_with("t:")) c.cockpit().type(s.substr(2));
    else c.cockpit().press(s);
  }
  if (flight.gate_not_chosen == lunavex::kFalse16 &&
      !(std::fabs(flight.gate_lat) <= 90 && std::fabs(flight.gate_lon) <= 180 && std::isfinite(flight.gate_heading)))
    std::abort();  // a gate off the globe was taken
  c.cockpit().set_scratchpad("");
  c.tick();
  return 0;
}
