/*
 * Tests how the module creates, opens, fills, clears and remaps the memory blocks it shares with
 * the FMC program. The module's side is the record in m.fmc_blocks that the link functions work
 * on; the FMC's side is a second mapping of the same block, so what one side writes can be checked
 * from the other. The module's side is read by field name as text, the FMC's side through the
 * block's struct. Blocks have to be open before the defaults or the zero contents can be written
 * to them.
 */
#include "gauges/frame/fmc_link_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "link/fields.h"
#include "platform/ipc/ipc_test_support.h"

namespace pellwick {
namespace {

using fmlink::BlockId;

class NoPanel final : public PanelCalls {
 public:
  void send_key_event(std::int32_t, std::int32_t) override {}
  double variable(std::int32_t) override { return 0.0; }
  bool precompile(const void**, std::int32_t*, const char*) override { return false; }
  bool execute_calculator(const void*, double*, std::int32_t*, const char**) override { return false; }
};

// The module of this test's own session, and the FMC's side: a mapping of a block of its own.
class FmcLinkBlocks : public platform::ipc::testing::OwnSession {
 protected:
  void TearDown() override {
    // The module lives until the fixture is destroyed, which is after TearDown, so its views and
    // handles are given up here by assigning an empty record before the session's blocks are
    // removed.
    m.fmc_blocks = fmlink::GaugeBlocks{};
    fmlink::remove_blocks(session());
    OwnSession::TearDown();
  }

  // A block as the FMC sees it, through its own mapping.
  template <class T>
  struct FmcView {
    platform::ipc::BlockView view;
    T* operator->() { return reinterpret_cast<T*>(view.data()); }
  };
  // The struct type picks the block through block_id_of<T>, so a view cannot be opened on one
  // block and read with the layout of another.
  template <class T>
  FmcView<T> fmc_view() {
    FmcView<T> v{fmlink::open_block(session(), fmlink::block_id_of<T>)};
    EXPECT_TRUE(v.view.valid()) << fmlink::block_info(fmlink::block_id_of<T>).mapping_name;
    return v;
  }
  // Asks the session for the name instead of trusting the module's record, so a block made but not
  // recorded would show up too.
  bool exists(BlockId id) {
    const auto names = platform::ipc::list_session_objects(session());
    return std::find(names.begin(), names.end(), fmlink::block_info(id).mapping_name) != names.end();
  }
  // Reads through the module's own mapping and gives numbers as text, 270 as "270". A field name
  // the block does not have fails the test and gives an empty string.
  std::string word(BlockId id, const std::string& field) {
    const auto f = fmlink::find_field(id, field);
    EXPECT_TRUE(f) << field;
    const auto& view = m.fmc_blocks.view(id);
    return f ? fmlink::format_word({view.data(), view.size()}, *f) : "";
  }

