#pragma once
// The systems steps' own values that are not part of the panel state: they start afresh each
// time the module is loaded and are never saved.

#include <array>
#include <cstdint>

namespace pellwick {

struct SystemsState {
  // For each battery the clock minute its charge counter last moved at; -1 for none.
  std::array<std::int32_t, 2> battery_minute{-1, -1};
  // Fuel reaches the APU, engine 1 and engine 2. The APU and engine 1 are fed alike.
  bool fuel_apu_feed = false;
  bool fuel_eng1_feed = false;
  bool fuel_eng2_feed = false;

  // The flap lever: its position 0 to 4 as drawn on the aft pedestal, and the handle value it
  // last sent (0, 0x4CC, 0x1800, 0x2800, 0x3000 or 0x4000).
  std::int32_t flap_lever_pos = 0;
  std::int32_t flap_handle_value = 0;
};

}  // namespace pellwick
