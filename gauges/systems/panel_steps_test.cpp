// The flap, pushback and clock steps of the systems tick, the panel lights of every frame and
// the cold-and-dark set-up, on the test panel with the simulator stand-in's aircraft.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/systems/flaps_pushback_clock.h"
#include "gauges/testing/panel.h"
#include "platform/fsuipc/offsets.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using testing::Panel;
using testing::PanelSetup;
namespace offsets = platform::fsuipc::offsets;

// Fly-by-wire stays off, so the event log holds what the steps under test sent.
constexpr const char* kNoFbw = "[A319 Options]\nFBW=0\n";

constexpr std::int32_t kVarOnGround = 0x3C, kVarIas = 0x3D;
constexpr std::int32_t kVarFlapHandle = 0x148, kVarFlapPosition = 0x149;
constexpr std::int32_t kVarGroundSpeed = 0x340, kVarPushbackFlag = 0x362, kVarClockSecond = 0x05;

int count(Panel& panel, std::int32_t id) {
  return static_cast<int>(std::count_if(panel.key_events().begin(), panel.key_events().end(),
                                        [id](const auto& e) { return e.id == id; }));
}

TEST(FlapStep, OnTheGroundDetentOneDrivesTheFlapsToItsPositionEveryTick) {
  Panel panel({.options = kNoFbw, .pinned = {{kVarOnGround, 1}, {kVarFlapPosition, 6144}}});
  panel.set_variable(kVarFlapHandle, 3276);
  panel.advance(110ms);  // the aircraft data sees the ground
  panel.clear_key_events();
  panel.advance(1000ms);  // four ticks
  EXPECT_EQ(count(panel, 0x1003B), 4);
  EXPECT_EQ(count(panel, 0x100DE), 0);

  panel.pin(kVarFlapPosition, 1228);
  panel.clear_key_events();
  panel.advance(1000ms);
  EXPECT_EQ(count(panel, 0x1003B), 0);
  EXPECT_EQ(count(panel, 0x100DE), 0);

  panel.pin(kVarFlapPosition, 0);
  panel.clear_key_events();
  panel.advance(1000ms);
  EXPECT_EQ(count(panel, 0x100DE), 4);
}

// Above 215 kt at detent 2 the handle goes back to detent 1 once, and the flaps are then left
// to retract by themselves until they reach its position; afterwards detent 1 corrects again.
TEST(FlapStep, InTheAirDetentTwoRetractsAbove215KnotsAndWaitsForTheFlaps) {
  Panel panel({.options = kNoFbw, .pinned = {{kVarOnGround, 0}, {kVarIas, 215.0}, {kVarFlapPosition, 6144}}});
  panel.set_variable(kVarFlapHandle, 6553);
  panel.advance(110ms);
  panel.clear_key_events();
  panel.advance(1000ms);
  for (std::int32_t id : {0x100DE, 0x100DF, 0x1003B}) EXPECT_EQ(count(panel, id), 0) << std::hex << id;
  EXPECT_FALSE(panel.module().systems.flaps_auto_retracted);

  panel.pin(kVarIas, 215.5);
  panel.advance(1000ms);
  EXPECT_EQ(count(panel, 0x100DF), 1);
  EXPECT_TRUE(panel.module().systems.flaps_auto_retracted);
  EXPECT_EQ(panel.variable(kVarFlapHandle), 3276);  // the simulator's handle went to detent 1
  EXPECT_EQ(count(panel, 0x1003B), 0);

  panel.pin(kVarFlapPosition, 1228);
  panel.advance(500ms);
  EXPECT_FALSE(panel.module().systems.flaps_auto_retracted);
  panel.pin(kVarFlapPosition, 6144);
  panel.clear_key_events();
  panel.advance(1000ms);
  EXPECT_EQ(count(panel, 0x1003B), 4);

  // Below the flaps of detent 2 the handle at detent 2 extends them.
  panel.set_variable(kVarFlapHandle, 6553);
  panel.pin(kVarFlapPosition, 6143.5);
  panel.clear_key_events();
  panel.advance(1000ms);
  EXPECT_EQ(count(panel, 0x100DE), 4);
  EXPECT_EQ(count(panel, 0x100DF), 0);
}

