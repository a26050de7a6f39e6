// The update cycle and its routines against the gauge module's blocks made in this process.
#include "fmc/core/shell/update_cycle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/shell/install_shell.h"
#include "fmc/core/shell/link_cycle.h"
#include "fmc/core/testing/gauge_session.h"
#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

using fmlink::BlockId;
using runtime::from_bool16;
using runtime::kTrue16;

// Drives the update cycle in one process against the gauge module's blocks, through a headless
// system. Two styles share this fixture. Tests of a single routine write link().incoming and
// sim_state directly, call the routine, then look at the staging values and the change queue.
// Tests of a whole tick write the gauge module's blocks and read the answers there, because a tick
// refreshes the incoming data from the blocks and sends what it queued back in its write step.
// Either way the blocks must be linked first, and a count of queued changes means something only
// from an emptied queue.
class Cycle : public testing::GaugeSessionTest {
 protected:
  void SetUp() override {
    GaugeSessionTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before an Fmc is built on a session that did not come up.
    if (HasFatalFailure()) return;
    fmc = std::make_unique<Fmc>(os, ".");
    install_cdu_shell(*fmc);
    link_panel_blocks(*fmc);
    ASSERT_TRUE(all_blocks_linked(*fmc));
    fmc->core.link.queue_count = 0;  // what the first link sends is not these tests' concern
  }
  void close_fmc() override { fmc.reset(); }

  // The three accessors refer straight into the blocks. A value written here reaches the program
  // when a tick reads it, and a value read here is what the last write step left. They dereference
  // blocks, so they must not be used while it is reset.
  fmlink::FM_Change& gauge_change() { return blocks->as<fmlink::FM_Change>(); }
  fmlink::FM_Panel& gauge_panel() { return blocks->as<fmlink::FM_Panel>(); }
  fmlink::FM_FS2K& gauge_fs2k() { return blocks->as<fmlink::FM_FS2K>(); }

  // One tick of the 500 ms cycle; `clock_runs` moves the simulator's seconds first.
  void tick(bool clock_runs = true) {
    // The seconds wrap, 59 to 0. second_checker compares for difference only, so the wrap counts
    // as movement like any other step.
    if (clock_runs) gauge_fs2k().second = (gauge_fs2k().second + 1) % 60;
    fmc_form::CurrPositionTimer_Timer(*fmc);
  }

  // Looks only at the first queue_count entries; setting queue_count to 0 is therefore enough for
  // a test to forget earlier changes, even though the old entries stay in the array.
  bool queued(std::string_view block, std::string_view field) const {
    const auto& link = fmc->core.link;
    for (int i = 0; i < link.queue_count; ++i)
      if (link.change_queue[i].block.view() == block && link.change_queue[i].field == field) return true;
    return false;
  }

  LinkState& link() { return fmc->core.link; }
  FlightDataRecord& fd() { return fmc->perf.flight_data; }
  EntryFlags& flags() { return fmc->perf.entry_flags; }

  platform::win::HeadlessSystem win;
  platform::HeadlessProcess fmc_process{session()};
  platform::Os os{.win = &win, .sys = &fmc_process};
  // Declared last so that it is destroyed first: the Fmc works through os, which points at win and
  // fmc_process, and these must outlive it.
  std::unique_ptr<Fmc> fmc;
};

TEST_F(Cycle, PhaseStatusesTakeTheGaugeModulesWordsUnlessAPageChangeIsPending) {
  struct Case {
    std::int16_t status;
    std::int32_t word;
    std::int16_t want;
  };
  // Only the words 0 and 1 decide anything: status 3 with word 0 falls to 1, status 0 with word 1
  // rises to 3, and words 7 and 2 leave the status as it was. Status 2 comes back unchanged
  // whatever the word.
  const Case cases[] = {{1, 0, 1}, {3, 0, 1}, {1, 1, 3}, {0, 1, 3}, {2, 1, 2}, {2, 0, 2}, {3, 7, 3}, {1, 2, 1}};
  for (const auto& c : cases) {
    fd().climb_status = fd().cruise_status = fd().descent_status = c.status;
    // The saved copies start at the same status because take_phase_word leaves them untouched for
    // status 2 or an unknown word; the check on them would otherwise see the previous case's
    // result.
    fmc->perf.clb_mod_copy.status = fmc->perf.crz_mod_copy.status = fmc->perf.des_mod_copy.status = c.status;
    auto& in = link().incoming.change;
    in.climb_status = in.cruise_status = in.descent_status = c.word;
    update_ClimbStatus(*fmc);
    update_CruiseStatus(*fmc);
    update_DescentStatus(*fmc);
    const std::int16_t got[] = {fd().climb_status, fd().cruise_status, fd().descent_status};
    const std::int16_t saved[] = {fmc->perf.clb_mod_copy.status, fmc->perf.crz_mod_copy.status,
                                  fmc->perf.des_mod_copy.status};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(got[i], c.want) << c.status << " " << c.word << " phase " << i;
      EXPECT_EQ(saved[i], c.want) << c.status << " " << c.word << " phase " << i;
    }
  }
  // The phase routines only take words in; none of them queues an answer.
  EXPECT_EQ(link().queue_count, 0);
}

