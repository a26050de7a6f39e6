// The pushback panel worked by clicks: the commands written to the simulator's pushback offset
// and kept for the pushback step, the simulator pushing back and stopping, the pushback step
// following, the event buttons and the corner's window.
#include "gauges/panels/push.h"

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
#include "platform/fsuipc/offset_space.h"
#include "sim/panels.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using artwork::Action;
using testing::Clicks;
using testing::Panel;
using testing::PanelGauge;
using Events = std::vector<std::pair<std::int32_t, std::int32_t>>;

constexpr std::uint32_t kCommand = 0x31F4, kStatus = 0x31F0;
constexpr std::int32_t kPushbackToggle = 0x10356, kPushbackFlag = 0x362;

struct Pushback {
  Panel panel;
  PanelGauge push{panel, "PUSH"};
  Pushback() {
    panel.sim().panels()->open_window(25);
    panel.advance(300ms);
    panel.module().state.DCEssBus = false;  // nothing of it needs power
    panel.clear_key_events();
    offsets().clear_writes();
  }
  platform::fsuipc::OffsetSpace& offsets() { return panel.sim().host().offsets; }
};

TEST(Pushback, CommandsReachTheSimulatorWhichPushesBackAndStops) {
  Pushback p;
  Module& m = p.panel.module();
  const Clicks clicks = Clicks::of(m);
  struct Step {
    Action button;
    std::int32_t command;
    bool pushing;
  };
  const Step steps[] = {{Action::PushCmd1, 1, true},
                        {Action::PushCmd0, 0, true},
                        {Action::PushCmd2, 2, true},
                        {Action::PushCmd3, 3, false}};
  std::vector<platform::fsuipc::WriteRecord> want;
  for (const Step& s : steps) {
    p.push.click(s.button);
    want.push_back({kCommand, {static_cast<std::uint8_t>(s.command), 0, 0, 0}});
    EXPECT_EQ(p.offsets().writes(), want);
    EXPECT_EQ(m.state.push_curcmd, s.command);
    EXPECT_EQ(p.offsets().get<std::int32_t>(kStatus), s.pushing ? s.command : 3) << s.command;
    // The pushback step on the next systems tick starts or ends the simulator's pushback.
    p.panel.advance(300ms);
    EXPECT_EQ(p.panel.variable(kPushbackFlag), s.pushing ? 1.0 : 0.0) << s.command;
  }
  // One toggle to start the pushback and one to end it: the commands between keep it running.
  EXPECT_EQ(testing::events(p.panel, kPushbackToggle), (Events{{kPushbackToggle, 0}, {kPushbackToggle, 0}}));
  EXPECT_EQ(Clicks::of(m), clicks) << "the panel makes no sound";
}

TEST(Pushback, EventButtonsSendTheirEventsAndTheCornerTogglesTheWindow) {
  Pushback p;
  Module& m = p.panel.module();
  const Clicks clicks = Clicks::of(m);
  p.push.click(Action::PushEvent10355);
  p.push.click(Action::PushEvent10357);
  EXPECT_EQ(testing::events(p.panel), (Events{{0x10355, 0}, {0x10357, 0}}));
  EXPECT_TRUE(p.offsets().writes().empty());
  EXPECT_EQ(Clicks::of(m), clicks);
  ASSERT_TRUE(p.panel.sim().panels()->window_open(25));
  p.push.click(Action::Window25Toggle);
  EXPECT_FALSE(p.panel.sim().panels()->window_open(25));
}

}  // namespace
}  // namespace pellwick
