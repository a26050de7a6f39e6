#pragma once
// The last route point the aircraft passed, as the PROGRESS page shows it; the update cycle
// fills it when the gauge module sequences a leg.

#include <cstdint>

#include "runtime/fixed_text.h"

namespace lunavex {

struct PassedWaypointRecord {
  runtime::FixedText<7> ident;
  std::int32_t altitude = 0;  // feet
  float time = 0;             // hours x 100 + minutes
  float fuel = 0;             // thousands of pounds
};

}  // namespace lunavex