  // Declared before the module, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  NoPanel panel;
  Module m{host_os(), panel};
};

TEST_F(FmcLinkBlocks, OpenAllMakesTheSixBlocksAndAtomsAndInitWritesTheDefaults) {
  ASSERT_TRUE(fmc_link_open_blocks(m));
  for (const auto& info : fmlink::kBlocks) {
    EXPECT_TRUE(m.fmc_blocks.ok[static_cast<int>(info.id)]) << info.mapping_name;
    EXPECT_NE(platform::ipc::find_atom(session(), info.atom_name), 0) << info.atom_name;
    EXPECT_EQ(m.fmc_blocks.atoms[static_cast<int>(info.id)], platform::ipc::find_atom(session(), info.atom_name));
  }
  // Opening writes no contents.
  EXPECT_EQ(word(BlockId::Panel, "lnav"), "0");
  EXPECT_EQ(word(BlockId::Performance, "clbspd"), "0");

  ASSERT_TRUE(fmc_link_init_blocks(m));
  auto panel_block = fmc_view<fmlink::FM_Panel>();
  auto perf = fmc_view<fmlink::FM_Performance>();
  auto change = fmc_view<fmlink::FM_Change>();
  auto plan = fmc_view<fmlink::FM_Flight_Plan>();
  EXPECT_EQ(panel_block->lnav, -1);
  EXPECT_EQ(panel_block->vnav, -1);
  EXPECT_FLOAT_EQ(panel_block->n1_1, 90.9f);
  EXPECT_EQ(perf->clbspd, 270);
  EXPECT_FLOAT_EQ(perf->crzmach, 0.78f);
  EXPECT_EQ(perf->step_altitude, 99999);
  EXPECT_EQ(change->spd_alt_rest, 250100);
  EXPECT_EQ(change->current_point, 1);
  EXPECT_EQ(plan->current_point, 1);
  EXPECT_EQ(plan->cur_hold, 99);
  for (float d : plan->fix_distance) EXPECT_EQ(d, 99999.0f);
  // An empty ident is a space followed by a zero byte, not a field of zeros, so exactly these two
  // bytes are compared.
  for (const auto* ident : {&plan->dept_id, &plan->dest_id, &plan->wpt[98].ident, &plan->rwy[1].ident, &plan->fix_ident})
    EXPECT_EQ(std::memcmp(ident->bytes.data(), " \0", 2), 0);

  // A second open-all finds every block made and makes nothing again.
  EXPECT_TRUE(fmc_link_open_all(m));
}

// Blocks are made one after another and the first failure ends the run. Performance comes before
// the flight plan and stays open; the four after it are not tried, as their missing atoms and
// session names show.
TEST_F(FmcLinkBlocks, AFailedCreationStopsOpenAllUntilALaterTry) {
  // Something else holds the flight-plan block's name: the block cannot be made.
  const auto in_the_way =
      std::filesystem::path("/dev/shm") / (platform::ipc::session_object_stem(session()) + "FM_Flight_Plan");
  ASSERT_TRUE(std::filesystem::create_directory(in_the_way));
  EXPECT_FALSE(fmc_link_open_blocks(m));
  EXPECT_TRUE(m.fmc_blocks.ok[static_cast<int>(BlockId::Performance)]);
  for (BlockId id : {BlockId::FlightPlan, BlockId::Panel, BlockId::Change, BlockId::FS2K, BlockId::Autopilot}) {
    EXPECT_FALSE(m.fmc_blocks.ok[static_cast<int>(id)]) << fmlink::block_info(id).mapping_name;
    EXPECT_FALSE(m.fmc_blocks.view(id).valid());
    EXPECT_EQ(platform::ipc::find_atom(session(), fmlink::block_info(id).atom_name), 0);
    // The flight-plan name is taken by the directory, so finding it in the session would say
    // nothing about the block.
    if (id != BlockId::FlightPlan) {
      EXPECT_FALSE(exists(id)) << fmlink::block_info(id).mapping_name;
    }
  }
  // Without the five shared blocks there are no defaults to write.
  EXPECT_FALSE(fmc_link_init_blocks(m));
  // Performance is mapped and could take its 270, but the missing blocks make the init refuse
  // before it writes here.
  EXPECT_EQ(word(BlockId::Performance, "clbspd"), "0");
  fmc_link_clear_blocks(m);
  EXPECT_EQ(word(BlockId::Performance, "clbspd"), "0");

  std::filesystem::remove(in_the_way);
  EXPECT_TRUE(fmc_link_open_all(m));
  for (const auto& info : fmlink::kBlocks) EXPECT_TRUE(exists(info.id)) << info.mapping_name;
  EXPECT_TRUE(fmc_link_init_blocks(m));
  EXPECT_EQ(word(BlockId::Performance, "clbspd"), "270");
}

// Both writers pass over the waypoints' direct flags: waypoint 5 loses its altitude of 12000 to
// the defaults but keeps its flag of 1, through the defaults and the clearing alike.
TEST_F(FmcLinkBlocks, DefaultsAndZeroContentsLeaveTheDirectFlags) {
  ASSERT_TRUE(fmc_link_open_blocks(m));
  auto plan = fmc_view<fmlink::FM_Flight_Plan>();
  plan->wpt[5].direct = 1;
  plan->wpt[5].alt_1 = 12000;
  ASSERT_TRUE(fmc_link_init_blocks(m));
  EXPECT_EQ(plan->wpt[5].direct, 1);
  EXPECT_EQ(plan->wpt[5].alt_1, 0);

  // The zero contents differ from the defaults: current_point goes from 1 to 0 and fix_distance
  // from 99999 to 0, while cur_hold stays at 99 and an empty ident keeps its space.
  fmc_link_clear_blocks(m);
  EXPECT_EQ(plan->wpt[5].direct, 1);
  EXPECT_EQ(plan->cur_hold, 99);
  EXPECT_EQ(plan->current_point, 0);
  EXPECT_EQ(std::memcmp(plan->wpt[0].ident.bytes.data(), " \0", 2), 0);
  EXPECT_EQ(plan->fix_distance[0], 0.0f);
  const std::pair<BlockId, const char*> zero_words[] = {
      {BlockId::Panel, "lnav"}, {BlockId::Panel, "vnav"}, {BlockId::Panel, "n1_1"},
      {BlockId::Performance, "clbspd"}, {BlockId::Change, "spd_alt_rest"}, {BlockId::Change, "current_point"}};
  // After the defaults, n1_1 falls from 90.9 to 0 and clbspd from 270 to 0, but lnav and vnav hold
  // -1 in both states.
  const char* const want[] = {"-1", "-1", "0", "0", "0", "0"};
  for (std::size_t i = 0; i < std::size(zero_words); ++i)
    EXPECT_EQ(word(zero_words[i].first, zero_words[i].second), want[i]) << zero_words[i].second;
}

// create_blocks fills new blocks with the defaults, which is why clbspd reads 270 before any init
// here. Opening keeps the 142 in v1; the init then overwrites it with 0, so it must not run where
// the contents are to survive a reconnect.
TEST_F(FmcLinkBlocks, AReconnectOpensTheBlocksThatExistWithTheirContents) {
  fmlink::GaugeBlocks before;  // the blocks of an earlier connect, or simhost's own
  ASSERT_TRUE(fmlink::create_blocks(session(), before));
  before.as<fmlink::FM_Panel>().v1 = 142;
  ASSERT_TRUE(fmc_link_open_blocks(m));
  EXPECT_EQ(word(BlockId::Panel, "v1"), "142");
  EXPECT_EQ(word(BlockId::Performance, "clbspd"), "270");
  ASSERT_TRUE(fmc_link_init_blocks(m));
  EXPECT_EQ(word(BlockId::Panel, "v1"), "0");
}

TEST_F(FmcLinkBlocks, ARemapMapsTheBlockAgain) {
  ASSERT_TRUE(fmc_link_open_blocks(m));
  ASSERT_TRUE(fmc_link_init_blocks(m));
  auto change = fmc_view<fmlink::FM_Change>();
  change->fltplan_change = 2;
  change.view.flush();
  auto block = fmc_link_change_block(m);
  block.remap();
  ASSERT_TRUE(block.mapped());
  EXPECT_EQ(word(BlockId::Change, "fltplan_change"), "2");
  // The first remap uses up the block's permission for another one. That matters once the view is
  // gone; while the whole block is mapped, a further remap leaves the view in place, which the
  // unchanged address below shows.
  EXPECT_EQ(m.fmc_blocks.may_remap[static_cast<int>(BlockId::Change)], 0);
  const std::byte* kept = m.fmc_blocks.view(BlockId::Change).data();
  change->fltplan_change = 3;
  block.remap();  // a view of the whole block stays, showing what the FMC wrote
  EXPECT_TRUE(block.mapped());
  EXPECT_EQ(m.fmc_blocks.view(BlockId::Change).data(), kept);
  EXPECT_EQ(word(BlockId::Change, "fltplan_change"), "3");

  // Once remapped, a block whose view is gone is not mapped again; one never remapped is.
  block.unmap();
  block.remap();
  EXPECT_FALSE(block.mapped());
  auto fs2k = fmc_link_fs2k_block(m);
  fs2k.unmap();
  fs2k.remap();
  EXPECT_TRUE(fs2k.mapped());

  // Without its view the change block no longer counts for the defaults.
  EXPECT_FALSE(fmc_link_init_blocks(m));
}

TEST_F(FmcLinkBlocks, TheAutopilotBlockIsWrittenOnlyWhileMapped) {
  ASSERT_TRUE(fmc_link_open_blocks(m));
  auto ap = fmc_view<fmlink::FM_Autopilot>();
  ap->vertical_mode = 4;
  ap->target_altitude = 5000;
  fmc_link_clear_autopilot(m);
  EXPECT_EQ(ap->vertical_mode, 0);
  EXPECT_EQ(ap->target_altitude, 0);

  // Only the module's view goes; the FMC's stays, so the 4 can still be read at the end. It has to
  // survive the autopilot clear, the defaults and the zero contents.
  ap->vertical_mode = 4;
  fmc_link_autopilot_block(m).unmap();
  fmc_link_clear_autopilot(m);
  EXPECT_TRUE(fmc_link_init_blocks(m)) << "the module's own block is not needed for the defaults";
  fmc_link_clear_blocks(m);
  EXPECT_EQ(ap->vertical_mode, 4);

  auto flight_plan = fmc_link_flight_plan_block(m);
  // Closing gives up the handle alone; ending the view is the separate unmap step, so the flush
  // still has memory to work on.
  flight_plan.close();
  EXPECT_FALSE(m.fmc_blocks.handles[static_cast<int>(BlockId::FlightPlan)].valid());
  EXPECT_TRUE(flight_plan.flush()) << "the view outlives the handle";
}

}  // namespace
}  // namespace pellwick
