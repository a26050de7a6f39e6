/*
 * Plays both sides of the block link: the FMC runs in the test process, while the gauge module's
 * creates, writes and removals run in child processes that share nothing with it but the session.
 * A usual test makes the blocks, links them, fills staging images or the FMC's own records, queues
 * fields and runs the write step. It then maps the blocks afresh to see what arrived, so results
 * come from shared memory and not from the FMC's images. The order of creating and linking
 * matters: a link attempt made before the blocks exist marks the link as missing, and the next
 * successful one queues a full resend. Tests that want an empty queue therefore create first.
 */
#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/shell/link_cycle.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "fmc/model/plan/fix_info_reset.h"
#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "platform/ipc/ipc_test_support.h"
#include "testkit/testkit.h"

namespace lunavex {
namespace {

using fmlink::BlockId;
using platform::ipc::testing::run_child;

// The FMC in this process; the gauge module's side in child processes.
class Link : public platform::ipc::testing::OwnSession {
 protected:
  // The blocks are removed before the base class's teardown, because removing them still needs the
  // session.
  void TearDown() override {
    fmlink::remove_blocks(session());
    OwnSession::TearDown();
  }

  // The gauge module creates the six blocks and their atoms with the initial contents.
  void gauge_creates_blocks() {
    // The child's GaugeBlocks is gone once the lambda returns, yet the FMC links afterwards: the
    // blocks stay in the session until remove_blocks takes them away.
    ASSERT_EQ(run_child([this] {
                fmlink::GaugeBlocks blocks;
                return fmlink::create_blocks(session(), blocks) ? 0 : 1;
              }),
              0);
  }

  // The gauge module changes one block.
  template <class T, class F>
  void gauge_writes(BlockId id, F change) {
    // The change is made on the mapped bytes themselves, so fields it does not touch keep their
    // contents. A result of 1 means the block did not open, 2 that the flush failed.
    ASSERT_EQ(run_child([&] {
                platform::ipc::BlockView view = fmlink::open_block(session(), id);
                if (!view.valid()) return 1;
                change(*reinterpret_cast<T*>(view.data()));
                return view.flush() ? 0 : 2;
              }),
              0);
  }

  // The gauge module removes every block and makes them anew.
  void gauge_recreates_blocks() {
    // Both steps run in one child, so the FMC gets no look at the session while the blocks are
    // gone.
    ASSERT_EQ(run_child([this] {
                fmlink::remove_blocks(session());
                fmlink::GaugeBlocks blocks;
                return fmlink::create_blocks(session(), blocks) ? 0 : 1;
              }),
              0);
  }

  // A block as the gauge module sees it now.
  template <class T>
  T gauge_reads(BlockId id) {
    // The record starts zeroed and is returned that way when the block cannot be opened.
    T block{};
    const platform::ipc::BlockView view = fmlink::open_block(session(), id);
    // The void cast tells the compiler that filling the record bytewise is intended, even if it
    // does not count as a trivial type.
    if (view.valid()) std::memcpy(static_cast<void*>(&block), view.data(), sizeof block);
    return block;
  }

  // Reads four raw bytes at a byte offset, past the record declarations, so a shifted field shows
  // up. Gives 0 when the block does not open; the caller keeps the offset inside the block.
  std::int32_t word_at(BlockId id, std::size_t offset) {
    const platform::ipc::BlockView view = fmlink::open_block(session(), id);
    std::int32_t v = 0;
    if (view.valid()) std::memcpy(&v, view.data() + offset, 4);
    return v;
  }

  // Returns exactly n bytes, NULs included, so expected texts must be built with an explicit
  // length. Empty when the block does not open.
  std::string bytes_at(BlockId id, std::size_t offset, std::size_t n) {
    const platform::ipc::BlockView view = fmlink::open_block(session(), id);
    return view.valid() ? std::string(reinterpret_cast<const char*>(view.data()) + offset, n) : std::string();
  }

  // One linked update cycle, as far as the blocks go.
  void linked_tick() {
    // The export comes before the write, so a plan it queues is in the block by the end of the
    // same tick.
    update_Check_FileMaps(fmc);
    update_Export_FlightPlan(fmc);
    update_Write_FileMaps(fmc);
  }

  // With the blocks made first, the first link attempt succeeds and no resend is queued. The
  // ASSERT leaves only this helper, not the test that called it.
  void link_now() {
    gauge_creates_blocks();
    link_panel_blocks(fmc);
    ASSERT_TRUE(all_blocks_linked(fmc));
  }

