#include "platform/ipc/atoms.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/ipc/shared_block.h"
#include "runtime/strings.h"

namespace platform::ipc {
namespace {

constexpr std::string_view kTableName = "@atoms";
constexpr Atom kFirstAtom = 0xC000;
constexpr auto kWaitLimit = std::chrono::seconds(2);

enum TableState : std::uint32_t { kNew = 0, kInitialising = 1, kReady = 2, kRetired = 3 };

struct AtomEntry {
  Atom id;
  std::uint16_t refs;
  std::uint16_t length;
  char name[kMaxAtomName + 1];
};

struct AtomTable {
  std::uint32_t state;  // TableState, accessed atomically
  pthread_mutex_t mutex;
  Atom next_id;
  std::uint16_t count;
  AtomEntry entries[kAtomTableEntries];
};

std::uint32_t load_state(AtomTable& t) { return std::atomic_ref<std::uint32_t>(t.state).load(); }
void store_state(AtomTable& t, std::uint32_t s) { std::atomic_ref<std::uint32_t>(t.state).store(s); }

bool init_mutex(pthread_mutex_t* m) {
  pthread_mutexattr_t attr;
  if (pthread_mutexattr_init(&attr) != 0) return false;
  bool ok = pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED) == 0 &&
            pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST) == 0 && pthread_mutex_init(m, &attr) == 0;
  pthread_mutexattr_destroy(&attr);
  return ok;
}

// Where a fresh table starts numbering. A table goes with its last atom, so a name removed
// and added again may land in a new table: starting at a varying place keeps the new atom
// apart from the old one.
Atom fresh_start_id() {
  const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const auto mix = ticks ^ (static_cast<std::uint64_t>(::getpid()) << 20) ^ (ticks >> 17);
  return static_cast<Atom>(kFirstAtom + mix % 0x4000);
}

// Locks the table; a holder that died leaves the lock to us, with the table as it left it.
bool lock(AtomTable& t) {
  const int r = pthread_mutex_lock(&t.mutex);
  if (r == 0) return true;
  if (r == EOWNERDEAD) return pthread_mutex_consistent(&t.mutex) == 0;
  return false;
}

