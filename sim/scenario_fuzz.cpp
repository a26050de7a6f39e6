// Fuzz harness of the scenario reader: any text is a scenario or refused naming its line.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "sim/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const aero::Stations stations = [] {
    std::istringstream in("AIRPORT XAAA 51 0 100\nRUNWAY XAAA 09 51 -0.02 90 9000 100\n"
                          "RUNWAY XAAA 27 51 0.02 270 9000 100\n");
    return aero::read_stations(in, "stations.txt");
  }();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    (void)simhost::read_scenario(in, "scenario", stations);
  } catch (const simhost::ScenarioError&) {
  }
  return 0;
}
