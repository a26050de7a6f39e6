#include "link/gauge_blocks.h"

#include "link/defaults.h"

namespace fmlink {

namespace ipc = platform::ipc;

bool create_blocks(std::string_view session, GaugeBlocks& blocks) {
  for (BlockId id : kCreationOrder) {
    const auto& info = block_info(id);
    const int i = static_cast<int>(id);
    if (blocks.views[i].valid()) continue;
    blocks.handles[i] = ipc::SharedBlock::create(session, info.mapping_name, info.size);
    if (!blocks.handles[i].valid()) return false;
    blocks.atoms[i] = ipc::add_atom(session, info.atom_name);
    blocks.views[i] = ipc::BlockView::map(blocks.handles[i], info.size);
    if (!blocks.views[i].valid() || blocks.atoms[i] == 0) return false;
    blocks.views[i].flush();
  }
  fmlink::write_initial_contents(blocks);
  return true;
}

void write_initial_contents(GaugeBlocks& blocks) {
  for (const auto& v : blocks.views)
    if (!v.valid()) return;
  fmlink::write_initial_contents(blocks.as<FM_Performance>());
  fmlink::write_initial_contents(blocks.as<FM_Panel>());
  fmlink::write_initial_contents(blocks.as<FM_Change>());
  fmlink::write_initial_contents(blocks.as<FM_Flight_Plan>());
  fmlink::write_initial_contents(blocks.as<FM_FS2K>());
  fmlink::write_initial_contents(blocks.as<FM_Autopilot>());
  for (BlockId id : {BlockId::FlightPlan, BlockId::Panel, BlockId::Performance, BlockId::FS2K, BlockId::Change,
                     BlockId::Autopilot})
    blocks.views[static_cast<int>(id)].flush();
}

bool answer_change_words(GaugeBlocks& blocks) {
  auto& change = blocks.as<FM_Change>();
  if (change.current_point == kRouteCleared) {
    write_initial_contents(blocks);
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
