// The TO/GA button worked by clicks: the request by the on-ground flag and its cancel, the
// autothrottle arm event, the simulator's TO/GA engaged in the air, the autothrust, the link
// sync, the power rule and the click without the panel block.
#include "gauges/panels/toga.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/panels/pedestal_test_support.h"
#include "link/blocks.h"
#include "link/gauge_blocks.h"

namespace pellwick {
namespace {

using artwork::Action;
using testing::CentrePedestal;
using testing::Clicks;
using testing::PanelGauge;
using Events = std::vector<std::pair<std::int32_t, std::int32_t>>;

constexpr std::int32_t kArmAutothrottle = 0x10144, kTogaToggle = 0x10145;

struct Toga : CentrePedestal {
  PanelGauge toga{panel, "TOGA"};
  explicit Toga(bool powered) : CentrePedestal(powered) {}
  fmlink::FM_Panel* block() { return m().fmc_blocks.mapped<fmlink::FM_Panel>(); }
  fmlink::FM_Performance* performance() { return m().fmc_blocks.mapped<fmlink::FM_Performance>(); }
};

TEST(TogaButton, PressedTwiceRequestsThenCancelsAndKeepsTheAutothrust) {
  for (const bool ground : {true, false}) {
    Toga t(true);
    ASSERT_NE(t.block(), nullptr);
    ASSERT_NE(t.performance(), nullptr);
    t.panel.pin(0x3C, ground ? 1 : 0);
    t.panel.pin(0x7B, 0);
    t.m().state.aplt_AThr = false;
    t.block()->toga = 0;
    t.m().state.aplt_Alt = 7000;
    t.performance()->mcp_altitude = 0;
    const Clicks before = t.clicks();
    t.toga.click(Action::TogaButton);
    EXPECT_EQ(t.block()->toga, ground ? 1 : 2) << ground;
    EXPECT_TRUE(t.m().state.aplt_AThr);
    // In the air the simulator's TO/GA mode is engaged with it: the go-around thrust at once.
    EXPECT_EQ(testing::events(t.panel), ground ? (Events{{kArmAutothrottle, 0}})
                                               : (Events{{kArmAutothrottle, 0}, {kTogaToggle, 0}}));
    EXPECT_EQ(t.performance()->mcp_altitude, 7000.0f) << "the link was synced";
    EXPECT_EQ(t.clicks() - before, (Clicks{1, 0, 0}));
    // Again, with the simulator's autothrottle armed now: no event, the request cancelled.
    t.panel.pin(0x7B, 1);
    t.panel.clear_key_events();
    t.toga.click(Action::TogaButton);
    EXPECT_EQ(t.block()->toga, 0) << ground;
    EXPECT_TRUE(t.m().state.aplt_AThr) << "the cancel leaves the autothrust on";
    EXPECT_TRUE(t.panel.key_events().empty());
    EXPECT_EQ(t.clicks() - before, (Clicks{2, 0, 0}));
  }
}

TEST(TogaButton, WithoutPowerItOnlyClicks) {
  Toga t(false);
  t.panel.pin(0x7B, 0);
  t.panel.pin(0x3C, 1);
  t.m().state.aplt_AThr = false;
  for (const std::int32_t standing : {0, 2}) {
    t.block()->toga = standing;
    const Clicks before = t.clicks();
    t.toga.click(Action::TogaButton);
    EXPECT_EQ(t.clicks() - before, (Clicks{1, 0, 0}));
    EXPECT_EQ(t.block()->toga, standing);
  }
  EXPECT_FALSE(t.m().state.aplt_AThr);
  EXPECT_TRUE(t.panel.key_events().empty());
}

TEST(TogaButton, WithoutThePanelBlockTheRestOfTheClickActs) {
  Toga t(true);
  t.panel.pin(0x7B, 0);
  t.panel.pin(0x3C, 0);
  t.m().state.aplt_AThr = false;
  fmlink::BlockManager(t.m().fmc_blocks, fmlink::BlockId::Panel).unmap();
  ASSERT_EQ(t.block(), nullptr);
  t.toga.click(Action::TogaButton);
  EXPECT_TRUE(t.m().state.aplt_AThr);
  EXPECT_EQ(testing::events(t.panel), (Events{{kArmAutothrottle, 0}, {kTogaToggle, 0}}));
}

}  // namespace
}  // namespace pellwick