TEST_F(Cycle, TheSimulatorClockStopsCountingAsMovingOnTheFifthUnchangedCheck) {
  auto& sim = link().sim_state;
  sim.second = 10;
  EXPECT_TRUE(second_checker(*fmc));
  // The first check saw a new second and set the count to 0. These six raise it to 1, 2, 3, 4, 5
  // and 6, and the clock counts as moving only below 5. One new second then sets it back to 0 at
  // once.
  const bool want[] = {true, true, true, true, false, false};
  for (bool w : want) EXPECT_EQ(second_checker(*fmc), w);
  sim.second = 11;
  EXPECT_TRUE(second_checker(*fmc));

  // A long pause: the count restarts at 10, still paused.
  fmc->core.cycle.sim_seconds_unchanged = 9999;
  EXPECT_FALSE(second_checker(*fmc));
  EXPECT_EQ(fmc->core.cycle.sim_seconds_unchanged, 10);
}

TEST_F(Cycle, WhilePausedTheMessageLightIsNotUpdatedButBlocksAreStillWritten) {
  auto& pad = fmc->core.pages.scratchpad;
  pad = "INVALID ENTRY ";
  tick();
  EXPECT_EQ(gauge_change().fmc_message, 1);

  // The first four of these ticks still advance; from the fifth on the clock counts as stopped.
  // The scratchpad may be cleared only after that, or an advancing tick would send the 0 this test
  // expects to be held back.
  for (int i = 0; i < 6; ++i) tick(false);
  pad.clear();
  // Overwrites the program's own word in the block, so that finding kChangedByFmc again proves a
  // new write during the pause.
  gauge_change().panel_change = fmlink::kChangeAcknowledged;
  tick(false);
  EXPECT_EQ(gauge_change().fmc_message, 1);
  EXPECT_EQ(gauge_change().panel_change, fmlink::kChangedByFmc);  // written on every linked tick

  tick();
  EXPECT_EQ(gauge_change().fmc_message, 0);
}

// Surrounding blanks do not matter, but letter case and the full text do: lower case or one extra
// letter makes it ordinary input, and the light stays off.
TEST_F(Cycle, TheMessageWordFollowsTheScratchpadExactly) {
  const std::pair<const char*, int> cases[] = {
      {"INVALID ENTRY ", 1}, {"  NOT IN DATABASE", 1}, {"invalid entry", 0}, {"", 0}, {"KLAX", 0}, {"INVALID ENTRYX", 0}};
  for (auto [text, want] : cases) {
    fmc->core.pages.scratchpad = text;
    // Neither 0 nor 1, so the check below can pass only if the routine wrote the word itself.
    link().staging.change.fmc_message = 7;
    update_FMC_Message(*fmc);
    EXPECT_EQ(link().staging.change.fmc_message, want) << text;
    EXPECT_TRUE(queued("CHNG", "fmc_message"));
  }
}

