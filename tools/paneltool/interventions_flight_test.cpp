// A pilot's interventions on the FCU by phase, flown on simhost's own aircraft with the FMC run
// beside the module: the climb, the cruise and the descent of the flight fixture in the managed
// modes, and an ILS final on the default region. Each row starts its phase afresh, makes one
// intervention by clicks on the FCU (nothing it checks pinned) and checks the aircraft's response
// and, every second, the FMA's words: never ALT while the aircraft moves more than 300 ft/min
// away from the altitude it holds, a thrust word whenever A/THR is engaged, no word back to its
// former value within 10 s without a click between.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "aero/earth.h"
#include "fmc/core/testing/program_folder.h"
#include "gauges/autoflight/vnav.h"
#include "gauges/displays/pfd/pfd_fma_heading_ils.h"
#include "gauges/module/module.h"
#include "gauges/panels/artwork.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "sim/vars.h"
#include "testkit/testkit.h"
#include "tools/paneltool/approach_flight.h"
#include "tools/paneltool/flight_fixture.h"
#include "tools/paneltool/high_descent.h"

namespace {

namespace fs = std::filesystem;
using namespace paneltool::flight;
using namespace std::chrono_literals;
using paneltool::Pilot;
using pellwick::artwork::Action;
namespace vmode = pellwick::vmode;

constexpr const char* kFcu = "APLT";

enum class Phase { Climb, Cruise, Descent, Approach };
enum class Act {
  AltitudeBehind,   // the FCU altitude turned to the far side of the aircraft
  StepByTheFcu,     // the FCU altitude above the cruise level, pushed
  StepRefused,      // the same above the highest level the FMC takes
  SpeedPulledPushed,
  VsThenManaged,
  HeadingThenNav,
  AthrOffOn,
  ApOffOn,
  ApOffOnAfterApprLeft,  // APPR left on the final, then AP1 off and on
  ApprOnOff,
  ApprWithoutBeam,  // APPR pushed with nothing received
};

const char* name_of(Act a) {
  switch (a) {
    case Act::AltitudeBehind: return "AltitudeBehind";
    case Act::StepByTheFcu: return "StepByTheFcu";
    case Act::StepRefused: return "StepRefused";
    case Act::SpeedPulledPushed: return "SpeedPulledPushed";
    case Act::VsThenManaged: return "VsThenManaged";
    case Act::HeadingThenNav: return "HeadingThenNav";
    case Act::AthrOffOn: return "AthrOffOn";
    case Act::ApOffOn: return "ApOffOn";
    case Act::ApOffOnAfterApprLeft: return "ApOffOnAfterApprLeft";
    case Act::ApprOnOff: return "ApprOnOff";
    case Act::ApprWithoutBeam: return "ApprWithoutBeam";
  }
  return "";
}

// The default region's simulator root beside the flight's own: the module's panel configuration
// and the built root's scenery, aircraft and callouts.
fs::path built_root() { return lunavex::testing::built_program_folder().parent_path().parent_path(); }
struct RegionRoot {
  testkit::TempFolder folder{"intervention_region"};
  RegionRoot() {
    fs::create_directories(folder / "Gauges");
    fs::copy_file(PELLWICK_PANEL_CONFIG, folder / "Gauges" / "panel.cfg");
    for (const char* shared : {"SCENERY", "Aircraft", "Sound"})
      if (fs::exists(built_root() / shared)) fs::create_directory_symlink(built_root() / shared, folder / shared);
  }
};
struct RegionFlight : private RegionRoot, public paneltool::FixtureFlight {
  explicit RegionFlight(const std::string& scenario) : FixtureFlight(RegionRoot::folder.path(), scenario) {
    sim().panels()->set_draw_each_frame(false);
    sim().gauges().set_drawing(false);
    sim().advance(1s);  // the panel's first ticks before the pilot's hands
  }
};

// What a second of the flight showed.
struct Second {
  double t = 0, altitude = 0, vs = 0, ias = 0, bank = 0, heading = 0;
  pellwick::displays::FmaWords fma;
};

// One row's flight: the phase reached, the pilot's hands, a look every second with the FMA's
// rules checked as it goes.
class Row {
 public:
  explicit Row(paneltool::FixtureFlight& f) : pilot(f.sim()), f_(f) {}

