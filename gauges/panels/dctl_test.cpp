// The EFIS control panel worked by clicks on its areas: the map options kept exclusive, the
// knobs and selectors within their ends, the baro knob's events and window, FD and LS, and
// what its elements show.
#include "gauges/panels/dctl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/testing/panel.h"
#include "platform/draw/draw.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using artwork::Action;
using artwork::Role;
using testing::Clicks;
using testing::Panel;
using testing::PanelGauge;

constexpr std::int32_t kSetAltimeter = 0x101F8, kFlightDirector = 0x102F0;

// The panel unpowered: nothing of DCTL needs DC ESS power.
struct Efis {
  Panel panel;
  PanelGauge dctl{panel, "DCTL"};
  Efis() {
    panel.advance(110ms);
    st().DCEssBus = false;
    panel.clear_key_events();
  }
  Module& m() { return panel.module(); }
  StateStore& st() { return m().state; }
  Clicks clicks() { return Clicks::of(m()); }
  std::vector<bool> options() {
    return {st().nd_DisplayWPT, st().nd_DisplayVORD, st().nd_DisplayNDB, st().nd_DisplayARPT};
  }
};

TEST(EfisControl, MapOptionsLightOneAtATime) {
  Efis e;
  e.st().DCEssBus = true;  // its window and bars lit
  struct Step {
    Action button;
    std::vector<bool> after;  // WPT, VOR.D, NDB, ARPT
  };
  const Step steps[] = {
      {Action::DctlNdb, {false, false, true, false}},  {Action::DctlWpt, {true, false, false, false}},
      {Action::DctlWpt, {false, false, false, false}}, {Action::DctlArpt, {false, false, false, true}},
      {Action::DctlVord, {false, true, false, false}}, {Action::DctlVord, {false, false, false, false}},
  };
  for (const Step& s : steps) {
    const Clicks before = e.clicks();
    e.dctl.click(s.button);
    EXPECT_EQ(e.options(), s.after) << static_cast<int>(s.button);
    EXPECT_EQ(e.clicks() - before, (Clicks{1, 0, 0})) << static_cast<int>(s.button);
  }
  // Two options restored lit from an old state: a third clears both.
  e.st().nd_DisplayWPT = e.st().nd_DisplayNDB = true;
  e.dctl.click(Action::DctlArpt);
  EXPECT_EQ(e.options(), (std::vector<bool>{false, false, false, true}));
  // The bars follow.
  const std::pair<Role, bool> bars[] = {
      {Role::DctlWptBar, false}, {Role::DctlVordBar, false}, {Role::DctlNdbBar, false}, {Role::DctlArptBar, true}};
  for (auto [bar, shown] : bars) EXPECT_EQ(e.dctl.image_now(bar), shown ? 0.0 : -1.0) << static_cast<int>(bar);
}