TEST_F(Cycle, GrossWeightIsSentWhenItMovesByMoreThanAHundredPounds) {
  auto& sim = link().sim_state;
  fd().zfw = 100.0f;
  sim.fuel_weight = 20.0f;
  // The routine returns before it touches gw: fuel alone, without the entered zero fuel weight,
  // gives no gross weight.
  update_Gross_Weight(*fmc);  // no ZFW entered: nothing
  EXPECT_EQ(link().queue_count, 0);

  flags().zfw_entered = kTrue16;
  struct Step {
    float fuel;
    bool sent;
    std::int32_t gw;
  };
  // Weights are in thousands of pounds and each is compared with the last one sent, not the last
  // one computed. After 120.0 is sent, 120.1 and 120.05 stay within 0.1 and are held back; 120.2
  // is 0.2 away and goes out as 120200; 119.9 is 0.3 below that and goes out as 119900.
  const Step steps[] = {{20.0f, true, 120000}, {20.1f, false, 120000}, {20.05f, false, 120000}, {20.2f, true, 120200},
                        {19.9f, true, 119900}};
  for (const auto& s : steps) {
    link().queue_count = 0;
    sim.fuel_weight = s.fuel;
    update_Gross_Weight(*fmc);
    EXPECT_EQ(queued("PERF", "gw"), s.sent) << s.fuel;
    EXPECT_EQ(queued("CHNG", "perf_change"), s.sent) << s.fuel;
    // Staging keeps the last value sent, so a step that sends nothing still shows the previous
    // weight.
    EXPECT_EQ(link().staging.perf.gw, s.gw) << s.fuel;
  }
  // The program's own gross weight follows the fuel on each call, also when nothing is sent.
  EXPECT_FLOAT_EQ(fd().gw, 119.9f);
}

// Follows slot 0 through the whole exchange: captured makes it active, exit seen arms the exit and
// is answered with hold_exit_armed, and exited deletes it. The deletion finds its slot by
// exit_pending, which the exit-seen step has set, and not by cur_hold, so the steps depend on this
// order.
TEST_F(Cycle, AHoldIsArmedForExitAndDeletedWhenTheGaugeModuleHasLeftIt) {
  auto& hold = fmc->lateral.hold_table[0];
  hold.hold_fix_ident = "ABBOT";
  hold.route_index = 3;
  fmc->lateral.hold_table[1].hold_fix_ident = "LAM";
  fmc->lateral.hold_table[0].executed = fmc->lateral.hold_table[1].executed = runtime::kTrue16;
  fmc->lateral.hold_count = 2;
  auto& in = link().incoming;
  in.fltplan.cur_hold = 0;
  in.change.hold_status = fmlink::hold_captured;
  update_Hold_Checks(*fmc);
  EXPECT_TRUE(from_bool16(hold.active));

  in.change.hold_status = fmlink::hold_exit_seen;
  update_Hold_Checks(*fmc);
  EXPECT_TRUE(from_bool16(hold.exit_armed));
  EXPECT_TRUE(from_bool16(hold.exit_pending));
  EXPECT_EQ(link().staging.change.hold_status, fmlink::hold_exit_armed);
  EXPECT_TRUE(queued("CHNG", "hold_status"));

  // A hold page is showing when its hold disappears, so the routine must move the display to the
  // first legs page, 200.
  fmc->core.pages.page_id = 1500;
  in.change.hold_status = fmlink::hold_exited;
  update_Hold_Checks(*fmc);
  EXPECT_EQ(fmc->lateral.hold_count, 1);
  // The second hold has moved down into slot 0. The reference named hold now refers to LAM as
  // well.
  EXPECT_EQ(fmc->lateral.hold_table[0].hold_fix_ident.trimmed(), "LAM");
  EXPECT_EQ(fmc->core.pages.page_id, 200);
  EXPECT_EQ(link().staging.change.hold_status, fmlink::hold_none);
}

// A captured report for slot 7 returns before any record is indexed, so nothing is thrown and no
// error box appears. The pick of the hold at point 1 comes later in the routine and shows whether
// it ran on.
TEST_F(Cycle, AHoldIndexTheRecordsDoNotHaveEndsTheHoldCheckQuietly) {
  fmc->lateral.hold_count = 2;
  fmc->lateral.hold_table[0].route_index = 1;
  fmc->lateral.hold_table[0].executed = runtime::kTrue16;
  fmc->lateral.hold_table[1].route_index = 1;  // never executed: never picked
  fmc->route.flight_plan.current_point = 1;
  link().incoming.fltplan.cur_hold = 7;
  link().incoming.change.hold_status = fmlink::hold_captured;
  update_Hold_Checks(*fmc);
  EXPECT_FALSE(fmc->core.cycle.hold_picked_at_start);  // the rest of the routine did not run
  EXPECT_TRUE(win.message_boxes().empty());

  // Without a captured or exit-seen report the index 7 is not used for access, and the routine
  // reaches the pick. Both slots lie at point 1 and the last executed match would win, so a result
  // of 0 shows that the unexecuted slot 1 was skipped.
  link().incoming.change.hold_status = fmlink::hold_none;
  update_Hold_Checks(*fmc);
  EXPECT_TRUE(fmc->core.cycle.hold_picked_at_start);
  EXPECT_EQ(link().staging.fltplan.cur_hold, 0);
}