  pellwick::Module& m() { return f_.module(); }
  pellwick::StateStore& st() { return m().state; }
  const simhost::Flight& flight() { return f_.sim().host().aircraft.model.flight(); }
  double altitude() { return flight().altitude_ft; }
  double vs() { return flight().vertical_speed_fpm; }
  double ias() { return f_.sim().get(simhost::var::ias); }

  // A click on the FCU, remembered as the cause of what follows it.
  void click(Action a, bool right = false) {
    pilot.click(kFcu, a, right);
    last_click_ = t_;
  }
  void touched() { last_click_ = t_; }

  // Flies `seconds`, looking each second; `each` sees every look.
  void fly(int seconds, const std::function<void(const Second&)>& each = {}) {
    for (int i = 0; i < seconds; ++i) {
      f_.sim().advance(1s);
      t_ += 1;
      const Second s = look();
      check(s);
      if (each) each(s);
      last_ = s;
    }
  }
  // Flies until `done` or `limit` seconds; whether it was done.
  bool fly_until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      fly(1);
    }
    return done();
  }

  Pilot pilot;

 private:
  Second look() {
    Second s;
    s.t = t_;
    s.altitude = altitude();
    s.vs = vs();
    s.ias = ias();
    s.bank = flight().bank;
    s.heading = flight().heading;
    s.fma = pellwick::displays::pfd_fma_words(m());
    return s;
  }

  std::string where(const Second& s) const {
    return "at " + std::to_string(static_cast<int>(s.t)) + " s, " + std::to_string(static_cast<int>(s.altitude)) + " ft, " +
           std::to_string(static_cast<int>(s.vs)) + " ft/min, FMA " + s.fma.thrust + "/" + s.fma.vertical + "/" +
           s.fma.lateral + ", held " + std::to_string(f_.module().state.aplt_AltSel);
  }

  void check(const Second& s) {
    constexpr int kPersist = 3;
    // Never ALT while moving more than 300 ft/min away from the altitude held.
    const double from = s.altitude - st().aplt_AltSel;
    const bool away = (from > 0 && s.vs > 300) || (from < 0 && s.vs < -300);
    alt_moving_ = s.fma.vertical == "ALT" && away ? alt_moving_ + 1 : 0;
    if (alt_moving_ == kPersist) ADD_FAILURE() << "ALT while leaving the altitude " << where(s);
    // A thrust word whenever A/THR is engaged.
    const bool engaged = st().aplt_AThr && f_.sim().get(0x7B) != 0;
    no_thrust_ = engaged && (s.fma.thrust.empty() || s.fma.thrust == "----") ? no_thrust_ + 1 : 0;
    if (no_thrust_ == kPersist) ADD_FAILURE() << "no thrust word with A/THR engaged " << where(s);
    // No word back to its former value within 10 s without a click between.
    if (!last_) return;
    auto column = [&](const char* name, const std::string& before, const std::string& now) {
      if (before == now) return;
      auto& changes = changes_[name];
      for (const auto& c : changes)
        if (s.t - c.t <= 10 && c.from == now && c.to == before && c.t > last_click_ + 10)
          ADD_FAILURE() << name << " " << c.from << " to " << c.to << " and back within 10 s " << where(s);
      changes.push_back({s.t, before, now});
    };
    column("thrust", last_->fma.thrust, s.fma.thrust);
    column("vertical", last_->fma.vertical, s.fma.vertical);
    column("lateral", last_->fma.lateral, s.fma.lateral);
  }

  struct Change {
    double t;
    std::string from, to;
  };
  paneltool::FixtureFlight& f_;
  double t_ = 0, last_click_ = -100;
  std::optional<Second> last_;
  int alt_moving_ = 0, no_thrust_ = 0;
  std::map<std::string, std::vector<Change>> changes_;
};

