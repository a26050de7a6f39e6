// The autopilot and FCU logic on the test panel: the FCU's values set as its panel sets them,
// the FMC program's words written into the shared blocks through a mapping of the test's own,
// and the commands read from the simulator stand-in's key-event log. Most cases run one tick
// of the logic by hand with the simulator's clock standing, so "in the same tick" is exact;
// the flights run the module's own timers on the simulator's aircraft.
#include "gauges/autoflight/autopilot_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "aero/earth.h"
#include "aero/stations.h"
#include "aero/units.h"
#include "gauges/frame/conversions.h"
#include "gauges/module/module.h"
#include "gauges/testing/egll_ils.h"
#include "gauges/testing/panel.h"
#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "testkit/testkit.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using testing::Panel;
using testing::PanelSetup;
using Sent = std::vector<std::pair<std::int32_t, std::int32_t>>;

constexpr std::int32_t kOnGround = 0x3C, kIas = 0x3D, kMach = 0x40, kVerticalSpeed = 0x41, kAltitude = 0x4A;
constexpr std::int32_t kHeading = 0x51, kMaster = 0x67, kApproachHold = 0x70, kAirspeedHold = 0x73;
constexpr std::int32_t kAutothrottle = 0x7B, kGlideSlope = 0x29, kTrim = 0x30F;
constexpr std::int32_t kHeadingRef = 0x101FA, kHeadingHoldOn = 0x1010F, kAltitudeRef = 0x1024C;
constexpr std::int32_t kApproachOn = 0x10110, kGlideSlopeOn = 0x1010E, kVsRef = 0x101F4;
constexpr std::int32_t kSpeedRef = 0x101F5, kMachRef = 0x101F6, kSpeedHoldOn = 0x1022D, kSpeedHoldOff = 0x1022E;
constexpr std::int32_t kMachHoldOn = 0x10230, kMachHoldOff = 0x10231, kTrimEvent = 0x100AA, kFlareEvent = 0x10044;
constexpr std::int32_t kAutopilotOff = 0x100FF, kLocalizerOn = 0x10113, kAutothrottleToggle = 0x10144;
constexpr std::int32_t kMasterOn = 0x10100, kAutothrottleId = 0x7B;  // the id itself goes out as an event
constexpr std::int32_t kToga = 0x7C, kTogaToggle = 0x10145;
constexpr std::int32_t kGlideSlopeFlag = 0x2C, kApproachOff = 0x10116;

// Variable 0x41 for a vertical speed in ft/min.
double vs_units(double fpm) { return fpm / 0.7689468503937007; }
// Variable 0x30F for a trim event value, a little above it so the truncation keeps it whole.
double trim_units(double value) { return (value + 0.25) / 46945.5587; }

// The FMC program's side of the shared blocks: a mapping of its own of each, as the program
// and paneltool have.
class FmcSide {
 public:
  explicit FmcSide(const std::string& session) {
    for (const auto& info : fmlink::kBlocks) views_[static_cast<int>(info.id)] = fmlink::open_block(session, info.id);
  }
  template <class T>
  T& as() {
    auto& v = views_[static_cast<int>(fmlink::block_id_of<T>)];
    if (!v.valid()) throw std::logic_error("block not mapped");
    return *reinterpret_cast<T*>(v.data());
  }

 private:
  std::array<platform::ipc::BlockView, 6> views_;
};

class Autopilot : public ::testing::Test {
 protected:
  // The simulator root is the case's folder, with the stations file when one is given.
  explicit Autopilot(const std::string& scenario = {}, const std::string& stations = {}) {
    PanelSetup setup{.root = folder.path(), .drawing = false};  // no display is looked at
    if (!stations.empty()) testkit::write_file(folder.path() / "SCENERY/stations.txt", stations);
    if (!scenario.empty()) {
      testkit::write_file(folder.path() / "scenario.txt", scenario);
      setup.scenario = folder.path() / "scenario.txt";
    }
    panel.emplace(std::move(setup));
    fmc.emplace(panel->sim().os().session());
    panel->advance(55ms);  // the first frame writes the blocks' defaults; no systems tick yet
    // The CDU and FCU powered, as the batteries give them.
    s().elec_bat_switch_1_pos = s().elec_bat_switch_2_pos = true;
    s().DCEssBus = true;
    panel->clear_key_events();
  }

  Module& m() { return panel->module(); }
  StateStore& s() { return m().state; }
  fmlink::FM_Panel& fm_panel() { return fmc->as<fmlink::FM_Panel>(); }
  fmlink::FM_Performance& perf() { return fmc->as<fmlink::FM_Performance>(); }
  fmlink::FM_Change& change() { return fmc->as<fmlink::FM_Change>(); }
  fmlink::FM_Flight_Plan& plan() { return fmc->as<fmlink::FM_Flight_Plan>(); }
  fmlink::FM_Autopilot& ap() { return fmc->as<fmlink::FM_Autopilot>(); }

  // One tick of the logic with the clock standing; returns what it sent.
  Sent tick() {
    panel->clear_key_events();
    aplt_mode_logic(m());
    Sent out;
    for (const auto& e : panel->key_events()) out.emplace_back(e.id, e.value);
    return out;
  }
  // The first tick of the initial state, so that a case starts from modes already handled.
  void settle() { tick(); }

  static int count(const Sent& sent, std::int32_t id) {
    int n = 0;
    for (const auto& e : sent) n += e.first == id ? 1 : 0;
    return n;
  }
  static std::optional<std::int32_t> value_of(const Sent& sent, std::int32_t id) {
    for (const auto& e : sent)
      if (e.first == id) return e.second;
    return std::nullopt;
  }

  testkit::TempFolder folder{"autopilot"};
  std::optional<Panel> panel;
  std::optional<FmcSide> fmc;
};

