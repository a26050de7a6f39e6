// The transponder panel worked by clicks: each digit's two events, the code readout, and
// nothing but the click without DC ESS power.
#include "gauges/panels/atcp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "gauges/panels/artwork.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/panels/pedestal_test_support.h"

namespace pellwick {
namespace {

using artwork::Action;
using artwork::Role;
using testing::CentrePedestal;
using testing::Clicks;
using testing::PanelGauge;
using Events = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The tests click the digits' areas on a powered and an unpowered pedestal and compare the key
// events, the click sounds and the readout. The table pairs each area with its two events, so both
// tests walk the same eight clicks. While the code is pinned the readout holds still; once
// released, the simulator's answer to an event comes through.
struct Digit {
  Action area;
  std::int32_t left, right;
};
constexpr Digit kDigits[] = {{Action::AtcpDigit1, 0x10397, 0x10073},
                             {Action::AtcpDigit2, 0x10398, 0x10074},
                             {Action::AtcpDigit3, 0x10399, 0x10075},
                             {Action::AtcpDigit4, 0x1039A, 0x10076}};

TEST(TransponderPanel, DigitsSendTheirEventsAndTheReadoutShowsTheCode) {
  CentrePedestal p(true);
  PanelGauge atcp{p.panel, "ATCP"};
  p.panel.pin(0x26, 0x7700);
  for (const Digit& d : kDigits)
    for (const bool right : {false, true}) {
      // Cleared before each click, so that the comparison sees this click's one event and not
      // those of earlier passes.
      p.panel.clear_key_events();
      const Clicks before = p.clicks();
      atcp.click(d.area, right);
      EXPECT_EQ(testing::events(p.panel), (Events{{right ? d.right : d.left, 0}})) << static_cast<int>(d.area);
      // The first count is the quiet click; the other two kinds must not move.
      EXPECT_EQ(p.clicks() - before, (Clicks{1, 0, 0}));
    }
  EXPECT_EQ(atcp.text_now(Role::AtcpCodeWindow), "7700");
  p.panel.pin(0x26, 0x1200);
  EXPECT_EQ(atcp.draw().texts.at(Role::AtcpCodeWindow), "1200");
  // Unpinned, the simulator steps the digit clicked: the thousands up from 1 to 2.
  p.panel.release(0x26);
  p.panel.set_variable(0x26, 0x1200);
  atcp.click(Action::AtcpDigit1);
  // Only the top digit differs from 1200, so the step neither carries into nor disturbs the lower
  // three.
  EXPECT_EQ(atcp.text_now(Role::AtcpCodeWindow), "2200");
}

TEST(TransponderPanel, WithoutPowerDigitsOnlyClickAndTheReadoutIsEmpty) {
  CentrePedestal p(false);
  PanelGauge atcp{p.panel, "ATCP"};
  p.panel.pin(0x26, 0x7700);
  for (const Digit& d : kDigits)
    for (const bool right : {false, true}) {
      const Clicks before = p.clicks();
      atcp.click(d.area, right);
      EXPECT_EQ(p.clicks() - before, (Clicks{1, 0, 0}));
    }
  // Checked once after the loop: nothing clears the list in between, so it covers all eight
  // clicks.
  EXPECT_TRUE(p.panel.key_events().empty());
  EXPECT_EQ(atcp.text_now(Role::AtcpCodeWindow), "");
}

}  // namespace
}  // namespace pellwick
