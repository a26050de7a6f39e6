// Fuzz harness of the FMC's settings as it reads them: the input's first byte chooses the file,
// 'A' the aircraft's Aircraft.cfg (its weights, read into the ZFW and GW) and anything else the
// program's Lunavex.cfg (every setting, read as at the start); the rest is the file. The pages
// are then drawn with what was read, and the good settings are read back for the next input.
// Whatever the file holds, the settings stay within their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fmc/core/kit/config.h"
#include "fmc/core/testing/fuzz_cockpit.h"
#include "platform/sys/paths.h"
#include "runtime/strings.h"

namespace {

void write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& c = lunavex::testing::fuzz_cockpit();
  auto& fmc = c.fmc();
  static const std::filesystem::path settings = lunavex::config_file_path(fmc);
  static const std::string good = [] {
    std::ifstream in(settings, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  if (size < 1) return 0;
  if (data[0] == 'A') {
    // The simulator root as the FMC finds it: two folders above its own (the harness writes only
    // inside the cockpit's own folder).
    const std::string folder = runtime::trim(fmc.core.config.aircraft_folder);
    if (!platform::is_plain_file_name(folder)) return 0;
    const auto root = platform::resolve_path(fmc.app_folder, "..\\..");
    const auto aircraft = platform::resolve_path(root, "Aircraft\\" + folder + "\\Aircraft.cfg");
    write(aircraft, data + 1, size - 1);
    lunavex::read_aircraft_weights(fmc);
    for (const char* page : {"INITREF", "NEXT", "PROG"}) c.cockpit().press(page);
    c.tick();
    return 0;
  }
  write(settings, data + 1, size - 1);
  lunavex::read_settings(fmc);
  const auto& config = fmc.core.config;
  if (!(std::isfinite(config.screen_scale) && config.screen_scale > 0) || config.cdu_intensity < 13 ||
      config.cdu_intensity > 255 || config.lighting_mode < 0 || config.lighting_mode > 3)
    std::abort();  // a setting outside what the screen can be drawn with
  for (const char* page : {"RTE", "LEGS", "INITREF"}) {
    c.cockpit().press(page);
    c.tick();
  }
  write(settings, reinterpret_cast<const std::uint8_t*>(good.data()), good.size());
  lunavex::read_settings(fmc);
  return 0;
}
