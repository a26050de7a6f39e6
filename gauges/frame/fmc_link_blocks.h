#pragma once
// The module's side of the six shared blocks: one manager per block over the module's records
// (`FrameState::fmc_blocks`), the creation of all six with their atoms, their default contents
// when the link starts and when the FMC clears its route, and their zero contents at its end.
// Names and atoms carry the session of the process's platform.

#include "gauges/frame/frame_state.h"
#include "link/gauge_blocks.h"

namespace pellwick {

// The block of layout T when its view exists, else null; a block's view written out; a block
// mapped again.
template <class T>
T* fmc_link_mapped(FrameState& m) {
  return m.fmc_blocks.mapped<T>();
}
void fmc_link_flush(FrameState& m, fmlink::BlockId id);
void fmc_link_remap(FrameState& m, fmlink::BlockId id);

// The managers of the six blocks.
fmlink::BlockManager fmc_link_flight_plan_block(FrameState& m);
fmlink::BlockManager fmc_link_panel_block(FrameState& m);
fmlink::BlockManager fmc_link_performance_block(FrameState& m);
fmlink::BlockManager fmc_link_change_block(FrameState& m);
fmlink::BlockManager fmc_link_fs2k_block(FrameState& m);
fmlink::BlockManager fmc_link_autopilot_block(FrameState& m);

// Creates each block not yet made (performance, flight plan, panel, change, FS2K, autopilot),
// stopping at the first that cannot be made; true once all six exist. No contents are
// written. The first is the MSYS connect's, the second the FMC gauge's; they are one.
bool fmc_link_open_blocks(FrameState& m);
bool fmc_link_open_all(FrameState& m);

// Writes the default contents and flushes the blocks; false, with nothing written, while one
// of the five blocks the FMC shares is not mapped.
bool fmc_link_init_blocks(FrameState& m);

// Writes the zero contents and flushes the blocks, under the same condition.
void fmc_link_clear_blocks(FrameState& m);

// Sets the autopilot block's six words to 0 when it is mapped; no flush.
void fmc_link_clear_autopilot(FrameState& m);

}  // namespace pellwick
