#pragma once
// The block manager and the change queue: the FMC finds the blocks the gauge module announces,
// reads them into incoming images, and once per update cycle turns the queued fields into
// outgoing images that it writes back, FM_Change last.
//
// Sending a value to the gauge module: set it in `fmc.core.link.staging`, then
// `queue_change(fmc, "PANL", "fmc_visible")`. The next linked update cycle writes it.

#include <cstdint>
#include <string_view>

#include "fmc/fmc.h"
#include "link/protocol.h"

namespace lunavex {

// `file_map` actions.
inline constexpr std::int16_t kFileMapOpen = 1;
inline constexpr std::int16_t kFileMapRead = 2;
inline constexpr std::int16_t kFileMapWrite = 3;
inline constexpr std::int16_t kFileMapUnmap = 4;

// One action on one block, named by its key "FltPlan", "Panel", "Performance", "Change" or
// "FS2K". Open takes a new handle by name; read (re)maps the view and copies it into the
// incoming image; write copies the outgoing image into the view and flushes it; unmap drops
// the view. Any other key or action does nothing; failures of the system are not reported.
void file_map(Fmc& fmc, std::int16_t action, std::string_view key);

bool all_blocks_linked(const Fmc& fmc);

// The link's name of a block, its block-table key ("FltPlan", ...), and a read of it.
fmlink::BlockId block_id_of(LinkBlock block);
std::string_view key_of(LinkBlock block);
void read_block(Fmc& fmc, LinkBlock block);

void copy_present_position(Fmc& fmc);
void refresh_sim_state(Fmc& fmc);

// Queues one field of a block ("FLTP", "PANL", "PERF", "CHNG"; blanks around either text and
// the code's case do not matter) and marks the block for writing. A field already waiting is
// not queued again. False when the queue is full.
bool queue_change(Fmc& fmc, std::string_view block, std::string_view field);

void apply_queued_changes(Fmc& fmc);
void build_flight_plan_block(Fmc& fmc);

void update_Read_FileMaps(Fmc& fmc);

// The number a route point's frequency text sends (MHz x 100), 0 when it is no number.
std::int32_t exported_frequency(std::string_view text);

}  // namespace lunavex
