// The engine start panel worked by clicks: the mode selector's turns and stops, the master
// switches' events by the simulator's switch, what they show, and an engine started from the
// panel on the simulator stand-in with the module's systems running.
#include "gauges/panels/engs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/testing/panel.h"
#include "sim/panels.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using artwork::Action;
using artwork::Role;
using testing::Clicks;
using testing::Panel;
using testing::PanelGauge;
using Events = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The centre pedestal open, unpowered: nothing of ENGS needs power.
struct EngineStart {
  Panel panel;
  PanelGauge engs{panel, "ENGS"};
  EngineStart() {
    panel.sim().panels()->open_window(21);
    panel.advance(110ms);
    m().state.DCEssBus = false;
    panel.clear_key_events();
  }
  Module& m() { return panel.module(); }
  Clicks clicks() { return Clicks::of(m()); }
};

TEST(EngineStartPanel, SelectorTurnsFromTheMiddleAndBackAndStopsAtItsOwnEnd) {
  EngineStart e;
  struct Case {
    std::int32_t from;
    bool right;
    std::int32_t to;
  };
  const Case cases[] = {
      {0, false, 1}, {1, false, 1}, {2, false, 0},  // left: middle to left, right back to middle
      {0, true, 2},  {2, true, 2},  {1, true, 0},   // right: middle to right, left back to middle
  };
  for (const Case& c : cases) {
    e.m().state.StarterKnob = c.from;
    const Clicks before = e.clicks();
    e.engs.click(Action::EngsModeSelector, c.right);
    EXPECT_EQ(e.m().state.StarterKnob, c.to) << c.from << (c.right ? " right" : " left");
    EXPECT_EQ(e.clicks() - before, (Clicks{0, c.to != c.from ? 1u : 0u, 0})) << c.from << (c.right ? " right" : " left");
    EXPECT_EQ(e.engs.image_now(Role::EngsSelector), c.to);
  }
  EXPECT_TRUE(e.panel.key_events().empty()) << "the selector sends nothing itself";
}

TEST(EngineStartPanel, MastersSendOnOrOffByTheSimulatorsSwitchAndShowIt) {
  EngineStart e;
  struct Case {
    Action master;
    Role picture;
    std::int32_t variable;
    double reads;
    std::int32_t sent;
    int image;
  };
  const Case cases[] = {
      {Action::EngsMaster1, Role::EngsMaster1, 0x230, 0, 0x101BF, 1},
      {Action::EngsMaster1, Role::EngsMaster1, 0x230, 1, 0x101C3, 0},
      {Action::EngsMaster1, Role::EngsMaster1, 0x230, 0.25, 0x101C3, 0},
      {Action::EngsMaster2, Role::EngsMaster2, 0x23A, 0, 0x101C4, 1},
      {Action::EngsMaster2, Role::EngsMaster2, 0x23A, 1, 0x101C8, 0},
  };
  for (const Case& c : cases) {
    e.panel.pin(c.variable, c.reads);
    e.panel.clear_key_events();
    EXPECT_EQ(e.engs.image_now(c.picture), c.image) << std::hex << c.variable << " at " << c.reads;
    const Clicks before = e.clicks();
    e.engs.click(c.master);
    EXPECT_EQ(testing::events(e.panel), (Events{{c.sent, 0}})) << std::hex << c.variable << " at " << c.reads;
    EXPECT_EQ(e.clicks() - before, (Clicks{0, 1, 0}));
    e.panel.release(c.variable);
  }
  // The simulator's switch follows the events: on, then off again.
  e.panel.set_variable(0x230, 0);
  e.engs.click(Action::EngsMaster1);
  EXPECT_EQ(e.panel.variable(0x230), 1.0);
  EXPECT_EQ(e.engs.image_now(Role::EngsMaster1), 0);
  e.engs.click(Action::EngsMaster1);
  EXPECT_EQ(e.panel.variable(0x230), 0.0);
  // What the last frame drew agrees.
  e.panel.set_variable(0x23A, 1);
  e.m().state.StarterKnob = 2;
  const PanelGauge::Drawn d = e.engs.draw();
  EXPECT_EQ(d.images.at(Role::EngsMaster1), 1);
  EXPECT_EQ(d.images.at(Role::EngsMaster2), 0);
  EXPECT_EQ(d.images.at(Role::EngsSelector), 2);
}

TEST(EngineStartPanel, EngineOneSpoolsToIdleFromThePanel) {
  Panel panel;
  PanelGauge engs{panel, "ENGS"};
  panel.sim().panels()->open_window(21);
  ASSERT_EQ(panel.variable(0x270), 0.0) << "the aircraft stands cold and dark";
  // Battery, APU and its bleed, the left pumps, as the overhead panel sets them.
  StateStore& s = panel.module().state;
  s.elec_bat_switch_1_pos = s.elec_bat_switch_2_pos = true;
  s.Battery1Load = s.Battery2Load = 30;
  s.elec_gen1_pos = true;
  s.lovh_apu_master_pos = 1;
  s.lovh_apu_start_pos = 1;
  s.airc_apubleed = true;
  s.fuel_left_tank_1 = s.fuel_left_tank_2 = true;
  for (int i = 0; i < 120 && !s.BleedL; ++i) panel.advance(250ms);
  ASSERT_TRUE(s.BleedL) << "the APU's bleed reaches the left engine";

  engs.click(Action::EngsModeSelector, true);
  ASSERT_EQ(s.StarterKnob, 2);
  engs.click(Action::EngsMaster1);
  ASSERT_EQ(panel.variable(0x230), 1.0);
  for (int i = 0; i < 4 * 120 && panel.variable(0x270) < 20.5; ++i) panel.advance(250ms);
  panel.advance(5s);
  EXPECT_NEAR(panel.variable(0x270), 21.0, 0.5) << "engine 1 runs at idle";
  EXPECT_EQ(panel.variable(0x283), 0.0) << "engine 2 stays still";

  // Back to the middle and on to the left position: a further left click there does nothing,
  // not even click.
  engs.click(Action::EngsModeSelector);
  engs.click(Action::EngsModeSelector);
  ASSERT_EQ(s.StarterKnob, 1);
  const Clicks before = Clicks::of(panel.module());
  panel.clear_key_events();
  engs.click(Action::EngsModeSelector);
  EXPECT_EQ(s.StarterKnob, 1);
  EXPECT_EQ(Clicks::of(panel.module()) - before, Clicks{});
  EXPECT_TRUE(panel.key_events().empty());
}

}  // namespace
}  // namespace pellwick