// In the air at 20000 ft, heading north at 280 kt.
class AutopilotInTheAir : public Autopilot {
 protected:
  AutopilotInTheAir() : Autopilot("start air 51 0 20000 0 280\nengines running\n") {}

  // Managed climb and managed speed engaged at 20000 ft, the guidance's target there and its
  // speed 250 kt: only the per-tick rules have work.
  void managed_at_20000() {
    settle();
    fm_panel().vnav = fmlink::kModeEngaged;
    s().aplt_VMode = s().aplt_OldVMode = 1;
    s().aplt_SMode = s().aplt_OldSMode = 1;
    perf().tgt_altitude = 20000;
    s().aplt_AltSel = 20000;
    perf().spd_var = 250;
  }
};

TEST_F(Autopilot, TheFirstTickHandlesTheInitialHeadingAndVerticalSpeedModes) {
  s().aplt_HdgBug = 245;  // the FCU heading as its knob left it
  EXPECT_EQ(tick(), (Sent{{kHeadingRef, 245}, {kHeadingHoldOn, 0}, {kHeadingRef, 245}}));
  EXPECT_EQ(s().aplt_HdgSel, 245);
  EXPECT_EQ(s().aplt_OldHMode, 0);
  EXPECT_EQ(s().aplt_VSSel, 0);
  EXPECT_EQ(s().aplt_AltSel, 100);
  EXPECT_EQ(ap().target_altitude, 100);
  EXPECT_EQ(ap().target_vs, 0);
  EXPECT_EQ(ap().vertical_mode, 0) << "the master is off";
  EXPECT_EQ(tick(), Sent{}) << "nothing changed, nothing sent";

  // With the master on, the V/S mode hands the guidance its vertical speed.
  panel->pin(kMaster, 1);
  tick();
  EXPECT_TRUE(s().aplt_Master);
  EXPECT_EQ(ap().vertical_mode, 3);
}

TEST_F(Autopilot, EveryTickShowsTheCduPowerToTheProgram) {
  auto power = [&] { return std::pair{fm_panel().cdu_power_1, fm_panel().cdu_power_2}; };
  panel->advance(250ms);
  ASSERT_TRUE(s().DCEssBus);
  EXPECT_EQ(power(), std::pair(1, 1));
  s().elec_bat_switch_1_pos = s().elec_bat_switch_2_pos = false;
  panel->advance(250ms);
  EXPECT_FALSE(s().DCEssBus);
  EXPECT_EQ(power(), std::pair(0, 0));
  s().elec_bat_switch_2_pos = true;
  panel->advance(250ms);
  EXPECT_EQ(power(), std::pair(1, 1));
}

TEST_F(Autopilot, ThePushedVerticalSpeedKnobLevelsOffAtTheAltitudeCutToHundreds) {
  const std::pair<double, std::int32_t> cases[] = {{950, 900}, {1999, 1900}, {12345.6, 12300}, {99, 0}};
  panel->pin(kMaster, 1);
  settle();
  for (auto [altitude, level] : cases) {
    panel->pin(kAltitude, altitude);
    s().aplt_VS = 1500;
    tick();
    s().aplt_VMode = 3;
    tick();
    EXPECT_EQ(s().aplt_Alt, level) << altitude;
    EXPECT_EQ(s().aplt_VS, 0) << altitude;
    EXPECT_EQ(s().aplt_VMode, 0) << altitude;
    EXPECT_EQ(s().aplt_OldVMode, 0) << altitude;
    EXPECT_EQ(ap().vertical_mode, 3) << altitude;
    EXPECT_EQ(ap().target_altitude, level) << altitude;
    EXPECT_EQ(ap().target_vs, 0) << altitude;
  }
}

TEST_F(Autopilot, NearTheSelectedAltitudeTheVerticalSpeedGoesToZero) {
  const std::pair<double, bool> cases[] = {{-30, true},  {30, true},   {-20, false}, {20, false},
                                           {-50, false}, {50, false},  {-21, true},  {49, true}};
  settle();
  for (auto [offset, levels] : cases) {
    s().aplt_Alt = 5000;
    s().aplt_VS = 1200;
    panel->pin(kAltitude, 5000 + offset);
    tick();
    EXPECT_EQ(s().aplt_VS, levels ? 0 : 1200) << offset;
    EXPECT_EQ(s().aplt_VSSel, 1200) << "the guidance gets the zero at the next tick";
  }
}

TEST_F(Autopilot, NavWithoutLateralGuidanceFallsBackToHeadingOnTheCurrentHeading) {
  settle();
  ASSERT_EQ(fm_panel().lnav, fmlink::kModeNotAvailable);
  perf().hdg_var = 80.4f;
  panel->pin(kHeading, 287.6);
  s().aplt_HdgBug = s().aplt_HdgSel = 10;
  s().aplt_HMode = 3;
  const Sent first = tick();
  EXPECT_EQ(s().aplt_HMode, 0) << "in the same tick";
  EXPECT_EQ(s().aplt_OldHMode, 3);
  EXPECT_EQ(value_of(first, kHeadingRef), 80);
  const Sent second = tick();
  EXPECT_EQ(s().aplt_HdgBug, 287);
  EXPECT_EQ(s().aplt_HdgSel, 287);
  EXPECT_FALSE(m().autoflight.fcu_lnav_engaged);
  EXPECT_EQ(fm_panel().lnav, fmlink::kModeNotAvailable) << "never overwritten";
  EXPECT_EQ(value_of(second, kHeadingRef), 287);
  EXPECT_EQ(count(second, kHeadingHoldOn), 1);
}