// A route entered with the cruise level `cruise`, the FCU at `fcu`, the aircraft flown in
// NAV on the simulator's holds until the FMC exports its profile, then given the managed modes
// and the autothrust: the FCU set as a pilot sets it before the phase.
void managed_modes(Flight& f, const std::string& route, int cruise, int fcu) {
  ASSERT_NO_FATAL_FAILURE(enter_route_and_cruise_level(f, route, cruise));
  for (const std::string& step :
       {std::string("event:0x1FF01=1"), "event:0x1024C=" + std::to_string(static_cast<int>(f.sim().get(0x4A))),
        std::string("event:0x1022D=0"), "event:0x101F5=" + std::to_string(static_cast<int>(f.sim().get(0x3D))),
        "state:aplt_Alt=" + std::to_string(fcu), std::string("state:aplt_HMode=3"), std::string("state:aplt_AP1=0"),
        std::string("event:0x10100=0")})
    f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.perf().crz_altitude == cruise && f.panel().vnav != fmlink::kModeNotAvailable; }, 30s))
      << f.run("cdu:screen");
  for (const char* step : {"state:aplt_AThr=1", "state:aplt_VMode=1", "state:aplt_SMode=1", "event:0x1FF01=0"}) f.run(step);
  ASSERT_TRUE(f.advance_until([&] { return f.panel().vnav == fmlink::kModeEngaged; }, 10s));
}

void athr_off_on(Row& r, paneltool::FixtureFlight& f);
void ap_off_on(Row& r, paneltool::FixtureFlight& f, const std::function<void(const Second&)>& each = {});

struct Case {
  Phase phase;
  Act act;
};

std::string case_name(const ::testing::TestParamInfo<Case>& info) { return name_of(info.param.act); }

class Interventions : public ::testing::TestWithParam<Case> {
 protected:
  // The phase flown to: the managed climb through FL130 toward FL240, the cruise at FL240, the
  // path descent below 11,000 ft toward 8,000 ft at NESTO, all on the fixture's routes.
  void reach(Phase phase) {
    switch (phase) {
      case Phase::Climb:
        flight_.emplace(0, "start air 50.0 -3.8 11000 90 270\nengines running\n");
        ASSERT_NO_FATAL_FAILURE(managed_modes(*flight_, "flight/high_route.txt", 24000, 24000));
        row_.emplace(*flight_);
        ASSERT_TRUE(row_->fly_until([&] { return row_->altitude() > 13000 && row_->vs() > 1000; }, 240));
        break;
      case Phase::Cruise:
        flight_.emplace(0, "start air 50.0 -3.7 24000 90 280\nengines running\n");
        ASSERT_NO_FATAL_FAILURE(managed_modes(*flight_, "flight/high_route.txt", 24000, 24000));
        row_.emplace(*flight_);
        ASSERT_TRUE(row_->fly_until(
            [&] { return m().autoflight.vnav.vnav_mode_value == vmode::kCruise && std::fabs(row_->vs()) < 100; }, 120));
        break;
      case Phase::Descent:
        flight_.emplace(0, "start air 50.27 1.55 12000 52 250\nengines running\n");
        ASSERT_NO_FATAL_FAILURE(managed_modes(*flight_, "flight/route.txt", 12000, 4000));
        row_.emplace(*flight_);
        ASSERT_TRUE(row_->fly_until([&] { return row_->altitude() < 11000 && row_->vs() < -500; }, 400))
            << row_->altitude();
        break;
      case Phase::Approach: break;
    }
  }