TEST_F(Cycle, TheHoldAtTheActivePointIsAnnouncedUntilTheGaugeModuleShowsIt) {
  auto& plan = fmc->route.flight_plan;
  plan.ident[4] = "LAM";
  plan.ident[5] = "BIG";
  // Slot 0 holds another fix, so the right answer for LAM is slot 1 and cannot be mistaken for the
  // zero that staging is reset to.
  fmc->lateral.hold_table[0].hold_fix_ident = "OCK";
  fmc->lateral.hold_table[1].hold_fix_ident = "LAM";
  fmc->lateral.hold_table[0].executed = fmc->lateral.hold_table[1].executed = runtime::kTrue16;
  fmc->lateral.hold_count = 2;
  struct Case {
    std::int16_t active;
    std::int32_t hold_status, incoming_cur_hold;
    bool sent;
    std::int32_t cur_hold;
  };
  const Case cases[] = {
      {4, 0, 99, true, 1},   // the hold at LAM is announced
      {4, 0, 1, false, 0},   // the gauge module shows it already
      {5, 0, 1, true, 99},   // no hold at BIG: none
      {5, 0, 99, false, 0},  // and none is shown
      {4, 1, 99, false, 0},  // a hold is in progress: nothing
  };
  for (const auto& c : cases) {
    link().queue_count = 0;
    // Reset for each case, so a case that sends nothing must still read 0 here.
    link().staging.fltplan.cur_hold = 0;
    plan.current_point = c.active;
    link().incoming.change.hold_status = c.hold_status;
    link().incoming.fltplan.cur_hold = c.incoming_cur_hold;
    update_find_if_hold(*fmc);
    EXPECT_EQ(queued("FLTP", "cur_hold"), c.sent) << c.active << " " << c.incoming_cur_hold;
    EXPECT_EQ(queued("CHNG", "fltplan_change"), c.sent);
    EXPECT_EQ(link().staging.fltplan.cur_hold, c.cur_hold);
  }
}

TEST_F(Cycle, ALegSequencedByTheGaugeModuleRecordsThePassedPoint) {
  auto& plan = fmc->route.flight_plan;
  plan.dest_index = 8;  // DET and LAM are points 4 and 5 of the route
  plan.ident[4] = "DET";
  plan.ident[5] = "LAM";
  fd().crz_altitude = 35000;
  flags().crz_altitude_entered = kTrue16;
  auto& sim = gauge_fs2k();
  sim.altitude = 12000.4f;
  sim.hour = 14;
  sim.minute = 7;
  sim.fuel_weight = 21.5f;
  gauge_change().current_point = 4;
  // This tick only brings the plan and the remembered gauge point to 4. A passage needs the gauge
  // module to have shown the old point on the tick before and the next one now, so DET is recorded
  // on the second tick.
  tick();
  gauge_change().current_point = 5;
  tick();
  const auto& passed = fmc->lateral.progress_record;
  EXPECT_EQ(passed.from_ident.trimmed(), "DET");
  EXPECT_EQ(passed.from_altitude, 12000);
  // Hours times 100 plus minutes: 14 * 100 + 7.
  EXPECT_FLOAT_EQ(passed.from_time, 1407.0f);
  EXPECT_FLOAT_EQ(passed.from_fuel, 21.5f);
  EXPECT_EQ(fd().descent_status, 1);  // still climbing
  EXPECT_EQ(gauge_change().fltplan_change, fmlink::kChangedByFmc);
  EXPECT_EQ(gauge_change().perf_change, fmlink::kChangedByFmc);

  // At cruise the next sequencing makes the descent active.
  sim.altitude = 34800.0f;
  gauge_change().current_point = 6;
  tick();
  EXPECT_EQ(fd().descent_status, 3);
  EXPECT_EQ(fmc->perf.des_mod_copy.status, 3);
  EXPECT_EQ(fmc->lateral.progress_record.from_altitude, 34800);
}

