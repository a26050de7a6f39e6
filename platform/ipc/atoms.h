#pragma once
// The global atom table: short names that one process announces and any other process of the
// same cockpit session (the first argument of each call) can look up, our stand-in for the
// system's global atoms. Each session's table lives in shared memory, guarded by a robust
// process-shared mutex, so a process that dies while it holds the table never blocks the others.
//
// Names are compared without regard to case and hold 1 to 255 characters. Adding a name that
// exists raises its reference count and returns its atom; deleting lowers the count and
// removes the name at 0. A name removed and added again gets a new atom, so whoever kept the
// old atom can tell that the thing it names was made anew.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::ipc {

using Atom = std::uint16_t;  // 0 = none; others 0xC000 to 0xFFFF

inline constexpr std::size_t kMaxAtomName = 255;
inline constexpr std::size_t kAtomTableEntries = 64;

// The atom of the name (added, or its count raised); 0 when the name is empty or too long,
// the table is full, or the shared table cannot be reached.
Atom add_atom(std::string_view session, std::string_view name);
// The atom of the name; 0 when it does not exist.
Atom find_atom(std::string_view session, std::string_view name);
// Lowers the atom's reference count and removes it at 0. False when there is no such atom.
// The shared table itself is removed with its last atom.
bool delete_atom(std::string_view session, Atom atom);
// The name of the atom as it was first added; empty when there is no such atom.
std::string atom_name(std::string_view session, Atom atom);

namespace detail {
// Runs `f` while this process holds the table's lock (tests use it to die holding the lock).
void with_atom_table_locked(std::string_view session, const std::function<void()>& f);
}  // namespace detail

}  // namespace platform::ipc