TEST(EfisControl, KnobsAndSelectorsStopAtTheirEndsSilently) {
  Efis e;
  StateStore& s = e.st();
  struct Case {
    const char* name;
    std::int32_t* value;
    std::int32_t start;
    Action area;
    bool right;
    std::int32_t after;
    std::uint32_t clicks;
  };
  const Case cases[] = {
      {"mode 3 up", &s.nd_DisplayMode, 3, Action::DctlModeKnob, true, 3, 0},
      {"mode 3 down", &s.nd_DisplayMode, 3, Action::DctlModeKnob, false, 2, 1},
      {"mode 0 down", &s.nd_DisplayMode, 0, Action::DctlModeKnob, false, 0, 0},
      {"mode 0 up", &s.nd_DisplayMode, 0, Action::DctlModeKnob, true, 1, 1},
      {"range 5 up", &s.dctl_Range, 5, Action::DctlRangeKnob, true, 5, 0},
      {"range 0 down", &s.dctl_Range, 0, Action::DctlRangeKnob, false, 0, 0},
      {"range 2 up", &s.dctl_Range, 2, Action::DctlRangeKnob, true, 3, 1},
      {"source 1 at 2 up", &s.dctl_Source1, 2, Action::DctlSource1Inc, false, 2, 0},
      {"source 1 at 0 up", &s.dctl_Source1, 0, Action::DctlSource1Inc, false, 1, 1},
      {"source 1 at 0 down", &s.dctl_Source1, 0, Action::DctlSource1Dec, false, 0, 0},
      {"source 2 at 1 down", &s.dctl_Source2, 1, Action::DctlSource2Dec, false, 0, 1},
      {"source 2 at 2 up", &s.dctl_Source2, 2, Action::DctlSource2Inc, false, 2, 0},
  };
  for (const Case& c : cases) {
    *c.value = c.start;
    const Clicks before = e.clicks();
    e.dctl.click(c.area, c.right);
    EXPECT_EQ(*c.value, c.after) << c.name;
    EXPECT_EQ(e.clicks() - before, (Clicks{0, c.clicks, 0})) << c.name;
  }
  // Every range click sets the display's range from the knob, moved or not.
  for (std::int32_t range = 0; range <= 5; ++range) {
    s.dctl_Range = range;
    s.nd_DisplayRange = 0;
    e.dctl.click(Action::DctlRangeKnob, true);
    const std::int32_t want[] = {20, 40, 80, 160, 320, 320};
    EXPECT_EQ(s.nd_DisplayRange, want[range]) << range;
  }
  // The knobs' and selectors' pictures are their positions.
  s.nd_DisplayMode = 2, s.dctl_Range = 4, s.dctl_Source1 = 0, s.dctl_Source2 = 1;
  EXPECT_EQ(e.dctl.image_now(Role::DctlModeKnob), 2);
  EXPECT_EQ(e.dctl.image_now(Role::DctlRangeKnob), 4);
  EXPECT_EQ(e.dctl.image_now(Role::DctlSource1), 0);
  EXPECT_EQ(e.dctl.image_now(Role::DctlSource2), 1);
}

// In inches the knob steps a hundredth of an inch; in hectopascals a whole hectopascal from the
// setting rounded, so that the window, which shows whole hectopascals, changes at every click.
TEST(EfisControl, BaroKnobSendsTheSettingInHectopascalsTimes16) {
  Efis e;
  struct Case {
    const char* name;
    std::int32_t mode;  // BaroMode: 1 inches, 0 hectopascals
    double inches;      // variable 0x4C
    double hpa;         // variable 0x4B
    Action part;
    std::int32_t sent;
  };
  const Case cases[] = {
      {"29.92 less a hundredth, truncated", 1, 29.92, 1013.2, Action::DctlBaroDec, 16205},
      {"29.92 and a hundredth", 1, 29.92, 1013.2, Action::DctlBaroInc, 16216},
      {"STD at 29.92", 1, 29.92, 1013.2, Action::DctlBaroStd, 16210},
      {"STD at 30.50", 0, 30.50, 1032.8, Action::DctlBaroStd, 16210},
      {"no setting: a hundredth above nothing", 1, 0.0, 0.0, Action::DctlBaroInc, 5},
      {"1013.25 hPa and one", 0, 29.92, 1013.25, Action::DctlBaroInc, 1014 * 16},
      {"1013.25 hPa less one", 0, 29.92, 1013.25, Action::DctlBaroDec, 1012 * 16},
      {"1013.8 hPa and one: from 1014", 0, 29.94, 1013.8, Action::DctlBaroInc, 1015 * 16},
      {"STD (1013.125) and one", 0, 29.92, 1013.125, Action::DctlBaroInc, 1014 * 16},
  };
  for (const Case& c : cases) {
    e.st().BaroMode = c.mode;
    e.panel.pin(0x4B, c.hpa);
    e.panel.pin(0x4C, c.inches);
    e.panel.advance(55ms);
    e.panel.clear_key_events();
    const Clicks before = e.clicks();
    e.dctl.click(c.part);
    const auto sent = testing::events(e.panel, kSetAltimeter);
    ASSERT_EQ(sent.size(), 1u) << c.name;
    EXPECT_EQ(sent[0].second, c.sent) << c.name;
    EXPECT_EQ(e.clicks() - before, (Clicks{0, 1, 0})) << c.name;
  }
}