// The gauge module's active point is taken only while it names a point of the plan to fly to:
// the route-cleared mark 7777 that nobody has answered yet, or any value past the destination,
// leaves the plan's own active point.
TEST_F(Cycle, TheActivePointIsTakenOnlyWhenItNamesAPointOfThePlan) {
  auto& plan = fmc->route.flight_plan;
  plan.dest_index = 5;
  // The cases run in sequence on one plan, so a refused value must leave the point the case before
  // it set: 6 after 5 keeps 5. The last two show that a jump back or ahead is accepted, not just a
  // step of one.
  const std::pair<std::int32_t, std::int16_t> cases[] = {
      {3, 3}, {fmlink::kRouteCleared, 3}, {5, 5}, {6, 5}, {0, 5}, {-1, 5}, {1, 1}, {4, 4}};
  for (const auto& [block_value, want] : cases) {
    gauge_change().current_point = block_value;
    tick();
    EXPECT_EQ(plan.current_point, want) << block_value;
  }
}

// All five conditions are needed before anything is sent, and then only a mode the panel reports
// as not available is offered; one already engaged must not be knocked back.
TEST_F(Cycle, LnavAndVnavAreOfferedOnceEverythingIsIn) {
  auto set_all = [&] {
    fd().pos_init_complete = kTrue16;
    fd().perf_init_complete = kTrue16;
    flags().crz_altitude_entered = kTrue16;
    flags().oat_entered = kTrue16;
    flags().route_executed = kTrue16;
  };
  link().incoming.panel.lnav = fmlink::kModeNotAvailable;
  link().incoming.panel.vnav = fmlink::kModeEngaged;
  for (int missing = 0; missing < 5; ++missing) {
    // Restores the condition taken away in the previous round, so that exactly one is missing each
    // time.
    set_all();
    Bool16* each[] = {&fd().pos_init_complete, &fd().perf_init_complete, &flags().crz_altitude_entered,
                      &flags().oat_entered, &flags().route_executed};
    *each[missing] = runtime::kFalse16;
    update_Enable_LNAV_and_VNAV(*fmc);
    EXPECT_EQ(link().queue_count, 0) << missing;
  }
  set_all();
  // A marker value: it survives only if the routine leaves the vnav word alone.
  link().staging.panel.vnav = 55;
  update_Enable_LNAV_and_VNAV(*fmc);
  EXPECT_EQ(link().staging.panel.lnav, fmlink::kModeAvailable);
  EXPECT_TRUE(queued("PANL", "lnav"));
  EXPECT_FALSE(queued("PANL", "vnav"));  // engaged stays engaged
  EXPECT_EQ(link().staging.panel.vnav, 55);
  EXPECT_EQ(link().staging.change.panel_change, fmlink::kChangedByFmc);
  EXPECT_TRUE(queued("CHNG", "panel_change"));
}

// The word 2 leaves the request standing. Only kDescentCaptured together with an armed request
// clears the flag and sends 0, which reaches the block in the same tick because the write step
// comes later.
TEST_F(Cycle, TheDescentNowRequestEndsWhenTheGaugeModuleReportsTheCapture) {
  fmc->perf.descent_capture_armed = true;
  gauge_change().descent_capture = 2;
  tick();
  EXPECT_TRUE(fmc->perf.descent_capture_armed);
  gauge_change().descent_capture = fmlink::kDescentCaptured;
  tick();
  EXPECT_FALSE(fmc->perf.descent_capture_armed);
  EXPECT_EQ(gauge_change().descent_capture, 0);
}

