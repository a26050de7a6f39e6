#pragma once
// The tuning values of the lateral and vertical guidance, from the FMC program's own settings
// file (section [FMC_AUTOPILOT] of Lunavex.cfg in its folder), the file its settings page
// writes before it asks the module to read them again.

#include <filesystem>

namespace pellwick {

struct FrameState;

// The FMC program's settings file, relative to the simulator root.
inline constexpr const char* kFmcSettingsFile = "Corvane Software/737 Flight Management Computer/Lunavex.cfg";

struct GuidanceSettings {
  double MinHdgChange = 0.0;       // degrees: the direct-leg step's smallest heading change
  float MaxApproachClimb = 3000;   // ft/min: the capture step's V/S limits
  float MaxApproachDescent = -3000;
  float Rate1AltDiff = 25;         // ft: the V/S schedule's bands
  float Rate1Multiplier = 4.0f;    // ft/min of V/S per foot of error
  float Rate2AltDiff = 10;
  float Rate2Multiplier = 2.5f;
  float MaxTrimAmount = 50;        // the trim hold's largest step, never below 50
  bool operator==(const GuidanceSettings&) const = default;
};

// Reads the eight values from `file`; a missing file or key gives the default.
GuidanceSettings read_guidance_settings(const std::filesystem::path& file);

// Reads the module's guidance settings from the settings file under the simulator's current
// folder.
void fmgs_read_fmc_cfg(FrameState& m);

}  // namespace pellwick
