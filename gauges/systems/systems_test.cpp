/*
 * Drives the whole systems tick, or one step of it, against a table of simulator variables and a
 * log of key events, then checks the panel state, the module's own values and the events sent.
 * Tests on the fixture's module let state build up over many ticks. The table tests build a new
 * module for each row but share one simulator object, so a row reloads the variables and clears
 * the events it depends on. Where a single step is called directly, the test first writes the
 * flags that other steps would have left for it.
 */
#include "gauges/systems/systems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/systems/air_fuel.h"
#include "gauges/systems/electrical.h"
#include "platform/os.h"
#include "platform/sys/process.h"

namespace pellwick {
namespace {

using Event = std::pair<std::int32_t, std::int32_t>;

// Comparisons with it are false, so a range check has to ask whether a value is inside the range;
// asking whether it is below or above would let this one through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The simulator's side: the variables it supplies, the key events it received, and the few
// effects of those events on its variables that the systems rely on. A pinned variable keeps
// its value whatever an event does.
class FakeSimulator final : public PanelCalls {
 public:
  // The event is logged before it acts, so the log also holds events whose effect a pin holds
  // back. Three events change a variable; the rest are just recorded.
  void send_key_event(std::int32_t event_id, std::int32_t value) override {
    events.emplace_back(event_id, value);
    // Reads through variable, so an id that is not in the table counts as off and its first toggle
    // sets it to 1.
    auto toggle = [this](std::int32_t id) { put(id, variable(id) != 0.0 ? 0.0 : 1.0); };
    if (event_id == 0x102C1) toggle(0x16C);
    if (event_id == 0x102F5) toggle(0x2E4);
    // This event sets and does not toggle, so sending it again leaves the switch on.
    if (event_id == 0x10218) put(0x0D, 1.0);
  }
  // An id that no test set reads 0.0, which is also a valid minute, engine speed and tank
  // quantity; tests therefore list just the variables that matter to them.
  double variable(std::int32_t id) override {
    const auto it = variables.find(id);
    return it == variables.end() ? 0.0 : it->second;
  }
  bool precompile(const void**, std::int32_t*, const char*) override { return false; }
  bool execute_calculator(const void*, double*, std::int32_t*, const char**) override { return false; }

  // Writes the table directly, so a second pin replaces the held value. The pin holds against
  // events alone: a test that assigns to variables still changes the value.
  void pin(std::int32_t id, double value) {
    variables[id] = value;
    pinned.insert(id);
  }
  // Counts over the whole log, so a test has to clear the events first or reckon with a running
  // total.
  int count(std::int32_t event_id) const {
    int n = 0;
    for (const auto& e : events) n += e.first == event_id ? 1 : 0;
    return n;
  }

  std::map<std::int32_t, double> variables;
  std::set<std::int32_t> pinned;
  std::vector<Event> events;

 private:
  // Events reach the variables through here, which is what makes a pin hold.
  void put(std::int32_t id, double value) {
    if (pinned.count(id) == 0) variables[id] = value;
  }
};

class SystemsTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so m already exists when the variables are filled in;
  // nothing is read from them before the first tick.
  SystemsTest() {
    // A parked aircraft as the simulator starts it: on the ground, its switches agreeing with
    // a dark cockpit, its electrical switch on.
    sim.variables = {{0x3C, 1}, {0x0D, 1}, {0x143, 1}};
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) systems_timer_proc(m);
  }
  // The counters matter as much as the switches: a battery switched on with its counter at 0
  // powers no bus. 30 is a full counter.
  void batteries_on() {
    s.elec_bat_switch_1_pos = s.elec_bat_switch_2_pos = true;
    s.Battery1Load = s.Battery2Load = 30;
  }

  // The order of these members matters, as they are built from top to bottom: os takes the address
  // of process, new_module uses os and sim, and s refers into m.
  platform::HeadlessProcess process{"systems-test"};
  platform::Os os{.sys = &process};
  FakeSimulator sim;
  // The module as loaded: its panel state all zero until a test sets it.
  Module new_module() { return Module{os, sim}; }

  Module m = new_module();
  // Refers to the fixture's module alone. The lambdas in the case tables take a parameter of the
  // same name, which hides this one.
  StateStore& s = m.state;
};

// The powered buses as one line, in a fixed order.
std::string powered_buses(const StateStore& s) {
  // The expected strings are compared whole, so this order is part of them, and a bus that is on
  // when it should not be fails a row just as a missing one does.
  const std::pair<const char*, bool> buses[] = {
      {"HOT1", s.HotBus1}, {"HOT2", s.HotBus2}, {"DCBAT", s.DCBatBus}, {"DC1", s.DCBus1}, {"DC2", s.DCBus2},
      {"DCESS", s.DCEssBus}, {"AC1", s.ACBus1}, {"AC2", s.ACBus2}, {"ACESS", s.ACEssBus}};
  std::string line;
  // The space goes in front of each name but the first, so no powered bus gives an empty string.
  for (const auto& [name, on] : buses)
    if (on) line += (line.empty() ? "" : " ") + std::string(name);
  return line;
}

