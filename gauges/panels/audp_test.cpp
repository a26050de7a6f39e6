// The audio control panel worked by clicks: each button's event without sound or power, the
// buttons' pictures from their variables and the three lights' rules.
#include "gauges/panels/audp.h"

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

// The table states the panel's wiring a second time, so that a row changed in only one of the two
// shows up as a wrong event or picture. One test clicks all the buttons and then draws them, with
// power and without. The other goes through the lights' rules by setting the power and light test
// flags directly and pinning the variables.
struct Button {
  Action area;
  Role picture;
  std::int32_t event, variable;
};
constexpr Button kButtons[] = {
    {Action::AudpButton1, Role::AudpButton1, 0x1039F, 0x36A}, {Action::AudpButton2, Role::AudpButton2, 0x103A0, 0x36B},
    {Action::AudpButton3, Role::AudpButton3, 0x103A1, 0x36C}, {Action::AudpButton4, Role::AudpButton4, 0x10132, 0x36D},
    {Action::AudpButton5, Role::AudpButton5, 0x10133, 0x36E}, {Action::AudpButton6, Role::AudpButton6, 0x103AD, 0x371},
    {Action::AudpButton7, Role::AudpButton7, 0x10134, 0x36F}, {Action::AudpButton8, Role::AudpButton8, 0x10136, 0x370},
};

TEST(AudioControlPanel, ButtonsSendTheirEventsSilentlyWithOrWithoutPowerAndShowTheirVariableWithPower) {
  for (const bool powered : {false, true}) {
    CentrePedestal p(powered);
    PanelGauge audp{p.panel, "AUDP"};
    // Taken once before the eight clicks: the difference must be zero over the whole loop, as the
    // buttons make no sound.
    const Clicks before = p.clicks();
    for (const Button& b : kButtons) {
      p.panel.clear_key_events();
      audp.click(b.area);
      EXPECT_EQ(testing::events(p.panel), (Events{{b.event, 0}})) << powered << " " << std::hex << b.event;
    }
    EXPECT_EQ(p.clicks() - before, Clicks{});
    // Every other button is on, in the table's order, so a picture that reads the variable of the
    // row beside it shows the wrong image.
    for (std::size_t i = 0; i < std::size(kButtons); ++i) p.panel.pin(kButtons[i].variable, i % 2 == 0 ? 1.0 : 0.0);
    const PanelGauge::Drawn d = audp.draw();
    // With power the even rows show 1 and the odd rows 0; without power all show 0, though the
    // same variables are on.
    for (std::size_t i = 0; i < std::size(kButtons); ++i)
      EXPECT_EQ(d.images.at(kButtons[i].picture), powered && i % 2 == 0 ? 1 : 0) << powered << " " << i;
  }
}

TEST(AudioControlPanel, LightsShowTheTestNothingWithoutPowerElseTheButtonsState) {
  CentrePedestal p(true);
  PanelGauge audp{p.panel, "AUDP"};
  struct Case {
    bool power, test;
    double variable;
    double image;
  };
  // Power, test, variable, then the image: 0 is lit, -1 is nothing. The last row has neither power
  // nor the variable, and the test must still light it.
  const Case cases[] = {
      {true, false, 1, 0},   {true, false, 0, -1}, {true, true, 0, 0},
      {false, false, 1, -1}, {false, true, 0, 0},
  };
  // The lights read the same variables as the three upper buttons, so pinning 0x36A drives the
  // first button's picture as well as its light.
  const std::pair<Role, std::int32_t> lights[] = {
      {Role::AudpLight1, 0x36A}, {Role::AudpLight2, 0x36B}, {Role::AudpLight3, 0x36C}};
  for (const Case& c : cases) {
    p.m().state.DCEssBus = c.power;
    p.m().state.LightTest = c.test;
    for (const auto& [light, variable] : lights) {
      p.panel.pin(variable, c.variable);
      EXPECT_EQ(audp.image_now(light), c.image) << c.power << c.test << c.variable;
    }
  }
}

}  // namespace
}  // namespace pellwick
