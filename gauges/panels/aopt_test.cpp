// The options panel worked by clicks: each line's option toggled and shown, Autotune handed to
// the FMC at once (and kept off the block when it is not mapped), the fuel-used reset, lines
// written only with power and the sixth only with Callouts, the options kept across a panel
// reload through the options file, and the first line's green text in the pedestal's window.
#include "gauges/panels/aopt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "gauges/module/module.h"
#include "gauges/frame/options.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/panels/pedestal_test_support.h"
#include "link/blocks.h"
#include "link/gauge_blocks.h"
#include "platform/draw/draw.h"
#include "platform/profile/profile.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using artwork::Action;
using artwork::Role;
using testing::CentrePedestal;
using testing::Clicks;
using testing::PanelGauge;

struct Line {
  Action area;
  Role text;
  bool Options::*option;
  const char *on, *off;
};
const Line kLines[] = {
    {Action::AoptFbw, Role::AoptLine1, &Options::FBW, "FLY BY WIRE: ON", "FLY BY WIRE: OFF"},
    {Action::AoptCenterHelp, Role::AoptLine2, &Options::Center_Help, "CENTER HELP: ON", "CENTER HELP: OFF"},
    {Action::AoptCallouts, Role::AoptLine3, &Options::Callouts, "CALLOUTS: ON", "CALLOUTS: OFF"},
    {Action::AoptAutotune, Role::AoptLine4, &Options::Autotune, "AUTOTUNE: ON", "AUTOTUNE: OFF"},
    {Action::AoptColdDark, Role::AoptLine5, &Options::ColdDark, "COLD+DARK: ON", "COLD+DARK: OFF"},
};

struct OptionsPanel : CentrePedestal {
  PanelGauge aopt{panel, "AOPT"};
  // The lines' buffers live as long as the module's code, across the panels of one test
  // program: each test starts them empty, as a freshly loaded module has them.
  explicit OptionsPanel(bool powered, testing::PanelSetup setup = {}) : CentrePedestal(powered, std::move(setup)) {
    for (const Role r : {Role::AoptLine1, Role::AoptLine2, Role::AoptLine3, Role::AoptLine4, Role::AoptLine5,
                         Role::AoptLine6})
      aopt.element(r)->text[0] = '\0';
  }
  fmlink::FM_Panel* block() { return m().fmc_blocks.mapped<fmlink::FM_Panel>(); }
};

TEST(OptionsPanel, EachLineTogglesItsOptionAndShowsIt) {
  OptionsPanel p(true);
  for (const Line& l : kLines) {
    bool& option = p.m().options.*l.option;
    for (int i = 0; i < 2; ++i) {
      const bool was = option;
      const Clicks before = p.clicks();
      p.aopt.click(l.area);
      EXPECT_EQ(option, !was) << l.on;
      EXPECT_EQ(p.clicks() - before, (Clicks{1, 0, 0})) << l.on;
      EXPECT_EQ(p.aopt.text_now(l.text), option ? l.on : l.off);
    }
  }
  EXPECT_TRUE(p.panel.key_events().empty());
}

TEST(OptionsPanel, AutotuneReachesTheFmcAtOnceAndSparesAnUnmappedBlock) {
  OptionsPanel p(true);
  ASSERT_NE(p.block(), nullptr);
  p.m().options.Autotune = true;
  p.block()->nav1 = p.block()->nav2 = 1;
  p.aopt.click(Action::AoptAutotune);
  EXPECT_EQ(p.block()->nav1, 0);
  EXPECT_EQ(p.block()->nav2, 0);
  p.aopt.click(Action::AoptAutotune);
  EXPECT_EQ(p.block()->nav1, 1);
  EXPECT_EQ(p.block()->nav2, 1);
  // Without power the option stays and the block is not written.
  p.power(false);
  p.block()->nav1 = p.block()->nav2 = 5;
  p.aopt.click(Action::AoptAutotune);
  EXPECT_TRUE(p.m().options.Autotune);
  EXPECT_EQ(p.block()->nav1, 5);
  // Without the block the option still toggles.
  p.power(true);
  fmlink::BlockManager(p.m().fmc_blocks, fmlink::BlockId::Panel).unmap();
  ASSERT_EQ(p.block(), nullptr);
  const Clicks before = p.clicks();
  p.aopt.click(Action::AoptAutotune);
  EXPECT_FALSE(p.m().options.Autotune);
  EXPECT_EQ(p.clicks() - before, (Clicks{1, 0, 0}));
}

