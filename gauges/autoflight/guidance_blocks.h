#pragma once
// The shared blocks the guidance steps work on, as the FMC link's tick leaves them mapped.

#include <cstdint>

#include "gauges/module/module.h"
#include "link/blocks.h"
#include "link/protocol.h"

namespace pellwick {

struct GuidanceBlocks {
  fmlink::FM_Panel* panel = nullptr;
  fmlink::FM_Performance* perf = nullptr;
  fmlink::FM_Flight_Plan* plan = nullptr;
  fmlink::FM_Change* change = nullptr;
  fmlink::FM_Autopilot* ap = nullptr;  // the gauge's own
  // The four the FMC program shares are mapped.
  bool mapped() const { return panel != nullptr && perf != nullptr && plan != nullptr && change != nullptr; }
};

inline GuidanceBlocks guidance_blocks(Module& m) {
  auto& b = m.fmc_blocks;
  return {b.mapped<fmlink::FM_Panel>(), b.mapped<fmlink::FM_Performance>(), b.mapped<fmlink::FM_Flight_Plan>(),
          b.mapped<fmlink::FM_Change>(), b.mapped<fmlink::FM_Autopilot>()};
}

// Raises a pending change word to 1 while the block's word is below 2: a word the other side
// has not answered yet (the gauge's 3, the FMC's 2) is not taken back by the write-back.
inline void raise_below_two(std::int32_t& pending, std::int32_t block_word) {
  if (block_word < fmlink::kChangedByFmc) raise_pending(pending, fmlink::kChangeAcknowledged);
}

// An index within the flight-plan block's points.
inline bool in_plan_table(std::int32_t index) { return index >= 0 && index < fmlink::kMaxBlockPoints; }

}  // namespace pellwick
