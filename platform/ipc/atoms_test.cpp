/*
 * Exercises the shared atom table from several processes, using forked children that report
 * through their exit status. The tests run in a session of their own, and the fixture's TearDown
 * reports any shared object left behind. Since the table goes only with its last atom, a test has
 * to delete as many references as were added, including those added by its children.
 */
#include "platform/ipc/atoms.h"

#include <vector>

#include "platform/ipc/ipc_test_support.h"

namespace platform::ipc {
namespace {

using testing::run_child;
using AtomTest = testing::OwnSession;

TEST_F(AtomTest, AnAtomAddedByOneProcessIsFoundByAnother) {
  // The reference added in the child outlives it: nothing is given back at exit, so the parent
  // deletes it below.
  ASSERT_EQ(run_child([this] { return add_atom(session(), "QZRM737CHNG") != 0 ? 0 : 1; }), 0);
  const Atom atom = find_atom(session(), "qzrm737chng");  // names ignore case
  ASSERT_NE(atom, 0);
  EXPECT_GE(atom, 0xC000);
  EXPECT_EQ(atom_name(session(), atom), "QZRM737CHNG");
  EXPECT_EQ(find_atom(session(), "QZRM737PANEL"), 0);
  EXPECT_TRUE(delete_atom(session(), atom));
  EXPECT_EQ(find_atom(session(), "QZRM737CHNG"), 0);
}

TEST_F(AtomTest, ReferencesAreCountedAndARecreatedAtomIsNew) {
  // The keeper stops the table from going away when the other name reaches 0, so the name is added
  // again to the same table rather than to a fresh one.
  const Atom keeper = add_atom(session(), "KEEPER");
  const Atom first = add_atom(session(), "QZRM737FMC");
  EXPECT_EQ(add_atom(session(), "QZRM737FMC"), first);
  EXPECT_TRUE(delete_atom(session(), first));
  EXPECT_EQ(find_atom(session(), "QZRM737FMC"), first);  // one reference left
  EXPECT_TRUE(delete_atom(session(), first));
  EXPECT_EQ(find_atom(session(), "QZRM737FMC"), 0);
  EXPECT_FALSE(delete_atom(session(), first));

  const Atom second = add_atom(session(), "QZRM737FMC");
  EXPECT_NE(second, 0);
  EXPECT_NE(second, first);
  EXPECT_TRUE(delete_atom(session(), second));
  EXPECT_TRUE(delete_atom(session(), keeper));
}

TEST_F(AtomTest, BadNamesAndAtomsAreRefused) {
  EXPECT_EQ(add_atom(session(), ""), 0);
  EXPECT_EQ(add_atom(session(), std::string(kMaxAtomName + 1, 'A')), 0);
  EXPECT_EQ(find_atom(session(), ""), 0);
  EXPECT_FALSE(delete_atom(session(), 0));
  // This value lies in the valid range 0xC000 to 0xFFFF but was never handed out, so range alone
  // does not make an atom exist.
  EXPECT_FALSE(delete_atom(session(), 0xC123));
  EXPECT_EQ(atom_name(session(), 0xC123), "");

  const Atom longest = add_atom(session(), std::string(kMaxAtomName, 'B'));
  EXPECT_NE(longest, 0);
  EXPECT_EQ(atom_name(session(), longest).size(), kMaxAtomName);
  EXPECT_TRUE(delete_atom(session(), longest));
}

TEST_F(AtomTest, AFullTableRefusesMoreNames) {
  std::vector<Atom> atoms;
  for (std::size_t i = 0; i < kAtomTableEntries; ++i) {
    atoms.push_back(add_atom(session(), "A" + std::to_string(i)));
    ASSERT_NE(atoms.back(), 0) << i;
  }
  EXPECT_EQ(add_atom(session(), "ONE MORE"), 0);
  // A7 now has two references. The next line takes one and the loop takes the other, so each
  // delete in the loop succeeds.
  EXPECT_EQ(add_atom(session(), "A7"), atoms[7]);  // an existing name still gains a reference
  EXPECT_TRUE(delete_atom(session(), atoms[7]));
  for (Atom a : atoms) EXPECT_TRUE(delete_atom(session(), a));
}

TEST_F(AtomTest, TheTableGoesWithItsLastAtom) {
  const Atom a = add_atom(session(), "QZRM737PERF");
  EXPECT_FALSE(list_session_objects(session()).empty());
  EXPECT_TRUE(delete_atom(session(), a));
  EXPECT_TRUE(list_session_objects(session()).empty());
  EXPECT_EQ(find_atom(session(), "QZRM737PERF"), 0);  // finding never makes a table
  EXPECT_TRUE(list_session_objects(session()).empty());
}

TEST_F(AtomTest, AProcessThatDiesHoldingTheTableDoesNotBlockOthers) {
  const Atom keeper = add_atom(session(), "KEEPER");
  const int child = run_child([this] {
    // The callback exits inside the lock, so nothing unlocks it. Status 0 proves the child died
    // there, as returning from the callback would give 1.
    detail::with_atom_table_locked(session(), [] { ::_exit(0); });
    return 1;
  });
  ASSERT_EQ(child, 0);
  const Atom after = add_atom(session(), "QZRM737FS2K");
  EXPECT_NE(after, 0);
  EXPECT_EQ(find_atom(session(), "KEEPER"), keeper);
  EXPECT_TRUE(delete_atom(session(), after));
  EXPECT_TRUE(delete_atom(session(), keeper));
}

TEST_F(AtomTest, ConcurrentProcessesCountEveryReference) {
  constexpr int kChildren = 4, kAddsEach = 25;
  std::vector<pid_t> pids;
  for (int c = 0; c < kChildren; ++c) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The child leaves through _exit, or it would run on into the parent's loop and fork
      // children of its own.
      for (int i = 0; i < kAddsEach; ++i)
        if (add_atom(session(), "SHARED") == 0) ::_exit(1);
      ::_exit(0);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const Atom shared = find_atom(session(), "SHARED");
  ASSERT_NE(shared, 0);
  // 4 children with 25 adds make 100 references. A lost count would fail a delete before the
  // 100th, and a surplus one would leave the name to be found below.
  for (int i = 0; i < kChildren * kAddsEach; ++i) ASSERT_TRUE(delete_atom(session(), shared)) << i;
  EXPECT_EQ(find_atom(session(), "SHARED"), 0);
}

}  // namespace
}  // namespace platform::ipc