TEST(OptionsPanel, ResetFuelUsedClearsBothEnginesOnlyWithPower) {
  OptionsPanel p(false);
  StateStore& s = p.m().state;
  s.fuel_used_1 = 1234;
  s.fuel_used_2 = 987;
  const Clicks before = p.clicks();
  p.aopt.click(Action::AoptResetFuelUsed);
  EXPECT_EQ(p.clicks() - before, (Clicks{1, 0, 0}));
  EXPECT_EQ(s.fuel_used_1, 1234);
  EXPECT_EQ(s.fuel_used_2, 987);
  p.power(true);
  s.fuel_used_1 = 1234;
  s.fuel_used_2 = 987;
  p.aopt.click(Action::AoptResetFuelUsed);
  EXPECT_EQ(s.fuel_used_1, 0);
  EXPECT_EQ(s.fuel_used_2, 0);
}

TEST(OptionsPanel, LinesAreWrittenOnlyWithPowerAndTheSixthOnlyWithCallouts) {
  OptionsPanel p(false);
  Options& o = p.m().options;
  o.FBW = true;
  o.Callouts = true;
  // Never written yet: empty.
  EXPECT_EQ(p.aopt.text_now(Role::AoptLine1), "");
  EXPECT_EQ(p.aopt.text_now(Role::AoptLine6), "");
  p.power(true);
  PanelGauge::Drawn d = p.aopt.draw();
  EXPECT_EQ(d.texts.at(Role::AoptLine1), "FLY BY WIRE: ON");
  EXPECT_EQ(d.texts.at(Role::AoptLine6), "RESET FUEL USED");
  // Callouts off with power: the sixth line keeps what it showed.
  p.aopt.click(Action::AoptCallouts);
  ASSERT_FALSE(o.Callouts);
  d = p.aopt.draw();
  EXPECT_EQ(d.texts.at(Role::AoptLine3), "CALLOUTS: OFF");
  EXPECT_EQ(d.texts.at(Role::AoptLine6), "RESET FUEL USED");
  // Without power every line keeps its last text, whatever the options are now.
  p.power(false);
  o.FBW = false;
  o.Callouts = true;
  d = p.aopt.draw();
  EXPECT_EQ(d.texts.at(Role::AoptLine1), "FLY BY WIRE: ON");
  EXPECT_EQ(d.texts.at(Role::AoptLine3), "CALLOUTS: OFF");
}

TEST(OptionsPanel, SixthLineStaysEmptyWhileCalloutsIsOff) {
  testing::PanelSetup setup;
  setup.options = "[A319 Options]\nCallouts=0\n";
  OptionsPanel p(true, std::move(setup));
  ASSERT_FALSE(p.m().options.Callouts);
  const PanelGauge::Drawn d = p.aopt.draw();
  EXPECT_EQ(d.texts.at(Role::AoptLine3), "CALLOUTS: OFF");
  EXPECT_EQ(d.texts.at(Role::AoptLine6), "");
}

TEST(OptionsPanel, ToggledOptionsAreSavedToTheOptionsFileAndSurviveAReload) {
  OptionsPanel p(true);
  ASSERT_TRUE(p.m().options.Center_Help) << "the options file's default";
  p.aopt.click(Action::AoptCenterHelp);
  p.aopt.click(Action::AoptFbw);
  const bool fbw = p.m().options.FBW;
  p.panel.reload();
  EXPECT_FALSE(p.m().options.Center_Help);
  EXPECT_EQ(p.m().options.FBW, fbw);
  const auto file = p.panel.root() / "Windows" / "MORVIK.CFG";
  EXPECT_EQ(platform::get_private_profile_string("A319 Options", "Center_Help", "?", file), "0");
  EXPECT_EQ(platform::get_private_profile_string("A319 Options", "FBW", "?", file), fbw ? "1" : "0");
}

TEST(OptionsPanel, PedestalWindowShowsTheFirstLineInGreen) {
  OptionsPanel p(true);
  p.m().options.FBW = true;
  EXPECT_EQ(p.aopt.draw().texts.at(Role::AoptLine1), "FLY BY WIRE: ON");
  const platform::Rect place = testing::gauge_place(PELLWICK_PANEL_CONFIG_FILE, 21, "AOPT");
  const platform::draw::Surface* window = p.panel.window_picture(21);
  ASSERT_NE(window, nullptr);
  const artwork::ElementSpec* line = nullptr;
  for (const artwork::ElementSpec& e : artwork::find("AOPT")->chain)
    if (e.role == Role::AoptLine1) line = &e;
  ASSERT_NE(line, nullptr);
  int green = 0;
  for (int y = 0; y < line->height; ++y)
    for (int x = 0; x < line->width; ++x)
      green += window->pixel(place.left + line->x + x, place.top + line->y + y) == platform::draw::rgb(37, 206, 25);
  EXPECT_GT(green, 20) << "the text is drawn in green";
  // The box's corner, clear of the text, is the readout window's dark.
  EXPECT_EQ(window->pixel(place.left + line->x, place.top + line->y), platform::draw::rgb(14, 16, 18));
}

}  // namespace
}  // namespace pellwick