// One mapping of the shared table.
class TableMapping {
 public:
  ~TableMapping() {
    if (table_) ::munmap(table_, sizeof(AtomTable));
    if (fd_ >= 0) ::close(fd_);
  }
  // Opens (and with `create`, makes) the table of the name and waits until it is ready. Through
  // ok(): false when the table does not exist or cannot be reached.
  TableMapping(const std::string& name, bool create) {
    fd_ = ::shm_open(name.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd_ < 0) return;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return;
    if (static_cast<std::size_t>(st.st_size) < sizeof(AtomTable)) {
      // Not yet sized by its maker: nobody can have added an atom to it yet.
      if (!create || ::ftruncate(fd_, sizeof(AtomTable)) != 0) return;
    }
    void* p = ::mmap(nullptr, sizeof(AtomTable), PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (p == MAP_FAILED) return;
    table_ = static_cast<AtomTable*>(p);
    std::uint32_t expected = kNew;
    if (std::atomic_ref<std::uint32_t>(table_->state).compare_exchange_strong(expected, kInitialising)) {
      if (!init_mutex(&table_->mutex)) return;  // stays initialising: others time out
      table_->next_id = fresh_start_id();
      table_->count = 0;
      store_state(*table_, kReady);
    }
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (load_state(*table_) == kInitialising) {
      if (std::chrono::steady_clock::now() > deadline) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ready_ = true;
  }
  TableMapping(const TableMapping&) = delete;
  TableMapping& operator=(const TableMapping&) = delete;

  bool ok() const { return ready_; }
  AtomTable& table() { return *table_; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  AtomTable* table_ = nullptr;
  bool ready_ = false;
};

// A session's table stays mapped between operations: mapping it for every look-up costs a TLB
// flush in munmap, and the FMC looks its five atoms up ten times a second. It is mapped again
// when its name now names another object (the table was retired and made anew, or removed).
struct MappedTable {
  dev_t device = 0;
  ino_t inode = 0;
  std::unique_ptr<TableMapping> mapping;
};

std::mutex& mapped_table_mutex() {
  static std::mutex m;
  return m;
}

// By the table's object name: one per session this process has used.
std::map<std::string, MappedTable>& mapped_tables() {
  static std::map<std::string, MappedTable> t;
  return t;
}

// The kept mapping when it is still the object the table's name names, else a new one (none
// when the table does not exist and `create` is false).
TableMapping* table_mapping(const std::string& name, bool create) {
  MappedTable& kept = mapped_tables()[name];
  struct stat named {};
  const bool exists = ::stat(("/dev/shm" + name).c_str(), &named) == 0;
  if (kept.mapping && exists && named.st_dev == kept.device && named.st_ino == kept.inode) return kept.mapping.get();
  kept.mapping.reset();
  if (!exists && !create) return nullptr;
  auto fresh = std::make_unique<TableMapping>(name, create);
  struct stat mapped {};
  if (!fresh->ok() || ::fstat(fresh->fd(), &mapped) != 0) return nullptr;
  kept.device = mapped.st_dev;
  kept.inode = mapped.st_ino;
  kept.mapping = std::move(fresh);
  return kept.mapping.get();
}

// Runs `op` on the session's locked table. A table left without atoms is retired (its name
// removed), so no shared object outlives the atoms; a process that finds a retired table makes
// a fresh one.
template <class Op>
bool with_table(std::string_view session, bool create, Op op) {
  std::lock_guard<std::mutex> guard(mapped_table_mutex());
  const std::string name = object_name(session, kTableName);
  for (int attempt = 0; attempt < 20; ++attempt) {
    TableMapping* m = table_mapping(name, create);
    if (m == nullptr) return false;
    AtomTable& t = m->table();
    if (!lock(t)) return false;
    if (load_state(t) == kRetired) {
      pthread_mutex_unlock(&t.mutex);
      mapped_tables()[name].mapping.reset();
      continue;
    }
    op(t);
    if (t.count == 0) {
      store_state(t, kRetired);
      ::shm_unlink(name.c_str());
    }
    pthread_mutex_unlock(&t.mutex);
    return true;
  }
  return false;
}

AtomEntry* find_entry(AtomTable& t, std::string_view name) {
  for (auto& e : t.entries)
    if (e.id != 0 && runtime::iequals(std::string_view(e.name, e.length), name)) return &e;
  return nullptr;
}

AtomEntry* find_entry(AtomTable& t, Atom atom) {
  for (auto& e : t.entries)
    if (e.id != 0 && e.id == atom) return &e;
  return nullptr;
}

Atom next_free_id(AtomTable& t) {
  for (int tries = 0; tries < 0x4000; ++tries) {
    const Atom id = t.next_id;
    t.next_id = t.next_id == 0xFFFF ? kFirstAtom : static_cast<Atom>(t.next_id + 1);
    if (id >= kFirstAtom && !find_entry(t, id)) return id;
  }
  return 0;
}

bool valid_name(std::string_view name) { return !name.empty() && name.size() <= kMaxAtomName; }

}  // namespace

Atom add_atom(std::string_view session, std::string_view name) {
  if (!valid_name(name)) return 0;
  Atom result = 0;
  with_table(session, true, [&](AtomTable& t) {
    if (AtomEntry* e = find_entry(t, name)) {
      if (e->refs < 0xFFFF) ++e->refs;
      result = e->id;
      return;
    }
    for (auto& e : t.entries) {
      if (e.id != 0) continue;
      const Atom id = next_free_id(t);
      if (id == 0) return;
      e.id = id;
      e.refs = 1;
      e.length = static_cast<std::uint16_t>(name.size());
      std::memcpy(e.name, name.data(), name.size());
      e.name[name.size()] = '\0';
      ++t.count;
      result = id;
      return;
    }
  });
  return result;
}

Atom find_atom(std::string_view session, std::string_view name) {
  if (!valid_name(name)) return 0;
  Atom result = 0;
  with_table(session, false, [&](AtomTable& t) {
    if (const AtomEntry* e = find_entry(t, name)) result = e->id;
  });
  return result;
}

bool delete_atom(std::string_view session, Atom atom) {
  if (atom < kFirstAtom) return false;
  bool found = false;
  with_table(session, false, [&](AtomTable& t) {
    AtomEntry* e = find_entry(t, atom);
    if (!e) return;
    found = true;
    if (--e->refs == 0) {
      std::memset(static_cast<void*>(e), 0, sizeof *e);
      --t.count;
    }
  });
  return found;
}

std::string atom_name(std::string_view session, Atom atom) {
  std::string result;
  with_table(session, false, [&](AtomTable& t) {
    if (const AtomEntry* e = find_entry(t, atom)) result.assign(e->name, e->length);
  });
  return result;
}

namespace detail {
void with_atom_table_locked(std::string_view session, const std::function<void()>& f) {
  with_table(session, true, [&](AtomTable&) { f(); });
}
}  // namespace detail

}  // namespace platform::ipc
