#include "link/gauge_blocks.h"

#include "link/defaults.h"

namespace fmlink {

namespace ipc = platform::ipc;

void BlockManager::create(std::string_view session) {
  const auto& info = block_info(id_);
  // Named objects outlive every handle until they are removed, so the creating handle need
  // not stay open to keep the block alive.
  const ipc::SharedBlock creating = ipc::SharedBlock::create(session, info.mapping_name, info.size);
  if (!creating.valid()) return;
  blocks_.handles[i_] = ipc::SharedBlock::open(session, info.mapping_name);
  blocks_.ok[i_] = blocks_.handles[i_].valid();
  if (!blocks_.ok[i_]) return;
  blocks_.atoms[i_] = ipc::add_atom(session, info.atom_name);
  blocks_.views[i_] = ipc::BlockView::map(blocks_.handles[i_], info.size);
  blocks_.views[i_].flush();
}

void BlockManager::remap() {
  auto& view = blocks_.views[i_];
  auto& may_remap = blocks_.may_remap[i_];
  const std::size_t size = block_info(id_).size;
  // A shared view already shows what the other process wrote: while the object still holds
  // the whole block the view is kept, as a remap would leave it.
  if (view.valid() && view.size() == size && blocks_.handles[i_].size() >= size) {
    may_remap = 0;
    return;
  }
  if (view.valid()) may_remap = view.unmap() ? 1 : 0;
  if (may_remap == 1) {
    view = ipc::BlockView::map(blocks_.handles[i_], block_info(id_).size);
    may_remap = 0;
  }
}

bool BlockManager::flush() const { return blocks_.views[i_].flush(); }
void BlockManager::unmap() { blocks_.views[i_].unmap(); }
void BlockManager::close() { blocks_.handles[i_].close(); }

bool open_blocks(std::string_view session, GaugeBlocks& blocks) {
  for (BlockId id : kCreationOrder) {
    BlockManager block(blocks, id);
    if (!block.ok()) block.create(session);
    if (!block.ok()) return false;
  }
  return true;
}

namespace {

constexpr std::array<BlockId, 6> kFlushOrder = {BlockId::FlightPlan, BlockId::Panel,  BlockId::Performance,
                                                BlockId::FS2K,       BlockId::Change, BlockId::Autopilot};

// The five blocks the FMC shares are all mapped.
bool shared_blocks_mapped(const GaugeBlocks& blocks) {
  for (BlockId id : {BlockId::Performance, BlockId::Panel, BlockId::Change, BlockId::FlightPlan, BlockId::FS2K})
    if (!blocks.views[static_cast<std::size_t>(id)].valid()) return false;
  return true;
}

// Writes one kind of contents into the five shared blocks and, when it is mapped, the autopilot
// block, then flushes them; false, with nothing written, while one of the five is missing.
template <class Write>
bool write_blocks(GaugeBlocks& blocks, Write write) {
  if (!shared_blocks_mapped(blocks)) return false;
  write(blocks.as<FM_Performance>());
  write(blocks.as<FM_Panel>());
  write(blocks.as<FM_Change>());
  write(blocks.as<FM_Flight_Plan>());
  write(blocks.as<FM_FS2K>());
  if (blocks.view(BlockId::Autopilot).valid()) write(blocks.as<FM_Autopilot>());
  for (BlockId id : kFlushOrder) blocks.view(id).flush();
  return true;
}

}  // namespace

bool init_blocks(GaugeBlocks& blocks) {
  return write_blocks(blocks, [](auto& block) { write_initial_contents(block); });
}

void clear_blocks(GaugeBlocks& blocks) {
  write_blocks(blocks, [](auto& block) { write_zero_contents(block); });
}

void clear_autopilot(GaugeBlocks& blocks) {
  if (blocks.view(BlockId::Autopilot).valid()) write_zero_contents(blocks.as<FM_Autopilot>());
}

bool create_blocks(std::string_view session, GaugeBlocks& blocks) {
  return open_blocks(session, blocks) && init_blocks(blocks);
}

bool answer_change_words(GaugeBlocks& blocks) {
  auto& change = blocks.as<FM_Change>();
  if (change.current_point == kRouteCleared) {
    init_blocks(blocks);
    return true;
  }
  if (change.fltplan_change == kChangedByFmc) change.fltplan_change = kChangeAcknowledged;
  if (change.panel_change == kChangedByFmc) change.panel_change = kChangeAcknowledged;
  if (change.perf_change == kChangedByFmc || change.perf_change == kReloadSettings) change.perf_change = kChangeAcknowledged;
  blocks.view(BlockId::Change).flush();
  return false;
}

ipc::BlockView open_block(std::string_view session, BlockId id) {
  const auto& info = block_info(id);
  return ipc::BlockView::map(ipc::SharedBlock::open(session, info.mapping_name), info.size);
}

int remove_blocks(std::string_view session) {
  int removed = 0;
  for (const auto& info : kBlocks) {
    // Atoms are counted: one add per creator, so delete until the name is gone.
    for (int guard = 0; guard < 0x10000; ++guard) {
      const ipc::Atom atom = ipc::find_atom(session, info.atom_name);
      if (atom == 0 || !ipc::delete_atom(session, atom)) break;
    }
    if (ipc::remove_shared_block(session, info.mapping_name)) ++removed;
  }
  return removed;
}

}  // namespace fmlink
