#pragma once
// STAND-IN until the HOLD pages are built: the hold records as far as the update cycle and the
// link use them. Slots 0 to hold_count - 1 are in use.

#include <array>
#include <cstdint>

#include "runtime/fixed_text.h"

namespace lunavex {

struct HoldRecord {
  runtime::FixedText<7> hold_fix_ident;
  runtime::Bool16 executed = 0;      // set by EXEC on the hold's page
  runtime::Bool16 active = 0;        // entered: the aircraft flies this hold
  std::int16_t route_index = 0;      // the route point of the hold fix
  runtime::Bool16 exit_pending = 0;  // exiting: the exit was asked for
  runtime::Bool16 exit_armed = 0;    // EXIT ARMED shows on the HOLD page
};

inline constexpr int kHoldSlots = 5;

}  // namespace lunavex