  // Declaration order is construction order: os points at fmc_process, fmc takes os, and link
  // refers into fmc. session() is called during construction, so it must be usable before SetUp
  // runs.
  platform::HeadlessProcess fmc_process{session()};
  platform::Os os{.sys = &fmc_process};
  Fmc fmc{os, "."};
  LinkState& link = fmc.core.link;
};

TEST_F(Link, ALateLinkResendsEverything) {
  // No blocks exist yet, so this attempt fails and sets link_missing, which is what makes the
  // later one resend.
  link_panel_blocks(fmc);
  EXPECT_TRUE(link.link_missing);
  EXPECT_FALSE(all_blocks_linked(fmc));

  auto& fd = fmc.perf.flight_data;
  fd.v1 = 140;
  fd.vr = 145;
  fd.v2 = 150;
  fd.vref_flap = 30;
  fd.clbspd = 280;
  fd.clbmach = 0.74f;
  fd.to_rating = 1;
  fd.crz_altitude = 35000;
  fd.oat = 15;
  fd.zfw = 95.5f;
  fd.route_status = static_cast<std::int16_t>(RouteStatus::Active);
  fmc.route.flight_plan.origin.ident = "EGLL";

  gauge_creates_blocks();
  // The fuel must be in the block before the link is made, since linking works out the gross
  // weight from it.
  gauge_writes<fmlink::FM_FS2K>(BlockId::FS2K, [](auto& b) { b.fuel_weight = 20.25f; });
  link_panel_blocks(fmc);
  ASSERT_TRUE(all_blocks_linked(fmc));
  EXPECT_FALSE(link.link_missing);
  EXPECT_EQ(fmc.route.flight_plan.current_point, 1);
  const float gw = fd.gw;  // the record is packed: read the field, never bind it
  // 95.5 of zfw plus the gauge's 20.25 of fuel gives 115.75. The block carries the same weight
  // times 1000, hence 115750 below.
  EXPECT_FLOAT_EQ(gw, 115.75f);

  update_Write_FileMaps(fmc);
  const auto panel = gauge_reads<fmlink::FM_Panel>(BlockId::Panel);
  EXPECT_EQ(panel.v1, 140);
  EXPECT_EQ(panel.vr, 145);
  EXPECT_EQ(panel.v2, 150);
  EXPECT_EQ(panel.vref_flap, 30);
  EXPECT_EQ(panel.lnav, -1);  // not queued: the gauge's value stays
  const auto perf = gauge_reads<fmlink::FM_Performance>(BlockId::Performance);
  EXPECT_EQ(perf.clbspd, 280);
  EXPECT_FLOAT_EQ(perf.clbmach, 0.74f);
  EXPECT_EQ(perf.eng_rating, 22);
  // No sel was entered, and 999 goes out in its place; with sel_entered set, the entered value is
  // sent instead.
  EXPECT_EQ(perf.sel, 999);
  EXPECT_EQ(perf.gw, 115750);
  EXPECT_EQ(perf.crz_altitude, 35000.0f);
  EXPECT_EQ(perf.oat, 15);
  EXPECT_EQ(perf.tr_alt, 1500);  // the gauge had one: sent back unchanged
  const auto change = gauge_reads<fmlink::FM_Change>(BlockId::Change);
  EXPECT_EQ(change.current_point, 1);
  EXPECT_EQ(change.route_status, 1);
  EXPECT_EQ(change.climb_status, 0);
  EXPECT_EQ(change.hold_status, 0);
  EXPECT_EQ(bytes_at(BlockId::FlightPlan, 0, 8), std::string("EGLL\0\0\0\0", 8));
  EXPECT_EQ(word_at(BlockId::FlightPlan, 5308), 99);  // cur_hold stays the gauge's

  link_panel_blocks(fmc);  // linked already: nothing more to send
  EXPECT_EQ(link.queue_count, 0);
}

TEST_F(Link, NoResyncWhenTheGaugeModuleIsAlreadyThere) {
  link_now();
  // A resend here would overwrite the contents the gauge module has just set up.
  EXPECT_EQ(link.queue_count, 0);
  EXPECT_EQ(link.incoming.perf.clbspd, 270);  // each block is read as it is linked
  EXPECT_EQ(link.incoming.change.spd_alt_rest, 250100);
}

TEST_F(Link, WhatWasQueuedWhileDownIsWrittenOnceOnTheFirstLinkedTick) {
  // Stands for a long wait without the gauge module: the same two fields are staged and queued on
  // each pass, and each link attempt fails.
  for (int i = 0; i < 300; ++i) {
    link.staging.panel.fmc_visible = fmlink::popup_dock_request;
    EXPECT_TRUE(queue_change(fmc, "PANL", "fmc_visible"));
    link.staging.change.panel_change = fmlink::kChangedByFmc;
    EXPECT_TRUE(queue_change(fmc, "CHNG", "panel_change"));
    link_panel_blocks(fmc);
  }
  // 600 requests leave two entries, and the failed link attempts add none of their own.
  EXPECT_EQ(link.queue_count, 2);

  link_now();
  update_Write_FileMaps(fmc);
  EXPECT_EQ(gauge_reads<fmlink::FM_Panel>(BlockId::Panel).fmc_visible, fmlink::popup_dock_request);
  EXPECT_EQ(gauge_reads<fmlink::FM_Change>(BlockId::Change).panel_change, fmlink::kChangedByFmc);

  // The gauge answers; a tick with nothing queued writes nothing over its answer.
  gauge_writes<fmlink::FM_Panel>(BlockId::Panel, [](auto& b) { b.fmc_visible = fmlink::popup_ready; });
  // Nothing has been queued since the last write, so the staged popup_dock_request must not go out
  // a second time.
  update_Write_FileMaps(fmc);
  EXPECT_EQ(gauge_reads<fmlink::FM_Panel>(BlockId::Panel).fmc_visible, fmlink::popup_ready);
}

TEST_F(Link, AFieldQueuedManyTimesWaitsOnceAndTheQueueNeverOverflows) {
  // The four spellings reduce to one code, PERF, and the blanks around gw are dropped before the
  // entry is compared with those waiting.
  for (const char* code : {"PERF", " perf ", "PERF ", "Perf"}) EXPECT_TRUE(queue_change(fmc, code, " gw "));
  EXPECT_EQ(link.queue_count, 1);
  EXPECT_EQ(link.change_queue[0].block.view(), "PERF");
  EXPECT_EQ(link.change_queue[0].field, "gw");
  EXPECT_TRUE(queue_change(fmc, "PERF", "GW"));  // another name: another entry
  EXPECT_EQ(link.queue_count, 2);

  // Starts from the two entries already waiting and adds a distinct name per slot. Names are not
  // checked when queued, so made-up ones fill the queue as well as real ones.
  for (int i = link.queue_count; i < kChangeQueueSize; ++i)
    ASSERT_TRUE(queue_change(fmc, "CHNG", "field" + std::to_string(i)));
  EXPECT_FALSE(queue_change(fmc, "CHNG", "one more"));
  // The search for a waiting entry comes before the check for room, so a duplicate succeeds even
  // on a full queue.
  EXPECT_TRUE(queue_change(fmc, "PERF", "gw"));  // already waiting
  EXPECT_EQ(link.queue_count, kChangeQueueSize);

  link_now();
  update_Write_FileMaps(fmc);
  // Entries whose names match no field are dropped by the write as well; otherwise they would hold
  // their slots for good.
  EXPECT_EQ(link.queue_count, 0);
}

TEST_F(Link, CodesIgnoreCaseAndBlanksWhileFieldNamesAreExact) {
  link_now();
  // The gauge's 77000 and the staged 150000 differ, so the value found later tells whether the
  // copy took place.
  gauge_writes<fmlink::FM_Performance>(BlockId::Performance, [](auto& b) { b.gw = 77000; });
  link.staging.perf.gw = 150000;

  // The code is recognised in lower case and marks the block dirty, though GW names no field.
  queue_change(fmc, " perf ", "GW");
  EXPECT_TRUE(link.dirty.perf);
  update_Write_FileMaps(fmc);
  EXPECT_EQ(gauge_reads<fmlink::FM_Performance>(BlockId::Performance).gw, 77000);  // re-read, nothing copied

  queue_change(fmc, " perf", " gw ");
  update_Write_FileMaps(fmc);
  EXPECT_EQ(gauge_reads<fmlink::FM_Performance>(BlockId::Performance).gw, 150000);

  queue_change(fmc, "XXXX", "gw");
  // The flags are summed, so one check covers all four: an unknown code must mark no block.
  EXPECT_EQ(link.dirty.perf + link.dirty.panl + link.dirty.fltp + link.dirty.chng, 0);
}

// What `send` accepts: a field the change queue copies by name, with a value that converts to
// the field's type without narrowing.
template <class Field, class Value>
concept Sendable = requires(Fmc& fmc, const Field& field, Value value) { send(fmc, field, value); };

// The concept turns a failed constraint into false, so refusals can be tested at compile time.
// Narrowing is judged by type and not by value, because v in the constraint is no constant: a
// double is refused for a float field even if its value would fit.
static_assert(Sendable<decltype(fmlink::perf::clbspd), std::int16_t>);
static_assert(Sendable<decltype(fmlink::perf::clbmach), float>);
static_assert(Sendable<decltype(fmlink::panel::fmc_visible), fmlink::PopupState>);
static_assert(Sendable<decltype(fmlink::fltplan::dest_id), const char*>);
static_assert(!Sendable<decltype(fmlink::perf::clbspd), float>, "a float is no speed word");
static_assert(!Sendable<decltype(fmlink::perf::clbmach), double>, "a double would be narrowed");
static_assert(!Sendable<decltype(fmlink::panel::toga), int>, "the gauge's own word");
static_assert(!Sendable<decltype(fmlink::fs2k::altitude), float>, "a block the FMC only reads");
// send takes only handles with an element count of 1, while queue leaves the count open.
static_assert(!Sendable<decltype(fmlink::change::eta), float>, "an array is no single value");

TEST_F(Link, ValuesSentThroughFieldHandlesReachTheBlocksAtTheFieldsOffsets) {
  link_now();
  send(fmc, fmlink::perf::clbspd, std::int16_t{285});
  send(fmc, fmlink::perf::clbmach, 0.74f);
  send(fmc, fmlink::panel::fmc_visible, fmlink::popup_hide_request);
  send(fmc, fmlink::change::spd_alt_rest, 240120);
  send(fmc, fmlink::fltplan::dest_lat, -33.5f);
  send(fmc, fmlink::fltplan::dest_id, "YSSY");
  // Six fields over four blocks make six entries, as waiting fields are matched by block and name
  // together.
  EXPECT_EQ(link.queue_count, 6);
  update_Write_FileMaps(fmc);

  const struct {
    BlockId block;
    std::size_t offset;
    std::int32_t word;
  } words[] = {{BlockId::Performance, fmlink::perf::clbspd.offset, 285},
               {BlockId::Panel, fmlink::panel::fmc_visible.offset, fmlink::popup_hide_request},
               {BlockId::Change, fmlink::change::spd_alt_rest.offset, 240120}};
  for (const auto& w : words) EXPECT_EQ(word_at(w.block, w.offset), w.word) << w.offset;
  // word_at returns the bits as an integer; copying them into a float gives the value back without
  // a conversion. The FMC copies the bits unchanged too, so exact comparison is right.
  const auto float_at = [this](BlockId id, std::size_t offset) {
    const std::int32_t word = word_at(id, offset);
    float v;
    std::memcpy(&v, &word, 4);
    return v;
  };
  EXPECT_EQ(float_at(BlockId::Performance, fmlink::perf::clbmach.offset), 0.74f);
  EXPECT_EQ(float_at(BlockId::FlightPlan, fmlink::fltplan::dest_lat.offset), -33.5f);
  EXPECT_EQ(bytes_at(BlockId::FlightPlan, fmlink::fltplan::dest_id.offset, 8), std::string("YSSY\0\0\0\0", 8));
  // The handles carry the offsets the gauge module reads.
  EXPECT_EQ(fmlink::perf::clbmach.offset, 4u);
  // The checks before this use the handle's offset both to send and to read back, so a wrong
  // offset would agree with itself. The literal numbers pin the layout independently.
  EXPECT_EQ(fmlink::panel::fmc_visible.offset, 76u);
  EXPECT_EQ(fmlink::fltplan::dest_id.offset, 20u);
  EXPECT_EQ(word_at(BlockId::Performance, fmlink::perf::crzspd.offset), 335) << "a field not sent keeps its value";
}

TEST_F(Link, TheQueueCopiesOnlyTheFieldsTheFmcSendsByName) {
  link_now();
  // The staged values differ from what the gauge put in these fields, so a copy that should not
  // happen would be seen.
  link.staging.panel.toga = 2;
  link.staging.panel.cdu_power_1 = 0;
  link.staging.fltplan.fix_count = 3;
  link.staging.fltplan.wpt[0].lat = 12.0f;
  link.staging.perf.tgt_altitude = 8000.0f;
  for (auto [code, name] : {std::pair{"PANL", "toga"}, {"PANL", "cdu_power_1"}, {"FLTP", "fix_count"},
                            {"FLTP", "wpt"}, {"PERF", "tgt_altitude"}, {"CHNG", "no_such_field"}})
    queue_change(fmc, code, name);
  // The names still mark their blocks dirty, so the blocks are written, but with the gauge's
  // contents where no copy is made. tgt_altitude is the one entry here that goes out.
  update_Write_FileMaps(fmc);
  const auto panel = gauge_reads<fmlink::FM_Panel>(BlockId::Panel);
  EXPECT_EQ(panel.toga, 0);
  EXPECT_EQ(panel.cdu_power_1, 1);
  const auto plan = gauge_reads<fmlink::FM_Flight_Plan>(BlockId::FlightPlan);
  EXPECT_EQ(plan.fix_count, 0);
  EXPECT_EQ(plan.wpt[0].lat, 0.0f);
  EXPECT_EQ(gauge_reads<fmlink::FM_Performance>(BlockId::Performance).tgt_altitude, 8000.0f);
}

TEST_F(Link, EveryTickAnswersPanelChangeAndKeepsTheGaugesOtherWords) {
  link_now();
  // These words belong to the gauge. They survive the FMC's write of the same block because the
  // outgoing image starts from the block's current contents and takes over only queued fields.
  gauge_writes<fmlink::FM_Change>(BlockId::Change, [](auto& b) {
    b.crs = 12;
    b.current_point = 4;
    b.hold_status = fmlink::hold_exit_seen;
    b.panel_change = fmlink::kChangedByGauge;
  });
  // One tick is enough for MapCtrMode to reach the FMC, whereas the plan and performance change
  // words in the next test take two.
  gauge_writes<fmlink::FM_Panel>(BlockId::Panel, [](auto& b) { b.MapCtrMode = 1; });
  linked_tick();
  const auto change = gauge_reads<fmlink::FM_Change>(BlockId::Change);
  EXPECT_EQ(change.panel_change, fmlink::kChangedByFmc);
  EXPECT_EQ(change.crs, 12);
  EXPECT_EQ(change.current_point, 4);
  EXPECT_EQ(change.hold_status, fmlink::hold_exit_seen);
  EXPECT_TRUE(fmc.lateral.map_plan_mode);
}

TEST_F(Link, TheGaugesChangeWordsMakeTheFmcReadAgainAndAnswer) {
  link_now();
  // The first tick brings these words into the incoming image, and the second finds them, reads
  // the two blocks again and answers with kChangedByFmc.
  gauge_writes<fmlink::FM_Change>(BlockId::Change, [](auto& b) {
    b.fltplan_change = fmlink::kChangedByGauge;
    b.perf_change = fmlink::kChangedByGauge;
  });
  gauge_writes<fmlink::FM_Flight_Plan>(BlockId::FlightPlan, [](auto& b) { b.cur_hold = 3; });
  gauge_writes<fmlink::FM_Performance>(BlockId::Performance, [](auto& b) { b.mcp_altitude = 12000.0f; });
  linked_tick();  // reads FM_Change while it writes panel_change
  linked_tick();  // sees the 3s
  EXPECT_EQ(link.incoming.fltplan.cur_hold, 3);
  EXPECT_EQ(link.incoming.perf.mcp_altitude, 12000.0f);
  const auto change = gauge_reads<fmlink::FM_Change>(BlockId::Change);
  EXPECT_EQ(change.fltplan_change, fmlink::kChangedByFmc);
  EXPECT_EQ(change.perf_change, fmlink::kChangedByFmc);
}

// A small route: EGLL BPK TOTRI LAM XYZ EHAM.
void enter_route(Fmc& fmc) {
  auto& p = fmc.route.flight_plan;
  p.origin.ident = "EGLL";
  p.origin.latitude = 51.4775f;
  p.origin.longitude = -0.4614f;
  p.origin.elevation = 83;
  p.dest.ident = "EHAM";
  p.dest.latitude = 52.3086f;
  p.dest.longitude = 4.7639f;
  p.dest.elevation = -11;
  struct Point {
    const char* ident;
    const char* type;
    const char* constraint;
    const char* frequency;  // nullptr: a cleared field
    std::int32_t alt1;
    std::int16_t speed;
    float cum;
  };
  // The points cover the export's cases: five constraint letters, types with and without a code, a
  // speed above 1000, and frequencies that are a number, zero, cleared or no number.
  const Point points[] = {{"EGLL", "   ", "T", "000.00", 83, 0, 0},     {"BPK", "VOR", "A", "117.50", 6000, 250, 10},
                          {"TOTRI", "ISC", "B", "000.00", 9000, 1280, 100}, {"LAM", "NDB", "N", nullptr, 0, 300, 150},
                          {"XYZ", "LLN", "M", "ABC.DE", 7000, 280, 180}, {"EHAM", "RWY", "T", "000.00", -11, 160, 200}};
  for (int i = 0; i < 6; ++i) {
    p.ident[i] = points[i].ident;
    p.type[i] = points[i].type;
    p.constraint[i] = points[i].constraint;
    // A null frequency leaves the field at its six NUL characters, which the export must read as 0
    // and must not alter.
    if (points[i].frequency) p.frequency[i] = points[i].frequency;
    p.altitude1[i] = points[i].alt1;
    p.speed[i] = points[i].speed;
    p.cum_distance[i] = points[i].cum;
    p.latitude[i] = 51.0f + static_cast<float>(i) * 0.25f;
    // Times differ from point to point, so a shifted index would show.
    p.eta[i] = 1200.0f + static_cast<float>(i);
  }
  p.altitude2[4] = 9000;
  p.to_flag[2] = 1;
  p.dest_index = 5;
  p.total_distance = 200;
  p.current_point = 2;
  // Distances run from the origin for the climb and from the destination for the descent. With 200
  // in total, points up to 50 are phase 1, those up to 170 phase 2 and those beyond phase 3: 0 and
  // 10, then 100 and 150, then 180 and 200.
  fmc.perf.vnav_profile.tc_distance = 50;
  fmc.perf.vnav_profile.td_distance = 30;  // T/D 170 NM from the origin
  fmc.perf.vnav_profile.td_lat = 52.1f;
  fmc.perf.flight_data.route_entered = runtime::kTrue16;
}

TEST_F(Link, TheFlightPlanGoesOutAtTheOffsetsTheGaugeReads) {
  link_now();
  enter_route(fmc);
  fmc.lateral.hold_count = 1;
  link.staging.fltplan.hold_pt[0].speed = 230;
  link.staging.fltplan.wpt[4].type_code = 9;  // a type without a code keeps what was there
  auto& fix = fmc.lateral.fix_info;
  fix.ref_ident = "BPK";
  fix.line_count = 1;
  fix.export_distance[0] = 12.5f;
  fix.export_radial[0] = 270.0f;
  // Neither word is the FMC's to choose in a full export, so both must come back as the gauge left
  // them.
  gauge_writes<fmlink::FM_Flight_Plan>(BlockId::FlightPlan, [](auto& b) {
    b.cur_hold = 2;
    b.vpt[4] = 1.5f;
  });

  linked_tick();
  constexpr auto F = BlockId::FlightPlan;
  // The whole block as the program wrote it before its records were laid out naturally.
  testkit::expect_golden(bytes_at(F, 0, sizeof(fmlink::FM_Flight_Plan)), "images/flight_plan_block.bin");
  EXPECT_EQ(bytes_at(F, 0, 8), std::string("EGLL\0\0\0\0", 8));
  EXPECT_EQ(word_at(F, 16), 83);
  EXPECT_EQ(bytes_at(F, 20, 8), std::string("EHAM\0\0\0\0", 8));
  EXPECT_EQ(word_at(F, 36), -11);
  // Holds the index of the last point and not the number of points: six points give 5.
  EXPECT_EQ(word_at(F, 44), 5);  // num_wpt
  EXPECT_EQ(word_at(F, 48), 2);  // current_point: the active point
  // The points begin at byte 52 and take 52 bytes each, so the second one begins at 104.
  EXPECT_EQ(bytes_at(F, 52 + 52, 8), std::string("BPK\0\0\0\0\0", 8));

  const auto plan = gauge_reads<fmlink::FM_Flight_Plan>(F);
  struct Want {
    std::int32_t type_code, restriction, phase, frequency, direct;
    float speed;
  };
  // Letters T, A, B, N and M become restrictions 3, 1, 2, 0 and 4. Point 2, with speed 1280 and
  // its to_flag set, goes out as speed 280 and direct 1. Point 4 keeps type code 9 because LLN has
  // no code.
  const Want want[] = {{0, 3, 1, 0, 0, 0},     {0, 1, 1, 11750, 0, 250}, {1, 2, 2, 0, 1, 280},
                       {2, 0, 2, 0, 0, 300},   {9, 4, 3, 0, 0, 280},     {3, 3, 3, 0, 0, 160}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(plan.wpt[i].type_code, want[i].type_code) << i;
    EXPECT_EQ(plan.wpt[i].restriction, want[i].restriction) << i;
    EXPECT_EQ(plan.wpt[i].phase, want[i].phase) << i;
    EXPECT_EQ(plan.wpt[i].frequency, want[i].frequency) << i;
    EXPECT_EQ(plan.wpt[i].direct, want[i].direct) << i;
    EXPECT_EQ(plan.wpt[i].speed, want[i].speed) << i;
    EXPECT_EQ(plan.wpt[i].eta, 1200.0f + static_cast<float>(i)) << i;
  }
  EXPECT_EQ(plan.wpt[4].alt_2, 9000);
  // The destination's time is that of the point at dest_index: 1200 + 5.
  EXPECT_EQ(plan.dest_eta, 1205.0f);
  EXPECT_EQ(plan.vpt[2], 52.1f);
  EXPECT_EQ(plan.vpt[4], 1.5f);  // the gauge's own word comes back
  EXPECT_EQ(plan.cur_hold, 2);   // kept: a full export does not choose the hold
  EXPECT_EQ(plan.num_hold_pt, 1);
  EXPECT_EQ(plan.hold_pt[0].speed, 230);
  EXPECT_EQ(plan.hold_pt[1].speed, 0);  // a full export sends the staged holds
  EXPECT_EQ(bytes_at(F, 6112, 8), std::string("BPK\0\0\0\0\0", 8));
  EXPECT_EQ(plan.fix_count, 1);
  EXPECT_EQ(plan.fix_distance[0], 12.5f);
  EXPECT_EQ(plan.fix_radial[0], 270.0f);
  // One line is in use, so the other two slots carry 99999, the mark for no line.
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(plan.fix_distance[i], 99999.0f);
    EXPECT_EQ(plan.fix_radial[i], 99999.0f);
  }
  // The export leaves the route's own texts alone.
  EXPECT_EQ(fmc.route.flight_plan.frequency[3].view(), std::string_view("\0\0\0\0\0\0", 6));
  EXPECT_EQ(fmc.route.flight_plan.frequency[4].view(), "ABC.DE");
  const auto change = gauge_reads<fmlink::FM_Change>(BlockId::Change);
  EXPECT_EQ(change.fltplan_change, fmlink::kChangedByFmc);
  EXPECT_EQ(change.perf_change, fmlink::kChangedByFmc);