// Each row gets a single tick, so a source set by the row has to reach the buses within the tick
// that first sees it.
TEST_F(SystemsTest, BusesFollowTheirSources) {
  struct Case {
    const char* what;
    std::function<void(StateStore&, FakeSimulator&)> set;
    const char* want;
  };
  const Case cases[] = {
      {"everything off", [](StateStore&, FakeSimulator&) {}, ""},
      {"ram air 2 at exactly 100.0 kt",
       [](StateStore& s, FakeSimulator& sim) { s.airc_ram_air_pos = 2, sim.variables[0x3D] = 100.0; }, "DCESS ACESS"},
      {"ram air 3 at exactly 100.0 kt",
       [](StateStore& s, FakeSimulator& sim) { s.airc_ram_air_pos = 3, sim.variables[0x3D] = 100.0; }, "DCESS ACESS"},
      // Below 100 kt the emergency generator is off; above 50 kt the static inverter is on.
      {"ram air 2 at 99.9 kt",
       [](StateStore& s, FakeSimulator& sim) { s.airc_ram_air_pos = 2, sim.variables[0x3D] = 99.9; }, "ACESS"},
      {"ram air guard open alone (1) at 100 kt",
       [](StateStore& s, FakeSimulator& sim) { s.airc_ram_air_pos = 1, sim.variables[0x3D] = 100.0; }, "ACESS"},
      {"exactly 50.0 kt", [](StateStore&, FakeSimulator& sim) { sim.variables[0x3D] = 50.0; }, ""},
      {"50.1 kt", [](StateStore&, FakeSimulator& sim) { sim.variables[0x3D] = 50.1; }, "ACESS"},
      {"external power with the bus tie off", [](StateStore& s, FakeSimulator&) { s.elec_gpu_pos = true; }, ""},
      {"external power with the bus tie off, batteries on",
       [](StateStore& s, FakeSimulator&) {
         // With the bus tie off external power adds nothing here: the AC buses stay dead and the
         // result is what the two batteries give by themselves.
         s.elec_gpu_pos = true;
         s.elec_bat_switch_1_pos = s.elec_bat_switch_2_pos = true, s.Battery1Load = s.Battery2Load = 30;
       },
       "HOT1 HOT2 DCBAT DC1 DC2 DCESS"},
      {"external power with the bus tie on",
       [](StateStore& s, FakeSimulator&) { s.elec_gpu_pos = s.elec_bus_tie_pos = true; },
       "DCBAT DC1 DC2 DCESS AC1 AC2 ACESS"},
      {"external power at exactly 2.0 kt ground speed",
       [](StateStore& s, FakeSimulator& sim) { s.elec_gpu_pos = s.elec_bus_tie_pos = true, sim.variables[0x340] = 2.0; },
       ""},
      {"external power at 1.99 kt ground speed",
       [](StateStore& s, FakeSimulator& sim) { s.elec_gpu_pos = s.elec_bus_tie_pos = true, sim.variables[0x340] = 1.99; },
       "DCBAT DC1 DC2 DCESS AC1 AC2 ACESS"},
      {"external power in the air",
       [](StateStore& s, FakeSimulator& sim) { s.elec_gpu_pos = s.elec_bus_tie_pos = true, sim.variables[0x3C] = 0; },
       ""},
      {"external power without the ground power condition",
       [](StateStore& s, FakeSimulator& sim) { s.elec_gpu_pos = s.elec_bus_tie_pos = true, sim.variables[0x143] = 0; },
       ""},
      {"battery 1 switch on with its counter at 0",
       [](StateStore& s, FakeSimulator&) { s.elec_bat_switch_1_pos = true, s.Battery1Load = 0; }, ""},
      {"battery 2 on line", [](StateStore& s, FakeSimulator&) { s.elec_bat_switch_2_pos = true, s.Battery2Load = 1; },
       "HOT2 DCBAT DC1 DC2 DCESS"},
      {"generator 1 at 11.0 %",
       [](StateStore& s, FakeSimulator& sim) { s.elec_gen1_pos = true, sim.variables[0x270] = 11.0; },
       "DCBAT DC1 DC2 DCESS AC1 ACESS"},
      {"generator 1 at 10.9 %",
       [](StateStore& s, FakeSimulator& sim) { s.elec_gen1_pos = true, sim.variables[0x270] = 10.9; }, ""},
      {"generator 1 switch off",
       [](StateStore& s, FakeSimulator& sim) { s.elec_gen1_pos = false, sim.variables[0x270] = 60.0; }, ""},
      {"generator 2, AC ESS fed from AC bus 1",
       [](StateStore& s, FakeSimulator& sim) { s.elec_gen2_pos = true, sim.variables[0x283] = 60.0; },
       "DCBAT DC1 DC2 DCESS AC2"},
      {"generator 2, AC ESS fed from AC bus 2",
       [](StateStore& s, FakeSimulator& sim) {
         // elec_ess_pos moves AC ESS over to AC bus 2. In the row before, it hangs on AC bus 1,
         // which generator 2 does not reach without the tie, so ACESS is missing there.
         s.elec_gen2_pos = s.elec_ess_pos = true, sim.variables[0x283] = 60.0;
       },
       "DCBAT DC1 DC2 DCESS AC2 ACESS"},
      {"generator 2 with the bus tie on",
       [](StateStore& s, FakeSimulator& sim) {
         // Here the tie brings AC bus 1 up from generator 2, so AC ESS is powered although
         // elec_ess_pos stays off.
         s.elec_gen2_pos = s.elec_bus_tie_pos = true, sim.variables[0x283] = 60.0;
       },
       "DCBAT DC1 DC2 DCESS AC1 AC2 ACESS"},
      {"APU generator with the bus tie on",
       [](StateStore& s, FakeSimulator&) {
         // The running state is written directly because one tick cannot start the APU. The APU
         // step comes before the bus step, so in this first tick it still finds DC BAT off.
         s.lovh_apu_master_pos = 1, s.APUStatus = 2, s.APUEGT = 80;  // running; DC BAT off holds it
         s.elec_apu_pos = s.elec_bus_tie_pos = true;
       },
       "DCBAT DC1 DC2 DCESS AC1 AC2 ACESS"},
      {"APU generator with the bus tie off",
       [](StateStore& s, FakeSimulator&) {
         // The same running APU as in the row above; without the tie its generator powers none of
         // the buses.
         s.lovh_apu_master_pos = 1, s.APUStatus = 2, s.APUEGT = 80;
         s.elec_apu_pos = true;
       },
       ""},
  };
  for (const Case& c : cases) {
    Module fresh = new_module();
    // Replaces the whole table, which also drops the speeds that an earlier row put in.
    sim.variables = {{0x3C, 1}, {0x0D, 1}, {0x143, 1}};
    // The row's changes come after the reset, which would otherwise wipe them.
    c.set(fresh.state, sim);
    systems_timer_proc(fresh);
    EXPECT_EQ(powered_buses(fresh.state), c.want) << c.what;
  }
}