TEST_F(AutopilotInTheAir, NavFollowsTheGuidanceHeadingAndTheSimulatorTurnsOntoIt) {
  panel->sim().key_events().send(kMasterOn, 0);
  panel->advance(250ms);
  // The plan's active point is one no leg step flies, so the heading word stays the test's.
  plan().wpt[change().current_point].direct = 2;
  fm_panel().lnav = fmlink::kModeAvailable;
  perf().hdg_var = 123.7f;
  s().aplt_HMode = 3;
  const Sent sent = tick();
  EXPECT_EQ(value_of(sent, kHeadingRef), 123);
  EXPECT_GE(count(sent, kHeadingHoldOn), 1);
  EXPECT_EQ(fm_panel().lnav, fmlink::kModeEngaged);
  EXPECT_TRUE(m().autoflight.fcu_lnav_engaged);
  EXPECT_EQ(s().aplt_HdgSel, 123);

  // The guidance moves its heading: every heading reference of the next tick carries it.
  perf().hdg_var = 124.2f;
  const Sent next = tick();
  EXPECT_GE(count(next, kHeadingRef), 1);
  EXPECT_EQ(count(next, kHeadingRef), static_cast<int>(std::count(next.begin(), next.end(), std::pair{kHeadingRef, 124})));
  EXPECT_EQ(s().aplt_HdgSel, 124);
  perf().hdg_var = 123.7f;

  bool on_course = false;
  for (int i = 0; i < 4 * 120 && !on_course; ++i) {
    panel->advance(250ms);
    on_course = std::fabs(panel->variable(kHeading) - 123) <= 1.0;
  }
  EXPECT_TRUE(on_course) << "heading " << panel->variable(kHeading);
  panel->advance(20s);
  EXPECT_NEAR(panel->variable(kHeading), 123, 1.0) << "and stays on it";
}

TEST_F(AutopilotInTheAir, ManagedSpeedSendsTheGuidanceSpeedWordsOnEveryTick) {
  managed_at_20000();
  perf().mach_var = 0.78f;
  const struct {
    double altitude;
    std::int32_t spd_hold, mach_hold;
    Sent want;
  } cases[] = {
      {20000, 1, 0, {{kSpeedHoldOn, 0}, {kSpeedRef, 250}}},
      {20000, 0, 0, {{kSpeedHoldOff, 0}, {kSpeedRef, 250}}},
      {25999, 1, 0, {{kSpeedHoldOn, 0}, {kSpeedRef, 250}}},
      {26000, 1, 0, {{kMachHoldOff, 0}, {kMachRef, 15974}}},  // 0.78 x 20480, truncated
      {31000, 0, 1, {{kMachHoldOn, 0}, {kMachRef, 15974}}},
      {15000, 0, 1, {{kMachHoldOn, 0}, {kMachRef, 15974}}},  // a Mach word below 26000 ft still rules
  };
  for (const auto& c : cases) {
    panel->pin(kAltitude, c.altitude);
    perf().tgt_altitude = static_cast<float>(c.altitude);
    s().aplt_AltSel = static_cast<std::int32_t>(c.altitude);
    perf().spd_hold = c.spd_hold;
    perf().mach_hold = c.mach_hold;
    for (int i = 0; i < 2; ++i) {
      Sent sent = tick();
      std::erase_if(sent, [](const auto& e) { return e.first == kAutothrottleToggle; });
      EXPECT_EQ(sent, c.want) << c.altitude << " tick " << i;
    }
    EXPECT_EQ(s().aplt_MachMode, c.mach_hold != 0);
  }
}

TEST_F(AutopilotInTheAir, EnteringManagedSpeedSelectsTheSpeedOrTheMachReference) {
  settle();
  fm_panel().vnav = fmlink::kModeEngaged;
  fm_panel().toga = 1;
  s().aplt_VMode = s().aplt_OldVMode = 1;
  perf().spd_var = 290;
  perf().mach_var = 0.76f;
  perf().mach_hold = 0;
  const struct {
    double altitude;
    std::int32_t cruise;
    Sent want;
  } cases[] = {
      {24000, 0, {{kSpeedRef, 290}, {kSpeedHoldOff, 0}}},
      {24000, 1, {{kSpeedRef, 290}, {kSpeedHoldOn, 0}}},
      {27000, 0, {{kMachRef, 15564}, {kMachHoldOff, 0}}},  // 0.76 x 20480
      {35000, 1, {{kMachRef, 15564}, {kMachHoldOn, 0}}},
  };
  for (const auto& c : cases) {
    panel->pin(kAltitude, c.altitude);
    perf().tgt_altitude = static_cast<float>(c.altitude);
    s().aplt_AltSel = static_cast<std::int32_t>(c.altitude);
    change().cruise_status = c.cruise;
    s().aplt_SMode = 0;
    s().aplt_OldSMode = 0;
    s().aplt_MachMode = false;
    s().aplt_SMode = 1;
    const Sent sent = tick();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(Sent(sent.begin(), sent.begin() + 2), c.want) << c.altitude << " cruise " << c.cruise;
    EXPECT_EQ(s().aplt_OldSMode, 1);
    EXPECT_EQ(fm_panel().toga, 0);
    if (c.altitude >= 26000) {
      EXPECT_FLOAT_EQ(s().aplt_MachSel, 0.76f);
      EXPECT_EQ(s().aplt_SpeedSel, static_cast<std::int32_t>(air_mach_to_cas(c.altitude, 0.76f)));
    } else {
      EXPECT_EQ(s().aplt_SpeedSel, 290);
    }
    fm_panel().toga = 1;
  }
}

