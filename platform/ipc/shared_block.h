#pragma once
// Named shared blocks: memory that two processes map by name, our stand-in for named file
// mappings backed by the paging file. The objects live in POSIX shared memory; every name
// carries the cockpit session (the process's, `os.session()`) so that parallel cockpits never
// meet.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ipc {

// The POSIX shared memory name of a block or table of a session:
// "/cockpit.<session>.<name>" ('/' in either part becomes '_').
std::string object_name(std::string_view session, std::string_view name);

// The start of every object name of a session, without the leading '/'.
std::string session_object_stem(std::string_view session);

// The names (as given to create, without the prefix) of the session's objects that exist now.
std::vector<std::string> list_session_objects(std::string_view session);

// One open handle to a named block. Closing the handle (destruction) leaves the object and any
// mapped view alone; the object lives until it is removed and the last handle and view are gone.
class SharedBlock {
 public:
  SharedBlock() = default;
  ~SharedBlock();
  SharedBlock(SharedBlock&& other) noexcept;
  SharedBlock& operator=(SharedBlock&& other) noexcept;
  SharedBlock(const SharedBlock&) = delete;
  SharedBlock& operator=(const SharedBlock&) = delete;

  // Creates the session's block with `size` bytes of zeros, or opens it when it already exists
  // (a block smaller than `size` is grown with zeros). An invalid handle when the system refuses.
  static SharedBlock create(std::string_view session, std::string_view name, std::size_t size);
  // Opens an existing block of the session; an invalid handle when there is none.
  static SharedBlock open(std::string_view session, std::string_view name);

  bool valid() const { return fd_ >= 0; }
  // The current size of the object in bytes (0 for an invalid handle).
  std::size_t size() const;
  // True when both handles are open on one and the same object (a block removed and made
  // again under its name is another object).
  bool same_object(const SharedBlock& other) const;
  int fd() const { return fd_; }
  void close();

 private:
  explicit SharedBlock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// A mapped view of a whole block, read and write.
class BlockView {
 public:
  BlockView() = default;
  ~BlockView();
  BlockView(BlockView&& other) noexcept;
  BlockView& operator=(BlockView&& other) noexcept;
  BlockView(const BlockView&) = delete;
  BlockView& operator=(const BlockView&) = delete;

  // Maps the first `size` bytes of the block. Invalid when the handle is invalid or the object
  // is smaller than `size` (reading past its end would fault).
  static BlockView map(const SharedBlock& block, std::size_t size);

  bool valid() const { return data_ != nullptr; }
  std::byte* data() const { return static_cast<std::byte*>(data_); }
  std::size_t size() const { return size_; }
  // Writes the view through to the object; false when there is no view or the system refuses.
  bool flush() const;
  // Unmaps the view; false when there was none or the system refused.
  bool unmap();

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

// Removes the block's name: later opens fail, a later create makes a new object. Handles and
// views already open keep the old object readable. False when there was no such block.
bool remove_shared_block(std::string_view session, std::string_view name);

}  // namespace platform::ipc
