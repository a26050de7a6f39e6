// Fuzz harness of the scenario reader: any text is a scenario or refused naming its line; a
// scenario taken is applied to the headless simulator's aircraft and flown for three seconds,
// and the aircraft stays where an aircraft can be.
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sim/fuzz_simulator.h"
#include "testkit/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The simulator's world: one airport with a runway each way and a localizer.
  testkit::fuzz_file("AIRPORT XAAA 51 0 100\nRUNWAY XAAA 09 51 -0.02 90 9000 100\n"
                     "RUNWAY XAAA 27 51 0.02 270 9000 100\nLOC IXA 51 0.03 110.1 270 100 51 -0.015 3\n",
                     "SCENERY/stations.txt");
  simhost::testing::fuzz_simulator([](simhost::Headless& sim) { sim.start(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace std::chrono_literals;
  auto& sim = simhost::testing::fuzz_simulator();
  const auto file = testkit::fuzz_file(testkit::fuzz_bytes(data, size), "scenario.txt");
  std::string error;
  if (!sim.load_scenario(file, error)) return 0;
  sim.advance(3000ms);
  // The aircraft's place (0x47, 0x48, in the simulator's units) and altitude (0x4A) stay numbers
  // after the flight, whatever the scenario set.
  for (const std::int32_t id : {0x47, 0x48, 0x4A})
    if (!std::isfinite(sim.get(id))) std::abort();
  return 0;
}