TEST(FlapStep, TheLeverFollowsTheFlapsAtRestAndKeepsItsPlaceWhileTheyMove) {
  Panel panel({.options = kNoFbw});
  const struct {
    double position;
    std::int32_t lever;
  } cases[] = {{16384, 4}, {0, 0}, {1228, 1}, {10240, 2}, {6144, 1}, {12288, 3}, {3000, 3}, {16384, 4}, {16383.5, 4}};
  for (const auto& c : cases) {
    panel.pin(kVarFlapPosition, c.position);
    flaps_step(panel.module());
    EXPECT_EQ(panel.module().systems.flap_lever_pos, c.lever) << c.position;
  }
  // The lever is module state: a reconnect starts it afresh.
  panel.reconnect();
  EXPECT_EQ(panel.module().systems.flap_lever_pos, 0);
}

// A pushback commanded on the host sets the simulator's flag while it moves slowly and clears
// it above 2.0 or at the stop command.
TEST(PushbackStep, TheFlagFollowsARunningPushback) {
  Panel panel({.options = kNoFbw});
  Module& m = panel.module();
  panel.advance(500ms);
  EXPECT_EQ(panel.variable(kVarPushbackFlag), 0);
  EXPECT_EQ(count(panel, 0x10356), 0);  // no pushback: status 3

  m.state.push_curcmd = 0;
  ASSERT_TRUE(panel.write_fsuipc(offsets::kPushbackCommand, std::int32_t{0}));
  panel.advance(1000ms);
  EXPECT_EQ(count(panel, 0x10356), 1);
  EXPECT_EQ(panel.variable(kVarPushbackFlag), 1);
  EXPECT_GT(panel.variable(kVarGroundSpeed), 0.5);  // moving, tail first

  const struct {
    double ground_speed;
    double flag_after;
  } speeds[] = {{2.0, 1}, {2.01, 0}, {1.0, 1}};
  for (const auto& s : speeds) {
    panel.pin(kVarGroundSpeed, s.ground_speed);
    panel.advance(500ms);
    EXPECT_EQ(panel.variable(kVarPushbackFlag), s.flag_after) << s.ground_speed;
  }
  panel.release(kVarGroundSpeed);
  EXPECT_EQ(count(panel, 0x10356), 3);

  // The pushback ended on the host (status 3), a new one, then the stop command.
  ASSERT_TRUE(panel.write_fsuipc(offsets::kPushbackCommand, std::int32_t{3}));
  panel.advance(500ms);
  EXPECT_EQ(panel.variable(kVarPushbackFlag), 0);
  ASSERT_TRUE(panel.write_fsuipc(offsets::kPushbackCommand, std::int32_t{1}));
  panel.advance(500ms);
  EXPECT_EQ(panel.variable(kVarPushbackFlag), 1);
  m.state.push_curcmd = 3;
  panel.advance(500ms);
  EXPECT_EQ(panel.variable(kVarPushbackFlag), 0);
  EXPECT_EQ(count(panel, 0x10356), 6);
}

TEST(ClockStep, CountsOncePerChangeOfTheSecondWhileRunning) {
  Panel panel({.options = kNoFbw});
  StateStore& s = panel.module().state;
  s.clck_timer = 1;
  s.clck_seconds = 0;
  s.clck_oldsecond = 10;
  const struct {
    double second;
    std::int32_t seconds, oldsecond;
  } steps[] = {{10, 0, 10}, {11, 1, 11}, {11.9, 1, 11}, {40, 2, 40}, {3, 3, 3}};
  for (const auto& step : steps) {
    panel.pin(kVarClockSecond, step.second);
    clck_step(panel.module());
    EXPECT_EQ(s.clck_seconds, step.seconds) << step.second;
    EXPECT_EQ(s.clck_oldsecond, step.oldsecond) << step.second;
  }
  // Stopped with the timer at 0: the second is followed, not counted.
  s.clck_timer = 0;
  panel.pin(kVarClockSecond, 4);
  clck_step(panel.module());
  EXPECT_EQ(s.clck_seconds, 3);
  EXPECT_EQ(s.clck_oldsecond, 4);
  // A count restored at the word's top stays there instead of wrapping.
  s.clck_timer = 1;
  s.clck_seconds = std::numeric_limits<std::int32_t>::max();
  panel.pin(kVarClockSecond, 5);
  clck_step(panel.module());
  EXPECT_EQ(s.clck_seconds, std::numeric_limits<std::int32_t>::max());
}

TEST(ClockStep, RunsWithTheSimulatorsClockAndStandsStillWhenStopped) {
  Panel panel({.options = kNoFbw});
  StateStore& s = panel.module().state;
  s.clck_timer = 1;
  s.clck_seconds = 0;
  s.clck_oldsecond = static_cast<std::int32_t>(panel.variable(kVarClockSecond));
  panel.advance(10s);
  // Ten changes of the second; the last may fall after the last tick.
  EXPECT_GE(s.clck_seconds, 9);
  EXPECT_LE(s.clck_seconds, 10);

  s.clck_oldsecond = -1;
  const std::int32_t held = s.clck_seconds;
  panel.advance(5s);
  EXPECT_EQ(s.clck_seconds, held);
  EXPECT_EQ(s.clck_oldsecond, -1);
}

