/*
 * Passes the module's block calls on to the fmlink library, all over the one set of records in
 * `m.fmc_blocks`. Opening comes first and is the only step that needs the platform's session; the
 * default contents can be written only once the blocks are mapped.
 */
#include "gauges/frame/fmc_link_blocks.h"

#include "gauges/frame/frame_state.h"
#include "platform/os.h"

namespace pellwick {

using fmlink::BlockId;
using fmlink::BlockManager;

// Each call makes a new manager over the same records, so what must last between calls belongs in
// `m.fmc_blocks`.
BlockManager fmc_link_flight_plan_block(FrameState& m) { return {m.fmc_blocks, BlockId::FlightPlan}; }
BlockManager fmc_link_panel_block(FrameState& m) { return {m.fmc_blocks, BlockId::Panel}; }
BlockManager fmc_link_performance_block(FrameState& m) { return {m.fmc_blocks, BlockId::Performance}; }
BlockManager fmc_link_change_block(FrameState& m) { return {m.fmc_blocks, BlockId::Change}; }
BlockManager fmc_link_fs2k_block(FrameState& m) { return {m.fmc_blocks, BlockId::FS2K}; }
BlockManager fmc_link_autopilot_block(FrameState& m) { return {m.fmc_blocks, BlockId::Autopilot}; }

bool fmc_link_open_blocks(FrameState& m) { return fmlink::open_blocks(m.os.session(), m.fmc_blocks); }
bool fmc_link_open_all(FrameState& m) { return fmc_link_open_blocks(m); }
bool fmc_link_init_blocks(FrameState& m) { return fmlink::init_blocks(m.fmc_blocks); }
void fmc_link_clear_blocks(FrameState& m) { fmlink::clear_blocks(m.fmc_blocks); }
void fmc_link_clear_autopilot(FrameState& m) { fmlink::clear_autopilot(m.fmc_blocks); }

void fmc_link_flush(FrameState& m, fmlink::BlockId id) { m.fmc_blocks.view(id).flush(); }
void fmc_link_remap(FrameState& m, fmlink::BlockId id) { fmlink::BlockManager(m.fmc_blocks, id).remap(); }

}  // namespace pellwick