  // Sent once per recalculation.
  update_Export_FlightPlan(fmc);
  EXPECT_EQ(link.queue_count, 0);

  // A hold chosen by the FMC goes out with a full export when it is queued too.
  link.staging.fltplan.cur_hold = 0;
  // The full export leaves cur_hold alone, so a hold chosen by the FMC needs its own entry beside
  // ALL.
  queue_change(fmc, "FLTP", "cur_hold");
  queue_change(fmc, "FLTP", "ALL");
  update_Write_FileMaps(fmc);
  EXPECT_EQ(gauge_reads<fmlink::FM_Flight_Plan>(F).cur_hold, 0);

  // The holds in use go out; the slots after them read 0.
  gauge_writes<fmlink::FM_Flight_Plan>(F, [](auto& b) { b.hold_pt[1].speed = 999; });
  // hold_count is still 1, so slot 0 comes from staging and slot 1 is cleared over the gauge's
  // 999.
  queue_change(fmc, "FLTP", "hold_pt");
  update_Write_FileMaps(fmc);
  const auto after = gauge_reads<fmlink::FM_Flight_Plan>(F);
  EXPECT_EQ(after.hold_pt[0].speed, 230);
  EXPECT_EQ(after.hold_pt[1].speed, 0);
}

TEST_F(Link, AFixInfoLineLeftEmptyGoesOutAsNoLine) {
  link_now();
  // Puts the no-line marks into the lines first; without it the line that is not entered below
  // would not read as empty.
  clear_fix_info(fmc);
  auto& fix = fmc.lateral.fix_info;
  fix.ref_ident = "BPK";
  fix.line_count = 2;  // only the second line was entered
  fix.export_radial[1] = 90.0f;
  fix.export_distance[1] = 25.0f;
  queue(fmc, fmlink::fltplan::fix_info);
  linked_tick();
  const auto plan = gauge_reads<fmlink::FM_Flight_Plan>(BlockId::FlightPlan);
  EXPECT_EQ(plan.fix_count, 2);
  // line_count is 2 because the second line is the last one in use, so the empty first line is
  // told apart only by its 99999 marks.
  const float radials[] = {99999.0f, 90.0f, 99999.0f}, distances[] = {99999.0f, 25.0f, 99999.0f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(plan.fix_radial[i], radials[i]) << i;
    EXPECT_EQ(plan.fix_distance[i], distances[i]) << i;
  }
}

TEST_F(Link, ARouteOf99PointsExportsWholeAndA100thIsRefused) {
  auto& p = fmc.route.flight_plan;
  for (int i = 0; i < kPlanPoints; ++i) p.ident[i] = "P" + std::to_string(i);
  p.dest_index = 97;
  // 97 means 98 points, which leaves room for one more. 98 means 99 points, which fills the block
  // up to wpt[98].
  EXPECT_TRUE(route_has_room(p));
  p.dest_index = 98;  // 99 points
  EXPECT_FALSE(route_has_room(p));
  // Building touches only the staging image, so this test needs no linked blocks.
  build_flight_plan_block(fmc);
  EXPECT_EQ(link.staging.fltplan.num_wpt, 98);
  EXPECT_EQ(link.staging.fltplan.wpt[98].ident.trimmed(), "P98");

  p.dest_index = 99;  // a plan that somehow holds 100 points: nothing goes past the block
  build_flight_plan_block(fmc);
  // dest_index is held to 0 through 98 before the points are copied: 99 becomes 98, and -5 below
  // becomes 0.
  EXPECT_EQ(link.staging.fltplan.num_wpt, 98);
  EXPECT_EQ(link.staging.fltplan.wpt[98].ident.trimmed(), "P98");
  p.dest_index = -5;
  build_flight_plan_block(fmc);
  EXPECT_EQ(link.staging.fltplan.num_wpt, 0);
}

TEST_F(Link, ABlockMadeAnewIsLinkedAgain) {
  link_now();
  // Removed and made again between two looks: the new atom gives it away.
  gauge_recreates_blocks();
  // The removed block held 270, so reading 300 proves that the FMC has moved to the new one.
  gauge_writes<fmlink::FM_Performance>(BlockId::Performance, [](auto& b) { b.clbspd = 300; });
  link_panel_blocks(fmc);
  ASSERT_TRUE(all_blocks_linked(fmc));
  EXPECT_EQ(link.incoming.perf.clbspd, 300);
  EXPECT_GT(link.queue_count, 0);  // everything is sent again
  fmc.perf.flight_data.v1 = 133;
  update_Write_FileMaps(fmc);
  EXPECT_EQ(gauge_reads<fmlink::FM_Panel>(BlockId::Panel).v1, 0);  // staged before v1 changed
  EXPECT_EQ(gauge_reads<fmlink::FM_Change>(BlockId::Change).current_point, 1);

  // Gone at one look, back at the next.
  ASSERT_EQ(run_child([this] { return fmlink::remove_blocks(session()) == 6 ? 0 : 1; }), 0);
  // This look falls while the blocks are gone, so the link counts as missing and the next success
  // resends everything.
  link_panel_blocks(fmc);
  EXPECT_FALSE(all_blocks_linked(fmc));
  EXPECT_TRUE(link.link_missing);
  gauge_creates_blocks();
  gauge_writes<fmlink::FM_Performance>(BlockId::Performance, [](auto& b) { b.clbspd = 310; });
  link_panel_blocks(fmc);
  ASSERT_TRUE(all_blocks_linked(fmc));
  EXPECT_EQ(link.incoming.perf.clbspd, 310);
  update_Write_FileMaps(fmc);
  // The second resend stages the records anew, which picks up the v1 set after the first one was
  // staged.
  EXPECT_EQ(gauge_reads<fmlink::FM_Panel>(BlockId::Panel).v1, 133);
}

TEST_F(Link, EveryPerformanceEntrySendsTheRatingsAndTemperatures) {
  link_now();
  auto& fd = fmc.perf.flight_data;
  fd.to_rating = 2;
  fd.clb_rating = 1;
  fd.destype = 1;
  // The gauge's tr_alt of 1500 takes precedence over this value, which goes out only once the
  // gauge's word is 0, further down.
  fd.thr_red_alt = 1000;
  fd.sel = 45;
  fmc.perf.entry_flags.sel_entered = runtime::kTrue16;
  link.staging.perf.oat = 20;
  // Only oat is queued; the ratings, the temperature in sel and tr_alt come from the FMC's records
  // as the block is written.
  queue_change(fmc, "PERF", "oat");
  update_Write_FileMaps(fmc);
  auto perf = gauge_reads<fmlink::FM_Performance>(BlockId::Performance);
  EXPECT_EQ(perf.oat, 20);
  // to_rating 2 goes out as 20 here, where to_rating 1 went out as 22 in the late link test.
  EXPECT_EQ(perf.eng_rating, 20);
  EXPECT_EQ(perf.clbtype, 1);
  EXPECT_EQ(perf.destype, 1);
  EXPECT_EQ(perf.sel, 45);
  EXPECT_EQ(perf.tr_alt, 1500);  // the gauge has one

  gauge_writes<fmlink::FM_Performance>(BlockId::Performance, [](auto& b) { b.tr_alt = 0; });
  queue_change(fmc, "PERF", "oat");
  update_Write_FileMaps(fmc);
  EXPECT_EQ(gauge_reads<fmlink::FM_Performance>(BlockId::Performance).tr_alt, 1000);
}

TEST_F(Link, TheAircraftStateIsReadWithoutNegativeSpeeds) {
  link_now();
  gauge_writes<fmlink::FM_FS2K>(BlockId::FS2K, [](auto& b) {
    b.lat = 51.4775f;
    b.lon = -0.4614f;
    b.tas = -4.0f;
    b.ground_speed = -2.5f;
    b.ias = -1.0f;  // only the true airspeed and the ground speed are held at 0
    b.second = 42;
  });
  // No tick is run here: the refresh itself fetches the gauge's latest FS2K contents.
  refresh_sim_state(fmc);
  EXPECT_EQ(link.sim_state.tas, 0.0f);
  EXPECT_EQ(link.sim_state.ground_speed, 0.0f);
  EXPECT_EQ(link.sim_state.ias, -1.0f);
  EXPECT_EQ(link.sim_state.second, 42);

  copy_present_position(fmc);
  // Copied into locals because the record is packed, and EXPECT_EQ takes its arguments by
  // reference, which cannot bind to a packed field.
  const float lat = fmc.perf.flight_data.last_pos_lat, lon = fmc.perf.flight_data.last_pos_lon;
  EXPECT_EQ(lat, 51.4775f);
  EXPECT_EQ(lon, -0.4614f);
}

TEST_F(Link, FrequenciesThatAreNoNumberSendZero) {
  // The NUL text is given its length, since a plain literal would end at the first NUL and repeat
  // the empty case. 1E+300 parses as a number, but one too large for the result, and so gives 0.
  const std::pair<std::string_view, std::int32_t> cases[] = {
      {"117.50", 11750}, {"108.05", 10805}, {"000.00", 0}, {std::string_view("\0\0\0\0\0\0", 6), 0},
      {"ABC.DE", 0},     {"", 0},           {"1E+300", 0}, {"  9.99", 999}};
  for (auto [text, want] : cases) EXPECT_EQ(exported_frequency(text), want) << text;
}

TEST_F(Link, FileMapOnlyActsOnKnownKeysAndMappedViews) {
  file_map(fmc, kFileMapOpen, "Nothing");
  file_map(fmc, 9, "Panel");
  file_map(fmc, kFileMapWrite, "Panel");  // no view yet: nothing to write
  EXPECT_FALSE(link.blocks[1].view.valid());

  // A foreign object under a block's name, too small for the block, is never read.
  {
    // The object carries the panel's name but has only 16 bytes. Open can find it, yet the read
    // must refuse to map it, and the remap flag stays set so that a later read tries again.
    platform::ipc::SharedBlock small = platform::ipc::SharedBlock::create(session(), "FM_Panel", 16);
    file_map(fmc, kFileMapOpen, "Panel");
    file_map(fmc, kFileMapRead, "Panel");
    EXPECT_FALSE(link.blocks[1].view.valid());
    EXPECT_TRUE(link.blocks[1].remap_on_next_read);
    platform::ipc::remove_shared_block(session(), "FM_Panel");
  }

  link_now();
  // Only the view is dropped. The handle stays, so the read below can map the block again without
  // another open.
  file_map(fmc, kFileMapUnmap, "Panel");
  EXPECT_FALSE(link.blocks[1].view.valid());
  gauge_writes<fmlink::FM_Panel>(BlockId::Panel, [](auto& b) { b.lts = 2; });
  file_map(fmc, kFileMapRead, "Panel");  // maps again and reads
  EXPECT_EQ(link.incoming.panel.lts, 2);
}

// The permissions this process's memory map gives the mapping that starts at `at` ("rw-s"),
// empty when nothing starts there.
std::string mapping_permissions(const void* at) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  const auto wanted = reinterpret_cast<std::uintptr_t>(at);
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, permissions;
    fields >> range >> permissions;
    // A line starts with "start-end" in hex, followed by the permissions. Only the start is
    // compared, so the address must be the beginning of the mapping.
    if (std::stoull(range.substr(0, range.find('-')), nullptr, 16) == wanted) return permissions;
  }
  return "";
}