// The start, in ticks: the first tick brings DC BAT and the fuel feed, which the APU sees in
// the next one.
TEST_F(SystemsTest, ApuStartsFromColdAndSettlesWithAndWithoutBleed) {
  batteries_on();
  s.fuel_left_tank_1 = true;
  s.lovh_apu_master_pos = 1;
  s.lovh_apu_start_pos = 1;
  tick();
  EXPECT_EQ(s.APUStatus, 0);
  tick();
  ASSERT_EQ(s.APUStatus, 1);
  // The tick that begins the start does not warm the APU yet. Warming counts from the next one, so
  // n ticks later the temperature is n.
  EXPECT_EQ(s.APUEGT, 0);

  int available_at = 0, running_at = 0;
  // The limit of 80 ends the loop if the APU never gets to running, and running_at then stays 0
  // and fails the check. Each variable keeps the first tick its condition was seen.
  for (int after = 1; after <= 80 && running_at == 0; ++after) {
    tick();
    if (s.APUAvail && available_at == 0) available_at = after;
    if (s.APUStatus == 2) running_at = after;
  }
  // The APU is available six ticks before its status becomes 2. At 250 ms a tick that is 17.5 s
  // and 19 s after the start began.
  EXPECT_EQ(available_at, 70);
  EXPECT_EQ(running_at, 76);
  EXPECT_EQ(s.lovh_apu_start_pos, 0) << "the start button is released";
  EXPECT_EQ(s.APUEGT, 76);

  s.airc_apubleed = true;
  // Bleed raises the level from 76 to 89. The 30 ticks are there to show that the temperature
  // holds at 89 and does not climb on.
  tick(30);
  EXPECT_TRUE(s.APUBleed);
  EXPECT_EQ(s.APUEGT, 89);
  s.airc_apubleed = false;
  tick(30);
  EXPECT_EQ(s.APUEGT, 76);
  EXPECT_TRUE(s.APUAvail);

  // No fuel: the APU stops and cools.
  s.fuel_left_tank_1 = false;
  tick();  // the fuel step clears the feed
  // The APU step runs before the fuel step, so it learns of the lost feed one tick late. It then
  // stops and cools in the same tick, from 76 to 75.
  tick();
  EXPECT_EQ(s.APUStatus, 0);
  EXPECT_EQ(s.APUEGT, 75);
  EXPECT_FALSE(s.APUAvail);
}

TEST_F(SystemsTest, ReleasingTheStartButtonAbortsAndTheApuCools) {
  batteries_on();
  s.fuel_left_tank_1 = true;
  s.lovh_apu_master_pos = 1;
  s.lovh_apu_start_pos = 1;
  // Two ticks bring power, feed and the change to status 1, and the next 40 warm by one each,
  // which leaves the start well short of the 76 that ends it.
  tick(2 + 40);
  ASSERT_EQ(s.APUStatus, 1);
  ASSERT_EQ(s.APUEGT, 40);
  s.lovh_apu_start_pos = 0;
  // Unlike switching the master off, releasing the button cools the APU in the very tick that
  // stops it: 40 becomes 39.
  tick();
  EXPECT_EQ(s.APUStatus, 0);
  EXPECT_EQ(s.APUEGT, 39);
  tick(5);
  EXPECT_EQ(s.APUEGT, 34);
  // From 34 the APU is cold after 34 ticks. Running 100 goes far past that, so a missing lower
  // limit would show as a negative value.
  tick(100);
  EXPECT_EQ(s.APUEGT, 0) << "cooling stops at cold";
}

TEST_F(SystemsTest, WithoutDcBatTheApuStandsStillWhileTheMasterIsOn) {
  batteries_on();
  s.fuel_left_tank_1 = true;
  s.lovh_apu_master_pos = 1;
  s.lovh_apu_start_pos = 1;
  tick(2 + 50);
  ASSERT_EQ(s.APUStatus, 1);
  s.elec_bat_switch_1_pos = s.elec_bat_switch_2_pos = false;
  tick();  // the APU still sees DC BAT of the tick before
  ASSERT_FALSE(s.DCBatBus);
  // Taken after the tick above, because that tick still had DC BAT and warmed the APU once more,
  // from 50 to 51.
  const int egt = s.APUEGT;
  // Twenty more ticks of a live start would have brought it from 51 to 71, so an unchanged value
  // shows that it neither warms nor cools.
  tick(20);
  EXPECT_EQ(s.APUStatus, 1);
  EXPECT_EQ(s.APUEGT, egt);

  // The master off without DC BAT stops it, without cooling in that tick.
  s.lovh_apu_master_pos = 0;
  tick();
  EXPECT_EQ(s.APUStatus, 0);
  EXPECT_EQ(s.APUEGT, egt);
  // With the master off cooling needs no DC BAT: it begins in the tick after the one that stopped
  // the APU.
  tick();
  EXPECT_EQ(s.APUEGT, egt - 1);
}

TEST_F(SystemsTest, TheMasterOffStopsARunningApu) {
  batteries_on();
  s.lovh_apu_master_pos = 1;
  // Puts the APU straight into the running state and so skips the long start.
  s.APUStatus = 2;
  s.APUEGT = 80;
  // Centre pump 1 feeds the APU just as the left pumps do.
  s.fuel_ctr_tank_1 = true;
  // In the first tick the APU step finds neither DC BAT nor feed. Without DC BAT it leaves the
  // status alone, so the missing feed does not stop the APU, and from the second tick on it has
  // both.
  tick(3);
  ASSERT_EQ(s.APUStatus, 2);
  ASSERT_TRUE(s.APUAvail);
  // Read here and not assumed to be 80, because the temperature may have moved during the three
  // ticks; the checks below are relative to it.
  const int egt = s.APUEGT;
  s.lovh_apu_master_pos = 0;
  tick();
  EXPECT_EQ(s.APUStatus, 0);
  EXPECT_EQ(s.APUEGT, egt) << "no cooling in the tick that stops it";
  EXPECT_FALSE(s.APUAvail);
  tick();
  EXPECT_EQ(s.APUEGT, egt - 1);
}

