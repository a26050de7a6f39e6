/*
 * Reads the guidance tuning values from one section of a settings file into a fresh
 * GuidanceSettings, and stores them in the module's link state on request.
 */
#include "gauges/frame/guidance_settings.h"

#include <algorithm>

#include "gauges/frame/frame_state.h"
#include "platform/os.h"
#include "platform/profile/profile.h"
#include "platform/sys/process.h"

namespace pellwick {

GuidanceSettings read_guidance_settings(const std::filesystem::path& file) {
  const platform::ProfileSnapshot settings(file);  // read once, not once per key
  auto read = [&settings](const char* key, long fallback) { return settings.get_int("FMC_AUTOPILOT", key, fallback); };
  GuidanceSettings s;
  // The file holds whole numbers in tenths: 15 becomes 1.5 degrees, and a multiplier of 35 becomes
  // 3.5.
  s.MinHdgChange = static_cast<double>(read("MinHdgChange", 0)) * 0.1;
  s.MaxApproachClimb = static_cast<float>(read("MaxApproachClimb", 3000));
  s.MaxApproachDescent = static_cast<float>(read("MaxApproachDescent", -3000));
  s.Rate1AltDiff = static_cast<float>(read("Rate1AltDiff", 25));
  s.Rate1Multiplier = static_cast<float>(static_cast<double>(read("Rate1Multiplier", 40)) * 0.1);
  s.Rate2AltDiff = static_cast<float>(read("Rate2AltDiff", 10));
  s.Rate2Multiplier = static_cast<float>(static_cast<double>(read("Rate2Multiplier", 25)) * 0.1);
  // The file can raise the trim step but not lower it below 50: 20 gives 50, 80 gives 80.
  s.MaxTrimAmount = static_cast<float>(std::max(read("MaxTrimAmount", 50), 50L));
  return s;
}

void fmgs_read_fmc_cfg(FrameState& m) {
  // Without a process service the root is empty, and the settings path is then relative to the
  // working directory.
  const std::filesystem::path root = m.os.sys != nullptr ? m.os.sys->current_folder() : std::filesystem::path{};
  m.fmc_link.guidance = read_guidance_settings(root / kFmcSettingsFile);
}

}  // namespace pellwick
