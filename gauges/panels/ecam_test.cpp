// The ECAM control panels worked by clicks: the brightness knobs and their pictures, the four
// selectors, the page buttons setting the system display's page with their bars, on ECAM and
// on its copy ECA2.
#include "gauges/panels/ecam.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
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

// Indexed by page number, so the order has to follow the values the click handlers store:
// kPages[3] is the ELEC button, which sets sd_Mode to 3.
const Action kPages[] = {Action::EcamPageEngine, Action::EcamPageBleed, Action::EcamPagePress, Action::EcamPageElec,
                         Action::EcamPageHyd,    Action::EcamPageFuel,  Action::EcamPageApu,   Action::EcamPageCond,
                         Action::EcamPageDoor,   Action::EcamPageWheel, Action::EcamPageFctl};
// In the same order as kPages, so that one page number picks both a button and its bar.
const Role kBars[] = {Role::EcamPageEngineBar, Role::EcamPageBleedBar, Role::EcamPagePressBar, Role::EcamPageElecBar,
                      Role::EcamPageHydBar,    Role::EcamPageFuelBar,  Role::EcamPageApuBar,   Role::EcamPageCondBar,
                      Role::EcamPageDoorBar,   Role::EcamPageWheelBar, Role::EcamPageFctlBar};

// Both ECAM control panels' windows open and DC ESS powered.
struct Ecam {
  Panel panel;
  // Opens both windows before advancing the simulation, so that the tests start with the two
  // gauges already running.
  Ecam() {
    panel.sim().panels()->open_window(23);
    panel.sim().panels()->open_window(24);
    panel.switch_panel_lights(false);
    panel.advance(110ms);
  }
  Module& m() { return panel.module(); }
  StateStore& st() { return m().state; }
};

// Clicks each page button twice on each panel: the first click must set the page with one quiet
// click, the second must leave both the page and the click counts as they were.
TEST(EcamControl, PageButtonsSetTheSystemDisplaysPageAndClickOnlyOnAChange) {
  Ecam e;
  for (const char* gauge : {"ECAM", "ECA2"}) {
    PanelGauge g(e.panel, gauge);
    // Starting at page 0 and counting down from 10 makes every first click a change: 0 to 10, 10
    // to 9, and at last 1 to 0. Counting up would begin with a click on the page already shown,
    // which makes no sound. The reset also readies the store for the second gauge, which shares
    // it.
    e.st().sd_Mode = 0;
    for (std::int32_t page = 10; page >= 0; --page) {
      const Clicks before = Clicks::of(e.m());
      g.click(kPages[page]);
      EXPECT_EQ(e.st().sd_Mode, page) << gauge << " page " << page;
      EXPECT_EQ(Clicks::of(e.m()) - before, (Clicks{1, 0, 0})) << gauge << " page " << page;
      const Clicks again = Clicks::of(e.m());
      g.click(kPages[page]);
      EXPECT_EQ(e.st().sd_Mode, page) << gauge;
      EXPECT_EQ(Clicks::of(e.m()), again) << gauge << " the page shown: no sound";
    }
  }
}

