#pragma once
// The gauge module's side of the six shared blocks: make them with their atoms and initial
// contents, map one, look into them, and take them all away again. simhost, linktool, the
// benchmarks and the tests play the gauge module's part through it.

#include <array>
#include <optional>
#include <string_view>

#include "link/fields.h"
#include "link/protocol.h"
#include "platform/ipc/atoms.h"
#include "platform/ipc/shared_block.h"

namespace fmlink {

struct GaugeBlocks {
  std::array<platform::ipc::SharedBlock, 6> handles;  // by BlockId
  std::array<platform::ipc::BlockView, 6> views;
  std::array<platform::ipc::Atom, 6> atoms{};

  // The mapped block whose layout is T (the view must be valid).
  template <class T>
  T& as() {
    return *reinterpret_cast<T*>(views[static_cast<int>(block_id_of<T>)].data());
  }
  platform::ipc::BlockView& view(BlockId id) { return views[static_cast<int>(id)]; }
};

// Creates the session's six blocks in the gauge module's order, adds their atoms and writes
// the initial contents. Stops at the first block that cannot be made and returns false.
bool create_blocks(std::string_view session, GaugeBlocks& blocks);

// Writes the initial contents into every mapped block and flushes them.
void write_initial_contents(GaugeBlocks& blocks);

// One tick of the gauge module's answers to the FMC's change words: a 2 (or a 99 in
// perf_change) is taken with a 1; a 3, the gauge's own word, stays. A cleared route
// (current_point 7777) brings back the initial contents of every block instead, which also
// powers the CDU again; true then, so that the caller feeds its own values (FS2K) anew.
bool answer_change_words(GaugeBlocks& blocks);

// Maps one existing block of the session (invalid view when it does not exist).
platform::ipc::BlockView open_block(std::string_view session, BlockId id);

// Deletes each of the session's block atoms until it is no longer found and removes the six
// blocks' names. Returns how many blocks existed.
int remove_blocks(std::string_view session);

}  // namespace fmlink