// Narrowing 40000 to 16 bits throws on each tick, since the block keeps the value. The rest of
// update_Current_Info is skipped, so light switch 1 does not turn mode 0 into 3, while the tick's
// later steps still run. The error box appears for the first fault only.
TEST_F(Cycle, AnOverflowIsReportedOncePerRoutineAndTheCycleGoesOn) {
  gauge_change().current_point = 40000;  // beyond a 16-bit active point
  gauge_panel().lts = 1;                 // the lighting runs after the fault's point: it must not
  for (int i = 0; i < 3; ++i) {
    gauge_change().panel_change = fmlink::kChangeAcknowledged;
    tick();
    EXPECT_EQ(gauge_change().panel_change, fmlink::kChangedByFmc) << i;  // the blocks are still written
  }
  ASSERT_EQ(win.message_boxes().size(), 1u);
  EXPECT_EQ(win.message_boxes()[0].text, "Runtime Error 6 in Sub update_Current_Info");
  EXPECT_EQ(fmc->core.config.lighting_mode, 0);

  // Another routine's fault gets its own message, once.
  fmc->perf.entry_flags.zfw_entered = kTrue16;
  // In pounds this is about 3e12, past a 32-bit integer. The conversion throws before
  // last_exported_gw is stored, so the fault returns on each tick.
  fd().zfw = 3.0e9f;
  // Ends the first fault, which would otherwise stop update_Current_Info before it reaches the
  // weight. update_Gross_Weight traps its own fault inside that routine, so the box carries the
  // inner name.
  gauge_change().current_point = 2;
  tick();
  tick();
  ASSERT_EQ(win.message_boxes().size(), 2u);
  EXPECT_EQ(win.message_boxes()[1].text, "Runtime Error 6 in Sub update_Gross_Weight");
}

TEST_F(Cycle, AnEtaOverflowIsReportedOnceAndStopsNeitherTheTickNorTheResynchronisation) {
  auto& plan = fmc->route.flight_plan;
  plan.dest_index = 2;
  plan.latitude[1] = 1;
  plan.latitude[2] = 2;
  gauge_change().current_point = 1;
  gauge_fs2k().lat = 0.0001f;
  gauge_fs2k().ground_speed = 300;
  // A fault inside the refresh: an overflow forced where the routine starts.
  fmc->core.cycle.fault_probe = [](std::string_view name) {
    if (name == "update_eta") throw runtime::Overflow("forced");
  };
  fmc->core.pages.scratchpad = "INVALID ENTRY";
  for (int i = 0; i < 3; ++i) {
    // Cleared in the block before each tick; a 1 afterwards shows that update_FMC_Message, which
    // follows update_eta, ran and was written.
    gauge_change().fmc_message = 0;
    tick();
    EXPECT_EQ(gauge_change().fmc_message, 1) << i;  // the message light after the ETAs ran
  }
  ASSERT_EQ(win.message_boxes().size(), 1u);
  EXPECT_EQ(win.message_boxes()[0].text, "Runtime Error 6 in Sub update_eta");

  // Emptied so that the checks below see only what the resynchronisation queues.
  link().queue_count = 0;
  resync_panel_blocks(*fmc);
  EXPECT_EQ(win.message_boxes().size(), 1u);
  EXPECT_FALSE(queued("CHNG", "eta"));
  EXPECT_TRUE(queued("FLTP", "ALL"));  // the resynchronisation's last step

  // With the probe gone the same routine works again on the next tick: a reported fault silences
  // later boxes, it does not switch the routine off.
  fmc->core.cycle.fault_probe = nullptr;
  tick();
  EXPECT_NEAR(gauge_change().eta[1], plan.eta[1], 1e-3);
  EXPECT_GT(plan.eta[1], 0);
}

TEST_F(Cycle, AParkedAircraftWithNoRouteGetsNoEtaAndNoErrorBox) {
  // What the gauge module feeds at the gate: no route (point 1 at 0, 0), the aircraft at 51.5 N
  // with no airspeed, and a ground speed of the calm wind's 0.01 kt.
  auto& plan = fmc->route.flight_plan;
  plan.dest_index = 1;
  gauge_change().current_point = 1;
  // A leftover time in the block. It must be overwritten with 0, so an untouched block would fail
  // the check.
  gauge_change().eta[1] = 1234;
  gauge_fs2k().lat = 51.5f;
  gauge_fs2k().lon = -0.45f;
  // From 51.5 N to the point at 0, 0 is about 3090 nm, which at 0.01 kt would take some 309000
  // hours: a figure that must become neither an ETA nor an overflow.
  gauge_fs2k().ground_speed = 0.01f;
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_TRUE(win.message_boxes().empty());
  EXPECT_EQ(plan.eta[1], 0);
  EXPECT_EQ(gauge_change().eta[1], 0) << "no ETA reaches the gauge module";
}

