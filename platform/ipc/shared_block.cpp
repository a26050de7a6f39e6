/*
 * Gives processes shared memory by name, built on POSIX shared memory calls. A SharedBlock owns a
 * descriptor and a BlockView owns a mapping made from it, and the two can end in either order.
 * Failures come back as an invalid handle, an empty view or false, so callers check valid() before
 * using data(). Removing the name is a separate step that neither destructor takes.
 */
#include "platform/ipc/shared_block.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>


namespace platform::ipc {
namespace {

std::string without_slashes(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '/') c = '_';
  return out;
}

}  // namespace

// The closing dot keeps sessions apart in prefix searches: "cockpit.t1." does not match an object
// of session t12.
std::string session_object_stem(std::string_view session) { return "cockpit." + without_slashes(session) + "."; }

std::string object_name(std::string_view session, std::string_view name) {
  return "/" + session_object_stem(session) + without_slashes(name);
}

std::vector<std::string> list_session_objects(std::string_view session) {
  std::vector<std::string> names;
  const std::string stem = session_object_stem(session);
  DIR* dir = ::opendir("/dev/shm");
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view n(e->d_name);
    // The strict size test drops an entry that is only the stem. Names come back in directory
    // order, with any '/' already turned into '_'.
    if (n.size() > stem.size() && n.substr(0, stem.size()) == stem) names.emplace_back(n.substr(stem.size()));
  }
  ::closedir(dir);
  return names;
}

SharedBlock::~SharedBlock() { close(); }

SharedBlock::SharedBlock(SharedBlock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SharedBlock& SharedBlock::operator=(SharedBlock&& other) noexcept {
  // Without this test, moving a handle onto itself would close its own descriptor.
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void SharedBlock::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

SharedBlock SharedBlock::create(std::string_view session, std::string_view name, std::size_t size) {
  const int fd = ::shm_open(object_name(session, name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return {};
  // The handle takes the descriptor before the resize, so a failed ftruncate closes it on return.
  SharedBlock block(fd);
  // Only growth is allowed, because shrinking would cut bytes from under views in other processes.
  // A new object starts at size 0; an existing one of 32 bytes stays at 32 when 16 are asked for.
  if (block.size() < size && ::ftruncate(fd, static_cast<off_t>(size)) != 0) return {};
  return block;
}

SharedBlock SharedBlock::open(std::string_view session, std::string_view name) {
  const int fd = ::shm_open(object_name(session, name).c_str(), O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return {};
  return SharedBlock(fd);
}

std::size_t SharedBlock::size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<std::size_t>(st.st_size);
}

bool SharedBlock::same_object(const SharedBlock& other) const {
  struct stat mine {}, theirs {};
  if (fd_ < 0 || other.fd_ < 0 || ::fstat(fd_, &mine) != 0 || ::fstat(other.fd_, &theirs) != 0) return false;
  // An inode number can't be reused while a descriptor is open on it, so a match on device and
  // inode means the same object.
  return mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

BlockView::~BlockView() { unmap(); }

BlockView::BlockView(BlockView&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

BlockView& BlockView::operator=(BlockView&& other) noexcept {
  if (this != &other) {
    unmap();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

BlockView BlockView::map(const SharedBlock& block, std::size_t size) {
  BlockView view;
  // mmap refuses a length of 0, and touching whole pages past the object's end would raise SIGBUS.
  if (!block.valid() || size == 0 || block.size() < size) return view;
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, block.fd(), 0);
  if (p == MAP_FAILED) return view;
  view.data_ = p;
  view.size_ = size;
  return view;
}

bool BlockView::flush() const {
  if (!data_) return false;
  return ::msync(data_, size_, MS_SYNC) == 0;
}

bool BlockView::unmap() {
  if (!data_) return false;
  // The fields are cleared even if munmap fails, so a second call returns false and the destructor
  // does not try again.
  const bool ok = ::munmap(data_, size_) == 0;
  data_ = nullptr;
  size_ = 0;
  return ok;
}

bool remove_shared_block(std::string_view session, std::string_view name) {
  return ::shm_unlink(object_name(session, name).c_str()) == 0;
}

}  // namespace platform::ipc
