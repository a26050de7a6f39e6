// The systems tick on the simulator stand-in's own aircraft: its variable table, its key
// events and its engine model, the tick on a 250 ms timer of its window system.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/systems/systems.h"
#include "platform/fsapi/fsapi.h"
#include "platform/win/headless.h"
#include "sim/headless.h"
#include "testkit/testkit.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;

// The panel services as the simulator stand-in answers them; remembers the last value each
// variable was read with.
class HostPanel final : public PanelCalls {
 public:
  explicit HostPanel(simhost::Headless& sim) : sim_(sim) {}
  void send_key_event(std::int32_t event_id, std::int32_t value) override { sim_.key_events().send(event_id, value); }
  double variable(std::int32_t id) override {
    platform::fsapi::VariableRecord record;
    record.id = id;
    sim_.variables().look_up(record);
    const double value =
        record.type == platform::fsapi::variable_type::integer ? record.value.integer : record.value.number;
    last_read[id] = value;
    return value;
  }
  bool precompile(const void**, std::int32_t*, const char*) override { return false; }
  bool execute_calculator(const void*, double*, std::int32_t*, const char**) override { return false; }

  int count(std::int32_t event_id) const {
    int n = 0;
    for (const auto& e : sim_.key_events().log()) n += e.id == event_id ? 1 : 0;
    return n;
  }
  std::map<std::int32_t, double> last_read;

 private:
  simhost::Headless& sim_;
};

TEST(SystemsOnTheHost, EngineOneStartsFromColdAndDark) {
  testkit::TempFolder root{"systems_host_test"};
  simhost::Headless sim(root.path());
  HostPanel panel(sim);
  Module m{sim.os(), panel};
  ASSERT_EQ(sim.get(0x270), 0.0) << "the host parks the aircraft cold and dark";

  // The switches as the overhead panels set them: batteries, generator 1, APU master and
  // start with APU bleed, the left pumps.
  StateStore& s = m.state;
  s.elec_bat_switch_1_pos = s.elec_bat_switch_2_pos = true;
  s.Battery1Load = s.Battery2Load = 30;
  s.elec_gen1_pos = true;
  s.lovh_apu_master_pos = 1;
  s.lovh_apu_start_pos = 1;
  s.airc_apubleed = true;
  s.fuel_left_tank_1 = s.fuel_left_tank_2 = true;
  sim.start();
  sim.win().set_timer(250ms, [&m] { systems_timer_proc(m); });
  sim.advance(25s);
  ASSERT_TRUE(s.APUBleed);
  ASSERT_TRUE(s.BleedL);
  EXPECT_EQ(sim.get(0x16C), 1.0) << "the simulator's battery master follows the batteries";
  EXPECT_EQ(sim.key_events().controls().fuel_selector, 1) << "the left pumps select the left tank";
  ASSERT_EQ(panel.count(0x102FC), 0);

  s.StarterKnob = 2;
  sim.pin(0x230, 1);  // engine 1 master
  int requests = 0;
  bool passed_five = false, generator_on = false;
  for (int tick = 0; tick < 4 * 60; ++tick) {
    const int before = panel.count(0x102FC);
    sim.advance(250ms);
    const int sent = panel.count(0x102FC) - before;
    const double seen = panel.last_read[0x270];  // what this tick read
    EXPECT_EQ(sent, seen < 5.0 ? 1 : 0) << "at " << seen << " %";
    EXPECT_EQ(s.Gen1Power, seen >= 11.0) << "at " << seen << " %";
    EXPECT_EQ(s.ACBus1, s.Gen1Power);
    requests += sent;
    passed_five = passed_five || seen >= 5.0;
    if (passed_five) {
      EXPECT_GE(seen, 5.0) << "the engine keeps turning";
    }
    generator_on = generator_on || s.Gen1Power;
  }
  EXPECT_GT(requests, 4);
  EXPECT_TRUE(generator_on);
  EXPECT_NEAR(sim.get(0x270), 21.0, 0.5) << "the engine runs at idle";
  EXPECT_TRUE(s.Gen1Power);
}

}  // namespace
}  // namespace pellwick