TEST_F(Cycle, AFaultInABlockRoutineIsReportedUnderItsNameAndTheRestOfTheTickRuns) {
  // The routine forced to overflow, and whether the field queued before the tick still goes
  // out in that tick (a fault inside the write keeps it for the next one).
  const std::pair<const char*, bool> cases[] = {
      {"update_Check_FileMaps", true}, {"update_Export_FlightPlan", true}, {"update_Write_FileMaps", false}};
  // Raised for each case to 41, 42 and 43, so a value from an earlier case cannot pass for the new
  // one.
  std::int32_t message = 40;
  // The tick's last step redraws the CDU after the write step has cleared point_set_by_fmc.
  static bool redrawn_at_the_end;
  fmc->core.shell.update_screen = [](Fmc& f, bool) {
    if (!f.core.cycle.point_set_by_fmc) redrawn_at_the_end = true;
  };
  for (const auto& [routine, sent_at_once] : cases) {
    win.clear_message_boxes();
    fmc->core.cycle.reported_faults.clear();
    // The probe holds this string by reference. Clearing it further down ends the forced fault, as
    // no routine has an empty name.
    std::string faulty = routine;
    fmc->core.cycle.fault_probe = [&faulty](std::string_view name) {
      if (name == faulty) throw runtime::Overflow("forced");
    };
    ++message;
    link().staging.change.spd_alt_rest = message;
    queue_change(*fmc, "CHNG", "spd_alt_rest");
    // Set so that its clearing can be seen: the tick does that after the write step, even when the
    // write itself faulted.
    fmc->core.cycle.point_set_by_fmc = true;
    redrawn_at_the_end = false;

    tick();
    ASSERT_EQ(win.message_boxes().size(), 1u) << routine;
    EXPECT_EQ(win.message_boxes()[0].text, std::string("Runtime Error 6 in Sub ") + routine);
    EXPECT_FALSE(fmc->core.cycle.point_set_by_fmc) << routine;
    EXPECT_TRUE(redrawn_at_the_end) << routine;  // the tick's end ran
    EXPECT_EQ(gauge_change().spd_alt_rest == message, sent_at_once) << routine;
    // The queue is emptied by the write step, so a fault there leaves the field queued, and the
    // clean tick that follows sends it.
    EXPECT_EQ(queued("CHNG", "spd_alt_rest"), !sent_at_once) << routine;

    faulty.clear();
    tick();
    EXPECT_EQ(gauge_change().spd_alt_rest, message) << routine;
    EXPECT_EQ(link().queue_count, 0) << routine;
    EXPECT_EQ(win.message_boxes().size(), 1u) << routine;
  }
}

TEST_F(Cycle, ThePanelLightSwitchSetsTheLightingModeUnlessChosenByHand) {
  auto& sim = link().sim_state;
  sim.lat = 51.5f;
  sim.day = 172;
  sim.hour = 12;  // midday: the sun changes nothing
  auto& config = fmc->core.config;
  // Keeps the daylight rule out of the way. With this flag false, midday would turn each mode
  // other than 0 straight back to 0 and hide what the switch did.
  config.day_applied = true;
  struct Case {
    std::int16_t mode;
    std::int32_t lts;
    std::int16_t want;
  };
  // Switch 1 gives 3 from mode 0 but 1 from modes 2 and 3; switch 0 gives 3 from any mode but 0;
  // switches 2 and 3 both give 2. An unknown position such as 9 changes nothing.
  const Case cases[] = {{0, 0, 0}, {0, 1, 3}, {0, 2, 2}, {0, 3, 2}, {1, 0, 3}, {1, 1, 1}, {1, 2, 2},
                        {2, 0, 3}, {2, 1, 1}, {2, 3, 2}, {3, 0, 3}, {3, 1, 1}, {3, 2, 2}, {0, 9, 0}};
  for (const auto& c : cases) {
    config.lighting_mode = c.mode;
    link().incoming.panel.lts = c.lts;
    update_check_lighting(*fmc);
    EXPECT_EQ(config.lighting_mode, c.want) << c.mode << " lts " << c.lts;
  }

  // The override shuts out the panel switch only. The sun rules still run, which is why mode 3
  // turns to 0 at 80 degrees north below with the override still on.
  config.lighting_override = true;
  config.lighting_mode = 0;
  link().incoming.panel.lts = 1;
  update_check_lighting(*fmc);
  EXPECT_EQ(config.lighting_mode, 0);

  // Where the sun never sets, any mode turns DAY.
  config.lighting_mode = 3;
  config.day_applied = false;
  sim.lat = 80.0f;
  update_check_lighting(*fmc);
  EXPECT_EQ(config.lighting_mode, 0);
}

