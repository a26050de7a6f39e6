/*
 * Queues changed block fields by name on the link and tells whether its blocks are linked.
 */
#include "fmc/core/block_manager.h"
#include "fmc/fmc.h"
namespace lunavex {
// Both names are copied into strings; repeats are queued again, not merged.
void queue_change(Fmc& fmc, std::string_view block, std::string_view field) {
  fmc.core.link.change_queue.push_back({std::string(block), std::string(field)});
}
void file_map(Fmc&, int, std::string_view) {}
bool all_blocks_linked(const Fmc& fmc) {
  // Only exactly 1 counts as linked, so 2 fails like 0.
  for (auto f : fmc.core.link.link_flags) if (f != 1) return false;
  return true;
}
}  // namespace lunavex