TEST(EfisControl, HeldBaroKnobStepsFromTheSimulatorsNewSetting) {
  Efis e;
  e.panel.pin(0x4C, 29.92);
  e.panel.advance(55ms);
  e.panel.release(0x4C);  // the altimeter events move it from here
  simhost::Panels& panels = *e.panel.sim().panels();
  const auto [x, y] = e.dctl.area(Action::DctlBaroInc);
  panels.press("DCTL", x, y);
  e.panel.advance(simhost::kRepeatPeriod * 3);
  panels.release("DCTL", x, y);
  const auto sent = testing::events(e.panel, kSetAltimeter);
  ASSERT_GE(sent.size(), 3u);
  for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_GT(sent[i].second, sent[i - 1].second) << i;
  EXPECT_GT(e.panel.variable(0x4C), 29.92 + 0.01 * static_cast<double>(sent.size() - 1));
}

TEST(EfisControl, BaroWindowShowsTheUnitTheSelectorSetsForThePfdToo) {
  Efis e;
  e.st().DCEssBus = true;  // its window and bars lit
  StateStore& s = e.st();
  e.panel.pin(0x4C, 29.92);
  e.panel.pin(0x4B, 1013.25);
  e.panel.advance(55ms);
  // The defaults: hectopascals on both, the pointer down at "hPa".
  EXPECT_EQ(s.BaroMode, 0);
  EXPECT_EQ(e.dctl.text_now(Role::DctlBaroWindow), "1013");
  EXPECT_EQ(e.dctl.image_now(Role::DctlBaroUnit), 1);
  struct Step {
    Action part;
    std::int32_t mode;  // BaroMode after the click
    std::int32_t knob;  // the pointer's picture: 0 "inHg", 1 "hPa"
    const char* text;
    std::uint32_t clicks;
  };
  const Step steps[] = {{Action::DctlBaroHpa, 0, 1, "1013", 0},
                        {Action::DctlBaroInhg, 1, 0, "29.92", 1},
                        {Action::DctlBaroInhg, 1, 0, "29.92", 0},
                        {Action::DctlBaroHpa, 0, 1, "1013", 1}};
  for (const Step& st : steps) {
    const Clicks before = e.clicks();
    e.dctl.click(st.part);
    EXPECT_EQ(s.BaroMode, st.mode);
    EXPECT_EQ(e.dctl.text_now(Role::DctlBaroWindow), st.text);
    EXPECT_EQ(e.dctl.image_now(Role::DctlBaroUnit), st.knob);
    EXPECT_EQ(e.clicks() - before, (Clicks{0, st.clicks, 0}));
  }
  // A restored BaroMode other than 0 reads inches on the window too.
  s.BaroMode = 7;
  EXPECT_EQ(e.dctl.text_now(Role::DctlBaroWindow), "29.92");
  EXPECT_EQ(e.dctl.image_now(Role::DctlBaroUnit), 0);
  // Without the displays' bus the window is blank, the selector still set.
  s.DCEssBus = false;
  EXPECT_EQ(e.dctl.text_now(Role::DctlBaroWindow), "");
  EXPECT_EQ(e.dctl.image_now(Role::DctlBaroUnit), 0);
  s.DCEssBus = true;
  // Hectopascals round to the nearest whole one, with four digits; below 1000 a leading zero.
  e.dctl.click(Action::DctlBaroHpa);
  const std::pair<double, const char*> settings[] = {{998.9, "0999"}, {1013.8, "1014"}, {1012.4, "1012"}};
  for (const auto& [hpa, text] : settings) {
    e.panel.pin(0x4B, hpa);
    e.panel.advance(55ms);
    EXPECT_EQ(e.dctl.text_now(Role::DctlBaroWindow), std::string(text)) << hpa;
  }
  // The frames draw it.
  EXPECT_EQ(e.dctl.draw().texts[Role::DctlBaroWindow], "1012");
  // The standard setting the STD push gives reads STD in either unit, as the PFD does.
  e.panel.release(0x4B);
  e.panel.release(0x4C);
  for (const std::int32_t mode : {0, 1}) {
    s.BaroMode = mode;
    e.dctl.click(Action::DctlBaroInc);
    e.dctl.click(Action::DctlBaroStd);
    e.panel.advance(55ms);
    EXPECT_EQ(e.dctl.draw().texts[Role::DctlBaroWindow], "STD") << mode;
  }
}