// The first two advancing ticks raise resend_wait to 1 and 2, and the third sends. A tick on which
// the clock counts as stopped would not be counted.
TEST_F(Cycle, AfterARouteClearThePopupStateGoesBackOnTheThirdAdvancingTick) {
  auto& cycle = fmc->core.cycle;
  cycle.popup_resend_pending = true;
  cycle.resend_fmc_visible = fmlink::popup_shown;
  cycle.resend_lts = 2;
  // Both words start at 0 in the block, so the values seen after the third tick can only come from
  // the resend.
  gauge_panel().fmc_visible = 0;
  gauge_panel().lts = 0;
  tick();
  tick(false);  // the simulator's seconds stand for one tick: still advancing
  EXPECT_EQ(gauge_panel().fmc_visible, 0);
  EXPECT_EQ(fmc->core.config.lighting_mode, 0);  // no lighting work while the resend waits
  tick();
  EXPECT_EQ(gauge_panel().fmc_visible, fmlink::popup_shown);
  EXPECT_EQ(gauge_panel().lts, 2);
  EXPECT_FALSE(cycle.popup_resend_pending);
}

TEST_F(Cycle, WithoutTheBlocksATickOnlyTriesToLinkAndWritesNothing) {
  // The program goes before the blocks it is linked to are removed.
  fmc.reset();
  fmlink::remove_blocks(session());
  blocks.reset();
  fmc = std::make_unique<Fmc>(os, ".");
  install_cdu_shell(*fmc);
  fmc->core.pages.scratchpad = "INVALID ENTRY";
  // The clock must not be moved here: tick(true) would write through blocks, which is null.
  tick(false);
  EXPECT_FALSE(all_blocks_linked(*fmc));
  // The counter moves only on linked ticks. Waiting at -1, it becomes 0 on the first linked tick,
  // and 0 is the value at which the blocks are read in full.
  EXPECT_EQ(fmc->core.cycle.update_tick_counter, -1);
  EXPECT_EQ(fmc->core.link.queue_count, 0);

  blocks = std::make_unique<fmlink::GaugeBlocks>();
  ASSERT_TRUE(fmlink::create_blocks(session(), *blocks));
  // One tick does it all: the link attempt comes before the test for linked blocks, so the same
  // tick goes on to read, compute and write the message light.
  tick();
  EXPECT_TRUE(all_blocks_linked(*fmc));
  EXPECT_EQ(fmc->core.cycle.update_tick_counter, 0);
  EXPECT_EQ(gauge_change().fmc_message, 1);
}

TEST_F(Cycle, TheTopOfDescentNoticeIsAnsweredAndTheScratchpadComesBackAfterTheWarning) {
  auto& perf = blocks->as<fmlink::FM_Performance>();
  perf.mcp_altitude = 35000.0f;
  perf.crz_altitude = 35000.0f;
  gauge_change().perf_change = fmlink::kChangedByGauge;  // the FMC re-reads the block
  gauge_panel().descent_warning = fmlink::kTodNoticeRaised;
  auto& pad = fmc->core.pages.scratchpad;
  pad = "KLAX";
  tick();
  EXPECT_EQ(gauge_panel().descent_warning, fmlink::kTodNoticeAnswered);
  EXPECT_EQ(pad, "RESET MCP ALTITUDE");
  // The notice puts its text on the scratchpad before update_FMC_Message looks at it, so the light
  // comes on in the same tick.
  EXPECT_EQ(gauge_change().fmc_message, 1);

  // Once the selected altitude is below the cruise altitude the warning has served its purpose,
  // and the saved entry KLAX replaces the message.
  perf.mcp_altitude = 24000.0f;
  gauge_change().perf_change = fmlink::kChangedByGauge;
  tick();
  tick();
  EXPECT_EQ(pad, "KLAX");
}

}  // namespace
}  // namespace lunavex
