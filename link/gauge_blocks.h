#pragma once
// The gauge module's side of the six shared blocks: make them with their atoms and initial
// contents, map one, look into them, and take them all away again. simhost, linktool, the
// benchmarks and the tests play the gauge module's part through it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "link/fields.h"
#include "link/protocol.h"
#include "platform/ipc/atoms.h"
#include "platform/ipc/shared_block.h"

namespace fmlink {

// The gauge module's records of the six blocks, by BlockId: the handle of each mapping as
// opened by name, its view, whether it was created and opened (`ok`), its atom, and whether
// the next remap may map it again (1 at the start).
struct GaugeBlocks {
  std::array<platform::ipc::SharedBlock, 6> handles;
  std::array<platform::ipc::BlockView, 6> views;
  std::array<platform::ipc::Atom, 6> atoms{};
  std::array<bool, 6> ok{};
  std::array<std::int32_t, 6> may_remap{1, 1, 1, 1, 1, 1};

  // The mapped block whose layout is T (the view must be valid).
  template <class T>
  T& as() {
    return *reinterpret_cast<T*>(views[static_cast<int>(block_id_of<T>)].data());
  }
  platform::ipc::BlockView& view(BlockId id) { return views[static_cast<int>(id)]; }
  // The block whose layout is T, or null while it has no view.
  template <class T>
  T* mapped() {
    return views[static_cast<int>(block_id_of<T>)].valid() ? &as<T>() : nullptr;
  }
};

// One block's manager: the operations on its record in `GaugeBlocks`.
class BlockManager {
 public:
  BlockManager(GaugeBlocks& blocks, BlockId id) : blocks_(blocks), id_(id), i_(static_cast<std::size_t>(id)) {}

  // Creates the session's mapping (or opens it when it exists already: a reconnect keeps its
  // contents), opens it by name as the block's handle, adds the block's atom, maps the whole
  // block and flushes it. When the mapping cannot be made nothing else happens and `ok` stays
  // false.
  void create(std::string_view session);
  // Makes the view show what the other process wrote: a view of the whole block whose object
  // still holds the block is kept (a shared view always shows the object's contents) and
  // may_remap cleared; otherwise the view is unmapped when there is one (may_remap := whether that
  // worked), then, while may_remap is 1, mapped again and may_remap cleared. A block whose
  // unmap failed keeps no view.
  void remap();
  // Writes the view through; false without a view.
  bool flush() const;
  void unmap();
  void close();

  BlockId id() const { return id_; }
  bool ok() const { return blocks_.ok[i_]; }
  bool mapped() const { return blocks_.views[i_].valid(); }

 private:
  GaugeBlocks& blocks_;
  BlockId id_;
  std::size_t i_;
};

// Creates every block not yet ok, in `kCreationOrder`, stopping at the first that cannot be
// made: true when all six are ok. Writes no contents.
bool open_blocks(std::string_view session, GaugeBlocks& blocks);

// Writes the initial contents and flushes the blocks (flight plan, panel, performance, FS2K,
// change, autopilot), when the five blocks the FMC shares are mapped; the gauge's own
// autopilot block when it is. False, with nothing written, while one of the five is missing.
bool init_blocks(GaugeBlocks& blocks);

// The same with the zero contents of the link's end.
void clear_blocks(GaugeBlocks& blocks);

// Sets the six words of the autopilot block to 0 when it is mapped; no flush.
void clear_autopilot(GaugeBlocks& blocks);

// Creates the session's six blocks with their atoms and writes the initial contents: the
// open step, then the init step. False when either fails.
bool create_blocks(std::string_view session, GaugeBlocks& blocks);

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