TEST_F(AutopilotInTheAir, ManagedSpeedWithoutManagedVerticalModeFallsBackToSelectedSpeed) {
  settle();
  fm_panel().vnav = fmlink::kModeEngaged;
  s().aplt_SMode = s().aplt_OldSMode = 1;
  s().aplt_Speed = 230;
  s().aplt_SpeedSel = 250;
  panel->pin(kAirspeedHold, 1);
  perf().spd_var = 250;
  const Sent sent = tick();
  EXPECT_EQ(s().aplt_SMode, 0) << "in the same tick";
  EXPECT_EQ(s().aplt_SpeedSel, 230);
  EXPECT_EQ(value_of(sent, kSpeedRef), 230);

  // The same with VNAV not available while the vertical mode is managed.
  s().aplt_VMode = s().aplt_OldVMode = 1;
  s().aplt_SMode = s().aplt_OldSMode = 1;
  fm_panel().vnav = fmlink::kModeNotAvailable;
  s().aplt_Speed = 240;
  tick();
  EXPECT_EQ(s().aplt_SMode, 0);
  EXPECT_EQ(s().aplt_VMode, 0);
  EXPECT_EQ(s().aplt_SpeedSel, 240);
}

TEST_F(AutopilotInTheAir, AHoldIsFlownAtItsOwnSpeedOnlyWhenThePlanNamesOneOfItsHolds) {
  managed_at_20000();
  perf().spd_hold = 1;
  for (int i = 0; i < 5; ++i) plan().hold_pt[i].speed = 200 + i;
  const struct {
    std::int32_t hold_status, cur_hold, speed;
  } cases[] = {{1, 0, 200}, {1, 4, 204}, {1, 99, 250}, {1, 5, 250}, {1, -1, 250}, {0, 2, 250}};
  for (const auto& c : cases) {
    change().hold_status = c.hold_status;
    plan().cur_hold = c.cur_hold;
    EXPECT_EQ(value_of(tick(), kSpeedRef), c.speed) << c.hold_status << " hold " << c.cur_hold;
  }
}

TEST_F(AutopilotInTheAir, LeavingManagedSpeedTakesTheSpeedFlown) {
  settle();
  panel->pin(kIas, 263.8);
  panel->pin(kMach, 0.785 * 20480);
  const struct {
    bool mach_mode;
    Sent want;
  } cases[] = {{false, {{kSpeedRef, 263}, {kSpeedHoldOn, 0}}}, {true, {{kMachRef, 16076}, {kMachHoldOn, 0}}}};
  for (const auto& c : cases) {
    fm_panel().toga = 2;
    s().aplt_SMode = s().aplt_OldSMode = 1;
    s().aplt_MachMode = c.mach_mode;
    s().aplt_SMode = 0;
    Sent sent = tick();
    std::erase_if(sent, [](const auto& e) { return e.first == kAutothrottleToggle; });
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(Sent(sent.begin(), sent.begin() + 2), c.want) << c.mach_mode;
    EXPECT_EQ(fm_panel().toga, 0);
  }
  EXPECT_EQ(s().aplt_Speed, 263);
  EXPECT_NEAR(s().aplt_Mach, 0.785, 1e-9);
}

TEST_F(AutopilotInTheAir, ManagedClimbAndDescentFollowTheTargetAltitude) {
  panel->pin(kAltitude, 19000);
  settle();
  fm_panel().vnav = fmlink::kModeAvailable;
  perf().tgt_altitude = 15000;
  s().aplt_VMode = 1;
  Sent sent = tick();
  EXPECT_TRUE(m().autoflight.fcu_vnav_engaged);
  EXPECT_EQ(fm_panel().vnav, fmlink::kModeEngaged);
  EXPECT_EQ(s().aplt_AltSel, 15000);
  EXPECT_EQ(count(sent, kAltitudeRef), 0) << "the change takes the target; the rule has nothing to do";

  const struct {
    float target;
    std::int32_t rate;
  } cases[] = {{24000, 1800}, {19000, 1800}, {8000.9f, -1800}};  // at 19000 ft
  for (const auto& c : cases) {
    perf().tgt_altitude = c.target;
    sent = tick();
    EXPECT_EQ(value_of(sent, kAltitudeRef), static_cast<std::int32_t>(c.target));
    EXPECT_EQ(value_of(sent, kVsRef), c.rate) << c.target;
    EXPECT_EQ(count(tick(), kAltitudeRef), 0) << "sent once per new target";
  }

  // Back to V/S: the vertical speed flown becomes the FCU's and the guidance holds the altitude.
  panel->pin(kVerticalSpeed, vs_units(-1234.6));
  s().aplt_VMode = 0;
  s().aplt_Alt = 8000;
  tick();
  EXPECT_FALSE(m().autoflight.fcu_vnav_engaged);
  EXPECT_EQ(fm_panel().vnav, fmlink::kModeAvailable);
  EXPECT_EQ(s().aplt_VS, -1234);
  EXPECT_EQ(s().aplt_VSSel, -1234);
  EXPECT_EQ(s().aplt_AltSel, 8000);
  EXPECT_EQ(ap().target_vs, -1234);
  EXPECT_EQ(ap().target_altitude, 8000);
  EXPECT_EQ(ap().vertical_mode, 0) << "the master is off";

  // VNAV taken away while managed: V/S at once.
  s().aplt_VMode = s().aplt_OldVMode = 1;
  fm_panel().vnav = fmlink::kModeNotAvailable;
  s().aplt_Alt = 9000;
  tick();
  EXPECT_EQ(s().aplt_VMode, 0);
  EXPECT_EQ(s().aplt_AltSel, 9000);
}