// The dome switch lights the panels only with DC ESS; power sends the toggle once, and losing
// it puts both the panel lights and the light test out.
TEST(PanelLights, FollowTheDomeSwitchAndTheLightTestOnlyWithDcEss) {
  Panel panel({.options = kNoFbw, .pinned = {{0x16C, 0}}});  // battery master off: both switches off
  StateStore& s = panel.module().state;
  ASSERT_FALSE(s.DCEssBus);
  panel.clear_key_events();
  const struct {
    bool battery;
    std::int32_t dome, annunciator;
    bool lit, light_test;
    int toggles;  // sent so far
  } steps[] = {
      {false, 1, 2, false, false, 0},  // no DC ESS: dark whatever the switches say
      {true, 1, 2, true, true, 1},     // powered: the toggle goes out once
      {true, 0, 1, false, false, 2},
      {true, 2, 2, true, true, 3},
      {false, 2, 2, false, false, 4},  // DC ESS lost
  };
  for (const auto& step : steps) {
    s.elec_bat_switch_1_pos = step.battery;
    s.lovh_dome_pos = step.dome;
    s.lovh_ann_pos = step.annunciator;
    panel.advance(1000ms);
    ASSERT_EQ(s.DCEssBus, step.battery);
    EXPECT_EQ(s.Panellights, step.lit) << step.toggles;
    EXPECT_EQ(s.LightTest, step.light_test) << step.toggles;
    EXPECT_EQ(count(panel, 0x100D6), step.toggles);
  }
}

// The set-up after the initial panel state, with only engine 2 running, the flight director,
// both masters and two lights on.
TEST(ColdDark, ShutsTheAircraftDownInOrder) {
  Panel panel({.options = "[A319 Options]\nColdDark=1\nFBW=0\n",
               .pinned = {{0x270, 0}, {0x283, 60}, {0x318, 1}, {0x16C, 1}, {0x2E4, 1}, {0x170, 1}, {0x26B, 1}}});
  std::vector<std::pair<std::int32_t, std::int32_t>> events;
  for (const auto& e : panel.key_events()) events.emplace_back(e.id, e.value);
  const auto from = std::find(events.begin(), events.end(), std::pair<std::int32_t, std::int32_t>{0x100FF, 0});
  ASSERT_NE(from, events.end());
  const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {
      {0x100FF, 0}, {0x102F0, 0}, {0x1024C, 100}, {0x102C1, 0}, {0x102F5, 0}, {0x1020C, 0}, {0x102BF, 0}, {0x1034B, 0}};
  ASSERT_GE(events.end() - from, static_cast<std::ptrdiff_t>(expected.size()));
  EXPECT_EQ(std::vector(from, from + static_cast<std::ptrdiff_t>(expected.size())), expected);
  EXPECT_EQ(count(panel, 0x101C3), 0);
  EXPECT_EQ(count(panel, 0x101C8), 0);
  EXPECT_FALSE(panel.module().state.elec_bat_switch_1_pos);
  EXPECT_FALSE(panel.module().state.elec_bat_switch_2_pos);
  EXPECT_EQ(panel.state("elec_bat_switch_2_pos"), "0");
}

TEST(ColdDark, CutsBothEnginesWhenEngineOneRuns) {
  Panel panel({.options = "[A319 Options]\nColdDark=1\nFBW=0\n", .pinned = {{0x270, 20}, {0x16C, 0}}});
  std::vector<std::int32_t> ids;
  for (const auto& e : panel.key_events()) ids.push_back(e.id);
  const auto cut = std::find(ids.begin(), ids.end(), 0x101C3);
  ASSERT_NE(cut, ids.end());
  ASSERT_NE(cut + 1, ids.end());
  EXPECT_EQ(*(cut + 1), 0x101C8);
  ASSERT_NE(cut + 2, ids.end());
  EXPECT_EQ(*(cut + 2), 0x100FF);
  // With everything off nothing else is toggled: autopilot off, altitude, the after-battery event.
  EXPECT_EQ(std::vector(cut + 2, ids.end()), (std::vector<std::int32_t>{0x100FF, 0x1024C, 0x1020C}));
}

}  // namespace
}  // namespace pellwick
