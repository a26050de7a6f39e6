#pragma once
// The FMC's side of the shared blocks: the five blocks it opens, an incoming, outgoing and
// staging image of each, and the change queue through which every page sends a field.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "link/blocks.h"
#include "platform/ipc/atoms.h"
#include "platform/ipc/shared_block.h"
#include "runtime/fixed_text.h"

namespace lunavex {

// The five blocks the FMC opens, in its order; the index into `LinkState::blocks`.
enum class LinkBlock { FltPlan, Panel, Performance, Change, FS2K };
inline constexpr int kLinkBlocks = 5;
inline constexpr int kChangeQueueSize = 1000;

struct BlockHandle {
  platform::ipc::SharedBlock handle;  // open handle of the block
  platform::ipc::BlockView view;      // mapped view, none while unmapped
  runtime::Bool16 remap_on_next_read = runtime::kTrue16;
  platform::ipc::Atom atom = 0;         // the atom last found, 0 = none
  platform::ipc::Atom linked_atom = 0;  // the atom the block was opened under
  std::int16_t link_flag = 0;           // this block's entry of the panel link flags: 1 linked
};

// One image of each of the four blocks the FMC writes.
struct BlockImages {
  fmlink::FM_Flight_Plan fltplan{};
  fmlink::FM_Panel panel{};
  fmlink::FM_Performance perf{};
  fmlink::FM_Change change{};
};

struct ChangeQueueEntry {
  runtime::FixedText<4> block;  // "FLTP", "PANL", "PERF", "CHNG"
  std::string field;            // a field name of the block, "ALL" or "fix_info"
};

struct DirtyFlags {
  runtime::Bool16 panl = runtime::kFalse16;
  runtime::Bool16 perf = runtime::kFalse16;
  runtime::Bool16 fltp = runtime::kFalse16;
  runtime::Bool16 chng = runtime::kFalse16;
};

struct LinkState {
  std::array<BlockHandle, kLinkBlocks> blocks;

  BlockImages incoming;           // the blocks as last read
  fmlink::FM_FS2K sim_state{};  // FM_FS2K as last read: the aircraft's state for everyone
  BlockImages outgoing;           // what the next write puts into the blocks
  BlockImages staging;            // values set by their senders before they queue the field

  runtime::Bool16 link_missing = runtime::kTrue16;     // some block is not linked
  runtime::Bool16 resync_pending = runtime::kFalse16;  // send everything once all are linked

  std::array<ChangeQueueEntry, kChangeQueueSize> change_queue;
  std::int16_t queue_count = 0;
  DirtyFlags dirty;

  // Set once the aircraft has come within 250 ft of the cruise altitude; never cleared.
  runtime::Bool16 cruise_reached = runtime::kFalse16;
  // The flight plan has been sent since its last recalculation (saved with a plan).
  runtime::Bool16 flight_plan_exported = runtime::kFalse16;

  // Called with each `file_map` action and block key before it acts, when set. Tests record
  // the order of the block reads and writes through it; the program never sets it.
  std::function<void(std::int16_t action, std::string_view key)> file_map_probe;
};

}  // namespace lunavex