// The aircraft at 20000 ft, 6 NM before the destination of a one-leg route, with NAV, the
// managed vertical mode and the managed speed, until LNAV ends the route. The FCU then flies
// its own modes on the heading, altitude and speed of that moment, and nothing engages LNAV or
// VNAV again until the FMC makes another point active.
TEST_F(AutopilotInTheAir, AtTheEndOfTheRouteTheFcuHoldsHeadingAltitudeAndSpeedAndNothingReengages) {
  settle();
  panel->sim().key_events().send(kMasterOn, 0);
  auto& p = plan();
  p.dept_lat = 50.9f, p.dept_lon = 0;
  p.wpt[0].lat = 50.95f, p.wpt[0].lon = 0;
  p.wpt[1].lat = 51.1f, p.wpt[1].lon = 0;
  p.num_wpt = 1;
  p.current_point = change().current_point = 1;
  p.cur_hold = fmlink::kNoHold;
  perf().descent_pt = fmlink::kDescentToDestination;
  perf().tgt_altitude = perf().crz_altitude = 20000;
  perf().crzspd = 280;
  s().aplt_Alt = 20000;
  fm_panel().lnav = fm_panel().vnav = fmlink::kModeAvailable;
  s().aplt_HMode = 3, s().aplt_VMode = 1, s().aplt_SMode = 1;
  bool engaged = false, ended = false;
  for (int i = 0; i < 120 * 18 && !ended; ++i) {
    panel->advance(55ms);
    engaged = engaged || fm_panel().lnav == fmlink::kModeEngaged;
    ended = engaged && fm_panel().lnav != fmlink::kModeEngaged;
  }
  ASSERT_TRUE(ended) << "LNAV engaged and ended the route";
  EXPECT_EQ(change().current_point, 1);
  const double heading = panel->variable(kHeading), ias = panel->variable(kIas);

  panel->advance(300ms);  // one tick of the FCU logic
  EXPECT_EQ(s().aplt_HMode, 0) << "HDG";
  EXPECT_EQ(s().aplt_VMode, 0) << "V/S";
  EXPECT_EQ(s().aplt_SMode, 0) << "selected speed";
  EXPECT_EQ(s().aplt_VS, 0);
  EXPECT_NEAR(s().aplt_Alt, 20000, 100);
  EXPECT_NEAR(s().aplt_HdgBug, heading, 1.0);
  EXPECT_NEAR(s().aplt_Speed, ias, 2.0);

  // Half a minute on: the FCU's modes hold, LNAV and VNAV stay off.
  for (int i = 0; i < 120; ++i) {
    panel->advance(250ms);
    ASSERT_EQ(fm_panel().lnav, fmlink::kModeAvailable) << "second " << i / 4;
    ASSERT_EQ(fm_panel().vnav, fmlink::kModeAvailable) << "second " << i / 4;
  }
  EXPECT_LE(std::fabs(std::remainder(panel->variable(kHeading) - heading, 360.0)), 5.0);
  // The level-off window is the altitude cut down to whole hundreds: up to 99 ft below the level
  // the V/S of 0 holds.
  EXPECT_NEAR(panel->variable(kAltitude), s().aplt_Alt, 150);
  EXPECT_NEAR(panel->variable(kIas), s().aplt_Speed, 10);
  EXPECT_GT(s().aplt_Speed, 200);

  // NAV pushed again: refused while the destination is the active point.
  s().aplt_HMode = 3;
  panel->advance(300ms);
  EXPECT_EQ(s().aplt_HMode, 0);
  EXPECT_EQ(fm_panel().lnav, fmlink::kModeAvailable);
  // The FMC makes another point active (a direct-to): NAV engages again.
  change().current_point = p.current_point = 0;
  s().aplt_HMode = 3;
  panel->advance(300ms);
  EXPECT_EQ(s().aplt_HMode, 3);
  EXPECT_EQ(fm_panel().lnav, fmlink::kModeEngaged);
}

TEST_F(AutopilotInTheAir, ApproachTakesTheAltitudeAndEngagesTheGlideSlopeOnlyNearAReceivedOne) {
  const struct {
    double deviation;
    bool received, engages;
  } cases[] = {{5, true, true}, {-19.9, true, true}, {20, true, false}, {-45, true, false},
               // A dead receiver's needle at rest: no glide slope.
               {0, false, false}};
  for (auto [deviation, received, engages] : cases) {
    SCOPED_TRACE(::testing::Message() << deviation << (received ? "" : " no glide slope"));
    s().aplt_HMode = s().aplt_OldHMode = 0;
    s().aplt_VMode = s().aplt_OldVMode = 0;
    settle();
    ap().target_altitude = 4321;
    panel->pin(kAltitude, 2987.4);
    panel->pin(kGlideSlope, deviation);
    panel->pin(kGlideSlopeFlag, received ? 1 : 0);
    s().aplt_HMode = 4;
    const Sent sent = tick();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(Sent(sent.begin(), sent.begin() + 3), (Sent{{kAltitudeRef, 2987}, {kApproachOn, 0}, {kGlideSlopeOn, 0}}));
    EXPECT_EQ(count(sent, kGlideSlopeOn), engages ? 2 : 1) << deviation;
    EXPECT_EQ(s().aplt_AltSel, 2987);
    EXPECT_EQ(s().aplt_VMode, 2);
    EXPECT_EQ(s().aplt_OldVMode, 2) << "handled either way";
    EXPECT_EQ(ap().target_altitude, 0) << "the guidance's block is cleared";
  }
  // Armed without a glide slope, G/S engages once one is received near it.
  panel->pin(kGlideSlope, 3);
  EXPECT_EQ(count(tick(), kGlideSlopeOn), 0) << "still none received";
  panel->pin(kGlideSlopeFlag, 1);
  EXPECT_EQ(count(tick(), kGlideSlopeOn), 1) << "received";
  EXPECT_EQ(count(tick(), kGlideSlopeOn), 0) << "engaged once";
}

