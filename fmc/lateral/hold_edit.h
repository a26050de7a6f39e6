#pragma once
// STAND-IN until the HOLD pages are built: removing a hold when the gauge module has left it.

#include <algorithm>
#include <string>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/fmc.h"
#include "link/protocol.h"
#include "runtime/strings.h"

namespace lunavex {

// Removes the hold record of the fix (later records move down, the count drops by one) and
// tells the gauge module the plan changed. Not built yet: the exported hold patterns
// (`hold_pt`) are not rebuilt.
inline void delete_hold(Fmc& fmc, std::string& fix_ident) {
  auto& lateral = fmc.lateral;
  const int count = std::clamp<int>(lateral.hold_count, 0, kHoldSlots);
  for (int i = 0; i < count; ++i) {
    if (lateral.hold_table[i].hold_fix_ident.trimmed() != runtime::trim(fix_ident)) continue;
    for (int j = i; j + 1 < count; ++j) lateral.hold_table[j] = lateral.hold_table[j + 1];
    lateral.hold_table[count - 1] = HoldRecord{};
    lateral.hold_count = static_cast<std::int16_t>(count - 1);
    queue(fmc, fmlink::fltplan::num_hold_pt);
    send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
    return;
  }
}

}  // namespace lunavex