TEST_F(SystemsTest, TheLastBatteryOffSwitchesTheSimulatorsMastersOffOnce) {
  batteries_on();
  // Both masters start on, in agreement with the batteries. Their events toggle, so one sent
  // without need would switch a master off.
  sim.variables[0x16C] = 1;
  sim.variables[0x2E4] = 1;
  tick(3);
  EXPECT_EQ(sim.count(0x102C1), 0);
  EXPECT_EQ(sim.count(0x102F5), 0);

  s.elec_bat_switch_1_pos = false;
  tick(2);
  EXPECT_EQ(sim.count(0x102C1), 0) << "battery 2 is still on line";

  s.elec_bat_switch_2_pos = false;
  // Five ticks and one event each: sending stops once the variable has changed. A second toggle
  // would switch the master on again.
  tick(5);
  EXPECT_EQ(sim.count(0x102C1), 1);
  EXPECT_EQ(sim.count(0x102F5), 1);
  EXPECT_EQ(sim.variables[0x16C], 0.0);
  EXPECT_EQ(sim.variables[0x2E4], 0.0);

  // One battery is enough to bring both masters back. The log is not cleared, so the second event
  // of each kind makes the count 2.
  s.elec_bat_switch_2_pos = true;
  tick(5);
  EXPECT_EQ(sim.count(0x102C1), 2);
  EXPECT_EQ(sim.count(0x102F5), 2);
  EXPECT_EQ(sim.variables[0x16C], 1.0);
}

TEST_F(SystemsTest, TheElectricalSwitchIsSentOnEveryTickItReadsZero) {
  // The pin keeps the event from turning the switch on, so the step reads 0 and sends again in
  // each of the four ticks.
  sim.pin(0x0D, 0.0);
  tick(4);
  EXPECT_EQ(sim.count(0x10218), 4) << "whatever the power state";
  // Ends the hold but leaves the value at 0. The next event therefore takes effect, and the count
  // goes from 4 to 5 and stays there.
  sim.pinned.clear();
  tick(3);
  EXPECT_EQ(sim.count(0x10218), 5) << "the event turned it on: the next tick sends it once more, then never";
}

TEST_F(SystemsTest, TheGroundPowerUnitIsShownOnceOnAndHiddenOnceOff) {
  s.elec_gpu_pos = true;
  tick(3);
  // Showing and hiding the unit send the same two events in the same order, so gpu_visible is what
  // tells the two apart.
  const std::vector<Event> pair = {{0x10355, 0}, {0x10003, 0}};
  // Picks out the two events because a tick sends others too, such as the crossfeed event.
  auto gpu_events = [this] {
    std::vector<Event> out;
    for (const auto& e : sim.events)
      if (e.first == 0x10355 || e.first == 0x10003) out.push_back(e);
    return out;
  };
  EXPECT_EQ(gpu_events(), pair);
  EXPECT_TRUE(s.gpu_visible);
  EXPECT_TRUE(s.ExtPwr);

  s.elec_gpu_pos = false;
  tick(3);
  // The log still holds the pair that showed the unit, so hiding it makes four events in all.
  std::vector<Event> twice = pair;
  twice.insert(twice.end(), pair.begin(), pair.end());
  EXPECT_EQ(gpu_events(), twice);
  EXPECT_FALSE(s.gpu_visible);

  // The aircraft moving off takes ground power away, and the unit with it.
  s.elec_gpu_pos = true;
  tick();
  // Above the limit for ground power, which the bus rows place between 1.99 and 2.0 kt. The switch
  // stays on, so it is the lost supply that hides the unit.
  sim.variables[0x340] = 5.0;
  tick();
  EXPECT_FALSE(s.GPUAvail);
  EXPECT_FALSE(s.gpu_visible);
  // Shown twice and hidden twice makes four pairs.
  EXPECT_EQ(gpu_events().size(), 8u);
}

TEST_F(SystemsTest, BatteryCountersMoveOncePerMinute) {
  s.elec_bat_switch_1_pos = true;
  // Two below full, so two changes of minute fill it and a third shows that it stops at 30.
  s.Battery1Load = 28;
  s.Battery1Chrg = true;
  sim.variables[0x07] = 10;
  tick(3);
  EXPECT_EQ(s.Battery1Load, 28) << "the first minute is only remembered";
  // The fraction is cut off, so this is minute 11. It differs from the remembered 10 and moves the
  // counter once, and the two ticks after it see the same minute.
  sim.variables[0x07] = 11.7;
  tick(3);
  EXPECT_EQ(s.Battery1Load, 29);
  sim.variables[0x07] = 12;
  tick();
  EXPECT_EQ(s.Battery1Load, 30);
  sim.variables[0x07] = 13;
  tick();
  EXPECT_EQ(s.Battery1Load, 30) << "full";
  // Reaching full also forgets the minute.
  EXPECT_EQ(m.systems.battery_minute[0], -1);

  // Discharging counts down once per minute from a remembered minute.
  s.Battery1Chrg = false;
  // Written by hand because a full battery has no remembered minute, and discharging does not
  // begin to count without one.
  m.systems.battery_minute[0] = 13;
  sim.variables[0x07] = 14;
  tick(2);
  EXPECT_EQ(s.Battery1Load, 29);
  sim.variables[0x07] = 15;
  tick();
  EXPECT_EQ(s.Battery1Load, 28);

  // A switch off keeps the counter and the minute.
  s.elec_bat_switch_1_pos = false;
  // With the switch off this minute is neither counted nor remembered: 15 stays in place.
  sim.variables[0x07] = 16;
  tick();
  EXPECT_EQ(s.Battery1Load, 28);
  EXPECT_EQ(m.systems.battery_minute[0], 15);
}

// Both batteries begin without a remembered minute and not charging. Ten different minutes then
// leave the counters at 30 and the minute at -1.
TEST_F(SystemsTest, ABatteryThatHasNotChargedSinceLoadKeepsItsCounter) {
  batteries_on();
  for (int minute = 0; minute < 10; ++minute) {
    sim.variables[0x07] = minute;
    tick();
  }
  EXPECT_EQ(s.Battery1Load, 30);
  EXPECT_EQ(s.Battery2Load, 30);
  EXPECT_EQ(m.systems.battery_minute[0], -1);
}