// APPR pushed off in the air with LOC and G/S engaged: the heading bug takes the heading flown
// (no turn to where it was left), the simulator's approach hold goes off, and the vertical mode
// levels the aircraft at its altitude cut to hundreds, V/S 0, as the pushed V/S knob does.
TEST_F(AutopilotInTheAir, ApprLeftInTheAirKeepsTheHeadingAndLevels) {
  panel->pin(kMaster, 1);
  settle();
  s().aplt_HdgBug = 0;
  panel->pin(kGlideSlope, 2);
  panel->pin(kGlideSlopeFlag, 1);
  s().aplt_HMode = 4;
  tick();
  ASSERT_EQ(s().aplt_VMode, 2);
  panel->pin(kApproachHold, 1);
  panel->pin(kHeading, 118.6);
  panel->pin(kAltitude, 2345);
  s().aplt_HMode = 0;
  const Sent sent = tick();
  EXPECT_EQ(s().aplt_HdgBug, 118);
  EXPECT_EQ(value_of(sent, kHeadingRef), 118);
  EXPECT_EQ(count(sent, kApproachOff), 1);
  EXPECT_EQ(s().aplt_VMode, 0) << "V/S";
  EXPECT_EQ(s().aplt_VS, 0);
  EXPECT_EQ(s().aplt_Alt, 2300);
  EXPECT_EQ(ap().vertical_mode, 3) << "the guidance flies to the altitude held";
}

TEST_F(AutopilotInTheAir, RunwayModeEngagesTheHeadingAtLiftOffAndLocalizerModeEndsWithoutASignal) {
  settle();
  panel->pin(kOnGround, 1);
  panel->pin(kHeading, 271.9);
  s().aplt_HMode = 1;
  tick();
  EXPECT_TRUE(s().aplt_OnGround);
  EXPECT_EQ(count(tick(), kHeadingRef), 0) << "still rolling";
  panel->pin(kOnGround, 0);
  // The speed hold the ground switched off comes back in the air.
  EXPECT_EQ(tick(), (Sent{{kHeadingRef, 271}, {kHeadingHoldOn, 0}, {kSpeedHoldOn, 0}}));
  EXPECT_FALSE(s().aplt_OnGround);
  EXPECT_EQ(s().aplt_HdgBug, 271);
  EXPECT_EQ(s().aplt_HMode, 1) << "the mode stays RWY";

  s().aplt_HMode = 2;
  panel->pin(0x31, 1);
  EXPECT_EQ(count(tick(), kLocalizerOn), 1);
  EXPECT_EQ(s().aplt_HMode, 2);
  panel->pin(0x31, 0);
  tick();
  EXPECT_EQ(s().aplt_HMode, 0);
}

TEST_F(AutopilotInTheAir, TheFlareTrimsNoseUpBelowFiveThousand) {
  const struct {
    double trim, vs;
    std::optional<std::int32_t> sent;
  } cases[] = {{4000, -600, 6500}, {4999, -600, 7499}, {5000, -600, 5000}, {7200, -600, 7200}, {4000, -150, {}}};
  for (const auto& c : cases) {
    s().aplt_HMode = s().aplt_OldHMode = 4;
    s().aldg_flared = false;
    panel->pin(kMaster, 1);
    panel->pin(kApproachHold, 1);
    panel->pin(kTrim, trim_units(c.trim));
    panel->pin(kVerticalSpeed, vs_units(c.vs));
    panel->pin(0x49, 20.5 * 0.3048 + 10);  // 20 ft above ground at 10 m
    panel->pin(0x02, 10 * 256);
    const Sent sent = tick();
    EXPECT_EQ(value_of(sent, kTrimEvent), c.sent) << c.trim << " at " << c.vs;
    EXPECT_TRUE(s().aldg_flared);
    EXPECT_EQ(count(sent, kFlareEvent), 1);
    const Sent next = tick();
    EXPECT_EQ(count(next, kFlareEvent), 0) << "once";
    EXPECT_EQ(count(next, kSpeedHoldOn), 0) << "the airspeed hold stays off after the flare";
  }
  // Above 20 ft nothing yet; above 100 ft the flare state ends.
  s().aldg_flared = false;
  panel->pin(0x49, 21.5 * 0.3048 + 10);
  EXPECT_EQ(count(tick(), kFlareEvent), 0);
  s().aldg_flared = true;
  panel->pin(0x49, 100.5 * 0.3048 + 10);
  tick();
  EXPECT_TRUE(s().aldg_flared) << "100 ft is not above";
  panel->pin(0x49, 101.5 * 0.3048 + 10);
  tick();
  EXPECT_FALSE(s().aldg_flared);
}

TEST_F(Autopilot, OnTheGroundOnlyTheHoldsGoOffAndTheMasterIsSwitchedOffEveryTick) {
  settle();
  fm_panel().vnav = fmlink::kModeEngaged;
  s().aplt_VMode = s().aplt_OldVMode = 1;
  perf().tgt_altitude = static_cast<float>(s().aplt_AltSel);
  s().aplt_SMode = 1;
  s().aplt_AThr = true;
  panel->pin(kMaster, 1);
  panel->pin(kAirspeedHold, 1);
  panel->pin(0x75, 1);
  panel->pin(kApproachHold, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tick(), (Sent{{kSpeedHoldOff, 0}, {kMachHoldOff, 0}, {0x10116, 0}, {kAutopilotOff, 0}})) << i;
    EXPECT_EQ(s().aplt_OldSMode, -1) << "the speed mode waits for the air";
  }
  panel->pin(kAutothrottle, 1);
  EXPECT_EQ(count(tick(), kAutothrottleId), 1) << "the armed autothrottle with A/THR on";
  // The take-off roll in the simulator's TO/GA mode keeps its autothrottle (the disarm would end
  // TO/GA); with both levers back at idle the simulator ends TO/GA and the disarm goes out again.
  panel->pin(kToga, 1);
  EXPECT_EQ(count(tick(), kAutothrottleId), 0) << "TO/GA on the take-off roll";
  panel->pin(kToga, 0);
  EXPECT_EQ(count(tick(), kAutothrottleId), 1);
}

