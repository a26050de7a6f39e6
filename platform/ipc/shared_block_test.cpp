/*
 * Checks named blocks through real shared memory: writes crossing between processes, objects
 * outliving their creator, names removed and made again, size limits and the separation of
 * sessions. Children open blocks by name instead of using the mapping inherited from fork, so the
 * lookup is tested too. The tests remove the names they create, or the fixture's TearDown would
 * report them.
 */
#include "platform/ipc/shared_block.h"

#include <cstring>

#include "platform/ipc/ipc_test_support.h"

namespace platform::ipc {
namespace {

using testing::run_child;
using BlockTest = testing::OwnSession;

TEST_F(BlockTest, TwoProcessesSeeEachOthersWrites) {
  SharedBlock block = SharedBlock::create(session(), "FM_Change", 472);
  ASSERT_TRUE(block.valid());
  BlockView view = BlockView::map(block, 472);
  ASSERT_TRUE(view.valid());
  // 12 bytes are the 11 characters and the terminating zero; the child's 11 bytes are 10 and the
  // zero.
  std::memcpy(view.data() + 100, "from parent", 12);
  ASSERT_TRUE(view.flush());

  // The child's status tells which step failed: 1 for the mapping, 2 for the parent's bytes, 3 for
  // the flush.
  const int child = run_child([this] {
    SharedBlock b = SharedBlock::open(session(), "FM_Change");
    BlockView v = BlockView::map(b, 472);
    if (!v.valid()) return 1;
    if (std::memcmp(v.data() + 100, "from parent", 12) != 0) return 2;
    std::memcpy(v.data() + 400, "from child", 11);
    return v.flush() ? 0 : 3;
  });
  EXPECT_EQ(child, 0);
  // The parent reads through the view it mapped before the child ran, so no new mapping is needed
  // to see the change.
  EXPECT_EQ(std::memcmp(view.data() + 400, "from child", 11), 0);
  EXPECT_TRUE(remove_shared_block(session(), "FM_Change"));
}

TEST_F(BlockTest, ABlockWhoseCreatorDiedStaysReadable) {
  ASSERT_EQ(run_child([this] {
              SharedBlock b = SharedBlock::create(session(), "FM_FS2K", 96);
              BlockView v = BlockView::map(b, 96);
              if (!v.valid()) return 1;
              // Index 95 is the last byte of the 96, so the check covers the block to its end.
              v.data()[95] = std::byte{0x5A};
              return v.flush() ? 0 : 2;
            }),
            0);
  // The child's handle and view are gone by now. The object remains because its name was not
  // removed.
  SharedBlock block = SharedBlock::open(session(), "FM_FS2K");
  ASSERT_TRUE(block.valid());
  BlockView view = BlockView::map(block, 96);
  ASSERT_TRUE(view.valid());
  EXPECT_EQ(view.data()[95], std::byte{0x5A});
  EXPECT_TRUE(remove_shared_block(session(), "FM_FS2K"));
}

TEST_F(BlockTest, ARemovedBlockCreatedAgainIsANewObject) {
  SharedBlock old_handle = SharedBlock::create(session(), "FM_Panel", 108);
  BlockView old_view = BlockView::map(old_handle, 108);
  ASSERT_TRUE(old_view.valid());
  old_view.data()[0] = std::byte{1};

  ASSERT_TRUE(remove_shared_block(session(), "FM_Panel"));
  EXPECT_FALSE(SharedBlock::open(session(), "FM_Panel").valid());
  SharedBlock fresh = SharedBlock::create(session(), "FM_Panel", 108);
  BlockView fresh_view = BlockView::map(fresh, 108);
  ASSERT_TRUE(fresh_view.valid());
  EXPECT_EQ(fresh_view.data()[0], std::byte{0});  // a new object starts as zeros
  fresh_view.data()[0] = std::byte{2};

  // The fresh object already holds 2 at this offset, so reading 1 here shows that the two views do
  // not share memory.
  EXPECT_EQ(old_view.data()[0], std::byte{1});  // the old view keeps the old object
  // The temporary handle closes at the end of this statement, and the view stays usable without
  // it.
  BlockView reopened = BlockView::map(SharedBlock::open(session(), "FM_Panel"), 108);
  EXPECT_EQ(reopened.data()[0], std::byte{2});
  EXPECT_TRUE(remove_shared_block(session(), "FM_Panel"));
}

TEST_F(BlockTest, MissingOrShortBlocksAreRefused) {
  EXPECT_FALSE(SharedBlock::open(session(), "FM_Nothing").valid());
  EXPECT_FALSE(BlockView::map(SharedBlock{}, 16).valid());
  EXPECT_FALSE(remove_shared_block(session(), "FM_Nothing"));

  SharedBlock small = SharedBlock::create(session(), "FM_Small", 16);
  ASSERT_TRUE(small.valid());
  EXPECT_EQ(small.size(), 16u);
  EXPECT_FALSE(BlockView::map(small, 17).valid());  // would read past the object's end
  EXPECT_TRUE(BlockView::map(small, 16).valid());
  // Creating again opens the same object and grows it, keeping its bytes.
  BlockView v = BlockView::map(small, 16);
  v.data()[3] = std::byte{7};
  // The size goes from 16 to 32 through a second handle, and byte 3, written through the first
  // one's view, must survive the growth.
  SharedBlock again = SharedBlock::create(session(), "FM_Small", 32);
  EXPECT_EQ(again.size(), 32u);
  EXPECT_EQ(BlockView::map(again, 32).data()[3], std::byte{7});
  EXPECT_TRUE(remove_shared_block(session(), "FM_Small"));
}

TEST_F(BlockTest, SessionsNeverMeet) {
  SharedBlock mine = SharedBlock::create(session(), "FM_Change", 472);
  ASSERT_TRUE(mine.valid());
  // This name begins with the test's own session name, so a prefix match without the dot after the
  // session would mix the two up.
  const std::string other = session() + "-other";
  EXPECT_FALSE(SharedBlock::open(other, "FM_Change").valid());
  EXPECT_TRUE(list_session_objects(other).empty());
  // Comparing the whole list also shows that the session holds no other object.
  EXPECT_EQ(list_session_objects(session()), std::vector<std::string>{"FM_Change"});
  EXPECT_TRUE(remove_shared_block(session(), "FM_Change"));
}

}  // namespace
}  // namespace platform::ipc