  // On Heathrow's 27L final, 11 NM out below the glide slope at 160 kt, the pilot sets up the ILS
  // approach (NAV1 tuned, the FCU, AP1 and A/THR, flaps and gear, APPR).
  void approach(Act act) {
    static const aero::Stations stations = aero::read_stations_file(built_root() / "SCENERY" / "stations.txt");
    const auto runway = paneltool::find_ils_runway(stations, "EGLL", "27L");
    ASSERT_TRUE(runway);
    RegionFlight c(paneltool::final_scenario(*runway, 11, 160));
    Row r(c);
    auto height = [&] { return r.altitude() - runway->elevation_ft; };
    if (act == Act::ApprWithoutBeam) {
      // NAV1 on a frequency no station of the region has: APPR stays armed, the aircraft on its
      // heading and level.
      paneltool::IlsRunway dead = *runway;
      dead.ils_mhz = 108.05;
      paneltool::set_up_ils_approach(r.pilot, dead, {});
      r.touched();
      r.fly(5);
      const double heading = r.flight().heading, altitude = r.altitude();
      int captured_words = 0;
      r.fly(90, [&](const Second& s) {
        const bool armed = s.fma.lateral == "LOC*" && s.fma.lateral_second_row && s.fma.vertical == "GS*" &&
                           s.fma.vertical_second_row;
        if (!armed && ++captured_words <= 3)
          ADD_FAILURE() << "FMA " << s.fma.lateral << "/" << s.fma.vertical << " with nothing received";
      });
      EXPECT_EQ(r.st().aplt_HMode, 4);
      EXPECT_FALSE(r.m().autoflight.glide_slope_engaged) << "G/S engaged on a dead receiver";
      EXPECT_LT(std::fabs(aero::angle_difference(r.flight().heading, heading)), 5) << "the heading kept";
      EXPECT_NEAR(r.altitude(), altitude, 300) << "no descent on a glide slope not received";
      return;
    }
    paneltool::set_up_ils_approach(r.pilot, *runway, {});
    r.touched();
    ASSERT_TRUE(r.fly_until([&] { return r.flight().glide_slope_captured && height() < 2200; }, 600)) << height();
    r.fly(10);
    switch (act) {
      case Act::ApprOnOff: {
        const auto words = pellwick::displays::pfd_fma_words(r.m());
        EXPECT_EQ(words.lateral, "LOC");
        EXPECT_EQ(words.vertical, "GS");
        EXPECT_TRUE(r.m().autoflight.glide_slope_engaged);
        const double heading = r.flight().heading, altitude = r.altitude();
        r.click(Action::ApltAppr);
        double most_bank = 0;
        r.fly(60, [&](const Second& s) { most_bank = std::max(most_bank, std::fabs(s.bank)); });
        EXPECT_EQ(r.st().aplt_HMode, 0) << "HDG";
        EXPECT_NE(r.st().aplt_VMode, 2) << "G/S left";
        EXPECT_EQ(c.sim().get(0x70), 0) << "the approach hold ended";
        EXPECT_LT(most_bank, 5) << "no turn";
        EXPECT_LT(std::fabs(aero::angle_difference(r.flight().heading, heading)), 5) << "the heading kept";
        EXPECT_NEAR(r.altitude(), altitude, 200) << "levelled, not on down the glide slope";
        const auto after = pellwick::displays::pfd_fma_words(r.m());
        EXPECT_EQ(after.lateral, "HDG");
        EXPECT_TRUE(after.vertical == "ALT" || after.vertical == "V/S" || after.vertical == "ALT*") << after.vertical;
        break;
      }
      case Act::ApOffOn: ap_off_on(r, c); break;
      case Act::ApOffOnAfterApprLeft: {
        // APPR left in the air (HDG on the heading flown, the altitude held), then AP1 off and on
        // again: no bank over 10 degrees, no vertical speed jump.
        r.click(Action::ApltAppr);
        r.fly(5);
        double most_bank = 0;
        ap_off_on(r, c, [&](const Second& s) { most_bank = std::max(most_bank, std::fabs(s.bank)); });
        EXPECT_LT(most_bank, 10) << "degrees of bank after AP1 came on again";
        break;
      }
      case Act::AthrOffOn: athr_off_on(r, c); break;
      default: FAIL() << "no such row";
    }
  }

  pellwick::Module& m() { return *pellwick::current_module(); }
  std::optional<Flight> flight_;
  std::optional<Row> row_;
};

// The FCU altitude turned to the far side of a managed climb or descent: the aircraft never goes
// on away from it by more than a capture's overshoot, and levels at it.
void altitude_behind(Row& r, Phase phase) {
  const double at = r.altitude();
  const int fcu = static_cast<int>(std::lround(at / 1000.0)) * 1000 + (phase == Phase::Climb ? -2000 : 2000);
  r.pilot.select_altitude(fcu);
  r.touched();
  double farthest = 0;
  r.fly(300, [&](const Second& s) { farthest = std::max(farthest, phase == Phase::Climb ? s.altitude - at : at - s.altitude); });
  EXPECT_LT(farthest, 800) << "ft on away from the FCU altitude " << fcu;
  EXPECT_NEAR(r.altitude(), fcu, 200) << "levelled at the FCU altitude";
  EXPECT_LT(std::fabs(r.vs()), 300);
}

