#pragma once
// Lateral navigation pages: the values this subsystem keeps for the whole program.

#include <array>
#include <cstdint>

#include "fmc/lateral/hold_table.h"

namespace lunavex {

struct LateralState {
  std::array<HoldRecord, kHoldSlots> hold_table{};
  std::int16_t hold_count = 0;
  std::int16_t current_hold_index = 0;

  // Page counts kept by the drawing of the paged families; PREV and NEXT stay within them.
  std::int16_t legs_page_count = 1;
  std::int16_t departures_page_count = 1;
  std::int16_t arrivals_page_count = 1;

  std::int16_t altn_count = 0;       // entered alternates, 0..5

  // LEGS map centre stepping: on while the gauge module centres its map on a route point.
  bool map_plan_mode = false;
  std::int16_t map_step_index = 0;   // the route point the map is centred on

  bool intc_course_entered = false;  // LEGS intercept course entered
};

}  // namespace lunavex
