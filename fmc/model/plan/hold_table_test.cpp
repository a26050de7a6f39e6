// Hold records: deletion by fix and by slot, the patterns exported to the gauge module, the
// angle wrap, holds following a plan put back, and the images of holds and FIX INFO.
#include "fmc/model/plan/hold_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fmc/core/shell/update_cycle.h"
#include "fmc/lateral/testing/lateral_cockpit.h"
#include "fmc/model/plan/fix_info.h"
#include "link/protocol.h"

namespace lunavex {
namespace {

using testing::LateralCockpit;

// The route puts KAAA at plan point 0, ALPHA at 1, BRAVO at 2, CHARL at 3 and DELTA at 4, and the
// tests write their route indices and expected positions by these numbers.
class Holds : public ::testing::Test, public LateralCockpit {
 protected:
  Holds() { enter_route("KAAA", {{"ALPHA"}, {"BRAVO"}, {"CHARL"}, {"DELTA"}}, "KBBB"); }
  // Writes straight into the next slot, without going through a page, and returns that slot so a
  // test can set more fields. The reference belongs to the slot, not the hold, so it may show
  // another hold once a deletion has moved the rest up. Nothing here bounds hold_count: a test
  // must stay within kHoldSlots.
  HoldRecord& add_hold(const std::string& fix, std::int16_t index, std::int32_t altitude) {
    HoldRecord& h = fmc().lateral.hold_table[static_cast<std::size_t>(fmc().lateral.hold_count++)];
    h.hold_fix_ident = fix;
    h.route_index = index;
    h.altitude = altitude;
    // Set by hand, because the deletion test expects the flag to turn false when the last hold
    // goes.
    fmc().perf.entry_flags.hold_exists = runtime::kTrue16;
    return h;
  }
  // The altitudes stand in for names: they differ even where two holds share a fix, so they show
  // which hold went and in what order the others stand.
  std::vector<std::int32_t> altitudes() {
    std::vector<std::int32_t> out;
    for (int s = 0; s < fmc().lateral.hold_count; ++s) out.push_back(fmc().lateral.hold_table[static_cast<std::size_t>(s)].altitude);
    return out;
  }
};

// In each case the holds get 1000, 2000, 3000 and so on in slot order. With ALPHA, ALPHA, BRAVO,
// deleting ALPHA removes 1000 from slot 0, 2000 moves up into slot 0 and the scan goes on at slot
// 1, so 2000 and 3000 remain. Slots count from 0, and the current index moves down with the holds,
// as from 2 to 1 when the middle of three goes.
TEST_F(Holds, DeletionByFixAndBySlot) {
  struct Case {
    const char* what;
    std::vector<const char*> fixes;
    const char* fix;   // delete_hold's argument, or nullptr for a slot
    int slot;
    std::vector<std::int32_t> left;
    std::int16_t current_before, current_after;
  };
  const Case cases[] = {
      {"the only hold", {"ALPHA"}, "ALPHA", 0, {}, 0, 0},
      {"the middle of three", {"ALPHA", "BRAVO", "CHARL"}, " BRAVO ", 0, {1000, 3000}, 2, 1},
      {"no such fix", {"ALPHA"}, "XYZZY", 0, {1000}, 0, 0},
      {"two in a row on one fix: the one that moves up is not looked at again", {"ALPHA", "ALPHA", "BRAVO"}, "ALPHA", 0,
       {2000, 3000}, 0, 0},
      {"slot 1 of two on one fix", {"ALPHA", "ALPHA"}, nullptr, 1, {1000}, 1, 0},
      {"a slot past the holds", {"ALPHA"}, nullptr, 3, {1000}, 0, 0},
      {"five holds, the last", {"ALPHA", "BRAVO", "CHARL", "DELTA", "ALPHA"}, nullptr, 4, {1000, 2000, 3000, 4000}, 4, 3},
  };
  for (const Case& c : cases) {
    fmc().lateral.hold_table = {};
    fmc().lateral.hold_count = 0;
    std::int32_t altitude = 1000;
    for (const char* fix : c.fixes) add_hold(fix, 1, altitude), altitude += 1000;
    fmc().lateral.current_hold_index = c.current_before;
    // Drops what earlier cases queued, so that the check below sees just this deletion's messages.
    fmc().core.link.queue_count = 0;
    if (c.fix)
      delete_hold(fmc(), c.fix);
    else
      delete_hold_slot(fmc(), c.slot);
    EXPECT_EQ(altitudes(), c.left) << c.what;
    EXPECT_EQ(fmc().lateral.current_hold_index, c.current_after) << c.what;
    EXPECT_EQ(runtime::from_bool16(fmc().perf.entry_flags.hold_exists), !c.left.empty()) << c.what;
    // The same three messages are expected even where nothing was deleted, as for XYZZY or slot 3
    // of a one-hold table.
    EXPECT_EQ(cockpit.queued(), (std::vector<std::string>{"FLTP num_hold_pt", "FLTP hold_pt", "CHNG fltplan_change"})) << c.what;
    // Moving holds up leaves an old copy in the slot behind the last one; this checks that it was
    // blanked.
    for (std::size_t s = c.left.size(); s < kHoldSlots; ++s)
      EXPECT_EQ(fmc().lateral.hold_table[s].hold_fix_ident.trimmed(), "") << c.what << ": slot " << s << " is blank";
  }
}

// Both holds share fix and route index and differ in exit_pending, so the mark must pick the slot.
// Going by the fix alone could remove 1000 instead of 2000.
TEST_F(Holds, TheGaugeModuleLeavingAHoldDeletesThatOne) {
  add_hold("BRAVO", 2, 1000);
  add_hold("BRAVO", 2, 2000).exit_pending = runtime::kTrue16;
  fmc().core.link.blocks[0].link_flag = 1;
  incoming().change.hold_status = fmlink::hold_exited;
  incoming().fltplan.cur_hold = fmlink::kNoHold;
  update_Hold_Checks(fmc());
  EXPECT_EQ(altitudes(), (std::vector<std::int32_t>{1000}));
}

TEST_F(Holds, OnlyAnExecutedHoldOnTheActiveFixIsOfferedToTheGaugeModule) {
  plan().current_point = 2;  // BRAVO
  fmc().core.link.blocks[0].link_flag = 1;
  incoming().change.hold_status = fmlink::hold_none;
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, bool>> holds;  // fix, executed
    std::int32_t cur_hold;
  };
  const Case cases[] = {
      {"never executed", {{"BRAVO", false}}, fmlink::kNoHold},
      {"executed", {{"ALPHA", true}, {"BRAVO", true}}, 1},
      {"two on the fix, the second executed", {{"BRAVO", false}, {"BRAVO", true}}, 1},
      {"two on the fix, the first executed", {{"BRAVO", true}, {"BRAVO", false}}, 0},
      {"an executed hold elsewhere", {{"ALPHA", true}, {"BRAVO", false}}, fmlink::kNoHold},
  };
  for (const Case& c : cases) {
    fmc().lateral.hold_table = {};
    fmc().lateral.hold_count = 0;
    // Every hold gets route index 2, ALPHA's included, so the ident must decide: with ALPHA and
    // BRAVO both executed the answer is slot 1, not 0.
    for (const auto& [fix, executed] : c.holds) add_hold(fix, 2, 5000).executed = runtime::to_bool16(executed);
    // The lookup answers -1 where the link has kNoHold, and it must match the fix in spite of the
    // blanks around it.
    EXPECT_EQ(first_executed_hold(fmc(), " BRAVO "), c.cur_hold == fmlink::kNoHold ? -1 : c.cur_hold) << c.what;
    // The gauge module shows another hold: the FMC offers its own answer.
    incoming().fltplan.cur_hold = 4;
    fmc().core.link.queue_count = 0;
    update_find_if_hold(fmc());
    EXPECT_EQ(fmc().core.link.staging.fltplan.cur_hold, c.cur_hold) << c.what;
    EXPECT_EQ(cockpit.queued(), (std::vector<std::string>{"FLTP cur_hold", "CHNG fltplan_change"})) << c.what;
  }
}

TEST_F(Holds, PatternsExportedAtTheirOffsets) {
  HoldRecord& r = add_hold("ALPHA", 1, 9000);
  r.hold_fix_lat = 1.5f;
  r.hold_fix_lon = -2.5f;
  r.corner3_lon = 7.25f;
  r.inbound_course = 370.5f;
  r.turn_dir = "R";
  r.target_speed = 220.5f;
  r.entry_count = 2;
  // Six different values, 10 to 15, so that a float read back below shows which element it came
  // from.
  for (std::size_t j = 0; j < 6; ++j) r.entry_lat[j] = 10.0f + static_cast<float>(j);
  r.lead_lat = {20, 21, 22};
  r.lead_lon = {30, 31, 32};
  HoldRecord& l = add_hold("BRAVO", 2, 9000);
  l.turn_dir = "L";
  l.target_speed = 221.5f;
  fmc().core.link.staging.fltplan.hold_pt[0].entry_lat[3] = 99;  // beyond entry_count: left alone
  rebuild_hold_exports(fmc());

  const auto& pt = fmc().core.link.staging.fltplan.hold_pt;
  // Reads by byte offset instead of by member, which pins the layout the gauge module receives: a
  // field moved or resized in the record fails here.
  const auto at = [&](int hold, std::size_t offset) {
    float f;
    std::memcpy(&f, reinterpret_cast<const char*>(&pt[static_cast<std::size_t>(hold)]) + offset, 4);
    return f;
  };
  // The turn direction and the speed are exported as 32-bit integers, so reading them as floats
  // would give nonsense.
  const auto whole = [&](int hold, std::size_t offset) {
    std::int32_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(&pt[static_cast<std::size_t>(hold)]) + offset, 4);
    return v;
  };
  EXPECT_EQ(at(0, 0), 1.5f);
  EXPECT_EQ(at(0, 4), -2.5f);
  EXPECT_EQ(at(0, 28), 7.25f);
  EXPECT_EQ(at(0, 32), 370.5f) << "as stored";
  EXPECT_EQ(whole(0, 36), 0);
  EXPECT_EQ(whole(1, 36), 1);
  EXPECT_EQ(whole(0, 40), 220) << "halves to even";
  EXPECT_EQ(whole(1, 40), 222);
  // The count is exported as a float. It works as the last index, not as a number of elements:
  // with 2, elements 0, 1 and 2 are copied (offset 56 is element 2, value 12), and element 3 at
  // offset 60 keeps its 99.
  EXPECT_EQ(at(0, 44), 2.0f);
  EXPECT_EQ(at(0, 48), 10.0f);
  EXPECT_EQ(at(0, 56), 12.0f);
  EXPECT_EQ(at(0, 60), 99.0f);
  EXPECT_EQ(at(0, 100), 20.0f);
  EXPECT_EQ(at(0, 108), 22.0f);
  EXPECT_EQ(at(0, 112), 30.0f);
  EXPECT_EQ(at(0, 120), 32.0f);
}

