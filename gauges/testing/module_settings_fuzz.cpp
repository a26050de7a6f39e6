// Fuzz harness of the gauge module's settings files: the input's first byte chooses the file,
// 'O' the options file (Windows/MORVIK.CFG, read at the connect into the options and the first
// panel state) and anything else the FMC program's Lunavex.cfg as the module reads its guidance
// settings ([FMC_AUTOPILOT]); the rest is the file. The module connects again and runs, and
// the guidance steps that use the settings run with them.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "gauges/autoflight/pitch_trim.h"
#include "gauges/frame/guidance_settings.h"
#include "gauges/module/module.h"
#include "gauges/testing/fuzz_panel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pellwick::testing::fuzz_panel();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace std::chrono_literals;
  auto& panel = pellwick::testing::fuzz_panel();
  if (size < 1) return 0;
  const bool options = data[0] == 'O';
  const std::filesystem::path file =
      panel.root() / (options ? std::filesystem::path("Windows") / "MORVIK.CFG" : pellwick::kFmcSettingsFile);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  panel.reconnect();
  panel.advance(110ms);
  auto& m = panel.module();
  pellwick::fmgs_read_fmc_cfg(m);
  pellwick::fmgs_take_pitch_references(m);
  pellwick::fmgs_take_trim_reference(m);
  pellwick::fmgs_pitch_on_vs_step(m, pellwick::fmgs_vs_from_alt_error(m));
  pellwick::fmgs_trim_hold_step(m);
  std::filesystem::remove(file);
  return 0;
}