// A go-around begun in the air (the TO/GA button's, a lever's): the simulator's TO/GA engaged
// unless it is on, and the approach's modes left at once, which the next tick carries out (HDG on
// the heading flown, V/S). The request ended in the air ends the simulator's TO/GA.
TEST_F(AutopilotInTheAir, AGoAroundLeavesTheApproachModesAndItsEndEndsTheSimulatorsToGa) {
  for (const bool engaged_before : {false, true}) {
    s().aplt_HMode = s().aplt_OldHMode = 4;
    s().aplt_VMode = s().aplt_OldVMode = 2;
    s().aplt_HdgBug = 90;
    panel->pin(kHeading, 271.6);
    panel->pin(kToga, engaged_before ? 1 : 0);
    settle();
    fm_panel().toga = fmlink::kTogaGoAround;
    panel->clear_key_events();
    aplt_begin_go_around(m());
    Sent begun;
    for (const auto& e : panel->key_events()) begun.emplace_back(e.id, e.value);
    EXPECT_EQ(begun, engaged_before ? Sent{} : (Sent{{kTogaToggle, 0}})) << engaged_before;
    EXPECT_EQ(s().aplt_HMode, 0) << "HDG";
    EXPECT_EQ(s().aplt_HdgBug, 271) << "on the heading flown";
    EXPECT_EQ(s().aplt_VMode, 0) << "V/S";
    panel->pin(kToga, 1);
    const Sent sent = tick();
    EXPECT_EQ(value_of(sent, kHeadingRef), 271);
    EXPECT_EQ(count(sent, kHeadingHoldOn), 1);
    EXPECT_EQ(count(sent, kTogaToggle), 0) << "while the request stands";
    fm_panel().toga = 0;  // the climb captured at the FCU altitude
    EXPECT_EQ(count(tick(), kTogaToggle), 1) << "the simulator's TO/GA ended with the request";
    panel->pin(kToga, 0);
    EXPECT_EQ(count(tick(), kTogaToggle), 0);
  }
}

TEST_F(AutopilotInTheAir, SwitchesTurnedOffFromOutsideSoundOnce) {
  s().aplt_AThr = true;
  panel->set_variable(kMaster, 1);
  panel->set_variable(kAutothrottle, 1);
  settle();
  EXPECT_TRUE(s().aplt_Master);
  EXPECT_TRUE(s().old_AThr);
  panel->set_variable(kMaster, 0);
  panel->set_variable(kAutothrottle, 0);
  const Sent sent = tick();
  EXPECT_FALSE(s().aplt_Master) << "in the same tick";
  EXPECT_EQ(m().sound_requests.apdisco, 1u);
  EXPECT_EQ(m().sound_requests.atdisco, 1u);
  EXPECT_EQ(count(sent, kAutothrottleToggle), 1) << "A/THR still on arms it again";
  tick();
  tick();
  EXPECT_EQ(m().sound_requests.apdisco, 1u);
  EXPECT_EQ(m().sound_requests.atdisco, 1u);
}

TEST_F(Autopilot, WithoutTheGuidanceBlockTheHeadingStillGoesOutAndNothingIsWrittenThere) {
  fmlink::BlockManager(m().fmc_blocks, fmlink::BlockId::Autopilot).unmap();
  ap() = fmlink::FM_Autopilot{7, 7, 7, 7, 7, 7};
  s().aplt_HdgBug = 90;
  const Sent sent = tick();
  EXPECT_EQ(value_of(sent, kHeadingRef), 90);
  EXPECT_EQ(count(sent, kHeadingHoldOn), 1);
  EXPECT_EQ(s().aplt_AltSel, 100) << "the rest of the step ran";
  s().aplt_VMode = 3;
  panel->pin(kAltitude, 3456);
  tick();
  s().aplt_HMode = 4;
  tick();
  EXPECT_EQ(s().aplt_VMode, 2);
  const fmlink::FM_Autopilot untouched{7, 7, 7, 7, 7, 7};
  EXPECT_EQ(std::memcmp(&ap(), &untouched, sizeof untouched), 0);
}

// An automatic landing on runway 27L of a small EGLL: the aircraft established on the ILS
// 4 NM out, the FCU in APPR with A/THR, the module's timers running.
class AutomaticLanding : public Autopilot {
 protected:
  static constexpr aero::LatLon kThreshold = pellwick::testing::kEgll27lThreshold;
  static constexpr double kCourse = pellwick::testing::kEgll27lCourse, kElevation = pellwick::testing::kEgllElevation;

  static std::string scenario() {
    const aero::LatLon start = aero::destination(kThreshold, kCourse - 180, 4.0);
    const double path = (4.0 * aero::kFeetPerNm + 1000) * std::tan(3.0 * 3.14159265358979 / 180);
    std::ostringstream text;
    text.precision(9);
    text << "start air " << start.lat << ' ' << start.lon << ' ' << kElevation + path + 20 << ' ' << kCourse
         << " 140 EGLL\nengines running\nnav1 109.50\n";
    return text.str();
  }
  static std::string stations() { return pellwick::testing::egll_27l_ils_stations(); }
  AutomaticLanding() : Autopilot(scenario(), stations()) {}

  double height() { return panel->variable(0x266) / 0.3048; }  // radio height
};