// The angle is corrected by 360 at most once, so -400 gives -40 and 725 gives 365, while 360
// itself stays. The result is both returned and written back to the argument.
TEST_F(Holds, WrapAngle) {
  const std::pair<float, float> cases[] = {{-10, 350}, {370, 10}, {360, 360}, {-400, -40}, {0, 0}, {725, 365}};
  for (auto [in, want] : cases) {
    float angle = in;
    EXPECT_EQ(wrap_angle_360(angle), want) << in;
    EXPECT_EQ(angle, want) << in;
  }
}

TEST_F(Holds, HoldsFollowAPlanPutBack) {
  add_hold("CHARL", 3, 1000);
  add_hold("ECHOO", 4, 2000);  // no such point
  add_hold("DELTA", 4, 3000);
  // BRAVO's place is overwritten after the holds were added, so CHARL now stands at points 2 and 3
  // and its stored index 3 is out of date. The first match wins, ECHOO's hold is dropped and
  // DELTA's closes the gap.
  plan().ident[2] = "CHARL";  // now CHARL stands at 2 first
  holds_follow_plan(fmc());
  EXPECT_EQ(holds(), (std::vector<std::string>{"CHARL@2", "DELTA@4"}));
}

TEST_F(Holds, ImagesGoAndComeBackByteForByte) {
  HoldRecord& h = add_hold("ALPHA", 1, 9000);
  h.inbound_course = 123.5f;
  h.lead_lon = {1, 2, 3};
  h.entry_count = 5;
  const auto image = HoldRecordImage::write(h);
  HoldRecord back;
  HoldRecordImage::read(image.data(), back);
  // Comparing two images covers every byte they carry, not just the fields set above.
  EXPECT_EQ(HoldRecordImage::write(back), image);
  EXPECT_EQ(back.lead_lon[2], 3.0f);
  std::int16_t route_index;
  std::memcpy(&route_index, image.data() + 74, 2);
  EXPECT_EQ(route_index, 1);

  FixInfoRecord f;
  f.ref_ident = "ABC";
  f.line_count = 2;
  f.export_distance[2] = 99999.0f;
  f.abeam_lon = -4.5f;
  const auto fix_image = FixInfoRecordImage::write(f);
  FixInfoRecord fix_back;
  FixInfoRecordImage::read(fix_image.data(), fix_back);
  EXPECT_EQ(FixInfoRecordImage::write(fix_back), fix_image);
  float last;
  // Offset 163 is odd, so the float is copied out instead of being read in place, where it would
  // be misaligned.
  std::memcpy(&last, fix_image.data() + 163, 4);
  EXPECT_EQ(last, 99999.0f);
}

}  // namespace
}  // namespace lunavex
