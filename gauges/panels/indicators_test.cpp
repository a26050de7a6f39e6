// The indicator conventions every panel's element callbacks follow.
#include "gauges/panels/indicators.h"

#include <gtest/gtest.h>

#include "gauges/module/module.h"
#include "gauges/testing/panel.h"

namespace pellwick {
namespace {

TEST(Indicators, PushbuttonLightsShowTheTestThenGoDarkWithoutPowerElseTheirImage) {
  testing::Panel panel;
  Module& m = panel.module();
  struct Case {
    bool light_test, powered;
    int lit;
    double image;
  };
  const Case cases[] = {
      {true, true, pushbutton::lower, 3},   {true, false, pushbutton::dark, 3},  // the test lights both, even dark
      {false, false, pushbutton::upper, 0},                                     // no power: dark
      {false, true, pushbutton::lower, 1},  {false, true, pushbutton::upper, 2},
      {false, true, pushbutton::dark, 0},
  };
  for (const Case& c : cases) {
    m.state.LightTest = c.light_test;
    m.state.DCEssBus = c.powered;
    EXPECT_EQ(pushbutton_light(m, c.lit), c.image) << c.light_test << c.powered << c.lit;
  }
}

TEST(Indicators, SingleImagesShowOrDrawNothingAndKnobsShowTheirPosition) {
  EXPECT_EQ(single_image(true), 0.0);
  EXPECT_EQ(single_image(false), -1.0);
  EXPECT_EQ(position_image(4), 4.0);
  // The readout colours in the string elements' byte order (red lowest).
  EXPECT_EQ(readout::amber, 0x0005C7FFu);
  EXPECT_EQ(readout::green, 0x0019CE25u);
}

}  // namespace
}  // namespace pellwick
