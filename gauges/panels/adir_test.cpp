// The ADIRS panel: the IR pushbuttons gated by power with their ALIGN lights, the data selector
// and the ON BAT legend.
#include "gauges/panels/adir.h"

#include <gtest/gtest.h>

#include "gauges/panels/overhead_test_support.h"

namespace pellwick {
namespace {

using artwork::Action;
using artwork::Role;
using testing::Clicks;
using testing::Overhead;

// Works the panel through the gauge's click areas and checks the stored state, the pictures and
// the counted sounds. The steps build on each other: the loop leaves power on and only the third
// IR set, which the light test check at the end relies on.
TEST(AdirPanel, IrButtonsAlignWithPowerAndTheSelectorSteps) {
  Overhead o("ADIR");
  StateStore& s = o.s();
  const std::tuple<Action, Role, bool StateStore::*> irs[] = {
      {Action::AdirIr1, Role::AdirIr1Light, &StateStore::adir_ir1},
      {Action::AdirIr2, Role::AdirIr2Light, &StateStore::adir_ir2},
      {Action::AdirIr3, Role::AdirIr3Light, &StateStore::adir_ir3}};
  for (const auto& [action, light, value] : irs) {
    // All three are cleared so that the check after the click also catches a button that changes a
    // neighbour's flag.
    for (const auto& [a, l, v] : irs) s.*v = false;
    const Clicks clicks = o.clicks();
    o.power(false);
    o.gauge.click(action);
    EXPECT_FALSE(s.*value);
    o.power(true);
    o.gauge.click(action);
    for (const auto& [a, l, v] : irs) EXPECT_EQ(s.*v, v == value) << static_cast<int>(action);
    EXPECT_EQ(o.image(light), 1) << "ALIGN";
    // Two quiet clicks: the press refused without power sounds as well as the accepted one.
    EXPECT_EQ(o.clicks() - clicks, (Clicks{2, 0, 0}));
  }
  s.adir_data = 2;
  const Clicks clicks = o.clicks();
  o.gauge.click(Action::AdirDataSelector, true);
  // A right click at the top neither moves nor sounds, so the single normal click counted below
  // belongs to the left click.
  EXPECT_EQ(s.adir_data, 2);
  o.gauge.click(Action::AdirDataSelector);
  EXPECT_EQ(o.image(Role::AdirDataSelector), 1);
  EXPECT_EQ(o.clicks() - clicks, (Clicks{0, 1, 0}));
  s.LightTest = false;
  EXPECT_EQ(o.image(Role::AdirOnBatLight), -1);
  s.LightTest = true;
  EXPECT_EQ(o.image(Role::AdirOnBatLight), 0);
  // The light test picture, shown although this IR is off.
  EXPECT_EQ(o.image(Role::AdirIr2Light), 3);
}

}  // namespace
}  // namespace pellwick