// The speed knob pulled (the speed flown becomes the selected one), 20 kt less dialled, then
// pushed again: the selected speed is held, and the managed speed taken back.
void speed_pulled_pushed(Row& r) {
  r.click(Action::ApltSpeedKnob, true);
  r.fly(2);
  ASSERT_EQ(r.st().aplt_SMode, 0);
  const int selected = r.st().aplt_Speed - 20;
  r.pilot.select_speed(selected);
  r.touched();
  r.fly(120);
  EXPECT_NEAR(r.ias(), selected, 10) << "the selected speed held";
  r.click(Action::ApltSpeedKnob);
  r.fly(30);
  EXPECT_EQ(r.st().aplt_SMode, 1) << "managed again";
}

// The altitude knob pulled (V/S at the vertical speed flown), then pushed again after a minute:
// the FMC's profile is flown again at its rate, at least half the rate flown before the pull.
void vs_then_managed(Row& r, Phase phase) {
  const double sign = phase == Phase::Climb ? 1 : -1;
  double before = 0;
  r.fly(10, [&](const Second& s) { before += sign * s.vs / 10; });
  r.click(Action::ApltAltitudeKnob, true);
  r.fly(60);
  EXPECT_EQ(r.st().aplt_VMode, 0) << "V/S";
  r.click(Action::ApltAltitudeKnob);
  r.fly(60);
  double after = 0;
  r.fly(60, [&](const Second& s) { after += sign * s.vs / 60; });
  EXPECT_EQ(r.st().aplt_VMode, 1) << "managed again";
  EXPECT_GT(after, 0.5 * before) << "ft/min of the managed " << (phase == Phase::Climb ? "climb" : "descent")
                                 << " taken back, against " << before << " before";
}

// The heading knob pulled (HDG on the heading flown), 30 degrees more dialled, then pushed: NAV
// again.
void heading_then_nav(Row& r, paneltool::FixtureFlight& f) {
  r.click(Action::ApltHeadingKnob, true);
  r.fly(1);
  const double from = r.flight().heading;
  r.pilot.select_heading(r.st().aplt_HdgBug + 30);
  r.fly(60);
  EXPECT_GT(std::fabs(aero::angle_difference(r.flight().heading, from)), 15) << "turned to the selected heading";
  r.click(Action::ApltHeadingKnob);
  r.fly(60);
  EXPECT_EQ(r.st().aplt_HMode, 3);
  EXPECT_EQ(f.panel().lnav, fmlink::kModeEngaged) << "NAV again";
}

// A/THR off, then on again: a thrust word returns and the simulator's autothrottle is armed.
void athr_off_on(Row& r, paneltool::FixtureFlight& f) {
  r.click(Action::ApltAthr);
  r.fly(20);
  EXPECT_EQ(f.sim().get(0x7B), 0) << "the autothrottle disarmed";
  r.click(Action::ApltAthr);
  r.fly(20);
  EXPECT_NE(f.sim().get(0x7B), 0) << "armed again";
  const auto words = pellwick::displays::pfd_fma_words(r.m());
  EXPECT_FALSE(words.thrust.empty() || words.thrust == "----") << words.thrust;
}

// AP1 off for 20 s (the bank and pitch of that moment kept), then on again: the autopilot takes
// over with no vertical speed jump in its first 15 s, each second of which `each` sees too.
void ap_off_on(Row& r, paneltool::FixtureFlight& f, const std::function<void(const Second&)>& each) {
  r.click(Action::ApltAp1);
  r.fly(20);
  EXPECT_EQ(f.sim().get(0x67), 0) << "the autopilot off";
  const double vs = r.vs();
  r.click(Action::ApltAp1);
  double most_vs_change = 0;
  r.fly(15, [&](const Second& s) {
    most_vs_change = std::max(most_vs_change, std::fabs(s.vs - vs));
    if (each) each(s);
  });
  EXPECT_NE(f.sim().get(0x67), 0) << "the autopilot on";
  EXPECT_LT(most_vs_change, 1000) << "ft/min change of vertical speed after the engagement";
}