TEST(EfisControl, BaroWindowLightsAmberSegmentsInsideItsDarkWindow) {
  Efis e;
  e.st().DCEssBus = true;  // its window and bars lit
  e.st().BaroMode = 1;     // inches: five characters
  e.panel.pin(0x4C, 29.92);
  e.panel.advance(55ms);
  const platform::draw::Surface* picture = e.panel.picture("DCTL");
  ASSERT_NE(picture, nullptr);
  const artwork::GaugeArt* art = artwork::find("DCTL");
  const artwork::ElementSpec* window = nullptr;
  for (const artwork::ElementSpec& el : art->chain)
    if (el.role == Role::DctlBaroWindow) window = &el;
  ASSERT_NE(window, nullptr);
  const platform::draw::Colour amber = platform::draw::rgb(255, 199, 5);
  const platform::draw::Colour dark =
      platform::draw::rgb(artwork::kWindowDark.r, artwork::kWindowDark.g, artwork::kWindowDark.b);
  int lit = 0;
  for (int y = window->y; y < window->y + window->height; ++y)
    for (int x = window->x; x < window->x + window->width; ++x) lit += picture->pixel(x, y) == amber ? 1 : 0;
  EXPECT_GT(lit, 20) << "amber segments in the window";
  const int right = window->x + window->width - 1, bottom = window->y + window->height - 1;
  for (auto [x, y] : {std::pair{window->x, window->y}, {right, window->y}, {window->x, bottom}, {right, bottom}})
    EXPECT_EQ(picture->pixel(x, y), dark) << x << "," << y;
}

TEST(EfisControl, FdSendsItsEventAndItsBarFollowsTheFlightDirector) {
  Efis e;
  e.st().DCEssBus = true;  // its window and bars lit
  for (const double fd : {0.0, 1.0}) {
    e.panel.pin(0x318, fd);
    e.panel.advance(55ms);
    EXPECT_EQ(e.dctl.image_now(Role::DctlFdBar), fd != 0 ? 0.0 : -1.0) << fd;
  }
  e.panel.release(0x318);
  const Clicks before = e.clicks();
  e.dctl.click(Action::DctlFd);
  EXPECT_EQ(testing::events(e.panel), (std::vector<std::pair<std::int32_t, std::int32_t>>{{kFlightDirector, 0}}));
  EXPECT_EQ(e.clicks() - before, (Clicks{0, 1, 0}));
  e.panel.advance(55ms);
  EXPECT_EQ(e.dctl.image_now(Role::DctlFdBar), -1.0) << "the simulator toggled it off";
}

TEST(EfisControl, LsBarStartsDarkWhenTheModuleStartsAgainAndLightsWithTheNextClick) {
  Efis e;
  e.st().DCEssBus = true;  // its window and bars lit
  EXPECT_EQ(e.dctl.image_now(Role::DctlLsBar), -1);
  e.dctl.click(Action::DctlLs);
  EXPECT_EQ(e.m().panels.dctl_ls_light, 0);
  EXPECT_EQ(e.st().dctl_ILS, 1);
  EXPECT_EQ(e.dctl.image_now(Role::DctlLsBar), 0);

  // The module started again (its words start afresh) with the ILS display restored as 1: the
  // bar starts dark all the same.
  e.panel.reconnect();
  e.panel.advance(110ms);
  e.st().DCEssBus = true;
  ASSERT_TRUE(e.panel.set_state("dctl_ILS", "1"));
  EXPECT_EQ(e.m().panels.dctl_ls_light, -1);
  EXPECT_EQ(e.dctl.image_now(Role::DctlLsBar), -1);
  const Clicks before = e.clicks();
  e.dctl.click(Action::DctlLs);
  EXPECT_EQ(e.st().dctl_ILS, 1);
  EXPECT_EQ(e.dctl.image_now(Role::DctlLsBar), 0);
  e.dctl.click(Action::DctlLs);
  EXPECT_EQ(e.st().dctl_ILS, 0);
  EXPECT_EQ(e.dctl.image_now(Role::DctlLsBar), -1);
  EXPECT_EQ(e.clicks() - before, (Clicks{0, 2, 0}));
}

}  // namespace
}  // namespace pellwick
