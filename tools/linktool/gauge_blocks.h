#pragma once
// The gauge module's side of the six shared blocks, as far as tools and tests need it: make
// them with their atoms and initial contents, look into one, and take them all away again.

#include <array>
#include <optional>

#include "link/protocol.h"
#include "platform/ipc/atoms.h"
#include "platform/ipc/shared_block.h"

namespace linktool {

struct GaugeBlocks {
  std::array<platform::ipc::SharedBlock, 6> handles;  // by fmlink::BlockId
  std::array<platform::ipc::BlockView, 6> views;
  std::array<platform::ipc::Atom, 6> atoms{};

  template <class T>
  T& as(fmlink::BlockId id) {
    return *reinterpret_cast<T*>(views[static_cast<int>(id)].data());
  }
};

// Creates the six blocks in the gauge module's order, adds their atoms and writes the initial
// contents. Stops at the first block that cannot be made and returns false.
bool create_blocks(GaugeBlocks& blocks);

// Writes the initial contents into every mapped block and flushes them.
void write_initial_contents(GaugeBlocks& blocks);

// Maps one existing block of this session (invalid view when it does not exist).
platform::ipc::BlockView open_block(fmlink::BlockId id);

// Deletes each block's atom until it is no longer found and removes the six blocks' names.
// Returns how many blocks existed.
int remove_blocks();

}  // namespace linktool