// Checks the bars in two ways: by asking each element for its image after setting the store
// directly, then by clicking a button and looking at what both panels draw.
TEST(EcamControl, PageBarShowsThePageWithPowerAndEveryBarUnderTheLightTest) {
  Ecam e;
  StateStore& s = e.st();
  PanelGauge ecam(e.panel, "ECAM");
  struct Case {
    const char* name;
    bool powered, light_test;
    std::int32_t page;
    std::vector<int> shown;  // the pages whose bars show
  };
  // The light test cases keep page 4 selected yet expect all eleven bars, with and without the
  // bus, which shows that neither the page nor the power matters then.
  const Case cases[] = {
      {"powered on HYD", true, false, 4, {4}},
      {"powered on F/CTL", true, false, 10, {10}},
      {"no power", false, false, 4, {}},
      {"light test", true, true, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"light test without power", false, true, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    s.DCEssBus = c.powered, s.LightTest = c.light_test, s.sd_Mode = c.page;
    for (int page = 0; page <= 10; ++page) {
      // A bar that shows returns image 0 and a dark one returns -1, so each page number is looked
      // up in the case's list to choose between them.
      const bool want = std::find(c.shown.begin(), c.shown.end(), page) != c.shown.end();
      EXPECT_EQ(ecam.image_now(kBars[page]), want ? 0.0 : -1.0) << c.name << " bar " << page;
    }
  }
  // A page set by a click shows its bar on the next drawing of both panels.
  s.LightTest = false;
  e.panel.switch_panel_lights(false);
  e.panel.advance(300ms);
  ecam.click(Action::EcamPageElec);
  // The drawing checks below expect page 3 by number, so the test stops here if the click did not
  // set it.
  ASSERT_EQ(s.sd_Mode, 3);
  for (const char* gauge : {"ECAM", "ECA2"}) {
    PanelGauge g(e.panel, gauge);
    // The click was made on ECAM alone; ECA2 has to draw the same bar because both read the one
    // sd_Mode. A dark bar has no entry among the drawn images, hence a count of 0.
    const auto drawn = g.draw();
    for (int page = 0; page <= 10; ++page)
      EXPECT_EQ(drawn.images.count(kBars[page]), page == 3 ? 1u : 0u) << gauge << " bar " << page;
  }
}

// Covers both ends, where the value must stay put, and single steps of 5 between them. The knob's
// picture, the silence and the other display's brightness are checked after each click.
TEST(EcamControl, BrightnessKnobsStepWithoutASoundAndShowTheirStep) {
  Ecam e;
  StateStore& s = e.st();
  PanelGauge ecam(e.panel, "ECAM");
  struct Case {
    Action knob;
    std::int32_t* value;
    Role picture;
    std::int32_t before;
    bool right;
    std::int32_t after;
  };
  const Case cases[] = {
      {Action::EcamEwdBrightness, &s.EWDLights, Role::EcamEwdKnob, 35, false, 35},
      {Action::EcamEwdBrightness, &s.EWDLights, Role::EcamEwdKnob, 35, true, 40},
      {Action::EcamEwdBrightness, &s.EWDLights, Role::EcamEwdKnob, 100, true, 100},
      {Action::EcamSdBrightness, &s.SDLights, Role::EcamSdKnob, 95, true, 100},
      {Action::EcamSdBrightness, &s.SDLights, Role::EcamSdKnob, 60, false, 55},
  };
  for (const Case& c : cases) {
    // Both values go to 70 before the case's own start is written, so the knob not being turned
    // has a known value to be compared with at the end. In the other order this line would wipe
    // out the start value.
    s.EWDLights = s.SDLights = 70;
    *c.value = c.before;
    const Clicks before = Clicks::of(e.m());
    ecam.click(c.knob, c.right);
    EXPECT_EQ(*c.value, c.after) << c.before << (c.right ? " up" : " down");
    // The picture follows from the new value: 40 gives 1, 55 gives 4 and 100 gives 13.
    EXPECT_EQ(ecam.image_now(c.picture), (c.after - 35) / 5) << c.after;
    EXPECT_EQ(Clicks::of(e.m()), before);
    // Each knob steps its own display only.
    EXPECT_EQ(c.value == &s.EWDLights ? s.SDLights : s.EWDLights, 70);
  }
  // The knob's picture has a place for every step, 0 at 35 to 13 at 100.
  const artwork::GaugeArt* art = artwork::find("ECAM");
  // Finds the knob's element, then the image it names, to read how many pictures that image holds.
  // From 35 to 100 in steps of 5 there are 13 steps and so 14 positions.
  for (const artwork::ElementSpec& el : art->chain)
    if (el.role == Role::EcamEwdKnob) {
      int count = 0;
      for (const artwork::ImageSpec& i : art->images)
        if (i.id == el.image) count = i.count;
      EXPECT_EQ(count, 14);
    }
}

// Drives each selector past both ends on both panels. The position is set back to 0 for each
// gauge, since the two copies move the same stored value.
TEST(EcamControl, SelectorsStepWithinTheirThreePositions) {
  Ecam e;
  StateStore& s = e.st();
  struct Knob {
    Action area;
    std::int32_t* value;
    Role picture;
  };
  const Knob knobs[] = {{Action::EcamAttKnob, &s.ecam_att_pos, Role::EcamAttKnob},
                        {Action::EcamAirKnob, &s.ecam_air_pos, Role::EcamAirKnob},
                        {Action::EcamEisKnob, &s.ecam_eis_pos, Role::EcamEisKnob},
                        {Action::EcamEcamKnob, &s.ecam_ecam_pos, Role::EcamEcamKnob}};
  for (const char* gauge : {"ECAM", "ECA2"}) {
    PanelGauge g(e.panel, gauge);
    for (const Knob& k : knobs) {
      *k.value = 0;
      std::vector<std::int32_t> seen;
      std::uint32_t loud = 0;
      // From 0 the clicks go down, up, up, up, down. The first and the fourth push against an end,
      // giving positions 0, 1, 2, 2, 1 and three real moves, which is the number of loud clicks
      // expected.
      for (const bool right : {false, true, true, true, false}) {
        const Clicks before = Clicks::of(e.m());
        g.click(k.area, right);
        seen.push_back(*k.value);
        loud += (Clicks::of(e.m()) - before).loud;
        EXPECT_EQ(g.image_now(k.picture), *k.value);
      }
      EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 1, 2, 2, 1})) << gauge;
      EXPECT_EQ(loud, 3u) << gauge << ": a loud click on each move only";
    }
  }
}

// Looking up the page buttons on ECA2 as well shows that its areas can be found, so the missing
// close area is a real difference between the panels and not a failed lookup.
TEST(EcamControl, OnlyTheFirstPanelHasTheCloseArea) {
  EXPECT_TRUE(testing::area_centre("ECAM", Action::EcamClose).has_value());
  EXPECT_FALSE(testing::area_centre("ECA2", Action::EcamClose).has_value());
  for (Action page : kPages) EXPECT_TRUE(testing::area_centre("ECA2", page).has_value());
}

}  // namespace
}  // namespace pellwick
