#pragma once
// The block manager and the change queue: the FMC finds the blocks the gauge module announces,
// reads them into incoming images, and once per update cycle turns the queued fields into
// outgoing images that it writes back, FM_Change last.
//
// Sending a value to the gauge module: `send(fmc, fmlink::panel::fmc_visible, state)`. The next
// linked update cycle writes it.

#include <cstdint>
#include <string_view>

#include "fmc/fmc.h"
#include "link/protocol.h"
#include "link/fields.h"

namespace lunavex {

// `file_map` actions.
inline constexpr std::int16_t kFileMapOpen = 1;
inline constexpr std::int16_t kFileMapRead = 2;
inline constexpr std::int16_t kFileMapWrite = 3;
inline constexpr std::int16_t kFileMapUnmap = 4;

// One action on one block, named by its key "FltPlan", "Panel", "Performance", "Change" or
// "FS2K". Open takes a new handle by name; read copies the view into the incoming image,
// mapping it first when there is none or open found a new object (views of one object stay
// coherent, so a view is kept from read to read); write copies the outgoing image into the
// view and flushes it; unmap drops the view. Any other key or action does nothing; failures
// of the system are not reported.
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

// Puts `size` bytes at `offset` into the staging image of a block the FMC writes.
void stage_field(Fmc& fmc, fmlink::BlockId block, std::size_t offset, const void* value, std::size_t size);

// Stages `value` in the field's staging image and queues the field. Only fields that the change
// queue copies by name can be sent, and only values that convert to the field's type without
// narrowing: anything else does not compile.
template <class Block, class T, fmlink::Queued Q, class V>
  requires(Q == fmlink::Queued::ByName && requires(V v) { T{v}; })
void send(Fmc& fmc, const fmlink::FieldHandle<Block, T, 1, Q>& field, V value) {
  const T typed{value};
  stage_field(fmc, field.block, field.offset, &typed, sizeof typed);
  queue_change(fmc, fmlink::block_info(field.block).queue_code, field.name);
}

// Queues a field whose value is staged already or is taken from the program's records when the
// block is written (`num_hold_pt`, the runways, the holds).
template <class Block, class T, std::size_t N, fmlink::Queued Q>
  requires(Q == fmlink::Queued::ByName)
void queue(Fmc& fmc, const fmlink::FieldHandle<Block, T, N, Q>& field) {
  queue_change(fmc, fmlink::block_info(field.block).queue_code, field.name);
}

// Queues a group of fields the block is filled with when it is written (`fmlink::fltplan::all`).
template <class Block>
void queue(Fmc& fmc, const fmlink::FieldGroup<Block>& group) {
  queue_change(fmc, fmlink::block_info(group.block).queue_code, group.name);
}

void apply_queued_changes(Fmc& fmc);
void build_flight_plan_block(Fmc& fmc);

void update_Read_FileMaps(Fmc& fmc);

// The number a route point's frequency text sends (MHz x 100), 0 when it is no number.
std::int32_t exported_frequency(std::string_view text);

}  // namespace lunavex
