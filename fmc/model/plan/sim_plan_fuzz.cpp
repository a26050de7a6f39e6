// Fuzz harness of the simulator's flight plans (.pln): the input is a plan file of the plan
// folder, loaded as the CO ROUTE of RTE page 1 loads it; the route it gives is drawn on the RTE
// and LEGS pages and flown by one update cycle. A plan refused changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fmc/core/testing/fuzz_cockpit.h"
#include "fmc/model/plan/sim_plan_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& c = lunavex::testing::fuzz_cockpit();
  auto& fmc = c.fmc();
  const std::filesystem::path folder = lunavex::sim_plan_folder(fmc);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "FUZZ.pln", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const auto before = fmc.route.flight_plan;
  std::string name = "FUZZ";
  if (!lunavex::load_co_route(fmc, name) && std::memcmp(&before, &fmc.route.flight_plan, sizeof before) != 0)
    std::abort();  // refused, but the route changed
  for (const char* page : {"RTE", "LEGS", "PROG"}) {
    c.cockpit().press(page);
    c.tick();
  }
  return 0;
}