// The automatic landing flown to touchdown with nothing held: from the flare the airspeed hold
// stays off, the simulator's autothrottle retards the thrust to idle, and the aircraft touches
// down slower than the approach speed.
TEST_F(AutomaticLanding, TheFlareRetardsTheThrustToIdleAndTouchesDownBelowTheApproachSpeed) {
  constexpr double kApproachSpeed = 140;
  s().aplt_Speed = static_cast<std::int32_t>(kApproachSpeed);
  s().aplt_AThr = true;
  s().aplt_HdgBug = 270;
  panel->sim().key_events().send(0x100A2, 16384);
  panel->sim().key_events().send(0x10022, 0);
  panel->sim().key_events().send(kMasterOn, 0);
  panel->advance(250ms);
  s().aplt_HMode = 4;
  panel->advance(250ms);
  ASSERT_NE(panel->variable(kApproachHold), 0.0);

  std::optional<double> flare_n1, flare_ias;
  double lowest_lever_after_flare = 1e9;
  int hold_on_after_flare = 0;
  for (int i = 0; i < 20 * 240 && panel->variable(kOnGround) == 0.0; ++i) {
    panel->clear_key_events();
    panel->advance(55ms);
    if (s().aldg_flared && !flare_n1) flare_n1 = panel->variable(0x270), flare_ias = panel->variable(kIas);
    for (const auto& e : panel->key_events()) hold_on_after_flare += flare_n1 && e.id == kSpeedHoldOn ? 1 : 0;
    if (flare_n1) lowest_lever_after_flare = std::min(lowest_lever_after_flare, panel->variable(0x80));
  }
  ASSERT_TRUE(flare_n1) << "no flare; radio height " << height();
  ASSERT_NE(panel->variable(kOnGround), 0.0) << "landed";
  const double touchdown_ias = panel->variable(kIas), touchdown_n1 = panel->variable(0x270);
  std::printf("flare at %.1f kt N1 %.1f; touchdown at %.1f kt N1 %.1f\n", *flare_ias, *flare_n1, touchdown_ias,
              touchdown_n1);
  EXPECT_EQ(hold_on_after_flare, 0) << "the airspeed hold stays off after the flare";
  EXPECT_EQ(panel->variable(kAirspeedHold), 0.0);
  EXPECT_EQ(lowest_lever_after_flare, 0.0) << "the levers at idle before touchdown";
  EXPECT_LT(touchdown_n1, *flare_n1 - 3.0) << "the thrust on its way to idle";
  EXPECT_LT(touchdown_ias, kApproachSpeed) << "touched down below the approach speed";
  // On the ground the levers stay at idle, the pilot's again.
  panel->advance(1s);
  EXPECT_EQ(panel->variable(0x80), 0.0);
  EXPECT_FALSE(panel->sim().key_events().controls().levers_held);
}

TEST_F(AutomaticLanding, TheFlareTrimsNoseUpAndTheGroundCleansUp) {
  // The FCU: 140 kt with A/THR, heading on the course; full flaps, gear down, the master on.
  s().aplt_Speed = 140;
  s().aplt_AThr = true;
  s().aplt_HdgBug = 270;
  panel->pin(kTrim, trim_units(4000));
  panel->sim().key_events().send(0x100A2, 16384);
  panel->sim().key_events().send(0x10022, 0);
  panel->sim().key_events().send(kMasterOn, 0);
  panel->advance(250ms);
  ASSERT_NE(panel->variable(kAutothrottle), 0.0) << "A/THR arms the simulator's autothrottle";
  s().aplt_HMode = 4;
  panel->advance(250ms);
  ASSERT_NE(panel->variable(kApproachHold), 0.0);
  ASSERT_EQ(s().aplt_VMode, 2);

  std::optional<double> flared_at;
  for (int i = 0; i < 4 * 240 && panel->variable(kOnGround) == 0.0; ++i) {
    panel->advance(250ms);
    if (s().aldg_flared && !flared_at) {
      flared_at = height();
      panel->release(kTrim);  // the trim free for the clean-up
    }
  }
  ASSERT_TRUE(flared_at) << "no flare; radio height " << height();
  EXPECT_LE(*flared_at, 20.0);
  EXPECT_GT(*flared_at, 5.0) << "made on the way down, not at touchdown";
  ASSERT_NE(panel->variable(kOnGround), 0.0) << "landed";
  panel->advance(250ms);

  Sent log;
  for (const auto& e : panel->key_events()) log.emplace_back(e.id, e.value);
  const auto flare = std::find(log.begin(), log.end(), std::pair{kFlareEvent, 0});
  ASSERT_NE(flare, log.end());
  ASSERT_GE(flare - log.begin(), 3);
  EXPECT_EQ(Sent(flare - 3, flare + 1), (Sent{{kTrimEvent, 6500}, {kSpeedHoldOff, 0}, {kAutothrottleId, 0}, {kFlareEvent, 0}}));
  const Sent after(flare + 1, log.end());
  EXPECT_EQ(count(after, kFlareEvent), 0) << "once";
  EXPECT_NE(std::find(after.begin(), after.end(), std::pair{kTrimEvent, 0}), after.end()) << "the trim back to 0";
  EXPECT_EQ(count(after, kAutopilotOff), 1);
  EXPECT_FALSE(s().aplt_AThr);
  EXPECT_FALSE(s().aldg_flared);
  EXPECT_EQ(panel->variable(kMaster), 0.0);

  // A master held on from outside is switched off at every tick.
  panel->pin(kMaster, 1);
  panel->clear_key_events();
  panel->advance(1s);
  int off = 0;
  for (const auto& e : panel->key_events()) off += e.id == kAutopilotOff ? 1 : 0;
  EXPECT_EQ(off, 4);
}

}  // namespace
}  // namespace pellwick
