#pragma once
// The configuration values of Lunavex.cfg as the program keeps them in memory.

#include <cstdint>

namespace lunavex {

struct ConfigState {
  std::int16_t cdu_intensity = 255;  // TEMPORARY until the configuration lands
  std::int16_t lighting_mode = 0;
  bool lighting_override = false;
};

}  // namespace lunavex