// An empty battery stays empty and off line: its counter never goes below 0.
TEST_F(SystemsTest, ADischargedBatteryStaysOffLine) {
  s.elec_bat_switch_1_pos = true;
  s.Battery1Load = 1;
  m.systems.battery_minute[0] = 20;
  sim.variables[0x07] = 21;
  // The change from minute 20 to 21 takes the last unit, and the battery goes off line in that
  // same tick.
  tick();
  EXPECT_EQ(s.Battery1Load, 0);
  EXPECT_FALSE(s.Battery1);
  for (int minute = 22; minute < 26; ++minute) {
    sim.variables[0x07] = minute;
    tick();
  }
  EXPECT_EQ(s.Battery1Load, 0);
  EXPECT_FALSE(s.Battery1);
  EXPECT_FALSE(s.DCBatBus);
}

TEST_F(SystemsTest, BadSimulatorValuesMoveNothingAndTheNextGoodOneWorks) {
  // Covers a value that is not a number, one beyond each end of the range, and an infinite one.
  // Neither 1e12 nor its negative fits in 32 bits, so the range has to be checked before the
  // minute is made whole.
  for (double bad : {kNaN, 1e12, -1e12, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    Module fresh = new_module();
    StateStore& st = fresh.state;
    sim.variables = {{0x3C, 1}, {0x0D, 1}, {0x143, 1}, {0x07, 30}};
    sim.events.clear();
    st.elec_bat_switch_1_pos = true;
    st.Battery1Load = 20;
    st.Battery1Chrg = true;
    st.elec_gen1_pos = true;
    // Everything that the start of engine 1 and its generator need is set up here, so that the bad
    // speed alone is left to hold them back.
    st.StarterKnob = 2;
    st.airc_bleed1 = true;
    st.fuel_left_tank_1 = true;
    sim.variables[0x230] = 1;  // engine 1 master on
    sim.variables[0x283] = 30;  // engine 2 turns: bleed for the start
    st.airc_bleed2 = true;
    systems_timer_proc(fresh);  // remembers minute 30, brings the buses and the feed
    ASSERT_EQ(fresh.systems.battery_minute[0], 30);

    sim.variables[0x07] = bad;
    sim.variables[0x270] = bad;
    // The first tick read 0 for engine 1 and so could already request a start; that event must not
    // be counted below.
    sim.events.clear();
    systems_timer_proc(fresh);
    systems_timer_proc(fresh);
    EXPECT_EQ(st.Battery1Load, 20);
    // The remembered minute has to survive the bad readings, or the next good one could not be
    // told from a first one.
    EXPECT_EQ(fresh.systems.battery_minute[0], 30);
    EXPECT_FALSE(st.Gen1Power);
    EXPECT_FALSE(st.EngBleed_1);
    EXPECT_EQ(sim.count(0x102FC), 0);

    // 31 follows the remembered 30, so the first good tick counts at once, from 20 to 21. Had the
    // minute been lost, this tick would just remember 31.
    sim.variables[0x07] = 31;
    // Below 5 %, so the start is requested again as soon as the speed can be used.
    sim.variables[0x270] = 2.0;
    systems_timer_proc(fresh);
    EXPECT_EQ(st.Battery1Load, 21);
    EXPECT_EQ(sim.count(0x102FC), 1);
    // The generator comes on line in the first tick that reads 11 %.
    sim.variables[0x270] = 11.0;
    systems_timer_proc(fresh);
    EXPECT_TRUE(st.Gen1Power);
  }
}

TEST_F(SystemsTest, HydraulicPressures) {
  struct Case {
    const char* what;
    std::function<void(StateStore&)> set;
    // Engine speeds in percent and the indicated airspeed in knots, all given to the step as
    // simulator variables.
    double e1, e2, airspeed;
    int green, yellow, blue;
  };
  // Below 20 % the pressures that follow engine speed are 150 for each percent: 1.5 % gives 225,
  // 10 % gives 1500 and 12.5 % gives 1875. 20 % gives 3000, and 25 % gives no more.
  const Case cases[] = {
      {"engine 2 at 10 %, yellow engine pump only", [](StateStore& s) { s.hydr_pump_yellow = true; }, 0, 10, 0, 0,
       1500, 0},
      {"... with the electric pump and AC bus 2",
       [](StateStore& s) { s.hydr_pump_yellow = s.hydr_pump_elec = s.ACBus2 = true; }, 0, 10, 0, 0, 3000, 0},
      {"... with the electric pump and no AC bus 2",
       [](StateStore& s) { s.hydr_pump_yellow = s.hydr_pump_elec = true; }, 0, 10, 0, 0, 3000, 0},
      {"electric pump alone", [](StateStore& s) { s.hydr_pump_elec = s.ACBus2 = true; }, 0, 0, 0, 0, 3000, 0},
      {"electric pump without AC bus 2", [](StateStore& s) { s.hydr_pump_elec = true; }, 0, 0, 0, 0, 0, 0},
      {"green at exactly 20.0 %", [](StateStore& s) { s.hydr_pump_green = true; }, 20.0, 0, 0, 3000, 0, 0},
      {"green at 19.99 % shows nothing", [](StateStore& s) { s.hydr_pump_green = true; }, 19.99, 0, 0, 0, 0, 0},
      {"yellow at exactly 20.0 %", [](StateStore& s) { s.hydr_pump_yellow = true; }, 0, 20.0, 0, 0, 3000, 0},
      {"yellow at 0.9 % is off", [](StateStore& s) { s.hydr_pump_yellow = true; }, 0, 0.9, 0, 0, 0, 0},
      {"yellow at 1.5 %", [](StateStore& s) { s.hydr_pump_yellow = true; }, 0, 1.5, 0, 0, 225, 0},
      {"transfer unit drives yellow from green at 10 %",
       [](StateStore& s) { s.hydr_pump_green = s.hydr_ptu = true; }, 10, 0, 0, 0, 1500, 0},
      {"transfer unit drives yellow from green at 25 %",
       [](StateStore& s) { s.hydr_pump_green = s.hydr_ptu = true; }, 25, 0, 0, 3000, 3000, 0},
      {"transfer unit drives green from yellow at 12.5 %",
       [](StateStore& s) { s.hydr_pump_yellow = s.hydr_ptu = true; }, 0, 12.5, 0, 1875, 1875, 0},
      {"transfer unit drives green from the electric pump",
       [](StateStore& s) { s.hydr_pump_elec = s.ACBus2 = s.hydr_ptu = true; }, 0, 0, 0, 3000, 3000, 0},
      {"green at 25 % through the transfer unit helps yellow at 10 %",
       [](StateStore& s) { s.hydr_pump_green = s.hydr_pump_yellow = s.hydr_ptu = true; }, 25, 10, 0, 3000, 3000, 0},
      {"without the transfer unit yellow at 10 % stays low",
       [](StateStore& s) { s.hydr_pump_green = s.hydr_pump_yellow = true; }, 25, 10, 0, 3000, 1500, 0},
      {"blue on AC bus 1", [](StateStore& s) { s.hydr_pump_blue = s.ACBus1 = true; }, 0, 0, 0, 0, 0, 3000},
      {"blue on the ram air turbine at 100.0 kt",
       [](StateStore& s) { s.hydr_pump_blue = true, s.airc_ram_air_pos = 2; }, 0, 0, 100.0, 0, 0, 3000},
      {"ram air turbine at 99.9 kt", [](StateStore& s) { s.hydr_pump_blue = true, s.airc_ram_air_pos = 3; }, 0, 0,
       99.9, 0, 0, 0},
      {"ram air guard alone", [](StateStore& s) { s.hydr_pump_blue = true, s.airc_ram_air_pos = 1; }, 0, 0, 150, 0, 0,
       0},
      {"blue pump switch off", [](StateStore& s) { s.ACBus1 = true; }, 0, 0, 0, 0, 0, 0},
      {"engine speeds that are bad readings drive nothing",
       [](StateStore& s) { s.hydr_pump_green = s.hydr_pump_yellow = s.hydr_ptu = true; }, kNaN, 1e12, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Module fresh = new_module();
    // The row writes the AC bus flags itself. That works because the hydraulic step is called
    // alone, with no bus step before it to overwrite them.
    c.set(fresh.state);
    sim.variables = {{0x270, c.e1}, {0x283, c.e2}, {0x3D, c.airspeed}};
    hydr_step(fresh);
    EXPECT_EQ(fresh.state.hydr_press_green, c.green) << c.what;
    EXPECT_EQ(fresh.state.hydr_press_yellow, c.yellow) << c.what;
    EXPECT_EQ(fresh.state.hydr_press_blue, c.blue) << c.what;
    // The flag has to agree with the pressure in each row, so it needs no column of its own.
    EXPECT_EQ(fresh.state.hydr_sys_blue, c.blue != 0) << c.what;
  }
}

TEST_F(SystemsTest, BleedDuctsAndTheCrossBleedSelector) {
  struct Case {
    const char* what;
    double e1, e2;
    bool apu;
    // 0 is closed, 1 joins the two ducts for APU bleed alone, and 2 joins them for any source. At
    // 1 an engine therefore supplies just the duct on its own side.
    int xbleed;
    bool eng1, eng2, left, right;
  };
  const Case cases[] = {
      {"engine 1 at exactly 10.0 %", 10.0, 0, false, 0, false, false, false, false},
      {"engine 1 at 10.01 %", 10.01, 0, false, 0, true, false, true, false},
      {"engine 2 at 10.01 %", 0, 10.01, false, 0, false, true, false, true},
      {"APU, selector closed", 0, 0, true, 0, false, false, true, false},
      {"APU, selector at APU supply", 0, 0, true, 1, false, false, true, true},
      {"APU, selector open", 0, 0, true, 2, false, false, true, true},
      {"engine 1, selector at APU supply", 50, 0, false, 1, true, false, true, false},
      {"engine 2, selector at APU supply", 0, 50, false, 1, false, true, false, true},
      {"engine 1, selector open", 50, 0, false, 2, true, false, true, true},
      {"engine 2, selector open", 0, 50, false, 2, false, true, true, true},
      {"engine speeds that are bad readings", kNaN, 1e12, false, 2, false, false, false, false},
  };
  for (const Case& c : cases) {
    Module fresh = new_module();
    StateStore& st = fresh.state;
    // The engine bleed switches are on in each row, so the speeds decide: exactly 10.0 % gives no
    // bleed and 10.01 % does.
    st.airc_bleed1 = st.airc_bleed2 = true;
    // Set directly, since the APU step, which would write it, does not run here.
    st.APUAvail = c.apu;
    st.airc_apubleed = true;
    st.airc_xbleed_pos = c.xbleed;
    sim.variables = {{0x270, c.e1}, {0x283, c.e2}};
    bleed_step(fresh);
    EXPECT_EQ(st.EngBleed_1, c.eng1) << c.what;
    EXPECT_EQ(st.EngBleed_2, c.eng2) << c.what;
    EXPECT_EQ(st.APUBleed, c.apu) << c.what;
    EXPECT_EQ(st.BleedL, c.left) << c.what;
    EXPECT_EQ(st.BleedR, c.right) << c.what;
  }
  // The bleed switches take part.
  Module off = new_module();
  // The bleed switches of a new module are off. Both engines at 50 % and an available APU then
  // still give neither duct any bleed.
  off.state.APUAvail = true;
  sim.variables = {{0x270, 50}, {0x283, 50}};
  bleed_step(off);
  EXPECT_FALSE(off.state.BleedL || off.state.BleedR || off.state.APUBleed);
}

TEST_F(SystemsTest, TankSelectionFollowsThePumps) {
  struct Case {
    const char* what;
    std::function<void(StateStore&)> set;
    double centre;
    std::int32_t event;
    // Checked along with the event because one event can go with two selections: 0x101A9 is sent
    // for the centre tank (2) and also for no pump (0).
    int selection;
  };
  // The centre tank comes first, even with wing pumps on, but only above 25 gallons: 25.1 selects
  // it and exactly 25.0 does not.
  const Case cases[] = {
      {"centre pumps with 25.1 gal", [](StateStore& s) { s.fuel_ctr_tank_1 = true; }, 25.1, 0x101A9, 2},
      {"centre pumps with exactly 25.0 gal", [](StateStore& s) { s.fuel_ctr_tank_2 = true; }, 25.0, 0x101A4, 4},
      {"centre and wing pumps with 600 gal",
       [](StateStore& s) { s.fuel_ctr_tank_1 = s.fuel_left_tank_1 = s.fuel_right_tank_2 = true; }, 600, 0x101A9, 2},
      {"left and right", [](StateStore& s) { s.fuel_left_tank_2 = s.fuel_right_tank_1 = true; }, 600, 0x101A4, 4},
      {"left only", [](StateStore& s) { s.fuel_left_tank_1 = true; }, 600, 0x101A5, 1},
      {"right only", [](StateStore& s) { s.fuel_right_tank_2 = true; }, 600, 0x101A6, 3},
      {"no pump", [](StateStore&) {}, 600, 0x101A9, 0},
  };
  for (const Case& c : cases) {
    Module fresh = new_module();
    // Without DC ESS the fuel step leaves the selection alone, and the bus step that would set
    // this flag is not run.
    fresh.state.DCEssBus = true;
    c.set(fresh.state);
    sim.variables = {{0x131, c.centre}};
    sim.events.clear();
    fuel_step(fresh);
    // The tank event comes first and the crossfeed event second. Comparing the whole log also
    // shows that the step sends nothing else.
    const std::vector<Event> want = {{c.event, 0}, {0x1015F, 0}};
    EXPECT_EQ(sim.events, want) << c.what;
    EXPECT_EQ(fresh.state.fuel_sel_tank, c.selection) << c.what;
  }
}

TEST_F(SystemsTest, FeedFlagsFollowThePumpsAndCrossfeed) {
  struct Case {
    const char* what;
    std::function<void(StateStore&)> set;
    bool side1, eng2;
  };
  // Each centre pump feeds one side. Crossfeed passes fuel on to the other side but needs a
  // running pump: alone it feeds nothing.
  const Case cases[] = {
      {"no pump", [](StateStore&) {}, false, false},
      {"left pump 2", [](StateStore& s) { s.fuel_left_tank_2 = true; }, true, false},
      {"centre pump 1 feeds side 1", [](StateStore& s) { s.fuel_ctr_tank_1 = true; }, true, false},
      {"centre pump 2 feeds engine 2", [](StateStore& s) { s.fuel_ctr_tank_2 = true; }, false, true},
      {"right pump 1", [](StateStore& s) { s.fuel_right_tank_1 = true; }, false, true},
      {"right pump with crossfeed", [](StateStore& s) { s.fuel_right_tank_1 = s.fuel_xfeed = true; }, true, true},
      {"centre pump 1 with crossfeed", [](StateStore& s) { s.fuel_ctr_tank_1 = s.fuel_xfeed = true; }, true, true},
      {"crossfeed alone", [](StateStore& s) { s.fuel_xfeed = true; }, false, false},
  };
  for (const Case& c : cases) {
    Module fresh = new_module();
    fresh.state.DCEssBus = true;
    c.set(fresh.state);
    // No tank quantity is set, so the tanks read 0; the feed flags follow the pump switches and
    // not what is in the tanks.
    fuel_step(fresh);
    EXPECT_EQ(fresh.systems.fuel_apu_feed, c.side1) << c.what;
    EXPECT_EQ(fresh.systems.fuel_eng1_feed, c.side1) << c.what;
    EXPECT_EQ(fresh.systems.fuel_eng2_feed, c.eng2) << c.what;
  }
}

TEST_F(SystemsTest, WithoutDcEssTheFeedAndSelectionKeepTheirValues) {
  batteries_on();
  s.fuel_left_tank_1 = true;
  tick();
  ASSERT_TRUE(m.systems.fuel_eng1_feed);
  ASSERT_EQ(s.fuel_sel_tank, 1);

  s.elec_bat_switch_1_pos = s.elec_bat_switch_2_pos = false;
  // The pumps change in the same tick as the power goes. A fuel step still working from the last
  // tick's buses would select the right tank here.
  s.fuel_left_tank_1 = false;
  s.fuel_right_tank_1 = true;
  tick();  // the fuel step sees DC ESS off already: the buses are stepped before it
  // Leaves just the events of the next three ticks to count.
  sim.events.clear();
  tick(3);
  EXPECT_TRUE(m.systems.fuel_eng1_feed);
  EXPECT_FALSE(m.systems.fuel_eng2_feed);
  EXPECT_EQ(s.fuel_sel_tank, 1);
  EXPECT_EQ(sim.count(0x101A5) + sim.count(0x101A6) + sim.count(0x101A4) + sim.count(0x101A9), 0);
  EXPECT_EQ(sim.count(0x1015F), 3) << "the crossfeed event goes out on every tick";
}

TEST_F(SystemsTest, CrossfeedFeedsFromTheFullerSide) {
  struct Case {
    bool xfeed;
    double left, right;
    std::int32_t event;
  };
  // Equal tanks count as the right side: 300 against 300 sends 0x10161, the same event as 100
  // against 500.
  const Case cases[] = {
      {false, 500, 100, 0x1015F}, {true, 500, 100, 0x10160}, {true, 100, 500, 0x10161}, {true, 300, 300, 0x10161}};
  for (const Case& c : cases) {
    Module fresh = new_module();
    // DC ESS stays off in these modules, so no tank event is sent and the crossfeed event stands
    // alone in the log.
    fresh.state.fuel_xfeed = c.xfeed;
    sim.variables = {{0x130, c.left}, {0x12F, c.right}};
    sim.events.clear();
    fuel_step(fresh);
    const std::vector<Event> want = {{c.event, 0}};
    EXPECT_EQ(sim.events, want) << c.xfeed << " " << c.left << " " << c.right;
  }
}

TEST_F(SystemsTest, FuelUsedReferencesRiseToTheTotalAndNeverFall) {
  // The tanks add up to 2201.3, which is kept as 2201. Cutting each tank first would give 2200, so
  // the fractions have to be added before the total is made whole.
  sim.variables[0x12F] = 800.6;
  sim.variables[0x130] = 800.3;
  sim.variables[0x131] = 600.4;
  s.fuel_used_1 = 0;  // the options panel's reset
  s.fuel_used_2 = 0;
  tick();
  EXPECT_EQ(s.fuel_used_1, 2201);
  EXPECT_EQ(s.fuel_used_2, 2201);

  // The total falls to 2100.9, and the references stay where they are.
  sim.variables[0x131] = 500;  // burning
  tick();
  EXPECT_EQ(s.fuel_used_1, 2201);
  // The total is now 2500.9 and the references become 2500: the fraction is cut off, not rounded.
  sim.variables[0x131] = 900;  // refuelling
  tick();
  EXPECT_EQ(s.fuel_used_1, 2500);
  EXPECT_EQ(s.fuel_used_2, 2500);

  // Because the references never fall, a single total built on 1e12 would stay in them for good.
  for (double bad : {kNaN, 1e12, -5.0}) {
    sim.variables[0x130] = bad;
    tick();
    EXPECT_EQ(s.fuel_used_1, 2500) << bad;
  }
  // The first good reading works again: 800.6, 1000 and 900 make 2700.6, cut to 2700.
  sim.variables[0x130] = 1000;
  tick();
  EXPECT_EQ(s.fuel_used_1, 2700);
}

TEST_F(SystemsTest, EngineStartRequests) {
  struct Case {
    const char* what;
    std::function<void(StateStore&, FakeSimulator&)> set;
    int engine1, engine2;  // start events in one tick
  };
  // Meets the conditions for both engines except the fuel feed, so that a row shows the effect of
  // the one thing it changes.
  const auto ready = [](StateStore& s, FakeSimulator& sim) {
    s.StarterKnob = 2;
    s.DCBatBus = true;
    s.BleedL = true;
    sim.variables = {{0x230, 1}, {0x23A, 1}, {0x270, 0}, {0x283, 0}};
  };
  // A request needs a speed below 5 %: 4.99 still sends one and 5.0 does not. Each engine is
  // judged by itself, so a bad speed on engine 2 leaves the request for engine 1 alone.
  const Case cases[] = {
      {"both ready", [](StateStore&, FakeSimulator&) {}, 1, 1},
      {"right duct alone", [](StateStore& s, FakeSimulator&) { s.BleedL = false, s.BleedR = true; }, 1, 1},
      {"no bleed", [](StateStore& s, FakeSimulator&) { s.BleedL = false; }, 0, 0},
      {"no DC BAT", [](StateStore& s, FakeSimulator&) { s.DCBatBus = false; }, 0, 0},
      {"selector at 1", [](StateStore& s, FakeSimulator&) { s.StarterKnob = 1; }, 0, 0},
      {"selector in the middle", [](StateStore& s, FakeSimulator&) { s.StarterKnob = 0; }, 0, 0},
      {"engine 1 master off", [](StateStore&, FakeSimulator& sim) { sim.variables[0x230] = 0; }, 0, 1},
      {"engine 2 master off", [](StateStore&, FakeSimulator& sim) { sim.variables[0x23A] = 0; }, 1, 0},
      {"engine 1 at 4.99 %", [](StateStore&, FakeSimulator& sim) { sim.variables[0x270] = 4.99; }, 1, 1},
      {"engine 1 at exactly 5.0 %", [](StateStore&, FakeSimulator& sim) { sim.variables[0x270] = 5.0; }, 0, 1},
      {"engine 2 at exactly 5.0 %", [](StateStore&, FakeSimulator& sim) { sim.variables[0x283] = 5.0; }, 1, 0},
      {"engine 2 speed not a number", [](StateStore&, FakeSimulator& sim) { sim.variables[0x283] = kNaN; }, 1, 0},
  };
  for (const Case& c : cases) {
    Module fresh = new_module();
    ready(fresh.state, sim);
    // The feed flags are not part of the panel state that ready receives, so they are set here.
    fresh.systems.fuel_eng1_feed = fresh.systems.fuel_eng2_feed = true;
    // Has to follow ready, which replaces the whole variable table and would wipe the row's
    // values.
    c.set(fresh.state, sim);
    sim.events.clear();
    eng_start_step(fresh);
    EXPECT_EQ(sim.count(0x102FC), c.engine1) << c.what;
    EXPECT_EQ(sim.count(0x102FD), c.engine2) << c.what;
  }
  // Without fuel to an engine its start is not requested.
  Module dry = new_module();
  ready(dry.state, sim);
  // Engine 1 keeps its feed flag at false, the one condition it lacks.
  dry.systems.fuel_eng2_feed = true;
  sim.events.clear();
  eng_start_step(dry);
  EXPECT_EQ(sim.count(0x102FC), 0);
  EXPECT_EQ(sim.count(0x102FD), 1);
}

// The engine start as the panels set it up, on the tick: batteries, APU with bleed, the left
// pumps, the mode selector at start and the engine 1 master; the start request repeats every
// tick until the engine passes 5 %, and generator 1 comes on line above 10 %.
TEST_F(SystemsTest, EngineStartOnTheTick) {
  batteries_on();
  s.elec_gen1_pos = true;
  s.lovh_apu_master_pos = 1;
  s.lovh_apu_start_pos = 1;
  s.airc_apubleed = true;
  s.fuel_left_tank_1 = s.fuel_left_tank_2 = true;
  // The APU becomes available on tick 72: two ticks to begin the start and 70 to warm up. That
  // leaves eight to spare.
  tick(80);
  ASSERT_TRUE(s.APUBleed);
  ASSERT_TRUE(s.BleedL);
  ASSERT_EQ(sim.count(0x102FC), 0) << "the mode selector is not at start";

  s.StarterKnob = 2;
  sim.variables[0x230] = 1;
  int requests = 0;
  // One tick for each speed. Four of them lie below 5 %, which gives the four requests checked
  // after the loop.
  for (double n1 : {0.0, 1.0, 2.5, 4.9, 5.0, 8.0, 10.9, 11.0}) {
    sim.variables[0x270] = n1;
    tick();
    // Assigned and not added, because the count already covers the whole log.
    requests = sim.count(0x102FC);
    EXPECT_EQ(s.Gen1Power, n1 >= 11.0) << n1;
  }
  EXPECT_EQ(requests, 4);
  // The generator step runs before the bus step, so AC bus 1 is up in the same tick that first
  // read 11 %.
  EXPECT_TRUE(s.ACBus1);
}

}  // namespace
}  // namespace pellwick