TEST_F(Link, ReadsKeepTheViewMappedAndSeeEveryGaugeWrite) {
  link_now();
  auto& panel = link.blocks[1];
  std::byte* const view = panel.view.data();
  ASSERT_NE(view, nullptr);
  // A mark only this mapping carries: a view mapped again would be writable once more.
  ASSERT_EQ(::mprotect(view, sizeof(fmlink::FM_Panel), PROT_READ), 0);
  // The copy only reads from the view, so it works on the write-protected mapping.
  for (std::int32_t lts : {1, 2, 3}) {
    gauge_writes<fmlink::FM_Panel>(BlockId::Panel, [lts](auto& b) { b.lts = lts; });
    file_map(fmc, kFileMapRead, "Panel");
    EXPECT_EQ(link.incoming.panel.lts, lts);
  }
  // Opening the same object again keeps the view too.
  file_map(fmc, kFileMapOpen, "Panel");
  file_map(fmc, kFileMapRead, "Panel");
  // The same start address still carries the protection set above, so neither the reads nor the
  // open has mapped the block anew. The fourth letter, which tells shared from private, is left
  // out.
  EXPECT_EQ(mapping_permissions(view).substr(0, 3), "r--");
  // Write access is given back, because a later write through this view would fault.
  ASSERT_EQ(::mprotect(view, sizeof(fmlink::FM_Panel), PROT_READ | PROT_WRITE), 0);
}

TEST_F(Link, TheCruiseFlagIsSetOnceNearTheCruiseAltitude) {
  link_now();
  fmc.perf.flight_data.crz_altitude = 35000;
  // Already above the cruise altitude, so only the missing entry flag keeps cruise_reached false.
  link.sim_state.altitude = 36000;
  update_Write_FileMaps(fmc);
  EXPECT_FALSE(link.cruise_reached) << "no cruise altitude entered yet";

  fmc.perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
  // The flag is set from 250 below the cruise altitude: 35000 - 250 = 34750, while 34749 is still
  // too low. The last step shows that descending to 20000 does not clear it.
  const std::pair<float, bool> steps[] = {{34000, false}, {34749, false}, {34750, true}, {20000, true}};
  for (auto [altitude, reached] : steps) {
    // The altitude is put straight into sim_state, which the write step uses as it stands and does
    // not refresh from the block.
    link.sim_state.altitude = altitude;
    update_Write_FileMaps(fmc);
    EXPECT_EQ(link.cruise_reached, reached) << altitude;
  }
}

}  // namespace
}  // namespace lunavex