// In the cruise at FL240 the FCU is set to `level` and its knob pushed: a step to it that the
// FMC's cruise level follows, or, above the highest level the FMC takes, a refusal in words.
void step_by_the_fcu(Row& r, Flight& f, int level, bool flown) {
  const float cruise = f.perf().crz_altitude;
  r.pilot.select_altitude(level);
  r.click(Action::ApltAltitudeKnob);
  if (!flown) {
    r.fly(30);
    EXPECT_EQ(f.cdu().scratchpad(), "UNABLE CRZ ALTITUDE");
    EXPECT_EQ(f.perf().crz_altitude, cruise) << "the cruise level kept";
    EXPECT_EQ(f.perf().step_trigger, 0);
    r.fly(60);
    EXPECT_NEAR(r.altitude(), cruise, 200) << "level at the cruise";
    return;
  }
  EXPECT_TRUE(r.fly_until([&] { return f.perf().crz_altitude == level; }, 10)) << "the FMC's cruise level follows";
  EXPECT_EQ(f.cdu().fmc().perf.flight_data.crz_altitude, level);
  EXPECT_TRUE(r.fly_until(
      [&] {
        return std::fabs(r.altitude() - level) < 100 && std::fabs(r.vs()) < 200 && f.perf().step_trigger == 0 &&
               r.m().autoflight.vnav.vnav_mode_value == vmode::kCruise;
      },
      420))
      << "levelled in the cruise at the step's level, at " << r.altitude();
}

TEST_P(Interventions, TheAircraftAndTheFmaFollowThePilot) {
  const Case c = GetParam();
  if (c.phase == Phase::Approach) {
    approach(c.act);
    return;
  }
  ASSERT_NO_FATAL_FAILURE(reach(c.phase));
  Row& r = *row_;
  switch (c.act) {
    case Act::AltitudeBehind: altitude_behind(r, c.phase); break;
    case Act::StepByTheFcu: step_by_the_fcu(r, *flight_, 26000, true); break;
    case Act::StepRefused: step_by_the_fcu(r, *flight_, 45000, false); break;
    case Act::SpeedPulledPushed: speed_pulled_pushed(r); break;
    case Act::VsThenManaged: vs_then_managed(r, c.phase); break;
    case Act::HeadingThenNav: heading_then_nav(r, *flight_); break;
    case Act::AthrOffOn: athr_off_on(r, *flight_); break;
    case Act::ApOffOn: ap_off_on(r, *flight_); break;
    default: FAIL() << "no such row";
  }
}

INSTANTIATE_TEST_SUITE_P(Climb, Interventions,
                         ::testing::Values(Case{Phase::Climb, Act::AltitudeBehind}, Case{Phase::Climb, Act::SpeedPulledPushed},
                                           Case{Phase::Climb, Act::VsThenManaged}, Case{Phase::Climb, Act::HeadingThenNav},
                                           Case{Phase::Climb, Act::AthrOffOn}, Case{Phase::Climb, Act::ApOffOn}),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Cruise, Interventions,
                         ::testing::Values(Case{Phase::Cruise, Act::StepByTheFcu}, Case{Phase::Cruise, Act::StepRefused},
                                           Case{Phase::Cruise, Act::SpeedPulledPushed},
                                           Case{Phase::Cruise, Act::HeadingThenNav}, Case{Phase::Cruise, Act::AthrOffOn},
                                           Case{Phase::Cruise, Act::ApOffOn}),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Descent, Interventions,
                         ::testing::Values(Case{Phase::Descent, Act::AltitudeBehind},
                                           Case{Phase::Descent, Act::SpeedPulledPushed},
                                           Case{Phase::Descent, Act::VsThenManaged},
                                           Case{Phase::Descent, Act::HeadingThenNav}, Case{Phase::Descent, Act::AthrOffOn},
                                           Case{Phase::Descent, Act::ApOffOn}),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Approach, Interventions,
                         ::testing::Values(Case{Phase::Approach, Act::ApprOnOff}, Case{Phase::Approach, Act::ApprWithoutBeam},
                                           Case{Phase::Approach, Act::ApOffOn}, Case{Phase::Approach, Act::ApOffOnAfterApprLeft},
                                           Case{Phase::Approach, Act::AthrOffOn}),
                         case_name);

}  // namespace
