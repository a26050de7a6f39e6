// Fuzz harness of the saved plan reader: a plan saved from a real route, changed by the input
// (a four-byte offset, then the bytes written there; or, after a 'W', the whole file), loaded
// from the FLT PLAN page's list. A load takes it whole, a refusal changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fmc/core/testing/fuzz_cockpit.h"
#include "fmc/model/plan/saved_plans.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& c = lunavex::testing::fuzz_cockpit();
  static const std::string good = [] {
    auto& fmc = lunavex::testing::fuzz_cockpit().fmc();
    std::filesystem::create_directories(lunavex::saved_plans_folder(fmc));
    lunavex::save_plan(fmc, "GOOD");
    std::ifstream in(lunavex::saved_plan_path(fmc, "GOOD"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  if (size < 1 || good.empty()) return 0;
  std::string bytes;
  if (data[0] == 'W') {
    bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  } else if (size >= 4) {
    bytes = good;
    std::uint32_t at = 0;
    std::memcpy(&at, data, 4);
    at %= static_cast<std::uint32_t>(bytes.size());
    bytes.replace(at, std::min<std::size_t>(size - 4, bytes.size() - at),
                  reinterpret_cast<const char*>(data + 4), std::min<std::size_t>(size - 4, bytes.size() - at));
  } else {
    return 0;
  }
  std::ofstream(lunavex::saved_plan_path(c.fmc(), "FUZZ"), std::ios::binary | std::ios::trunc) << bytes;
  const auto before = c.fmc().route.flight_plan;
  lunavex::load_plan(c.fmc(), "FUZZ");
  if (c.cockpit().scratchpad() != "FMC LOADED" &&
      std::memcmp(&before, &c.fmc().route.flight_plan, sizeof before) != 0)
    std::abort();  // refused, but the route changed
  c.cockpit().set_scratchpad("");
  c.tick();
  c.cockpit().press("LEGS");
  return 0;
}
